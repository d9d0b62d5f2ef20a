// The body reader on any bytes, whole or cut at a limit.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "core/json_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talverine::Request req;
  req.body.assign(reinterpret_cast<const char*>(data), size);
  req.bodyTruncated = size % 2 == 1;
  if (auto value = talverine::readJsonBody(req)) {
    std::string text;
    bool flag = false;
    int64_t number = 0;
    talverine::JsonFields(*value).text("ageGroup", text).flag("voice", flag).integer("count", number);
  }
  return 0;
}
