// The small line charts under an answer. The drawing scales with its card;
// the axis labels are page text beside it, so they keep a legible size at
// every width.

import { $, element, listOf, recordOf, textOf } from "./dom.js";

const SVG_NS = "http://www.w3.org/2000/svg";
const VIEW_WIDTH = 620;
const VIEW_HEIGHT = 180;
const GRID_LINES = [30, 90, 150];

/** The vertical range a chart is drawn on: 0 to 100 for percentages. */
export function chartBounds(values, unit) {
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

/** A chart's finite values, or none. */
export function chartValues(chart) {
  return listOf(chart.values).filter(Number.isFinite);
}

function svgElement(tag, className, attributes) {
  const node = document.createElementNS(SVG_NS, tag);
  if (className) node.setAttribute("class", className);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, String(value));
  return node;
}

export function renderCharts(charts) {
  const grid = $("result-charts");
  grid.replaceChildren();
  for (const raw of charts) {
    const chart = recordOf(raw);
    const values = chartValues(chart);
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

// The labels sit on the top and bottom grid lines, placed in percent of the
// drawing's height so that they follow it as it scales.
function axisLabel(text, y) {
  const label = element("span", "chart-axis-label", text);
  label.style.top = ((y / VIEW_HEIGHT) * 100).toFixed(2) + "%";
  return label;
}

function chartDrawing(title, unit, values) {
  const { min, max } = chartBounds(values, unit);
  const span = Math.max(max - min, 0.0001);
  const rounded = values.map((value) => Math.round(value));
  const drawing = element("div", "chart-drawing");
  const svg = svgElement("svg", "", {
    viewBox: `0 0 ${VIEW_WIDTH} ${VIEW_HEIGHT}`,
    role: "img",
    "aria-label": (title || "Courbe") + " : " + rounded.join(", ") + unit,
  });
  for (const y of GRID_LINES) {
    svg.append(svgElement("line", "chart-grid", { x1: 35, y1: y, x2: 605, y2: y }));
  }
  const points = values.map((value, i) => [
    values.length === 1 ? 320 : 35 + (i * 570) / (values.length - 1),
    150 - ((value - min) / span) * 120,
  ]);
  svg.append(svgElement("polyline", "chart-line", { points: points.map((p) => p.join(",")).join(" ") }));
  // The dots stay visible on the narrowest card; a single value, which has
  // no line to draw, gets a larger one.
  const radius = values.length === 1 ? 11 : 5;
  for (const [x, y] of points) svg.append(svgElement("circle", "chart-dot", { cx: x, cy: y, r: radius }));
  const labels = element("div", "chart-axis");
  labels.setAttribute("aria-hidden", "true");
  labels.append(axisLabel(Math.round(min) + unit, GRID_LINES[2]), axisLabel(Math.round(max) + unit, GRID_LINES[0]));
  drawing.append(svg, labels);
  return drawing;
}
