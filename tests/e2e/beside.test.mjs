// What runs beside the main flow: the update banner against the stand-in
// support site, the followed security scan with the stand-in scanner, and
// reading aloud.

import assert from "node:assert/strict";
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { test } from "node:test";
import { standInScanner } from "./support/scanner.mjs";
import { startSupportSite } from "./support/support_site.mjs";
import { builtFixtures, diagnoseLog, scratchDir, sharedBrowser, standIn, windowFor } from "./support/talverine.mjs";
import { answer, isShown, sideBySide, text, until, waitForResult, waitForText } from "./support/page.mjs";

const browser = sharedBrowser();

const INSTALLER = path.join(builtFixtures, "stand_in_installer");
const digestOf = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");
/** The manifest of a newer version whose installer is the stand-in one. */
const OFFER = { version: "0.7.0", url: "https://localhost/telecharger", sha256: digestOf(fs.readFileSync(INSTALLER)) };
const manifest = (fields = {}) => ({ body: JSON.stringify({ ...OFFER, ...fields }) });

const OFFERED = "Une mise à jour 0.7.0 de Morvelan Talverine est disponible.";
const NO_VERSION = "Une nouvelle version de Morvelan Talverine est disponible.";
const NO_NOTES = "Je peux la télécharger, la vérifier et l’installer pour vous sans retourner sur le site.";

test("the update banner shows what the support site offers, and nothing when it offers nothing or fails", async (t) => {
  const cases = [
    { manifest: manifest({ notes: "Lecture plus claire." }), title: OFFERED, notes: "Lecture plus claire." },
    { manifest: manifest(), title: OFFERED, notes: NO_NOTES },
    { manifest: manifest({ version: "0.6.0", notes: "Déjà installée." }) },
    { manifest: { status: 500, body: "panne" } },
    { manifest: { body: "<html>maintenance</html>" } },
    // The program offers only a version newer than its own, so never one
    // without a number, and answers every check: these answers are the page's.
    { check: { available: true, update: { version: "", notes: "" } }, title: NO_VERSION, notes: NO_NOTES },
    { check: { available: true }, title: NO_VERSION, notes: NO_NOTES },
    { check: new Error("Réponse indisponible") },
  ];
  await sideBySide(cases, async ({ manifest: published, check, title, notes }) => {
    const label = JSON.stringify(published ?? check);
    const site = await startSupportSite(t);
    if (published) await site.publish(site.manifestPath, published);
    const { page } = await windowFor(t, browser(), {
      profile: {},
      env: site.env,
      prepare: check && ((p) => standIn(p, "/api/update/check", check)),
    });
    await page.waitForLoadState("networkidle");
    if (published) assert.equal(await site.requestsFor(site.manifestPath), 1, label);
    assert.equal(await isShown(page, "#update-banner"), title !== undefined, label);
    if (title === undefined) return;
    assert.equal(await text(page, "#update-title"), title, label);
    assert.equal(await text(page, "#update-notes"), notes, label);
    assert.equal(await text(page, "#update-button"), "Installer maintenant", label);
  });
});

test("the banner leaves the footer free at 380 px and can be set aside for the session", async (t) => {
  // The program offers only what the support site publishes: the offer here is the page's.
  const checks = [];
  const { page } = await windowFor(t, browser(), {
    profile: {},
    width: 380,
    height: 700,
    prepare: (p) =>
      standIn(p, "/api/update/check", () => {
        checks.push(1);
        return { available: true, update: { version: "0.7.0", notes: "Lecture plus claire." } };
      }),
  });
  await waitForText(page, "#update-title", OFFERED);
  await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
  await sleep(300);
  const [footer, banner] = await page.evaluate(() =>
    [".footer", "#update-banner"].map((selector) => document.querySelector(selector).getBoundingClientRect().toJSON()),
  );
  assert.ok(footer.bottom <= banner.top, `the footer (to ${footer.bottom}) stays above the banner (from ${banner.top})`);

  await page.click("#update-later-button");
  assert.equal(await isShown(page, "#update-banner"), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), "free-text");
  await page.reload();
  await page.waitForLoadState("networkidle");
  assert.equal(await isShown(page, "#update-banner"), false, "not offered again in this window");
  assert.equal(checks.length, 1);
});

/** Records the banner button's text and state each time the page changes them. */
function watchUpdateButton() {
  window.buttonStates = [];
  document.addEventListener("DOMContentLoaded", () => {
    const button = document.getElementById("update-button");
    new MutationObserver(() => window.buttonStates.push([button.textContent, button.disabled])).observe(button, {
      attributes: true,
      childList: true,
      characterData: true,
      subtree: true,
    });
  });
}

const VERIFIED = "Mise à jour vérifiée.";
const FAILED = {
  title: "La mise à jour n’a pas pu être préparée.",
  notes: "Votre version actuelle continue de fonctionner. Rien n’a été modifié.",
  button: "Réessayer",
};

test("the banner button ends verified, or failed with a retry whatever the program says", async (t) => {
  const cases = [
    {
      name: "a verified installer",
      title: VERIFIED,
      notes: "La mise à jour a été vérifiée. Morvelan Talverine va se fermer puis se rouvrir à jour.",
      button: "Installation…",
      handsOver: true,
    },
    {
      name: "a version withdrawn since the check",
      atPress: manifest({ version: "0.6.0" }),
      title: VERIFIED,
      notes: "Morvelan Talverine est déjà à jour.",
      button: "Installation…",
    },
    { name: "a wrong digest", manifest: manifest({ sha256: digestOf("autre chose") }), ...FAILED },
    { name: "no installer on the site", installer: { status: 404, body: "introuvable" }, ...FAILED },
    { name: "the site failing at the press", atPress: { status: 503, body: "" }, ...FAILED },
    {
      name: "the program gone during the download",
      installer: { file: INSTALLER, pauseMs: 1000 },
      ends: true,
      ...FAILED,
    },
    // The program always says what it did: an answer without a message is the page's.
    {
      name: "an answer without message",
      install: { ok: true },
      title: VERIFIED,
      notes: "Talverine va se fermer puis se rouvrir à jour.",
      button: "Installation…",
    },
  ];
  await sideBySide(cases, async (c) => {
    const site = await startSupportSite(t);
    await site.publish(site.manifestPath, c.manifest ?? manifest());
    await site.publish(site.installerPath, c.installer ?? { file: INSTALLER });
    const installerLog = path.join(scratchDir(t), "installer.log");
    const bodies = [];
    const { app, page } = await windowFor(t, browser(), {
      profile: {},
      env: { ...site.env, TALVERINE_TEST_INSTALLER_LOG: installerLog },
      prepare: async (p) => {
        await p.addInitScript(watchUpdateButton);
        if (c.install) await standIn(p, "/api/update/install", c.install);
        p.on("request", (request) => {
          if (new URL(request.url()).pathname === "/api/update/install") bodies.push(request.postDataJSON());
        });
      },
    });
    await waitForText(page, "#update-title", OFFERED);
    if (c.atPress) await site.publish(site.manifestPath, c.atPress);
    const downloads = await site.requestsFor(site.installerPath);
    await page.click("#update-button");
    if (c.ends) {
      await until(async () => (await site.requestsFor(site.installerPath)) > downloads);
      await app.kill();
    }
    await waitForText(page, "#update-title", c.title);
    assert.equal(await text(page, "#update-notes"), c.notes, c.name);
    assert.equal(await text(page, "#update-button"), c.button, c.name);
    const failed = c.button === FAILED.button;
    assert.equal(await page.isEnabled("#update-button"), failed, c.name);
    const pressed = [["Préparation…", true], [c.button, !failed]];
    assert.deepEqual(await page.evaluate(() => window.buttonStates), pressed, c.name);
    assert.deepEqual(bodies, [{}], c.name);
    if (failed) {
      await page.click("#update-button");
      await page.waitForFunction((n) => window.buttonStates.length === n, pressed.length * 2);
      assert.deepEqual(await page.evaluate(() => window.buttonStates), [...pressed, ...pressed], c.name);
      assert.deepEqual(bodies, [{}, {}], `${c.name}: a retry asks again`);
    }
    if (c.handsOver) {
      // The installer is started in the updates folder, told to wait for the
      // program, which then closes by itself.
      await until(() => app.hasEnded(), 10000);
      const logged = () => (fs.existsSync(installerLog) ? fs.readFileSync(installerLog, "utf8") : "");
      await until(() => logged().endsWith("attente terminée\n"));
      const updates = path.join(app.dataDir, "updates");
      const [folder, started, ...args] = logged().split("\n").filter(Boolean);
      assert.equal(folder, updates);
      assert.ok(started.startsWith(path.join(updates, "Morvelan-Talverine-Setup-0.7.0")), started);
      assert.deepEqual(args, ["--update", "--wait-pid", String(app.pid), "attente terminée"]);
    } else if (!c.ends && !c.install) {
      // Nothing asks the program to close: it still runs well past the 0.9 s of a hand-over.
      await sleep(1500);
      assert.equal(app.hasEnded(), false, `${c.name}: the program goes on`);
    }
  });
});

const CLOCK_START = new Date("2024-03-01T09:00:00+01:00").getTime();
const SCAN_ACTION = { label: "Lancer une analyse rapide", kind: "security-scan", value: "" };
const SCAN_RUNNING = "Analyse rapide en cours. Vous pouvez laisser Talverine ouvert.";
const SCAN_LIMIT_MS = 36 * 60 * 1000;

/**
 * A window on a program with `scanner` (or none) whose answer offers the scan.
 * The protection diagnosis reads this machine's own protection, which a test
 * cannot choose: the answer offering the scan, and the virus diagnosis the
 * scan's end brings (which answers its own title), are the page's.
 */
async function scanWindow(t, scanner) {
  const opened = await windowFor(t, browser(), {
    profile: {},
    env: scanner?.env,
    prepare: async (p) => {
      await p.clock.install({ time: CLOCK_START });
      await standIn(p, "/api/diagnose", (request) =>
        new URL(request.url()).searchParams.get("key") === "virus"
          ? answer({ title: "Diagnostic virus" })
          : answer({ title: "Protection", actions: [SCAN_ACTION] }),
      );
    },
  });
  const { app, page } = opened;
  // Time stands still from here on: only the test moves it.
  await page.clock.pauseAt(CLOCK_START + 60000);
  const keys = diagnoseLog(page);
  const polls = [];
  page.on("request", (request) => {
    if (request.method() === "GET" && new URL(request.url()).pathname === "/api/security/scan") polls.push(request);
  });
  await page.click('.situation[data-key="slow"]');
  await waitForResult(page, "Protection");
  /** Moves the page's clock with `move` and answers the state the poll it fires received. */
  const pollAfter = async (move) => {
    const received = page.waitForResponse(
      (r) => r.request().method() === "GET" && new URL(r.url()).pathname === "/api/security/scan",
    );
    await move();
    return (await received).json();
  };
  // Asked beside the page: not one of its polls.
  const programState = async () => (await page.request.get(app.origin + "/api/security/scan")).json();
  return { ...opened, keys, polls, pollAfter, programState };
}

const scanButton = "#result-actions button";

/**
 * The page stopped following a scan that did not end: the button is back, the
 * last message stays, and neither another poll nor the virus diagnosis follows.
 */
async function assertFollowingStopped({ page, polls, keys }, pollsMade) {
  await waitForText(page, scanButton, "Lancer une analyse rapide");
  assert.equal(await page.isEnabled(scanButton), true);
  assert.equal(await text(page, "#action-status"), SCAN_RUNNING);
  await page.clock.runFor(60000);
  await sleep(200);
  assert.equal(polls.length, pollsMade);
  assert.deepEqual(keys, ["slow"]);
}

test("a scan the program cannot run shows its message and gives the button back at once", async (t) => {
  const { page, polls } = await scanWindow(t);
  await page.focus(scanButton);
  await page.keyboard.press("Enter");
  await waitForText(
    page,
    "#action-status",
    "L’analyse rapide intégrée n’est pas disponible avec la protection installée sur ce PC. Le contrôle de l’état " +
      "général reste disponible dans Talverine.",
  );
  await waitForText(page, scanButton, "Lancer une analyse rapide");
  assert.equal(await page.isEnabled(scanButton), true);
  // Disabled while it waited, the button lost the keyboard's focus: it gets it back.
  assert.equal(await page.evaluate(() => document.activeElement.textContent), "Lancer une analyse rapide");
  await page.clock.runFor(10000);
  await sleep(200);
  assert.equal(polls.length, 0, "no polling");
});

test("an ending scan brings the virus diagnosis 700 ms after the poll that saw it end", async (t) => {
  const scanner = standInScanner(t);
  const { page, keys, polls, pollAfter, programState } = await scanWindow(t, scanner);
  await page.click(scanButton);
  await waitForText(page, "#action-status", SCAN_RUNNING);
  assert.equal(await text(page, scanButton), "Analyse en cours…");
  assert.equal(await page.isEnabled(scanButton), false);

  await page.clock.runFor(2499);
  assert.equal(polls.length, 0, "the first poll waits 2500 ms");
  assert.equal((await pollAfter(() => page.clock.runFor(1))).running, true);
  await waitForText(page, "#action-status", SCAN_RUNNING);
  assert.equal(await page.isEnabled(scanButton), false);

  scanner.end();
  await until(async () => (await programState()).running === false);
  assert.equal((await pollAfter(() => page.clock.runFor(2500))).running, false);
  await waitForText(
    page,
    "#action-status",
    "Analyse rapide terminée. Je vous conseille de relancer maintenant le contrôle « J’ai peur d’avoir un virus » " +
      "pour relire l’état de protection.",
  );
  await waitForText(page, scanButton, "Lancer une analyse rapide");
  assert.equal(await page.isEnabled(scanButton), true);

  await page.clock.runFor(699);
  await sleep(200);
  assert.deepEqual(keys, ["slow"]);
  await page.clock.runFor(1);
  await waitForResult(page, "Diagnostic virus");
  assert.deepEqual(keys, ["slow", "virus"]);
  // The scan's closing words stay under the diagnosis they point to.
  await waitForText(
    page,
    "#action-status",
    "Analyse rapide terminée. Je vous conseille de relancer maintenant le contrôle « J’ai peur d’avoir un virus » " +
      "pour relire l’état de protection.",
  );
  assert.equal(polls.length, 2);
  assert.deepEqual(scanner.runs(), [`${scanner.program} -Scan -ScanType 1`]);
});

test("a scan still running 36 minutes after its start is given up, without the virus diagnosis", async (t) => {
  const scanner = standInScanner(t);
  const opened = await scanWindow(t, scanner);
  const { page, polls, pollAfter } = opened;
  await page.click(scanButton);
  await waitForText(page, "#action-status", SCAN_RUNNING);
  assert.equal((await pollAfter(() => page.clock.runFor(2500))).running, true);
  // The clock jumps to 36 minutes after the start, as after a sleep of the
  // computer: the poll then due is made, and the interface still follows.
  assert.equal((await pollAfter(() => page.clock.fastForward(SCAN_LIMIT_MS - 2500))).running, true);
  await page.clock.runFor(2499);
  await sleep(200);
  assert.equal(polls.length, 2);
  assert.equal(await page.isEnabled(scanButton), false);
  // The poll past the limit is the last.
  assert.equal((await pollAfter(() => page.clock.runFor(1))).running, true);
  await assertFollowingStopped(opened, 3);
  assert.equal(scanner.running().length, 1, "the scan itself goes on under the program's own limit");
});

test("a poll that fails, the program gone, gives the button back and keeps the last message", async (t) => {
  const opened = await scanWindow(t, standInScanner(t));
  const { app, page, pollAfter } = opened;
  await page.click(scanButton);
  await waitForText(page, "#action-status", SCAN_RUNNING);
  assert.equal((await pollAfter(() => page.clock.runFor(2500))).running, true);
  await app.kill();
  await page.clock.runFor(2500);
  await assertFollowingStopped(opened, 2);
});

test("a scan whose start fails, the program gone, says the protection is untouched", async (t) => {
  const { app, page } = await scanWindow(t);
  await app.kill();
  await page.click(scanButton);
  await waitForText(page, "#action-status", "Je n’ai pas pu lancer l’analyse. Votre protection n’a pas été désactivée.");
  assert.equal(await text(page, scanButton), "Lancer une analyse rapide");
  assert.equal(await page.isEnabled(scanButton), true);
});

// Records what the page asks the speech synthesis to do.
function listenToSpeech() {
  window.spoken = [];
  speechSynthesis.cancel = () => window.spoken.push("cancel");
  speechSynthesis.speak = (utterance) => window.spoken.push({ text: utterance.text, lang: utterance.lang });
}

const FULL = answer({
  title: "Ordinateur lent",
  summary: "Le processeur travaille beaucoup.",
  profileHint: "Comme un moteur qui tourne trop vite",
  why: "Un programme occupe la machine !",
  how: "",
  steps: [
    { title: "Première étape", text: "Fermez une fenêtre." },
    { title: "Deuxième étape.", text: "Attendez un peu" },
  ],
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
  // The guided steps stand in for the how text (the program empties it), so
  // the step on screen is read as what to do; a text that already ends a
  // sentence gets no second full stop.
  const said = (step) => ({
    text:
      "Ordinateur lent. Le processeur travaille beaucoup. Avec vos repères : Comme un moteur qui tourne trop vite. " +
      "Pourquoi : Un programme occupe la machine ! Que faire : " + step,
    lang: "fr-FR",
  });
  const first = said("Première étape. Fermez une fenêtre.");
  await page.waitForFunction(() => window.spoken.length === 2);
  assert.deepEqual(await page.evaluate(() => window.spoken), ["cancel", first]);

  await page.click("#speak-button");
  assert.deepEqual(await page.evaluate(() => window.spoken), ["cancel", first, "cancel", first]);
  await page.click("#guided-step-button");
  await page.click("#speak-button");
  assert.deepEqual((await page.evaluate(() => window.spoken)).slice(4), ["cancel", said("Deuxième étape. Attendez un peu")]);
});

// Before, the notice for unavailable reading replaced the answer 250 ms after
// it appeared, so the answer itself was lost. The answer now stays and the
// notice goes to the status line, once for the automatic reading and again
// at each press of "🔊 Écouter".
test("without speech synthesis the answer stays and the status line says why nothing is heard", async (t) => {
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
  const unavailable =
    "La lecture à voix haute n’est pas disponible dans cette fenêtre. Vous pouvez continuer à lire normalement.";
  await page.click('.situation[data-key="slow"]');
  await waitForText(page, "#action-status", unavailable);
  await sleep(1000);
  assert.deepEqual(await page.evaluate(() => window.titles), ["Je vérifie…", "Ordinateur lent"]);
  assert.equal(await text(page, "#result-summary"), "Le processeur travaille beaucoup.");
  assert.equal(await isShown(page, "#guided-steps"), true);

  await page.click('.situation[data-key="slow"]');
  await waitForResult(page, "Ordinateur lent");
  await sleep(600);
  assert.equal(await text(page, "#action-status"), "", "the automatic reading says it once");
  await page.click("#speak-button");
  assert.equal(await text(page, "#action-status"), unavailable);
  assert.equal(await text(page, "#result-title"), "Ordinateur lent");
});
