/*
 * Tests diagnose, which maps a situation key to an answer. Keys in the fixed table must return
 * exactly what fixedAnswer gives and must never touch the probes. Unknown keys, including near
 * misses, get one fallback, and fixedAnswer returns nullopt for them. Each measuring key must give
 * the same Result as calling its diag function directly. The UntouchedProbes class turns any probe
 * call into a test failure. The Settings host and port feed the support links inside the fixed
 * answers.
 */
#include "diagnostics/dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/backup.h"
#include "diagnostics/fixed_answers.h"
#include "diagnostics/internet_check.h"
#include "diagnostics/processes.h"
#include "diagnostics/slowness.h"
#include "diagnostics/storage.h"
#include "fake_probes.h"

namespace talverine {
namespace {

// The port 8443 is not the default, so it appears in the links as "localhost:8443". The
// reachability target is only read by the measuring keys.
Settings supportOnLoopback() {
  Settings s;
  s.supportHost = "localhost";
  s.supportPort = 8443;
  s.reachabilityTarget = "127.0.0.1";
  return s;
}

// The keys tested here need no measurement: any question to the machine is a fault.
class UntouchedProbes final : public Probes {
 public:
  // Each override returns the Error from asked(), so the fixed-answer code still receives a value
  // while the failure is recorded.
  Expected<platform::MemoryStatus> memoryStatus() override { return asked(); }
  Expected<platform::DiskSpace> diskSpace() override { return asked(); }
  Expected<platform::SystemTimes> systemTimes() override { return asked(); }
  Expected<platform::InterfaceList> networkInterfaces() override { return asked(); }
  // ConnectTiming is built from the error and a default-constructed second member.
  ConnectTiming tcpConnect(const std::string&, int, std::chrono::milliseconds) override { return {asked(), {}}; }
  Status resolveHost(const std::string&, std::chrono::milliseconds) override { return asked(); }
  // processList has no error channel, so only the ADD_FAILURE inside asked() reports the call, and
  // an empty list is returned.
  std::vector<platform::ProcessMemory> processList() override {
    (void)asked();  // only the failure counts
    return {};
  }
  Expected<platform::ProviderHealth> securityProviderHealth(uint32_t) override { return asked(); }
  void pause(std::chrono::milliseconds) override { (void)asked(); }

 private:
  // ADD_FAILURE records a non-fatal failure, so the test goes on and can still report which key
  // caused the call.
  Error asked() {
    ADD_FAILURE() << "the machine was measured";
    return Error{"mesure inattendue"};
  }
};

// Only level, title, summary, why and actions are set. Every other Result field keeps its default,
// so comparing with it also checks that fixed answers leave those fields empty.
Result fixed(const char* level, const char* title, const char* summary, const char* why, std::vector<Action> actions) {
  Result r;
  r.level = level;
  r.title = title;
  r.summary = summary;
  r.why = why;
  r.actions = std::move(actions);
  return r;
}

// Tests may change settings before calling run. The probes are always the untouched kind, so every
// key sent through this fixture must answer without measuring.
class Dispatcher : public ::testing::Test {
 protected:
  // A default Profile is passed, so no detail level is asked for.
  Result run(const std::string& key) { return diagnose(key, Profile{}, probes, settings); }

  Settings settings = supportOnLoopback();
  UntouchedProbes probes;
};

// Each case is checked twice, through diagnose and through fixedAnswer, with the same expected
// Result. The dispatcher must add nothing to a fixed answer.
TEST_F(Dispatcher, FixedAnswersCarryTheirTextsAndButtonsExactly) {
  // The context suffix is not always the key: display uses "affichage", scam uses
  // "message-suspect" and mistake uses "erreur".
  const std::string site = "https://localhost:8443/verifier?source=talverine&contexte=";
  const std::vector<std::pair<std::string, Result>> cases = {
      {"internet-box",
       fixed("check", "On redémarre la box ensemble",
             "Je vous guide une étape à la fois. Vous n’avez aucun menu à chercher.",
             "Si aucun appareil n’a Internet, la box ou la connexion du fournisseur est une cause probable.",
             {{"Recontrôler Internet après le redémarrage", "diagnose", "internet"}})},
      {"internet-pc", fixed("check", "Le problème semble limité à cet ordinateur",
                            "Puisqu’un autre appareil a Internet, la box fonctionne probablement.",
                            "Cela permet d’éviter de redémarrer inutilement toute la connexion.",
                            {{"Recontrôler avec moi", "diagnose", "internet"},
                             {"Continuer avec Morvelan", "url", site + "internet-pc"}})},
      {"printer", fixed("unknown", "On vérifie l’imprimante ensemble",
                        "Talverine vous guide ici, puis vous pouvez lancer une page de test.",
                        "Une imprimante peut être simplement éteinte, manquer de papier ou attendre une action.",
                        {{"Imprimer une page de test", "print-test", ""}})},
      {"sound", fixed("unknown", "On teste le son ici", "Je peux jouer un son de test dans Talverine.",
                      "S’il est audible, les haut-parleurs et la sortie audio fonctionnent au moins pour Talverine.",
                      {{"Jouer un son de test", "sound-test", ""}})},
      {"camera",
       fixed("unknown", "On teste la caméra ici", "La vidéo reste dans Talverine et n’est pas envoyée sur Internet.",
             "Voir l’image permet de savoir immédiatement si la caméra répond.",
             {{"Tester ma caméra", "camera-test", ""}})},
      {"microphone",
       fixed("unknown", "On teste le microphone ici",
             "Une barre bougera si le micro vous entend. Aucun son n’est envoyé sur Internet.",
             "Cela permet de vérifier le micro directement ici.", {{"Tester mon microphone", "microphone-test", ""}})},
      {"update", fixed("check", "Un redémarrage ou une mise à jour peut être en attente",
                       "Je ne déclenche rien sans votre accord.",
                       "Une mise à jour peut avoir besoin de fermer puis rouvrir l’ordinateur.",
                       {{"Recontrôler plus tard", "diagnose", "health"}})},
      {"app",
       fixed("check", "Une application semble bloquée", "Ne cliquez pas plusieurs fois au même endroit.",
             "Multiplier les clics peut ajouter des actions en attente et donner l’impression que le blocage empire.",
             {{"Recontrôler la situation", "diagnose", "app"}})},
      {"display", fixed("check", "L’affichage a changé",
                        "On va d’abord voir si le problème touche tout l’écran ou seulement une application.",
                        "Une mauvaise taille d’affichage n’est pas forcément une panne.",
                        {{"Agrandir seulement Talverine", "local-large-text", "1"},
                         {"Continuer avec Morvelan", "url", site + "affichage"}})},
      {"file",
       fixed("unknown", "Je peux chercher avec vous",
             "Vous me donnez seulement un mot dont vous vous souvenez. Talverine regarde les noms de fichiers dans vos "
             "dossiers personnels, pas leur contenu.",
             "Vous n’avez pas besoin de connaître l’endroit où le fichier est rangé.",
             {{"Chercher un document ou une photo", "file-search", ""}})},
      {"usb", fixed("unknown", "On vérifie l’appareil branché",
                    "On commence ici par les vérifications simples et sans risque.",
                    "Un câble, un port ou l’appareil lui-même peuvent être en cause.",
                    {{"Recontrôler après l’avoir rebranché", "diagnose", "usb"}})},
      {"message", fixed("unknown", "Montrez-moi le message",
                        "Copiez seulement le texte que vous ne comprenez pas dans la grande zone de l’accueil.",
                        "Je peux l’expliquer sans accéder à vos autres fenêtres ni à vos fichiers.",
                        {{"Copier le texte du message", "compose", "message"}})},
      {"scam", fixed("check", "On vérifie avant de cliquer ou de payer",
                     "Copiez seulement le message reçu. Ne cliquez sur rien pendant la vérification.",
                     "Une arnaque peut ressembler à un vrai message.",
                     {{"Analyser ce message ici", "compose", "scam"},
                      {"Continuer avec Morvelan", "url", site + "message-suspect"}})},
      {"mistake", fixed("check", "On vérifie avant de corriger quoi que ce soit",
                        "Ne supprimez rien et ne changez aucun réglage dans la précipitation.",
                        "Une action supplémentaire peut parfois compliquer un problème qui était encore simple.",
                        {{"Décrire ce que j’ai fait", "compose", "message"},
                         {"Continuer avec Morvelan", "url", site + "erreur"}})},
  };
  // The key is streamed after each expectation so that a failure names the case.
  for (const auto& [key, expected] : cases) {
    EXPECT_EQ(run(key), expected) << key;
    EXPECT_EQ(fixedAnswer(key, settings), expected) << key;
  }
}

// With port 443 the expected link carries no port, unlike the 8443 links above. The second action
// of the scam answer is its support link.
TEST_F(Dispatcher, SupportLinksFollowTheConfiguredHost) {
  settings.supportHost = "support.example.test";
  settings.supportPort = 443;
  EXPECT_EQ(run("scam").actions[1].value,
            "https://support.example.test/verifier?source=talverine&contexte=message-suspect");
}

// The fallback sets only level, title and summary, so it has no why and no buttons.
TEST_F(Dispatcher, KeysOutsideTheTableGetTheFallbackAndNothingElse) {
  Result fallback;
  fallback.level = "unknown";
  fallback.title = "Je n’ai pas encore reconnu cette situation";
  fallback.summary =
      "Décrivez simplement ce que vous voyez et ce qui ne fonctionne plus. Je préfère demander plutôt que d’inventer.";
  // Matching is exact: a change of case, surrounding spaces, a trailing newline, a plural, the
  // "guide" prefix alone, or a link context such as "message-suspect" all fall back.
  for (const std::string key : {"", "Slow", " printer", "printer ", "PRINTER", "printers", "Internet-Box", "guide",
                                "guideusb", "analyse", "message-suspect", "internet-box\n"}) {
    EXPECT_EQ(run(key), fallback) << "'" << key << "'";
    // nullopt from fixedAnswer is what separates "not in the table" from a fixed answer.
    EXPECT_EQ(fixedAnswer(key, settings), std::nullopt) << "'" << key << "'";
  }
}

// This test uses FakeProbes rather than the fixture, because these keys do measure the machine.
TEST(DispatcherMeasures, MeasuringKeysRunTheirDiagnosisWithTheProfile) {
  using Measurement = Result (*)(Probes&, const Settings&, const Profile&);
  const std::pair<std::string, Measurement> cases[] = {
      {"slow", diagSlow},     {"processes", diagProcesses}, {"storage", diagStorage},
      {"backup", diagBackup}, {"internet", diagInternet},
  };
  // A machine with something to say on every point, the same for both runs.
  const auto machine = [] {
    // Eight processors at 70 % and the memory values give the load diagnoses something to report.
    testing::FakeProbes probes;
    probes.processorLoads(std::vector<double>(8, 70));
    probes.memoryLoads({50}, 8ull << 30, 4ull << 30);
    // 10 bytes free of 100 is 10 %, which falls in the storage check band.
    probes.disk = platform::DiskSpace{10, 100};
    probes.interfaces = platform::InterfaceList{{{"eth0", true, false, 1}}};
    probes.processes = {{"bash", 4096}};
    return probes;
  };
  Profile technical;
  technical.detail = "technical";
  for (const auto& [key, measure] : cases) {
    SCOPED_TRACE(key);
    // Each run gets its own newly built machine, so neither result can be shaped by what the other
    // run asked of its probes.
    testing::FakeProbes viaTable = machine(), direct = machine();
    const Result r = diagnose(key, technical, viaTable, supportOnLoopback());
    // The table must pass the technical profile and the settings through unchanged, so its result
    // equals the direct call's.
    EXPECT_EQ(r, measure(direct, supportOnLoopback(), technical));
    // This guards against the trivial pass where a key is missing from the table and both sides
    // would otherwise differ, leaving the failure unclear.
    EXPECT_NE(r.title, "Je n’ai pas encore reconnu cette situation");
  }
}

// "guide-" is six characters, so substr(6) gives the bare key. The prefixed key must not borrow
// that key's answer and ends as an "unknown" answer with no buttons.
TEST_F(Dispatcher, AKeyAfterTheGuidePrefixIsNotAnsweredAsItself) {
  for (const std::string key : {"guide-message", "guide-scam", "guide-mistake", "guide-internet-pc"}) {
    const Result r = run(key);
    EXPECT_EQ(r.level, "unknown") << key;
    EXPECT_TRUE(r.actions.empty()) << key;
    EXPECT_NE(r.title, run(key.substr(6)).title) << key;
  }
}

}  // namespace
}  // namespace talverine
