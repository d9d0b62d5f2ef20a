// Turning what the user clicks or types into a diagnosis, an analysis or a
// notice, and the notices of failed requests.

import assert from "node:assert/strict";
import { test } from "node:test";
import { diagnoseLog, sharedBrowser, standIn, windowFor } from "./support/talverine.mjs";
import { answer, isShown, text, waitForResult, waitForText } from "./support/page.mjs";

const browser = sharedBrowser();
const windowOn = (t, prepare) => windowFor(t, browser(), { profile: {}, prepare });

const FAILED = "Je n’ai pas pu terminer ce contrôle";

test("free text goes to the first matching diagnosis, to the analysis, or to a notice", async (t) => {
  const analyzed = [];
  const { page } = await windowOn(t, async (p) => {
    await standIn(p, "/api/diagnose", (request) => answer({ title: "Clé " + new URL(request.url()).searchParams.get("key") }));
    await standIn(p, "/api/analyze", (request) => {
      analyzed.push(request.postDataJSON());
      return answer({ title: "Analyse du message", contextKey: "message" });
    });
  });
  const cases = [
    ["Mon ordinateur rame depuis que j’ai cliqué sur un lien", "Clé slow"],
    ["Le PC est très LENT", "Clé slow"],
    ["J’ai reçu un mail qui parle d’internet", "Clé internet"],
    ["le Wi-Fi saute", "Clé internet"],
    ["Mon imprimante clignote", "Clé printer"],
    ["Je n’entends rien", "Clé sound"],
    ["Ma CAMÉRA est noire", "Clé camera"],
    ["Le microphone grésille", "Clé microphone"],
    ["Il manque\nde la place partout", "Clé storage"],
    ["Il veut une mise à jour", "Clé update"],
    ["Word est figé", "Clé app"],
    ["Les icônes sont énormes", "Clé display"],
    ["Je ne retrouve plus ma photo de Noël", "Clé file"],
    ["J’ai branché ma clé", "Clé usb"],
    ["Mes photos sont-elles sauvegardées", "Clé backup"],
    ["Un virus ?", "Clé virus"],
    ["J’ai fait une bêtise", "Clé mistake"],
    ["J’ai donné mon code à quelqu’un", "Clé mistake"],
    ["  J’ai reçu un SMS de ma banque  ", "Analyse du message"],
    ["Un colis bloqué en douane", "Clé app"],
    ["Bonjour", "Je n’ai pas assez d’éléments pour conclure"],
    ["   ", "Dites-moi simplement ce qui vous arrive"],
  ];
  for (const [typed, title] of cases) {
    await page.evaluate(() => (document.getElementById("result-title").textContent = ""));
    await page.fill("#free-text", typed);
    await page.click("#understand-button");
    await waitForResult(page, title);
  }
  assert.deepEqual(analyzed, [{ text: "J’ai reçu un SMS de ma banque" }], "the analysis gets the trimmed text as typed");

  await page.fill("#free-text", "Bonjour");
  await page.click("#understand-button");
  await waitForResult(page, "Je n’ai pas assez d’éléments pour conclure");
  assert.equal(await text(page, "#result-badge"), "Je ne peux pas confirmer");
  assert.equal(
    await text(page, "#result-why"),
    "Votre phrase ne correspond pas encore à une situation que je peux vérifier de façon fiable.",
  );
  await page.fill("#free-text", "");
  await page.click("#understand-button");
  await waitForResult(page, "Dites-moi simplement ce qui vous arrive");
  assert.equal(
    await text(page, "#result-how"),
    "Exemple : « mon ordinateur rame », « Internet ne marche plus » ou « j’ai reçu un message bizarre ».",
  );
  assert.equal(await isShown(page, "#why-box"), false);
});

test("quick cards and situations run their key; message and scam open the text box instead", async (t) => {
  const { page } = await windowOn(t, (p) =>
    standIn(p, "/api/diagnose", (request) => answer({ title: "Clé " + new URL(request.url()).searchParams.get("key") })),
  );
  const keys = diagnoseLog(page);
  const buttons = await page.$$eval("[data-key]", (all) => all.map((b) => [b.className, b.dataset.key]));
  assert.equal(buttons.filter(([cls]) => cls === "quick-card").length, 4);
  assert.equal(buttons.filter(([cls]) => cls === "situation").length, 17);

  const placeholders = {
    scam: "Copiez ici le message, l’e-mail ou le SMS qui vous semble suspect. Ne mettez aucun mot de passe ni code reçu par SMS.",
    message: "Copiez ici le message que vous ne comprenez pas. Ne mettez aucun mot de passe ni code reçu par SMS.",
  };
  const ran = [];
  for (const [cls, key] of buttons) {
    await page.click(`.${cls}[data-key="${key}"]`);
    if (placeholders[key]) {
      assert.equal(await isShown(page, "#result-panel"), false, key);
      assert.equal(await page.getAttribute("#free-text", "placeholder"), placeholders[key]);
      await page.waitForFunction(() => document.activeElement.id === "free-text");
    } else {
      ran.push(key);
      await waitForResult(page, "Clé " + key);
    }
  }
  assert.deepEqual(keys, ran);

  await page.fill("#free-text", "un texte");
  await page.click("#clear-button");
  assert.equal(await page.inputValue("#free-text"), "");
  assert.equal(
    await page.getAttribute("#free-text", "placeholder"),
    "Par exemple : mon ordinateur rame… Internet ne marche plus… j’ai reçu un message bizarre…",
  );
  assert.equal(await page.evaluate(() => document.activeElement.id), "free-text");
});

test("a request that fails ends in its notice, never in an error", async (t) => {
  const { page } = await windowOn(t, async (p) => {
    await standIn(p, "/api/diagnose", new Error("panne"));
    await standIn(p, "/api/analyze", () => ({ not: "a result" }));
    await p.route("**/api/history", (route) => route.abort("connectionrefused"));
    await p.route("**/api/dashboard", (route) => route.fulfill({ status: 403, body: "Accès refusé\n" }));
    await p.route("**/api/quit", (route) => route.fulfill({ status: 405, body: "Méthode non autorisée\n" }));
  });

  await page.click('.quick-card[data-key="internet"]');
  await waitForResult(page, FAILED);
  assert.equal(await text(page, "#result-summary"), "Cela ne signifie pas qu’il y a une panne.");
  assert.equal(await text(page, "#result-why"), "Une information nécessaire n’a pas répondu à temps.");
  assert.equal(await text(page, "#result-how"), "Vous pouvez réessayer dans un instant ou choisir une autre aide.");

  await page.click("#history-button");
  await page.waitForFunction((title) => document.getElementById("result-title").textContent === title, FAILED);
  assert.equal(await text(page, "#result-badge"), "Je ne peux pas confirmer");

  // An answer without the expected fields is drawn with the defaults.
  await page.fill("#free-text", "Un message urgent");
  await page.click("#understand-button");
  await waitForText(page, "#result-badge", "Résultat");
  assert.equal(await page.getAttribute("#result-panel", "class"), "result-panel unknown");
  assert.equal(await text(page, "#result-title"), "");

  await waitForText(page, "#dashboard-title", "Je n’ai pas pu faire le petit bilan automatique");
  assert.equal(await text(page, "#dashboard-summary"), "Vous pouvez quand même choisir ce qui vous arrive ci-dessous.");
  assert.equal(await page.locator("#dashboard-cards > *").count(), 0);

  await page.click("#quit-button");
  await waitForResult(page, "Je n’ai pas réussi à fermer correctement");
  assert.equal(await page.isEnabled("#quit-button"), true);
  assert.equal(
    await text(page, "#result-summary"),
    "Vous pouvez fermer cette fenêtre. Le Talverine se fermera automatiquement plus tard.",
  );
});

test("a pasted message goes to the real analysis, which the history then lists first", async (t) => {
  const { page } = await windowFor(t, browser(), { profile: {} });
  await page.click('.quick-card[data-key="scam"]');
  await page.waitForFunction(() => document.activeElement.id === "free-text");
  await page.keyboard.type("J’ai reçu un SMS de ma banque qui me demande mon code");
  const analysis = page.waitForRequest((request) => request.url().endsWith("/api/analyze"));
  await page.keyboard.press("Control+Enter");
  assert.deepEqual((await analysis).postDataJSON(), { text: "J’ai reçu un SMS de ma banque qui me demande mon code" });
  await waitForResult(page);
  const title = await text(page, "#result-title");
  assert.notEqual(title, "");
  assert.notEqual(await text(page, "#result-badge"), "Résultat", "a known level");

  await page.click("#history-button");
  await waitForResult(page, "Historique sur cet ordinateur");
  assert.match(await text(page, "#result-summary"), new RegExp(`^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d — ${title}$`));
});
