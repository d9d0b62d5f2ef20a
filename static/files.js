// Finding one of the user's own files by a word of its name, and opening it.

import { postJson } from "./api.js";
import { $, element, listOf, recordOf, setStatus, textOf, withBusyButton } from "./dom.js";

const OPEN_FILE_LABEL = "Ouvrir ce fichier";
const FILE_ROWS_SHOWN = 12;

export function openFileSearch(value) {
  const panel = $("file-search-panel");
  panel.hidden = false;
  const field = $("file-search-query");
  field.value = value;
  field.focus({ preventScroll: true });
  panel.scrollIntoView({ behavior: "smooth", block: "center" });
}

function searchNote(text) {
  return element("p", "tool-note", text);
}

export async function doFileSearch() {
  const query = $("file-search-query").value.trim();
  const results = $("file-search-results");
  if ([...query].length < 2) {
    results.replaceChildren(searchNote("Écrivez au moins deux lettres ou un mot."));
    return;
  }
  results.replaceChildren(searchNote("Je regarde seulement les noms de fichiers dans vos dossiers personnels…"));
  await withBusyButton($("file-search-button"), "Je cherche…", async () => {
    try {
      const answer = await postJson("/api/files/search", { query });
      if (answer.ok !== true) throw new Error("Réponse indisponible");
      showFileHits(listOf(answer.hits));
    } catch {
      results.replaceChildren(searchNote("Je n’ai pas pu terminer cette recherche. Aucun fichier n’a été modifié."));
    }
  });
}

function showFileHits(hits) {
  const results = $("file-search-results");
  if (hits.length === 0) {
    const note = searchNote("");
    note.append(
      element("strong", "", "Je n’ai rien trouvé avec ce mot."),
      element("br"),
      "Essayez un autre mot dont vous vous souvenez.",
    );
    results.replaceChildren(note);
    return;
  }
  const s = hits.length > 1 ? "s" : "";
  const count = searchNote(
    "J’ai trouvé " + hits.length + " fichier" + s + " possible" + s + ". Ouvrez seulement celui que vous reconnaissez.",
  );
  results.replaceChildren(count, ...hits.slice(0, FILE_ROWS_SHOWN).map(fileHitRow));
}

function fileHitRow(raw) {
  const hit = recordOf(raw);
  const row = element("div", "file-hit");
  const text = element("div", "file-hit-text");
  const modified = textOf(hit.modified);
  const where = (textOf(hit.folder) || "Dossier personnel") + (modified ? " · modifié le " + modified : "");
  text.append(element("strong", "", textOf(hit.name)), element("small", "", where));
  const button = element("button", "secondary compact", OPEN_FILE_LABEL);
  button.type = "button";
  button.addEventListener("click", () => openFileHit(textOf(hit.path), button));
  row.append(text, button);
  return row;
}

async function openFileHit(path, button) {
  const opened = await withBusyButton(button, "Ouverture…", async () => {
    try {
      return (await postJson("/api/files/open", { path })).ok === true;
    } catch {
      return false;
    }
  });
  setStatus(opened ? "Le fichier choisi a été ouvert." : "Je n’ai pas réussi à ouvrir ce fichier.");
}

/** Hides the tool and forgets its results, as each new answer does. */
export function hideFileSearch() {
  $("file-search-panel").hidden = true;
  $("file-search-results").replaceChildren();
}
