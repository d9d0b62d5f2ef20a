/*
 * Tests diagBackup's verdict from the two environment variables that name synchronised folders.
 * ScopedEnv sets or clears them for each case and restores them afterwards. When neither variable
 * holds a non-empty value, the level is "unknown". When either one does, the level is only
 * "check", because a synchronised folder does not prove that each file is copied. The technical
 * line is filled only for a "technical" profile and quotes both values with escaping.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "diagnostics/backup.h"
#include "fake_probes.h"

namespace talverine {
namespace {

using testing::FakeProbes;

// Sets or unsets one environment variable for the life of the object.
class ScopedEnv {
 public:
  // Saves the current value before changing it so the destructor can put it back; only the pointer
  // to name is kept, so the string must outlive the object.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    // old_ stays empty when the variable was unset, so the destructor unsets it instead of setting
    // it to an empty string.
    if (const char* old = ::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Objects in one scope are destroyed in reverse order, so in the loop the business variable is
  // restored before the personal one.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is stored; every caller here passes a string literal.
  const char* name_;
  std::optional<std::string> old_;
};

// One table row: personal and business are the values for the two variables, where nullopt means
// unset, and level and technical are the expected outputs.
struct Case {
  std::string name;
  std::optional<std::string> personal;
  std::optional<std::string> business;
  std::string level;
  std::string technical;
};

TEST(Backup, SynchronisedFolderIsAtBestCheck) {
  // BothEmpty shows that an empty value counts like an unset one. In the technical line
  // backslashes come out doubled, and the last row shows a quote, newline, tab and byte 0x01
  // written as escape text.
  const Case cases[] = {
      {"BothUnset", std::nullopt, std::nullopt, "unknown", R"(OneDrive="" OneDriveCommercial="")"},
      {"BothEmpty", "", "", "unknown", R"(OneDrive="" OneDriveCommercial="")"},
      {"OnlyCommercial", std::nullopt, R"(C:\Users\Éva\OneDrive - Atelier)", "check",
       R"(OneDrive="" OneDriveCommercial="C:\\Users\\Éva\\OneDrive - Atelier")"},
      {"OnlyPersonal", R"(C:\Users\eva\OneDrive)", std::nullopt, "check",
       R"(OneDrive="C:\\Users\\eva\\OneDrive" OneDriveCommercial="")"},
      {"QuotesAndControlCharacters", "a\"b\n\tc\x01", std::nullopt, "check",
       R"(OneDrive="a\"b\n\tc\x01" OneDriveCommercial="")"},
  };
  // The ScopedEnv objects die at the end of each iteration, so no case sees the variables left by
  // the one before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv personal("OneDrive", c.personal);
    ScopedEnv business("OneDriveCommercial", c.business);
    FakeProbes probes;
    Profile technical;
    technical.detail = "technical";
    const Result r = diagBackup(probes, Settings{}, technical);
    EXPECT_EQ(r.level, c.level);
    EXPECT_EQ(r.technical, c.technical);
    // In every case the backup answer offers no actions, charts or checks.
    EXPECT_TRUE(r.actions.empty());
    EXPECT_TRUE(r.charts.empty());
    EXPECT_TRUE(r.checks.empty());
    // A default Profile gets no technical line, even while the variables are set.
    EXPECT_TRUE(diagBackup(probes, Settings{}, Profile{}).technical.empty());
  }
}

TEST(Backup, TextsSayWhatCannotBeConfirmed) {
  FakeProbes probes;
  {
    ScopedEnv personal("OneDrive", "/home/eva/OneDrive");
    ScopedEnv business("OneDriveCommercial", std::nullopt);
    // Inside this block only the personal folder is set, which gives the "a copy space exists"
    // texts; the block's end restores both variables before the second half runs.
    const Result r = diagBackup(probes, Settings{}, Profile{});
    EXPECT_EQ(r.title, "Un espace de copie existe sur cet ordinateur");
    EXPECT_EQ(r.summary, "Je ne peux pas garantir que tous vos documents importants y sont à jour.");
    EXPECT_EQ(r.why, "Avoir un dossier synchronisé ne prouve pas que chaque fichier est bien copié.");
  }
  // With both variables unset, the answer says it cannot confirm an active backup.
  ScopedEnv personal("OneDrive", std::nullopt);
  ScopedEnv business("OneDriveCommercial", std::nullopt);
  const Result r = diagBackup(probes, Settings{}, Profile{});
  EXPECT_EQ(r.title, "Je ne peux pas confirmer une sauvegarde active");
  EXPECT_EQ(r.summary, "Je préfère vous le dire plutôt que de vous donner une fausse assurance.");
  EXPECT_EQ(r.why, "Je n’ai pas trouvé d’indice simple d’une copie automatique sur cet ordinateur.");
}

}  // namespace
}  // namespace talverine
