// The Windows program itself, run under Wine as a user would meet it: its
// window handed to a stand-in Edge, the session, the profile kept across a
// restart, the dashboard, four diagnoses, a quick scan with a stand-in
// MpCmdRun, a file search in a Windows home, an update found, checked and
// started, and the end. The test prefix is made without Wine's add-ons and
// every address is on loopback.
//
// Runs when TALVERINE_WINDOWS_BUILD names the Windows build folder (the test
// script sets it after building and testing the Windows program).

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { createHash } from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { startSupportSite } from "./support/support_site.mjs";

const windowsBuild = process.env.TALVERINE_WINDOWS_BUILD;
const skip = windowsBuild ? false : "TALVERINE_WINDOWS_BUILD is not set (no Windows build to run)";
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const wineRun = path.join(repo, "scripts/wine-run.sh");

let work, prefix, home, dataDir, records, site, env;
const cleanups = [];

/** What `read()` gives once it is no longer null, waiting up to `timeout` ms. */
async function awaitValue(read, timeout) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await read();
    if (value !== null) return value;
    if (Date.now() > deadline) throw new Error("nothing came in time");
    await sleep(50);
  }
}

/** A Linux path as the Windows program sees it (Wine maps / to Z:). */
const windowsPath = (p) => "Z:" + p.replaceAll("/", "\\");

function wine(args, extraEnv = {}) {
  const child = spawn(wineRun, args, { env: { ...env, ...extraEnv }, stdio: ["ignore", "ignore", "inherit"] });
  return { child, exited: new Promise((resolve) => child.on("exit", (code) => resolve(code))) };
}

function recorded(name) {
  const file = path.join(records, name + ".log");
  return fs.existsSync(file) ? fs.readFileSync(file, "utf8").split(/\r?\n/).filter(Boolean) : null;
}

/** Starts the program and opens its session as the window would; `app.stop()` asks it to close. */
async function startProgram() {
  fs.rmSync(path.join(records, "msedge.exe.log"), { force: true });
  const program = wine([path.join(windowsBuild, "talverine.exe")]);
  let ended = false;
  program.exited.then(() => (ended = true));
  const browser = await awaitValue(() => recorded("msedge.exe") ?? (ended ? [] : null), 60000);
  assert.ok(browser.length > 1, "the program ended before it opened its window");
  const [, windowArg, ...rest] = browser;
  assert.deepEqual(rest, ["--no-first-run", "--no-default-browser-check"]);
  // Windows hides command lines from other accounts: the address goes straight to the window.
  assert.match(windowArg, /^--app=http:\/\/127\.0\.0\.1:\d+\/launch\?token=[0-9a-f]{64}$/);
  const url = windowArg.slice("--app=".length);
  const launch = await fetch(url, { redirect: "manual" });
  const cookie = /mv_talverine=([0-9a-f]+)/.exec(launch.headers.get("set-cookie") ?? "");
  assert.ok(cookie, "the launch step set no session cookie");
  const origin = new URL(url).origin;
  const headers = { Cookie: `mv_talverine=${cookie[1]}` };
  const app = {
    origin,
    exited: program.exited,
    hasEnded: () => ended,
    get: (p) => fetch(origin + p, { headers }),
    post: (p, body) =>
      fetch(origin + p, {
        method: "POST",
        headers: { ...headers, "X-Morvelan-Local": "1", "Content-Type": "application/json" },
        body: JSON.stringify(body),
      }),
    json: async (response) => {
      const r = await response;
      assert.equal(r.status, 200, await r.clone().text());
      return r.json();
    },
    async stop() {
      if (ended) return;
      assert.deepEqual(await app.json(app.post("/api/quit", {})), { ok: true });
      assert.equal(await program.exited, 0);
    },
  };
  return app;
}

before(async () => {
  if (skip) return;
  work = fs.mkdtempSync(path.join(os.tmpdir(), "talverine-wine-"));
  prefix = path.join(work, "prefix");
  records = path.join(work, "records");
  fs.mkdirSync(records);
  site = await startSupportSite({ after: (fn) => cleanups.push(fn) });
  env = {
    ...process.env,
    WINEPREFIX: prefix,
    TALVERINE_TEST_SUPPORT_PORT: site.env.TALVERINE_TEST_SUPPORT_PORT,
    TALVERINE_TEST_RECORD_DIR: windowsPath(records),
  };
  // The stand-in authority joins the prefix's trusted roots, as an
  // administrator's would on a real machine.
  const tools = path.join(windowsBuild, "tests/windows");
  assert.equal(await wine([path.join(tools, "trust_authority.exe"), windowsPath(site.env.SSL_CERT_FILE)]).exited, 0);
  const users = fs.readdirSync(path.join(prefix, "drive_c/users")).filter((u) => u !== "Public");
  assert.equal(users.length, 1, users.join(", "));
  home = path.join(prefix, "drive_c/users", users[0]);
  dataDir = path.join(home, "AppData/Local/Morvelan/Talverine");
  const edge = path.join(prefix, "drive_c/Program Files (x86)/Microsoft/Edge/Application");
  fs.mkdirSync(edge, { recursive: true });
  fs.copyFileSync(path.join(tools, "stand_in_recorder.exe"), path.join(edge, "msedge.exe"));
});

after(async () => {
  if (skip) return;
  await new Promise((resolve) => spawn("wineserver", ["-k"], { env, stdio: "ignore" }).on("exit", resolve));
  for (const cleanup of cleanups) await cleanup();
  fs.rmSync(work, { recursive: true, force: true });
});

test("the window, the session, the profile across a restart", { skip }, async () => {
  let app = await startProgram();
  const about = await app.json(app.get("/api/about"));
  assert.deepEqual([about.name, about.version], ["Morvelan Talverine", "0.6.0"]);
  assert.equal((await fetch(app.origin + "/api/about")).status, 403); // no cookie
  const saved = await app.json(app.post("/api/profile", { detail: "technical", largeText: true, onboarded: true }));
  assert.equal(saved.detail, "technical");
  await app.stop();
  assert.ok(fs.existsSync(path.join(dataDir, "profile.json")), "no profile.json in the data folder");

  app = await startProgram();
  const read = await app.json(app.get("/api/profile"));
  assert.deepEqual([read.detail, read.largeText, read.onboarded], ["technical", true, true]);
  await app.stop();
  assert.match(fs.readFileSync(path.join(dataDir, "talverine.log"), "utf8"), /démarrage version 0\.6\.0/);
});

test("the dashboard and the diagnoses read this Windows", { skip }, async () => {
  const app = await startProgram();
  try {
    const dashboard = await app.json(app.get("/api/dashboard"));
    assert.equal(dashboard.items.length, 4);
    for (const item of dashboard.items) assert.ok(["good", "check", "danger"].includes(item.status), item.key);

    for (const key of ["slow", "storage", "processes", "virus"]) {
      const r = await app.json(app.get(`/api/diagnose?key=${key}`));
      assert.equal(r.contextKey, key);
      assert.ok(["good", "check", "danger"].includes(r.level), `${key}: ${r.level}`);
      assert.ok(r.title, key);
    }
    const processes = await app.json(app.get("/api/diagnose?key=processes"));
    assert.ok(processes.checks.length > 0, "no program listed");
    // Wine has no security centre: the protection is honestly unknown.
    const virus = await app.json(app.get("/api/diagnose?key=virus"));
    assert.equal(virus.level, "check", JSON.stringify(virus));
  } finally {
    await app.stop();
  }
});

test("the quick scan runs the newest Defender platform's MpCmdRun", { skip }, async () => {
  const platforms = path.join(prefix, "drive_c/ProgramData/Microsoft/Windows Defender/Platform");
  for (const version of ["4.18.24080.9-0", "4.18.24090.11-0"]) {
    fs.mkdirSync(path.join(platforms, version), { recursive: true });
  }
  // Text order picks 4.18.24090.11-0 first: the stand-in goes there.
  fs.copyFileSync(
    path.join(windowsBuild, "tests/windows/stand_in_recorder.exe"),
    path.join(platforms, "4.18.24090.11-0/MpCmdRun.exe"),
  );
  const app = await startProgram();
  try {
    let state = await app.json(app.post("/api/security/scan", {}));
    assert.equal(state.running, true);
    const deadline = Date.now() + 30000;
    while (state.running && Date.now() < deadline) {
      await sleep(100);
      state = await app.json(app.get("/api/security/scan"));
    }
    assert.match(state.message, /^Analyse rapide terminée\./);
    assert.deepEqual(recorded("MpCmdRun.exe").slice(1), ["-Scan", "-ScanType", "1"]);
  } finally {
    await app.stop();
  }
});

test("files are found in the Windows home whatever their letter case", { skip }, async () => {
  const put = (rel) => {
    fs.mkdirSync(path.dirname(path.join(home, rel)), { recursive: true });
    fs.writeFileSync(path.join(home, rel), "x");
  };
  put("Documents/Facture ÉTÉ 2026.pdf");
  put("Desktop/facture été 2026 (copie).pdf");
  put("Documents/Lettre à Hélène.odt");
  put("Musique/facture été 2026.pdf"); // not one of the personal folders
  const app = await startProgram();
  try {
    const found = await app.json(app.post("/api/files/search", { query: "facture ÉTÉ" }));
    const names = found.hits.map((h) => `${h.folder}/${h.name}`).sort();
    assert.deepEqual(names, ["Bureau/facture été 2026 (copie).pdf", "Documents/Facture ÉTÉ 2026.pdf"]);
  } finally {
    await app.stop();
  }
});

test("an update is found, checked and started, then the program closes", { skip }, async () => {
  const installer = fs.readFileSync(path.join(windowsBuild, "tests/windows/stand_in_recorder.exe"));
  assert.equal(installer.subarray(0, 2).toString(), "MZ");
  const sha256 = createHash("sha256").update(installer).digest("hex");
  await site.publish(site.manifestPath, {
    body: JSON.stringify({ version: "0.7.0", url: "https://localhost/telecharger", sha256 }),
  });
  // The Windows installer's own address (the site program speaks for the Linux one).
  const installerPath = "/downloads/Morvelan-Talverine-Setup.exe";
  await site.publish(installerPath, { file: path.join(windowsBuild, "tests/windows/stand_in_recorder.exe") });

  const app = await startProgram();
  // Wine's first HTTPS exchange in a process loads its TLS library and imports
  // the build machine's roots, which on a loaded machine can pass the check's
  // 7 seconds: a second try is allowed for that alone.
  let check = await app.json(app.get("/api/update/check"));
  if (!check.available) check = await app.json(app.get("/api/update/check"));
  const log = () => fs.readFileSync(path.join(dataDir, "talverine.log"), "utf8");
  assert.equal(check.available, true, JSON.stringify(check) + "\n" + log());
  assert.equal(check.update.version, "0.7.0");
  const install = await app.json(app.post("/api/update/install", {}));
  assert.equal(install.ok, true, log());
  assert.equal(await app.exited, 0);

  const name = "Morvelan-Talverine-Setup-0.7.0.exe";
  const started = await awaitValue(() => recorded(name), 30000);
  const updates = path.join(dataDir, "updates");
  // Started in its own folder, as the prefix's C: drive names it.
  const updatesOnC = "C:\\" + path.relative(path.join(prefix, "drive_c"), updates).replaceAll("/", "\\");
  assert.equal(started[0].toLowerCase(), updatesOnC.toLowerCase());
  assert.deepEqual(started.slice(1, 3), ["--update", "--wait-pid"]);
  assert.match(started[3], /^\d+$/);
  assert.deepEqual(fs.readFileSync(path.join(updates, name)), installer);
  assert.equal(await site.requestsFor(installerPath), 1);
});
