// The update banner: shown when the support site offers a newer version,
// it installs it on request, or steps aside for the session.

import { api, postJson } from "./api.js";
import { $, recordOf, textOf } from "./dom.js";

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

const SET_ASIDE = "talverine-update-later";

function setBanner(title, notes) {
  $("update-title").textContent = title;
  $("update-notes").textContent = notes;
}

export async function checkUpdate() {
  if (sessionStorage.getItem(SET_ASIDE) === "1") return;
  let answer;
  try {
    answer = await api("/api/update/check");
  } catch {
    return;
  }
  if (answer.available !== true) return;
  const update = recordOf(answer.update);
  const version = textOf(update.version);
  setBanner(
    version ? "Une mise à jour " + version + " de Morvelan Talverine est disponible." : UPDATE_TEXTS.noVersion,
    textOf(update.notes) || UPDATE_TEXTS.noNotes,
  );
  showBanner(true);
}

// The banner floats over the bottom of the window; while it is there the
// page keeps that much room free below its footer, so nothing stays under it.
let bannerRoom = null;

function showBanner(shown) {
  const banner = $("update-banner");
  banner.hidden = !shown;
  bannerRoom?.disconnect();
  bannerRoom = null;
  document.body.style.removeProperty("--banner-room");
  if (!shown) return;
  bannerRoom = new ResizeObserver(() => {
    const below = window.innerHeight - banner.getBoundingClientRect().top;
    document.body.style.setProperty("--banner-room", Math.ceil(below + 12) + "px");
  });
  bannerRoom.observe(banner);
}

/** "Plus tard": the banner goes away until the window is opened again. */
export function setUpdateAside() {
  sessionStorage.setItem(SET_ASIDE, "1");
  showBanner(false);
  $("free-text").focus({ preventScroll: true });
}

export async function installUpdate() {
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
