#include "base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/io.h"

namespace geo {

namespace {

std::string ErrorText(const char* what, const std::string& path, int err) {
  return std::string(what) + " " + path + ": " + std::strerror(err);
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

void AtomicFileWriter::Open(const std::string& path) {
  Abandon();
  path_ = path;
  buffer_.clear();
  buffer_.reserve(kBufferSize);
  // The temporary is made beside the file, so that the rename stays within one file
  // system; its name is new (O_EXCL), so nothing else of the folder is ever touched.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int err = errno;
    temporary_.clear();
    throw IoError(ErrorText("Cannot create", path_, err));
  }
  // A file that exists keeps its permissions in its new version.
  struct stat old {};
  if (::stat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 07777);
}

void AtomicFileWriter::Spill(std::string_view text) {
  if (fd_ < 0) throw IoError("Cannot write " + path_ + ": file not open");
  WriteAll(buffer_.data(), buffer_.size());
  buffer_.clear();
  if (text.size() >= kBufferSize) {
    WriteAll(text.data(), text.size());
  } else {
    buffer_.append(text);
  }
}

void AtomicFileWriter::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write", errno);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void AtomicFileWriter::Fail(const char* what, int err) {
  Abandon();
  throw IoError(ErrorText(what, path_, err));
}

void AtomicFileWriter::Commit() {
  Prepare();
  Publish();
}

void AtomicFileWriter::Prepare() {
  if (fd_ < 0) throw IoError("Cannot write " + path_ + ": file not open");
  WriteAll(buffer_.data(), buffer_.size());
  buffer_.clear();
  if (::fsync(fd_) != 0) Fail("Cannot write", errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temporary_.c_str());
    temporary_.clear();
    throw IoError(ErrorText("Cannot write", path_, err));
  }
  prepared_ = true;
}

void AtomicFileWriter::Publish() {
  if (!prepared_ || temporary_.empty()) throw IoError("Cannot write " + path_ + ": file not written");
  prepared_ = false;
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    const int err = errno;
    ::unlink(temporary_.c_str());
    temporary_.clear();
    throw IoError(ErrorText("Cannot write", path_, err));
  }
  temporary_.clear();
  // The new name itself reaches the disk with its folder. The file is in place and
  // whole by now, so a folder that cannot be synced (some file systems refuse) is no
  // failure of the write.
  const std::string folder = FolderOf(path_);
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void AtomicFileWriter::Abandon() {
  prepared_ = false;
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
  buffer_.clear();
}

}  // namespace geo
