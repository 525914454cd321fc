/*
 * Sends blocks and single characters alike through xsputn, where a thrown IoError becomes a count
 * of 0.
 */
#include "base/atomic_stream.h"

#include <string_view>

namespace geo {

std::streamsize AtomicFileStreamBuf::xsputn(const char* text, std::streamsize n) {
  if (error_) return 0;
  try {
    file_.Write(std::string_view(text, static_cast<std::size_t>(n)));
  } catch (const IoError& e) {
    error_ = e;
    return 0;
  }
  return n;
}

AtomicFileStreamBuf::int_type AtomicFileStreamBuf::overflow(int_type c) {
  // A call with eof carries no character, so it succeeds without writing.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char one = traits_type::to_char_type(c);
  return xsputn(&one, 1) == 1 ? c : traits_type::eof();
}

}  // namespace geo
