#pragma once
// Writes that fail, for the tests of what the program does when a file cannot be
// written: a file size limit that cuts writes short as a full disk does (any user), a
// small tmpfs that really fills up (only where the test runs as root and may mount one),
// and Ghostscript's verdict on a PostScript page left behind.
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace geo::test {

// While it lives, no file of the process grows past `bytes`: a write beyond gets EFBIG
// ("File too large") half-way, as on a full disk. Works for every user, root included.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit old_ {};
  void (*previous_)(int) = SIG_DFL;
};

// A tmpfs of `bytes` mounted on `folder` (made when missing), unmounted again at the end.
// Mounting needs root and a system that allows it; otherwise Mounted() is false and
// Reason() says why, for the test to skip with.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& folder, std::size_t bytes) : folder_(folder) {
    if (::geteuid() != 0) {
      reason_ = "a full disk needs a tmpfs, and mounting one needs root";
      return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      reason_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Reason() const { return reason_; }

  // Fills what is left of the disk with a file of its own, so that the next write of any
  // size fails with ENOSPC; Free() takes it away again.
  void Fill() {
    std::FILE* f = std::fopen((folder_ / ".filler").c_str(), "wb");
    if (!f) return;
    std::setvbuf(f, nullptr, _IONBF, 0);
    const std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
    }
    for (int i = 0; i < 4096 && std::fwrite("x", 1, 1, f) == 1; ++i) {
    }
    std::fclose(f);
  }
  void Free() {
    std::error_code ec;
    std::filesystem::remove(folder_ / ".filler", ec);
  }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string reason_;
};

// Files of folder whose names end in `extension`, sorted.
inline std::vector<std::filesystem::path> FilesEndingIn(const std::filesystem::path& folder,
                                                      const std::string& extension) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == extension) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

// Names of the entries of folder, sorted: a temporary left behind shows here.
inline std::vector<std::string> EntriesOf(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline bool GhostscriptPresent() { return std::system("gs --version > /dev/null 2>&1") == 0; }

// Renders a PostScript page with Ghostscript to a PNG image in the temporary folder
// (the page's own may be a full disk): empty when it renders without an error, else
// what Ghostscript said.
inline std::string GhostscriptProblem(const std::filesystem::path& page) {
  static int serial = 0;
  const std::string stem = (std::filesystem::temp_directory_path() /
                            ("geodraw-gs-" + std::to_string(::getpid()) + "-" + std::to_string(serial++)))
                               .string();
  const std::string png = stem + ".png";
  const std::string log = stem + ".log";
  const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r30 -sOutputFile='" + png + "' '" +
                          page.string() + "' > '" + log + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  std::ifstream in(log, std::ios::binary);
  std::ostringstream messages;
  messages << in.rdbuf();
  std::error_code ec;
  std::filesystem::remove(log, ec);
  const bool drawn = std::filesystem::exists(png, ec) && std::filesystem::file_size(png, ec) > 0;
  std::filesystem::remove(png, ec);
  if (rc == 0 && drawn && messages.str().find("Error") == std::string::npos) return {};
  return "gs exit " + std::to_string(rc) + ": " + messages.str();
}

}  // namespace geo::test
