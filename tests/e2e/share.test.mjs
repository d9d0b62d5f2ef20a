// The share box: the picture of the result saved as a download, and the
// hand-off address opened through the program.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { openerLog, sharedBrowser, shotsDir, standIn, windowFor } from "./support/talverine.mjs";
import { answer, until, waitForResult, waitForText } from "./support/page.mjs";

const browser = sharedBrowser();

const checks = (n) =>
  Array.from({ length: n }, (_, i) => ({
    label: `Contrôle ${i + 1}`,
    detail: `Détail du contrôle ${i + 1}, assez long pour montrer le retour à la ligne sur le dessin.`,
    status: ["good", "check", "bad"][i % 3],
  }));
const charts = (n) =>
  Array.from({ length: n }, (_, i) => ({ title: `Courbe ${i + 1}`, unit: "%", values: [12, 40 + i * 10, 35, 70] }));

/** Width and height from a PNG's header. */
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString("latin1"), "PNG");
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

test("the picture's size follows the checks and charts, and its name the context key", async (t) => {
  const cases = [
    {
      result: answer({ how: "Fermez les programmes inutiles.", checks: checks(10), charts: charts(4) }),
      size: { width: 1400, height: 2360 },
      name: "morvelan-diagnostic-pc.png",
    },
    { result: answer({ contextKey: "storage" }), size: { width: 1400, height: 980 }, name: "morvelan-diagnostic-storage.png" },
  ];
  fs.mkdirSync(shotsDir, { recursive: true });
  for (const { result, size, name } of cases) {
    const { page } = await windowFor(t, browser(), {
      profile: {},
      prepare: (p) => standIn(p, "/api/diagnose", result),
    });
    await page.click('.situation[data-key="slow"]');
    await waitForResult(page, result.title);
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#capture-button")]);
    assert.equal(download.suggestedFilename(), name);
    const saved = path.join(shotsDir, name);
    await download.saveAs(saved);
    assert.deepEqual(pngSize(fs.readFileSync(saved)), size, name);
    await waitForText(
      page,
      "#capture-status",
      "Capture créée. Elle se trouve dans vos téléchargements. Vous pouvez maintenant l’ajouter à votre demande Morvelan.",
    );
  }
});

// The page's own module, imported again: the same instance, with its state.
const addressOf = (page) => page.evaluate(async () => new URL((await import("/share.js")).resultContextUrl()));

test("the hand-off address carries the context in key order and cuts the summary at 1400 characters", async (t) => {
  const long = answer({
    contextKey: "slow",
    title: "Lent",
    summary: "é ".repeat(750),
    checks: checks(8),
  });
  const { page, app } = await windowFor(t, browser(), {
    profile: { analogy: "garden" },
    prepare: (p) => standIn(p, "/api/diagnose", long),
  });
  await page.waitForFunction(() => document.getElementById("version").textContent !== "");

  const empty = await addressOf(page);
  const site = (await (await page.request.get(app.origin + "/api/about")).json()).supportSite;
  assert.match(site, /^https:\/\/localhost(:\d+)?$/);
  assert.equal(`${empty.origin}${empty.pathname}`, `${site}/verifier`);
  assert.deepEqual([...empty.searchParams], [
    ["source", "talverine"],
    ["contexte", "aide-pc"],
    ["repere", "garden"],
  ]);

  await page.click('.situation[data-key="slow"]');
  await waitForResult(page, "Lent");
  await page.click("#continue-morvelan-button");
  await until(() => openerLog(app).length === 1);
  const opened = new URL(openerLog(app)[0]);
  assert.deepEqual([...opened.searchParams.keys()], ["source", "contexte", "resume", "repere"]);
  assert.equal(opened.searchParams.get("contexte"), "slow");
  const resume = opened.searchParams.get("resume");
  assert.equal([...resume].length, 1400);
  assert.equal(resume, ("Lent — " + "é ".repeat(750)).slice(0, 1400));
  assert.match(opened.search, /^\?source=talverine&contexte=slow&resume=Lent\+%E2%80%94\+%C3%A9\+/, "form encoding");
  await waitForText(page, "#continue-morvelan-button", "Continuer sur Morvelan");
  assert.equal(await page.isEnabled("#continue-morvelan-button"), true);
  // Said as the answers' own url buttons say it.
  assert.equal(await page.textContent("#capture-status"), "Morvelan a été ouvert dans votre navigateur.");
});

test("the summary joins title, summary and the first six checks; the trade none adds no repere", async (t) => {
  const result = answer({ contextKey: "internet", checks: checks(8) });
  const { page } = await windowFor(t, browser(), { profile: {}, prepare: (p) => standIn(p, "/api/diagnose", result) });
  await page.click('.situation[data-key="internet"]');
  await waitForResult(page, result.title);
  const address = await addressOf(page);
  const firstSix = checks(6).map((c) => `${c.label}: ${c.detail}`).join(" | ");
  assert.deepEqual([...address.searchParams], [
    ["source", "talverine"],
    ["contexte", "internet"],
    ["resume", `Titre du contrôle — Résumé du contrôle. — ${firstSix}`],
  ]);
});

test("a refused hand-off says so under the box and gives the button back", async (t) => {
  const cases = [{ ok: false }, new Error("Réponse indisponible")];
  for (const refusal of cases) {
    const { page } = await windowFor(t, browser(), {
      profile: {},
      prepare: async (p) => {
        await standIn(p, "/api/diagnose", answer({ contextKey: "slow" }));
        await standIn(p, "/api/action", refusal);
      },
    });
    await page.click('.situation[data-key="slow"]');
    await waitForResult(page);
    await page.click("#continue-morvelan-button");
    await waitForText(
      page,
      "#capture-status",
      "Je n’ai pas réussi à ouvrir Morvelan automatiquement. Votre diagnostic reste affiché ici ; vous pouvez réessayer dans un instant.",
    );
    assert.equal(await page.textContent("#continue-morvelan-button"), "Continuer sur Morvelan");
    assert.equal(await page.isEnabled("#continue-morvelan-button"), true);
  }
});

// Notes what the page writes and dots on any canvas.
function watchCanvas() {
  window.drawn = [];
  window.dots = 0;
  const fillText = CanvasRenderingContext2D.prototype.fillText;
  CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
    window.drawn.push(text);
    return fillText.call(this, text, ...rest);
  };
  const arc = CanvasRenderingContext2D.prototype.arc;
  CanvasRenderingContext2D.prototype.arc = function (...args) {
    window.dots += 1;
    return arc.apply(this, args);
  };
}

test("the picture carries the guided steps that stand in for the how text, and a dot for a single value", async (t) => {
  // The program empties the how text when steps replace it.
  const result = answer({
    contextKey: "internet",
    how: "",
    steps: [
      { title: "Repérez la box", text: "C’est le boîtier de votre fournisseur." },
      { title: "Débranchez-la", text: "Retirez la prise, attendez 30 secondes", waitSeconds: 30 },
    ],
    charts: [{ title: "Temps de réponse", unit: "ms", values: [42] }],
  });
  const { page } = await windowFor(t, browser(), {
    profile: {},
    prepare: async (p) => {
      await p.addInitScript(watchCanvas);
      await standIn(p, "/api/diagnose", result);
    },
  });
  await page.click('.situation[data-key="internet"]');
  await waitForResult(page, result.title);
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#capture-button")]);
  const saved = path.join(shotsDir, "picture-with-steps.png");
  fs.mkdirSync(shotsDir, { recursive: true });
  await download.saveAs(saved);
  const { drawn, dots } = await page.evaluate(() => ({ drawn: window.drawn, dots: window.dots }));
  const from = drawn.indexOf("Que faire maintenant");
  assert.ok(from > 0, "the advice has its heading");
  assert.deepEqual(drawn.slice(from + 1, from + 3), [
    "1. Repérez la box. C’est le boîtier de votre fournisseur.",
    "2. Débranchez-la. Retirez la prise, attendez 30 secondes",
  ]);
  assert.equal(dots, 1, "the single value is drawn as a dot");
});
