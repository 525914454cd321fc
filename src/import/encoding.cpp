/*
 * Checks whether bytes are UTF-8 and converts text between UTF-8 and Windows-1252. The check
 * carries its state from one Feed to the next, so a caller can hand over a file in pieces and ask
 * for the verdict after any of them. On the way to Windows-1252, a character beyond ASCII is
 * decoded and looked up by Windows1252Byte; only when that gives 0 does ClosestForm supply a text,
 * which is counted in the log. The way back uses the same byte table and Utf8Of.
 */
#include "import/encoding.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace geo {

// ---------------------------------------------------------------------------------------
// UTF-8 check (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF)

void Utf8Check::Feed(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    // Tables are mostly ASCII: eight bytes at a time while no character is open.
    if (pending_ == 0) {
      // The mask tests the top bit of all eight bytes, so the machine's byte order does not
      // matter, and memcpy allows any alignment. An open character must keep out of this loop: an
      // ASCII byte inside it is an error that the check below has to see.
      while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ull) break;
        i += 8;
      }
      // The words may have used up the piece exactly; the read below would then go past its end.
      if (i >= n) break;
    }
    const auto b = static_cast<unsigned char>(bytes[i++]);
    // A fault is final: no later byte can make the text valid again.
    if (!valid_) return;
    if (pending_ > 0) {
      if ((b & 0xC0) != 0x80) {
        valid_ = false;
        return;
      }
      cp_ = (cp_ << 6) | (b & 0x3F);
      // The value is judged once its last byte is in. E2 88 92 gives 0x2, 0x88, then 0x2212, which
      // is not below 0x800 and passes; C0 80 gives 0, below 0x80, so it is overlong. The lead
      // bytes F5 to F7 are let in below and fail here, above 0x10FFFF.
      if (--pending_ == 0) {
        if (cp_ < lowest_ || cp_ > 0x10FFFF || (cp_ >= 0xD800 && cp_ <= 0xDFFF)) valid_ = false;
      }
      continue;
    }
    if (b < 0x80) continue;
    nonAscii_ = true;
    if ((b & 0xE0) == 0xC0) {
      pending_ = 1, cp_ = b & 0x1F, lowest_ = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      pending_ = 2, cp_ = b & 0x0F, lowest_ = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      pending_ = 3, cp_ = b & 0x07, lowest_ = 0x10000;
    } else {
      // A continuation byte with no character open, or one of F8 to FF.
      valid_ = false;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Windows-1252

namespace {

// Code points of the bytes 0x80 to 0x9F in Windows-1252; 0 for the five unassigned bytes.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Latin Extended-A, U+0100 to U+017F: the base letter of each.
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

// Greek letters, U+0391 to U+03A9 and U+03B1 to U+03C9, by their usual Latin letters
// (delta-18O becomes d18O, epsilon-Nd eNd); mu becomes the micro sign that Windows-1252
// has.
constexpr std::array<std::string_view, 25> kGreekCapitals = {
    "A", "B", "G", "D", "E", "Z", "E", "Th", "I", "K", "L", "M", "N",
    "X", "O", "P", "R", "?", "S", "T", "Y", "Ph", "Ch", "Ps", "O"};
// Entry 17 is U+03C2, the final sigma, hence the second "s"; the same place among the capitals,
// U+03A2, is no letter and holds "?".
constexpr std::array<std::string_view, 25> kGreekSmall = {
    "a", "b", "g", "d", "e", "z", "e", "th", "i", "k", "l", "\xB5", "n",
    "x", "o", "p", "r", "s", "s", "t", "y", "ph", "ch", "ps", "o"};

constexpr std::string_view kDigits = "0123456789";

}  // namespace

// U+0000 also gives 0, so a caller must deal with NUL itself; Utf8ToWindows1252 copies ASCII
// before it gets here. U+0080 to U+009F give 0 too, since the bytes in that range stand for other
// characters: 0x80 is U+20AC.
unsigned char Windows1252Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] != 0 && kHighControls[i] == cp) return static_cast<unsigned char>(0x80 + i);
  }
  return 0;
}

// To be asked only after Windows1252Byte has given 0: U+0160 has a byte of its own, yet would come
// out here as a plain S. The views point to constants, so they stay valid after the call.
std::string_view ClosestForm(char32_t cp) {
  if (cp >= 0x100 && cp <= 0x17F) return kLatinExtendedA.substr(cp - 0x100, 1);
  if (cp >= 0x391 && cp <= 0x3A9) return kGreekCapitals[cp - 0x391];
  if (cp >= 0x3B1 && cp <= 0x3C9) return kGreekSmall[cp - 0x3B1];
  if (cp >= 0x2080 && cp <= 0x2089) return kDigits.substr(cp - 0x2080, 1);  // subscripts: SiO₂
  // Counted from U+2070, so that U+2078 gives 8. The superscripts 1, 2 and 3 have Windows-1252
  // bytes, and U+2070 itself is in the switch.
  if (cp >= 0x2074 && cp <= 0x2079) return kDigits.substr(cp - 0x2070, 1);  // superscripts: ⁸⁷Sr
  if (cp >= 0x2000 && cp <= 0x200A) return " ";
  static const std::string_view kFullWidth =
      "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
  if (cp >= 0xFF01 && cp <= 0xFF5E) return kFullWidth.substr(cp - 0xFF01, 1);
  switch (cp) {
    // The en dash and the em dash are not listed because Windows-1252 has both.
    case 0x2010: case 0x2011: case 0x2012: case 0x2015: case 0x2043: case 0x2212:
    case 0xFE63: case 0x207B: case 0x208B:
      return "-";
    case 0x207A: case 0x208A:
      return "+";
    case 0x2070:
      return "0";
    case 0x202F: case 0x205F: case 0x3000:
      return " ";
    case 0x200B: case 0x200C: case 0x200D: case 0x2060: case 0xFEFF:
      return "";
    case 0x2032: case 0x201B: case 0x02BC: case 0x02B9:
      return "'";
    case 0x2033: case 0x201F:
      return "\"";
    case 0x2264:
      return "<=";
    case 0x2265:
      return ">=";
    case 0x2248: case 0x223C:
      return "~";
    case 0x2219: case 0x22C5:
      return "\xB7";
    case 0x2103:
      // The literal is split because C is a hex digit and would otherwise be read as part of the
      // escape.
      return "\xB0" "C";
    case 0x2116:
      return "No";
    case 0x2190:
      return "<-";
    case 0x2192:
      return "->";
    default:
      return "?";
  }
}

void Utf8ToWindows1252(std::string_view in, std::string& out, ReplacementLog* log) {
  std::size_t i = 0;
  const std::size_t n = in.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(in[i]);
    if (b < 0x80) {
      out += in[i++];
      continue;
    }
    // Decoded leniently: the caller has checked the text, and a stray byte here becomes
    // "?" rather than a fault.
    int more = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    char32_t cp = more == 1 ? (b & 0x1Fu) : more == 2 ? (b & 0x0Fu) : (b & 0x07u);
    ++i;
    if (more < 0) {
      cp = 0xFFFD;
    } else {
      for (; more > 0; --more) {
        // The byte that does not fit is left unread and starts the next round: E2 41 becomes "?"
        // followed by A.
        if (i >= n || (static_cast<unsigned char>(in[i]) & 0xC0) != 0x80) {
          cp = 0xFFFD;
          break;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(in[i++]) & 0x3Fu);
      }
    }
    const unsigned char byte = Windows1252Byte(cp);
    if (byte != 0) {
      out += static_cast<char>(byte);
      continue;
    }
    const std::string_view with = ClosestForm(cp);
    out += with;
    // An empty replacement is counted as well, so a dropped zero-width character still shows in
    // the log.
    if (log) {
      Replacement& r = (*log)[cp];
      r.with = with;
      ++r.count;
    }
  }
}

std::string Windows1252ToUtf8(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (char c : in) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else if (b < 0xA0) {
      const char32_t cp = kHighControls[b - 0x80];
      out += Utf8Of(cp != 0 ? cp : 0xFFFD);
    } else {
      out += Utf8Of(b);
    }
  }
  return out;
}

std::string CodePointName(char32_t cp) {
  char buf[16];
  // Padded to four digits, as in U+00B5; even eight digits would fit the buffer.
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

std::string Utf8Of(char32_t cp) {
  std::string s;
  // The lead byte tells the length and each further byte carries six bits: U+2212 splits into 0x2,
  // 0x08 and 0x12 and becomes E2 88 92.
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

}  // namespace geo
