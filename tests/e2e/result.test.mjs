// Drawing an answer: level, boxes, guided steps and their wait, checks,
// charts, the share box and the technical details.

import assert from "node:assert/strict";
import { test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { sharedBrowser, standIn, windowFor } from "./support/talverine.mjs";
import { answer, isShown, text, waitForResult, waitForText } from "./support/page.mjs";

const browser = sharedBrowser();

/**
 * A window whose diagnoses answer `show(r)`'s latest `r`; `show` presses a
 * situation and waits for the answer.
 */
async function resultWindow(t, { profile = {}, clock = false } = {}) {
  let next = answer();
  const { page } = await windowFor(t, browser(), {
    profile,
    prepare: async (p) => {
      if (clock) await p.clock.install();
      await standIn(p, "/api/diagnose", () => next);
    },
  });
  async function show(r) {
    next = r;
    await page.evaluate(() => (document.getElementById("result-title").textContent = ""));
    await page.click('.situation[data-key="slow"]');
    await waitForResult(page, textOrEmpty(r.title));
    await page.waitForFunction(() => document.getElementById("result-badge").textContent !== "Vérification en cours");
  }
  return { page, show };
}

const textOrEmpty = (v) => (typeof v === "string" ? v : "");

test("the level sets the panel's class and badge; texts are written as text", async (t) => {
  const { page, show } = await resultWindow(t);
  const cases = [
    ["good", "result-panel good", "RAS pour ce point", "rgb(20, 135, 95)"],
    ["check", "result-panel check", "À regarder", "rgb(181, 117, 0)"],
    ["danger", "result-panel danger", "Action conseillée", "rgb(181, 57, 57)"],
    ["unknown", "result-panel unknown", "Je ne peux pas confirmer", "rgb(102, 117, 138)"],
    ["grave", "result-panel grave", "Résultat", "rgba(0, 0, 0, 0)"],
    [undefined, "result-panel unknown", "Résultat", "rgb(102, 117, 138)"],
  ];
  for (const [level, panelClass, badge, border] of cases) {
    await show(answer({ level, title: `Niveau ${level}` }));
    assert.equal(await page.getAttribute("#result-panel", "class"), panelClass, String(level));
    assert.equal(await text(page, "#result-badge"), badge, String(level));
    const top = await page.evaluate(() => getComputedStyle(document.getElementById("result-panel")).borderTopColor);
    assert.equal(top, border, String(level));
  }

  const markup = '<img src="x" onerror="window.injected = 1"><b>gras</b>';
  await show(
    answer({
      title: markup,
      summary: "Ligne une\nLigne deux " + markup,
      why: "Parce que <i>oui</i>",
      how: "Faites <u>ceci</u>",
      profileHint: "Comme un <em>moteur</em>",
    }),
  );
  assert.equal(await text(page, "#result-title"), markup);
  assert.equal(await text(page, "#result-why"), "Parce que <i>oui</i>");
  assert.equal(await page.locator("#result-panel img, #result-panel b, #result-panel i").count(), 0);
  assert.equal(await page.evaluate(() => window.injected), undefined);
  const rendered = await page.evaluate(() => document.getElementById("result-summary").innerText);
  assert.ok(rendered.startsWith("Ligne une\nLigne deux"), "the summary keeps its line break on screen");
  for (const box of ["#profile-hint-box", "#why-box", "#how-box"]) assert.equal(await isShown(page, box), true, box);

  await show(answer({ title: "Sans boîtes", why: "", how: "" }));
  for (const box of ["#profile-hint-box", "#why-box", "#how-box", "#guided-steps", "#result-checks", "#result-charts"]) {
    assert.equal(await isShown(page, box), false, box);
  }
});

test("guided steps come one at a time; a step's wait counts down on its first press", async (t) => {
  const { page, show } = await resultWindow(t, { clock: true });
  await page.clock.pauseAt(Date.now() + 60_000);
  const walk = answer({
    title: "On redémarre la box ensemble",
    how: "Le texte remplacé par les étapes",
    actions: [{ label: "Recontrôler Internet", kind: "diagnose", value: "internet" }],
    steps: [
      { title: "Repérez la box", text: "C’est le boîtier du fournisseur.", hint: "Comme un compteur" },
      { title: "Débranchez-la", text: "Retirez la prise.", waitSeconds: 20, button: "C’est débranché" },
      { title: "", text: "Rebranchez la prise." },
    ],
  });
  await show(walk);
  const button = "#guided-step-button";
  assert.equal(await isShown(page, "#how-box"), false, "steps replace the how text");
  assert.equal(await isShown(page, "#result-actions"), true);
  assert.equal(await text(page, "#guided-step-count"), "Étape 1 sur 3");
  assert.equal(await text(page, "#guided-step-title"), "Repérez la box");
  assert.equal(await text(page, "#guided-step-hint"), "Comme un compteur");
  assert.equal(await text(page, button), "C’est fait");

  await page.click(button);
  assert.equal(await text(page, "#guided-step-count"), "Étape 2 sur 3");
  assert.equal(await isShown(page, "#guided-step-hint"), false);
  assert.equal(await text(page, button), "C’est débranché");

  await page.click(button);
  assert.equal(await text(page, button), "Attendez 20 s");
  assert.equal(await page.isDisabled(button), true);
  const seen = [];
  for (let second = 0; second < 20; second += 1) {
    await page.clock.runFor(1000);
    seen.push(await text(page, button));
  }
  assert.deepEqual(seen, [...Array.from({ length: 19 }, (_, i) => `Attendez ${19 - i} s`), "Continuer"]);
  assert.equal(await page.isEnabled(button), true);
  assert.equal(await text(page, "#guided-step-count"), "Étape 2 sur 3", "the press that started the wait does not advance");

  await page.click(button);
  assert.equal(await text(page, "#guided-step-title"), "Une chose à la fois");
  assert.equal(await text(page, button), "J’ai compris");
  await page.click(button);
  assert.equal(await page.getAttribute("#guided-steps", "class"), "guided-steps completed");
  assert.equal(await text(page, button), "Étapes terminées");
  assert.equal(await page.isDisabled(button), true);
  assert.equal(await text(page, "#action-status"), "Vous pouvez maintenant choisir la suite juste en dessous.");
  assert.equal(await page.evaluate(() => document.activeElement.textContent), "Recontrôler Internet", "the focus goes on to the next choice");

  // A wait belongs to its step: another answer stops it.
  await show(walk);
  await page.click(button);
  await page.click(button);
  await page.clock.runFor(3000);
  assert.equal(await text(page, button), "Attendez 17 s");
  await show({ ...walk, title: "Une autre réponse" });
  await page.clock.runFor(30_000);
  assert.equal(await text(page, "#guided-step-count"), "Étape 1 sur 3");
  assert.equal(await text(page, button), "C’est fait");
  assert.equal(await page.isEnabled(button), true);
  assert.equal(await page.getAttribute("#guided-steps", "class"), "guided-steps");
});

test("in accompanied mode the actions wait for the last step and the technical details stay hidden", async (t) => {
  const { page, show } = await resultWindow(t, { profile: { digitalEase: "accompanied", detail: "technical" } });
  const steps = [{ title: "Une étape", text: "Faites ceci." }];
  const first = "Je vous montre d’abord une seule étape à la fois.";

  await show(answer({ title: "Avec actions", steps, technical: "CPU 97 %", actions: [{ label: "Suite", kind: "diagnose", value: "slow" }] }));
  assert.equal(await isShown(page, "#result-actions"), false);
  assert.equal(await text(page, "#action-status"), first);
  assert.equal(await isShown(page, "#technical-details"), false);
  assert.equal(await page.evaluate(() => document.getElementById("technical-details").hidden), false);
  await page.click("#guided-step-button");
  assert.equal(await isShown(page, "#result-actions"), true);
  assert.equal(await text(page, "#action-status"), "Vous pouvez maintenant choisir la suite juste en dessous.");
  // The sentence points below: it stands above the buttons it speaks of.
  const [said, row] = await page.evaluate(() =>
    ["action-status", "result-actions"].map((id) => document.getElementById(id).getBoundingClientRect().toJSON()),
  );
  assert.ok(said.bottom <= row.top, "the sentence stands above the buttons");

  await show(answer({ title: "Sans actions", steps }));
  await page.click("#guided-step-button");
  assert.equal(await text(page, "#action-status"), first, "with nothing to choose the first line stays");

  await show(answer({ title: "Sans étapes", actions: [{ label: "Suite", kind: "diagnose", value: "slow" }] }));
  assert.equal(await isShown(page, "#result-actions"), true);
  assert.equal(await text(page, "#action-status"), "");
});

test("the technical details show only for the technical detail choice", async (t) => {
  const cases = [
    ["technical", "Processeur 97 %", true],
    ["technical", "", false],
    ["balanced", "Processeur 97 %", false],
  ];
  for (const [detail, technical, shown] of cases) {
    const { page, show } = await resultWindow(t, { profile: { detail } });
    await show(answer({ title: "Détails", technical }));
    assert.equal(await isShown(page, "#technical-details"), shown, `${detail} / ${technical}`);
    assert.equal(await text(page, "#result-technical"), technical);
  }
});

test("checks show a mark per status and charts are drawn on their bounds", async (t) => {
  const { page, show } = await resultWindow(t);
  await show(
    answer({
      title: "Mesures",
      checks: [
        { label: "Protection antivirus", status: "good", detail: "Active." },
        { label: "Pare-feu", status: "bad", detail: "Désactivé." },
        { label: "Mémoire", status: "check", detail: "Bien occupée." },
        { status: "ok", detail: "Statut inconnu." },
      ],
      charts: [
        { title: "Temps de réponse", unit: "ms", values: [42, 42, 42] },
        { title: "Processeur", unit: "%", values: [130, -5, 50] },
        { title: "Une mesure", unit: "ms", values: [5] },
        { title: "Écart", unit: "ms", values: [10, 110] },
        { title: "Rien", unit: "ms", values: ["12", null] },
        { unit: "ms", values: [300, 100] },
      ],
    }),
  );
  const checks = await page.$$eval(".result-check", (all) =>
    all.map((c) => [c.className, c.querySelector(".result-check-icon").textContent, c.querySelector("strong").textContent]),
  );
  assert.deepEqual(checks, [
    ["result-check good", "✓", "Protection antivirus"],
    ["result-check bad", "!", "Pare-feu"],
    ["result-check check", "?", "Mémoire"],
    ["result-check good", "✓", "Contrôle"],
  ]);

  const charts = await page.$$eval(".diagnostic-chart", (all) =>
    all.map((card) => {
      const svg = card.querySelector("svg");
      return {
        head: [...card.querySelectorAll(".diagnostic-chart-head > *")].map((n) => n.textContent),
        name: svg.getAttribute("aria-label"),
        role: svg.getAttribute("role"),
        labels: [...card.querySelectorAll(".chart-axis-label")].map((n) => n.textContent),
        dots: [...svg.querySelectorAll(".chart-dot")].map((d) => [Number(d.getAttribute("cx")), Number(d.getAttribute("cy"))]),
        line: svg.querySelector(".chart-line").getAttribute("points"),
        grid: [...svg.querySelectorAll(".chart-grid")].map((l) => l.getAttribute("y1")),
      };
    }),
  );
  assert.equal(charts.length, 5, "a chart without any number is skipped");
  assert.deepEqual(charts[0], {
    head: ["Temps de réponse", "Dernière mesure : 42ms"],
    name: "Temps de réponse : 42, 42, 42ms",
    role: "img",
    labels: ["27ms", "57ms"],
    dots: [[35, 90], [320, 90], [605, 90]],
    line: "35,90 320,90 605,90",
    grid: ["30", "90", "150"],
  });
  assert.deepEqual(charts[1].labels, ["0%", "100%"]);
  assert.deepEqual(charts[1].dots, [[35, -6], [320, 156], [605, 90]], "values outside 0–100 are drawn outside the grid");
  assert.deepEqual(charts[2].labels, ["0ms", "20ms"]);
  assert.deepEqual(charts[2].dots, [[320, 120]]);
  assert.deepEqual(charts[3].labels, ["0ms", "130ms"]);
  assert.deepEqual(charts[4].head, ["Évolution observée", "Dernière mesure : 100ms"]);
  assert.equal(charts[4].name, "Courbe : 300, 100ms");

  await show(answer({ title: "Rien à tracer", charts: [{ title: "Vide", unit: "%", values: [] }] }));
  assert.equal(await isShown(page, "#result-charts"), false);
});

test("the share box shows under answers with a context other than message, or with checks or charts", async (t) => {
  const { page, show } = await resultWindow(t);
  const check = { label: "Disque", status: "good", detail: "Assez de place." };
  const cases = [
    [{ contextKey: "message" }, false],
    [{}, false],
    [{ contextKey: "slow" }, true],
    [{ contextKey: "message", checks: [check] }, true],
    [{ charts: [{ title: "Processeur", unit: "%", values: [20] }] }, true],
  ];
  for (const [fields, shown] of cases) {
    await show(answer({ title: "Partage " + JSON.stringify(fields), ...fields }));
    assert.equal(await isShown(page, "#diagnostic-share"), shown, JSON.stringify(fields));
  }
  await waitForText(page, "#capture-status", "");
});

test("a real slowness diagnosis is drawn with its checks and percent charts on 0 to 100", async (t) => {
  const { page } = await windowFor(t, browser(), { profile: {} });
  await page.click('.situation[data-key="slow"]');
  await waitForResult(page);
  assert.ok((await page.locator(".result-check").count()) >= 2);
  const percentLabels = await page.$$eval(".diagnostic-chart", (all) =>
    all
      .filter((card) => card.querySelector("svg").getAttribute("aria-label").endsWith("%"))
      .map((card) => [...card.querySelectorAll(".chart-axis-label")].map((n) => n.textContent)),
  );
  assert.ok(percentLabels.length >= 2, "processor and memory charts");
  for (const labels of percentLabels) assert.deepEqual(labels, ["0%", "100%"]);
  assert.equal(await isShown(page, "#diagnostic-share"), true);
});

test("an answer takes the focus on its title, in view; the end of the steps gives it to the next choice", async (t) => {
  const { page, show } = await resultWindow(t, { profile: { digitalEase: "accompanied" } });
  const focused = () =>
    page.evaluate(() => {
      const node = document.activeElement;
      const box = node.getBoundingClientRect();
      return { id: node.id || node.textContent, inView: box.top >= 0 && box.bottom <= window.innerHeight };
    });
  await page.focus('.situation[data-key="slow"]');
  await show(answer({ title: "Sans étapes", actions: [{ label: "Suite", kind: "diagnose", value: "slow" }] }));
  await page.waitForFunction(() => document.activeElement.id === "result-title");
  await sleep(700);
  assert.deepEqual(await focused(), { id: "result-title", inView: true });

  const steps = [{ title: "Une étape", text: "Faites ceci." }];
  await show(answer({ title: "Avec étapes", steps, actions: [{ label: "Suite", kind: "diagnose", value: "slow" }] }));
  await page.click("#guided-step-button");
  await sleep(700);
  assert.deepEqual(await focused(), { id: "Suite", inView: true });

  await show(answer({ title: "Étapes seules", steps }));
  await page.click("#guided-step-button");
  assert.equal((await focused()).id, "again-button", "with no choice left, back home is next");
});

test("a step hint that repeats the answer's comparison is not shown twice", async (t) => {
  const { page, show } = await resultWindow(t);
  const comparison = "Comme un moteur qui doit faire trop de choses en même temps.";
  const steps = [
    { title: "Une", text: "Faites ceci.", hint: "Repère utile : " + comparison },
    { title: "Deux", text: "Puis cela.", hint: "Gardez le câble branché." },
  ];
  await show(answer({ title: "Avec repères", profileHint: comparison, steps }));
  assert.equal(await isShown(page, "#profile-hint-box"), true);
  assert.equal(await isShown(page, "#guided-step-hint"), false);
  await page.click("#guided-step-button");
  assert.equal(await text(page, "#guided-step-hint"), "Gardez le câble branché.");
  assert.equal(await isShown(page, "#guided-step-hint"), true);
  await show(answer({ title: "Sans repères", steps }));
  assert.equal(await isShown(page, "#guided-step-hint"), true, "without the comparison box the hint shows");
});

test("chart labels stay legible at 380 and 1280 pixels, and a single value shows a mark", async (t) => {
  const { page, show } = await resultWindow(t);
  await show(
    answer({
      title: "Deux courbes",
      charts: [
        { title: "Processeur", unit: "%", values: [20, 80, 40] },
        { title: "Une mesure", unit: "ms", values: [42] },
      ],
    }),
  );
  for (const width of [380, 1280]) {
    await page.setViewportSize({ width, height: 900 });
    const measured = await page.$$eval(".diagnostic-chart", (cards) =>
      cards.map((card) => ({
        // The size as drawn: a label scaled down with the drawing would keep
        // its declared size but not its height on screen.
        labels: [...card.querySelectorAll(".chart-axis-label")].map((n) =>
          Math.min(parseFloat(getComputedStyle(n).fontSize), n.getBoundingClientRect().height),
        ),
        dots: [...card.querySelectorAll(".chart-dot")].map((dot) => dot.getBoundingClientRect().width),
        line: parseFloat(getComputedStyle(card.querySelector(".chart-line")).strokeWidth),
      })),
    );
    for (const { labels, dots } of measured) {
      assert.equal(labels.length, 2);
      for (const size of labels) assert.ok(size >= 11, `labels at ${size} px at ${width} px`);
      for (const size of dots) assert.ok(size >= 4, `a dot ${size} px wide at ${width} px`);
    }
    assert.ok(measured[1].dots[0] >= 8, `the single value's mark is ${measured[1].dots[0]} px wide at ${width} px`);
  }
});

test("the keyboard alone walks a whole diagnosis with its steps and their wait", async (t) => {
  const { page, show } = await resultWindow(t, { clock: true });
  await page.clock.pauseAt(Date.now() + 60_000);
  const walk = answer({
    title: "On redémarre la box ensemble",
    actions: [{ label: "Recontrôler Internet", kind: "diagnose", value: "internet" }],
    steps: [
      { title: "Repérez la box", text: "C’est le boîtier du fournisseur." },
      { title: "Débranchez-la", text: "Retirez la prise.", waitSeconds: 3 },
    ],
  });
  await show(walk);
  await page.evaluate(() => document.activeElement.blur());
  await page.focus('.situation[data-key="internet"]');
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.activeElement.id === "result-title");
  const tabTo = async (id) => {
    for (let i = 0; i < 40 && (await page.evaluate(() => document.activeElement.id)) !== id; i += 1) {
      await page.keyboard.press("Tab");
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), id);
  };
  await tabTo("guided-step-button");
  await page.keyboard.press("Space");
  assert.equal(await text(page, "#guided-step-count"), "Étape 2 sur 2");
  assert.equal(await page.evaluate(() => document.activeElement.id), "guided-step-button");
  await page.keyboard.press("Enter");
  assert.equal(await text(page, "#guided-step-button"), "Attendez 3 s");
  await page.clock.runFor(3000);
  assert.equal(await text(page, "#guided-step-button"), "Continuer");
  assert.equal(await page.evaluate(() => document.activeElement.id), "guided-step-button", "the focus comes back after the wait");
  await page.keyboard.press("Enter");
  assert.equal(await page.evaluate(() => document.activeElement.textContent), "Recontrôler Internet");
  const ring = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  assert.equal(ring, "solid", "a visible focus ring");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.activeElement.id === "result-title");
  await tabTo("again-button");
  await page.keyboard.press("Enter");
  assert.equal(await isShown(page, "#result-panel"), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), "free-text");
});
