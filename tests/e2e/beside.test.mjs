// What runs beside the main flow: the update banner, the followed security
// scan and reading aloud, against stand-in answers of the program.

import assert from "node:assert/strict";
import { setTimeout as sleep } from "node:timers/promises";
import { test } from "node:test";
import { diagnoseLog, sharedBrowser, standIn, windowFor } from "./support/talverine.mjs";
import { answer, isShown, text, waitForResult, waitForText } from "./support/page.mjs";

const browser = sharedBrowser();

test("the update banner shows what the check offers, and nothing when it offers nothing", async (t) => {
  const cases = [
    {
      check: { available: true, update: { version: "0.7.0", notes: "Lecture plus claire." } },
      title: "Une mise à jour 0.7.0 de Morvelan Talverine est disponible.",
      notes: "Lecture plus claire.",
    },
    {
      check: { available: true, update: { version: "", notes: "" } },
      title: "Une nouvelle version de Morvelan Talverine est disponible.",
      notes: "Je peux la télécharger, la vérifier et l’installer pour vous sans retourner sur le site.",
    },
    { check: { available: true }, title: "Une nouvelle version de Morvelan Talverine est disponible.",
      notes: "Je peux la télécharger, la vérifier et l’installer pour vous sans retourner sur le site." },
    { check: { available: false, update: { version: "0.7.0" } } },
    { check: new Error("Réponse indisponible") },
  ];
  for (const { check, title, notes } of cases) {
    const { page } = await windowFor(t, browser(), { profile: {}, prepare: (p) => standIn(p, "/api/update/check", check) });
    await page.waitForLoadState("networkidle");
    assert.equal(await isShown(page, "#update-banner"), title !== undefined, JSON.stringify(check));
    if (title === undefined) continue;
    assert.equal(await text(page, "#update-title"), title);
    assert.equal(await text(page, "#update-notes"), notes);
    assert.equal(await text(page, "#update-button"), "Installer maintenant");
  }
});

test("the banner button ends verified, or failed with a retry whatever the server says", async (t) => {
  const cases = [
    { reply: { ok: true, message: "Morvelan Talverine est déjà à jour." }, title: "Mise à jour vérifiée.",
      notes: "Morvelan Talverine est déjà à jour.", button: "Installation…", enabled: false },
    { reply: { ok: true }, title: "Mise à jour vérifiée.", notes: "Talverine va se fermer puis se rouvrir à jour.",
      button: "Installation…", enabled: false },
    { reply: { ok: false, message: "Signature refusée par le serveur" }, title: "La mise à jour n’a pas pu être préparée.",
      notes: "Votre version actuelle continue de fonctionner. Rien n’a été modifié.", button: "Réessayer", enabled: true },
    { reply: new Error("Téléchargement impossible"), title: "La mise à jour n’a pas pu être préparée.",
      notes: "Votre version actuelle continue de fonctionner. Rien n’a été modifié.", button: "Réessayer", enabled: true },
  ];
  for (const { reply, title, notes, button, enabled } of cases) {
    let release;
    const held = new Promise((resolve) => (release = resolve));
    const bodies = [];
    const { page } = await windowFor(t, browser(), {
      profile: {},
      prepare: async (p) => {
        await standIn(p, "/api/update/check", { available: true, update: { version: "0.7.0" } });
        await standIn(p, "/api/update/install", async (request) => {
          bodies.push(request.postDataJSON());
          await held;
          return reply;
        });
      },
    });
    await page.click("#update-button");
    await waitForText(page, "#update-button", "Préparation…");
    assert.equal(await page.isEnabled("#update-button"), false);
    release();
    await waitForText(page, "#update-title", title);
    assert.equal(await text(page, "#update-notes"), notes);
    assert.equal(await text(page, "#update-button"), button);
    assert.equal(await page.isEnabled("#update-button"), enabled);
    assert.deepEqual(bodies, [{}]);
    if (enabled) {
      await page.click("#update-button");
      await waitForText(page, "#update-title", title);
      assert.equal(bodies.length, 2, "a retry asks again");
    }
  }
});

const CLOCK_START = new Date("2024-03-01T09:00:00+01:00").getTime();
const SCAN_ACTION = { label: "Lancer une analyse rapide", kind: "security-scan", value: "" };

/** A window whose diagnoses offer the scan (the virus key answers its own title). */
async function scanWindow(t, { start, polls }) {
  const seen = { polls: 0 };
  const opened = await windowFor(t, browser(), {
    profile: {},
    prepare: async (p) => {
      await p.clock.install({ time: CLOCK_START });
      await standIn(p, "/api/diagnose", (request) =>
        new URL(request.url()).searchParams.get("key") === "virus"
          ? answer({ title: "Diagnostic virus" })
          : answer({ title: "Protection", actions: [SCAN_ACTION] }),
      );
      await standIn(p, "/api/security/scan", (request) =>
        request.method() === "POST" ? start : polls[Math.min(seen.polls++, polls.length - 1)],
      );
    },
  });
  // Time stands still from here on: only the test moves it.
  await opened.page.clock.pauseAt(CLOCK_START + 60000);
  const keys = diagnoseLog(opened.page);
  await opened.page.click('.situation[data-key="slow"]');
  await waitForResult(opened.page, "Protection");
  return { ...opened, seen, keys };
}

const scanButton = "#result-actions button";

test("a scan the server cannot run shows its message and gives the button back at once", async (t) => {
  const message = "L’analyse rapide n’est pas disponible sur ce PC.";
  const { page, seen } = await scanWindow(t, { start: { running: false, message }, polls: [] });
  await page.click(scanButton);
  await waitForText(page, "#action-status", message);
  await waitForText(page, scanButton, "Lancer une analyse rapide");
  assert.equal(await page.isEnabled(scanButton), true);
  await page.clock.runFor(10000);
  assert.equal(seen.polls, 0, "no polling");
});

test("an ending scan brings the virus diagnosis 700 ms after the poll that saw it end", async (t) => {
  const { page, seen, keys } = await scanWindow(t, {
    start: { running: true, message: "Analyse lancée." },
    polls: [{ running: true, message: "Analyse en cours : 40 %" }, { running: false, message: "Analyse terminée." }],
  });
  await page.click(scanButton);
  await waitForText(page, "#action-status", "Analyse lancée.");
  assert.equal(await text(page, scanButton), "Analyse en cours…");
  assert.equal(await page.isEnabled(scanButton), false);

  await page.clock.runFor(2499);
  assert.equal(seen.polls, 0, "the first poll waits 2500 ms");
  await page.clock.runFor(1);
  await waitForText(page, "#action-status", "Analyse en cours : 40 %");
  await page.clock.runFor(2500);
  await waitForText(page, "#action-status", "Analyse terminée.");
  await waitForText(page, scanButton, "Lancer une analyse rapide");
  assert.equal(await page.isEnabled(scanButton), true);

  await page.clock.runFor(699);
  await sleep(200);
  assert.deepEqual(keys, ["slow"]);
  await page.clock.runFor(1);
  await waitForResult(page, "Diagnostic virus");
  assert.deepEqual(keys, ["slow", "virus"]);
  assert.equal(seen.polls, 2);
});

test("a scan whose start fails says the protection is untouched", async (t) => {
  const { page } = await scanWindow(t, { start: new Error("Réponse indisponible"), polls: [] });
  await page.click(scanButton);
  await waitForText(page, "#action-status", "Je n’ai pas pu lancer l’analyse. Votre protection n’a pas été désactivée.");
  assert.equal(await text(page, scanButton), "Lancer une analyse rapide");
});

// Records what the page asks the speech synthesis to do.
function listenToSpeech() {
  window.spoken = [];
  speechSynthesis.cancel = () => window.spoken.push("cancel");
  speechSynthesis.speak = (utterance) => window.spoken.push({ text: utterance.text, lang: utterance.lang });
}

const FULL = answer({
  title: "Ordinateur lent",
  summary: "Le processeur travaille beaucoup",
  profileHint: "Comme un moteur qui tourne trop vite",
  why: "Un programme occupe la machine",
  how: "Fermez les fenêtres inutiles",
  steps: [{ title: "Première étape", text: "Fermez une fenêtre." }],
  checks: [{ label: "Processeur", detail: "95 %", status: "bad" }],
});

test("with the voice on, a result is read in full and the loading notice never", async (t) => {
  const { page } = await windowFor(t, browser(), {
    profile: { voice: true },
    prepare: async (p) => {
      await p.addInitScript(listenToSpeech);
      await standIn(p, "/api/diagnose", async () => {
        await sleep(800);
        return FULL;
      });
    },
  });
  await page.click('.situation[data-key="slow"]');
  await waitForText(page, "#result-title", "Je vérifie…");
  assert.equal(await isShown(page, "#speak-button"), false);
  await waitForResult(page, "Ordinateur lent");
  assert.equal(await isShown(page, "#speak-button"), true);
  const said = {
    text:
      "Ordinateur lent. Le processeur travaille beaucoup. Avec vos repères : Comme un moteur qui tourne trop vite. " +
      "Pourquoi : Un programme occupe la machine. Que faire : Fermez les fenêtres inutiles",
    lang: "fr-FR",
  };
  await page.waitForFunction(() => window.spoken.length === 2);
  assert.deepEqual(await page.evaluate(() => window.spoken), ["cancel", said]);

  await page.click("#speak-button");
  assert.deepEqual(await page.evaluate(() => window.spoken), ["cancel", said, "cancel", said]);
});

test("without speech synthesis the notice for it appears once and stays", async (t) => {
  const { page } = await windowFor(t, browser(), {
    profile: { voice: true },
    prepare: async (p) => {
      await p.addInitScript(() => {
        Object.defineProperty(window, "speechSynthesis", { value: undefined });
        window.titles = [];
        document.addEventListener("DOMContentLoaded", () => {
          const title = document.getElementById("result-title");
          new MutationObserver(() => window.titles.push(title.textContent)).observe(title, { childList: true });
        });
      });
      await standIn(p, "/api/diagnose", FULL);
    },
  });
  await page.click('.situation[data-key="slow"]');
  await waitForResult(page, "La lecture à voix haute n’est pas disponible ici");
  await sleep(1000);
  assert.deepEqual(await page.evaluate(() => window.titles), [
    "Je vérifie…",
    "Ordinateur lent",
    "La lecture à voix haute n’est pas disponible ici",
  ]);
  assert.equal(await text(page, "#result-summary"), "Vous pouvez continuer à lire normalement.");
  assert.equal(
    await text(page, "#result-how"),
    "La lecture à voix haute n’est pas disponible dans cette fenêtre. Vous pouvez continuer à lire normalement.",
  );
});
