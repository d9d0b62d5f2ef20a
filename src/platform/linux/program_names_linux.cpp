/*
 * Turns desktop entry text and cgroup text into entry ids and program paths, then names processes
 * with them. nameProcesses builds a Namer that indexes the processes by pid. For each process it
 * tries the process's own entry, then its application unit's entry, then an ancestor's entry, and
 * falls back to the file name. Namer keeps references to the caller's two vectors, so it lives
 * only inside nameProcesses.
 */
#include <algorithm>
#include <cctype>
#include <map>

#include "platform/linux/program_names.h"
#include "platform/linux/text_fields.h"

namespace talverine::platform {
namespace {

// Programs that run another one named further on the line: their name says
// nothing of the application.
constexpr std::string_view kLaunchers[] = {"sh",   "bash",   "dash", "python", "python3", "perl",
                                           "ruby", "java",   "gjs",  "node",   "flatpak", "snap",
                                           "sudo", "pkexec", "gio",  "env",    "xdg-open"};
// The kernel appends this to /proc/<pid>/exe when the running binary was deleted or replaced.
constexpr std::string_view kReplacedMark = " (deleted)";
// A chain of parents never runs this deep; the bound only guards against a loop.
constexpr int kMaxParentSteps = 64;

// Returns the text after the last slash. A path ending in '/' gives empty, and a text with no
// slash is returned whole.
std::string_view baseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The words of an Exec= value: split on spaces, double quotes grouping, a
// backslash escaping the next character inside them.
std::vector<std::string> execWords(std::string_view value) {
  // Trace: `env "A B"=1 "/opt/my app/run" %U` gives env, A B=1, /opt/my app/run and %U. A lone
  // `""` yields an empty word because the quote sets inWord.
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, inWord = false;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // Escapes count only inside quotes. A backslash outside quotes, or one that ends the value, is
    // kept as itself.
    if (quoted && c == '\\' && i + 1 < value.size()) {
      word += value[++i];
    } else if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

// The program an Exec= line starts, past "env" and its variable settings.
std::string execProgram(std::string_view value) {
  // Trace: `env LANG=C /usr/bin/foo --x` gives /usr/bin/foo. An env with only assignments gives
  // empty.
  const auto words = execWords(value);
  size_t i = 0;
  if (i < words.size() && baseName(words[i]) == "env") {
    ++i;
    while (i < words.size() && words[i].find('=') != std::string::npos) ++i;
  }
  return i < words.size() ? words[i] : std::string();
}

// Decodes systemd's \xNN escapes, so "org\x2dfoo" gives "org-foo". A \x not followed by two hex
// digits is copied as it stands.
std::string unescapeUnitName(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "\\x" && i + 3 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Matching is by base name, so /usr/bin/python3 is a launcher but python3.11 is not.
bool isLauncher(std::string_view program) {
  const std::string_view name = baseName(program);
  return std::find(std::begin(kLaunchers), std::end(kLaunchers), name) != std::end(kLaunchers);
}

// An entry whose Exec is a launcher never matches, since its name says nothing of the application.
// An exact path against the program or its resolved target matches first; otherwise equal base
// names match. For example, an exe of /usr/lib/foo/foo matches Exec=foo.
bool runs(const DesktopEntry& e, std::string_view path) {
  if (path.empty() || e.program.empty() || isLauncher(e.program)) return false;
  if (path == e.program || path == e.resolvedProgram) return true;
  const std::string_view name = baseName(path);
  return name == baseName(e.program) || (!e.resolvedProgram.empty() && name == baseName(e.resolvedProgram));
}

class Namer {
 public:
  Namer(const std::vector<ProcessSeen>& processes, const std::vector<DesktopEntry>& entries)
      : processes_(processes), entries_(entries) {
    // A repeated pid keeps the index of its last occurrence.
    for (size_t i = 0; i < processes.size(); ++i) byPid_[processes[i].pid] = i;
  }

  std::string fileName(const ProcessSeen& p) const {
    std::string_view exe = p.executable;
    // The mark is stripped only when something comes before it, so "/usr/bin/foo (deleted)" gives
    // "foo".
    if (exe.size() > kReplacedMark.size() && exe.substr(exe.size() - kReplacedMark.size()) == kReplacedMark) {
      exe.remove_suffix(kReplacedMark.size());
    }
    if (!exe.empty()) return std::string(baseName(exe));
    if (!p.firstArgument.empty()) return std::string(baseName(p.firstArgument));
    return p.command;
  }

  // An entry shown in the menus comes before a helper's or a settings panel's.
  const DesktopEntry* ownEntry(const ProcessSeen& p) const {
    // Both the executable and the first argument are tried. The first displayed match in folder
    // order wins; a NoDisplay match is kept only as a fallback, and only the first such one.
    const DesktopEntry* found = nullptr;
    for (const auto& e : entries_) {
      if (!runs(e, p.executable) && !runs(e, p.firstArgument)) continue;
      if (!e.noDisplay) return &e;
      if (!found) found = &e;
    }
    return found;
  }

  const DesktopEntry* unitEntry(const ProcessSeen& p) const {
    // The id must equal an entry's file name exactly. A unit whose entry was hidden or failed to
    // parse is not in entries_, so it gives nothing.
    const std::string id = launchedApplicationId(p.cgroup);
    if (id.empty()) return nullptr;
    for (const auto& e : entries_) {
      if (e.id == id) return &e;
    }
    return nullptr;
  }

  // Walks up the parents while their cgroup text equals the process's own, returning the first
  // ancestor with its own entry. It stops at pid 1 or 0, at a parent not in the list, or at a
  // change of cgroup. An ancestor's unit entry is not consulted.
  const DesktopEntry* parentEntry(const ProcessSeen& p) const {
    if (p.cgroup.empty()) return nullptr;
    int parent = p.parentPid;
    for (int step = 0; step < kMaxParentSteps && parent > 1; ++step) {
      const auto it = byPid_.find(parent);
      if (it == byPid_.end()) return nullptr;
      const ProcessSeen& q = processes_[it->second];
      if (q.cgroup != p.cgroup) return nullptr;
      if (const DesktopEntry* e = ownEntry(q)) return e;
      parent = q.parentPid;
    }
    return nullptr;
  }

  ProcessMemory name(const ProcessSeen& p) const {
    ProcessMemory out{fileName(p), p.residentBytes, {}};
    const DesktopEntry* e = ownEntry(p);
    if (!e) e = unitEntry(p);
    if (!e) e = parentEntry(p);
    // Without any entry, the display name falls back to the file name.
    out.displayName = e ? e->name : out.executable;
    return out;
  }

 private:
  const std::vector<ProcessSeen>& processes_;
  const std::vector<DesktopEntry>& entries_;
  std::map<int, size_t> byPid_;
};

}  // namespace

std::optional<DesktopEntry> parseDesktopEntry(std::string_view text, std::string_view language) {
  // "fr_FR" gives "fr". A language with no underscore stays whole, so Name[fr] counts as both the
  // exact and the short match. An empty language disables both, and only Name= is used.
  const std::string_view shortLanguage = language.substr(0, language.find('_'));
  bool inMain = false, application = true, hidden = false;
  DesktopEntry e;
  std::string exact, shortName, plain;
  forEachLine(text, [&](std::string_view line) {
    if (line.empty() || line.front() == '#') return false;
    if (line.front() == '[') {
      // Each section header resets inMain, so keys under [Desktop Action ...] are ignored. A
      // repeated key overrides the earlier one.
      inMain = line == "[Desktop Entry]";
      return false;
    }
    const size_t eq = line.find('=');
    if (!inMain || eq == std::string_view::npos) return false;
    const std::string_view key = trimmed(line.substr(0, eq));
    const std::string_view value = trimmed(line.substr(eq + 1));
    const auto localized = [&](std::string_view lang) {
      return !lang.empty() && key == "Name[" + std::string(lang) + "]";
    };
    if (key == "Name") plain = value;
    if (localized(language)) exact = value;
    if (localized(shortLanguage)) shortName = value;
    if (key == "Exec") e.program = execProgram(value);
    // With no Type line the entry stays an application.
    if (key == "Type") application = value == "Application";
    if (key == "Hidden") hidden = value == "true";
    if (key == "NoDisplay") e.noDisplay = value == "true";
    return false;
  });
  e.name = !exact.empty() ? exact : !shortName.empty() ? shortName : plain;
  if (!application || hidden || e.name.empty()) return std::nullopt;
  return e;
}

std::string localeLanguage(std::string_view locale) {
  // "C.UTF-8" gives "C", and "en_GB" is returned unchanged.
  return std::string(locale.substr(0, locale.find_first_of(".@")));
}

std::string launchedApplicationId(std::string_view cgroupText) {
  std::string id;
  forEachLine(cgroupText, [&](std::string_view line) {
    const std::string_view unit = baseName(line);
    if (!unit.starts_with("app-")) return false;
    std::string_view rest = unit.substr(4);
    if (rest.size() > 6 && rest.substr(rest.size() - 6) == ".scope") {
      // app[-<launcher>]-<id>-<random>.scope
      rest.remove_suffix(6);
      const size_t dash = rest.rfind('-');
      // A .scope with no dash has no random part to drop and is skipped.
      if (dash == std::string_view::npos) return false;
      rest = rest.substr(0, dash);
    } else if (rest.size() > 8 && rest.substr(rest.size() - 8) == ".service") {
      // app[-<launcher>]-<id>[@<random>].service
      rest.remove_suffix(8);
      rest = rest.substr(0, rest.find('@'));
    } else {
      return false;
    }
    // A dash inside the id is written \x2d, so the last dash ends the launcher.
    const size_t dash = rest.rfind('-');
    const std::string_view appId = dash == std::string_view::npos ? rest : rest.substr(dash + 1);
    // An empty id part, as in "app-gnome--1.scope", sets nothing, and the callback returns true
    // only once an id is found.
    if (!appId.empty()) id = unescapeUnitName(appId) + ".desktop";
    return !id.empty();
  });
  return id;
}

std::vector<ProcessMemory> nameProcesses(const std::vector<ProcessSeen>& processes,
                                         const std::vector<DesktopEntry>& entries) {
  // Returns one result per process, in the input order.
  const Namer namer(processes, entries);
  std::vector<ProcessMemory> out;
  out.reserve(processes.size());
  for (const auto& p : processes) out.push_back(namer.name(p));
  return out;
}

}  // namespace talverine::platform
