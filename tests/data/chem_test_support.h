#pragma once
// Helpers of the data-set writer, loading and conversion tests: a temporary folder per
// test, whole-file reads and fixture paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/forme.h"
#include "base/io.h"
#include "data/reader.h"

namespace geo::testing_support {

// A folder of its own for one test, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "geodraw-chem-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string Fixture(const std::string& name) {
  return std::string(GEODRAW_FIXTURE_DIR) + "/" + name;
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Reads the header of a text held in memory; the reader is left at the first row.
inline Forme ReadHeaderOf(LineReader& reader, const std::string& text) {
  reader.OpenText(text);
  Forme forme;
  EXPECT_TRUE(ReadHeader(reader, forme, false));
  return forme;
}

}  // namespace geo::testing_support
