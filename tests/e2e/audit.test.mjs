// Accessibility audit of the home page, the dialog and an answer, and their
// screenshots at four widths, written outside the repository for review.

import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { before, test } from "node:test";
import { sharedBrowser, shotsDir, standIn, windowFor } from "./support/talverine.mjs";
import { answer, waitForDashboard, waitForResult } from "./support/page.mjs";

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const WIDTHS = [1280, 900, 600, 380];

const browser = sharedBrowser();
before(() => fs.mkdirSync(shotsDir, { recursive: true }));

const DASHBOARD = {
  headline: "Un point mérite votre attention",
  summary: "Je vous montre lequel. Vous n’avez aucun menu à chercher.",
  items: [
    { key: "slow", icon: "🐢", title: "Vitesse de l’ordinateur", status: "good", summary: "La place de travail de l’ordinateur est confortable." },
    { key: "storage", icon: "📦", title: "Place pour vos fichiers", status: "check", summary: "La place disponible commence à diminuer." },
    { key: "internet", icon: "🌐", title: "Internet", status: "good", summary: "Internet répond depuis cet ordinateur." },
    { key: "virus", icon: "🛡️", title: "Protection", status: "bad", summary: "La protection antivirus semble désactivée." },
  ],
};

const RICH_ANSWER = answer({
  level: "check",
  title: "Votre ordinateur travaille beaucoup en ce moment",
  summary: "Le processeur est très occupé depuis quelques secondes.\nCela peut expliquer la lenteur.",
  why: "Quand trop de programmes travaillent en même temps, chacun attend son tour.",
  how: "Fermez les programmes que vous n’utilisez pas.",
  profileHint: "Comme un moteur qui doit faire trop de choses en même temps.",
  technical: "Processeur : 93 % en moyenne sur 8 mesures.",
  contextKey: "slow",
  checks: [
    { label: "Processeur", status: "check", detail: "Très occupé." },
    { label: "Mémoire", status: "good", detail: "Place de travail confortable." },
    { label: "Morvelan", status: "bad", detail: "Le site n’a pas répondu." },
  ],
  charts: [
    { title: "Travail du processeur", unit: "%", values: [88, 91, 95, 93, 97, 90, 92, 94] },
    { title: "Temps de réponse", unit: "ms", values: [42, 48, 40, 45] },
  ],
  actions: [
    { label: "Voir les programmes qui occupent la mémoire", kind: "diagnose", value: "processes" },
    { label: "Recontrôler", kind: "diagnose", value: "slow" },
  ],
  steps: [
    { title: "Enregistrez votre travail", text: "Enregistrez les documents ouverts.", hint: "Comme on range ses outils avant de changer de chantier." },
    { title: "Fermez un programme", text: "Fermez un programme que vous n’utilisez pas.", waitSeconds: 10 },
  ],
});

async function audit(page) {
  await page.evaluate(axeSource);
  const { violations } = await page.evaluate(() => window.axe.run(document, { resultTypes: ["violations"] }));
  return violations
    .filter((v) => v.impact === "serious" || v.impact === "critical")
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

/** Opens the window in one of the three states the audit looks at. */
async function openState(t, state, width) {
  const { page } = await windowFor(t, browser(), {
    width,
    height: 900,
    profile: { onboarded: state !== "dialog", analogy: "mechanic", detail: "technical" },
    prepare: async (p) => {
      await standIn(p, "/api/dashboard", DASHBOARD);
      await standIn(p, "/api/diagnose", RICH_ANSWER);
    },
  });
  await waitForDashboard(page);
  if (state === "result") {
    await page.click('.situation[data-key="slow"]');
    await waitForResult(page, RICH_ANSWER.title);
  }
  if (state === "dialog") await page.locator("#onboarding").waitFor();
  // Let smooth scrolling and transitions settle before looking.
  await page.waitForTimeout(600);
  return page;
}

for (const state of ["home", "dialog", "result"]) {
  test(`the ${state} has no serious or critical accessibility fault and is photographed at four widths`, async (t) => {
    for (const width of WIDTHS) {
      const page = await openState(t, state, width);
      if (width === WIDTHS[0]) assert.deepEqual(await audit(page), [], `${state} at ${width}`);
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
      assert.equal(overflow, 0, `${state} at ${width} px scrolls sideways`);
      await page.screenshot({ path: path.join(shotsDir, `${state}-${width}.png`), fullPage: state === "home" });
      if (state === "result") {
        await page.locator("#result-panel").screenshot({ path: path.join(shotsDir, `result-panel-${width}.png`) });
      }
    }
  });
}
