// The share box: a picture of the last result saved as a download, and the
// hand-off to the support site's /verifier page with the result's context.

import { URL_OPENED } from "./actions.js";
import { postJson } from "./api.js";
import { chartBounds, chartValues } from "./charts.js";
import { $, joinSentences, listOf, recordOf, textOf, withBusyButton } from "./dom.js";
import { profile } from "./profile.js";
import { lastResult } from "./result.js";

const CAPTURE_TEXTS = Object.freeze({
  noResult: "Faites d’abord un contrôle.",
  unavailable: "La capture n’est pas disponible sur ce PC.",
  failed: "La capture n’a pas pu être créée.",
  done: "Capture créée. Elle se trouve dans vos téléchargements. Vous pouvez maintenant l’ajouter à votre demande Morvelan.",
  handOffFailed:
    "Je n’ai pas réussi à ouvrir Morvelan automatiquement. Votre diagnostic reste affiché ici ; vous pouvez réessayer dans un instant.",
  footer:
    "Cette image résume uniquement le diagnostic Morvelan Talverine. Elle ne capture pas vos autres fenêtres, mots de passe ou documents.",
});

const SUMMARY_LIMIT = 1400;
const SUMMARY_CHECKS = 6;
const IMAGE_CHECKS = 8;
const IMAGE_CHARTS = 3;
const IMAGE_WIDTH = 1400;
const IMAGE_MAX_HEIGHT = 2600;
const TEXT_WIDTH = 1260;
const RELEASE_DELAY_MS = 1500;
// The advice takes at most 7 lines; each of several guided steps at most 2.
const ADVICE_LINES = 7;
const STEP_LINES = 2;

const CHECK_MARKS = new Map([
  ["bad", { mark: "! ", colour: "#9f2b2b" }],
  ["check", { mark: "? ", colour: "#7a5000" }],
]);
const CHECK_GOOD = { mark: "✓ ", colour: "#15714f" };

// The support site's address, as the server gives it in /api/about.
let supportSite = "";

export function setSupportSite(address) {
  supportSite = address;
}

// ---------------------------------------------------------------------------
// Hand-off

/** The text given to the support site: title, summary and first checks, at most 1400 characters. */
function resultSummaryText(r) {
  const checks = listOf(r.checks)
    .slice(0, SUMMARY_CHECKS)
    .map((raw) => {
      const check = recordOf(raw);
      return textOf(check.label) + ": " + textOf(check.detail);
    })
    .join(" | ");
  const whole = [textOf(r.title), textOf(r.summary), checks].filter(Boolean).join(" — ");
  return [...whole].slice(0, SUMMARY_LIMIT).join("");
}

export function resultContextUrl() {
  const r = recordOf(lastResult);
  const query = new URLSearchParams();
  query.append("source", "talverine");
  query.append("contexte", textOf(r.contextKey) || "aide-pc");
  const summary = resultSummaryText(r);
  if (summary) query.append("resume", summary);
  const trade = textOf(profile.analogy);
  if (trade && trade !== "none") query.append("repere", trade);
  return supportSite + "/verifier?" + query.toString();
}

// Says, as the answers' own url buttons do, that the site was opened.
export async function continueWithMorvelan() {
  const opened = await withBusyButton($("continue-morvelan-button"), "Ouverture…", async () => {
    try {
      return (await postJson("/api/action", { Kind: "url", Value: resultContextUrl() })).ok === true;
    } catch {
      return false;
    }
  });
  $("capture-status").textContent = opened ? URL_OPENED : CAPTURE_TEXTS.handOffFailed;
}

// ---------------------------------------------------------------------------
// Picture

/**
 * Draws `text` word by word in lines at most `width` wide from (x, y), at most
 * `maxLines` of them; gives back the y below the last line drawn.
 */
function wrapCanvasText(ctx, text, x, y, width, lineHeight, maxLines) {
  const lines = [];
  let line = "";
  for (const word of textOf(text).split(/\s+/).filter(Boolean)) {
    const candidate = line ? line + " " + word : word;
    if (!line || ctx.measureText(candidate).width <= width) {
      line = candidate;
    } else {
      lines.push(line);
      line = word;
    }
  }
  if (line) lines.push(line);
  for (const drawn of lines.slice(0, maxLines)) {
    ctx.fillText(drawn, x, y);
    y += lineHeight;
  }
  return y;
}

function drawText(ctx, font, colour, text, x, y) {
  ctx.font = font;
  ctx.fillStyle = colour;
  ctx.fillText(text, x, y);
}

function drawWrapped(ctx, font, colour, text, x, y, lineHeight, maxLines, width = TEXT_WIDTH) {
  ctx.font = font;
  ctx.fillStyle = colour;
  return wrapCanvasText(ctx, text, x, y, width, lineHeight, maxLines);
}

function drawChecks(ctx, checks, y) {
  drawText(ctx, "bold 27px Arial", "#123a61", "Contrôles effectués", 70, y);
  y += 40;
  for (const raw of checks) {
    const check = recordOf(raw);
    const look = CHECK_MARKS.get(check.status) || CHECK_GOOD;
    drawText(ctx, "bold 22px Arial", look.colour, look.mark + (textOf(check.label) || "Contrôle"), 80, y);
    y = drawWrapped(ctx, "20px Arial", "#566f82", check.detail, 110, y + 28, 28, 2, 1180) + 15;
  }
  return y;
}

function drawChart(ctx, raw, y0) {
  const chart = recordOf(raw);
  const values = chartValues(chart);
  if (values.length === 0) return y0 + 30;
  const unit = textOf(chart.unit);
  drawText(ctx, "bold 22px Arial", "#123a61", textOf(chart.title) || "Évolution", 70, y0);
  ctx.strokeStyle = "#dce7ed";
  ctx.lineWidth = 1;
  for (const y of [y0 + 34, y0 + 109, y0 + 184]) {
    ctx.beginPath();
    ctx.moveTo(70, y);
    ctx.lineTo(1330, y);
    ctx.stroke();
  }
  const { min, max } = chartBounds(values, unit);
  const span = Math.max(max - min, 0.0001);
  ctx.strokeStyle = "#0b9187";
  ctx.lineWidth = 5;
  const points = values.map((value, i) => [
    values.length === 1 ? 700 : 70 + (i * TEXT_WIDTH) / (values.length - 1),
    y0 + 184 - ((value - min) / span) * 150,
  ]);
  ctx.beginPath();
  points.forEach(([x, y], i) => (i === 0 ? ctx.moveTo(x, y) : ctx.lineTo(x, y)));
  ctx.stroke();
  if (points.length === 1) {
    // A line through one point draws nothing: the value gets a dot instead.
    ctx.fillStyle = "#0b9187";
    ctx.beginPath();
    ctx.arc(points[0][0], points[0][1], 9, 0, 2 * Math.PI);
    ctx.fill();
  }
  const last = "Dernière mesure : " + Math.round(values[values.length - 1]) + unit;
  drawText(ctx, "18px Arial", "#566f82", last, 70, y0 + 214);
  return y0 + 259;
}

/**
 * What to do, as the picture says it: the how text, or else the guided steps
 * that stand in for it, one numbered paragraph each.
 */
function adviceParagraphs(r) {
  const steps = listOf(r.steps).map(recordOf);
  if (steps.length === 0) return textOf(r.how) ? [textOf(r.how)] : [];
  return steps.map((step, i) => i + 1 + ". " + joinSentences([textOf(step.title), textOf(step.text)]));
}

function drawDiagnostic(ctx, r, checks, charts, height) {
  ctx.fillStyle = "#f5f9fb";
  ctx.fillRect(0, 0, IMAGE_WIDTH, height);
  ctx.fillStyle = "#10395f";
  ctx.fillRect(0, 0, IMAGE_WIDTH, 180);
  drawText(ctx, "bold 48px Arial", "#ffffff", "Morvelan Talverine", 70, 82);
  drawText(ctx, "26px Arial", "#ffffff", "Diagnostic créé le " + new Date().toLocaleString("fr-FR"), 70, 130);

  let y = drawWrapped(ctx, "bold 40px Arial", "#123a61", r.title, 70, 245, 48, 3) + 12;
  y = drawWrapped(ctx, "26px Arial", "#445f73", r.summary, 70, y, 36, 6) + 25;
  const advice = adviceParagraphs(r);
  if (advice.length > 0) {
    drawText(ctx, "bold 27px Arial", "#123a61", "Que faire maintenant", 70, y);
    y += 42;
    let linesLeft = ADVICE_LINES;
    for (const paragraph of advice) {
      if (linesLeft === 0) break;
      const lines = advice.length === 1 ? linesLeft : Math.min(linesLeft, STEP_LINES);
      const below = drawWrapped(ctx, "24px Arial", "#445f73", paragraph, 70, y, 34, lines);
      linesLeft -= (below - y) / 34;
      y = below;
    }
    y += 25;
  }
  if (checks.length > 0) y = drawChecks(ctx, checks, y);
  for (const chart of charts) {
    if (y + 245 > height) break;
    y = drawChart(ctx, chart, y);
  }
  drawWrapped(ctx, "20px Arial", "#6a7f90", CAPTURE_TEXTS.footer, 70, height - 90, 28, 3);
}

function saveDownload(blob, name) {
  const address = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = address;
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(address), RELEASE_DELAY_MS);
}

export function exportDiagnosticImage() {
  const status = $("capture-status");
  if (!lastResult) {
    status.textContent = CAPTURE_TEXTS.noResult;
    return;
  }
  const r = lastResult;
  const checks = listOf(r.checks).slice(0, IMAGE_CHECKS);
  const charts = listOf(r.charts).slice(0, IMAGE_CHARTS);
  const height = Math.min(IMAGE_MAX_HEIGHT, 980 + 75 * checks.length + 260 * charts.length);
  const canvas = document.createElement("canvas");
  canvas.width = IMAGE_WIDTH;
  canvas.height = height;
  const ctx = canvas.getContext("2d");
  if (!ctx) {
    status.textContent = CAPTURE_TEXTS.unavailable;
    return;
  }
  drawDiagnostic(ctx, r, checks, charts, height);
  const name = "morvelan-diagnostic-" + (textOf(r.contextKey) || "pc") + ".png";
  try {
    canvas.toBlob((blob) => {
      if (!blob) {
        status.textContent = CAPTURE_TEXTS.failed;
        return;
      }
      saveDownload(blob, name);
      status.textContent = CAPTURE_TEXTS.done;
    }, "image/png");
  } catch {
    status.textContent = CAPTURE_TEXTS.failed;
  }
}
