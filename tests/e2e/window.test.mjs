// The window as the browser is given it: on Linux an owner-only page that
// forwards to the one-use launch address, then the program's page.

import assert from "node:assert/strict";
import fs from "node:fs";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { sharedBrowser, startApp } from "./support/talverine.mjs";

const browser = sharedBrowser();

test("the page the browser was given opens the window once, and is gone then", async (t) => {
  const app = await startApp();
  t.after(() => app.stop());
  assert.match(app.windowUrl, /^file:\/\//);
  const forwarding = fileURLToPath(app.windowUrl);
  assert.equal(fs.statSync(forwarding).mode & 0o777, 0o600);

  const context = await browser().newContext();
  t.after(() => context.close());
  const page = await context.newPage();
  await page.goto(app.windowUrl);
  await page.waitForSelector("#dashboard-title");
  assert.equal(new URL(page.url()).pathname, "/");
  assert.equal(fs.existsSync(forwarding), false);

  // Another browser visiting the same launch address gets nothing.
  const other = await browser().newContext();
  t.after(() => other.close());
  const again = await (await other.newPage()).goto(app.url);
  assert.equal(again.status(), 403);
  assert.equal(await again.text(), "Accès refusé\n");
});
