#pragma once
// Helpers of the PostScript tests: a private temporary folder, a page captured as text,
// and the text split into its CR LF lines.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "ps/lib_ps.h"

namespace geo::pstest {

// A folder of its own for one test, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> serial{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string tag = info ? std::string(info->test_suite_name()) + "_" + info->name() : "ps";
    for (char& c : tag)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() /
            ("geodraw-ps-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string str() const { return path_.string() + "/"; }
  std::filesystem::path path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// The CR LF lines of text; a final line without CR LF is kept as it is.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Runs body on a writer with an open page of its own named "name", and returns the text
// the body wrote.
inline std::string Capture(PsWriter& w, const std::function<void(PsWriter&)>& body,
                           const std::string& name = "07SiMg") {
  w.page.clear();
  w.pageOpen = true;
  w.plotName = name;
  body(w);
  w.pageOpen = false;
  return std::exchange(w.page, std::string());
}

inline std::vector<std::string> CaptureLines(PsWriter& w, const std::function<void(PsWriter&)>& body) {
  return Lines(Capture(w, body));
}

}  // namespace geo::pstest
