#pragma once
// SHA-256 of data that arrives in pieces, such as a download.

#include <memory>
#include <string>
#include <string_view>

namespace talverine::platform {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void update(std::string_view data);
  /// The digest of everything given so far, as 64 lower-case hexadecimal
  /// digits. Call it once, at the end.
  std::string hexDigest();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace talverine::platform
