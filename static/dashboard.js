// The small health summary at the top of the page: four cards, each a way
// into its diagnosis.

import { api } from "./api.js";
import { $, element, listOf, recordOf, textOf } from "./dom.js";
import { endTextIntent, run } from "./routing.js";

export async function loadDashboard() {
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

function dashboardCard(raw) {
  const item = recordOf(raw);
  const card = element("button", "dashboard-card " + (textOf(item.status) || "good"));
  card.type = "button";
  const icon = element("span", "dashboard-card-icon", textOf(item.icon) || "✓");
  icon.setAttribute("aria-hidden", "true");
  const text = element("span", "dashboard-card-text");
  text.append(element("strong", "", textOf(item.title) || "Contrôle"), element("small", "", textOf(item.summary)));
  card.append(icon, text);
  const key = textOf(item.key) || "health";
  card.addEventListener("click", () => {
    endTextIntent();
    run(key);
  });
  return card;
}
