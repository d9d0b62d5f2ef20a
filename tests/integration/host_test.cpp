// The program's start-up, its session gate and routes, and its closing, driven
// from outside like the window drives it.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/query.h"
#include "platform/instance_lock.h"
#include "running_app.h"

namespace talverine::testing {
namespace {

using namespace std::chrono_literals;

// Every answer in the gate test must carry each of these headers exactly once with exactly this
// value, the 403 and 404 refusals included.
const std::map<std::string, std::string> kSecurityHeaders{
    {"X-Content-Type-Options", "nosniff"},
    {"X-Frame-Options", "DENY"},
    {"Referrer-Policy", "no-referrer"},
    {"Cache-Control", "no-store"},
    {"Content-Security-Policy",
     "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; script-src 'self'; "
     "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'self'"},
};

// The lambdas further down reach app_ without capturing anything, so app_ is a static member:
// every test of this suite talks to the same running program.
class Host : public SharedAppSuite {};

// cookie sends the session cookie. localHeader, when set, is sent as X-Morvelan-Local.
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
  // The launch token must match exactly: empty, foreign and one-character-longer tokens are
  // refused. Nothing is served without the cookie. A POST needs X-Morvelan-Local equal to "1", so
  // "true" is refused. DELETE with the header gets past the gate to the quit handler's 405, while
  // a GET needs no header.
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
      {"about",
       "GET",
       "/api/about",
       true,
       {},
       200,
       "{\"name\":\"Morvelan Talverine\",\"supportSite\":\"https://localhost:20443\",\"version\":\"0.6.0\"}\n"},
      {"about with any method", "PUT", "/api/about", true, "1", 200, ""},
  };
  for (const auto& c : cases) {
    httplib::Headers headers;
    if (c.cookie) headers.emplace("Cookie", app_->cookie());
    if (c.localHeader) headers.emplace("X-Morvelan-Local", *c.localHeader);
    // A raw Request lets any method name, DELETE and PUT included, be sent through one code path.
    httplib::Request req;
    req.method = c.method;
    req.path = c.path;
    req.headers = headers;
    auto client = app_->client();
    auto res = client.send(req);
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, c.status) << c.name;
    if (!c.body.empty()) {
      EXPECT_EQ(res->body, c.body) << c.name;
    }
    // A refusal must not hand out a session cookie, and it is plain text.
    if (c.status == 403) {
      EXPECT_FALSE(res->has_header("Set-Cookie")) << c.name;
      EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8") << c.name;
    }
    // A count of 1 shows each header is set once and never duplicated.
    for (const auto& [name, value] : kSecurityHeaders) {
      EXPECT_EQ(res->get_header_value(name), value) << c.name << ": " << name;
      EXPECT_EQ(res->get_header_value_count(name), 1u) << c.name << ": " << name;
    }
  }
}

// Max-Age=3600 is the hour: 3600 seconds. The same token is sent back each time rather than a new
// one.
TEST_F(Host, EveryAnswerBehindTheGateRenewsTheSessionForAnHour) {
  const std::string renewed = "mv_talverine=" + app_->token() + "; Path=/; Max-Age=3600; HttpOnly; SameSite=Strict";
  // The cases include a 405, a missing file and a malformed body, so renewal also happens on
  // errors behind the gate.
  const std::vector<std::pair<std::string, std::function<httplib::Result()>>> requests{
      {"about", [] { return app_->get("/api/about"); }},
      {"page", [] { return app_->get("/"); }},
      {"history", [] { return app_->get("/api/history"); }},
      {"refused method", [] { return app_->get("/api/quit"); }},
      {"missing file", [] { return app_->get("/nothing.png"); }},
      {"bad body", [] { return app_->post("/api/analyze", "{"); }},
  };
  for (const auto& [name, send] : requests) {
    const auto res = send();
    ASSERT_TRUE(res) << name;
    EXPECT_EQ(res->get_header_value("Set-Cookie"), renewed) << name;
    EXPECT_EQ(res->get_header_value_count("Set-Cookie"), 1u) << name;
  }
}

TEST(HostLaunch, TheLaunchAddressOpensTheSessionOnceAndTheWindowGetsThePage) {
  // With openWindow false, the test itself is expected to be the first to use the launch address,
  // since its first visit must succeed.
  RunningApp app(AppOptions{.openWindow = false});
  ASSERT_TRUE(app.start());
  auto client = app.client();
  // Keeps only the "/launch?token=..." part of the launch URL, dropping the scheme, host and port.
  const std::string path = app.launchUrl().substr(app.launchUrl().find("/launch"));
  auto res = client.Get(path);
  ASSERT_TRUE(res);
  // A page of ours that goes on to "/", so the browser sends the new cookie.
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(res->body.find("<meta http-equiv=\"refresh\" content=\"0; url=/\">"), std::string::npos);
  const std::string setCookie = res->get_header_value("Set-Cookie");
  ASSERT_TRUE(setCookie.starts_with("mv_talverine="));
  // 13 is the length of "mv_talverine="; the token runs from there to the first ';'.
  const std::string token = setCookie.substr(13, setCookie.find(';') - 13);
  EXPECT_EQ(token.size(), 64u);
  // The token is 64 lowercase hexadecimal digits; a single upper-case letter would fail here.
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(setCookie, "mv_talverine=" + token + "; Path=/; Max-Age=3600; HttpOnly; SameSite=Strict");
  for (const auto& [name, value] : kSecurityHeaders) EXPECT_EQ(res->get_header_value(name), value) << name;

  // The code is spent: whoever visits the address again gets nothing.
  auto again = client.Get(path);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 403);
  EXPECT_EQ(again->body, "Accès refusé\n");
  EXPECT_FALSE(again->has_header("Set-Cookie"));
  // Nor is the session token itself a launch code.
  auto withToken = client.Get("/launch?token=" + token);
  ASSERT_TRUE(withToken);
  EXPECT_EQ(withToken->status, 403);

  const httplib::Headers cookie{{"Cookie", "mv_talverine=" + token}};
  auto page = client.Get("/", cookie);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->body.find("Morvelan Talverine"), std::string::npos);

  auto index = client.Get("/index.html", cookie);
  ASSERT_TRUE(index);
  // /index.html redirects to "/" so the page has a single address.
  EXPECT_EQ(index->status / 100, 3);
  EXPECT_EQ(index->get_header_value("Location"), "/");
}

// Other accounts can read a program's command line on Linux: the browser is
// given the file:// address of an owner-only page that forwards to the launch
// address, in the runtime folder when it is ours alone, else in the data folder.
TEST(HostLaunch, TheBrowserGetsAnOwnerOnlyPageThatIsGoneOnceUsed) {
  // privateRun (0700) can be entered only by its owner; sharedRun (0755) can be entered by others,
  // so the page must go to the data folder instead.
  TempDir privateRun, sharedRun;
  std::filesystem::permissions(privateRun.path(), std::filesystem::perms(0700));
  std::filesystem::permissions(sharedRun.path(), std::filesystem::perms(0755));
  struct Case {
    std::string name;
    std::optional<std::string> runtimeDir;
    bool inRuntimeDir;  // else in the data folder
  };
  const std::vector<Case> cases{
      {"runtime folder of our own", privateRun.path(), true},
      {"no runtime folder", std::nullopt, false},
      {"runtime folder others may enter", sharedRun.path(), false},
  };
  for (const auto& c : cases) {
    // std::nullopt for XDG_RUNTIME_DIR gives the case with no runtime folder.
    RunningApp app(AppOptions{.env = {{"XDG_RUNTIME_DIR", c.runtimeDir}}, .openWindow = false});
    ASSERT_TRUE(app.start()) << c.name;
    const std::string page = app.launchPagePath();
    // windowTarget is printed when no page was written, to show what the browser was given
    // instead.
    ASSERT_FALSE(page.empty()) << c.name << ": " << app.windowTarget();
    const std::string folder = c.inRuntimeDir ? *c.runtimeDir : app.dataDir();
    EXPECT_EQ(std::filesystem::path(page).parent_path(), folder) << c.name;
    struct stat st {};
    ASSERT_EQ(::stat(page.c_str(), &st), 0) << c.name;
    // Only the permission bits are compared: owner read and write, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
    EXPECT_NE(readFile(page).find(app.launchUrl()), std::string::npos) << c.name;
    // Nothing of the launch address is on the browser's command line.
    EXPECT_EQ(readFile(app.browserLogPath()).find("token="), std::string::npos) << c.name;

    // Using the launch address deletes the page, so the forwarding file cannot be used a second
    // time.
    const std::string setCookie = app.visitLaunch();
    EXPECT_TRUE(setCookie.starts_with("mv_talverine=")) << c.name;
    EXPECT_FALSE(fileExists(page)) << c.name;
    EXPECT_EQ(readFile(app.browserLogPath()).find(app.token()), std::string::npos) << c.name;
  }
}

TEST_F(Host, StaticFilesCarryTheirTypes) {
  const std::vector<std::pair<std::string, std::string>> cases{{"/app.js", "text/javascript; charset=utf-8"},
                                                               {"/styles.css", "text/css; charset=utf-8"}};
  for (const auto& [path, type] : cases) {
    auto res = app_->get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 200) << path;
    EXPECT_EQ(res->get_header_value("Content-Type"), type) << path;
  }
  // A HEAD request with the cookie is also answered 200.
  auto head = app_->client().Head("/app.js", httplib::Headers{{"Cookie", app_->cookie()}});
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
}

TEST_F(Host, ListensOnLoopbackOnlyAndLogsTheStartWithoutTheToken) {
  // rfind with position 0 is a prefix test: the launch URL must begin with the loopback address.
  EXPECT_EQ(app_->launchUrl().rfind("http://127.0.0.1:", 0), 0u);
  const std::string args = readFile(app_->browserLogPath());
  // The browser's arguments are exactly these three lines. The window target carries no token, as
  // the next checks confirm.
  EXPECT_EQ(args, "--app=" + app_->windowTarget() + "\n--no-first-run\n--no-default-browser-check\n");
  EXPECT_EQ(app_->token().size(), 64u);
  const std::string log = app_->logText();
  EXPECT_NE(log.find(" démarrage version 0.6.0\n"), std::string::npos);
  // The token must appear neither in the log nor in the program's standard output or error.
  EXPECT_EQ(log.find(app_->token()), std::string::npos);
  EXPECT_EQ(readFile(app_->outputPath()).find(app_->token()), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(app_->dataDir().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(HostLifecycle, QuitAnswersThenLogsAndEnds) {
  RunningApp app;
  ASSERT_TRUE(app.start());
  auto res = app.post("/api/quit", "");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // The answer arrives before the program exits with code 0 within five seconds.
  EXPECT_EQ(res->body, "{\"ok\":true}\n");
  EXPECT_EQ(app.waitExit(5s), 0);
  const std::string log = app.logText();
  EXPECT_NE(log.find(" fermeture demandée par l’utilisateur\n"), std::string::npos);
  // The second search starts one character after the first match, so it fails if the closing line
  // was logged twice.
  EXPECT_EQ(log.find("fermeture demandée", log.find("fermeture demandée") + 1), std::string::npos);
}

TEST(HostLifecycle, TwoStartsGetDifferentPortsAndTokens) {
  RunningApp a, b;
  ASSERT_TRUE(a.start());
  ASSERT_TRUE(b.start());
  // Both programs run at once, each with its own port and its own token.
  EXPECT_NE(a.port(), b.port());
  EXPECT_NE(a.token(), b.token());
}

TEST(HostLifecycle, WithoutEdgeTheDefaultBrowserOpensTheLaunchPage) {
  RunningApp app(AppOptions{.installBrowser = false});
  ASSERT_TRUE(app.start());
  EXPECT_EQ(readFile(app.openerLogPath()), app.windowTarget() + "\n");
  EXPECT_TRUE(app.windowTarget().starts_with("file://"));
  EXPECT_FALSE(fileExists(app.browserLogPath()));
  auto about = app.get("/api/about");
  ASSERT_TRUE(about);
  EXPECT_EQ(about->status, 200);
  EXPECT_NE(app.logText().find(" fenêtre Edge indisponible: Microsoft Edge introuvable\n"), std::string::npos);
}

// A browser that refuses to run (as root, say) ends at once with a failure: it
// opened no window, and the next one is tried.
TEST(HostLifecycle, ABrowserThatDiesAtOnceIsNotAWindow) {
  RunningApp app(
      AppOptions{.installBrowser = false,
                 .standIns = {{"bin/chromium", "dying_browser.sh"}, {"bin/google-chrome", "fake_browser.sh"}}});
  ASSERT_TRUE(app.start());
  EXPECT_FALSE(fileExists(app.openerLogPath()));
  auto about = app.get("/api/about");
  ASSERT_TRUE(about);
  EXPECT_EQ(about->status, 200);
  const std::string log = app.logText();
  EXPECT_NE(log.find(" navigateur " + (app.home() / "bin/chromium") + " arrêté dès son démarrage, code 1\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("fenêtre Edge indisponible"), std::string::npos) << log;
}

// A kill in the middle of a save, or before the window used its launch page
// (written in the data folder when there is no runtime folder of our own).
TEST(HostLifecycle, LeftoversOfCutShortSavesAndLaunchPagesAreRemovedAtStart) {
  RunningApp app;
  const std::string dir = app.dataDir();
  // true means the file must survive the start. Removed: *.json.tmp- files of profile or history
  // with a 12-digit lowercase hex suffix, and talverine-<32 lowercase hex>.html. Kept: a non-hex
  // suffix, another base name, a non-hex or upper-case page name, and the real history.json.
  const std::vector<std::pair<std::string, bool>> files{
      {"profile.json.tmp-0123456789ab", false},
      {"history.json.tmp-a1b2c3d4e5f6", false},
      {"talverine-0123456789abcdef0123456789abcdef.html", false},
      {"profile.json.tmp-notours", true},
      {"notes.json.tmp-0123456789ab", true},
      {"talverine-notes.html", true},
      {"talverine-0123456789ABCDEF0123456789ABCDEF.html", true},
      {"history.json", true},
  };
  // The files are written before the start so that they look like leftovers of an earlier run.
  for (const auto& [name, kept] : files) writeFile(dir + "/" + name, "[]");
  ASSERT_TRUE(app.start());
  for (const auto& [name, kept] : files) EXPECT_EQ(fileExists(dir + "/" + name), kept) << name;
}

TEST(HostSingleInstance, ASecondStartHasTheRunningProgramOpenItsWindowAgainAndEnds) {
  RunningApp app;
  ASSERT_TRUE(app.start());
  const std::string firstTarget = app.windowTarget();
  const std::string firstToken = app.token();

  // The second start must end with code 0 within 30 seconds while the first program keeps running.
  EXPECT_EQ(app.startSecond(30s), 0);
  ASSERT_TRUE(app.running());
  // The window was opened again, by the first program, on its own port, on a
  // fresh launch that gives the same session.
  std::string args = readFile(app.browserLogPath());
  const std::string target = args.substr(6, args.find('\n') - 6);
  EXPECT_NE(target, firstTarget);
  const std::string forwarded = readFile(percentDecode(target.substr(7), false));
  // The new page forwards to the first program's port with a fresh launch code, never the session
  // token.
  EXPECT_NE(forwarded.find("http://127.0.0.1:" + std::to_string(app.port()) + "/launch?token="), std::string::npos);
  EXPECT_EQ(forwarded.find(firstToken), std::string::npos);
  const std::string log = app.logText();
  EXPECT_NE(log.find(" programme déjà ouvert: fenêtre rouverte\n"), std::string::npos);
  EXPECT_EQ(log.find("échec écoute locale"), std::string::npos);

  // The lock names how to reach the program, is the owner's alone and holds
  // no session token.
  const std::string lock = app.dataDir() + "/talverine.lock";
  // The lock is owner-only and names the loopback address and port, without the session token.
  struct stat st {};
  ASSERT_EQ(::stat(lock.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(readFile(lock).find("127.0.0.1:" + std::to_string(app.port())), std::string::npos);
  EXPECT_EQ(readFile(lock).find(firstToken), std::string::npos);
}

TEST(HostSingleInstance, OnlyTheHolderOfTheLockKeyMayAskForTheWindow) {
  RunningApp app;
  ASSERT_TRUE(app.start());
  // The lock is JSON with a "key" member, the same shape the test writes itself in the
  // unanswering-holder test.
  const std::string key = nlohmann::json::parse(readFile(app.dataDir() + "/talverine.lock"))["key"];
  struct Case {
    std::string name;
    std::string method;
    httplib::Headers headers;
    int status;
  };
  // Neither a foreign key nor the session cookie with the local header may ask for the window. The
  // right key with a GET reaches the handler's 405.
  const std::vector<Case> cases{
      {"no key", "POST", {}, 403},
      {"another key", "POST", {{"X-Morvelan-Instance", std::string(64, 'a')}}, 403},
      {"the session cookie", "POST", {{"Cookie", app.cookie()}, {"X-Morvelan-Local", "1"}}, 403},
      {"the key, but a GET", "GET", {{"X-Morvelan-Instance", key}}, 405},
  };
  // The browser log is removed first, so its absence at the end proves no case reopened the
  // window.
  std::filesystem::remove(app.browserLogPath());
  for (const auto& c : cases) {
    httplib::Request req;
    req.method = c.method;
    req.path = "/reopen";
    req.headers = c.headers;
    auto res = app.client().send(req);
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, c.status) << c.name;
    EXPECT_FALSE(res->has_header("Set-Cookie")) << c.name;
  }
  EXPECT_FALSE(fileExists(app.browserLogPath()));
}

// A holder of the lock that does not answer (hung, or not this program): the
// second start says so rather than run a second program beside it.
TEST(HostSingleInstance, ALockHeldByAProgramThatDoesNotAnswerEndsTheSecondStart) {
  RunningApp app;
  std::filesystem::create_directories(app.dataDir());
  // The test process holds the lock itself and names loopback port 1, an address expected not to
  // answer.
  platform::InstanceLock held;
  ASSERT_TRUE(held.acquire(app.dataDir() + "/talverine.lock"));
  ASSERT_TRUE(held.replaceContent("{\"address\":\"127.0.0.1:1\",\"key\":\"" + std::string(64, 'a') + "\"}\n"));
  EXPECT_FALSE(app.start());
  // The second start ends with code 1, shows the close-and-retry message, and starts no browser.
  EXPECT_EQ(app.waitExit(30s), 1);
  EXPECT_NE(readFile(app.outputPath()).find("Fermez Morvelan Talverine s’il est déjà ouvert, puis réessayez."),
            std::string::npos);
  EXPECT_NE(app.logText().find(" programme déjà ouvert injoignable: "), std::string::npos);
  EXPECT_FALSE(fileExists(app.browserLogPath()));
}

TEST(HostSingleInstance, ALockLeftByAProgramThatDiedIsTakenOver) {
  RunningApp app;
  ASSERT_TRUE(app.start());
  // The kill leaves the lock file behind. The restart takes it over and rewrites it with the new
  // port, logging no "already open" line.
  app.kill();
  ASSERT_TRUE(app.start());
  EXPECT_TRUE(app.running());
  EXPECT_NE(readFile(app.dataDir() + "/talverine.lock").find("127.0.0.1:" + std::to_string(app.port())),
            std::string::npos);
  auto about = app.get("/api/about");
  ASSERT_TRUE(about);
  EXPECT_EQ(about->status, 200);
  EXPECT_EQ(app.logText().find("programme déjà ouvert"), std::string::npos);
}

struct StartFailure {
  std::string name;
  AppOptions options;
  std::string message;  // on standard error
  std::string logLine;  // empty: no log at all
  bool dataDirCreated;
};

TEST(HostLifecycle, StartUpFailuresShowTheirMessageAndEnd) {
  // blocker/file is a regular file, so a data folder below it cannot be created.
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
    // waitExit gives no value if the program is still running after 10 seconds, hence the ASSERT
    // before the code is read.
    const auto code = app.waitExit(10s);
    ASSERT_TRUE(code) << c.name;
    EXPECT_NE(*code, 0) << c.name;
    EXPECT_NE(readFile(app.outputPath()).find(c.message), std::string::npos) << c.name;
    EXPECT_EQ(fileExists(app.dataDir()), c.dataDirCreated) << c.name;
    // No page waits for a window that never came.
    EXPECT_TRUE(std::filesystem::is_empty(app.home() / "run")) << c.name;
    if (!c.logLine.empty()) {
      const std::string log = app.logText();
      // Only the browser case has a log line; it also requires the Edge-unavailable line logged
      // before the opener failed.
      EXPECT_NE(log.find(" fenêtre Edge indisponible: Microsoft Edge introuvable\n"), std::string::npos) << c.name;
      EXPECT_NE(log.find(" " + c.logLine + "\n"), std::string::npos) << c.name;
    }
  }
}

}  // namespace
}  // namespace talverine::testing
