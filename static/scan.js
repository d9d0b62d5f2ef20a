// The quick security scan, started from an answer's button and followed
// until it ends; the protection diagnosis is then run again.

import { api, postJson } from "./api.js";
import { setStatus, textOf, withBusyButton } from "./dom.js";
import { run } from "./routing.js";

const SCAN_RUNNING = "Analyse en cours…";
const SCAN_START_FAILED = "Je n’ai pas pu lancer l’analyse. Votre protection n’a pas été désactivée.";
const SCAN_POLL_MS = 2500;
const SCAN_LIMIT_MS = 36 * 60 * 1000;
const SCAN_DIAGNOSIS_DELAY_MS = 700;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * Starts the scan and follows it, `button` busy meanwhile. When the scan has
 * ended, the protection diagnosis follows, its closing words kept under it.
 */
export async function startSecurityScan(button) {
  const ending = await withBusyButton(button, SCAN_RUNNING, followSecurityScan);
  if (!ending) return;
  setTimeout(async () => {
    if (await run("virus")) setStatus(ending);
  }, SCAN_DIAGNOSIS_DELAY_MS);
}

/**
 * Gives the scan's closing words once it has ended, or nothing when it could
 * not start, was not available, a poll failed (the status line then keeps
 * its last text) or it outlasted the time limit. Each poll waits for the
 * previous answer, so a slow server never gets two at once.
 */
async function followSecurityScan() {
  let state;
  try {
    state = await postJson("/api/security/scan", {});
  } catch {
    setStatus(SCAN_START_FAILED);
    return "";
  }
  setStatus(textOf(state.message) || SCAN_RUNNING);
  if (state.running !== true) return "";
  const startedAt = Date.now();
  for (;;) {
    await pause(SCAN_POLL_MS);
    try {
      state = await api("/api/security/scan");
    } catch {
      return "";
    }
    const message = textOf(state.message) || SCAN_RUNNING;
    setStatus(message);
    if (state.running !== true) return message;
    if (Date.now() - startedAt > SCAN_LIMIT_MS) return "";
  }
}
