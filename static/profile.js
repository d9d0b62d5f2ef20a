// The user's profile: its local copy, its effect on the page, and the
// preferences dialog that shows and saves it.

import { postJson } from "./api.js";
import { loadDashboard } from "./dashboard.js";
import { $, textOf } from "./dom.js";
import { NOTICES } from "./notices.js";
import { lastKey, run } from "./routing.js";

const DEFAULT_PROFILE = Object.freeze({
  ageGroup: "prefer-not",
  digitalEase: "some-help",
  guidance: "step-by-step",
  analogy: "none",
  detail: "simple",
  voice: false,
  largeText: false,
  highContrast: false,
  onboarded: false,
});

const SAVE_LABEL = "Enregistrer mes préférences";
const RERUN_DELAY_MS = 120;

/** The local copy of the profile; changed in place, never replaced. */
export const profile = { ...DEFAULT_PROFILE };

let focusBeforeDialog = null;

const EASE_LABELS = new Map([
  ["comfortable", "À l’aise"],
  ["manage", "Autonome"],
  ["some-help", "Aide ponctuelle"],
  ["accompanied", "Accompagnement renforcé"],
]);

const TRADE_LABELS = new Map([
  ["mechanic", "Mécanique"],
  ["btp", "BTP / chantier"],
  ["health", "Santé / soins"],
  ["office", "Bureau"],
  ["commerce", "Commerce"],
  ["teaching", "Enseignement"],
  ["transport", "Transport"],
  ["cooking", "Cuisine"],
  ["garden", "Jardin"],
  ["sport", "Sport"],
]);

const TRADE_PHRASES = new Map([
  ["mechanic", "avec des repères de mécanique"],
  ["btp", "avec des repères de chantier"],
  ["health", "avec des repères de soins"],
  ["office", "avec des repères de bureau"],
  ["commerce", "avec des repères de commerce"],
  ["teaching", "avec des repères d’enseignement"],
  ["transport", "avec des repères de transport"],
  ["cooking", "avec des repères de cuisine"],
  ["garden", "avec des repères de jardin"],
  ["sport", "avec des repères de sport"],
]);

export function mergeProfile(answer) {
  if (!answer || typeof answer !== "object" || Array.isArray(answer)) return;
  for (const key of Object.keys(DEFAULT_PROFILE)) {
    if (Object.hasOwn(answer, key)) profile[key] = answer[key];
  }
}

export function applyProfile() {
  const body = document.body;
  body.classList.toggle("large-text", profile.largeText === true);
  body.classList.toggle("high-contrast", profile.highContrast === true);

  const labels = [EASE_LABELS.get(profile.digitalEase), TRADE_LABELS.get(profile.analogy)].filter(Boolean);
  const chip = $("profile-mode");
  chip.textContent = labels.join(" · ");
  chip.hidden = labels.length === 0;

  body.dataset.guidance = textOf(profile.guidance) || "step-by-step";
  body.dataset.analogy = textOf(profile.analogy) || "none";
  body.dataset.ease = textOf(profile.digitalEase) || "some-help";
  updateProfilePreview();
}

export function updateProfilePreview() {
  const ease = $("ease-choice").value || profile.digitalEase || DEFAULT_PROFILE.digitalEase;
  const guidance = $("guidance-choice").value || profile.guidance || DEFAULT_PROFILE.guidance;
  const trade = $("analogy-choice").value || profile.analogy || DEFAULT_PROFILE.analogy;
  let text = "Je vous expliquerai ce que j’ai constaté avec des mots simples.";
  if (ease === "accompanied" || guidance === "step-by-step" || guidance === "reassure") {
    text = "Je vous montrerai une seule chose à faire à la fois, puis je vérifierai avec vous.";
  }
  const phrase = TRADE_PHRASES.get(trade);
  if (phrase) text += " Quand cela aide, j’utiliserai " + phrase + ".";
  $("profile-preview-text").textContent = text;
}

/** Selects `value` in a list, or the list's default when it has no such entry. */
function selectValue(select, value, fallback) {
  select.value = textOf(value);
  if (select.value !== textOf(value) || select.value === "") select.value = fallback;
}

export function fillProfileForm() {
  selectValue($("age-choice"), profile.ageGroup, DEFAULT_PROFILE.ageGroup);
  selectValue($("ease-choice"), profile.digitalEase, DEFAULT_PROFILE.digitalEase);
  selectValue($("guidance-choice"), profile.guidance, DEFAULT_PROFILE.guidance);
  selectValue($("analogy-choice"), profile.analogy, DEFAULT_PROFILE.analogy);
  const radios = [...document.querySelectorAll('input[name="detail"]')];
  const chosen = radios.find((radio) => radio.value === profile.detail) || radios.find((radio) => radio.value === "simple");
  chosen.checked = true;
  $("voice-choice").checked = profile.voice === true;
  $("large-choice").checked = profile.largeText === true;
  $("contrast-choice").checked = profile.highContrast === true;
  updateProfilePreview();
}

function profileFromForm() {
  const detail = document.querySelector('input[name="detail"]:checked');
  return {
    ageGroup: $("age-choice").value,
    digitalEase: $("ease-choice").value,
    guidance: $("guidance-choice").value,
    analogy: $("analogy-choice").value,
    detail: detail ? detail.value : DEFAULT_PROFILE.detail,
    voice: $("voice-choice").checked,
    largeText: $("large-choice").checked,
    highContrast: $("contrast-choice").checked,
    onboarded: true,
  };
}

// While the dialog is open the page behind it can be neither reached with
// the keyboard nor read by a screen reader. Closing it gives the focus back
// to where it was.
export function setDialogOpen(open) {
  const dialog = $("onboarding");
  if (open && dialog.hidden) focusBeforeDialog = document.activeElement;
  dialog.hidden = !open;
  document.body.classList.toggle("dialog-open", open);
  for (const child of document.body.children) {
    if (child !== dialog && child.tagName !== "SCRIPT") child.inert = open;
  }
  if (open) {
    $("age-choice").focus();
  } else if (focusBeforeDialog && focusBeforeDialog.isConnected && focusBeforeDialog !== document.body) {
    focusBeforeDialog.focus();
  }
}

export function openSettings() {
  fillProfileForm();
  showSaveFailure(false);
  setDialogOpen(true);
}

export function closeSettings() {
  if (profile.onboarded === true) setDialogOpen(false);
}

// A failed save is said inside the dialog, where the user is looking.
function showSaveFailure(shown) {
  const notice = NOTICES.saveFailed;
  $("settings-error-title").textContent = notice.title;
  $("settings-error-text").textContent = notice.summary + " " + notice.how;
  $("settings-error").hidden = !shown;
}

export async function savePreferences() {
  const button = $("start-button");
  button.disabled = true;
  button.textContent = "Enregistrement…";
  Object.assign(profile, profileFromForm());
  try {
    mergeProfile(await postJson("/api/profile", profile));
    showSaveFailure(false);
    applyProfile();
    focusBeforeDialog = null;
    setDialogOpen(false);
    loadDashboard();
    if (lastKey) {
      const key = lastKey;
      setTimeout(() => run(key), RERUN_DELAY_MS);
    } else {
      $("free-text").focus();
    }
  } catch {
    showSaveFailure(true);
  } finally {
    button.disabled = false;
    button.textContent = SAVE_LABEL;
  }
}
