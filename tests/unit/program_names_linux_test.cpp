// The names a Linux desktop user knows programs by, on captured /proc and
// application entry texts.

#include <gtest/gtest.h>

#include "platform/linux/proc_parsers.h"
#include "platform/linux/program_names.h"

namespace talverine::platform {
namespace {

using namespace std::string_view_literals;

// A main group followed by an action group. The action's Name and Exec come after the main ones
// and must not replace them.
constexpr std::string_view kFirefoxEntry =
    "[Desktop Entry]\n"
    "Name=Firefox ESR\n"
    "Name[fr]=Firefox ESR (français)\n"
    "Comment=Browse the World Wide Web\n"
    "Exec=/usr/lib/firefox-esr/firefox-esr %u\n"
    "Icon=firefox-esr\n"
    "Type=Application\n"
    "\n"
    "[Desktop Action new-private-window]\n"
    "Name=New Private Window\n"
    "Exec=/usr/lib/firefox-esr/firefox-esr --private-window %u\n";

// Keys in a different order, a Name translated only for one country, and a translated GenericName
// next to the plain one.
constexpr std::string_view kWriterEntry =
    "[Desktop Entry]\n"
    "Version=1.0\n"
    "Terminal=false\n"
    "Icon=libreoffice-writer\n"
    "Type=Application\n"
    "Exec=libreoffice --writer %U\n"
    "Name=LibreOffice Writer\n"
    "Name[fr_CA]=LibreOffice Writer (Canada)\n"
    "GenericName=Word Processor\n"
    "GenericName[fr]=Traitement de texte\n";

// The translated name is the same as the plain one.
constexpr std::string_view kWebEntry = "[Desktop Entry]\nName=Web\nName[fr]=Web\nExec=epiphany %U\nType=Application\n";

TEST(DesktopEntries, NameInTheUsersLanguageAndTheProgramStarted) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view language;
    std::optional<std::pair<std::string, std::string>> expected;  // name, program
  };
  // fr_FR takes Name[fr]; en_GB, an empty locale and de_DE keep the plain Name. Name[fr_CA] is
  // used only for fr_CA itself, and fr_FR falls back to Name because no Name[fr] exists. The
  // program is the first word of Exec, with field codes such as %u dropped. A leading env and its
  // VAR=value words are skipped, and quotes keep a path with spaces in one piece. Hidden entries,
  // non-application types and entries without a Name give nothing.
  const Case cases[] = {
      {"FrenchNamePreferred", kFirefoxEntry, "fr_FR", {{"Firefox ESR (français)", "/usr/lib/firefox-esr/firefox-esr"}}},
      {"PlainNameOutsideFrench", kFirefoxEntry, "en_GB", {{"Firefox ESR", "/usr/lib/firefox-esr/firefox-esr"}}},
      {"NoLocale", kFirefoxEntry, "", {{"Firefox ESR", "/usr/lib/firefox-esr/firefox-esr"}}},
      {"ActionsDoNotOverrideTheEntry", kFirefoxEntry, "de_DE", {{"Firefox ESR", "/usr/lib/firefox-esr/firefox-esr"}}},
      {"CountryNameOnlyForThatCountry", kWriterEntry, "fr_FR", {{"LibreOffice Writer", "libreoffice"}}},
      {"CountryNameForThatCountry", kWriterEntry, "fr_CA", {{"LibreOffice Writer (Canada)", "libreoffice"}}},
      {"QuotedProgramAfterEnv",
       "[Desktop Entry]\nType=Application\nName=Mon Appli\nExec=env GDK_BACKEND=x11 \"/opt/Mon Appli/appli\" %F\n",
       "fr_FR",
       {{"Mon Appli", "/opt/Mon Appli/appli"}}},
      {"HiddenEntry", "[Desktop Entry]\nType=Application\nName=X\nExec=x\nHidden=true\n", "fr_FR", std::nullopt},
      {"LinkNotApplication", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org\n", "fr_FR", std::nullopt},
      {"Nameless", "[Desktop Entry]\nType=Application\nExec=x\n", "fr_FR", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto e = parseDesktopEntry(c.text, c.language);
    // Stops the case before e or c.expected is dereferenced when only one of them holds a value.
    ASSERT_EQ(e.has_value(), c.expected.has_value()) << c.name;
    if (e) {
      EXPECT_EQ(e->name, c.expected->first) << c.name;
      EXPECT_EQ(e->program, c.expected->second) << c.name;
    }
  }
  // Unlike Hidden, NoDisplay keeps the entry and only sets its flag.
  EXPECT_TRUE(parseDesktopEntry("[Desktop Entry]\nType=Application\nName=P\nExec=p\nNoDisplay=true\n", "")->noDisplay);
  // The codeset after '.' and the modifier after '@' are removed; a locale with neither, such as
  // "C", is returned as is.
  EXPECT_EQ(localeLanguage("fr_FR.UTF-8"), "fr_FR");
  EXPECT_EQ(localeLanguage("fr_BE@euro"), "fr_BE");
  EXPECT_EQ(localeLanguage("C"), "C");
}

TEST(DesktopEntries, ApplicationUnitNamesTheEntry) {
  // Only the cgroup v2 line starting with "0::" counts. An app-<launcher>-<id>-<number>.scope unit
  // gives "<id>.desktop", with the escaped \x2d restored as the hyphen. The flatpak form keeps its
  // dotted id, and app-<id>@<instance>.service drops the instance. Session services, scopes
  // outside the app- pattern, a file whose v2 path is only /user.slice, and empty input all give
  // "".
  const std::pair<std::string_view, std::string> cases[] = {
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-firefox\\x2desr-2761.scope\n",
       "firefox-esr.desktop"},
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-libreoffice\\x2dwriter-5121.scope\n",
       "libreoffice-writer.desktop"},
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-org.mozilla.firefox-3001.scope\n",
       "org.mozilla.firefox.desktop"},
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-org.gnome.Nautilus@a1b2.service\n",
       "org.gnome.Nautilus.desktop"},
      {"0::/user.slice/user-1000.slice/user@1000.service/session.slice/org.gnome.Shell@wayland.service\n", ""},
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/vte-spawn-8a2c.scope\n", ""},
      {"12:pids:/user.slice\n1:name=systemd:/user.slice/user-1000.slice/session-2.scope\n0::/user.slice\n", ""},
      {"", ""},
  };
  for (const auto& [cgroup, id] : cases) EXPECT_EQ(launchedApplicationId(cgroup), id) << cgroup;
}

// A GNOME session: Firefox with its tab processes, GNOME Web with its page
// process, LibreOffice started from the menu, a terminal's shell, and a
// program of another account whose executable cannot be read.
TEST(ProgramNames, HelpersCountWithTheirApplication) {
  const std::string firefoxUnit =
      "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-firefox\\x2desr-2761.scope\n";
  const std::string webUnit = "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-web-4100.scope\n";
  const std::string writerUnit =
      "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-libreoffice\\x2dwriter-5121.scope\n";
  const std::string vteUnit = "0::/user.slice/user-1000.slice/user@1000.service/app.slice/vte-spawn-8a2c.scope\n";
  const std::string shellUnit =
      "0::/user.slice/user-1000.slice/user@1000.service/session.slice/org.gnome.Shell@wayland.service\n";

  // Tab processes keep the browser's executable under the kernel name
  // "Isolated Web Co"; their parent is the browser itself.
  const auto tabStat = parsePidStat(
      "2870 (Isolated Web Co) S 2761 2710 2710 0 -1 4194560 53221 0 0 0 812 133 0 0 20 0 28 0 9087 "
      "3019661312 61440 18446744073709551615 1 1 0 0 0 0 0 4096 1260 0 0 0 17 3 0 0 0 0 0\n",
      4096);
  ASSERT_TRUE(tabStat);
  // The string_view literal keeps its embedded NULs, as in /proc/<pid>/cmdline, and only the first
  // word, the executable path, is kept.
  const std::string tabArgs = firstCommandWord(
      "/usr/lib/firefox-esr/firefox-esr\0-contentproc\0-childID\0"
      "4\0-isForBrowser\0"sv);

  // Each row gives pid, parent pid, executable path, first command word, kernel name, cgroup text
  // and resident bytes. The rows at 700 and 701 have no readable executable path, and 701 has no
  // command word either.
  const std::vector<ProcessSeen> processes = {
      {1500, 1, "/usr/bin/gnome-shell", "/usr/bin/gnome-shell", "gnome-shell", shellUnit, 300 << 20},
      {2761, 1500, "/usr/lib/firefox-esr/firefox-esr", "/usr/lib/firefox-esr/firefox-esr", "firefox-esr", firefoxUnit,
       400 << 20},
      {2870, tabStat->parentPid, "/usr/lib/firefox-esr/firefox-esr", tabArgs, tabStat->command, firefoxUnit,
       tabStat->residentBytes},
      {4100, 1500, "/usr/bin/epiphany", "epiphany", "epiphany", webUnit, 90 << 20},
      {4150, 4100, "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/WebKitWebProcess",
       "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/WebKitWebProcess", "WebKitWebProces", webUnit, 150 << 20},
      // The same page process outside any application unit: its parent tells.
      {4160, 4100, "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/WebKitWebProcess",
       "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/WebKitWebProcess", "WebKitWebProces", vteUnit, 10 << 20},
      {4101, 1, "/usr/bin/epiphany", "epiphany", "epiphany", vteUnit, 90 << 20},
      {4170, 4101, "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/WebKitWebProcess",
       "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/WebKitWebProcess", "WebKitWebProces", vteUnit, 10 << 20},
      {5121, 1500, "/usr/lib/libreoffice/program/oosplash", "/usr/lib/libreoffice/program/oosplash", "oosplash",
       writerUnit, 8 << 20},
      {5140, 5121, "/usr/lib/libreoffice/program/soffice.bin", "/usr/lib/libreoffice/program/soffice.bin",
       "soffice.bin", writerUnit, 250 << 20},
      {6000, 5990, "/usr/bin/bash", "bash", "bash", vteUnit, 5 << 20},
      {700, 1, "", "/usr/sbin/clamd", "clamd", "0::/system.slice/clamav-daemon.service\n", 1200 << 20},
      {701, 1, "", "", "kworker/0:1", "", 0},
  };
  // Entries are parsed in the user's language, and each gets its file name as id, since the entry
  // text does not carry it.
  std::vector<DesktopEntry> entries;
  for (const auto& [id, text] :
       {std::pair{"firefox-esr.desktop", kFirefoxEntry}, std::pair{"libreoffice-writer.desktop", kWriterEntry},
        std::pair{"org.gnome.Epiphany.desktop", kWebEntry}}) {
    auto e = parseDesktopEntry(text, "fr_FR");
    ASSERT_TRUE(e);
    e->id = id;
    entries.push_back(*e);
  }
  // A settings panel running the same program is not how the user knows it.
  entries.insert(entries.begin(), DesktopEntry{"firefox-esr-panel.desktop", "Réglages", "firefox-esr", "", true});

  // Exactly one result is expected for each process, in input order, so results are matched to
  // expected by index.
  const auto named = nameProcesses(processes, entries);
  ASSERT_EQ(named.size(), processes.size());
  // The executable falls back from the executable path's last part to the command word to the
  // kernel name: 2870 still shows the browser's executable, 700 uses its command word, 701 its
  // kernel name. The unit of 4100 names no known entry, yet it gets "Web" through its program
  // "epiphany". 4150 inherits from its parent in the same unit, 4160's parent runs in another
  // unit, and 4170 shares its parent's unit. oosplash and soffice.bin are named by their unit's
  // entry.
  const std::pair<std::string, std::string> expected[] = {
      {"gnome-shell", "gnome-shell"},
      {"firefox-esr", "Firefox ESR (français)"},
      {"firefox-esr", "Firefox ESR (français)"},
      {"epiphany", "Web"},
      {"WebKitWebProcess", "Web"},               // the unit's entry is not found: its parent in the unit is
      {"WebKitWebProcess", "WebKitWebProcess"},  // the parent runs in another unit
      {"epiphany", "Web"},
      {"WebKitWebProcess", "Web"},
      {"oosplash", "LibreOffice Writer"},
      {"soffice.bin", "LibreOffice Writer"},
      {"bash", "bash"},
      {"clamd", "clamd"},
      {"kworker/0:1", "kworker/0:1"},
  };
  for (size_t i = 0; i < named.size(); ++i) {
    EXPECT_EQ(named[i].executable, expected[i].first) << processes[i].pid;
    EXPECT_EQ(named[i].displayName, expected[i].second) << processes[i].pid;
    // Memory passes through unchanged for every process, including the kernel thread with 0.
    EXPECT_EQ(named[i].workingSetBytes, processes[i].residentBytes) << processes[i].pid;
  }
}

}  // namespace
}  // namespace talverine::platform
