// The window's own checks of the speakers, camera, microphone and printer.
// They use only the browser's facilities: nothing is recorded or sent.

import { $, setStatus } from "./dom.js";

const DEVICE_TESTS = Object.freeze({
  sound: {
    title: "Test du son",
    text: "Vous devriez entendre deux petits sons. Si vous les entendez, les haut-parleurs fonctionnent pour Talverine.",
    success: "Le son de test a été joué.",
    failure: "Je n’ai pas pu jouer le son de test.",
  },
  camera: {
    title: "Test de la caméra",
    text: "Si votre image apparaît ci-dessous, la caméra répond. La vidéo reste sur votre ordinateur.",
    success: "La caméra répond dans Talverine.",
    failure: "Je n’ai pas pu utiliser la caméra. Elle est peut-être déjà utilisée ou son accès est bloqué.",
  },
  microphone: {
    title: "Test du microphone",
    text: "Parlez normalement. Si la barre bouge, le microphone vous entend. Aucun son n’est enregistré ni envoyé.",
    success: "Le test du microphone est en cours.",
    failure: "Je n’ai pas pu utiliser le microphone. Il est peut-être déjà utilisé ou son accès est bloqué.",
  },
  printer: {
    success:
      "Une petite fenêtre va apparaître avec la liste des imprimantes. Choisissez le nom de la vôtre, puis appuyez sur « Imprimer ».",
    failure: "Je n’ai pas pu ouvrir la page de test.",
  },
});

const BEEP_STARTS = [0, 0.45];
const BEEP_HERTZ = 660;
const BEEP_GAIN = 0.08;
const BEEP_SECONDS = 0.18;

// The camera or microphone stream, and the audio context, of the running test.
let deviceStream = null;
let audioContext = null;

// The button that started the running test: the panel that "Terminer le
// test" stands in goes away with it, so the keyboard's focus goes back there.
let testOpener = null;

// Counts the tests started or stopped, so that a device answering after its
// test was stopped (or replaced) is let go at once instead of staying open.
let deviceTestRun = 0;

export function stopDeviceTest() {
  deviceTestRun += 1;
  if (deviceStream) {
    for (const track of deviceStream.getTracks()) track.stop();
    deviceStream = null;
  }
  if (audioContext) {
    audioContext.close().catch(() => {});
    audioContext = null;
  }
  const preview = $("camera-preview");
  preview.srcObject = null;
  preview.hidden = true;
  $("micro-meter").hidden = true;
  meterBar().style.width = "0%";
  $("device-test-panel").hidden = true;
}

/** "Terminer le test": ends the test and gives the focus back to the button that started it. */
export function closeDeviceTest() {
  const opener = testOpener;
  stopDeviceTest();
  const target = opener && opener.isConnected && opener !== document.body ? opener : $("result-title");
  target.focus({ preventScroll: true });
}

function meterBar() {
  return $("micro-meter").firstElementChild;
}

/** Stops any running test and opens the panel on `texts`; gives the new test's number. */
function startDeviceTest(texts) {
  stopDeviceTest();
  testOpener = document.activeElement;
  $("device-test-title").textContent = texts.title;
  $("device-test-text").textContent = texts.text;
  const panel = $("device-test-panel");
  panel.hidden = false;
  panel.scrollIntoView({ behavior: "smooth", block: "center" });
  return deviceTestRun;
}

/** The stream asked for, or null when its test was stopped while the browser asked. */
async function captureFor(run, constraints) {
  const stream = await navigator.mediaDevices.getUserMedia(constraints);
  if (run === deviceTestRun) return stream;
  for (const track of stream.getTracks()) track.stop();
  return null;
}

export function playSoundTest() {
  const texts = DEVICE_TESTS.sound;
  startDeviceTest(texts);
  try {
    audioContext = new AudioContext();
    // One reading of the audio clock keeps the two beeps exactly 0.45 s apart.
    const now = audioContext.currentTime;
    for (const start of BEEP_STARTS) scheduleBeep(audioContext, now + start);
    setStatus(texts.success);
  } catch {
    setStatus(texts.failure);
  }
}

function scheduleBeep(context, at) {
  const tone = context.createOscillator();
  tone.frequency.value = BEEP_HERTZ;
  const gain = context.createGain();
  gain.gain.value = BEEP_GAIN;
  tone.connect(gain).connect(context.destination);
  tone.start(at);
  tone.stop(at + BEEP_SECONDS);
}

export async function testCamera() {
  const texts = DEVICE_TESTS.camera;
  const run = startDeviceTest(texts);
  try {
    const stream = await captureFor(run, { video: true, audio: false });
    if (!stream) return;
    deviceStream = stream;
    const preview = $("camera-preview");
    preview.muted = true;
    preview.srcObject = stream;
    preview.hidden = false;
    setStatus(texts.success);
  } catch {
    if (run === deviceTestRun) setStatus(texts.failure);
  }
}

export async function testMicrophone() {
  const texts = DEVICE_TESTS.microphone;
  const run = startDeviceTest(texts);
  $("micro-meter").hidden = false;
  try {
    const stream = await captureFor(run, { audio: true, video: false });
    if (!stream) return;
    deviceStream = stream;
    audioContext = new AudioContext();
    const analyser = audioContext.createAnalyser();
    analyser.fftSize = 256;
    audioContext.createMediaStreamSource(stream).connect(analyser);
    followMicrophone(stream, analyser);
    setStatus(texts.success);
  } catch {
    if (run !== deviceTestRun) return;
    $("micro-meter").hidden = true;
    setStatus(texts.failure);
  }
}

// The bar shows the loudness as the root mean square of the samples, which
// are bytes centred on 128; speech sits well under full scale, hence × 420.
function followMicrophone(stream, analyser) {
  const samples = new Uint8Array(analyser.fftSize / 2);
  const frame = () => {
    if (deviceStream !== stream) return;
    analyser.getByteTimeDomainData(samples);
    let sum = 0;
    for (const sample of samples) sum += ((sample - 128) / 128) ** 2;
    const rms = Math.sqrt(sum / samples.length);
    meterBar().style.width = Math.min(100, Math.max(3, rms * 420)) + "%";
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

// The test page is a file of this window's own site with its own script, so
// the print request runs in that window under the same content policy.
export function printTestPage() {
  const texts = DEVICE_TESTS.printer;
  let opened = null;
  try {
    opened = window.open("/print.html", "_blank", "popup,width=700,height=700");
  } catch {
    opened = null;
  }
  setStatus(opened ? texts.success : texts.failure);
}
