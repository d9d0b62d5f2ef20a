/*
 * Turns the system's process list into named memory figures. Each process with memory and an
 * executable gets the system's display name, or else a name derived from its executable. The list
 * is then sorted by bytes, largest first, and cut to the limit.
 */
#include "diagnostics/top_processes.h"

#include <algorithm>
#include <utility>

#include "core/text.h"

namespace talverine {
namespace {

// Matched against the trimmed, lowercased executable, so differences of case in the file name
// still find their entry.
constexpr std::pair<std::string_view, std::string_view> kKnownPrograms[] = {
    {"msedge.exe", "Microsoft Edge"},           {"chrome.exe", "Google Chrome"},   {"firefox.exe", "Mozilla Firefox"},
    {"outlook.exe", "Microsoft Outlook"},       {"winword.exe", "Microsoft Word"}, {"excel.exe", "Microsoft Excel"},
    {"powerpnt.exe", "Microsoft PowerPoint"},   {"teams.exe", "Microsoft Teams"},  {"ms-teams.exe", "Microsoft Teams"},
    {"explorer.exe", "Bureau de l’ordinateur"}, {"onedrive.exe", "OneDrive"},      {"spotify.exe", "Spotify"},
};

constexpr std::string_view kUnnamedProgram = "Application";

}  // namespace

std::string friendlyProcessName(std::string_view executable) {
  const std::string_view name = trim(executable);
  const std::string lower = asciiLower(name);
  for (const auto& [file, display] : kKnownPrograms) {
    if (lower == file) return std::string(display);
  }
  // The extension starts at the last dot, unless a folder separator follows it.
  const size_t mark = name.find_last_of("./\\");
  // "setup.exe" gives "setup", and "app.v2/run" keeps its whole text because a separator follows
  // the last dot. ".exe" leaves an empty stem, hence the fallback.
  const std::string_view stem = (mark != std::string_view::npos && name[mark] == '.') ? name.substr(0, mark) : name;
  return stem.empty() ? std::string(kUnnamedProgram) : std::string(stem);
}

std::vector<ProcessUsage> topProcesses(Probes& probes, int limit) {
  std::vector<ProcessUsage> out;
  for (const auto& p : probes.processList()) {
    if (p.workingSetBytes > 0 && !p.executable.empty()) {
      out.push_back({p.displayName.empty() ? friendlyProcessName(p.executable) : p.displayName, p.workingSetBytes});
    }
  }
  // The stable sort keeps processes with equal bytes in the system's order.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.bytes > b.bytes; });
  if (limit > 0 && static_cast<size_t>(limit) < out.size()) out.resize(limit);
  return out;
}

}  // namespace talverine
