// Wraps PCRE2 for Regex. The constructor compiles the pattern once with UTF and DOLLAR_ENDONLY,
// matches runs an unanchored search per call, and the destructor frees the compiled code.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "core/regex.h"

#include <pcre2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace talverine {

struct Regex::Compiled {
  pcre2_code* code = nullptr;
};

// No JIT step is taken, so every match runs in the PCRE2 interpreter.
Regex::Regex(std::string_view pattern) : compiled_(std::make_unique<Compiled>()) {
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  compiled_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                  PCRE2_UTF | PCRE2_DOLLAR_ENDONLY, &errorCode, &errorOffset, nullptr);
  if (compiled_->code == nullptr) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(errorCode, message, sizeof message);
    std::fprintf(stderr, "expression régulière invalide « %s » (%zu): %s\n", std::string(pattern).c_str(),
                 static_cast<size_t>(errorOffset), reinterpret_cast<const char*>(message));
    std::abort();
  }
}

// Copying is deleted, so each compiled code has one owner and is freed once.
Regex::~Regex() {
  pcre2_code_free(compiled_->code);
}

// Searches from offset 0 with no match options, so the pattern must anchor itself to cover the
// whole text.
bool Regex::matches(std::string_view text) const {
  // Match data is per call: the compiled code is shared between threads.
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(compiled_->code, nullptr);
  if (data == nullptr) return false;
  // Text that is not valid UTF-8 gives a negative code: no match.
  const int rc =
      pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data, nullptr);
  pcre2_match_data_free(data);
  // A zero return still means a match (only the offset vector was short), and every negative code,
  // errors included, counts as no match.
  return rc >= 0;
}

}  // namespace talverine
