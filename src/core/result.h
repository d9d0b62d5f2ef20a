#pragma once
// The one answer record: every diagnosis, the protection status and the message
// triage produce a Result; the adaptation to the profile rewrites it; the window
// draws it.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace talverine {

/// One button offered with an answer. `kind` is one of the closed set
/// ("diagnose", "url", "compose", "file-search", "sound-test", ...).
struct Action {
  std::string label;
  std::string kind;
  std::string value;
  bool operator==(const Action&) const = default;
};

/// One small series of measurements, oldest first; `unit` is "%" or "ms".
struct Chart {
  std::string title;
  std::string unit;
  std::vector<double> values;
  bool operator==(const Chart&) const = default;
};

/// One line of the check list; `status` is "good", "check" or "bad".
struct Check {
  std::string label;
  std::string status;
  std::string detail;
  bool operator==(const Check&) const = default;
};

/// One step of a guided walk-through.
struct GuideStep {
  std::string title;
  std::string text;
  std::string hint;
  std::string button;
  int waitSeconds = 0;
  bool operator==(const GuideStep&) const = default;
};

struct Result {
  std::string level;  // "good", "check", "danger" or "unknown"
  std::string title;
  std::string summary;
  std::string why;
  std::string how;
  std::string technical;
  std::vector<Action> actions;
  std::vector<Chart> charts;
  std::vector<Check> checks;
  std::string contextKey;
  std::string profileHint;
  std::vector<GuideStep> steps;
  bool operator==(const Result&) const = default;
};

/// Turns a level into a check status: "danger" gives "bad", "good" gives
/// "good", anything else "check".
std::string statusForLevel(const std::string& level);

// JSON forms, keys in field order, empty optional fields left out.
nlohmann::ordered_json toJson(const Action& a);
nlohmann::ordered_json toJson(const Chart& c);
nlohmann::ordered_json toJson(const Check& c);
nlohmann::ordered_json toJson(const GuideStep& s);
nlohmann::ordered_json toJson(const Result& r);

}  // namespace talverine
