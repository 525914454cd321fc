#pragma once
// What the shell fuzz targets share: a program folder of their own holding the shipped
// resources, and a front end that records drawing instead of painting.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "render/recording_canvas.h"
#include "shell/script.h"

namespace geo::fuzz {

class FuzzHost final : public ScriptHost {
 public:
  Canvas& DiagramCanvas(int, int) override { return diagram_ = RecordingCanvas(); }
  Canvas& LegendCanvas() override { return legend_ = RecordingCanvas(); }
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboard(const std::string& text) override { clipboard_ = text; }
  std::optional<std::string> SaveDiagramImage(const std::string&) override { return "no images here"; }
  std::optional<std::string> SaveLegendImage(const std::string&) override { return "no images here"; }

 private:
  RecordingCanvas diagram_;
  RecordingCanvas legend_;
  std::string clipboard_;
};

// A temporary program folder with the resources, made once per process; Reset removes
// what a previous input wrote there, so that every input starts from the same folder.
class FuzzFolder {
 public:
  FuzzFolder() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "geodraw-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    const fs::path resources = fs::path(__FILE__).parent_path().parent_path() / "resources";
    for (const char* name : {"_colsym.sav", "_xy.sav", "_spiders.txt", "_korvel.ps", "_korvelgrey.ps"})
      fs::copy_file(resources / name, path_ / name, fs::copy_options::overwrite_existing);
  }
  ~FuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  void Reset() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* name : {"_xy.txt", "_colsym.txt", "_x.txt", "_y.txt", "_log.txt"}) fs::remove(path_ / name, ec);
    fs::remove_all(path_ / "PS", ec);
    fs::remove_all(path_ / "DAT", ec);
  }
  std::string folder() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

}  // namespace geo::fuzz
