// Files and folders with accented names, written and read back through the
// Windows backend: UTF-8 inside, UTF-16 at the system's boundary.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/dir_walk.h"
#include "platform/env.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "temp_dir.h"

namespace talverine::platform {
namespace {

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
  ASSERT_EQ(entries->size(), 1u);  // no temporary file left behind
  EXPECT_EQ((*entries)[0].name, "Reçu été.txt");
  EXPECT_FALSE((*entries)[0].folder);
  const auto details = fileDetails(file);
  ASSERT_TRUE(details.has_value());
  EXPECT_FALSE(details->folder);
  EXPECT_GT(details->modifiedUnixSeconds, 1600000000);
  EXPECT_TRUE(fileDetails(folder)->folder);
  EXPECT_FALSE(fileDetails(joinPath(folder, "absent")).has_value());
  EXPECT_FALSE(listFolder(joinPath(folder, "absent")).has_value());
}

TEST(WindowsFiles, AWriterWritesThenTheFileIsRenamed) {
  testing::TempDir dir;
  std::string file = joinPath(dir.path(), "Téléchargé.part");
  FileWriter writer;
  ASSERT_TRUE(writer.open(file, true).ok());
  EXPECT_TRUE(writer.write("MZ").ok());
  EXPECT_TRUE(writer.write(std::string(100000, 'x')).ok());
  EXPECT_TRUE(writer.close().ok());
  EXPECT_EQ(readFileStart(file, 2), "MZ");
  ASSERT_TRUE(renameFile(file, joinPath(dir.path(), "Installé.exe")).ok());
  EXPECT_FALSE(readFileText(file).has_value());
  file = joinPath(dir.path(), "Installé.exe");
  EXPECT_EQ(readFileText(file)->size(), 100002u);
}

TEST(WindowsFiles, MakeDirsRefusesAFileAndRemovingTwiceIsFine) {
  testing::TempDir dir;
  const std::string file = joinPath(dir.path(), "fichier");
  ASSERT_TRUE(writeFileWhole(file, "x").ok());
  EXPECT_FALSE(makeDirs(joinPath(file, "dessous")).ok());
  EXPECT_FALSE(makeDirs(file).ok());
  EXPECT_TRUE(removeFile(file).ok());
  EXPECT_TRUE(removeFile(file).ok());  // already gone counts as removed
}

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
