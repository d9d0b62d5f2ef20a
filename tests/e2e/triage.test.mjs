// A pasted scam message through the real program: the triage's answer as the
// page shows it.

import assert from "node:assert/strict";
import { test } from "node:test";
import { sharedBrowser, windowFor } from "./support/talverine.mjs";
import { text, waitForResult } from "./support/page.mjs";

const browser = sharedBrowser();

test("a parcel scam with a bare link pasted after « Ça me semble suspect » gets strong caution and where the link leads", async (t) => {
  const { page } = await windowFor(t, browser(), { profile: {} });
  await page.click(".quick-card[data-key=scam]");
  await page.fill("#free-text", "Chronopost : votre paquet est en attente, réglez 1,99 € de frais sur colis-suivi.info/x7");
  await page.click("#understand-button");
  await waitForResult(page, "Ce message mérite une forte prudence");
  const why = await text(page, "#result-why");
  assert.match(why, /le lien ne mène pas au site officiel de Chronopost/);
  assert.ok(why.endsWith("Le lien mène vers colis-suivi.info."), why);
});
