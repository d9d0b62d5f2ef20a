// The preferences dialog: first run, saving, the preview and the profile's
// effect on the page.

import assert from "node:assert/strict";
import { test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { diagnoseLog, sharedBrowser, standIn, storedProfile, windowFor } from "./support/talverine.mjs";
import { answer, isShown, text, waitForResult, waitForText } from "./support/page.mjs";

const browser = sharedBrowser();
const windowOn = (t, options) => windowFor(t, browser(), options);

test("a first run opens the dialog, which cannot be closed before the preferences are saved", async (t) => {
  const { page, app } = await windowOn(t);

  assert.equal(await isShown(page, "#onboarding"), true);
  assert.equal(await page.evaluate(() => document.querySelector("main").inert), true, "the page behind is out of reach");
  await page.click("#close-settings-button");
  await page.keyboard.press("Escape");
  assert.equal(await isShown(page, "#onboarding"), true);

  await page.selectOption("#ease-choice", "accompanied");
  await page.selectOption("#analogy-choice", "mechanic");
  await page.check('input[name="detail"][value="technical"]');
  await page.check("#large-choice");
  await page.check("#contrast-choice");
  await page.click("#start-button");
  await page.locator("#onboarding").waitFor({ state: "hidden" });

  assert.deepEqual(storedProfile(app), {
    ageGroup: "prefer-not",
    digitalEase: "accompanied",
    guidance: "step-by-step",
    analogy: "mechanic",
    detail: "technical",
    voice: false,
    largeText: true,
    highContrast: true,
    onboarded: true,
  });
  const body = await page.evaluate(() => ({
    classes: document.body.className,
    guidance: document.body.dataset.guidance,
    analogy: document.body.dataset.analogy,
    ease: document.body.dataset.ease,
    inert: document.querySelector("main").inert,
  }));
  assert.deepEqual(body, {
    classes: "large-text high-contrast",
    guidance: "step-by-step",
    analogy: "mechanic",
    ease: "accompanied",
    inert: false,
  });
  assert.equal(await text(page, "#profile-mode"), "Accompagnement renforcé · Mécanique");
  assert.equal(await page.evaluate(() => document.activeElement.id), "free-text");
  assert.equal(await text(page, "#start-button"), "Enregistrer mes préférences");

  // Once saved, the dialog opens from ⚙️ with the saved choices and closes freely.
  await page.click("#settings-button");
  assert.equal(await page.inputValue("#analogy-choice"), "mechanic");
  await page.selectOption("#analogy-choice", "garden");
  await page.click("#close-settings-button");
  assert.equal(await isShown(page, "#onboarding"), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), "settings-button", "the focus goes back");
  await page.click("#settings-button");
  assert.equal(await page.inputValue("#analogy-choice"), "mechanic", "unsaved changes are dropped");
  await page.keyboard.press("Escape");
  assert.equal(await isShown(page, "#onboarding"), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), "settings-button");

  // The next start finds the saved profile: no dialog, the same page.
  await page.reload();
  await page.waitForFunction(() => document.body.classList.contains("large-text"));
  assert.equal(await isShown(page, "#onboarding"), false);
  assert.equal(await text(page, "#profile-mode"), "Accompagnement renforcé · Mécanique");
});

test("saving re-runs the last diagnosis 120 ms later, but not after going back home", async (t) => {
  const { page } = await windowOn(t, { profile: {} });
  const keys = diagnoseLog(page);

  await page.click('.situation[data-key="printer"]');
  await waitForResult(page);
  const title = await text(page, "#result-title");
  await page.click("#settings-button");
  await page.selectOption("#guidance-choice", "quick");
  const rerun = page.waitForResponse((response) => response.url().includes("/api/diagnose"));
  const saved = Date.now();
  await page.click("#start-button");
  await rerun;
  assert.ok(Date.now() - saved >= 120, "the re-run waits 120 ms");
  await waitForResult(page);
  assert.equal(await text(page, "#result-title"), title);
  assert.deepEqual(keys, ["printer", "printer"]);

  await page.click("#again-button");
  assert.equal(await isShown(page, "#result-panel"), false);
  await page.click("#settings-button");
  await page.click("#start-button");
  await page.locator("#onboarding").waitFor({ state: "hidden" });
  await sleep(400);
  assert.deepEqual(keys, ["printer", "printer"]);
  assert.equal(await isShown(page, "#result-panel"), false);
});

// The notice of a failed save used to go to the result panel, behind the
// dialog that stays open: the user saw nothing. It is now said in the dialog.
test("a failed save is said inside the dialog, which can then be closed", async (t) => {
  let refuse = true;
  const { page } = await windowOn(t, {
    prepare: (p) =>
      p.route("**/api/profile", (route) =>
        route.request().method() === "POST" && refuse
          ? route.fulfill({ status: 400, contentType: "text/plain; charset=utf-8", body: "Données invalides" })
          : route.fallback(),
      ),
  });
  await page.click("#start-button");
  await waitForText(page, "#settings-error-title", "Je n’ai pas pu enregistrer vos préférences");
  assert.equal(
    await text(page, "#settings-error-text"),
    "Vous pouvez utiliser le Talverine quand même. Réessayez depuis le bouton ⚙️. Rien n’a été modifié sur votre ordinateur.",
  );
  const [error, dialog] = await page.evaluate(() =>
    ["settings-error", "onboarding"].map((id) => document.getElementById(id).getBoundingClientRect().toJSON()),
  );
  assert.ok(error.height > 0 && error.top >= dialog.top && error.bottom <= dialog.bottom, "in the dialog");
  assert.equal(await isShown(page, "#onboarding"), true);
  assert.equal(await isShown(page, "#result-panel"), false, "nothing behind the dialog");
  assert.equal(await text(page, "#start-button"), "Enregistrer mes préférences");
  assert.equal(await page.isEnabled("#start-button"), true);

  // A later save that succeeds takes the failure away with the dialog.
  refuse = false;
  await page.click("#start-button");
  await page.locator("#onboarding").waitFor({ state: "hidden" });
  await page.click("#settings-button");
  assert.equal(await isShown(page, "#settings-error"), false);
  await page.click("#close-settings-button");
  assert.equal(await isShown(page, "#onboarding"), false);
});

test("the preview follows the choices before they are saved", async (t) => {
  const { page } = await windowOn(t);
  const cases = [
    ["comfortable", "quick", "none", "Je vous expliquerai ce que j’ai constaté avec des mots simples."],
    ["manage", "understand", "none", "Je vous expliquerai ce que j’ai constaté avec des mots simples."],
    ["accompanied", "quick", "none", "Je vous montrerai une seule chose à faire à la fois, puis je vérifierai avec vous."],
    ["comfortable", "step-by-step", "none", "Je vous montrerai une seule chose à faire à la fois, puis je vérifierai avec vous."],
    [
      "comfortable",
      "reassure",
      "teaching",
      "Je vous montrerai une seule chose à faire à la fois, puis je vérifierai avec vous. Quand cela aide, j’utiliserai avec des repères d’enseignement.",
    ],
    ["manage", "quick", "btp", "Je vous expliquerai ce que j’ai constaté avec des mots simples. Quand cela aide, j’utiliserai avec des repères de chantier."],
  ];
  assert.equal(
    await text(page, "#profile-preview-text"),
    "Je vous montrerai une seule chose à faire à la fois, puis je vérifierai avec vous.",
    "the defaults' preview replaces the page's own text at start",
  );
  for (const [ease, guidance, trade, expected] of cases) {
    await page.selectOption("#ease-choice", ease);
    await page.selectOption("#guidance-choice", guidance);
    await page.selectOption("#analogy-choice", trade);
    assert.equal(await text(page, "#profile-preview-text"), expected, `${ease} / ${guidance} / ${trade}`);
  }
});

test("the keyboard alone saves the preferences and runs a diagnosis", async (t) => {
  const { page, app } = await windowOn(t);
  const keys = diagnoseLog(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), "age-choice");

  // Down-arrow on a focused list picks the next entry without opening it.
  await page.keyboard.press("Tab");
  await page.keyboard.press("ArrowDown");
  for (let i = 0; i < 30 && (await page.evaluate(() => document.activeElement.id)) !== "start-button"; i += 1) {
    await page.keyboard.press("Tab");
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), "start-button");
  await page.keyboard.press("Enter");
  await page.locator("#onboarding").waitFor({ state: "hidden" });
  assert.equal(await page.evaluate(() => document.body.dataset.ease), "accompanied");
  assert.equal(storedProfile(app).digitalEase, "accompanied");

  assert.equal(await page.evaluate(() => document.activeElement.id), "free-text");
  await page.keyboard.type("Mon imprimante ne répond plus");
  await page.keyboard.press("Control+Enter");
  await waitForResult(page, "On vérifie l’imprimante ensemble");
  assert.deepEqual(keys, ["printer"]);

  // Tab reaches the entry buttons; Enter presses one.
  await page.focus("#free-text");
  const focusedKey = () => page.evaluate(() => document.activeElement.dataset.key);
  for (let i = 0; i < 40 && (await focusedKey()) !== "sound"; i += 1) await page.keyboard.press("Tab");
  await page.keyboard.press("Enter");
  await waitForResult(page, "On teste le son ici");
  assert.deepEqual(keys, ["printer", "sound"]);
});
