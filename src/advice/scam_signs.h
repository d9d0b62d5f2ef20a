#pragma once
// The signs of the usual French scams beyond the four word patterns: a link
// away from the organisation the message names, a disguised address, and the
// scams that carry no link (a number to call about a virus, a relative's new
// number, a code to pass on, gains promised for a placement).

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talverine {

struct ScamSign {
  int weight;
  std::string cue;
};

/// The signs `text` shows, in a fixed order, given the hosts of its links
/// (findLinkHosts). Pure; the text is only read.
std::vector<ScamSign> scamSigns(std::string_view text, std::span<const std::string> hosts);

}  // namespace talverine
