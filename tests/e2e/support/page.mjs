// Reading and waiting on the window's page.

import assert from "node:assert/strict";

export const text = (page, selector) => page.locator(selector).first().textContent();

export const isShown = (page, selector) => page.locator(selector).first().isVisible();

/** Waits until the element's text is exactly `expected`. */
export async function waitForText(page, selector, expected, timeout = 15000) {
  try {
    await page.waitForFunction(
      ([sel, want]) => document.querySelector(sel)?.textContent === want,
      [selector, expected],
      { timeout },
    );
  } catch {
    assert.equal(await text(page, selector), expected, `text of ${selector}`);
  }
}

/** Waits for the result panel to show a title other than the waiting notice. */
export async function waitForResult(page, title) {
  if (title !== undefined) return waitForText(page, "#result-title", title);
  await page.waitForFunction(() => {
    const panel = document.getElementById("result-panel");
    return !panel.hidden && document.getElementById("result-badge").textContent !== "Vérification en cours";
  });
}

export async function waitForDashboard(page) {
  await page.waitForFunction(() => !document.querySelector("#dashboard-cards .dashboard-loading"));
}

/** A diagnosis answer with the given fields over a plain "check" answer. */
export function answer(fields = {}) {
  return { level: "check", title: "Titre du contrôle", summary: "Résumé du contrôle.", ...fields };
}

/** Waits (in the test, not the page) until `condition()` holds; it may answer a promise. */
export async function until(condition, timeout = 15000) {
  const deadline = Date.now() + timeout;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error("condition not met in time");
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

/**
 * Runs `check` on every case at once (cases that share nothing: each starts
 * its own program and window), and fails with the first case that failed
 * once every case has ended.
 */
export async function sideBySide(cases, check) {
  const outcomes = await Promise.allSettled(cases.map(check));
  const failed = outcomes.find((outcome) => outcome.status === "rejected");
  if (failed) throw failed.reason;
}
