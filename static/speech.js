// Reading answers aloud with the browser's own speech synthesis.

import { joinSentences, setStatus, textOf } from "./dom.js";
import { profile } from "./profile.js";
import { currentStep } from "./steps.js";

const READING_DELAY_MS = 250;
const UNAVAILABLE =
  "La lecture à voix haute n’est pas disponible dans cette fenêtre. Vous pouvez continuer à lire normalement.";

let spokenResult = null;
let readingTimer = null;
let unavailableSaid = false;

/**
 * The answer that reading aloud uses from now on (none while waiting); a
 * reading still pending for the one before is dropped.
 */
export function setSpokenResult(r) {
  spokenResult = r;
  if (readingTimer !== null) clearTimeout(readingTimer);
  readingTimer = null;
}

/**
 * What is read for the shown answer: never its checks, charts or technical
 * details. Where guided steps stand in for the how text, the step on screen
 * is read in its place.
 */
function lastSpoken() {
  if (!spokenResult) return "";
  const r = spokenResult;
  const parts = [textOf(r.title), textOf(r.summary)];
  if (textOf(r.profileHint)) parts.push("Avec vos repères : " + textOf(r.profileHint));
  if (textOf(r.why)) parts.push("Pourquoi : " + textOf(r.why));
  const step = currentStep();
  const how = step ? joinSentences([textOf(step.title), textOf(step.text)]) : textOf(r.how);
  if (how) parts.push("Que faire : " + how);
  return joinSentences(parts);
}

/** Reads the shown answer a moment after it is drawn, when the profile asks for it. */
export function readAloudLater() {
  if (profile.voice !== true) return;
  readingTimer = setTimeout(() => {
    readingTimer = null;
    speakResult({ automatic: true });
  }, READING_DELAY_MS);
}

// Without speech synthesis the answer stays on screen and the status line
// says why nothing is heard; automatic reading says so only once.
export function speakResult({ automatic = false } = {}) {
  const synthesis = window.speechSynthesis;
  const text = lastSpoken();
  if (!text || !synthesis || typeof SpeechSynthesisUtterance !== "function") {
    if (!automatic || !unavailableSaid) setStatus(UNAVAILABLE);
    unavailableSaid = true;
    return;
  }
  synthesis.cancel();
  const utterance = new SpeechSynthesisUtterance(text);
  utterance.lang = "fr-FR";
  synthesis.speak(utterance);
}
