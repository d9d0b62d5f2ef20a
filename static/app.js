// The window's controller: it speaks only to the local server, through `api`,
// and writes every text it receives as text, never as markup. This module
// starts the page and binds its fixed controls; each part of the page has a
// module of its own.

import { api, keepSessionAlive, postJson } from "./api.js";
import { checkUpdate, installUpdate, setUpdateAside } from "./banner.js";
import { loadDashboard } from "./dashboard.js";
import { closeDeviceTest, stopDeviceTest } from "./devices.js";
import { $, element, listOf, recordOf, textOf } from "./dom.js";
import { doFileSearch } from "./files.js";
import { historyNotice, NOTICES } from "./notices.js";
import {
  applyProfile,
  closeSettings,
  fillProfileForm,
  mergeProfile,
  openSettings,
  profile,
  savePreferences,
  setDialogOpen,
  updateProfilePreview,
} from "./profile.js";
import { showResult } from "./result.js";
import { analyzeFreeText, backHome, clearFreeText, onEntryButton } from "./routing.js";
import { continueWithMorvelan, exportDiagnosticImage, setSupportSite } from "./share.js";
import { speakResult } from "./speech.js";
import { clearSteps, onStepButton } from "./steps.js";

const HISTORY_LINES_SHOWN = 15;
const NO_HISTORY = "Aucun contrôle enregistré pour le moment.";

let endSessionRefresh = () => {};

// ---------------------------------------------------------------------------
// History and quitting

function historyLine(raw) {
  const item = recordOf(raw);
  const at = new Date(textOf(item.at));
  const when = Number.isNaN(at.getTime()) ? textOf(item.at) : at.toLocaleString("fr-FR");
  return when + " — " + textOf(item.result);
}

async function showHistory() {
  try {
    const entries = listOf(await api("/api/history"));
    const lines = entries.slice().reverse().slice(0, HISTORY_LINES_SHOWN).map(historyLine);
    showResult(historyNotice(lines.length > 0 ? lines.join("\n") : NO_HISTORY));
  } catch {
    showResult(NOTICES.requestFailed);
  }
}

function closedPage() {
  const shell = element("main", "shell");
  const hero = element("section", "hero");
  hero.append(element("h1", "hero-title", "Morvelan Talverine est fermé."), element("p", "hero-lead", "Vous pouvez fermer cette fenêtre."));
  shell.append(hero);
  return shell;
}

async function quit() {
  const button = $("quit-button");
  button.disabled = true;
  try {
    await postJson("/api/quit", {});
    stopDeviceTest();
    clearSteps();
    endSessionRefresh();
    document.body.replaceChildren(closedPage());
  } catch {
    button.disabled = false;
    showResult(NOTICES.quitFailed);
  }
}

// ---------------------------------------------------------------------------
// Start-up

async function loadVersion() {
  try {
    const about = await api("/api/about");
    setSupportSite(textOf(about.supportSite));
    if (textOf(about.version)) $("version").textContent = "Version " + textOf(about.version);
  } catch {
    // The footer simply shows no version.
  }
}

/** Enter in `id` runs `action` (with Ctrl or Cmd held when `modified`). */
function onEnter(id, action, modified) {
  $(id).addEventListener("keydown", (event) => {
    if (event.key !== "Enter" || (modified && !(event.ctrlKey || event.metaKey))) return;
    event.preventDefault();
    action();
  });
}

function bindPage() {
  for (const button of document.querySelectorAll("[data-key]")) {
    button.addEventListener("click", () => onEntryButton(button.dataset.key));
  }
  const clicks = {
    "settings-button": openSettings,
    "close-settings-button": closeSettings,
    "start-button": savePreferences,
    "history-button": showHistory,
    "quit-button": quit,
    "dashboard-refresh": loadDashboard,
    "understand-button": analyzeFreeText,
    "clear-button": clearFreeText,
    "again-button": backHome,
    "guided-step-button": onStepButton,
    "file-search-button": doFileSearch,
    "device-test-close": closeDeviceTest,
    "speak-button": () => speakResult(),
    "capture-button": exportDiagnosticImage,
    "continue-morvelan-button": continueWithMorvelan,
    "update-button": installUpdate,
    "update-later-button": setUpdateAside,
  };
  for (const [id, action] of Object.entries(clicks)) $(id).addEventListener("click", action);
  $("onboarding").addEventListener("keydown", (event) => {
    if (event.key === "Escape") closeSettings();
  });
  for (const id of ["ease-choice", "guidance-choice", "analogy-choice", "voice-choice", "large-choice", "contrast-choice"]) {
    $(id).addEventListener("change", updateProfilePreview);
  }
  for (const radio of document.querySelectorAll('input[name="detail"]')) {
    radio.addEventListener("change", updateProfilePreview);
  }
  onEnter("free-text", analyzeFreeText, true);
  onEnter("file-search-query", doFileSearch, false);
}

async function load() {
  bindPage();
  try {
    mergeProfile(await api("/api/profile"));
  } catch {
    // The defaults stay.
  }
  applyProfile();
  fillProfileForm();
  if (profile.onboarded !== true) setDialogOpen(true);
  loadVersion();
  loadDashboard();
  checkUpdate();
  endSessionRefresh = keepSessionAlive();
}

load();
