// The style sheet's display modes, width breakpoints and hidden regions.

import assert from "node:assert/strict";
import { test } from "node:test";
import { sharedBrowser, standIn, windowFor } from "./support/talverine.mjs";
import { waitForDashboard } from "./support/page.mjs";

const browser = sharedBrowser();

const CARD = { key: "slow", icon: "🐢", title: "Vitesse", status: "good", summary: "Confortable." };

test("widths and the large-text mode set the columns and the hero heading's size", async (t) => {
  const { page } = await windowFor(t, browser(), {
    profile: {},
    prepare: (p) => standIn(p, "/api/dashboard", { headline: "Tout va bien", summary: "", items: [CARD, CARD, CARD, CARD] }),
  });
  await waitForDashboard(page);
  const measure = () =>
    page.evaluate(() => {
      const columns = (selector) => getComputedStyle(document.querySelector(selector)).gridTemplateColumns.split(" ").length;
      return {
        dashboard: columns("#dashboard-cards"),
        quick: columns("#quick-grid"),
        situations: columns(".situation-grid"),
        heading: getComputedStyle(document.querySelector(".hero-title")).fontSize,
        chip: getComputedStyle(document.getElementById("profile-mode")).display,
      };
    });
  const cases = [
    [1280, false, { dashboard: 4, quick: 4, situations: 3, heading: "58px", chip: "flex" }],
    [1280, true, { dashboard: 4, quick: 4, situations: 3, heading: "62px", chip: "flex" }],
    [930, false, { dashboard: 2, quick: 4, situations: 3, heading: "46.5px", chip: "flex" }],
    [900, false, { dashboard: 2, quick: 2, situations: 2, heading: "45px", chip: "flex" }],
    [700, false, { dashboard: 2, quick: 2, situations: 2, heading: "35px", chip: "none" }],
    [700, true, { dashboard: 2, quick: 2, situations: 2, heading: "38px", chip: "none" }],
    [600, false, { dashboard: 1, quick: 1, situations: 1, heading: "38px", chip: "none" }],
    [380, true, { dashboard: 1, quick: 1, situations: 1, heading: "38px", chip: "none" }],
  ];
  for (const [width, largeText, expected] of cases) {
    await page.setViewportSize({ width, height: 900 });
    await page.evaluate((on) => document.body.classList.toggle("large-text", on), largeText);
    assert.deepEqual(await measure(), expected, `${width} px, large text ${largeText}`);
  }
});

test("every hidden region takes no room, whatever its own display rule", async (t) => {
  const { page } = await windowFor(t, browser(), { profile: {} });
  const shown = await page.evaluate(() =>
    [...document.querySelectorAll("[hidden]")]
      .filter((node) => getComputedStyle(node).display !== "none")
      .map((node) => node.id || node.className),
  );
  assert.deepEqual(shown, []);
  const hiddenAtLoad = await page.evaluate(() => [...document.querySelectorAll("[hidden]")].map((node) => node.id));
  for (const id of ["onboarding", "result-panel", "update-banner", "file-search-panel", "diagnostic-share", "guided-steps"]) {
    assert.ok(hiddenAtLoad.includes(id), id);
  }
});

// The window opens at about 1050 × 750 on a 1366 × 768 laptop; at every width
// the preferences' lists show each of their choices whole, not cut mid-word.
test("every choice of the preferences' lists reads whole at every width", async (t) => {
  const { page } = await windowFor(t, browser(), { width: 1050, height: 750 });
  await page.locator("#onboarding").waitFor();
  for (const [width, height] of [[1050, 750], [1280, 900], [900, 700], [600, 800], [380, 700]]) {
    await page.setViewportSize({ width, height });
    const cut = await page.evaluate(() => {
      const measure = document.createElement("canvas").getContext("2d");
      const found = [];
      for (const select of document.querySelectorAll("#onboarding select")) {
        const style = getComputedStyle(select);
        measure.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
        // The list's arrow takes about 24 pixels of its inner width.
        const room = select.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 24;
        for (const option of select.options) {
          const needed = measure.measureText(option.textContent).width;
          if (needed > room) found.push(`${option.textContent} (${Math.ceil(needed)} > ${Math.floor(room)})`);
        }
      }
      return found;
    });
    assert.deepEqual(cut, [], `${width} × ${height}`);
  }
});

// A question mark after a plain space can start a line of its own on a narrow
// window ("Combien d’explications voulez-vous" then "?" alone at 380 px).
test("no question mark of the page's own text can be put alone on a line", async (t) => {
  const { page } = await windowFor(t, browser(), { profile: {} });
  const loose = await page.evaluate(() => {
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    const found = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (/ \?/.test(node.textContent)) found.push(node.textContent.trim());
    }
    return found;
  });
  assert.deepEqual(loose, []);
});
