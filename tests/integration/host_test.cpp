// The program's start-up, its session gate and routes, and its closing, driven
// from outside like the window drives it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "running_app.h"

namespace talverine::testing {
namespace {

using namespace std::chrono_literals;

const std::map<std::string, std::string> kSecurityHeaders{
    {"X-Content-Type-Options", "nosniff"},
    {"X-Frame-Options", "DENY"},
    {"Referrer-Policy", "no-referrer"},
    {"Cache-Control", "no-store"},
    {"Content-Security-Policy",
     "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; script-src 'self'; "
     "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'self'"},
};

class Host : public SharedAppSuite {};

struct GateCase {
  std::string name;
  std::string method;
  std::string path;
  bool cookie;
  std::optional<std::string> localHeader;
  int status;
  std::string body;  // expected body; empty to skip
};

TEST_F(Host, GateAndRoutesAnswerEveryCaseWithTheSecurityHeaders) {
  const std::string token = app_->token();
  const std::vector<GateCase> cases{
      {"launch without token", "GET", "/launch", false, {}, 403, "Accès refusé\n"},
      {"launch with empty token", "GET", "/launch?token=", false, {}, 403, "Accès refusé\n"},
      {"launch with another token", "GET", "/launch?token=" + std::string(64, 'a'), false, {}, 403, "Accès refusé\n"},
      {"launch with a longer token", "GET", "/launch?token=" + token + "0", false, {}, 403, "Accès refusé\n"},
      {"page before launch", "GET", "/", false, {}, 403, "Accès refusé\n"},
      {"about before launch", "GET", "/api/about", false, {}, 403, "Accès refusé\n"},
      {"post without local header", "POST", "/api/quit", true, {}, 403, "Requête refusée\n"},
      {"post with local header true", "POST", "/api/quit", true, "true", 403, "Requête refusée\n"},
      {"delete reaches the handler", "DELETE", "/api/quit", true, "1", 405, "Méthode non autorisée\n"},
      {"get quit is refused", "GET", "/api/quit", true, {}, 405, "Méthode non autorisée\n"},
      {"unknown api path", "GET", "/api/nothing", true, {}, 404, ""},
      {"folder without index", "GET", "/assets/", true, {}, 404, ""},
      {"climbing out of the tree", "GET", "/../CMakeLists.txt", true, {}, 404, ""},
      {"encoded climbing", "GET", "/%2e%2e/CMakeLists.txt", true, {}, 404, ""},
      {"about", "GET", "/api/about", true, {}, 200, "{\"name\":\"Morvelan Talverine\",\"supportSite\":\"https://localhost:20443\",\"version\":\"0.6.0\"}\n"},
      {"about with any method", "PUT", "/api/about", true, "1", 200, ""},
  };
  for (const auto& c : cases) {
    httplib::Headers headers;
    if (c.cookie) headers.emplace("Cookie", app_->cookie());
    if (c.localHeader) headers.emplace("X-Morvelan-Local", *c.localHeader);
    httplib::Request req;
    req.method = c.method;
    req.path = c.path;
    req.headers = headers;
    auto client = app_->client();
    auto res = client.send(req);
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, c.status) << c.name;
    if (!c.body.empty()) EXPECT_EQ(res->body, c.body) << c.name;
    if (c.status == 403) {
      EXPECT_FALSE(res->has_header("Set-Cookie")) << c.name;
      EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8") << c.name;
    }
    for (const auto& [name, value] : kSecurityHeaders) {
      EXPECT_EQ(res->get_header_value(name), value) << c.name << ": " << name;
      EXPECT_EQ(res->get_header_value_count(name), 1u) << c.name << ": " << name;
    }
  }
}

TEST_F(Host, LaunchSetsTheCookieAndTheWindowGetsThePage) {
  auto res = app_->client().Get("/launch?token=" + app_->token());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 302);
  EXPECT_EQ(res->get_header_value("Location"), "/");
  EXPECT_EQ(res->get_header_value("Set-Cookie"),
            "mv_talverine=" + app_->token() + "; Path=/; Max-Age=3600; HttpOnly; SameSite=Strict");
  for (const auto& [name, value] : kSecurityHeaders) EXPECT_EQ(res->get_header_value(name), value) << name;

  auto page = app_->get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->body.find("Morvelan Talverine"), std::string::npos);

  auto index = app_->get("/index.html");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->status / 100, 3);
  EXPECT_EQ(index->get_header_value("Location"), "/");
}

TEST_F(Host, StaticFilesCarryTheirTypes) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/app.js", "text/javascript; charset=utf-8"}, {"/styles.css", "text/css; charset=utf-8"}};
  for (const auto& [path, type] : cases) {
    auto res = app_->get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 200) << path;
    EXPECT_EQ(res->get_header_value("Content-Type"), type) << path;
  }
  auto head = app_->client().Head("/app.js", httplib::Headers{{"Cookie", app_->cookie()}});
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
}

TEST_F(Host, ListensOnLoopbackOnlyAndLogsTheStartWithoutTheToken) {
  EXPECT_EQ(app_->launchUrl().rfind("http://127.0.0.1:", 0), 0u);
  const std::string args = readFile(app_->browserLogPath());
  EXPECT_EQ(args, "--app=" + app_->launchUrl() + "\n--no-first-run\n--no-default-browser-check\n");
  EXPECT_EQ(app_->token().size(), 64u);
  const std::string log = app_->logText();
  EXPECT_NE(log.find(" démarrage version 0.6.0\n"), std::string::npos);
  EXPECT_EQ(log.find(app_->token()), std::string::npos);
  EXPECT_EQ(readFile(app_->outputPath()).find(app_->token()), std::string::npos);
  struct stat st{};
  ASSERT_EQ(::stat(app_->dataDir().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(HostLifecycle, QuitAnswersThenLogsAndEnds) {
  RunningApp app;
  ASSERT_TRUE(app.start());
  auto res = app.post("/api/quit", "");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "{\"ok\":true}\n");
  EXPECT_EQ(app.waitExit(5s), 0);
  const std::string log = app.logText();
  EXPECT_NE(log.find(" fermeture demandée par l’utilisateur\n"), std::string::npos);
  EXPECT_EQ(log.find("fermeture demandée", log.find("fermeture demandée") + 1), std::string::npos);
}

TEST(HostLifecycle, TwoStartsGetDifferentPortsAndTokens) {
  RunningApp a, b;
  ASSERT_TRUE(a.start());
  ASSERT_TRUE(b.start());
  EXPECT_NE(a.port(), b.port());
  EXPECT_NE(a.token(), b.token());
}

TEST(HostLifecycle, WithoutEdgeTheDefaultBrowserOpensTheLaunchAddress) {
  RunningApp app(AppOptions{.installBrowser = false});
  ASSERT_TRUE(app.start());
  EXPECT_EQ(readFile(app.openerLogPath()), app.launchUrl() + "\n");
  EXPECT_FALSE(fileExists(app.browserLogPath()));
  auto about = app.get("/api/about");
  ASSERT_TRUE(about);
  EXPECT_EQ(about->status, 200);
  EXPECT_NE(app.logText().find(" fenêtre Edge indisponible: Microsoft Edge introuvable\n"), std::string::npos);
}

struct StartFailure {
  std::string name;
  AppOptions options;
  std::string message;      // on standard error
  std::string logLine;      // empty: no log at all
  bool dataDirCreated;
};

TEST(HostLifecycle, StartUpFailuresShowTheirMessageAndEnd) {
  TempDir blocker;
  writeFile(blocker / "file", "not a folder");
  const std::vector<StartFailure> cases{
      {"no data folder",
       {.env = {{"LOCALAPPDATA", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}, {"HOME", std::nullopt}}},
       "Je n’arrive pas à accéder au dossier nécessaire pour démarrer Talverine.\n\nAucun réglage n’a été modifié.",
       "",
       false},
      {"data folder not creatable",
       {.env = {{"LOCALAPPDATA", blocker / "file"}}},
       "Je n’arrive pas à préparer mon dossier local. Le Talverine ne peut pas démarrer.\n\nAucun réglage n’a été "
       "modifié.",
       "",
       false},
      {"no browser at all",
       {.installBrowser = false, .installOpener = false},
       "Je n’arrive pas à ouvrir la fenêtre du Talverine.\n\nVotre ordinateur n’a pas été modifié. Vous pouvez "
       "réessayer ou ouvrir Morvelan/talverine pour obtenir de l’aide.",
       "navigateur indisponible: Je n’ai pas pu ouvrir cette destination",
       true},
  };
  for (const auto& c : cases) {
    RunningApp app(c.options);
    EXPECT_FALSE(app.start()) << c.name;
    const auto code = app.waitExit(10s);
    ASSERT_TRUE(code) << c.name;
    EXPECT_NE(*code, 0) << c.name;
    EXPECT_NE(readFile(app.outputPath()).find(c.message), std::string::npos) << c.name;
    EXPECT_EQ(fileExists(app.dataDir()), c.dataDirCreated) << c.name;
    if (!c.logLine.empty()) {
      const std::string log = app.logText();
      EXPECT_NE(log.find(" fenêtre Edge indisponible: Microsoft Edge introuvable\n"), std::string::npos) << c.name;
      EXPECT_NE(log.find(" " + c.logLine + "\n"), std::string::npos) << c.name;
    }
  }
}

}  // namespace
}  // namespace talverine::testing
