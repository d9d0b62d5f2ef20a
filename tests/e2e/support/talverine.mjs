// Starts the real program in a temporary home with the stand-in browser and
// opener (as the integration tests do), and drives its window's page through
// Debian's Chromium. Nothing here reaches anything but loopback.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, before } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "../../..");
export const fixtures = path.join(repo, "tests/fixtures");

export const binary = path.resolve(process.env.TALVERINE_BINARY || path.join(repo, "build/dev/talverine"));
/** The stand-in programs built with the binary. */
export const builtFixtures = path.join(path.dirname(binary), "tests/fixtures");
export const chromiumPath = process.env.TALVERINE_CHROMIUM || "/usr/bin/chromium";
export const shotsDir = process.env.TALVERINE_SHOTS || path.join(os.tmpdir(), "talverine-shots");

// Keeps the browser off every network but loopback and away from its own
// background services. Scrolling is instant: the page asks for smooth
// scrolling, and a click would otherwise wait for each scroll to end.
const CHROMIUM_ARGS = [
  "--disable-smooth-scrolling",
  "--no-sandbox",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--disable-default-apps",
  "--disable-domain-reliability",
  "--disable-client-side-phishing-detection",
  "--disable-breakpad",
  "--no-first-run",
  "--no-default-browser-check",
  "--no-pings",
  "--disable-quic",
  "--metrics-recording-only",
  "--dns-prefetch-disable",
  "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
];

const UNSET = ["DISPLAY", "WAYLAND_DISPLAY", "ProgramFiles", "ProgramData", "USERPROFILE", "OneDrive",
  "OneDriveCommercial", "XDG_DATA_HOME", "XDG_CONFIG_HOME"];

export function copyExecutable(from, to) {
  fs.mkdirSync(path.dirname(to), { recursive: true });
  fs.copyFileSync(from, to);
  fs.chmodSync(to, 0o755);
}

/**
 * The running program. `files` are written into the temporary home before the
 * start (paths relative to it), e.g. a history file in the data folder; `env`
 * is set on top of the environment made for it.
 */
export async function startApp({ files = {}, env: extraEnv = {} } = {}) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "talverine-e2e-"));
  copyExecutable(path.join(fixtures, "fake_browser.sh"), path.join(home, "pf86/Microsoft/Edge/Application/msedge.exe"));
  copyExecutable(path.join(fixtures, "fake_opener.sh"), path.join(home, "bin/xdg-open"));
  for (const tool of ["sh", "mv", "printf", "cat"]) {
    const found = ["/usr/bin/", "/bin/"].map((dir) => dir + tool).find((p) => fs.existsSync(p));
    if (found) fs.symlinkSync(found, path.join(home, "bin", tool));
  }
  fs.mkdirSync(path.join(home, "home"), { recursive: true });
  fs.mkdirSync(path.join(home, "run"), { mode: 0o700 });
  for (const [rel, content] of Object.entries(files)) {
    const target = path.join(home, rel);
    fs.mkdirSync(path.dirname(target), { recursive: true, mode: 0o700 });
    fs.writeFileSync(target, content, { mode: 0o600 });
  }

  const env = { ...process.env };
  for (const name of UNSET) delete env[name];
  Object.assign(env, {
    LOCALAPPDATA: path.join(home, "appdata"),
    "ProgramFiles(x86)": path.join(home, "pf86"),
    HOME: path.join(home, "home"),
    PATH: path.join(home, "bin"),
    XDG_RUNTIME_DIR: path.join(home, "run"),
    TALVERINE_TEST_BROWSER_LOG: path.join(home, "browser.log"),
    TALVERINE_TEST_OPENER_LOG: path.join(home, "opener.log"),
    ...extraEnv,
  });

  const child = spawn(binary, [], { env, stdio: "ignore" });
  const exited = new Promise((resolve) => child.on("exit", (code, signal) => resolve(code ?? signal)));
  let ended = false;
  exited.then(() => (ended = true));

  const log = path.join(home, "browser.log");
  const deadline = Date.now() + 20000;
  while (!fs.existsSync(log)) {
    if (ended || Date.now() > deadline) {
      child.kill("SIGKILL");
      throw new Error("the program ended or never opened its window");
    }
    await sleep(20);
  }
  // On Linux the browser is given an owner-only page that forwards to the
  // one-use launch address; the page stays until that address is visited.
  const windowUrl = fs.readFileSync(log, "utf8").split("\n")[0].replace(/^--app=/, "");
  const url = windowUrl.startsWith("file://") ? forwardedAddress(fileURLToPath(windowUrl)) : windowUrl;
  if (!url.startsWith("http://127.0.0.1:")) throw new Error("unexpected launch address " + url);

  const kill = async () => {
    if (!ended) child.kill("SIGKILL");
    await exited;
  };
  return {
    url,
    windowUrl,
    origin: new URL(url).origin,
    home,
    pid: child.pid,
    dataDir: path.join(home, "appdata/Morvelan/Talverine"),
    exited,
    hasEnded: () => ended,
    kill,
    async stop() {
      await kill();
      fs.rmSync(home, { recursive: true, force: true });
    },
  };
}

/** The launch address a forwarding page sends the browser to. */
function forwardedAddress(page) {
  const found = /url=([^"]+)"/.exec(fs.readFileSync(page, "utf8"));
  if (!found) throw new Error("no launch address in " + page);
  return found[1];
}

/** `args` are added to the flags that keep the browser on loopback (fake devices, say). */
export function launchBrowser({ args = [] } = {}) {
  return chromium.launch({ executablePath: chromiumPath, headless: true, args: [...CHROMIUM_ARGS, ...args] });
}

/**
 * Opens the session in `context`: the one-use launch address, asked beside
 * the page, answers with the cookie, which the context keeps for its pages.
 * The way the window itself gets there (the forwarding page given to the
 * browser) is the subject of its own tests.
 */
export async function openSession(context, app) {
  const launched = await context.request.get(app.url, { maxRedirects: 0 });
  assert.equal(launched.status(), 200);
}

/**
 * A browser window on the program's page. Problems the page must never have
 * (uncaught errors, refusals by the content security policy, requests to any
 * other origin) are collected in `problems`.
 */
export async function openWindow(browser, app, { width = 1280, height = 900, prepare } = {}) {
  const context = await browser.newContext({
    viewport: { width, height },
    locale: "fr-FR",
    timezoneId: "Europe/Paris",
    acceptDownloads: true,
  });
  await openSession(context, app);
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push("uncaught: " + error.message));
  page.on("console", (message) => {
    if (/Content Security Policy|Refused to/i.test(message.text())) problems.push("csp: " + message.text());
  });
  page.on("request", (request) => {
    if (!request.url().startsWith(app.origin) && !request.url().startsWith("data:")) {
      problems.push("foreign request: " + request.url());
    }
  });
  if (prepare) await prepare(page);
  await page.goto(app.origin + "/");
  await page.waitForSelector("#dashboard-title");
  return { context, page, problems };
}

/** One browser for a test file, started before its first test. */
export function sharedBrowser(options) {
  let browser;
  before(async () => (browser = await launchBrowser(options)));
  after(() => browser?.close());
  return () => browser;
}

/** A temporary folder removed after the test `t`. */
export function scratchDir(t) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "talverine-e2e-scratch-"));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

/**
 * A fresh program and a window on it, both ended with the test `t`, which
 * also fails if the page had any of the problems `openWindow` collects.
 * `options.profile`, when given, is the profile saved before the start
 * (onboarded unless it says otherwise); `options.files` go into the home and
 * `options.env` into the program's environment.
 */
export async function windowFor(t, browser, { profile, files = {}, env, ...options } = {}) {
  const app = await startApp({ files: profile ? { ...savedProfileFiles(profile), ...files } : files, env });
  t.after(() => app.stop());
  const opened = await openWindow(browser, app, options);
  t.after(() => {
    assert.deepEqual(opened.problems, []);
    return opened.context.close();
  });
  return { app, ...opened };
}

/** Answers `path` (without query) with a JSON body in place of the server. */
export async function standIn(page, pathname, answer) {
  await page.route(
    (url) => url.pathname === pathname,
    async (route) => {
      const body = typeof answer === "function" ? await answer(route.request()) : answer;
      if (body instanceof Error) {
        await route.fulfill({ status: 500, contentType: "text/plain; charset=utf-8", body: body.message });
        return;
      }
      await route.fulfill({ status: 200, contentType: "application/json; charset=utf-8", body: JSON.stringify(body) });
    },
  );
}

/** The context keys the page asked `/api/diagnose` for, in order. */
export function diagnoseLog(page) {
  const keys = [];
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (url.pathname === "/api/diagnose") keys.push(url.searchParams.get("key"));
  });
  return keys;
}

export const onboardedProfile = {
  ageGroup: "prefer-not",
  digitalEase: "some-help",
  guidance: "step-by-step",
  analogy: "none",
  detail: "simple",
  voice: false,
  largeText: false,
  highContrast: false,
  onboarded: true,
};

const DATA_DIR = "appdata/Morvelan/Talverine";

/** A data folder whose profile has been saved before. */
export function savedProfileFiles(profile = {}) {
  return { [`${DATA_DIR}/profile.json`]: JSON.stringify({ ...onboardedProfile, ...profile }, null, 2) };
}

/** A data folder holding these history entries. */
export function savedHistoryFiles(entries) {
  return { [`${DATA_DIR}/history.json`]: JSON.stringify(entries, null, 2) };
}

/** The profile the program has saved, or null when it saved none. */
export function storedProfile(app) {
  const file = path.join(app.dataDir, "profile.json");
  return fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, "utf8")) : null;
}


/** The targets the program asked the desktop's opener to open, in order. */
export function openerLog(app) {
  const file = path.join(app.home, "opener.log");
  return fs.existsSync(file) ? fs.readFileSync(file, "utf8").split("\n").filter(Boolean) : [];
}
