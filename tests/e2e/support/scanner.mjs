// The stand-in command-line scanner (tests/fixtures/fake_scanner.sh) where the
// program looks for Defender's, kept running until the test lets it end.

import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { until } from "./page.mjs";
import { copyExecutable, fixtures } from "./talverine.mjs";

/** The processes running `program`, found by their command line. */
function processesRunning(program) {
  const found = [];
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (fs.readFileSync(`/proc/${entry}/cmdline`, "utf8").split("\0").includes(program)) found.push(Number(entry));
    } catch {
      // The process ended while the list was read.
    }
  }
  return found;
}

/**
 * A scanner for the test `t`: `env` puts it where the program finds it. Every
 * scan it runs waits for `end()`, which the end of the test also calls; the
 * test then fails if a scanner process is still there.
 */
export function standInScanner(t) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "talverine-e2e-scanner-"));
  const program = path.join(dir, "Windows Defender/MpCmdRun.exe");
  copyExecutable(path.join(fixtures, "fake_scanner.sh"), program);
  const release = path.join(dir, "release");
  const log = path.join(dir, "scanner.log");
  const end = () => fs.writeFileSync(release, "");
  const running = () => processesRunning(program);
  t.after(async () => {
    end();
    try {
      await until(() => running().length === 0, 5000);
    } catch {
      for (const pid of running()) process.kill(pid, "SIGKILL");
      throw new Error("the stand-in scanner did not end");
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
  return {
    program,
    env: { ProgramFiles: dir, TALVERINE_TEST_SCANNER_LOG: log, TALVERINE_TEST_SCANNER_WAIT_FOR: release },
    end,
    running,
    /** How each scan was started, one line each. */
    runs: () => (fs.existsSync(log) ? fs.readFileSync(log, "utf8").split("\n").filter(Boolean) : []),
  };
}
