#define PCRE2_CODE_UNIT_WIDTH 8
#include "core/pattern.h"

#include <pcre2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace talverine {

struct Pattern::Compiled {
  pcre2_code* code = nullptr;
  ~Compiled() { pcre2_code_free(code); }
};

Pattern::Pattern(std::string_view expression) {
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  auto compiled = std::make_shared<Compiled>();
  // UCP gives `\b` and case folding the Unicode meaning of "letter";
  // MATCH_INVALID_UTF lets any pasted bytes be searched without an error;
  // DOLLAR_ENDONLY keeps `$` at the very end of the text, never before a
  // final line feed.
  compiled->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()), expression.size(),
                                 PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_DOLLAR_ENDONLY, &errorCode,
                                 &errorOffset, nullptr);
  if (!compiled->code) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(errorCode, message, sizeof message);
    std::fprintf(stderr, "pattern %s: %s at %zu\n", std::string(expression).c_str(),
                 reinterpret_cast<const char*>(message), static_cast<size_t>(errorOffset));
    std::abort();
  }
  // Machine code for the pattern: several times faster on long pasted
  // messages. Where the system forbids it, the interpreter still matches.
  pcre2_jit_compile(compiled->code, PCRE2_JIT_COMPLETE);
  compiled_ = std::move(compiled);
}

bool Pattern::foundIn(std::string_view text) const {
  // Match data is per call, so one compiled pattern serves many threads.
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(compiled_->code, nullptr);
  if (!data) return false;
  const int rc =
      pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data, nullptr);
  pcre2_match_data_free(data);
  return rc >= 0;
}

}  // namespace talverine
