// clang-format off
#include "platform/windows/win32.h"  // windows.h first: the headers below build on it
// clang-format on
#include <urlmon.h>

#include <memory>

#include "platform/web_address.h"

namespace talverine::platform {
namespace {

// The deleter gives the COM reference back, so every early return releases the IUri.
struct Release {
  void operator()(IUri* u) const { u->Release(); }
};
using Uri = std::unique_ptr<IUri, Release>;

// Reads one string property through a member-function pointer. Any result but S_OK, including
// S_FALSE for an absent property, gives an empty string, and the BSTR is freed on every path.
std::string text(IUri* uri, HRESULT (STDMETHODCALLTYPE IUri::*get)(BSTR*)) {
  BSTR value = nullptr;
  if ((uri->*get)(&value) != S_OK || !value) {
    if (value) SysFreeString(value);
    return {};
  }
  std::string out = win::utf8({value, SysStringLen(value)});
  SysFreeString(value);
  return out;
}

// A port written out that is the scheme's own reads as none: both reach the
// same place.
std::string explicitPort(IUri* uri, const std::string& scheme) {
  DWORD port = 0;
  if (uri->GetPort(&port) != S_OK) return {};
  if ((scheme == "https" && port == 443) || (scheme == "http" && port == 80)) return {};
  return std::to_string(port);
}

std::optional<WebAddress> partsOf(IUri* uri) {
  WebAddress out;
  out.scheme = text(uri, &IUri::GetSchemeName);  // lower case once canonical
  out.host = text(uri, &IUri::GetHost);
  out.port = explicitPort(uri, out.scheme);
  out.path = text(uri, &IUri::GetPath);
  // A missing path reads as the root, so callers always get at least "/".
  if (out.path.empty()) out.path = "/";
  BOOL hasUser = FALSE, hasPassword = FALSE;
  uri->HasProperty(Uri_PROPERTY_USER_NAME, &hasUser);
  uri->HasProperty(Uri_PROPERTY_PASSWORD, &hasPassword);
  // True when either a user name or a password is present.
  out.userInfo = hasUser || hasPassword;
  out.text = text(uri, &IUri::GetAbsoluteUri);
  // An address without a scheme or absolute form is rejected rather than returned partly filled.
  if (out.scheme.empty() || out.text.empty()) return std::nullopt;
  return out;
}

Uri create(const std::string& address) {
  IUri* uri = nullptr;
  // Canonicalized on creation; any result other than S_OK means no address.
  if (CreateUri(win::wide(address).c_str(), Uri_CREATE_CANONICALIZE, 0, &uri) != S_OK) return nullptr;
  return Uri(uri);
}

}  // namespace

std::optional<WebAddress> parseWebAddress(const std::string& address) {
  const Uri uri = create(address);
  if (!uri) return std::nullopt;
  return partsOf(uri.get());
}

std::optional<WebAddress> resolveWebAddress(const std::string& base, const std::string& reference) {
  const Uri baseUri = create(base);
  if (!baseUri) return std::nullopt;
  IUri* combined = nullptr;
  // The reference is resolved against the base, which must parse on its own first.
  if (CoInternetCombineUrlEx(baseUri.get(), win::wide(reference).c_str(), 0, &combined, 0) != S_OK) {
    return std::nullopt;
  }
  // Taking ownership here releases the combined IUri when the function returns.
  const Uri result(combined);
  return partsOf(result.get());
}

}  // namespace talverine::platform
