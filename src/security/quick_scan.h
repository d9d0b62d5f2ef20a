#pragma once
// The antivirus quick scan: which scanner runs, with what, how its end is
// told to the user, and the state the window polls.

#include <chrono>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/time_format.h"
#include "platform/process.h"

namespace talverine {

inline constexpr std::chrono::milliseconds kQuickScanLimit = std::chrono::minutes(35);

inline constexpr std::string_view kScanIdle = "Aucune analyse lancée.";
inline constexpr std::string_view kScanRunning = "Analyse rapide en cours. Vous pouvez laisser Talverine ouvert.";
inline constexpr std::string_view kScanUnavailable =
    "L’analyse rapide intégrée n’est pas disponible avec la protection installée sur ce PC. Le contrôle de l’état "
    "général reste disponible dans Talverine.";
inline constexpr std::string_view kScanNoFolders =
    "L’analyse rapide est installée, mais je ne trouve aucun de vos dossiers personnels à analyser sur ce PC. Le "
    "contrôle de l’état général reste disponible dans Talverine.";
inline constexpr std::string_view kScanFinished =
    "Analyse rapide terminée. Je vous conseille de relancer maintenant le contrôle « J’ai peur d’avoir un virus » "
    "pour relire l’état de protection.";
inline constexpr std::string_view kScanTooLong =
    "L’analyse rapide a pris trop de temps et a été arrêtée. Rien d’autre n’a été modifié.";
inline constexpr std::string_view kScanSignal =
    "L’analyse s’est terminée avec un signal qui mérite une vérification. Relancez le contrôle de sécurité dans "
    "Talverine puis poursuivez avec Morvelan si nécessaire.";
inline constexpr std::string_view kScanAbnormalEnd =
    "L’analyse rapide n’a pas pu se terminer normalement. Votre protection n’a pas été désactivée. Relancez le "
    "contrôle de sécurité dans Talverine.";

inline constexpr std::string_view kScanEndedLogLine = "analyse rapide sécurité terminée";

struct SecurityScanState {
  bool running = false;
  bool available = false;  // a scanner was found
  std::optional<TimePoint> startedAt;
  std::optional<TimePoint> endedAt;
  std::string message;
  bool operator==(const SecurityScanState&) const = default;
};

/// Keys in field order; an unset time is written as the zero time
/// 0001-01-01T00:00:00Z.
nlohmann::ordered_json toJson(const SecurityScanState& state);

/// The one quick scan of this session: its state under its own lock.
struct SecurityScan {
  explicit SecurityScan(std::string dataDir) : dataDir(std::move(dataDir)) {}

  const std::string dataDir;                          // where its end is logged
  std::chrono::milliseconds limit = kQuickScanLimit;  // tests shorten it
  std::mutex scanMu;                                  // guards `state`; never held together with the profile's lock
  SecurityScanState state;
};

struct ScannerCommand {
  std::string program;
  std::vector<std::string> args;
  /// An exit status by which the scanner says it found something, beside the
  /// words of its output.
  std::optional<int> detectionExitCode;
};

/// The Defender command-line scanner: the platform folders under ProgramData,
/// latest name first in text order, then the one under ProgramFiles; the first
/// candidate that exists and is not a folder. Empty when there is none. Looked
/// up afresh on every call.
std::string defenderScannerPath();

struct QuickScanner {
  std::optional<ScannerCommand> command;  // the scan to run, when one can
  std::string_view unavailable;           // else what the user is told
};

/// The quick scan to run: Defender's when present; else ClamAV's over the
/// user's personal folders (those the file search knows), through the
/// running daemon (clamdscan) or on its own (clamscan), both taken from the
/// system's program folders. Nothing when there is no scanner, or no
/// personal folder to scan.
QuickScanner findQuickScanner();

/// The message for a scanner's end: too long when the limit was reached; the
/// signal when it failed and its output (lower-cased) holds "threat" or
/// "menace", or it ended with its detection status; an abnormal end for any
/// other failure, start-up included; finished otherwise.
std::string_view scanOutcomeMessage(const Expected<platform::RunOutcome>& run, const ScannerCommand& scanner);

}  // namespace talverine
