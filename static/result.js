// The result panel: every answer and notice is drawn here, by `showResult`.

import { doAction } from "./actions.js";
import { renderCharts } from "./charts.js";
import { stopDeviceTest } from "./devices.js";
import { $, element, listOf, recordOf, setStatus, textOf } from "./dom.js";
import { hideFileSearch } from "./files.js";
import { profile } from "./profile.js";
import { clearSteps, setSteps } from "./steps.js";
import { readAloudLater, setSpokenResult } from "./speech.js";

const BADGES = new Map([
  ["good", "RAS pour ce point"],
  ["check", "À regarder"],
  ["danger", "Action conseillée"],
  ["unknown", "Je ne peux pas confirmer"],
]);

const CHECK_ICONS = new Map([
  ["good", "✓"],
  ["check", "?"],
  ["bad", "!"],
]);

/** The last answer shown that was not the waiting notice. */
export let lastResult = null;

// Counts what the panel has shown or hidden, so that an answer arriving
// after something newer was shown can tell it is stale.
let shown = 0;

/** Whether nothing has been shown or hidden since `mark` (what `showResult` gave). */
export function isLatest(mark) {
  return mark === shown;
}

/** Hides the panel; an answer still awaited will not bring it back. */
export function hideResult() {
  shown += 1;
  $("result-panel").hidden = true;
  clearSteps();
}

/**
 * Draws `r` (the waiting notice when `loading`) and gives the mark that
 * `isLatest` checks. A finished answer takes the keyboard's focus on its
 * title, which screen readers then announce.
 */
export function showResult(raw, loading = false) {
  shown += 1;
  const r = recordOf(raw);
  const level = textOf(r.level);
  const steps = listOf(r.steps);
  const panel = $("result-panel");

  panel.className = "result-panel " + (level || "unknown");
  panel.hidden = false;

  $("result-badge").textContent = loading ? "Vérification en cours" : BADGES.get(level) || "Résultat";
  $("result-title").textContent = textOf(r.title);
  $("result-summary").textContent = textOf(r.summary);

  const hint = textOf(r.profileHint);
  const why = textOf(r.why);
  const how = textOf(r.how);
  $("result-profile-hint").textContent = hint;
  $("profile-hint-box").hidden = !hint;
  $("result-why").textContent = why;
  $("why-box").hidden = !why;
  $("result-how").textContent = how;
  $("how-box").hidden = !how || steps.length > 0;

  setSteps(steps, hint);
  hideFileSearch();
  stopDeviceTest();

  const checks = listOf(r.checks);
  const charts = listOf(r.charts);
  renderChecks(checks);
  renderCharts(charts);

  if (!loading) lastResult = r;

  const contextKey = textOf(r.contextKey);
  const share = $("diagnostic-share");
  share.hidden = loading || !((contextKey && contextKey !== "message") || charts.length > 0 || checks.length > 0);
  if (!share.hidden) $("capture-status").textContent = "";

  renderActions(listOf(r.actions), steps.length > 0);

  const technical = textOf(r.technical);
  $("result-technical").textContent = technical;
  $("technical-details").hidden = !(profile.detail === "technical" && technical);

  setSpokenResult(loading ? null : r);
  $("speak-button").hidden = loading || profile.voice !== true;

  if (!loading) $("result-title").focus({ preventScroll: true });
  panel.scrollIntoView({ behavior: "smooth", block: "start" });
  if (!loading) readAloudLater();
  return shown;
}

function renderActions(actions, hasSteps) {
  const row = $("result-actions");
  row.replaceChildren();
  const stepsFirst = profile.digitalEase === "accompanied" && hasSteps;
  row.hidden = stepsFirst;
  setStatus(stepsFirst ? "Je vous montre d’abord une seule étape à la fois." : "");
  for (const raw of actions) {
    const action = recordOf(raw);
    const button = element("button", "", textOf(action.label));
    button.type = "button";
    button.addEventListener("click", () => doAction(action, button));
    row.append(button);
  }
}

function renderChecks(checks) {
  const list = $("result-checks");
  list.replaceChildren();
  for (const raw of checks) {
    const check = recordOf(raw);
    const status = check.status === "bad" || check.status === "check" ? check.status : "good";
    const line = element("li", "result-check " + status);
    const icon = element("span", "result-check-icon", CHECK_ICONS.get(status));
    icon.setAttribute("aria-hidden", "true");
    const text = element("span", "result-check-text");
    text.append(element("strong", "", textOf(check.label) || "Contrôle"), element("span", "", textOf(check.detail)));
    line.append(icon, text);
    list.append(line);
  }
  list.hidden = checks.length === 0;
}
