// What an answer's buttons do: most act inside the page, the rest ask the
// server.

import { postJson } from "./api.js";
import { playSoundTest, printTestPage, testCamera, testMicrophone } from "./devices.js";
import { setStatus, textOf, withBusyButton } from "./dom.js";
import { openFileSearch } from "./files.js";
import { NOTICES } from "./notices.js";
import { applyProfile, fillProfileForm, mergeProfile, profile } from "./profile.js";
import { prepareTextInput, run } from "./routing.js";
import { showResult } from "./result.js";
import { startSecurityScan } from "./scan.js";

export const URL_OPENED = "Morvelan a été ouvert dans votre navigateur.";

// Kinds the page handles itself; every other kind is the server's to act on.
const LOCAL_ACTIONS = new Map([
  ["file-search", (value) => openFileSearch(value)],
  ["local-large-text", () => enlargeText()],
  ["compose", (value) => prepareTextInput(value || "message")],
  ["guide", (value) => run("guide-" + value)],
  ["diagnose", (value) => run(value || "health")],
  ["sound-test", () => playSoundTest()],
  ["camera-test", () => testCamera()],
  ["microphone-test", () => testMicrophone()],
  ["print-test", () => printTestPage()],
  ["security-scan", (value, button) => startSecurityScan(button)],
]);

export async function doAction(action, button) {
  const kind = textOf(action.kind);
  const value = textOf(action.value);
  const local = LOCAL_ACTIONS.get(kind);
  if (local) {
    local(value, button);
    return;
  }
  const done = await withBusyButton(button, "Ouverture…", async () => {
    try {
      return (await postJson("/api/action", { Kind: kind, Value: value })).ok === true;
    } catch {
      return false;
    }
  });
  if (done) setStatus(kind === "url" ? URL_OPENED : "Action terminée.");
  else showResult(NOTICES.actionFailed);
}

async function enlargeText() {
  profile.largeText = true;
  applyProfile();
  fillProfileForm();
  setStatus("Le texte de Talverine est maintenant plus grand.");
  try {
    mergeProfile(await postJson("/api/profile", { ...profile, onboarded: true }));
  } catch {
    // The text is larger on screen all the same; the next save keeps it.
  }
}
