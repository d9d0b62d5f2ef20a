// The one way to the local server.

const SESSION_REFRESH_MS = 10 * 60 * 1000;

/**
 * One request to the local server. Resolves with the JSON body ({} when there
 * is none); rejects with the body's message, or "Réponse indisponible", when
 * the status is not a success.
 */
export async function api(url, options = {}) {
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

export function postJson(url, body) {
  return api(url, { method: "POST", body: JSON.stringify(body) });
}

// The server renews the session cookie on each answer it gates: a quiet
// request now and then keeps an open window signed in while it sits idle.
// Gives the function that ends it.
export function keepSessionAlive() {
  const timer = setInterval(() => api("/api/about").catch(() => {}), SESSION_REFRESH_MS);
  return () => clearInterval(timer);
}
