// Turning what the user clicks or types into a diagnosis, an analysis or a
// notice, and the notices of failed requests.

import assert from "node:assert/strict";
import { test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { diagnoseLog, sharedBrowser, standIn, windowFor } from "./support/talverine.mjs";
import { answer, isShown, text, until, waitForResult, waitForText } from "./support/page.mjs";

const browser = sharedBrowser();
const windowOn = (t, prepare) => windowFor(t, browser(), { profile: {}, prepare });

const FAILED = "Je n’ai pas pu terminer ce contrôle";
const DEFAULT_PLACEHOLDER = "Par exemple : mon ordinateur rame… Internet ne marche plus… j’ai reçu un message bizarre…";
const PLACEHOLDERS = {
  scam: "Copiez ici le message, l’e-mail ou le SMS qui vous semble suspect. Ne mettez aucun mot de passe ni code reçu par SMS.",
  message: "Copiez ici le message que vous ne comprenez pas. Ne mettez aucun mot de passe ni code reçu par SMS.",
};
const COMPOSE = { label: "Analyser ce message ici", kind: "compose", value: "scam" };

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

  const ran = [];
  for (const [cls, key] of buttons) {
    await page.fill("#free-text", "un ancien texte");
    await page.click(`.${cls}[data-key="${key}"]`);
    if (PLACEHOLDERS[key]) {
      assert.equal(await isShown(page, "#result-panel"), false, key);
      assert.equal(await page.getAttribute("#free-text", "placeholder"), PLACEHOLDERS[key]);
      // The box is emptied so that the advice in its placeholder is seen.
      assert.equal(await page.inputValue("#free-text"), "", key);
      await page.waitForFunction(() => document.activeElement.id === "free-text");
    } else {
      ran.push(key);
      await waitForResult(page, "Clé " + key);
      assert.equal(await page.getAttribute("#free-text", "placeholder"), DEFAULT_PLACEHOLDER, `${key} ends a message request`);
    }
  }
  assert.deepEqual(keys, ran);

  await page.fill("#free-text", "un texte");
  await page.click("#clear-button");
  assert.equal(await page.inputValue("#free-text"), "");
  assert.equal(await page.getAttribute("#free-text", "placeholder"), DEFAULT_PLACEHOLDER);
  assert.equal(await page.evaluate(() => document.activeElement.id), "free-text");
});

// Before, the keyword routing ran first even when the box had been prepared
// for a message, so a parcel scam ("bloqué", "payez") answered "Une
// application semble bloquée". A prepared box now sends its text, as it
// stands, to the message analysis; "Effacer", "← Revenir à l’accueil" and
// any other card give the box back to the routing.
test("a box prepared for a message sends its text to the analysis until that request ends", async (t) => {
  const analyzed = [];
  const { page } = await windowOn(t, async (p) => {
    await standIn(p, "/api/diagnose", (request) =>
      answer({ title: "Clé " + new URL(request.url()).searchParams.get("key"), actions: [COMPOSE] }),
    );
    await standIn(p, "/api/analyze", (request) => {
      analyzed.push(request.postDataJSON().text);
      return answer({ title: "Analyse du message", contextKey: "message" });
    });
  });
  const keys = diagnoseLog(page);
  const parcel = "Votre colis est bloqué. Payez 1,99 € de frais ici";
  const ask = async (typed, title) => {
    await page.evaluate(() => (document.getElementById("result-title").textContent = ""));
    await page.fill("#free-text", typed);
    await page.click("#understand-button");
    await waitForResult(page, title);
  };

  await ask(parcel, "Clé app");
  const ends = [
    ["Effacer", () => page.click("#clear-button")],
    ["← Revenir à l’accueil", () => page.click("#again-button")],
    ["another card", () => page.click('.quick-card[data-key="health"]')],
  ];
  const prepare = [
    ["the scam card", () => page.click('.quick-card[data-key="scam"]')],
    ["the message situation", () => page.click('.situation[data-key="message"]')],
    ["a compose button", async () => {
      await page.click('.situation[data-key="slow"]');
      await waitForResult(page, "Clé slow");
      await page.click("#result-actions button");
    }],
  ];
  for (const [how, prepareBox] of prepare) {
    for (const [end, endRequest] of ends) {
      await prepareBox();
      await page.waitForFunction(() => document.activeElement.id === "free-text");
      await ask(parcel, "Analyse du message");
      // The request lasts for the next message too.
      await ask("Bonjour", "Analyse du message");
      await endRequest();
      await ask(parcel, "Clé app");
      assert.equal(await page.getAttribute("#free-text", "placeholder"), DEFAULT_PLACEHOLDER, `${how}, then ${end}`);
    }
  }
  assert.deepEqual(analyzed, Array.from({ length: 9 }, () => [parcel, "Bonjour"]).flat());
  assert.equal(keys.filter((key) => key === "app").length, 10);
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

// Real messages, pasted where the user is asked for one; several hold the
// very words (bloqué, internet, payé…) that the routing of free text would
// have sent to an unrelated check.
const PASTED = [
  {
    text: "Votre colis est bloqué en entrepôt. Payez 1,99 € de frais de livraison sous 24h : https://colis-suivi.example/paiement",
    level: "danger",
  },
  {
    text:
      "Assurance Maladie : un remboursement de 48,70 € vous attend.\nConfirmez votre carte bancaire sur " +
      "www.remboursement-sante.example avant demain.",
    level: "danger",
  },
  {
    text: "Votre abonnement internet sera suspendu. Confirmez votre mot de passe sur http://box-secours.example",
    level: "danger",
  },
  { text: "Votre code de validation est 482913. Ne le communiquez à personne.", level: "check" },
  { text: "Bonjour, voici la facture de mars pour l’entretien de la chaudière. Bonne journée.", level: "check" },
  { text: "Coucou, on se retrouve dimanche midi chez Mamie ? J’ai payé le gâteau. Bisous", level: "unknown" },
];

test("messages pasted after the scam card and the message card reach the analysis, each with its level", async (t) => {
  const { page } = await windowFor(t, browser(), { profile: {} });
  const keys = diagnoseLog(page);
  for (const card of ["scam", "message"]) {
    for (const { text: message, level } of PASTED) {
      await page.click(`.quick-card[data-key="${card}"]`);
      await page.waitForFunction(() => document.activeElement.id === "free-text");
      await page.keyboard.insertText(message);
      const sent = page.waitForRequest((request) => request.url().endsWith("/api/analyze"));
      const answered = page.waitForResponse((response) => response.url().endsWith("/api/analyze"));
      await page.click("#understand-button");
      assert.deepEqual((await sent).postDataJSON(), { text: message }, card);
      assert.equal((await (await answered).json()).level, level, `${card}: ${message}`);
      await waitForResult(page);
      assert.equal(await page.getAttribute("#result-panel", "class"), `result-panel ${level}`, `${card}: ${message}`);
    }
  }
  assert.deepEqual(keys, [], "no diagnosis ran");
});

test("the answer asked for last stays, whatever the order in which the answers arrive", async (t) => {
  const slowAnswered = [];
  const { page } = await windowOn(t, (p) =>
    standIn(p, "/api/diagnose", async (request) => {
      const key = new URL(request.url()).searchParams.get("key");
      // Measuring the slowness takes seconds; the internet check answers first.
      if (key === "slow") await sleep(1500);
      if (key === "slow") slowAnswered.push(Date.now());
      return answer({ title: "Clé " + key });
    }),
  );
  await page.click('.situation[data-key="slow"]');
  await page.click('.situation[data-key="internet"]');
  await waitForResult(page, "Clé internet");
  await until(() => slowAnswered.length === 1);
  await sleep(300);
  assert.equal(await text(page, "#result-title"), "Clé internet");

  // Going back home while an answer is awaited keeps the page at home.
  await page.click('.situation[data-key="slow"]');
  await page.click("#again-button");
  await until(() => slowAnswered.length === 2);
  await sleep(300);
  assert.equal(await isShown(page, "#result-panel"), false);
});
