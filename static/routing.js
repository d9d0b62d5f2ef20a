// Asking: the entry buttons, the free-text box, and the requests that turn
// them into a diagnosis or a message analysis.

import { api, postJson } from "./api.js";
import { stopDeviceTest } from "./devices.js";
import { $ } from "./dom.js";
import { NOTICES } from "./notices.js";
import { hideResult, isLatest, showResult } from "./result.js";

const DEFAULT_PLACEHOLDER = "Par exemple : mon ordinateur rame… Internet ne marche plus… j’ai reçu un message bizarre…";
const PLACEHOLDERS = new Map([
  ["scam", "Copiez ici le message, l’e-mail ou le SMS qui vous semble suspect. Ne mettez aucun mot de passe ni code reçu par SMS."],
  ["message", "Copiez ici le message que vous ne comprenez pas. Ne mettez aucun mot de passe ni code reçu par SMS."],
]);
const FOCUS_DELAY_MS = 250;

// Tried in this order on the lower-cased text; the first match wins, so a
// sentence that mentions the internet goes to the internet check. The s flag
// lets ".*" run across the lines of a pasted text.
const FREE_TEXT_ROUTES = [
  [/rame|lent|ralenti/s, "slow"],
  [/internet|wifi|wi-fi|réseau/s, "internet"],
  [/imprim/s, "printer"],
  [/plus de son|entend|audio/s, "sound"],
  [/cam[eé]ra/s, "camera"],
  [/micro/s, "microphone"],
  [/manque.*place|stockage|disque plein/s, "storage"],
  [/redémarr|mise à jour|update/s, "update"],
  [/bloqu|fig[eé]/s, "app"],
  [/trop grand|trop petit|[eé]norme|affichage/s, "display"],
  [/retrouve.*fichier|retrouve.*photo|document perdu/s, "file"],
  [/usb|branch/s, "usb"],
  [/sauvegard/s, "backup"],
  [/virus|infect/s, "virus"],
  [/b[eê]tise|cliqu[eé]|pay[eé]|donn[eé].*code/s, "mistake"],
];

const MESSAGE_WORDS = ["arnaque", "sms", "message", "mail", "e-mail", "lien", "banque", "colis", "amende", "urgent", "code"];

/** The last context key the user ran, other than a guide; a save runs it again. */
export let lastKey = "";

// Set while the box waits for a pasted message: its text then goes to the
// message analysis as it stands, since a scam's own words ("bloqué",
// "payez", "lien") would otherwise send it to an unrelated check.
let messageExpected = false;

/** The box goes back to free text: its words are routed again. */
export function endTextIntent() {
  messageExpected = false;
  $("free-text").placeholder = DEFAULT_PLACEHOLDER;
}

/** Readies the box for a message of `kind` (scam, or any other for a message to explain). */
export function prepareTextInput(kind) {
  hideResult();
  messageExpected = true;
  const box = $("free-text");
  box.value = "";
  box.placeholder = PLACEHOLDERS.get(kind) || PLACEHOLDERS.get("message");
  box.scrollIntoView({ behavior: "smooth", block: "center" });
  setTimeout(() => box.focus({ preventScroll: true }), FOCUS_DELAY_MS);
}

export function onEntryButton(key) {
  if (PLACEHOLDERS.has(key)) {
    prepareTextInput(key);
    return;
  }
  endTextIntent();
  run(key);
}

/**
 * Shows the waiting notice, then what `request` answers (or the failure
 * notice), unless something else has been shown since: the answer asked for
 * last is the one that stays. Gives whether the answer was shown.
 */
async function showAnswerTo(request) {
  const asked = showResult(NOTICES.loading, true);
  let r;
  try {
    r = await request();
  } catch {
    r = NOTICES.requestFailed;
  }
  if (!isLatest(asked)) return false;
  showResult(r);
  return true;
}

export function run(key) {
  if (!key.startsWith("guide-")) lastKey = key;
  return showAnswerTo(() => api("/api/diagnose?key=" + encodeURIComponent(key)));
}

function routeFreeText(lowered) {
  for (const [pattern, key] of FREE_TEXT_ROUTES) {
    if (pattern.test(lowered)) return key;
  }
  return "";
}

export function analyzeFreeText() {
  const text = $("free-text").value.trim();
  if (!text) {
    showResult(NOTICES.emptyText);
    return;
  }
  const lowered = text.toLowerCase();
  if (!messageExpected) {
    const key = routeFreeText(lowered);
    if (key) {
      run(key);
      return;
    }
    if (!MESSAGE_WORDS.some((word) => lowered.includes(word))) {
      showResult(NOTICES.noMatch);
      return;
    }
  }
  showAnswerTo(() => postJson("/api/analyze", { text }));
}

export function clearFreeText() {
  endTextIntent();
  const box = $("free-text");
  box.value = "";
  box.focus();
}

export function backHome() {
  endTextIntent();
  hideResult();
  stopDeviceTest();
  lastKey = "";
  window.scrollTo({ top: 0, behavior: "smooth" });
  $("free-text").focus({ preventScroll: true });
}
