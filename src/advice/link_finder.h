#pragma once
// The web addresses written in a pasted message, as a text message writes them:
// with "http://" or "https://", starting with "www.", or bare
// ("colis-suivi.info/x7"). Only the text is read; nothing is looked up.

#include <string>
#include <string_view>
#include <vector>

namespace talverine {

/// The host name of every web address in `text`, lower-cased (ASCII letters
/// only), in the order they appear, repeated when an address is. A bare name
/// counts when it ends with a real top-level domain; e-mail addresses do not
/// count: they are a way to write back, not a page to open.
std::vector<std::string> findLinkHosts(std::string_view text);

}  // namespace talverine
