/*
 * Lets a second start reach the program already running: the running program writes its address
 * and key with instanceLockContent, and the second start reads them back with readLock. It then
 * posts to /reopen through tryReopen, retrying until its patience runs out, and handleReopen
 * checks the key before opening a window.
 */
#include "host/single_instance.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "host/open_window.h"
#include "host/token.h"
#include "platform/files.h"

namespace talverine {
namespace {

constexpr std::string_view kKeyHeader = "X-Morvelan-Instance";
constexpr std::string_view kLoopbackPrefix = "127.0.0.1:";
// Opening a window may try a few browsers, each watched for its first second,
// and then the desktop's opener.
constexpr time_t kReopenAnswerSeconds = 30;

struct LockContent {
  int port = 0;
  std::string key;
};

std::optional<LockContent> readLock(const std::string& dataDir) {
  const auto text = platform::readFileText(platform::joinPath(dataDir, kInstanceLockName));
  if (!text) return std::nullopt;
  const auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object() || !json.contains("address") || !json.contains("key")) return std::nullopt;
  if (!json["address"].is_string() || !json["key"].is_string()) return std::nullopt;
  const std::string address = json["address"];
  if (!address.starts_with(kLoopbackPrefix)) return std::nullopt;
  const int port = std::atoi(address.c_str() + kLoopbackPrefix.size());
  if (port <= 0 || port > 65535) return std::nullopt;
  return LockContent{port, json["key"]};
}

// One attempt; nothing when the program did not answer as the holder of the key.
std::optional<bool> tryReopen(const LockContent& lock, std::string& error) {
  httplib::Client client("127.0.0.1", lock.port);
  // Connecting gets one second, and the answer may take up to kReopenAnswerSeconds while browsers
  // are tried.
  client.set_connection_timeout(1, 0);
  client.set_read_timeout(kReopenAnswerSeconds, 0);
  const auto res =
      client.Post(std::string(kReopenPath), httplib::Headers{{std::string(kKeyHeader), lock.key}}, "", "text/plain");
  if (!res) {
    error = httplib::to_string(res.error());
    return std::nullopt;
  }
  const auto json = nlohmann::json::parse(res->body, nullptr, false);
  // Any status but 200, or a body without a boolean "ok", counts as no answer from the key holder.
  if (res->status != 200 || !json.is_object() || !json.contains("ok") || !json["ok"].is_boolean()) {
    error = "réponse " + std::to_string(res->status);
    return std::nullopt;
  }
  return json["ok"].get<bool>();
}

}  // namespace

std::string instanceLockContent(const std::string& address, const std::string& key) {
  return nlohmann::json{{"address", address}, {"key", key}}.dump() + "\n";
}

Expected<bool> askRunningProgramToReopen(const std::string& dataDir, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  std::string error = "verrou illisible";
  // The deadline is checked after each attempt, so at least one is made; tries are 50 ms apart,
  // and error keeps the last failure tryReopen reported, or the initial text if there was none.
  for (;;) {
    if (const auto lock = readLock(dataDir)) {
      if (const auto opened = tryReopen(*lock, error)) return *opened;
    }
    if (std::chrono::steady_clock::now() >= deadline) return Error{error};
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

Reply handleReopen(App& app, const Request& req) {
  // The key is checked first, so a wrong key gets 403 whatever the method.
  if (!tokenMatches(req.header(kKeyHeader), app.instanceKey)) return textReply(403, "Accès refusé");
  if (req.method != "POST") return methodNotAllowed();
  return jsonReply(nlohmann::json{{"ok", openWindow(app)}});
}

}  // namespace talverine
