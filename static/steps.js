// Guided steps: one thing to do at a time, with a count-down where a step
// needs waiting.

import { $, recordOf, setStatus, textOf } from "./dom.js";

const STEP_SECOND_MS = 1000;

let guidedSteps = [];
let guidedIndex = 0;
let stepWaitDone = false;
let stepCountdown = null;
// The comparison the answer already shows in its own box: a step hint that
// repeats it is not shown a second time.
let shownComparison = "";

/** Starts the walk-through of a new answer's `steps` (none when it has none). */
export function setSteps(steps, comparison) {
  guidedSteps = steps;
  guidedIndex = 0;
  shownComparison = comparison;
  $("guided-steps").classList.remove("completed");
  renderGuidedStep();
}

export function clearSteps() {
  setSteps([], "");
}

/** The step on screen, or null when there is none. */
export function currentStep() {
  return guidedSteps.length > 0 ? stepAt(guidedIndex) : null;
}

function stepAt(index) {
  return recordOf(guidedSteps[index]);
}

function stopStepCountdown() {
  if (stepCountdown !== null) clearInterval(stepCountdown);
  stepCountdown = null;
}

function renderGuidedStep() {
  stopStepCountdown();
  const box = $("guided-steps");
  if (guidedSteps.length === 0) {
    box.hidden = true;
    $("result-actions").hidden = false;
    return;
  }
  guidedIndex = Math.min(Math.max(guidedIndex, 0), guidedSteps.length - 1);
  const step = stepAt(guidedIndex);
  const last = guidedIndex === guidedSteps.length - 1;
  box.hidden = false;
  $("guided-step-count").textContent = "Étape " + (guidedIndex + 1) + " sur " + guidedSteps.length;
  $("guided-step-title").textContent = textOf(step.title) || "Une chose à la fois";
  $("guided-step-text").textContent = textOf(step.text);
  const hint = textOf(step.hint);
  const repeated = shownComparison !== "" && hint.includes(shownComparison);
  $("guided-step-hint").textContent = hint;
  $("guided-step-hint").hidden = !hint || repeated;
  const button = $("guided-step-button");
  button.disabled = false;
  button.textContent = textOf(step.button) || (last ? "J’ai compris" : "C’est fait");
  stepWaitDone = false;
}

export function onStepButton() {
  if (guidedSteps.length === 0) return;
  const seconds = Math.floor(Number(stepAt(guidedIndex).waitSeconds)) || 0;
  if (seconds > 0 && !stepWaitDone) {
    startStepCountdown(seconds);
    return;
  }
  stepWaitDone = false;
  if (guidedIndex < guidedSteps.length - 1) {
    guidedIndex += 1;
    renderGuidedStep();
    return;
  }
  finishGuidedSteps();
}

// The wait starts when the user says the step is done, and it belongs to that
// step: drawing another step or result stops it.
function startStepCountdown(seconds) {
  const button = $("guided-step-button");
  let left = seconds;
  button.disabled = true;
  button.textContent = "Attendez " + left + " s";
  stopStepCountdown();
  stepCountdown = setInterval(() => {
    left -= 1;
    if (left > 0) {
      button.textContent = "Attendez " + left + " s";
      return;
    }
    stopStepCountdown();
    button.disabled = false;
    button.textContent = "Continuer";
    stepWaitDone = true;
    // Disabling the button took the keyboard's focus away from it: it gets
    // it back, unless the user has moved on meanwhile.
    if (document.activeElement === document.body) button.focus({ preventScroll: true });
  }, STEP_SECOND_MS);
}

// The walk-through's button ends disabled, so the focus goes on to the
// first of the buttons it reveals, or back home when there are none.
function finishGuidedSteps() {
  $("guided-steps").classList.add("completed");
  const button = $("guided-step-button");
  button.textContent = "Étapes terminées";
  button.disabled = true;
  const row = $("result-actions");
  row.hidden = false;
  const next = row.querySelector("button") || $("again-button");
  if (row.children.length > 0) {
    setStatus("Vous pouvez maintenant choisir la suite juste en dessous.");
  }
  next.focus({ preventScroll: true });
  next.scrollIntoView({ behavior: "smooth", block: "center" });
}
