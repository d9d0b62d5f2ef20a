// The quick security scan, started from an answer's button and followed
// until it ends; the protection diagnosis is then run again.

import { api, postJson } from "./api.js";
import { setStatus, textOf } from "./dom.js";
import { run } from "./routing.js";

const SCAN_LABEL = "Lancer une analyse rapide";
const SCAN_RUNNING = "Analyse en cours…";
const SCAN_START_FAILED = "Je n’ai pas pu lancer l’analyse. Votre protection n’a pas été désactivée.";
const SCAN_POLL_MS = 2500;
const SCAN_LIMIT_MS = 36 * 60 * 1000;
const SCAN_DIAGNOSIS_DELAY_MS = 700;

export async function startSecurityScan(button) {
  const label = button ? button.textContent : SCAN_LABEL;
  const giveBack = () => {
    if (!button) return;
    button.disabled = false;
    button.textContent = label;
  };
  if (button) {
    button.disabled = true;
    button.textContent = SCAN_RUNNING;
  }
  let state;
  try {
    state = await postJson("/api/security/scan", {});
  } catch {
    setStatus(SCAN_START_FAILED);
    giveBack();
    return;
  }
  setStatus(textOf(state.message) || SCAN_RUNNING);
  if (state.running !== true) {
    giveBack();
    return;
  }
  followSecurityScan(Date.now(), giveBack);
}

// Each poll waits for the previous answer, so a slow server never gets two at once.
function followSecurityScan(startedAt, giveBack) {
  setTimeout(async () => {
    let state;
    try {
      state = await api("/api/security/scan");
    } catch {
      giveBack();
      return;
    }
    const message = textOf(state.message) || SCAN_RUNNING;
    setStatus(message);
    if (state.running !== true) {
      giveBack();
      // The scan's closing words stay under the diagnosis that follows them.
      setTimeout(async () => {
        if (await run("virus")) setStatus(message);
      }, SCAN_DIAGNOSIS_DELAY_MS);
    } else if (Date.now() - startedAt > SCAN_LIMIT_MS) {
      giveBack();
    } else {
      followSecurityScan(startedAt, giveBack);
    }
  }, SCAN_POLL_MS);
}
