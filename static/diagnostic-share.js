"use strict";
// The share box: a picture of the last result saved as a download, and the
// hand-off to the support site's /verifier page with the result's context.
// Shares the page's scope with app.js ($, lastResult, profile, textOf, listOf,
// postJson, chartBounds, supportSite).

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

const CHECK_MARKS = new Map([
  ["bad", { mark: "! ", colour: "#9f2b2b" }],
  ["check", { mark: "? ", colour: "#7a5000" }],
]);
const CHECK_GOOD = { mark: "✓ ", colour: "#15714f" };

// ---------------------------------------------------------------------------
// Hand-off

/** The text given to the support site: title, summary and first checks, at most 1400 characters. */
function resultSummaryText(r) {
  const checks = listOf(r.checks)
    .slice(0, SUMMARY_CHECKS)
    .map((raw) => {
      const check = raw && typeof raw === "object" ? raw : {};
      return textOf(check.label) + ": " + textOf(check.detail);
    })
    .join(" | ");
  const whole = [textOf(r.title), textOf(r.summary), checks].filter(Boolean).join(" — ");
  return [...whole].slice(0, SUMMARY_LIMIT).join("");
}

function resultContextUrl() {
  const r = lastResult && typeof lastResult === "object" ? lastResult : {};
  const query = new URLSearchParams();
  query.append("source", "talverine");
  query.append("contexte", textOf(r.contextKey) || "aide-pc");
  const summary = resultSummaryText(r);
  if (summary) query.append("resume", summary);
  const trade = textOf(profile.analogy);
  if (trade && trade !== "none") query.append("repere", trade);
  return supportSite + "/verifier?" + query.toString();
}

async function continueWithMorvelan() {
  const button = $("continue-morvelan-button");
  const label = button.textContent;
  button.disabled = true;
  button.textContent = "Ouverture…";
  try {
    const answer = await postJson("/api/action", { Kind: "url", Value: resultContextUrl() });
    if (answer.ok !== true) $("capture-status").textContent = CAPTURE_TEXTS.handOffFailed;
  } catch {
    $("capture-status").textContent = CAPTURE_TEXTS.handOffFailed;
  } finally {
    button.disabled = false;
    button.textContent = label;
  }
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
    const check = raw && typeof raw === "object" ? raw : {};
    const look = CHECK_MARKS.get(check.status) || CHECK_GOOD;
    drawText(ctx, "bold 22px Arial", look.colour, look.mark + (textOf(check.label) || "Contrôle"), 80, y);
    y = drawWrapped(ctx, "20px Arial", "#566f82", check.detail, 110, y + 28, 28, 2, 1180) + 15;
  }
  return y;
}

function drawChart(ctx, raw, y0) {
  const chart = raw && typeof raw === "object" ? raw : {};
  const values = listOf(chart.values).filter(Number.isFinite);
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
  ctx.beginPath();
  values.forEach((value, i) => {
    const x = values.length === 1 ? 700 : 70 + (i * TEXT_WIDTH) / (values.length - 1);
    const y = y0 + 184 - ((value - min) / span) * 150;
    if (i === 0) ctx.moveTo(x, y);
    else ctx.lineTo(x, y);
  });
  ctx.stroke();
  const last = "Dernière mesure : " + Math.round(values[values.length - 1]) + unit;
  drawText(ctx, "18px Arial", "#566f82", last, 70, y0 + 214);
  return y0 + 259;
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
  if (textOf(r.how)) {
    drawText(ctx, "bold 27px Arial", "#123a61", "Que faire maintenant", 70, y);
    y = drawWrapped(ctx, "24px Arial", "#445f73", r.how, 70, y + 42, 34, 7) + 25;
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

function exportDiagnosticImage() {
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
