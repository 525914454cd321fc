#include "import/csv_source.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

namespace geo {

// ---------------------------------------------------------------------------------------
// Inputs

namespace {

class FileInput : public ByteInput {
 public:
  FileInput(std::FILE* f, std::string path, std::uint64_t size) : file_(f), path_(std::move(path)), size_(size) {}
  ~FileInput() override { std::fclose(file_); }
  FileInput(const FileInput&) = delete;
  FileInput& operator=(const FileInput&) = delete;
  std::size_t Read(char* buf, std::size_t n) override {
    const std::size_t got = std::fread(buf, 1, n, file_);
    if (got < n && std::ferror(file_))
      throw ImportError("Cannot read " + path_ + ": " + std::strerror(errno));
    return got;
  }
  void Rewind() override { std::rewind(file_); }
  std::uint64_t Size() const override { return size_; }

 private:
  std::FILE* file_;
  std::string path_;
  std::uint64_t size_;
};

class StringInput : public ByteInput {
 public:
  explicit StringInput(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(char* buf, std::size_t n) override {
    const std::size_t got = std::min(n, bytes_.size() - pos_);
    std::memcpy(buf, bytes_.data() + pos_, got);
    pos_ += got;
    return got;
  }
  void Rewind() override { pos_ = 0; }
  std::uint64_t Size() const override { return bytes_.size(); }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

std::unique_ptr<ByteInput> OpenFileInput(const std::string& path) {
  // A pipe or a device is refused before it is opened: it may never answer or never end.
  std::string why;
  std::FILE* f = OpenRegularFile(path, why);
  if (!f) throw ImportError("Cannot read " + path + ": " + (why.empty() ? std::string(std::strerror(errno)) : why));
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  return std::make_unique<FileInput>(f, path, ec ? 0 : static_cast<std::uint64_t>(size));
}

std::unique_ptr<ByteInput> MemoryInput(std::string bytes) {
  return std::make_unique<StringInput>(std::move(bytes));
}

// ---------------------------------------------------------------------------------------
// Checking the input and choosing the separator

namespace {

constexpr std::size_t kChunk = 1 << 20;
// A record this long is no table row: a quote that opens a cell and is never closed
// swallows the rest of the file, and the reader says so instead of holding it all.
constexpr std::size_t kMaxRecord = 64u << 20;
constexpr std::size_t kBinaryProbe = 64 << 10;
constexpr std::size_t kSeparatorRecords = 100;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Cells per record for one separator, over the first records of the sample (up to the
// first empty record), counted outside quotes.
std::vector<std::size_t> CellCounts(std::string_view text, char sep, bool complete) {
  std::vector<std::size_t> counts;
  std::size_t cells = 1, chars = 0;
  bool quoted = false;
  std::size_t i = 0;
  for (; i < text.size() && counts.size() < kSeparatorRecords; ++i) {
    const char c = text[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == '\r' || c == '\n')) {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (chars == 0) return counts;  // an empty record ends the data
      counts.push_back(cells);
      cells = 1, chars = 0;
      continue;
    } else if (!quoted && c == sep) {
      ++cells;
    }
    ++chars;
  }
  // The last record counts only when the sample holds it whole.
  if (complete && chars > 0 && counts.size() < kSeparatorRecords) counts.push_back(cells);
  return counts;
}

// The word scan below finds the first byte of a word by its lowest bits.
static_assert(std::endian::native == std::endian::little, "CellEnd reads words as little-endian");

// Eight bytes at a time: the bytes of w equal to the byte broadcast in `mask` have their
// high bit set in the result. A byte above a true match may be marked too (the borrow
// runs upwards), never one below it, so the lowest mark is always a true match.
inline std::uint64_t MatchingBytes(std::uint64_t w, std::uint64_t mask) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const std::uint64_t x = w ^ mask;
  return (x - kOnes) & ~x & kHigh;
}

// Where a run of plain characters inside quotes that goes on at p ends: at the next
// quote or line end, or at end; a word at a time, as CellEnd.
inline std::size_t QuotedRunEnd(const char* buf, std::size_t p, std::size_t end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  const std::uint64_t quoteMask = kOnes * '"', crMask = kOnes * '\r', lfMask = kOnes * '\n';
  while (p + 8 <= end) {
    std::uint64_t w;
    std::memcpy(&w, buf + p, 8);
    const std::uint64_t m = MatchingBytes(w, quoteMask) | MatchingBytes(w, crMask) | MatchingBytes(w, lfMask);
    if (m != 0) return p + static_cast<std::size_t>(std::countr_zero(m) >> 3);
    p += 8;
  }
  while (p < end && buf[p] != '"' && buf[p] != '\r' && buf[p] != '\n') ++p;
  return p;
}

// Where an unquoted cell that begins at p ends: at the separator or line end after it,
// or at end. A download's value cells are short and many, so they are scanned a word at
// a time.
inline std::size_t CellEnd(const char* buf, std::size_t p, std::size_t end, char sep) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  const std::uint64_t sepMask = kOnes * static_cast<unsigned char>(sep);
  const std::uint64_t crMask = kOnes * '\r', lfMask = kOnes * '\n';
  while (p + 8 <= end) {
    std::uint64_t w;
    std::memcpy(&w, buf + p, 8);
    const std::uint64_t m = MatchingBytes(w, sepMask) | MatchingBytes(w, crMask) | MatchingBytes(w, lfMask);
    if (m != 0) return p + static_cast<std::size_t>(std::countr_zero(m) >> 3);
    p += 8;
  }
  while (p < end && buf[p] != sep && buf[p] != '\r' && buf[p] != '\n') ++p;
  return p;
}

// The piece a table is read in: 1 MB, or the whole of a smaller table and one byte more
// (to see its end at once), since clearing a megabyte costs more than reading a table of
// a few hundred bytes.
std::size_t PieceSize(const ByteInput& input) {
  const std::uint64_t size = input.Size();
  return size > 0 && size < kChunk ? static_cast<std::size_t>(size) + 1 : kChunk;
}

char ChooseSeparator(std::string_view sample, bool complete) {
  char best = ',';
  double bestShare = -1;
  std::size_t bestCells = 0;
  for (char sep : {'\t', ';', ','}) {
    const auto counts = CellCounts(sample, sep, complete);
    if (counts.empty()) continue;
    std::map<std::size_t, std::size_t> freq;
    for (std::size_t n : counts) ++freq[n];
    std::size_t mode = 0, modeCount = 0;
    for (const auto& [n, k] : freq) {
      if (k > modeCount || (k == modeCount && n > mode)) mode = n, modeCount = k;
    }
    if (mode < 2) continue;
    const double share = static_cast<double>(modeCount) / static_cast<double>(counts.size());
    if (share > bestShare || (share == bestShare && mode > bestCells)) {
      best = sep, bestShare = share, bestCells = mode;
    }
  }
  return best;
}

}  // namespace

CsvSource::CsvSource(std::unique_ptr<ByteInput> input, std::string name)
    : input_(std::move(input)), name_(std::move(name)) {
  Probe();
  Rewind();
}

void CsvSource::Probe() {
  // Only the first piece is read here: the separator and the binary check need no more,
  // and the UTF-8 check of the rest rides on the first whole pass (Refill).
  std::string sample(PieceSize(*input_), '\0');
  input_->Rewind();
  std::size_t total = 0;
  while (total < sample.size()) {
    const std::size_t got = input_->Read(sample.data() + total, sample.size() - total);
    if (got == 0) break;
    total += got;
  }
  const bool complete = total < sample.size() || [&] {
    char probe;
    return input_->Read(&probe, 1) == 0;
  }();
  sample.resize(total);
  const std::string_view head = std::string_view(sample).substr(0, kBinaryProbe);
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF"))
    throw ImportError(name_ + " is UTF-16 text: save it as UTF-8 (\"CSV UTF-8\") or as a workbook (.xlsx)");
  if (head.starts_with("PK\x03\x04"))
    throw ImportError(name_ + " is a zip archive, not a text table: open a workbook under its .xlsx name");
  if (head.starts_with("\xD0\xCF\x11\xE0"))
    throw ImportError(name_ + " is an Excel 97-2003 workbook (.xls): save it as .xlsx or as CSV");
  std::size_t controls = 0;
  for (char c : head) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0) throw ImportError(name_ + " is a binary file, not a text table (it holds NUL bytes)");
    if ((b < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f') || b == 0x7F) ++controls;
  }
  // Text tables hold hardly any control characters besides TAB and the line ends.
  if (!head.empty() && controls * 100 > head.size()) throw ImportError(name_ + " is a binary file, not a text table");
  bom_ = std::string_view(sample).starts_with(kBom);
  auto hasText = [](std::string_view piece) {
    return std::any_of(piece.begin(), piece.end(), [](char c) { return static_cast<unsigned char>(c) > 0x20; });
  };
  bool anyText = hasText(std::string_view(sample).substr(bom_ ? kBom.size() : 0));
  // A first piece of blanks only: the text, if any, is further on.
  if (!anyText && !complete) {
    std::string chunk(kChunk, '\0');
    for (std::size_t got; !anyText && (got = input_->Read(chunk.data(), chunk.size())) > 0;)
      anyText = hasText(std::string_view(chunk.data(), got));
  }
  if (!anyText) throw ImportError(name_ + " is empty");
  Utf8Check utf8;
  utf8.Feed(sample);
  if (complete) {
    encoding_ = utf8.Valid() ? TextEncoding::utf8 : TextEncoding::windows1252;
    encodingFinal_ = true;
  } else {
    encoding_ = utf8.Broken() ? TextEncoding::windows1252 : TextEncoding::utf8;
    encodingFinal_ = utf8.Broken();
  }
  std::string_view text(sample);
  if (bom_) text.remove_prefix(kBom.size());
  separator_ = ChooseSeparator(text, complete);
}

std::string CsvSource::Description() const {
  std::string s = separator_ == ',' ? "comma-separated" : separator_ == ';' ? "semicolon-separated" : "TAB-separated";
  s += " text, ";
  s += encoding_ == TextEncoding::utf8 ? (bom_ ? "UTF-8 with a byte-order mark" : "UTF-8") : "Windows-1252";
  if (DecimalComma()) s += ", decimal commas read";
  return s;
}

// ---------------------------------------------------------------------------------------
// Records

void CsvSource::Rewind() {
  input_->Rewind();
  if (const std::size_t piece = PieceSize(*input_); buffer_.size() < piece) buffer_.assign(piece, '\0');
  begin_ = end_ = 0;
  eof_ = false;
  atStart_ = true;
  line_ = 1;
  recordLine_ = 0;
  bytesRead_ = 0;
  passCheck_ = Utf8Check();
}

void CsvSource::Refill() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ > buffer_.size() / 2) {
    if (end_ >= kMaxRecord)
      throw ImportError(name_ + ", line " + std::to_string(line_) +
                        ": a record longer than 64 MB; a quote that opens a cell is probably never closed");
    buffer_.resize(buffer_.size() * 2);
  }
  const std::size_t got = input_->Read(buffer_.data() + end_, buffer_.size() - end_);
  // The first piece was looked at for NUL bytes before anything was read; one further on
  // stops the pass, so that no record of a binary file goes into a data file.
  if (const void* nul = std::memchr(buffer_.data() + end_, '\0', got)) RefuseNul(static_cast<const char*>(nul));
  if (!encodingFinal_) {
    passCheck_.Feed(std::string_view(buffer_.data() + end_, got));
    if (passCheck_.Broken()) {
      encoding_ = TextEncoding::windows1252;
      encodingFinal_ = true;
    } else if (got == 0) {
      // The whole input has been read from its first byte: the check covered it all.
      encoding_ = passCheck_.Valid() ? TextEncoding::utf8 : TextEncoding::windows1252;
      encodingFinal_ = true;
    }
  }
  end_ += got;
  bytesRead_ += got;
  if (got == 0) eof_ = true;
}

void CsvSource::RefuseNul(const char* nul) const {
  // The line of the NUL byte: the line of the next record, and the line ends before it.
  std::size_t line = line_;
  for (const char* p = buffer_.data() + begin_; p < nul; ++p)
    if (*p == '\n' || (*p == '\r' && (p + 1 == nul || p[1] != '\n'))) ++line;
  throw ImportError(name_ + " is a binary file, not a text table (it holds NUL bytes, the first on line " +
                    std::to_string(line) + ")");
}

CsvSource::Parse CsvSource::ParseRecord() {
  const char* const buf = buffer_.data();
  std::size_t p = begin_;
  std::size_t line = line_;
  const std::size_t end = end_;
  if (p == end) return eof_ ? Parse::end : Parse::needMore;
  quoted_.clear();
  spans_.clear();
  const char sep = separator_;
  for (;;) {
    if (buf[p] == '"') {
      // A quoted cell: doubled quotes are one quote, a line break is one blank, and
      // whatever stands between the closing quote and the separator is kept as written.
      const std::size_t start = quoted_.size();
      std::size_t q = p + 1;
      bool closed = false;
      while (q < end) {
        const char c = buf[q];
        if (c == '"') {
          if (q + 1 >= end && !eof_) return Parse::needMore;
          if (q + 1 < end && buf[q + 1] == '"') {
            quoted_ += '"';
            q += 2;
            continue;
          }
          closed = true;
          ++q;
          break;
        }
        if (c == '\r' || c == '\n') {
          if (c == '\r') {
            if (q + 1 >= end && !eof_) return Parse::needMore;
            if (q + 1 < end && buf[q + 1] == '\n') ++q;
          }
          quoted_ += ' ';
          ++line;
          ++q;
          continue;
        }
        // A run of plain characters is copied at once.
        const std::size_t r = QuotedRunEnd(buf, q + 1, end);
        quoted_.append(buf + q, r - q);
        q = r;
      }
      if (!closed) {
        if (!eof_) return Parse::needMore;
        throw ImportError(name_ + ", line " + std::to_string(line_) +
                          ": a quote that opens a cell is never closed");
      }
      while (q < end && buf[q] != sep && buf[q] != '\r' && buf[q] != '\n') quoted_ += buf[q++];
      spans_.push_back({false, start, quoted_.size() - start});
      p = q;
    } else {
      const std::size_t q = CellEnd(buf, p, end, sep);
      spans_.push_back({true, p, q - p});
      p = q;
    }
    if (p >= end) {
      if (!eof_) return Parse::needMore;
      break;  // the last record of a file without a final line end
    }
    if (buf[p] == sep) {
      ++p;
      if (p >= end) {
        if (!eof_) return Parse::needMore;
        spans_.push_back({true, p, 0});
        break;
      }
      continue;
    }
    // A line end: CR LF, LF or CR.
    if (buf[p] == '\r') {
      if (p + 1 >= end && !eof_) return Parse::needMore;
      if (p + 1 < end && buf[p + 1] == '\n') ++p;
    }
    ++p;
    ++line;
    break;
  }
  recordLine_ = line_;
  line_ = line;
  begin_ = p;
  return Parse::record;
}

bool CsvSource::Next(std::vector<std::string_view>& cells) {
  for (;;) {
    if (atStart_) {
      if (end_ - begin_ < kBom.size() && !eof_) {
        Refill();
        continue;
      }
      if (bom_ && std::string_view(buffer_.data() + begin_, end_ - begin_).starts_with(kBom)) begin_ += kBom.size();
      atStart_ = false;
    }
    const Parse r = ParseRecord();
    if (r == Parse::end) return false;
    if (r == Parse::record) break;
    Refill();
  }
  cells.clear();
  for (const Span& s : spans_) {
    cells.emplace_back(s.unquoted ? std::string_view(buffer_.data() + s.offset, s.length)
                                  : std::string_view(quoted_.data() + s.offset, s.length));
  }
  return true;
}

}  // namespace geo
