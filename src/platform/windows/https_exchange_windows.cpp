// clang-format off
#include "platform/windows/win32.h"  // windows.h first: the headers below build on it
// clang-format on
#include <wincrypt.h>
#include <winhttp.h>

#include <algorithm>
#include <memory>

#include "platform/files.h"
#include "platform/https_exchange.h"

namespace talverine::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Error texts handed back to callers as transfer failures.
constexpr std::string_view kTimedOut = "délai dépassé";
constexpr std::string_view kBadAddress = "adresse invalide";
constexpr std::string_view kUntrusted = "certificat du serveur non reconnu";

// Deleter that makes every Internet owner close its WinHTTP handle. Locals are destroyed in
// reverse order, so a request closes before its connection, and the connection before its session.
struct InternetClose {
  void operator()(HINTERNET h) const { WinHttpCloseHandle(h); }
};
using Internet = std::unique_ptr<void, InternetClose>;

// Timeouts get the fixed kTimedOut text. Other codes are looked up in winhttp.dll's message table
// and then in the system's. Trailing line breaks and full stops are cut, and win::errorText is
// used when no text is found.
std::string failureText(DWORD code) {
  if (code == ERROR_WINHTTP_TIMEOUT) return std::string(kTimedOut);
  // WinHTTP's own messages live in its library.
  wchar_t* buffer = nullptr;
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
                         FORMAT_MESSAGE_IGNORE_INSERTS,
                     GetModuleHandleW(L"winhttp.dll"), code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n > 0 && buffer ? std::wstring(buffer, n) : std::wstring();
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.')) text.pop_back();
  return text.empty() ? win::errorText(code) : win::utf8(text);
}

// Milliseconds until deadline, clamped to 0 once it has passed.
DWORD millisecondsLeft(Clock::time_point deadline) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<DWORD>(std::max<int64_t>(ms, 0));
}

// Every step gets only the time that is left of the whole exchange.
void limitSteps(HINTERNET h, Clock::time_point deadline) {
  // At least 1 ms, so that a spent deadline never turns into a zero timeout. The same value is
  // applied to the resolve, connect, send and receive steps.
  const int left = static_cast<int>(std::max<DWORD>(millisecondsLeft(deadline), 1));
  WinHttpSetTimeouts(h, left, left, left, left);
}

// The first call only measures the value and must fail with ERROR_INSUFFICIENT_BUFFER. Its byte
// count includes the ending null, which the second call leaves out of size, and the resize then
// trims it away.
std::optional<std::wstring> header(HINTERNET request, DWORD which) {
  DWORD size = 0;
  WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size,
                      WINHTTP_NO_HEADER_INDEX);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (!WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                           WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  value.resize(size / sizeof(wchar_t));
  return value;
}

// Only a value made entirely of digits is taken, so "12a" or an empty header give no length.
std::optional<uint64_t> declaredLength(HINTERNET request) {
  const auto text = header(request, WINHTTP_QUERY_CONTENT_LENGTH);
  if (!text || text->empty() || text->find_first_not_of(L"0123456789") != std::wstring::npos) return std::nullopt;
  return std::stoull(*text);
}

struct CertificateFree {
  void operator()(PCCERT_CONTEXT c) const { CertFreeCertificateContext(c); }
};
using Certificate = std::unique_ptr<const CERT_CONTEXT, CertificateFree>;

// Decodes the PEM text to DER in two calls, the first one only measuring. An unreadable or
// undecodable file gives null.
Certificate loadAuthority(const std::string& pemFile) {
  const auto pem = readFileText(pemFile);
  if (!pem) return nullptr;
  DWORD size = 0;
  if (!CryptStringToBinaryA(pem->data(), static_cast<DWORD>(pem->size()), CRYPT_STRING_BASE64HEADER, nullptr, &size,
                            nullptr, nullptr)) {
    return nullptr;
  }
  std::vector<BYTE> der(size);
  if (!CryptStringToBinaryA(pem->data(), static_cast<DWORD>(pem->size()), CRYPT_STRING_BASE64HEADER, der.data(), &size,
                            nullptr, nullptr)) {
    return nullptr;
  }
  return Certificate(CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), size));
}

// With one more authority trusted, WinHTTP is told to accept an unknown root
// and the chain is judged here instead, before anything of the answer is
// used: it must end at a root the system trusts or at that authority, with
// no other fault, and name the host dialled.
bool trustedWithAuthority(HINTERNET request, const std::string& pemFile, const std::wstring& host) {
  // The server certificate from WINHTTP_OPTION_SERVER_CERT_CONTEXT is owned by the Certificate
  // below. The memory store and the chain are released at the end whatever the outcome.
  const Certificate authority = loadAuthority(pemFile);
  PCCERT_CONTEXT raw = nullptr;
  DWORD size = sizeof raw;
  if (!authority || !WinHttpQueryOption(request, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &raw, &size) || !raw) {
    return false;
  }
  const Certificate server(raw);
  const HCERTSTORE extra = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
  if (!extra) return false;
  // The authority is offered to chain building as an extra store, so the chain can reach it as its
  // root.
  CertAddCertificateContextToStore(extra, authority.get(), CERT_STORE_ADD_ALWAYS, nullptr);
  CERT_CHAIN_PARA chainPara{};
  chainPara.cbSize = sizeof chainPara;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  bool trusted = false;
  if (CertGetCertificateChain(nullptr, server.get(), nullptr, extra, &chainPara, 0, nullptr, &chain) && chain &&
      chain->cChain > 0 && chain->rgpChain[0]->cElement > 0) {
    const CERT_SIMPLE_CHAIN* simple = chain->rgpChain[0];
    const PCCERT_CONTEXT root = simple->rgpElement[simple->cElement - 1]->pCertContext;
    const DWORD faults = chain->TrustStatus.dwErrorStatus;
    // A root is accepted when the chain has no fault at all, or when its only fault is an
    // untrusted root and that root is this authority. Any other fault, such as an expired element,
    // fails either way.
    const bool rootTrusted = faults == CERT_TRUST_NO_ERROR ||
                             ((faults & ~CERT_TRUST_IS_UNTRUSTED_ROOT) == 0 &&
                              CertCompareCertificate(X509_ASN_ENCODING, root->pCertInfo, authority->pCertInfo));
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.fdwChecks = SECURITY_FLAG_IGNORE_UNKNOWN_CA;  // the root was judged above
    // The SSL policy still checks the certificate's names against the host that was dialled.
    ssl.pwszServerName = const_cast<wchar_t*>(host.c_str());
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    trusted = rootTrusted && CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &status) &&
              status.dwError == 0;
  }
  if (chain) CertFreeCertificateChain(chain);
  CertCloseStore(extra, 0);
  return trusted;
}

// Only these codes can produce a redirect hop. 300, 304 and all other codes reach the reader as
// ordinary answers.
bool isRedirectStatus(DWORD status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The system's proxy settings, as the user's other programs use them; where
// the system does not know that access type, the machine-wide WinHTTP proxy.
Internet openSession(const std::string& userAgent) {
  // Automatic proxy is tried first. If WinHttpOpen refuses that access type, the default proxy is
  // used, and a null session comes back when both fail.
  const std::wstring agent = win::wide(userAgent);
  HINTERNET session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                  WINHTTP_NO_PROXY_BYPASS, 0);
  if (!session) {
    session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                          WINHTTP_NO_PROXY_BYPASS, 0);
  }
  return Internet(session);
}

}  // namespace

// Performs one GET without following redirects. On a redirect status with a Location, the hop
// carries only the new address. Otherwise the status and the declared length go to reader.head,
// then the body goes to reader.body in chunks of up to 64 KiB. Either callback can stop the
// transfer by returning false. Every failure ends in hop.outcome.transfer through fail.
HttpsHop httpsGet(const HttpsRequest& request, const ResponseReader& reader) {
  const auto deadline = Clock::now() + request.timeout;
  const std::string& extraCaFile = request.extraCaFile;
  HttpsHop hop;
  // fail returns hop with the error set, keeping whatever fields were filled earlier.
  const auto fail = [&hop](std::string error) {
    hop.outcome.transfer = Error{std::move(error)};
    return hop;
  };
  const std::wstring wideUrl = win::wide(request.url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  // A length of -1 makes WinHttpCrackUrl point into wideUrl and set each length to that part's
  // size.
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wideUrl.c_str(), static_cast<DWORD>(wideUrl.size()), 0, &parts) || !parts.lpszHostName ||
      (parts.nScheme != INTERNET_SCHEME_HTTPS && parts.nScheme != INTERNET_SCHEME_HTTP)) {
    return fail(std::string(kBadAddress));
  }
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring target(parts.lpszUrlPath ? parts.lpszUrlPath : L"", parts.dwUrlPathLength);
  if (parts.lpszExtraInfo) target.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (target.empty()) target = L"/";
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;

  const Internet session = openSession(request.userAgent);
  if (!session) return fail(failureText(GetLastError()));
  // Timeouts set on the session are meant for the handles opened from it. They are set again on
  // the request just before sending, so the time already spent is taken off.
  limitSteps(session.get(), deadline);
  const Internet connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
  if (!connection) return fail(failureText(GetLastError()));
  const Internet exchange(WinHttpOpenRequest(connection.get(), L"GET", target.c_str(), nullptr, WINHTTP_NO_REFERER,
                                             WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0));
  if (!exchange) return fail(failureText(GetLastError()));
  // Redirects come back to the caller instead of being followed, and cookies are neither sent nor
  // kept.
  DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  WinHttpSetOption(exchange.get(), WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);
  DWORD noCookies = WINHTTP_DISABLE_COOKIES;
  WinHttpSetOption(exchange.get(), WINHTTP_OPTION_DISABLE_FEATURE, &noCookies, sizeof noCookies);
  // Only for HTTPS with an extra authority file. WinHTTP then accepts an unknown root, and
  // trustedWithAuthority decides once the response head has arrived, before the status or body are
  // used.
  const bool ownAuthority = secure && !extraCaFile.empty();
  if (ownAuthority) {
    DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
    WinHttpSetOption(exchange.get(), WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof flags);
  }
  limitSteps(exchange.get(), deadline);
  if (!WinHttpSendRequest(exchange.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
      !WinHttpReceiveResponse(exchange.get(), nullptr)) {
    return fail(failureText(GetLastError()));
  }
  if (ownAuthority && !trustedWithAuthority(exchange.get(), extraCaFile, host)) return fail(std::string(kUntrusted));

  DWORD status = 0;
  DWORD size = sizeof status;
  if (!WinHttpQueryHeaders(exchange.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return fail(failureText(GetLastError()));
  }
  if (isRedirectStatus(status)) {
    // A redirect status without a usable Location falls through and is handed to the reader like
    // any other answer.
    if (const auto location = header(exchange.get(), WINHTTP_QUERY_LOCATION); location && !location->empty()) {
      hop.redirect = true;
      hop.location = win::utf8(*location);
      return hop;
    }
  }
  ResponseHead head;
  head.status = static_cast<int>(status);
  head.declaredLength = declaredLength(exchange.get());
  // headArrived is set before the reader runs, so a stop by the reader still reports that a head
  // was received.
  hop.outcome.headArrived = true;
  if (!reader.head(head)) {
    hop.outcome.stopped = true;
    return hop;
  }
  char buffer[65536];
  for (;;) {
    // Checked before every read, and each read gets only the time left, so a server that sends
    // bytes slowly cannot keep the loop going past the deadline.
    if (millisecondsLeft(deadline) == 0) return fail(std::string(kTimedOut));
    limitSteps(exchange.get(), deadline);
    DWORD n = 0;
    if (!WinHttpReadData(exchange.get(), buffer, sizeof buffer, &n)) return fail(failureText(GetLastError()));
    // A zero-byte read ends the body, and the hop returns with no error.
    if (n == 0) return hop;
    if (!reader.body({buffer, n})) {
      hop.outcome.stopped = true;
      return hop;
    }
  }
}

}  // namespace talverine::platform
