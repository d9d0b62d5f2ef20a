"use strict";
// Two things that run beside the main flow: the update banner, and the quick
// security scan followed until it ends. Shares the page's scope with app.js
// ($, api, postJson, setStatus, textOf, run).

const UPDATE_TEXTS = Object.freeze({
  noVersion: "Une nouvelle version de Morvelan Talverine est disponible.",
  noNotes: "Je peux la télécharger, la vérifier et l’installer pour vous sans retourner sur le site.",
  preparing: "Préparation…",
  verified: "Mise à jour vérifiée.",
  verifiedNotes: "Talverine va se fermer puis se rouvrir à jour.",
  installing: "Installation…",
  failed: "La mise à jour n’a pas pu être préparée.",
  failedNotes: "Votre version actuelle continue de fonctionner. Rien n’a été modifié.",
  retry: "Réessayer",
});

const SCAN_LABEL = "Lancer une analyse rapide";
const SCAN_RUNNING = "Analyse en cours…";
const SCAN_START_FAILED = "Je n’ai pas pu lancer l’analyse. Votre protection n’a pas été désactivée.";
const SCAN_POLL_MS = 2500;
const SCAN_LIMIT_MS = 36 * 60 * 1000;
const SCAN_DIAGNOSIS_DELAY_MS = 700;

// ---------------------------------------------------------------------------
// Update banner

function setBanner(title, notes) {
  $("update-title").textContent = title;
  $("update-notes").textContent = notes;
}

async function checkUpdate() {
  let answer;
  try {
    answer = await api("/api/update/check");
  } catch {
    return;
  }
  if (answer.available !== true) return;
  const update = answer.update && typeof answer.update === "object" ? answer.update : {};
  const version = textOf(update.version);
  setBanner(
    version ? "Une mise à jour " + version + " de Morvelan Talverine est disponible." : UPDATE_TEXTS.noVersion,
    textOf(update.notes) || UPDATE_TEXTS.noNotes,
  );
  $("update-banner").hidden = false;
}

async function installUpdate() {
  const button = $("update-button");
  button.disabled = true;
  button.textContent = UPDATE_TEXTS.preparing;
  let answer = null;
  try {
    answer = await postJson("/api/update/install", {});
  } catch {
    answer = null;
  }
  if (answer && answer.ok === true) {
    // The program ends itself shortly after; the button stays disabled.
    setBanner(UPDATE_TEXTS.verified, textOf(answer.message) || UPDATE_TEXTS.verifiedNotes);
    button.textContent = UPDATE_TEXTS.installing;
    return;
  }
  setBanner(UPDATE_TEXTS.failed, UPDATE_TEXTS.failedNotes);
  button.textContent = UPDATE_TEXTS.retry;
  button.disabled = false;
}

// ---------------------------------------------------------------------------
// Security scan

async function startSecurityScan(button) {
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
    setStatus(textOf(state.message) || SCAN_RUNNING);
    if (state.running !== true) {
      giveBack();
      setTimeout(() => run("virus"), SCAN_DIAGNOSIS_DELAY_MS);
    } else if (Date.now() - startedAt > SCAN_LIMIT_MS) {
      giveBack();
    } else {
      followSecurityScan(startedAt, giveBack);
    }
  }, SCAN_POLL_MS);
}
