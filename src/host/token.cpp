#include "host/token.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "core/text.h"
#include "platform/random.h"

namespace talverine {

std::string randomToken(int n) {
  const size_t count = static_cast<size_t>(n < 16 ? 16 : n);
  std::vector<unsigned char> bytes(count);
  if (platform::randomBytes(bytes.data(), count)) {
    return hexLower({reinterpret_cast<const char*>(bytes.data()), count});
  }
  const auto nanos =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(nanos));
  return buf;
}

bool tokenMatches(std::string_view presented, std::string_view token) {
  // The length is public (64 characters); the bytes are compared in constant time.
  if (presented.size() != token.size() || token.empty()) return false;
  // Every byte is looked at, whatever differs first.
  unsigned char difference = 0;
  for (size_t i = 0; i < token.size(); ++i) {
    difference |= static_cast<unsigned char>(presented[i] ^ token[i]);
  }
  return difference == 0;
}

}  // namespace talverine
