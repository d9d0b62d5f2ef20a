// Files and folders with accented names, written and read back through the
// Windows backend: UTF-8 inside, UTF-16 at the system's boundary.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/dir_walk.h"
#include "platform/env.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "temp_dir.h"

namespace talverine::platform {
namespace {

// Names with accents go through creating folders, writing twice, appending, listing and reading
// details, and come back unchanged.
TEST(WindowsFiles, AccentedNamesRoundTrip) {
  testing::TempDir dir;
  const std::string folder = joinPath(joinPath(dir.path(), "Éléonore"), "Déjà vu");
  ASSERT_TRUE(makeDirs(folder).ok());
  const std::string file = joinPath(folder, "Reçu été.txt");
  ASSERT_TRUE(writeFileWhole(file, "première").ok());
  ASSERT_TRUE(writeFileWhole(file, "seconde").ok());  // replaced whole
  EXPECT_EQ(readFileText(file), "seconde");
  ASSERT_TRUE(appendToFile(file, " ligne").ok());
  EXPECT_EQ(readFileText(file), "seconde ligne");
  const auto entries = listFolder(folder);
  ASSERT_TRUE(entries.has_value());
  // A single entry shows that writing a whole file leaves nothing else beside it.
  ASSERT_EQ(entries->size(), 1u);  // no temporary file left behind
  EXPECT_EQ((*entries)[0].name, "Reçu été.txt");
  EXPECT_FALSE((*entries)[0].folder);
  const auto details = fileDetails(file);
  ASSERT_TRUE(details.has_value());
  EXPECT_FALSE(details->folder);
  EXPECT_GT(details->modifiedUnixSeconds, 1600000000);
  EXPECT_TRUE(fileDetails(folder)->folder);
  // A missing path gives no details and no listing, rather than an empty one.
  EXPECT_FALSE(fileDetails(joinPath(folder, "absent")).has_value());
  EXPECT_FALSE(listFolder(joinPath(folder, "absent")).has_value());
}

// The writer fills a ".part" file in pieces, then the file is renamed to its final name.
TEST(WindowsFiles, AWriterWritesThenTheFileIsRenamed) {
  testing::TempDir dir;
  std::string file = joinPath(dir.path(), "Téléchargé.part");
  FileWriter writer;
  ASSERT_TRUE(writer.open(file, true).ok());
  EXPECT_TRUE(writer.write("MZ").ok());
  EXPECT_TRUE(writer.write(std::string(100000, 'x')).ok());
  EXPECT_TRUE(writer.close().ok());
  // Only the first two bytes are read, which is enough to check the start of what was written.
  EXPECT_EQ(readFileStart(file, 2), "MZ");
  ASSERT_TRUE(renameFile(file, joinPath(dir.path(), "Installé.exe")).ok());
  // After the rename, nothing can be read under the old name.
  EXPECT_FALSE(readFileText(file).has_value());
  file = joinPath(dir.path(), "Installé.exe");
  // 2 bytes of "MZ" plus 100000 of 'x' make 100002.
  EXPECT_EQ(readFileText(file)->size(), 100002u);
}

TEST(WindowsFiles, MakeDirsRefusesAFileAndRemovingTwiceIsFine) {
  testing::TempDir dir;
  const std::string file = joinPath(dir.path(), "fichier");
  ASSERT_TRUE(writeFileWhole(file, "x").ok());
  // A file in the middle of the path and a file at the path itself both make the creation fail.
  EXPECT_FALSE(makeDirs(joinPath(file, "dessous")).ok());
  EXPECT_FALSE(makeDirs(file).ok());
  EXPECT_TRUE(removeFile(file).ok());
  EXPECT_TRUE(removeFile(file).ok());  // already gone counts as removed
}

// A second holder in the same process is refused while the first holds the lock. The file's
// content can still be read while it is held.
TEST(WindowsFiles, TheInstanceLockIsHeldOnceAndItsContentStaysReadable) {
  testing::TempDir dir;
  const std::string path = joinPath(dir.path(), "verrou été.lock");
  {
    InstanceLock first;
    ASSERT_TRUE(first.acquire(path).ok());
    ASSERT_TRUE(first.replaceContent("{\"address\":\"127.0.0.1:1\"}").ok());
    // Replacing with shorter content leaves only "{}", with no tail of the longer text before it.
    ASSERT_TRUE(first.replaceContent("{}").ok());  // shorter: nothing of the old one stays
    EXPECT_EQ(readFileText(path), "{}");
    InstanceLock second;
    EXPECT_EQ(second.acquire(path).error(), kLockHeldElsewhere);
  }
  // The first holder went out of scope at the closing brace, so acquiring succeeds again.
  InstanceLock again;  // released with its holder
  EXPECT_TRUE(again.acquire(path).ok());
}

// Only leftovers of the named file with a suffix like "0123456789ab" are removed. A leftover
// ending in "notours", and a leftover of another file, both stay.
TEST(WindowsFiles, LeftoversOfAnInterruptedWriteGoAndNothingElse) {
  testing::TempDir dir;
  const std::string file = joinPath(dir.path(), "profil.json");
  for (const char* name :
       {"profil.json", "profil.json.tmp-0123456789ab", "profil.json.tmp-notours", "autre.json.tmp-0123456789ab"}) {
    ASSERT_TRUE(writeFileWhole(joinPath(dir.path(), name), "x").ok());
  }
  removeWriteLeftovers(file);
  const auto entries = listFolder(dir.path());
  ASSERT_TRUE(entries.has_value());
  std::vector<std::string> left;
  for (const auto& e : *entries) left.push_back(e.name);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"autre.json.tmp-0123456789ab", "profil.json", "profil.json.tmp-notours"}));
}

// The folder is resolved through ".", comes back without a "\\?\" prefix, and ends in the folder's
// name as stored.
TEST(WindowsFiles, AResolvedPathIsTheFinalOneWithoutItsLongPrefix) {
  testing::TempDir dir;
  const std::string folder = joinPath(dir.path(), "Hélène");
  ASSERT_TRUE(makeDirs(folder).ok());
  const auto real = resolvedPath(joinPath(folder, "."));
  ASSERT_TRUE(real.has_value());
  EXPECT_EQ(real->rfind("\\\\?\\", 0), std::string::npos) << *real;
  EXPECT_TRUE(real->ends_with("\\Hélène")) << *real;
  // An upper-case spelling resolves to the same stored name, since the file system ignores letter
  // case.
  EXPECT_EQ(resolvedPath(joinPath(dir.path(), "HÉLÈNE")), real);  // the name as stored on disk
  EXPECT_FALSE(resolvedPath(joinPath(folder, "absent")).has_value());
}

// An accented value comes back as UTF-8. A variable set to an empty value reads as "", while one
// removed with nullptr reads as no value.
TEST(WindowsEnvironment, AccentedValuesAndUnsetVariables) {
  SetEnvironmentVariableW(L"TALVERINE_TEST_VALUE", L"C:\\Users\\Hélène");
  EXPECT_EQ(envVar("TALVERINE_TEST_VALUE"), "C:\\Users\\Hélène");
  SetEnvironmentVariableW(L"TALVERINE_TEST_VALUE", L"");
  EXPECT_EQ(envVar("TALVERINE_TEST_VALUE"), "");
  SetEnvironmentVariableW(L"TALVERINE_TEST_VALUE", nullptr);
  EXPECT_FALSE(envVar("TALVERINE_TEST_VALUE").has_value());
}

}  // namespace
}  // namespace talverine::platform
