// An open window keeps its session: every 10 minutes the page asks the
// program quietly for /api/about, whose answer renews the session cookie.

import assert from "node:assert/strict";
import { test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { sharedBrowser, windowFor } from "./support/talverine.mjs";
import { isShown, text, until } from "./support/page.mjs";

const browser = sharedBrowser();
const MINUTE = 60 * 1000;

const START = new Date("2024-03-01T09:00:00+01:00").getTime();

/**
 * A window whose clock stands still from before the page loads, so that
 * only the test moves it, with the answers of /api/about it then receives.
 */
async function idleWindow(t, prepare) {
  const opened = await windowFor(t, browser(), {
    profile: {},
    prepare: async (p) => {
      await p.clock.install({ time: START });
      await p.clock.pauseAt(START + 1000);
      if (prepare) await prepare(p);
    },
  });
  const { page } = opened;
  // The start-up's own request is done before the count begins.
  await page.waitForLoadState("networkidle");
  const answers = [];
  page.on("response", (response) => {
    if (new URL(response.url()).pathname === "/api/about") answers.push(response);
  });
  return { ...opened, answers };
}

/** What the user sees that a refresh must leave alone. */
const screen = (page) =>
  page.evaluate(() => ({
    result: document.getElementById("result-panel").hidden,
    status: document.getElementById("action-status").textContent,
    version: document.getElementById("version").textContent,
    focus: document.activeElement.id,
  }));

test("an idle window renews its session every 10 minutes, showing nothing", async (t) => {
  const { page, answers } = await idleWindow(t);
  const before = await screen(page);
  for (let refresh = 1; refresh <= 3; refresh += 1) {
    await page.clock.runFor(10 * MINUTE - 1000);
    await sleep(300);
    assert.equal(answers.length, refresh - 1, "not before 10 minutes");
    await page.clock.runFor(1000);
    await until(() => answers.length === refresh);
  }
  for (const answer of answers) {
    assert.equal(answer.status(), 200);
    assert.equal(answer.request().headers()["x-morvelan-local"], "1");
    // The program renews the session cookie on every answer it gates.
    const cookie = (await answer.headerValue("set-cookie")) ?? "";
    assert.match(cookie, /^mv_talverine=/, "the answer renews the session cookie");
  }
  assert.deepEqual(await screen(page), before);
});

test("a refresh that fails shows nothing either", async (t) => {
  const { page, answers } = await idleWindow(t, (p) =>
    p.route("**/api/about", (route) => route.fulfill({ status: 403, body: "Accès refusé\n" })),
  );
  const before = await screen(page);
  await page.clock.runFor(10 * MINUTE);
  await until(() => answers.length === 1);
  await sleep(300);
  assert.deepEqual(await screen(page), before);
  assert.equal(await isShown(page, "#result-panel"), false);
  assert.equal(await text(page, "#version"), "");
});
