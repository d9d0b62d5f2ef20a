// The JSON writer on any string: never throws, always one line of valid JSON
// without a raw '<', '>' or '&'.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "core/json_out.h"
#include "core/result.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  talverine::Result r{.level = "good", .title = text, .summary = text, .contextKey = text};
  r.actions.push_back({text, "url", text});
  const std::string out = talverine::jsonText(talverine::toJson(r));
  if (out.empty() || out.back() != '\n' || out.find_first_of("<>&") != std::string::npos) std::abort();
  if (out.find('\n') != out.size() - 1) std::abort();
  const auto back = nlohmann::json::parse(out);
  if (!back.contains("contextKey") && !text.empty()) std::abort();
  return 0;
}
