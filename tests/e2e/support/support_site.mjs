// The stand-in support site (a program built with the fixtures) on a port the
// system chooses, with a certificate authority of its own; the program is told
// the port and to trust the authority. Answers are published per path;
// anything else is a 404.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import readline from "node:readline";
import { builtFixtures } from "./talverine.mjs";

/** Starts the site for the test `t` and ends it after. */
export async function startSupportSite(t) {
  const program = path.join(builtFixtures, "stand_in_support_site");
  assert.ok(fs.existsSync(program), `${program} is missing: build the fixtures with the program`);
  const child = spawn(program, [], { stdio: ["pipe", "pipe", "inherit"] });
  const exited = new Promise((resolve) => child.on("exit", resolve));
  t.after(async () => {
    child.stdin.end();
    await exited;
  });
  const lines = readline.createInterface({ input: child.stdout })[Symbol.asyncIterator]();
  const nextLine = async () => {
    const { value, done } = await lines.next();
    assert.equal(done, false, "the stand-in support site ended");
    return JSON.parse(value);
  };
  const ask = async (command) => {
    child.stdin.write(JSON.stringify(command) + "\n");
    const reply = await nextLine();
    assert.equal(reply.error, undefined, reply.error);
    return reply;
  };
  const { env, manifestPath, installerPath } = await nextLine();
  return {
    manifestPath,
    installerPath,
    /** What the program needs in its environment to reach and trust the site. */
    env,
    /** `answer`: `{ status, body }`, or `{ file }` for a file's bytes, with `pauseMs` to send them slowly. */
    publish: (pathname, answer) => ask({ publish: pathname, ...answer }),
    requestsFor: async (pathname) => (await ask({ requestsFor: pathname })).count,
  };
}
