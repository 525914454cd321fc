// Arbitrary bytes as the list of shipped files of a program folder (.geodraw-shipped,
// which a user may edit): reading never fails, keeps only whole pairs of a digest of 64
// hexadecimal digits and a path, and what it writes back reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/program_folder.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const geo::ShippedManifest manifest = geo::ParseShippedManifest(text);
  for (const auto& [path, digest] : manifest) {
    Check(!path.empty() && path.find('\n') == std::string::npos);
    Check(digest.size() == 64);
    for (char c : digest) Check((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  }
  Check(geo::ParseShippedManifest(geo::ShippedManifestText(manifest)) == manifest);
  return 0;
}
