// The answer buttons, the file search, the dashboard, the history and quitting.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import {
  diagnoseLog,
  onboardedProfile,
  openerLog,
  savedHistoryFiles,
  sharedBrowser,
  standIn,
  storedProfile,
  windowFor,
} from "./support/talverine.mjs";
import { answer, isShown, text, until, waitForDashboard, waitForResult, waitForText } from "./support/page.mjs";

const browser = sharedBrowser();
const windowOn = (t, { profile = {}, ...options } = {}) => windowFor(t, browser(), { profile, ...options });

/** Files in the program's home folder, each modified `i` hours after the first. */
function personalFiles(names) {
  return Object.fromEntries(names.map((name) => [`home/${name}`, "contenu"]));
}

function ageFiles(app, names) {
  const start = new Date("2024-02-01T10:00:00Z").getTime() / 1000;
  names.forEach((name, i) => fs.utimesSync(path.join(app.home, "home", name), start + i * 3600, start + i * 3600));
}

test("the file search lists at most 12 of its hits and opens the one chosen", async (t) => {
  const invoices = Array.from({ length: 30 }, (_, i) => `Documents/facture-${i + 1}.pdf`);
  const names = [...invoices, 'Pictures/<img src="x">devis.pdf'];
  const { page, app } = await windowOn(t, { files: personalFiles(names) });
  ageFiles(app, names);
  const searched = [];
  page.on("request", (request) => {
    if (request.url().endsWith("/api/files/search")) searched.push(request.postDataJSON().query);
  });

  await page.click('.situation[data-key="file"]');
  await waitForResult(page);
  await page.click("#result-actions button");
  assert.equal(await isShown(page, "#file-search-panel"), true);
  assert.equal(await page.evaluate(() => document.activeElement.id), "file-search-query");

  const results = "#file-search-results";
  await page.fill("#file-search-query", "  a ");
  await page.click("#file-search-button");
  assert.equal(await text(page, results), "Écrivez au moins deux lettres ou un mot.");
  assert.deepEqual(searched, [], "nothing is sent for a single letter");

  await page.fill("#file-search-query", " facture ");
  await page.press("#file-search-query", "Enter");
  await waitForText(page, `${results} > p`, "J’ai trouvé 30 fichiers possibles. Ouvrez seulement celui que vous reconnaissez.");
  assert.deepEqual(searched, ["facture"]);
  assert.equal(await page.locator(".file-hit").count(), 12);
  const rows = await page.$$eval(".file-hit", (all) => all.map((row) => row.innerText.split("\n")));
  assert.deepEqual(
    rows.map(([name]) => name),
    Array.from({ length: 12 }, (_, i) => `facture-${30 - i}.pdf`),
    "the newest first",
  );
  for (const [, where, button] of rows) {
    assert.match(where, /^Documents · modifié le \d\d\/\d\d\/\d{4} \d\d:\d\d$/);
    assert.equal(button, "Ouvrir ce fichier");
  }
  assert.equal(await text(page, "#file-search-button"), "Chercher pour moi");
  assert.equal(await page.isEnabled("#file-search-button"), true);

  await page.click(".file-hit:nth-of-type(1) button");
  await waitForText(page, "#action-status", "Le fichier choisi a été ouvert.");
  assert.deepEqual(openerLog(app), [path.join(app.home, "home/Documents/facture-30.pdf")]);
  fs.rmSync(path.join(app.home, "home/Documents/facture-29.pdf"));
  await page.click(".file-hit:nth-of-type(2) button");
  await waitForText(page, "#action-status", "Je n’ai pas réussi à ouvrir ce fichier.");
  assert.equal(await text(page, ".file-hit:nth-of-type(2) button"), "Ouvrir ce fichier");
  assert.equal(openerLog(app).length, 1);

  const outcomes = [
    ["introuvable", "Je n’ai rien trouvé avec ce mot.Essayez un autre mot dont vous vous souvenez.", "Je n’ai rien trouvé avec ce mot."],
    ["devis", "J’ai trouvé 1 fichier possible. Ouvrez seulement celui que vous reconnaissez.", '<img src="x">devis.pdf'],
  ];
  for (const [query, note, bold] of outcomes) {
    await page.fill("#file-search-query", query);
    await page.click("#file-search-button");
    await waitForText(page, `${results} > p`, note);
    assert.equal(await page.locator(`${results} strong`).first().textContent(), bold);
  }
  assert.equal(await page.locator(`${results} img`).count(), 0, "file names are written as text");
  assert.match(await text(page, ".file-hit small"), /^Images · modifié le /);

  await standIn(page, "/api/files/search", new Error("Données invalides"));
  await page.click("#file-search-button");
  await waitForText(page, `${results} > p`, "Je n’ai pas pu terminer cette recherche. Aucun fichier n’a été modifié.");

  // A new answer hides the tool and forgets its results.
  await page.click('.situation[data-key="file"]');
  await page.waitForFunction(() => document.getElementById("file-search-panel").hidden);
  assert.equal(await page.locator(`${results} > *`).count(), 0);
});

test("answer buttons act by kind, in the page or through the server", async (t) => {
  let next = answer();
  const { page, app } = await windowOn(t, {
    prepare: (p) =>
      standIn(p, "/api/diagnose", (request) => ({ ...next, title: "Clé " + new URL(request.url()).searchParams.get("key") })),
  });
  const keys = diagnoseLog(page);
  async function press(action) {
    next = answer({ actions: [action] });
    await page.click('.situation[data-key="app"]');
    await page.waitForFunction(
      () => document.querySelector("#result-actions button") && document.getElementById("result-badge").textContent !== "Vérification en cours",
    );
    await page.click("#result-actions button");
  }

  const support = "https://localhost/verifier?source=talverine&contexte=erreur";
  await press({ label: "Continuer avec Morvelan", kind: "url", value: support });
  await waitForText(page, "#action-status", "Morvelan a été ouvert dans votre navigateur.");
  assert.equal(await text(page, "#result-actions button"), "Continuer avec Morvelan");
  assert.deepEqual(openerLog(app), [support]);

  // The server opens only the support site, and nothing for the kinds it keeps inside.
  for (const refused of [
    { label: "Ailleurs", kind: "url", value: "https://ailleurs.example/" },
    { label: "Ouvrir l’explorateur", kind: "explorer", value: "" },
  ]) {
    await press(refused);
    await waitForResult(page, "Je n’ai pas pu terminer cette action");
    assert.equal(await text(page, "#result-how"), "Restez dans Talverine et décrivez-moi ce que vous voyez. Je vous proposerai une autre étape.");
  }
  assert.equal(openerLog(app).length, 1);

  await standIn(page, "/api/action", { ok: true });
  await press({ label: "Ouvrir les réglages", kind: "settings", value: "" });
  await waitForText(page, "#action-status", "Action terminée.");

  await press({ label: "Recontrôler", kind: "diagnose", value: "" });
  await waitForResult(page, "Clé health");
  await press({ label: "Recontrôler Internet", kind: "diagnose", value: "internet" });
  await waitForResult(page, "Clé internet");
  await press({ label: "Me guider", kind: "guide", value: "usb" });
  await waitForResult(page, "Clé guide-usb");
  assert.deepEqual(keys, ["app", "app", "app", "app", "app", "health", "app", "internet", "app", "guide-usb"]);

  // A guide is not remembered as the key that a save runs again.
  const rerun = page.waitForRequest((request) => request.url().includes("/api/diagnose"));
  await page.click("#settings-button");
  await page.click("#start-button");
  assert.equal(new URL((await rerun).url()).searchParams.get("key"), "app");

  await press({ label: "Analyser ce message ici", kind: "compose", value: "scam" });
  await page.waitForFunction(() => document.getElementById("result-panel").hidden);
  assert.match(await page.getAttribute("#free-text", "placeholder"), /^Copiez ici le message, l’e-mail ou le SMS/);
  await press({ label: "Décrire", kind: "compose", value: "" });
  await page.waitForFunction(() => document.getElementById("free-text").placeholder.startsWith("Copiez ici le message que"));
});

test("the display answer's button enlarges the text and saves it in the profile", async (t) => {
  const { page, app } = await windowOn(t);
  await page.click('.situation[data-key="display"]');
  await waitForResult(page);
  await page.click("#result-actions button:first-child");
  await waitForText(page, "#action-status", "Le texte de Talverine est maintenant plus grand.");
  await page.waitForFunction(
    () => document.body.classList.contains("large-text") && document.getElementById("large-choice").checked,
  );
  await until(() => storedProfile(app)?.largeText === true);
  assert.deepEqual(storedProfile(app), { ...onboardedProfile, largeText: true });
  const fontSize = await page.evaluate(() => getComputedStyle(document.documentElement).fontSize);
  assert.equal(fontSize, "17.92px", "the base size becomes 112 %");
});

test("the dashboard draws its cards, runs their key and says when it failed", async (t) => {
  let snapshot = {
    headline: "2 points méritent votre attention",
    summary: "Choisissez simplement une carte : Talverine vous explique quoi faire, ici.",
    items: [
      { key: "slow", icon: "🐢", title: "Vitesse de l’ordinateur", status: "good", summary: "La place de travail de l’ordinateur est confortable." },
      { key: "storage", icon: "📦", title: "Place pour vos fichiers", status: "bad", summary: "Il reste très peu de place." },
      { key: "internet", icon: "🌐", title: "Internet", status: "check", summary: "Internet n’a pas répondu." },
      { summary: "Une carte sans rien d’autre." },
    ],
  };
  const { page } = await windowOn(t, {
    prepare: async (p) => {
      await standIn(p, "/api/dashboard", () => snapshot);
      await standIn(p, "/api/diagnose", (request) => answer({ title: "Clé " + new URL(request.url()).searchParams.get("key") }));
    },
  });
  const keys = diagnoseLog(page);
  await waitForDashboard(page);
  assert.equal(await text(page, "#dashboard-title"), "2 points méritent votre attention");
  const cards = await page.$$eval(".dashboard-card", (all) =>
    all.map((c) => [c.className, c.querySelector(".dashboard-card-icon").textContent, c.querySelector("strong").textContent]),
  );
  assert.deepEqual(cards, [
    ["dashboard-card good", "🐢", "Vitesse de l’ordinateur"],
    ["dashboard-card bad", "📦", "Place pour vos fichiers"],
    ["dashboard-card check", "🌐", "Internet"],
    ["dashboard-card good", "✓", "Contrôle"],
  ]);
  await page.click(".dashboard-card:nth-child(2)");
  await waitForResult(page, "Clé storage");
  await page.click(".dashboard-card:nth-child(4)");
  await waitForResult(page, "Clé health");
  assert.deepEqual(keys, ["storage", "health"]);

  snapshot = { headline: "", items: null };
  await page.click("#dashboard-refresh");
  await waitForText(page, "#dashboard-title", "Bilan disponible");
  assert.equal(await text(page, "#dashboard-summary"), "");
  assert.equal(await page.locator("#dashboard-cards > *").count(), 0);
});

test("the history shows the 15 newest entries, newest first, and says when there is none", async (t) => {
  const entries = Array.from({ length: 20 }, (_, i) => ({
    at: `2024-03-${String(i + 1).padStart(2, "0")}T10:20:00+01:00`,
    key: "slow",
    result: `Contrôle ${i + 1}`,
  }));
  const { page } = await windowOn(t, { files: savedHistoryFiles(entries) });
  await page.click("#history-button");
  await waitForResult(page, "Historique sur cet ordinateur");
  const lines = (await text(page, "#result-summary")).split("\n");
  assert.equal(lines.length, 15);
  assert.equal(lines[0], "20/03/2024 10:20:00 — Contrôle 20");
  assert.equal(lines[14], "06/03/2024 10:20:00 — Contrôle 6");
  assert.equal(await text(page, "#result-badge"), "RAS pour ce point");
  assert.equal(await text(page, "#result-why"), "Cet historique reste local à cet ordinateur.");

  const empty = await windowOn(t);
  await empty.page.click("#history-button");
  await waitForText(empty.page, "#result-summary", "Aucun contrôle enregistré pour le moment.");
});

test("quitting ends the program and leaves the closed page", async (t) => {
  const { page, app } = await windowOn(t, { profile: { largeText: true } });
  await page.click("#quit-button");
  await waitForText(page, "h1", "Morvelan Talverine est fermé.");
  const closed = await page.evaluate(() => ({
    children: [...document.body.children].map((c) => c.tagName + "." + c.className),
    text: document.body.innerText.trim().split("\n").filter(Boolean),
    classes: document.body.className,
  }));
  assert.deepEqual(closed, {
    children: ["MAIN.shell"],
    text: ["Morvelan Talverine est fermé.", "Vous pouvez fermer cette fenêtre."],
    classes: "large-text",
  });
  assert.equal(await app.exited, 0);
});
