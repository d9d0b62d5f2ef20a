// The notices the page writes itself, shaped like the server's answers.

export const NOTICES = Object.freeze({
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
  actionFailed: {
    level: "unknown",
    title: "Je n’ai pas pu terminer cette action",
    summary: "Rien n’a été modifié sur votre ordinateur.",
    how: "Restez dans Talverine et décrivez-moi ce que vous voyez. Je vous proposerai une autre étape.",
  },
});

export function historyNotice(summary) {
  return {
    level: "good",
    title: "Historique sur cet ordinateur",
    summary,
    why: "Cet historique reste local à cet ordinateur.",
    how: "Il sert seulement à retrouver ce que vous avez déjà vérifié.",
  };
}
