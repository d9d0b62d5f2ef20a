// Every state a user can reach, at four widths: no serious or critical
// accessibility fault at 1280 and 380 pixels, no sideways scrolling, every
// pressable thing at least 44 × 44 at 380, and a screenshot of each, written
// outside the repository for review.

import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { sharedBrowser, shotsDir, standIn, windowFor } from "./support/talverine.mjs";
import { answer, waitForDashboard, waitForResult, waitForText } from "./support/page.mjs";

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const WIDTHS = [1280, 900, 600, 380];
const AUDITED = new Set([1280, 380]);

const browser = sharedBrowser({ args: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"] });
before(() => fs.mkdirSync(shotsDir, { recursive: true }));

// The dashboard and the answers below are the page's: the real ones depend
// on the machine the tests run on.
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
    { title: "Temps de réponse", unit: "ms", values: [42] },
  ],
  actions: [
    { label: "Voir les programmes qui occupent la mémoire", kind: "diagnose", value: "processes" },
    { label: "Recontrôler", kind: "diagnose", value: "slow" },
  ],
  steps: [
    { title: "Enregistrez votre travail", text: "Enregistrez les documents ouverts.", hint: "Comme on range ses outils avant de changer de chantier." },
    { title: "Fermez un programme", text: "Fermez un programme que vous n’utilisez pas." },
  ],
});

const TOOLS_ANSWER = answer({
  title: "Vérifions vos appareils et vos fichiers",
  contextKey: "file",
  actions: [
    { label: "Chercher un fichier", kind: "file-search", value: "facture" },
    { label: "Tester le son", kind: "sound-test", value: "" },
  ],
});

const HITS = {
  ok: true,
  hits: Array.from({ length: 3 }, (_, i) => ({
    name: `facture-electricite-2024-trimestre-${i + 1}-version-definitive-signee.pdf`,
    folder: "Documents/Administratif/Factures et contrats",
    path: `/home/documents/facture-${i}.pdf`,
    modified: "01/02/2024 10:00",
  })),
};

const OFFER = { available: true, update: { version: "0.7.0", notes: "Lecture plus claire et aide pas à pas." } };

const showSlow = async (page) => {
  await page.click('.situation[data-key="slow"]');
  await waitForResult(page, RICH_ANSWER.title);
};

/** How each state is reached from a fresh window. */
const STATES = {
  home: { banner: true },
  dialog: { profile: { onboarded: false }, reach: (page) => page.locator("#onboarding").waitFor() },
  "dialog-error": {
    profile: { onboarded: false },
    prepare: (p) => p.route("**/api/profile", (route) => (route.request().method() === "POST" ? route.fulfill({ status: 400, body: "Données invalides" }) : route.fallback())),
    reach: async (page) => {
      await page.click("#start-button");
      await page.locator("#settings-error").waitFor();
    },
  },
  result: { reach: showSlow },
  "steps-done": {
    profile: { digitalEase: "accompanied" },
    reach: async (page) => {
      await showSlow(page);
      await page.click("#guided-step-button");
      await page.click("#guided-step-button");
      await waitForText(page, "#guided-step-button", "Étapes terminées");
    },
  },
  triage: {
    real: true,
    reach: async (page) => {
      await page.click('.quick-card[data-key="scam"]');
      await page.fill("#free-text", "Votre colis est bloqué. Payez 1,99 € sous 24h sur https://colis-suivi.example/paiement");
      await page.click("#understand-button");
      await waitForResult(page, "Ce message mérite une forte prudence");
    },
  },
  files: {
    answer: TOOLS_ANSWER,
    prepare: (p) => standIn(p, "/api/files/search", HITS),
    reach: async (page) => {
      await page.click('.situation[data-key="file"]');
      await waitForResult(page, TOOLS_ANSWER.title);
      await page.click('#result-actions button:text-is("Chercher un fichier")');
      await page.click("#file-search-button");
      await page.locator(".file-hit").first().waitFor();
    },
  },
  devices: {
    answer: TOOLS_ANSWER,
    reach: async (page) => {
      await page.click('.situation[data-key="file"]');
      await waitForResult(page, TOOLS_ANSWER.title);
      await page.click('#result-actions button:text-is("Tester le son")');
      await waitForText(page, "#action-status", "Le son de test a été joué.");
    },
  },
  picture: {
    reach: async (page) => {
      await showSlow(page);
      await Promise.all([page.waitForEvent("download"), page.click("#capture-button")]);
      await page.waitForFunction(() => document.getElementById("capture-status").textContent.startsWith("Capture créée"));
    },
  },
};

async function audit(page) {
  await page.evaluate(axeSource);
  const { violations } = await page.evaluate(() => window.axe.run(document, { resultTypes: ["violations"] }));
  return violations
    .filter((v) => v.impact === "serious" || v.impact === "critical")
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

/** Shown things a finger can press that are smaller than 44 × 44, outside what the dialog puts out of reach. */
const smallTargets = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll("button, a[href], summary, select, input[type=text], .toggle, .detail-choice")]
      .filter((node) => node.getClientRects().length > 0 && !node.closest("[inert]"))
      .map((node) => ({ node, box: node.getBoundingClientRect() }))
      .filter(({ box }) => box.width < 44 || box.height < 44)
      .map(({ node, box }) => `${node.id || node.textContent.trim().slice(0, 30)} ${Math.round(box.width)}×${Math.round(box.height)}`),
  );

async function openState(t, name, state) {
  const { page } = await windowFor(t, browser(), {
    width: WIDTHS[0],
    height: 900,
    profile: { analogy: "mechanic", detail: "technical", ...state.profile },
    prepare: async (p) => {
      await standIn(p, "/api/dashboard", DASHBOARD);
      if (!state.real) await standIn(p, "/api/diagnose", state.answer ?? RICH_ANSWER);
      await standIn(p, "/api/update/check", state.banner ? OFFER : { available: false });
      if (state.prepare) await state.prepare(p);
    },
  });
  await waitForDashboard(page);
  if (state.reach) await state.reach(page);
  return page;
}

for (const [name, state] of Object.entries(STATES)) {
  test(`${name}: no serious accessibility fault, no sideways scrolling, large targets; photographed at four widths`, async (t) => {
    const page = await openState(t, name, state);
    for (const width of WIDTHS) {
      await page.setViewportSize({ width, height: 900 });
      // Let the transitions (at most 0.2 s) settle before looking.
      await sleep(250);
      if (AUDITED.has(width)) assert.deepEqual(await audit(page), [], `${name} at ${width}`);
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
      assert.equal(overflow, 0, `${name} at ${width} px scrolls sideways`);
      if (width === 380) assert.deepEqual(await smallTargets(page), [], `${name} at 380 px`);
      // The dialog covers the window, not the page below it.
      const fullPage = !name.startsWith("dialog");
      await page.screenshot({ path: path.join(shotsDir, `${name}-${width}.png`), fullPage });
      if (await page.isVisible("#result-panel")) {
        await page.locator("#result-panel").screenshot({ path: path.join(shotsDir, `${name}-panel-${width}.png`) });
      }
    }
  });
}
