// searchUserFiles over a personal folder of 25,001 entries (the most one
// search visits), beside GNU find -iname over the same tree in the same run.
// The query matches nothing, so both walk the whole tree.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "desk/file_search.h"
#include "platform/process.h"
#include "temp_dir.h"

namespace {
namespace fs = std::filesystem;
using namespace talverine;

constexpr int kTopFolders = 20;
constexpr int kSubFolders = 10;    // in each top folder
constexpr int kFilesPerSub = 123;  // in each sub-folder
constexpr int kFilesAtTop = 180;   // directly in Documents
constexpr const char* kQuery = "introuvable";

// Documents itself, 220 folders and 24,780 files: 25,001 entries.
std::string makeTree(const std::string& home) {
  const std::string documents = home + "/Documents";
  int entries = 1;
  for (int t = 0; t < kTopFolders; ++t) {
    for (int s = 0; s < kSubFolders; ++s) {
      const std::string sub = documents + "/Dossier " + std::to_string(t) + "/Classeur " + std::to_string(s);
      fs::create_directories(sub);
      for (int f = 0; f < kFilesPerSub; ++f) std::ofstream(sub + "/Facture " + std::to_string(f) + ".pdf");
      entries += 1 + kFilesPerSub;
    }
    ++entries;
  }
  for (int f = 0; f < kFilesAtTop; ++f) std::ofstream(documents + "/Photo été " + std::to_string(f) + ".jpg");
  entries += kFilesAtTop;
  if (entries != 25001) std::abort();
  return documents;
}

std::string gHome;
std::string gDocuments;

void SearchUserFiles(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(searchUserFiles(kQuery));
}
BENCHMARK(SearchUserFiles)->Unit(benchmark::kMillisecond);

void FindIname(benchmark::State& state) {
  const std::string find = platform::findOnPath("find");
  for (auto _ : state) {
    const auto run =
        platform::runHidden(find, {gDocuments, "-iname", std::string("*") + kQuery + "*"}, std::chrono::seconds(60));
    if (!run || run->exitCode != 0) state.SkipWithError("find failed");
  }
}
BENCHMARK(FindIname)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's wall time per iteration (the median when repeated)
// for the closing ratio; find's own work is in a child, so CPU time would hide it.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (median || r.run_type == Run::RT_Iteration) times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  const talverine::testing::TempDir home;
  gHome = home.path();
  gDocuments = makeTree(gHome);
  ::setenv("HOME", gHome.c_str(), 1);
  for (const char* name : {"USERPROFILE", "OneDrive", "XDG_CONFIG_HOME"}) ::unsetenv(name);
  if (searchUserFiles("facture 12").size() != 30) std::abort();  // the tree is searched

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double ours = reporter.times["SearchUserFiles"];
  const double find = reporter.times["FindIname"];
  if (ours > 0 && find > 0) {
    std::printf("searchUserFiles %.1f ms, find -iname %.1f ms, ratio %.2f\n", ours, find, ours / find);
  }
  return 0;
}
