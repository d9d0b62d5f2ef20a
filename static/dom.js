// Small helpers shared by the page's modules.

export const $ = (id) => document.getElementById(id);

/** A server value as display text: strings as they are, nothing for null. */
export function textOf(value) {
  if (typeof value === "string") return value;
  if (value === null || value === undefined) return "";
  return String(value);
}

export function listOf(value) {
  return Array.isArray(value) ? value : [];
}

/** A value read as a record: anything that is not an object counts as an empty one. */
export function recordOf(value) {
  return value && typeof value === "object" && !Array.isArray(value) ? value : {};
}

export function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

/** Writes into the status line under the shown result. */
export function setStatus(text) {
  $("action-status").textContent = text;
}

/** Joins texts as sentences, without doubling a full stop a text already ends with. */
export function joinSentences(parts) {
  return parts
    .filter(Boolean)
    .reduce((joined, part) => (joined ? joined + (/[.!?…]$/.test(joined) ? " " : ". ") + part : part), "");
}

/**
 * Runs `work` with `button` disabled and reading `busyText`, then gives the
 * button its label back, and the keyboard's focus when disabling took it.
 */
export async function withBusyButton(button, busyText, work) {
  const label = button.textContent;
  const focused = document.activeElement === button;
  button.disabled = true;
  button.textContent = busyText;
  try {
    return await work();
  } finally {
    button.disabled = false;
    button.textContent = label;
    if (focused && document.activeElement === document.body) button.focus({ preventScroll: true });
  }
}
