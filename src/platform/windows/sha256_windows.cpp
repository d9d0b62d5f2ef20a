// clang-format off
#include "platform/windows/win32.h"  // windows.h first: the headers below build on it
// clang-format on
#include <bcrypt.h>

#include <cstdlib>

#include "platform/sha256.h"

namespace talverine::platform {

struct Sha256::Context {
  BCRYPT_HASH_HANDLE hash = nullptr;
};

namespace {

// Opened once; an algorithm handle serves every thread.
BCRYPT_ALG_HANDLE sha256Algorithm() {
  static const BCRYPT_ALG_HANDLE algorithm = [] {
    BCRYPT_ALG_HANDLE h = nullptr;
    return BCryptOpenAlgorithmProvider(&h, BCRYPT_SHA256_ALGORITHM, nullptr, 0) < 0 ? nullptr : h;
  }();
  return algorithm;
}

}  // namespace

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  // Without a working digest no download can ever be verified; that is a
  // broken installation, not a condition to carry on through.
  const BCRYPT_ALG_HANDLE algorithm = sha256Algorithm();
  if (!algorithm || BCryptCreateHash(algorithm, &context_->hash, nullptr, 0, nullptr, 0, 0) < 0) std::abort();
}

Sha256::~Sha256() {
  BCryptDestroyHash(context_->hash);
}

void Sha256::update(std::string_view data) {
  while (!data.empty()) {
    const ULONG chunk = data.size() > 0x40000000 ? 0x40000000 : static_cast<ULONG>(data.size());
    BCryptHashData(context_->hash, reinterpret_cast<PUCHAR>(const_cast<char*>(data.data())), chunk, 0);
    data.remove_prefix(chunk);
  }
}

std::string Sha256::hexDigest() {
  unsigned char digest[32];
  BCryptFinishHash(context_->hash, digest, sizeof digest, 0);
  std::string hex;
  for (size_t i = 0; i < sizeof digest; ++i) {
    hex += "0123456789abcdef"[digest[i] >> 4];
    hex += "0123456789abcdef"[digest[i] & 15];
  }
  return hex;
}

}  // namespace talverine::platform
