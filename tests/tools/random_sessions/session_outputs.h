#pragma once
// What a session of geodraw-script leaves behind, reduced to digests that another build
// must reproduce byte for byte: every file of the program folder that the session wrote
// or changed, its standard output and error and its exit code. Figures whose bytes depend
// on the fonts installed (PNG, PDF and SVG images) count by their presence only; their
// text notes count whole. Paths that name the session's folder are replaced by a fixed
// token first, so that the digests do not depend on where the session ran.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session_generator.h"

namespace geo::sessions {

// The pseudo-files of a session beside the files of its folder.
inline constexpr const char* kScriptName = "<script>";
inline constexpr const char* kStdoutName = "<stdout>";
inline constexpr const char* kStderrName = "<stderr>";
inline constexpr const char* kExitName = "<exit>";
// The digest of a figure image, counted by its presence, and of a file the session found
// in its folder and removed.
inline constexpr const char* kImageDigest = "image";
inline constexpr const char* kGoneDigest = "gone";
// What stands for the program folder, and for the session's folder above it, in the
// files digested.
inline constexpr const char* kFolderToken = "<FOLDER>";
inline constexpr const char* kSessionToken = "<SESSION>";

struct Output {
  std::string name;
  std::uint64_t size = 0;  // bytes after normalisation
  std::string digest;      // 16 hexadecimal digits, or kImageDigest, kGoneDigest
  std::optional<std::string> text;  // the normalised bytes of a text
};

// The first 64 bits of the SHA-256 of bytes, as 16 lower-case hexadecimal digits.
std::string Digest64(std::string_view bytes);

// Every occurrence of each path of `paths` replaced by its token, longest paths first.
std::string Normalise(std::string bytes, const std::vector<std::pair<std::string, std::string>>& paths);

// A figure image whose bytes depend on the fonts: .png, .pdf or .svg (a figure's notes,
// fig.pdf.txt, are text and count whole).
bool IsFigureImage(const std::string& name);

// The session laid out under `dir`: dir/program/ holds its files, dir/session.gds its
// script.
struct SessionPaths {
  std::filesystem::path dir, program, script, out, err;
  explicit SessionPaths(const std::filesystem::path& d)
      : dir(d), program(d / "program"), script(d / "session.gds"), out(d / "stdout.txt"), err(d / "stderr.txt") {}
};
void LaySession(const Session& session, const SessionPaths& paths);

// Runs the driver on the laid session, in its program folder, with a fixed environment
// (offscreen platform, a private runtime folder, the C locale). The exit code, -1 when the
// driver did not end by itself.
int RunDriver(const std::string& driver, const SessionPaths& paths, const std::filesystem::path& runtimeDir);

// The outputs of a run, sorted by name: the script, the exit code, standard output and
// error, then the files of the program folder that the session wrote, changed or removed.
std::vector<Output> CollectOutputs(const Session& session, const SessionPaths& paths, int exitCode);

// The golden digests, by seed and name.
struct GoldenEntry {
  std::uint64_t size = 0;
  std::string digest;
};
using Golden = std::map<std::uint64_t, std::map<std::string, GoldenEntry>>;

// Lines "SEED<TAB>NAME<TAB>SIZE<TAB>DIGEST"; "#" starts a comment line. A line of another
// form is an error, named by its number.
Golden ParseGolden(std::string_view text, std::string& error);
std::string GoldenLines(std::uint64_t seed, const std::vector<Output>& outputs);

// A short account of how `now` differs from `before`: the first lines that differ and the
// lines that stand there in each, numbered, at most `maxLines` of each.
std::string ShortDiff(std::string_view before, std::string_view now, int maxLines = 8);

// Each golden file's text kept by its digest in `cacheDir`, so that a later mismatch can
// show what changed; the test keeps there what it found equal to the golden file.
void KeepText(const std::filesystem::path& cacheDir, const Output& output);
std::optional<std::string> KeptText(const std::filesystem::path& cacheDir, const std::string& digest);

// How the outputs of one seed differ from its golden digests, one paragraph per file; ""
// when they agree.
std::string CompareWithGolden(std::uint64_t seed, const std::map<std::string, GoldenEntry>& golden,
                              const std::vector<Output>& outputs, const std::filesystem::path& cacheDir);

}  // namespace geo::sessions
