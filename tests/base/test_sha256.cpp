#include "base/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace geo {
namespace {

struct Vector {
  std::string message;
  const char* digest;
};

// The examples of FIPS 180-4 (NIST's worked examples for SHA-256) and lengths about the
// 56-byte edge of the last block, where the padding needs a block of its own.
TEST(Sha256, PublishedExamples) {
  const Vector vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
       "nopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Vector& v : vectors) EXPECT_EQ(Sha256Hex(v.message), v.digest) << v.message.size();
}

// Added in pieces of any size, the bytes give the digest of the whole.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>(i * 7 + 3);
  for (std::size_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 200u}) {
    Sha256 digest;
    for (std::size_t at = 0; at < text.size(); at += piece) digest.Add(std::string_view(text).substr(at, piece));
    EXPECT_EQ(digest.HexDigest(), Sha256Hex(text)) << piece;
  }
  for (std::size_t length : {55u, 56u, 57u, 63u, 64u, 119u, 120u})
    EXPECT_NE(Sha256Hex(text.substr(0, length)), Sha256Hex(text.substr(0, length + 1))) << length;
}

TEST(Sha256, FileDigestOrNothing) {
  const std::string path = testing::TempDir() + "geo_sha256_file.txt";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("abc", f);
  std::fclose(f);
  EXPECT_EQ(FileSha256Hex(path), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  std::remove(path.c_str());
  EXPECT_EQ(FileSha256Hex(path), std::nullopt);
  EXPECT_EQ(FileSha256Hex(testing::TempDir()), std::nullopt);  // a folder
}

}  // namespace
}  // namespace geo
