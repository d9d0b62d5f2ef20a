/*
 * Implements the parsers of proc_parsers.h over text that has already been read, so each result
 * depends only on its arguments. Three helpers are shared: splitFields splits on spaces and tabs,
 * number accepts only a whole decimal string, and lineAfter finds a line by its prefix. The other
 * functions combine these to parse memory, CPU counters, process status lines and mount points.
 * They also choose the disk to report, take a command's first word and merge interface entries.
 */
#include <net/if.h>

#include <charconv>

#include "platform/linux/proc_parsers.h"
#include "platform/linux/text_fields.h"

namespace talverine::platform {
namespace {

constexpr uint64_t kKibibyte = 1024;

// The whole text must be digits: "12kB", "" and values beyond uint64_t give nothing.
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

// A line reads like "MemTotal:  16384 kB". The first field is in KiB, so 16384 gives 16777216
// bytes.
std::optional<uint64_t> meminfoBytes(std::string_view text, std::string_view key) {
  const auto rest = lineAfter(text, key);
  if (!rest) return std::nullopt;
  const auto parts = splitFields(*rest);
  if (parts.empty()) return std::nullopt;
  const auto kib = number(parts[0]);
  if (!kib) return std::nullopt;
  return *kib * kKibibyte;
}

}  // namespace

// Runs of spaces and tabs count as one separator, and no empty fields are produced: "  a\tb "
// gives {"a", "b"}.
std::vector<std::string_view> splitFields(std::string_view line) {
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

Expected<MemoryStatus> parseMeminfo(std::string_view text) {
  const auto total = meminfoBytes(text, "MemTotal:");
  const auto available = meminfoBytes(text, "MemAvailable:");
  if (!total || !available || *total == 0) return Error{"/proc/meminfo illisible"};
  // Example: total 8000000, available 2000000 gives used 6000000 and a load of 75. Available at or
  // above total gives 0.
  const uint64_t used = *available < *total ? *total - *available : 0;
  return MemoryStatus{static_cast<uint32_t>(used * 100 / *total), *total, *available};
}

Expected<SystemTimes> parseCpuTimes(std::string_view text) {
  constexpr std::string_view kUnreadable = "/proc/stat illisible";
  const auto rest = lineAfter(text, "cpu ");
  if (!rest) return Error{std::string(kUnreadable)};
  // user nice system idle iowait irq softirq steal; guest time is already in user.
  // Steal is time the virtual machine's host gave to others: neither this
  // machine's work nor its rest, so it is left out of both.
  uint64_t t[8] = {};
  const auto parts = splitFields(*rest);
  // At least four fields, through idle, are required. Missing later ones stay zero, and fields
  // past the eighth are ignored.
  if (parts.size() < 4) return Error{std::string(kUnreadable)};
  for (size_t i = 0; i < 8 && i < parts.size(); ++i) {
    const auto v = number(parts[i]);
    if (!v) return Error{std::string(kUnreadable)};
    t[i] = *v;
  }
  const uint64_t idle = t[3] + t[4];
  // Example: "cpu 10 2 5 100 3 1 1 4" gives idle 103, kernel 5+1+1+103 = 110 and user 12. The 4 in
  // steal, t[7], is read but never added.
  return SystemTimes{idle, t[2] + t[5] + t[6] + idle, t[0] + t[1]};
}

std::optional<PidStat> parsePidStat(std::string_view text, uint64_t pageSize) {
  // The name sits in parentheses and may itself hold spaces and parentheses.
  const size_t open = text.find('(');
  // Searching from the end for ')' keeps a name such as "a) (b" whole.
  const size_t close = text.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
  const auto rest = splitFields(text.substr(close + 1));
  // After the name come the fields from the state (3rd) on; the resident set is the 24th.
  constexpr size_t kResidentIndex = 24 - 3;
  // rest[0] is the state, rest[1] the parent (4th field) and rest[21] the resident pages (24th).
  if (rest.size() <= kResidentIndex) return std::nullopt;
  const auto pages = number(rest[kResidentIndex]);
  const auto parent = number(rest[1]);
  if (!pages || !parent) return std::nullopt;
  return PidStat{std::string(text.substr(open + 1, close - open - 1)), static_cast<int>(*parent), *pages * pageSize};
}

namespace {

// mountinfo writes a space, tab, newline or backslash in a path as \ooo.
std::string unescapeOctal(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size()) {
      const auto code = text.substr(i + 1, 3);
      if (code.find_first_not_of("01234567") == std::string_view::npos) {
        // Three octal digits become one byte, so "my\040disk" gives "my disk". Any other backslash
        // is copied as it is.
        out += static_cast<char>((code[0] - '0') * 64 + (code[1] - '0') * 8 + (code[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Matches whole path components: /home contains /home/u but not /homes.
bool containsPath(std::string_view mount, std::string_view path) {
  if (mount == "/") return true;
  return path.starts_with(mount) && (path.size() == mount.size() || path[mount.size()] == '/');
}

// A size of zero gives a share of 0.
double freeShare(const DiskSpace& d) {
  return d.totalBytes ? static_cast<double>(d.freeBytes) / static_cast<double>(d.totalBytes) : 0;
}

}  // namespace

std::string mountPointOf(std::string_view mountinfo, std::string_view path) {
  std::string best = "/";
  size_t pos = 0;
  while (pos < mountinfo.size()) {
    size_t end = mountinfo.find('\n', pos);
    if (end == std::string_view::npos) end = mountinfo.size();
    const auto parts = splitFields(mountinfo.substr(pos, end - pos));
    pos = end + 1;
    // id, parent id, device, root within the file system, mount point, …
    if (parts.size() < 5) continue;
    std::string mount = unescapeOctal(parts[4]);
    // The longest containing mount wins. With mounts "/" and "/home", the path /home/u/x gives
    // /home. Lines with fewer than five fields are skipped.
    if (containsPath(mount, path) && mount.size() > best.size()) best = std::move(mount);
  }
  return best;
}

Expected<DiskSpace> chooseDisk(const Expected<MeasuredDisk>& home, const Expected<MeasuredDisk>& root) {
  // A total of zero counts as not measured, even when the reading itself succeeded.
  const bool homeMeasured = home && home->space.totalBytes > 0;
  const bool rootMeasured = root && root->space.totalBytes > 0;
  if (!homeMeasured) {
    if (rootMeasured) return root->space;
    if (!home) return Error{home.error()};
    return home->space;
  }
  // Example: root 10% free on another device while home is 40% free gives root. The same device
  // always keeps home.
  if (rootMeasured && root->device != home->device && freeShare(root->space) < freeShare(home->space)) {
    return root->space;
  }
  return home->space;
}

std::string firstCommandWord(std::string_view cmdline) {
  const size_t end = cmdline.find('\0');
  std::string_view first = cmdline.substr(0, end);
  const bool alone = end == std::string_view::npos || cmdline.find_first_not_of('\0', end) == std::string_view::npos;
  // With one NUL-free word or only trailing NULs, the text is cut at the first space: "app --x\0"
  // gives "app", while "/usr/bin/app\0--x\0" gives "/usr/bin/app". Empty input gives "".
  if (alone) first = first.substr(0, first.find(' '));
  return std::string(first);
}

std::vector<NetworkInterface> mergeInterfaceEntries(const std::vector<InterfaceEntry>& entries) {
  std::vector<NetworkInterface> out;
  for (const auto& e : entries) {
    auto it = out.begin();
    while (it != out.end() && it->name != e.name) ++it;
    if (it == out.end()) it = out.insert(out.end(), NetworkInterface{e.name});
    // up and loopback are ORed over all entries of a name, so one entry with both IFF_UP and
    // IFF_RUNNING is enough.
    it->up = it->up || ((e.flags & IFF_UP) != 0 && (e.flags & IFF_RUNNING) != 0);
    it->loopback = it->loopback || (e.flags & IFF_LOOPBACK) != 0;
    if (e.ipAddress) ++it->addressCount;
  }
  return out;
}

}  // namespace talverine::platform
