// The device tests started from a result's buttons, on Chromium's fake camera
// and microphone, and the printer page in its own window.

import assert from "node:assert/strict";
import { test } from "node:test";
import { sharedBrowser, standIn, windowFor } from "./support/talverine.mjs";
import { answer, isShown, text, waitForResult, waitForText } from "./support/page.mjs";

const browser = sharedBrowser({ args: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"] });

const TEST_ACTIONS = [
  { label: "Tester le son", kind: "sound-test", value: "" },
  { label: "Tester la caméra", kind: "camera-test", value: "" },
  { label: "Tester le microphone", kind: "microphone-test", value: "" },
  { label: "Imprimer une page de test", kind: "print-test", value: "" },
];

// Keeps every stream the page is given, so the test can see when it ends.
function keepStreams() {
  const ask = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
  window.grantedStreams = [];
  navigator.mediaDevices.getUserMedia = async (constraints) => {
    const stream = await ask(constraints);
    window.grantedStreams.push(stream);
    return stream;
  };
}

function refuseDevices() {
  navigator.mediaDevices.getUserMedia = async () => {
    throw new DOMException("Permission denied", "NotAllowedError");
  };
}

// Notes each tone's pitch and times, and the gains it goes through.
function watchAudioGraph() {
  window.tones = [];
  window.gains = [];
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (when) {
    window.tones.push({ hertz: this.frequency.value, type: this.type, start: when });
    return start.call(this, when);
  };
  const stop = OscillatorNode.prototype.stop;
  OscillatorNode.prototype.stop = function (when) {
    window.tones[window.tones.length - 1].stop = when;
    return stop.call(this, when);
  };
  const createGain = AudioContext.prototype.createGain;
  AudioContext.prototype.createGain = function () {
    const node = createGain.call(this);
    window.gains.push(node);
    return node;
  };
}

async function deviceWindow(t, initScripts = []) {
  return windowFor(t, browser(), {
    profile: {},
    prepare: async (page) => {
      for (const script of initScripts) await page.context().addInitScript(script);
      await standIn(page, "/api/diagnose", answer({ title: "Vos appareils", actions: TEST_ACTIONS }));
    },
  });
}

async function showTests(page) {
  await page.click('.situation[data-key="camera"]');
  await waitForResult(page, "Vos appareils");
}

const pressTest = (page, label) => page.click(`#result-actions button:text-is("${label}")`);

const streamsEnded = (page) =>
  page.evaluate(() => window.grantedStreams.map((s) => s.getTracks().every((track) => track.readyState === "ended")));

test("the camera preview plays, and a new result or the microphone test stops it", async (t) => {
  const { page } = await deviceWindow(t, [keepStreams]);
  await showTests(page);

  await pressTest(page, "Tester la caméra");
  await waitForText(page, "#action-status", "La caméra répond dans Talverine.");
  assert.equal(await text(page, "#device-test-title"), "Test de la caméra");
  await page.waitForFunction(() => {
    const video = document.getElementById("camera-preview");
    return !video.hidden && !video.paused && video.readyState >= 2 && video.videoWidth > 0 && video.muted;
  });
  assert.equal(await page.evaluate(() => window.grantedStreams[0].getAudioTracks().length), 0, "video only");

  await page.click('.situation[data-key="sound"]');
  await waitForResult(page, "Vos appareils");
  assert.deepEqual(await streamsEnded(page), [true]);
  assert.equal(await isShown(page, "#device-test-panel"), false);
  assert.equal(await page.evaluate(() => document.getElementById("camera-preview").srcObject), null);

  await pressTest(page, "Tester le microphone");
  await waitForText(page, "#action-status", "Le test du microphone est en cours.");
  await pressTest(page, "Tester la caméra");
  await waitForText(page, "#action-status", "La caméra répond dans Talverine.");
  assert.deepEqual(await streamsEnded(page), [true, true, false], "the microphone stopped as the camera started");
  assert.equal(await isShown(page, "#micro-meter"), false);
  assert.equal(await page.locator(".micro-meter-bar").getAttribute("style"), "width: 0%;");

  // The close button goes away with its panel: the keyboard's focus goes
  // back to the button that started the test.
  await page.focus("#device-test-close");
  await page.keyboard.press("Enter");
  assert.deepEqual(await streamsEnded(page), [true, true, true]);
  assert.equal(await isShown(page, "#device-test-panel"), false);
  assert.equal(await page.evaluate(() => document.activeElement.textContent), "Tester la caméra");
});

test("the microphone meter follows the sound and stays between 3 % and 100 %", async (t) => {
  const { page } = await deviceWindow(t, [keepStreams]);
  await showTests(page);
  await pressTest(page, "Tester le microphone");
  await waitForText(page, "#action-status", "Le test du microphone est en cours.");
  assert.equal(await text(page, "#device-test-title"), "Test du microphone");
  assert.equal(await isShown(page, "#micro-meter"), true);
  assert.equal(await page.evaluate(() => window.grantedStreams[0].getVideoTracks().length), 0, "audio only");

  // The status is written as the meter asks for its first frame; until that
  // frame is drawn the bar keeps the 0 % of a stopped test.
  await page.waitForFunction(() => parseFloat(document.querySelector(".micro-meter-bar").style.width) > 0);
  const widths = await page.evaluate(async () => {
    const bar = document.querySelector(".micro-meter-bar");
    const seen = new Set();
    const until = performance.now() + 3000;
    while (performance.now() < until) {
      seen.add(parseFloat(bar.style.width));
      await new Promise((resolve) => requestAnimationFrame(resolve));
    }
    return [...seen];
  });
  assert.ok(widths.length > 2, `the bar moved: ${widths}`);
  for (const width of widths) assert.ok(width >= 3 && width <= 100, `width ${width} in range`);
});

test("a refused device leaves the panel open on its texts with the failure status", async (t) => {
  const { page } = await deviceWindow(t, [refuseDevices]);
  await showTests(page);
  const cases = [
    {
      label: "Tester la caméra",
      title: "Test de la caméra",
      failure: "Je n’ai pas pu utiliser la caméra. Elle est peut-être déjà utilisée ou son accès est bloqué.",
    },
    {
      label: "Tester le microphone",
      title: "Test du microphone",
      failure: "Je n’ai pas pu utiliser le microphone. Il est peut-être déjà utilisé ou son accès est bloqué.",
    },
  ];
  for (const { label, title, failure } of cases) {
    await pressTest(page, label);
    await waitForText(page, "#action-status", failure);
    assert.equal(await isShown(page, "#device-test-panel"), true, label);
    assert.equal(await text(page, "#device-test-title"), title);
    assert.equal(await isShown(page, "#camera-preview"), false);
    assert.equal(await isShown(page, "#micro-meter"), false);
  }
});

test("the sound test schedules two 660 Hz beeps through a quiet gain", async (t) => {
  const { page } = await deviceWindow(t, [watchAudioGraph]);
  await showTests(page);
  await pressTest(page, "Tester le son");
  await waitForText(page, "#action-status", "Le son de test a été joué.");
  assert.equal(await text(page, "#device-test-title"), "Test du son");
  const graph = await page.evaluate(() => ({ tones: window.tones, gains: window.gains.map((g) => g.gain.value) }));
  const round = (n) => Math.round(n * 1000) / 1000;
  assert.deepEqual(
    graph.tones.map(({ hertz, type, start, stop }) => ({
      hertz,
      type,
      after: round(start - graph.tones[0].start),
      lasting: round(stop - start),
    })),
    [
      { hertz: 660, type: "sine", after: 0, lasting: 0.18 },
      { hertz: 660, type: "sine", after: 0.45, lasting: 0.18 },
    ],
  );
  assert.deepEqual(graph.gains.map(round), [0.08, 0.08]);
});

test("the printer page opens in its own window and asks to print", async (t) => {
  const { page } = await deviceWindow(t, [
    () => {
      window.print = () => (document.title += " [imprimé]");
    },
  ]);
  await showTests(page);
  const [popup] = await Promise.all([page.waitForEvent("popup"), pressTest(page, "Imprimer une page de test")]);
  const refusals = [];
  popup.on("console", (message) => {
    if (/Content Security Policy|Refused to/i.test(message.text())) refusals.push(message.text());
  });
  await waitForText(
    page,
    "#action-status",
    "Une petite fenêtre va apparaître avec la liste des imprimantes. Choisissez le nom de la vôtre, puis appuyez sur « Imprimer ».",
  );
  await popup.waitForFunction(() => document.title === "Test imprimante Morvelan [imprimé]");
  assert.equal(await popup.textContent("h1"), "Morvelan Talverine — page de test");
  assert.deepEqual(await popup.$$eval("p", (all) => all.map((p) => p.textContent)), [
    "Si cette page sort de votre imprimante, l’impression fonctionne.",
    "Vous pouvez fermer cette page après le test.",
  ]);
  assert.deepEqual(refusals, []);
  assert.equal(await isShown(page, "#device-test-panel"), false, "no panel for the printer");
});

test("a blocked pop-up gives the printer failure and nothing else", async (t) => {
  const { page } = await deviceWindow(t, [
    () => {
      window.open = () => null;
    },
  ]);
  await showTests(page);
  await pressTest(page, "Imprimer une page de test");
  await waitForText(page, "#action-status", "Je n’ai pas pu ouvrir la page de test.");
  assert.equal(await isShown(page, "#device-test-panel"), false);
  assert.equal(await text(page, "#result-title"), "Vos appareils");
});
