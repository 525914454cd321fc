/*
 * Lays a session on disk, runs the driver on it through a shell and reduces what it leaves to
 * names, sizes and digests that can be compared with a golden table. LaySession comes first, then
 * RunDriver, then CollectOutputs, which compares the program folder with the bytes laid and reads
 * the two files the shell redirected. What the run wrote passes through Normalise before it is
 * digested, so the folder's place does not count. CompareWithGolden judges by digest alone; the
 * texts that KeepText stored under their digests serve only to show which lines changed.
 */
#include "session_outputs.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace geo::sessions {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty, so a run that left no stdout or stderr file yields
// the same output as one that printed nothing.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// One NUL byte makes a file binary; empty bytes count as text.
bool IsText(const std::string& bytes) { return bytes.find('\0') == std::string::npos; }

// A path as the shell reads it between single quotes.
std::string ShellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    // Nothing can be escaped between single quotes, so the quoting is closed, an escaped quote
    // added and the quoting opened again: it's becomes 'it'\''s'.
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

Output TextOutput(const std::string& name, const std::string& text) {
  Output o;
  o.name = name;
  o.size = text.size();
  o.digest = Digest64(text);
  o.text = text;
  return o;
}

// Text after the last LF is a line of its own, but a final LF opens no further line: "a\n\n" gives
// "a" and "", and empty text gives none. One CR before the LF is dropped, so CRLF and LF texts
// split alike.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// A line of a report: control characters shown, very long lines cut.
std::string Shown(const std::string& line) {
  std::string out;
  for (char c : line) {
    // Where char is signed, a UTF-8 byte from 0x80 up would be negative and pass for a control
    // character; unsigned, it is copied as it stands. Adding 64 gives the caret form: CR, 13, is
    // shown as ^M.
    const auto b = static_cast<unsigned char>(c);
    if (c == '\t') out += "\\t";
    else if (b < 0x20) out += "^" + std::string(1, static_cast<char>(b + 64));
    else out += c;
    if (out.size() > 200) return out + "...";
  }
  return out;
}

}  // namespace

std::string Digest64(std::string_view bytes) {
  const QByteArray hash = QCryptographicHash::hash(
      QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), QCryptographicHash::Sha256);
  return hash.toHex().left(16).toStdString();
}

std::string Normalise(std::string bytes, const std::vector<std::pair<std::string, std::string>>& paths) {
  std::vector<std::pair<std::string, std::string>> sorted = paths;
  // The program folder's path begins with the session folder's. Were the shorter replaced first,
  // /tmp/s/seed-1/program would turn into <SESSION>/program and <FOLDER> would never match.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  for (const auto& [path, token] : sorted) {
    // An empty path would be found at every position without moving `from`, and the loop below
    // would not end.
    if (path.empty()) continue;
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = bytes.find(path); at != std::string::npos; at = bytes.find(path, from)) {
      out.append(bytes, from, at - from);
      out += token;
      from = at + path.size();
    }
    out.append(bytes, from, std::string::npos);
    bytes = std::move(out);
  }
  return bytes;
}

bool IsFigureImage(const std::string& name) {
  const std::string ext = fs::path(name).extension().string();
  return ext == ".png" || ext == ".pdf" || ext == ".svg";
}

// The folder is made even for a session without files, because RunDriver changes into it. Nothing
// already there is cleared, and CollectOutputs would count it as written by the session, so
// `paths` should name a fresh folder.
void LaySession(const Session& session, const SessionPaths& paths) {
  fs::create_directories(paths.program);
  for (const FolderFile& f : session.files) WriteBytes(paths.program / f.name, f.bytes);
  WriteBytes(paths.script, session.script);
}

// The shell changes folder before it opens the script and the redirected files, so the paths must
// be absolute; a relative one would be looked up inside the program folder.
int RunDriver(const std::string& driver, const SessionPaths& paths, const fs::path& runtimeDir) {
  // The environment of every run alike: Qt finds its runtime folder and says nothing of
  // it, nor of its fonts and platform (the categories qt.*, which tell how long a font
  // look-up took on this machine), numbers and file names are read in the C locale. A
  // driver that hangs is stopped.
  const std::string command = "cd " + ShellQuoted(paths.program.string()) + " && env XDG_RUNTIME_DIR=" +
                              ShellQuoted(runtimeDir.string()) +
                              " QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.*=false' LC_ALL=C.UTF-8"
                              " LANG=C.UTF-8 timeout 300 " +
                              ShellQuoted(driver) + " --folder " + ShellQuoted(paths.program.string()) + " " +
                              ShellQuoted(paths.script.string()) + " > " + ShellQuoted(paths.out.string()) +
                              " 2> " + ShellQuoted(paths.err.string());
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code. -1 means that the shell could not be
  // started or was itself ended by a signal; a driver stopped by timeout comes back as timeout's
  // own code, 124.
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::vector<Output> CollectOutputs(const Session& session, const SessionPaths& paths, int exitCode) {
  std::vector<std::pair<std::string, std::string>> tokens;
  for (const auto& [path, token] : {std::pair{paths.program, kFolderToken}, std::pair{paths.dir, kSessionToken}}) {
    tokens.push_back({path.string(), token});
    std::error_code ec;
    // The program may print the folder with symbolic links resolved, so that spelling gets the
    // same token. If it cannot be resolved, only the path as given is replaced.
    const fs::path canonical = fs::canonical(path, ec);
    if (!ec && canonical != path) tokens.push_back({canonical.string(), token});
  }
  auto normalised = [&](const std::string& bytes) { return Normalise(bytes, tokens); };

  std::vector<Output> outputs;
  outputs.push_back(TextOutput(kScriptName, session.script));
  outputs.push_back(TextOutput(kExitName, std::to_string(exitCode) + "\n"));
  outputs.push_back(TextOutput(kStdoutName, normalised(ReadBytes(paths.out))));
  outputs.push_back(TextOutput(kStderrName, normalised(ReadBytes(paths.err))));

  std::map<std::string, const std::string*> laid;
  for (const FolderFile& f : session.files) laid[f.name] = &f.bytes;
  std::vector<Output> files;
  std::set<std::string> seen;
  for (const auto& entry : fs::recursive_directory_iterator(paths.program)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), paths.program).generic_string();
    // Noted before the unchanged files are skipped; otherwise the loop over `laid` below would
    // report them as gone.
    seen.insert(name);
    const std::string bytes = ReadBytes(entry.path());
    const auto it = laid.find(name);
    // The raw bytes are compared, before any path is replaced. A file rewritten with the bytes it
    // had is no output.
    if (it != laid.end() && *it->second == bytes) continue;
    if (IsFigureImage(name)) {
      files.push_back({name, 0, kImageDigest, std::nullopt});
      continue;
    }
    const std::string text = normalised(bytes);
    Output o{name, text.size(), Digest64(text), std::nullopt};
    // A binary file is still digested, but carries no text, so it is neither kept in the cache nor
    // shown line by line.
    if (IsText(text)) o.text = text;
    files.push_back(std::move(o));
  }
  for (const auto& [name, bytes] : laid)
    if (!seen.count(name)) files.push_back({name, 0, kGoneDigest, std::nullopt});
  // The order in which a folder is walked is unspecified. Only the files are sorted; the four
  // pseudo-files keep their place in front.
  std::sort(files.begin(), files.end(), [](const Output& a, const Output& b) { return a.name < b.name; });
  outputs.insert(outputs.end(), files.begin(), files.end());
  return outputs;
}

Golden ParseGolden(std::string_view text, std::string& error) {
  Golden golden;
  error.clear();
  int number = 0;
  for (const std::string& line : SplitLines(text)) {
    // Counted before blank and comment lines are skipped, so that the number in an error is the
    // line's place in the file.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
      cells.push_back(line.substr(start, tab - start));
      start = tab + 1;
    }
    cells.push_back(line.substr(start));
    std::uint64_t seed = 0, size = 0;
    // The number must fill the whole cell: "12a", "-1", an empty cell and a value beyond 64 bits
    // are all refused.
    auto whole = [](const std::string& s, std::uint64_t& v) {
      const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      return ec == std::errc() && end == s.data() + s.size() && !s.empty();
    };
    // The digest need only be non-empty, since "image" and "gone" stand there too.
    if (cells.size() != 4 || !whole(cells[0], seed) || cells[1].empty() || !whole(cells[2], size) ||
        cells[3].empty()) {
      error = "line " + std::to_string(number) + " is not SEED<TAB>NAME<TAB>SIZE<TAB>DIGEST: " + line;
      // One bad line discards the entries read before it, so a caller has to look at `error`
      // before it uses the result.
      return {};
    }
    golden[seed][cells[1]] = {size, cells[3]};
  }
  return golden;
}

std::string GoldenLines(std::uint64_t seed, const std::vector<Output>& outputs) {
  std::string lines;
  for (const Output& o : outputs)
    lines += std::to_string(seed) + "\t" + o.name + "\t" + std::to_string(o.size) + "\t" + o.digest + "\n";
  return lines;
}

std::string ShortDiff(std::string_view before, std::string_view now, int maxLines) {
  const std::vector<std::string> a = SplitLines(before), b = SplitLines(now);
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  // The common tail may not reach into the common head. For "a", "a" against "a" the head is 1 and
  // nothing remains of the second text, so the tail stays 0; without the bound `end - head` below
  // would wrap around.
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  // All lines agree, so what differs can only be what SplitLines drops: a CR before a line end, or
  // the last LF.
  if (head == a.size() && head == b.size()) {
    return before == now ? "" : "    the texts differ only in their line ends\n";
  }
  std::string out;
  auto side = [&](const std::vector<std::string>& lines, char mark) {
    const std::size_t end = lines.size() - tail;
    const std::size_t shown = std::min(end - head, static_cast<std::size_t>(maxLines));
    for (std::size_t i = head; i < head + shown; ++i)
      out += "    " + std::string(1, mark) + std::to_string(i + 1) + ": " + Shown(lines[i]) + "\n";
    if (end - head > shown) out += "    " + std::string(1, mark) + " ... " + std::to_string(end - head - shown) + " lines more\n";
  };
  // An empty side reads as a range that ends before it starts: against an empty golden text the
  // lines are "1 to 0".
  out += "    lines " + std::to_string(head + 1) + " to " + std::to_string(a.size() - tail) + " of the golden text, " +
         std::to_string(head + 1) + " to " + std::to_string(b.size() - tail) + " now:\n";
  side(a, '-');
  side(b, '+');
  return out;
}

void KeepText(const fs::path& cacheDir, const Output& output) {
  if (!output.text) return;
  const fs::path path = cacheDir / (output.digest + ".txt");
  std::error_code ec;
  // The name is the digest of the content, so a copy already there need not be written again.
  // Errors here and below are passed over: a missing copy only makes a later report shorter.
  if (fs::exists(path, ec)) return;
  fs::create_directories(cacheDir, ec);
  // Through a file of this process's own, so that parallel tests never read half a copy.
  const fs::path temporary = cacheDir / (output.digest + ".tmp" + std::to_string(::getpid()));
  {
    // The enclosing block closes the stream, and so writes out its buffer, before the file is
    // renamed.
    std::ofstream out(temporary, std::ios::binary);
    out << *output.text;
    if (!out) return;
  }
  fs::rename(temporary, path, ec);
}

std::optional<std::string> KeptText(const fs::path& cacheDir, const std::string& digest) {
  const fs::path path = cacheDir / (digest + ".txt");
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  std::string text = ReadBytes(path);
  if (Digest64(text) != digest) return std::nullopt;  // not the golden text after all
  return text;
}

std::string CompareWithGolden(std::uint64_t seed, const std::map<std::string, GoldenEntry>& golden,
                              const std::vector<Output>& outputs, const fs::path& cacheDir) {
  (void)seed;
  std::string report;
  int differing = 0;
  constexpr int kDetailed = 10;
  auto add = [&](const std::string& paragraph) {
    // Every difference is counted, but only the first ten are described; with 12, the report ends
    // by saying that 2 more differ.
    if (++differing <= kDetailed) report += paragraph;
  };
  std::set<std::string> names;
  for (const Output& o : outputs) {
    names.insert(o.name);
    const auto it = golden.find(o.name);
    if (it == golden.end()) {
      std::string p = "  " + o.name + ": written now (" + std::to_string(o.size) + " bytes), not by the golden run\n";
      if (o.text) p += ShortDiff("", *o.text);
      add(p);
      continue;
    }
    const GoldenEntry& g = it->second;
    // The size is not compared, only reported. Images present in both runs agree here, as both
    // carry the fixed word.
    if (g.digest == o.digest) continue;
    std::string p = "  " + o.name + ": " + std::to_string(o.size) + " bytes, digest " + o.digest + "; golden " +
                    std::to_string(g.size) + " bytes, digest " + g.digest + "\n";
    if (o.name == kScriptName)
      p += "    the script is not the one the golden digests were made from: the generator or its fixtures\n"
           "    changed, and the golden file must be made again (see its heading)\n";
    if (o.text) {
      // Looked up by the golden digest, not the new one: the copy wanted is the text as it was.
      if (const std::optional<std::string> before = KeptText(cacheDir, g.digest)) {
        p += ShortDiff(*before, *o.text);
      } else {
        p += "    no copy of the golden text is kept in " + cacheDir.string() +
             "; run this test once on a build that agrees with the golden file to keep one, or compare\n"
             "    two builds with tests/tools/random_sessions/compare_builds.sh\n";
      }
    }
    add(p);
  }
  // The loop above goes by what was written now, so outputs that only the golden run had are found
  // in this second pass.
  for (const auto& [name, g] : golden)
    if (!names.count(name))
      add("  " + name + ": written by the golden run (" + std::to_string(g.size) + " bytes, digest " + g.digest +
          "), not now\n");
  if (differing > kDetailed)
    report += "  ... and " + std::to_string(differing - kDetailed) + " more outputs differ\n";
  return report;
}

}  // namespace geo::sessions
