/*
 * Downloads the update installer from the fixed installer path on the support site, never from the
 * manifest's url. The download streams into a .part file and a SHA-256 digest at the same time.
 * The file must pass a size cap, the manifest's digest and the installer's header bytes. Only then
 * is it renamed and started detached, with this process's id to wait for. installMu is taken with
 * try-lock, so a second concurrent install is refused immediately. Every failure returns a short
 * French cause and removes the partial file, except a failed launch.
 */
#include "update/update_install.h"

#include <cstdint>
#include <mutex>

#include "core/https_client.h"
#include "core/local_log.h"
#include "core/pattern.h"
#include "core/support_site.h"
#include "core/text.h"
#include "core/url.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "platform/installer.h"
#include "platform/process.h"
#include "platform/sha256.h"
#include "update/version.h"

namespace talverine {
namespace {

// That is 80 MiB (80 × 1,048,576 bytes), checked against both the declared length and the bytes
// actually received.
constexpr uint64_t kInstallerLimit = 83'886'080;
// This count goes with the support host into the download client's redirect policy.
constexpr int kDownloadRedirects = 2;

constexpr std::string_view kNoUpdate = "aucune mise à jour";
constexpr std::string_view kAddressRefused = "adresse de mise à jour non autorisée";
constexpr std::string_view kFileRefused = "fichier de mise à jour non autorisé";
constexpr std::string_view kDigestInvalid = "empreinte de mise à jour invalide";
constexpr std::string_view kFolderUnavailable = "dossier de mise à jour indisponible";
constexpr std::string_view kDownloadImpossible = "téléchargement impossible";
constexpr std::string_view kServerUnavailable = "serveur de mise à jour indisponible";
constexpr std::string_view kTooLarge = "fichier de mise à jour trop volumineux";
constexpr std::string_view kNoTemporaryFile = "fichier temporaire impossible";
constexpr std::string_view kIncomplete = "mise à jour incomplète";
constexpr std::string_view kDigestMismatch = "empreinte de sécurité incorrecte";
constexpr std::string_view kUnreadable = "mise à jour illisible";
constexpr std::string_view kNotInstaller = "le fichier téléchargé n’est pas un programme d’installation valide";
constexpr std::string_view kNotPrepared = "mise à jour non préparée";
constexpr std::string_view kLaunchImpossible = "lancement de la mise à jour impossible";
constexpr std::string_view kAlreadyRunning = "mise à jour déjà en cours";

// Built when the program loads, before any request can use it.
const Pattern kDigestPattern("^[0-9a-fA-F]{64}$");

// Two installs at once would share one temporary file, and the file started
// could then differ from the bytes that were verified.
std::mutex installMu;

// Only ever a file of ours in the updates folder: one left behind is replaced
// by the next attempt.
void removeQuietly(const std::string& path) {
  (void)platform::removeFile(path);
}

Error refused(std::string_view cause) {
  return Error{std::string(cause)};
}

// The support site's own address: https, its host, and its port (the default
// one unless the build chose another).
bool onSupportSite(const Url& url, const Settings& settings) {
  const std::string port = url.port.empty() ? "443" : url.port;
  return url.scheme == "https" && equalsIgnoreCase(url.host, settings.supportHost) &&
         port == std::to_string(settings.supportPort);
}

// The body goes to the temporary file and into the digest at once, read
// through a limit one byte above the largest size allowed, so that a longer
// body is seen as such.
struct InstallerDownload {
  explicit InstallerDownload(std::string path) : partPath(std::move(path)) {}

  // The temporary file; it is only opened once the answer's head has been accepted.
  std::string partPath;
  platform::FileWriter file;
  platform::Sha256 digest;
  // The number of bytes kept, which never exceeds kInstallerLimit + 1.
  uint64_t copied = 0;
  bool writeFailed = false;
  std::string refusal;  // why the answer's head was refused

  bool head(const ResponseHead& h) {
    if (h.status != 200) {
      // A declared length is checked when the server sends one; without it, only the byte count in
      // body() enforces the cap.
      refusal = kServerUnavailable;
    } else if (h.declaredLength && *h.declaredLength > kInstallerLimit) {
      refusal = kTooLarge;
    } else if (!file.open(partPath, true)) {
      refusal = kNoTemporaryFile;
    }
    return refusal.empty();
  }

  bool body(std::string_view piece) {
    // This keeps at most one byte past the cap. For example, with copied at limit − 10, a 100-byte
    // piece keeps 11 bytes, copied becomes limit + 1 and the false return stops the transfer.
    piece = piece.substr(0, kInstallerLimit + 1 - copied);
    copied += piece.size();
    digest.update(piece);
    writeFailed = !file.write(piece);
    return !writeFailed && copied <= kInstallerLimit;
  }
};

Status downloadVerifyAndLaunch(const Settings& settings, const std::string& dataDir, const UpdateInfo& info) {
  // The version is checked again here, so a call that bypasses the handler's check is still
  // refused.
  if (!versionGreater(info.version, kVersion)) return refused(kNoUpdate);
  const platform::InstallerFacts& installer = platform::installerFacts();
  const std::string address = supportUrl(settings, installer.sitePath);
  const auto url = parseUrl(address);
  if (!url || !onSupportSite(*url, settings)) return refused(kAddressRefused);
  // The parsed path must equal the installer path exactly, so a different or altered path is
  // refused.
  if (url->path != installer.sitePath) return refused(kFileRefused);
  const auto expected = expectedDigest(info.sha256);
  if (!expected) return refused(kDigestInvalid);

  const std::string folder = platform::joinPath(dataDir, "updates");
  if (!platform::makeDirs(folder)) return refused(kFolderUnavailable);
  const std::string finalPath = platform::joinPath(
      folder, std::string(installer.namePrefix) + safeVersion(info.version) + std::string(installer.nameSuffix));
  const std::string partPath = finalPath + ".part";
  // Clears a .part file left by an earlier attempt before writing a new one.
  removeQuietly(partPath);

  InstallerDownload download{partPath};
  const HttpsClient client(
      {settings.updateDownloadTimeout, RedirectPolicy{kDownloadRedirects, settings.supportHost}, settings.extraCaFile});
  const ExchangeOutcome exchange = client.get(address, {[&](const ResponseHead& h) { return download.head(h); },
                                                        [&](std::string_view piece) { return download.body(piece); }});
  // No head means the exchange never got an answer at all. A head refusal is reported next, before
  // any incomplete check, because the refusal itself stopped the transfer.
  if (!exchange.headArrived) return refused(kDownloadImpossible);
  if (!download.refusal.empty()) return refused(download.refusal);
  // The file is closed before the checks, and a failed close makes the download count as
  // incomplete.
  const bool closed = download.file.close().ok();
  // An empty body or one past the cap is refused. Exactly kInstallerLimit bytes is still accepted.
  if (!exchange.transfer || download.writeFailed || !closed || download.copied == 0 ||
      download.copied > kInstallerLimit) {
    removeQuietly(partPath);
    return refused(kIncomplete);
  }
  // The hex digest is compared ignoring case with the lower-case expected value.
  if (!equalsIgnoreCase(download.digest.hexDigest(), *expected)) {
    removeQuietly(partPath);
    return refused(kDigestMismatch);
  }
  const auto start = platform::readFileStart(partPath, installer.header.size());
  if (start != installer.header) {
    removeQuietly(partPath);
    // If the file could not be read at all, the error is "unreadable"; if it was read but its
    // first bytes differ, it is "not an installer".
    return refused(start ? kNotInstaller : kUnreadable);
  }

  // The final name is only given once size, digest and header have all passed.
  if (!platform::renameFile(partPath, finalPath)) {
    removeQuietly(partPath);
    return refused(kNotPrepared);
  }
  // The installer receives this process's id so that it can wait for the program to close.
  const std::vector<std::string> args{"--update", "--wait-pid", std::to_string(platform::currentProcessId())};
  // A failed launch leaves the renamed installer in place; the next attempt's download overwrites
  // its .part file.
  if (!platform::startDetached(finalPath, args, folder)) return refused(kLaunchImpossible);
  writeLocalLog(dataDir, "mise à jour " + info.version + " téléchargée et vérifiée");
  return {};
}

}  // namespace

std::optional<std::string> expectedDigest(std::string_view manifestSha256) {
  // For example, " ABCD…(64 hex) " is trimmed and lower-cased before the check; anything other
  // than exactly 64 hex digits gives nothing.
  const std::string digest = asciiLower(trim(manifestSha256));
  if (!kDigestPattern.foundIn(digest)) return std::nullopt;
  return digest;
}

Status downloadVerifyAndLaunchUpdate(const Settings& settings, const std::string& dataDir, const UpdateInfo& info) {
  // try_to_lock never waits: a concurrent call gets kAlreadyRunning at once, and the lock is held
  // until the launch returns.
  std::unique_lock lock(installMu, std::try_to_lock);
  if (!lock.owns_lock()) return refused(kAlreadyRunning);
  return downloadVerifyAndLaunch(settings, dataDir, info);
}

}  // namespace talverine
