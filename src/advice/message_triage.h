#pragma once
// The scam triage of a pasted message: four word patterns, fixed weights, two
// thresholds. The text is only searched: never kept, logged or sent.

#include <string_view>

#include "core/result.h"
#include "core/settings.h"

namespace talverine {

/// Bytes of a message that the triage searches.
inline constexpr size_t kTriageTextLimit = 12000;

/// The part of a pasted message that is searched: trimmed, then cut to at most
/// kTriageTextLimit bytes at a character boundary, so that it stays UTF-8.
std::string_view triageInput(std::string_view text);

/// The triage of one message, before adaptation to the profile. The "url"
/// action points at the support site's verification page. Pure; never fails.
Result analyzeText(std::string_view text, const Settings& settings);

}  // namespace talverine
