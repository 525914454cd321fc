#pragma once
// SHA-256 (FIPS 180-4), to tell one version of a file from another: the program folder
// keeps the digest of each file it was given from the shipped ones, so that a file the
// user changed is known from one the program put there.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace geo {

class Sha256 {
 public:
  Sha256();
  void Add(std::string_view bytes);
  // The digest of everything added, as 64 lower-case hexadecimal digits. The object is
  // spent afterwards.
  std::string HexDigest();

 private:
  void Block(const unsigned char* block);
  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t length_ = 0;  // bytes added
};

std::string Sha256Hex(std::string_view bytes);
// The digest of a file's bytes; nothing when it cannot be read or is no regular file.
std::optional<std::string> FileSha256Hex(const std::string& path);

}  // namespace geo
