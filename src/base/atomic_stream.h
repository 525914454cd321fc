#pragma once
// A file written whole or not at all through a std::ostream.
#include <optional>
#include <streambuf>

#include "base/atomic_file.h"
#include "base/io.h"

namespace geo {

// A stream's buffer that hands what the stream writes to an AtomicFileWriter, for the
// writers that write to a std::ostream. A write that fails keeps the writer's error, which
// names the file and the reason, for the caller to raise in place of the stream's bare
// failure; what follows it is not written.
class AtomicFileStreamBuf final : public std::streambuf {
 public:
  explicit AtomicFileStreamBuf(AtomicFileWriter& file) : file_(file) {}
  const std::optional<IoError>& Error() const { return error_; }

 protected:
  std::streamsize xsputn(const char* text, std::streamsize n) override;
  int_type overflow(int_type c) override;

 private:
  AtomicFileWriter& file_;
  std::optional<IoError> error_;
};

}  // namespace geo
