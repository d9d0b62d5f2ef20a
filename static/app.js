"use strict";
// The window's controller: it speaks only to the local server, through `api`,
// and writes every text it receives as text, never as markup.

const DEFAULT_PROFILE = Object.freeze({
  ageGroup: "prefer-not",
  digitalEase: "some-help",
  guidance: "step-by-step",
  analogy: "none",
  detail: "simple",
  voice: false,
  largeText: false,
  highContrast: false,
  onboarded: false,
});

const DEFAULT_PLACEHOLDER = "Par exemple : mon ordinateur rame… Internet ne marche plus… j’ai reçu un message bizarre…";
const SCAM_PLACEHOLDER =
  "Copiez ici le message, l’e-mail ou le SMS qui vous semble suspect. Ne mettez aucun mot de passe ni code reçu par SMS.";
const MESSAGE_PLACEHOLDER =
  "Copiez ici le message que vous ne comprenez pas. Ne mettez aucun mot de passe ni code reçu par SMS.";
const SAVE_LABEL = "Enregistrer mes préférences";
const SEARCH_LABEL = "Chercher pour moi";
const OPEN_FILE_LABEL = "Ouvrir ce fichier";
const NO_HISTORY = "Aucun contrôle enregistré pour le moment.";

const NOTICES = Object.freeze({
  loading: {
    level: "unknown",
    title: "Je vérifie…",
    summary: "Je regarde uniquement les informations nécessaires. Je ne change rien sur votre ordinateur.",
  },
  requestFailed: {
    level: "unknown",
    title: "Je n’ai pas pu terminer ce contrôle",
    summary: "Cela ne signifie pas qu’il y a une panne.",
    why: "Une information nécessaire n’a pas répondu à temps.",
    how: "Vous pouvez réessayer dans un instant ou choisir une autre aide.",
  },
  emptyText: {
    level: "unknown",
    title: "Dites-moi simplement ce qui vous arrive",
    summary:
      "Écrivez une phrase comme vous la diriez à quelqu’un. Vous n’avez pas besoin de connaître les mots informatiques.",
    how: "Exemple : « mon ordinateur rame », « Internet ne marche plus » ou « j’ai reçu un message bizarre ».",
  },
  noMatch: {
    level: "unknown",
    title: "Je n’ai pas assez d’éléments pour conclure",
    summary: "Je préfère vous demander de préciser plutôt que d’inventer un diagnostic.",
    why: "Votre phrase ne correspond pas encore à une situation que je peux vérifier de façon fiable.",
    how: "Dites ce que vous voyez à l’écran et ce qui ne fonctionne plus, sans chercher les mots techniques.",
  },
  saveFailed: {
    level: "unknown",
    title: "Je n’ai pas pu enregistrer vos préférences",
    summary: "Vous pouvez utiliser le Talverine quand même.",
    how: "Réessayez depuis le bouton ⚙️. Rien n’a été modifié sur votre ordinateur.",
  },
  quitFailed: {
    level: "unknown",
    title: "Je n’ai pas réussi à fermer correctement",
    summary: "Vous pouvez fermer cette fenêtre. Le Talverine se fermera automatiquement plus tard.",
    how: "Rien n’a été modifié sur votre ordinateur.",
  },
  speechUnavailable: {
    level: "unknown",
    title: "La lecture à voix haute n’est pas disponible ici",
    summary: "Vous pouvez continuer à lire normalement.",
    how: "La lecture à voix haute n’est pas disponible dans cette fenêtre. Vous pouvez continuer à lire normalement.",
  },
  actionFailed: {
    level: "unknown",
    title: "Je n’ai pas pu terminer cette action",
    summary: "Rien n’a été modifié sur votre ordinateur.",
    how: "Restez dans Talverine et décrivez-moi ce que vous voyez. Je vous proposerai une autre étape.",
  },
});

function historyNotice(summary) {
  return {
    level: "good",
    title: "Historique sur cet ordinateur",
    summary,
    why: "Cet historique reste local à cet ordinateur.",
    how: "Il sert seulement à retrouver ce que vous avez déjà vérifié.",
  };
}

const EASE_LABELS = new Map([
  ["comfortable", "À l’aise"],
  ["manage", "Autonome"],
  ["some-help", "Aide ponctuelle"],
  ["accompanied", "Accompagnement renforcé"],
]);

const TRADE_LABELS = new Map([
  ["mechanic", "Mécanique"],
  ["btp", "BTP / chantier"],
  ["health", "Santé / soins"],
  ["office", "Bureau"],
  ["commerce", "Commerce"],
  ["teaching", "Enseignement"],
  ["transport", "Transport"],
  ["cooking", "Cuisine"],
  ["garden", "Jardin"],
  ["sport", "Sport"],
]);

const TRADE_PHRASES = new Map([
  ["mechanic", "avec des repères de mécanique"],
  ["btp", "avec des repères de chantier"],
  ["health", "avec des repères de soins"],
  ["office", "avec des repères de bureau"],
  ["commerce", "avec des repères de commerce"],
  ["teaching", "avec des repères d’enseignement"],
  ["transport", "avec des repères de transport"],
  ["cooking", "avec des repères de cuisine"],
  ["garden", "avec des repères de jardin"],
  ["sport", "avec des repères de sport"],
]);

const BADGES = new Map([
  ["good", "RAS pour ce point"],
  ["check", "À regarder"],
  ["danger", "Action conseillée"],
  ["unknown", "Je ne peux pas confirmer"],
]);

// Tried in this order on the lower-cased text; the first match wins, so a
// message that mentions the internet goes to the internet check. The s flag
// lets ".*" run across the lines of a pasted text.
const FREE_TEXT_ROUTES = [
  [/rame|lent|ralenti/s, "slow"],
  [/internet|wifi|wi-fi|réseau/s, "internet"],
  [/imprim/s, "printer"],
  [/plus de son|entend|audio/s, "sound"],
  [/cam[eé]ra/s, "camera"],
  [/micro/s, "microphone"],
  [/manque.*place|stockage|disque plein/s, "storage"],
  [/redémarr|mise à jour|update/s, "update"],
  [/bloqu|fig[eé]/s, "app"],
  [/trop grand|trop petit|[eé]norme|affichage/s, "display"],
  [/retrouve.*fichier|retrouve.*photo|document perdu/s, "file"],
  [/usb|branch/s, "usb"],
  [/sauvegard/s, "backup"],
  [/virus|infect/s, "virus"],
  [/b[eê]tise|cliqu[eé]|pay[eé]|donn[eé].*code/s, "mistake"],
];

const MESSAGE_WORDS = ["arnaque", "sms", "message", "mail", "e-mail", "lien", "banque", "colis", "amende", "urgent", "code"];

const FILE_ROWS_SHOWN = 12;
const HISTORY_LINES_SHOWN = 15;

// ---------------------------------------------------------------------------
// Page state

let profile = { ...DEFAULT_PROFILE };
let lastResult = null;
let lastKey = "";
let lastSpoken = "";
let guidedSteps = [];
let guidedIndex = 0;
let deviceStream = null;
let audioContext = null;
let supportSite = "";
let readingTimer = null;

let stepWaitDone = false;
let stepCountdown = null;
let focusBeforeDialog = null;

// ---------------------------------------------------------------------------
// Small helpers

const $ = (id) => document.getElementById(id);

/** A server value as display text: strings as they are, nothing for null. */
function textOf(value) {
  if (typeof value === "string") return value;
  if (value === null || value === undefined) return "";
  return String(value);
}

function listOf(value) {
  return Array.isArray(value) ? value : [];
}

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function setStatus(text) {
  $("action-status").textContent = text;
}

function postJson(url, body) {
  return api(url, { method: "POST", body: JSON.stringify(body) });
}

// ---------------------------------------------------------------------------
// Server access

/**
 * One request to the local server. Resolves with the JSON body ({} when there
 * is none); rejects with the body's message, or "Réponse indisponible", when
 * the status is not a success.
 */
async function api(url, options = {}) {
  const headers = { "X-Morvelan-Local": "1", "Content-Type": "application/json", ...(options.headers || {}) };
  const response = await fetch(url, { ...options, headers, credentials: "same-origin" });
  let body = null;
  try {
    body = await response.json();
  } catch {
    body = null;
  }
  if (!response.ok) {
    const message = body && typeof body.message === "string" && body.message ? body.message : "Réponse indisponible";
    throw new Error(message);
  }
  return body ?? {};
}

// ---------------------------------------------------------------------------
// Profile, dialog and preview

function mergeProfile(answer) {
  if (!answer || typeof answer !== "object" || Array.isArray(answer)) return;
  for (const key of Object.keys(DEFAULT_PROFILE)) {
    if (Object.hasOwn(answer, key)) profile[key] = answer[key];
  }
}

function applyProfile() {
  const body = document.body;
  body.classList.toggle("large-text", profile.largeText === true);
  body.classList.toggle("high-contrast", profile.highContrast === true);

  const labels = [EASE_LABELS.get(profile.digitalEase), TRADE_LABELS.get(profile.analogy)].filter(Boolean);
  const chip = $("profile-mode");
  chip.textContent = labels.join(" · ");
  chip.hidden = labels.length === 0;

  body.dataset.guidance = textOf(profile.guidance) || "step-by-step";
  body.dataset.analogy = textOf(profile.analogy) || "none";
  body.dataset.ease = textOf(profile.digitalEase) || "some-help";
  updateProfilePreview();
}

function updateProfilePreview() {
  const ease = $("ease-choice").value || profile.digitalEase || DEFAULT_PROFILE.digitalEase;
  const guidance = $("guidance-choice").value || profile.guidance || DEFAULT_PROFILE.guidance;
  const trade = $("analogy-choice").value || profile.analogy || DEFAULT_PROFILE.analogy;
  let text = "Je vous expliquerai ce que j’ai constaté avec des mots simples.";
  if (ease === "accompanied" || guidance === "step-by-step" || guidance === "reassure") {
    text = "Je vous montrerai une seule chose à faire à la fois, puis je vérifierai avec vous.";
  }
  const phrase = TRADE_PHRASES.get(trade);
  if (phrase) text += " Quand cela aide, j’utiliserai " + phrase + ".";
  $("profile-preview-text").textContent = text;
}

/** Selects `value` in a list, or the list's default when it has no such entry. */
function selectValue(select, value, fallback) {
  select.value = textOf(value);
  if (select.value !== textOf(value) || select.value === "") select.value = fallback;
}

function fillProfileForm() {
  selectValue($("age-choice"), profile.ageGroup, DEFAULT_PROFILE.ageGroup);
  selectValue($("ease-choice"), profile.digitalEase, DEFAULT_PROFILE.digitalEase);
  selectValue($("guidance-choice"), profile.guidance, DEFAULT_PROFILE.guidance);
  selectValue($("analogy-choice"), profile.analogy, DEFAULT_PROFILE.analogy);
  const radios = [...document.querySelectorAll('input[name="detail"]')];
  const chosen = radios.find((radio) => radio.value === profile.detail) || radios.find((radio) => radio.value === "simple");
  chosen.checked = true;
  $("voice-choice").checked = profile.voice === true;
  $("large-choice").checked = profile.largeText === true;
  $("contrast-choice").checked = profile.highContrast === true;
  updateProfilePreview();
}

function profileFromForm() {
  const detail = document.querySelector('input[name="detail"]:checked');
  return {
    ageGroup: $("age-choice").value,
    digitalEase: $("ease-choice").value,
    guidance: $("guidance-choice").value,
    analogy: $("analogy-choice").value,
    detail: detail ? detail.value : DEFAULT_PROFILE.detail,
    voice: $("voice-choice").checked,
    largeText: $("large-choice").checked,
    highContrast: $("contrast-choice").checked,
    onboarded: true,
  };
}

// While the dialog is open the page behind it can be neither reached with
// the keyboard nor read by a screen reader.
function setDialogOpen(open) {
  const dialog = $("onboarding");
  if (open && dialog.hidden) focusBeforeDialog = document.activeElement;
  dialog.hidden = !open;
  document.body.classList.toggle("dialog-open", open);
  for (const child of document.body.children) {
    if (child !== dialog && child.tagName !== "SCRIPT") child.inert = open;
  }
  if (open) {
    $("age-choice").focus();
  } else if (focusBeforeDialog && focusBeforeDialog.isConnected && focusBeforeDialog !== document.body) {
    focusBeforeDialog.focus();
  }
}

function openSettings() {
  fillProfileForm();
  setDialogOpen(true);
}

function closeSettings() {
  if (profile.onboarded === true) setDialogOpen(false);
}

async function savePreferences() {
  const button = $("start-button");
  button.disabled = true;
  button.textContent = "Enregistrement…";
  profile = profileFromForm();
  try {
    mergeProfile(await postJson("/api/profile", profile));
    applyProfile();
    setDialogOpen(false);
    loadDashboard();
    if (lastKey) {
      const key = lastKey;
      setTimeout(() => run(key), 120);
    } else {
      $("free-text").focus();
    }
  } catch {
    showResult(NOTICES.saveFailed);
  } finally {
    button.disabled = false;
    button.textContent = SAVE_LABEL;
  }
}

// ---------------------------------------------------------------------------
// Dashboard

async function loadDashboard() {
  const title = $("dashboard-title");
  const summary = $("dashboard-summary");
  const cards = $("dashboard-cards");
  title.textContent = "Je regarde quelques points simples…";
  summary.textContent = "Je ne change rien sur votre ordinateur.";
  cards.replaceChildren(element("p", "dashboard-loading", "Vérification en cours…"));
  try {
    const snapshot = await api("/api/dashboard");
    title.textContent = textOf(snapshot.headline) || "Bilan disponible";
    summary.textContent = textOf(snapshot.summary);
    cards.replaceChildren(...listOf(snapshot.items).map(dashboardCard));
  } catch {
    title.textContent = "Je n’ai pas pu faire le petit bilan automatique";
    summary.textContent = "Vous pouvez quand même choisir ce qui vous arrive ci-dessous.";
    cards.replaceChildren();
  }
}

function dashboardCard(item) {
  item = item && typeof item === "object" ? item : {};
  const card = element("button", "dashboard-card " + (textOf(item.status) || "good"));
  card.type = "button";
  const icon = element("span", "dashboard-card-icon", textOf(item.icon) || "✓");
  icon.setAttribute("aria-hidden", "true");
  const text = element("span", "dashboard-card-text");
  text.append(element("strong", "", textOf(item.title) || "Contrôle"), element("small", "", textOf(item.summary)));
  card.append(icon, text);
  const key = textOf(item.key) || "health";
  card.addEventListener("click", () => run(key));
  return card;
}

// ---------------------------------------------------------------------------
// Asking: entry buttons, free text, diagnoses and analyses

function prepareTextInput(kind) {
  $("result-panel").hidden = true;
  const box = $("free-text");
  box.placeholder = kind === "scam" ? SCAM_PLACEHOLDER : MESSAGE_PLACEHOLDER;
  box.scrollIntoView({ behavior: "smooth", block: "center" });
  setTimeout(() => box.focus({ preventScroll: true }), 250);
}

function onEntryButton(key) {
  if (key === "message" || key === "scam") prepareTextInput(key);
  else run(key);
}

async function run(key) {
  if (!key.startsWith("guide-")) lastKey = key;
  showResult(NOTICES.loading, true);
  try {
    showResult(await api("/api/diagnose?key=" + encodeURIComponent(key)));
  } catch {
    showResult(NOTICES.requestFailed);
  }
}

function routeFreeText(lowered) {
  for (const [pattern, key] of FREE_TEXT_ROUTES) {
    if (pattern.test(lowered)) return key;
  }
  return "";
}

async function analyzeFreeText() {
  const text = $("free-text").value.trim();
  if (!text) {
    showResult(NOTICES.emptyText);
    return;
  }
  const lowered = text.toLowerCase();
  const key = routeFreeText(lowered);
  if (key) {
    run(key);
    return;
  }
  if (!MESSAGE_WORDS.some((word) => lowered.includes(word))) {
    showResult(NOTICES.noMatch);
    return;
  }
  showResult(NOTICES.loading, true);
  try {
    showResult(await postJson("/api/analyze", { text }));
  } catch {
    showResult(NOTICES.requestFailed);
  }
}

function clearFreeText() {
  const box = $("free-text");
  box.value = "";
  box.placeholder = DEFAULT_PLACEHOLDER;
  box.focus();
}

function backHome() {
  $("result-panel").hidden = true;
  stopDeviceTest();
  stopStepCountdown();
  guidedSteps = [];
  guidedIndex = 0;
  $("guided-steps").hidden = true;
  lastKey = "";
  window.scrollTo({ top: 0, behavior: "smooth" });
  $("free-text").focus({ preventScroll: true });
}

// ---------------------------------------------------------------------------
// Showing a result

function showResult(r, loading = false) {
  r = r && typeof r === "object" ? r : {};
  const level = textOf(r.level);
  const steps = listOf(r.steps);
  const panel = $("result-panel");

  panel.className = "result-panel " + (level || "unknown");
  panel.hidden = false;

  $("result-badge").textContent = loading ? "Vérification en cours" : BADGES.get(level) || "Résultat";

  $("result-title").textContent = textOf(r.title);
  $("result-summary").textContent = textOf(r.summary);

  const hint = textOf(r.profileHint);
  const why = textOf(r.why);
  const how = textOf(r.how);
  $("result-profile-hint").textContent = hint;
  $("profile-hint-box").hidden = !hint;
  $("result-why").textContent = why;
  $("why-box").hidden = !why;
  $("result-how").textContent = how;
  $("how-box").hidden = !how || steps.length > 0;

  guidedSteps = steps;
  guidedIndex = 0;
  $("guided-steps").classList.remove("completed");
  renderGuidedStep();

  $("file-search-panel").hidden = true;
  $("file-search-results").replaceChildren();
  stopDeviceTest();

  const checks = listOf(r.checks);
  const charts = listOf(r.charts);
  renderChecks(checks);
  renderCharts(charts);

  if (!loading) lastResult = r;

  const contextKey = textOf(r.contextKey);
  const share = $("diagnostic-share");
  share.hidden = loading || !((contextKey && contextKey !== "message") || charts.length > 0 || checks.length > 0);
  if (!share.hidden) $("capture-status").textContent = "";

  renderActions(listOf(r.actions), steps.length > 0);

  const technical = textOf(r.technical);
  $("result-technical").textContent = technical;
  $("technical-details").hidden = !(profile.detail === "technical" && technical);

  lastSpoken = spokenText(r);
  $("speak-button").hidden = loading || profile.voice !== true;
  scheduleReading(loading || r === NOTICES.speechUnavailable);

  panel.scrollIntoView({ behavior: "smooth", block: "start" });
}

function renderActions(actions, hasSteps) {
  const row = $("result-actions");
  row.replaceChildren();
  const stepsFirst = profile.digitalEase === "accompanied" && hasSteps;
  row.hidden = stepsFirst;
  setStatus(stepsFirst ? "Je vous montre d’abord une seule étape à la fois." : "");
  for (const action of actions) {
    const item = action && typeof action === "object" ? action : {};
    const label = textOf(item.label);
    const button = element("button", "", label);
    button.type = "button";
    button.addEventListener("click", () => doAction(item, button, label));
    row.append(button);
  }
}

/** What reading aloud says for a result: never the checks, charts or steps. */
function spokenText(r) {
  const parts = [textOf(r.title), textOf(r.summary)];
  if (textOf(r.profileHint)) parts.push("Avec vos repères : " + textOf(r.profileHint));
  if (textOf(r.why)) parts.push("Pourquoi : " + textOf(r.why));
  if (textOf(r.how)) parts.push("Que faire : " + textOf(r.how));
  return parts.filter(Boolean).join(". ");
}

// ---------------------------------------------------------------------------
// Guided steps

function stopStepCountdown() {
  if (stepCountdown !== null) clearInterval(stepCountdown);
  stepCountdown = null;
}

function renderGuidedStep() {
  stopStepCountdown();
  const box = $("guided-steps");
  if (guidedSteps.length === 0) {
    box.hidden = true;
    $("result-actions").hidden = false;
    return;
  }
  guidedIndex = Math.min(Math.max(guidedIndex, 0), guidedSteps.length - 1);
  const step = stepAt(guidedIndex);
  const last = guidedIndex === guidedSteps.length - 1;
  box.hidden = false;
  $("guided-step-count").textContent = "Étape " + (guidedIndex + 1) + " sur " + guidedSteps.length;
  $("guided-step-title").textContent = textOf(step.title) || "Une chose à la fois";
  $("guided-step-text").textContent = textOf(step.text);
  const hint = textOf(step.hint);
  $("guided-step-hint").textContent = hint;
  $("guided-step-hint").hidden = !hint;
  const button = $("guided-step-button");
  button.disabled = false;
  button.textContent = textOf(step.button) || (last ? "J’ai compris" : "C’est fait");
  stepWaitDone = false;
}

function stepAt(index) {
  const step = guidedSteps[index];
  return step && typeof step === "object" ? step : {};
}

function onStepButton() {
  if (guidedSteps.length === 0) return;
  const seconds = Math.floor(Number(stepAt(guidedIndex).waitSeconds)) || 0;
  if (seconds > 0 && !stepWaitDone) {
    startStepCountdown(seconds);
    return;
  }
  stepWaitDone = false;
  if (guidedIndex < guidedSteps.length - 1) {
    guidedIndex += 1;
    renderGuidedStep();
    return;
  }
  finishGuidedSteps();
}

// The wait starts when the user says the step is done, and it belongs to that
// step: drawing another step or result stops it.
function startStepCountdown(seconds) {
  const button = $("guided-step-button");
  let left = seconds;
  button.disabled = true;
  button.textContent = "Attendez " + left + " s";
  stopStepCountdown();
  stepCountdown = setInterval(() => {
    left -= 1;
    if (left > 0) {
      button.textContent = "Attendez " + left + " s";
      return;
    }
    stopStepCountdown();
    button.disabled = false;
    button.textContent = "Continuer";
    stepWaitDone = true;
  }, 1000);
}

function finishGuidedSteps() {
  $("guided-steps").classList.add("completed");
  const button = $("guided-step-button");
  button.textContent = "Étapes terminées";
  button.disabled = true;
  const row = $("result-actions");
  row.hidden = false;
  if (row.children.length > 0) {
    setStatus("Vous pouvez maintenant choisir la suite juste en dessous.");
    row.scrollIntoView({ behavior: "smooth", block: "center" });
  }
}

// ---------------------------------------------------------------------------
// Checks and charts

const CHECK_ICONS = new Map([
  ["good", "✓"],
  ["check", "?"],
  ["bad", "!"],
]);

function renderChecks(checks) {
  const list = $("result-checks");
  list.replaceChildren();
  for (const raw of checks) {
    const check = raw && typeof raw === "object" ? raw : {};
    const status = check.status === "bad" || check.status === "check" ? check.status : "good";
    const line = element("li", "result-check " + status);
    const icon = element("span", "result-check-icon", CHECK_ICONS.get(status));
    icon.setAttribute("aria-hidden", "true");
    const text = element("span", "result-check-text");
    text.append(element("strong", "", textOf(check.label) || "Contrôle"), element("span", "", textOf(check.detail)));
    line.append(icon, text);
    list.append(line);
  }
  list.hidden = checks.length === 0;
}

/** The vertical range a chart is drawn on: 0 to 100 for percentages. */
function chartBounds(values, unit) {
  if (unit.includes("%")) return { min: 0, max: 100 };
  let min = Math.min(...values);
  let max = Math.max(...values);
  if (min === max) {
    min = Math.max(0, min - 10);
    max += 10;
  }
  const pad = Math.max(5, (max - min) * 0.2);
  return { min: Math.max(0, min - pad), max: max + pad };
}

const SVG_NS = "http://www.w3.org/2000/svg";

function svgElement(tag, className, attributes) {
  const node = document.createElementNS(SVG_NS, tag);
  if (className) node.setAttribute("class", className);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, String(value));
  return node;
}

function renderCharts(charts) {
  const grid = $("result-charts");
  grid.replaceChildren();
  for (const raw of charts) {
    const chart = raw && typeof raw === "object" ? raw : {};
    const values = listOf(chart.values).filter(Number.isFinite);
    if (values.length === 0) continue;
    grid.append(chartCard(textOf(chart.title), textOf(chart.unit), values));
  }
  grid.hidden = grid.children.length === 0;
}

function chartCard(title, unit, values) {
  const card = element("div", "diagnostic-chart");
  const head = element("div", "diagnostic-chart-head");
  head.append(
    element("strong", "", title || "Évolution observée"),
    element("span", "", "Dernière mesure : " + Math.round(values[values.length - 1]) + unit),
  );
  card.append(head, chartDrawing(title, unit, values));
  return card;
}

function chartDrawing(title, unit, values) {
  const { min, max } = chartBounds(values, unit);
  const span = Math.max(max - min, 0.0001);
  const rounded = values.map((value) => Math.round(value));
  const svg = svgElement("svg", "", {
    viewBox: "0 0 620 180",
    role: "img",
    "aria-label": (title || "Courbe") + " : " + rounded.join(", ") + unit,
  });
  for (const y of [30, 90, 150]) {
    svg.append(svgElement("line", "chart-grid", { x1: 35, y1: y, x2: 605, y2: y }));
  }
  const points = values.map((value, i) => [
    values.length === 1 ? 320 : 35 + (i * 570) / (values.length - 1),
    150 - ((value - min) / span) * 120,
  ]);
  svg.append(svgElement("polyline", "chart-line", { points: points.map((p) => p.join(",")).join(" ") }));
  for (const [x, y] of points) svg.append(svgElement("circle", "chart-dot", { cx: x, cy: y, r: 4 }));
  const low = svgElement("text", "chart-axis-label", { x: 2, y: 154 });
  low.textContent = Math.round(min) + unit;
  const high = svgElement("text", "chart-axis-label", { x: 2, y: 34 });
  high.textContent = Math.round(max) + unit;
  svg.append(low, high);
  return svg;
}

// ---------------------------------------------------------------------------
// Answer buttons

// Kinds the page handles itself; every other kind is the server's to act on.
const LOCAL_ACTIONS = new Map([
  ["file-search", (value) => openFileSearch(value)],
  ["local-large-text", () => enlargeText()],
  ["compose", (value) => prepareTextInput(value || "message")],
  ["guide", (value) => run("guide-" + value)],
  ["diagnose", (value) => run(value || "health")],
  ["sound-test", () => playSoundTest()],
  ["camera-test", () => testCamera()],
  ["microphone-test", () => testMicrophone()],
  ["print-test", () => printTestPage()],
  ["security-scan", (value, button) => startSecurityScan(button)],
]);

async function doAction(action, button, label) {
  const kind = textOf(action.kind);
  const value = textOf(action.value);
  const local = LOCAL_ACTIONS.get(kind);
  if (local) {
    local(value, button);
    return;
  }
  button.disabled = true;
  button.textContent = "Ouverture…";
  try {
    const answer = await postJson("/api/action", { Kind: kind, Value: value });
    if (answer.ok === true) {
      setStatus(kind === "url" ? "Morvelan a été ouvert dans votre navigateur." : "Action terminée.");
    } else {
      showResult(NOTICES.actionFailed);
    }
  } catch {
    showResult(NOTICES.actionFailed);
  } finally {
    button.disabled = false;
    button.textContent = label;
  }
}

async function enlargeText() {
  profile.largeText = true;
  applyProfile();
  fillProfileForm();
  setStatus("Le texte de Talverine est maintenant plus grand.");
  try {
    mergeProfile(await postJson("/api/profile", { ...profile, onboarded: true }));
  } catch {
    // The text is larger on screen all the same; the next save keeps it.
  }
}

// ---------------------------------------------------------------------------
// File search

function openFileSearch(value) {
  const panel = $("file-search-panel");
  panel.hidden = false;
  const field = $("file-search-query");
  field.value = value;
  field.focus({ preventScroll: true });
  panel.scrollIntoView({ behavior: "smooth", block: "center" });
}

function searchNote(text) {
  return element("p", "tool-note", text);
}

async function doFileSearch() {
  const query = $("file-search-query").value.trim();
  const results = $("file-search-results");
  if ([...query].length < 2) {
    results.replaceChildren(searchNote("Écrivez au moins deux lettres ou un mot."));
    return;
  }
  const button = $("file-search-button");
  button.disabled = true;
  button.textContent = "Je cherche…";
  results.replaceChildren(searchNote("Je regarde seulement les noms de fichiers dans vos dossiers personnels…"));
  try {
    const answer = await postJson("/api/files/search", { query });
    if (answer.ok !== true) throw new Error("Réponse indisponible");
    showFileHits(listOf(answer.hits));
  } catch {
    results.replaceChildren(searchNote("Je n’ai pas pu terminer cette recherche. Aucun fichier n’a été modifié."));
  } finally {
    button.disabled = false;
    button.textContent = SEARCH_LABEL;
  }
}

function showFileHits(hits) {
  const results = $("file-search-results");
  if (hits.length === 0) {
    const note = searchNote("");
    note.append(
      element("strong", "", "Je n’ai rien trouvé avec ce mot."),
      element("br"),
      "Essayez un autre mot dont vous vous souvenez.",
    );
    results.replaceChildren(note);
    return;
  }
  const s = hits.length > 1 ? "s" : "";
  const count = searchNote(
    "J’ai trouvé " + hits.length + " fichier" + s + " possible" + s + ". Ouvrez seulement celui que vous reconnaissez.",
  );
  results.replaceChildren(count, ...hits.slice(0, FILE_ROWS_SHOWN).map(fileHitRow));
}

function fileHitRow(raw) {
  const hit = raw && typeof raw === "object" ? raw : {};
  const row = element("div", "file-hit");
  const text = element("div", "file-hit-text");
  const modified = textOf(hit.modified);
  const where = (textOf(hit.folder) || "Dossier personnel") + (modified ? " · modifié le " + modified : "");
  text.append(element("strong", "", textOf(hit.name)), element("small", "", where));
  const button = element("button", "secondary compact", OPEN_FILE_LABEL);
  button.type = "button";
  button.addEventListener("click", () => openFileHit(textOf(hit.path), button));
  row.append(text, button);
  return row;
}

async function openFileHit(path, button) {
  button.disabled = true;
  button.textContent = "Ouverture…";
  try {
    const answer = await postJson("/api/files/open", { path });
    setStatus(answer.ok === true ? "Le fichier choisi a été ouvert." : "Je n’ai pas réussi à ouvrir ce fichier.");
  } catch {
    setStatus("Je n’ai pas réussi à ouvrir ce fichier.");
  } finally {
    button.disabled = false;
    button.textContent = OPEN_FILE_LABEL;
  }
}

// ---------------------------------------------------------------------------
// Reading aloud

// A result is read a moment after it is drawn; a newer result drops the
// pending reading so that a loading notice never has a stale one read over it.
function scheduleReading(silent) {
  if (readingTimer !== null) clearTimeout(readingTimer);
  readingTimer = null;
  if (silent || profile.voice !== true) return;
  readingTimer = setTimeout(() => {
    readingTimer = null;
    speakResult();
  }, 250);
}

function speakResult() {
  const synthesis = window.speechSynthesis;
  if (!lastSpoken || !synthesis || typeof SpeechSynthesisUtterance !== "function") {
    // Shown without reading, so it cannot ask for itself again.
    showResult(NOTICES.speechUnavailable);
    return;
  }
  synthesis.cancel();
  const utterance = new SpeechSynthesisUtterance(lastSpoken);
  utterance.lang = "fr-FR";
  synthesis.speak(utterance);
}

// ---------------------------------------------------------------------------
// History and quitting

function historyLine(entry) {
  const item = entry && typeof entry === "object" ? entry : {};
  const at = new Date(textOf(item.at));
  const when = Number.isNaN(at.getTime()) ? textOf(item.at) : at.toLocaleString("fr-FR");
  return when + " — " + textOf(item.result);
}

async function showHistory() {
  try {
    const entries = listOf(await api("/api/history"));
    const lines = entries.slice().reverse().slice(0, HISTORY_LINES_SHOWN).map(historyLine);
    showResult(historyNotice(lines.length > 0 ? lines.join("\n") : NO_HISTORY));
  } catch {
    showResult(NOTICES.requestFailed);
  }
}

function closedPage() {
  const shell = element("main", "shell");
  const hero = element("section", "hero");
  hero.append(element("h1", "hero-title", "Morvelan Talverine est fermé."), element("p", "hero-lead", "Vous pouvez fermer cette fenêtre."));
  shell.append(hero);
  return shell;
}

async function quit() {
  const button = $("quit-button");
  button.disabled = true;
  try {
    await postJson("/api/quit", {});
    stopDeviceTest();
    stopStepCountdown();
    document.body.replaceChildren(closedPage());
  } catch {
    button.disabled = false;
    showResult(NOTICES.quitFailed);
  }
}

// ---------------------------------------------------------------------------
// Start-up

async function loadVersion() {
  try {
    const about = await api("/api/about");
    supportSite = textOf(about.supportSite);
    if (textOf(about.version)) $("version").textContent = "Version " + textOf(about.version);
  } catch {
    // The footer simply shows no version.
  }
}

function bindPage() {
  for (const button of document.querySelectorAll("[data-key]")) {
    button.addEventListener("click", () => onEntryButton(button.dataset.key));
  }
  $("settings-button").addEventListener("click", openSettings);
  $("close-settings-button").addEventListener("click", closeSettings);
  $("onboarding").addEventListener("keydown", (event) => {
    if (event.key === "Escape") closeSettings();
  });
  $("start-button").addEventListener("click", savePreferences);
  for (const id of ["ease-choice", "guidance-choice", "analogy-choice", "voice-choice", "large-choice", "contrast-choice"]) {
    $(id).addEventListener("change", updateProfilePreview);
  }
  for (const radio of document.querySelectorAll('input[name="detail"]')) {
    radio.addEventListener("change", updateProfilePreview);
  }
  $("history-button").addEventListener("click", showHistory);
  $("quit-button").addEventListener("click", quit);
  $("dashboard-refresh").addEventListener("click", loadDashboard);
  $("understand-button").addEventListener("click", analyzeFreeText);
  $("free-text").addEventListener("keydown", (event) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      analyzeFreeText();
    }
  });
  $("clear-button").addEventListener("click", clearFreeText);
  $("again-button").addEventListener("click", backHome);
  $("guided-step-button").addEventListener("click", onStepButton);
  $("file-search-button").addEventListener("click", doFileSearch);
  $("file-search-query").addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      doFileSearch();
    }
  });
  $("device-test-close").addEventListener("click", stopDeviceTest);
  $("speak-button").addEventListener("click", speakResult);
  $("capture-button").addEventListener("click", exportDiagnosticImage);
  $("continue-morvelan-button").addEventListener("click", continueWithMorvelan);
  $("update-button").addEventListener("click", installUpdate);
}

async function load() {
  bindPage();
  try {
    mergeProfile(await api("/api/profile"));
  } catch {
    // The defaults stay.
  }
  applyProfile();
  fillProfileForm();
  if (profile.onboarded !== true) setDialogOpen(true);
  loadVersion();
  loadDashboard();
  checkUpdate();
}

load();
