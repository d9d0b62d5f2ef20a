#include <charconv>

#include "platform/linux/proc_parsers.h"

namespace talverine::platform {
namespace {

constexpr uint64_t kKibibyte = 1024;

// Splits on runs of spaces and tabs.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

std::optional<uint64_t> number(std::string_view text) {
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The line that begins with `prefix`, without that prefix.
std::optional<std::string_view> lineAfter(std::string_view text, std::string_view prefix) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    if (line.starts_with(prefix)) return line.substr(prefix.size());
    pos = end + 1;
  }
  return std::nullopt;
}

std::optional<uint64_t> meminfoBytes(std::string_view text, std::string_view key) {
  const auto rest = lineAfter(text, key);
  if (!rest) return std::nullopt;
  const auto parts = fields(*rest);
  if (parts.empty()) return std::nullopt;
  const auto kib = number(parts[0]);
  if (!kib) return std::nullopt;
  return *kib * kKibibyte;
}

}  // namespace

MemoryStatus parseMeminfo(std::string_view text) {
  const auto total = meminfoBytes(text, "MemTotal:");
  const auto available = meminfoBytes(text, "MemAvailable:");
  if (!total || !available || *total == 0) return {0, 0, 0, "/proc/meminfo illisible"};
  const uint64_t used = *available < *total ? *total - *available : 0;
  return {static_cast<uint32_t>(used * 100 / *total), *total, *available, {}};
}

SystemTimes parseCpuTimes(std::string_view text) {
  const auto rest = lineAfter(text, "cpu ");
  if (!rest) return {0, 0, 0, "/proc/stat illisible"};
  // user nice system idle iowait irq softirq steal; guest time is already in user.
  uint64_t t[8] = {};
  const auto parts = fields(*rest);
  if (parts.size() < 4) return {0, 0, 0, "/proc/stat illisible"};
  for (size_t i = 0; i < 8 && i < parts.size(); ++i) {
    const auto v = number(parts[i]);
    if (!v) return {0, 0, 0, "/proc/stat illisible"};
    t[i] = *v;
  }
  const uint64_t idle = t[3] + t[4];
  return {idle, t[2] + t[5] + t[6] + t[7] + idle, t[0] + t[1], {}};
}

std::optional<ProcessMemory> parsePidStat(std::string_view text, uint64_t pageSize) {
  // The name sits in parentheses and may itself hold spaces and parentheses.
  const size_t open = text.find('(');
  const size_t close = text.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
  const auto rest = fields(text.substr(close + 1));
  // After the name come the fields from the state (3rd) on; the resident set is the 24th.
  constexpr size_t kResidentIndex = 24 - 3;
  if (rest.size() <= kResidentIndex) return std::nullopt;
  const auto pages = number(rest[kResidentIndex]);
  if (!pages) return std::nullopt;
  return ProcessMemory{std::string(text.substr(open + 1, close - open - 1)), *pages * pageSize};
}

std::vector<NetworkInterface> mergeInterfaceEntries(const std::vector<InterfaceEntry>& entries) {
  std::vector<NetworkInterface> out;
  for (const auto& e : entries) {
    auto it = out.begin();
    while (it != out.end() && it->name != e.name) ++it;
    if (it == out.end()) it = out.insert(out.end(), NetworkInterface{e.name});
    it->up = it->up || e.up;
    it->loopback = it->loopback || e.loopback;
    if (e.ipAddress) ++it->addressCount;
  }
  return out;
}

}  // namespace talverine::platform
