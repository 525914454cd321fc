#include "shell/program_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <system_error>

#include "base/atomic_file.h"
#include "base/io.h"
#include "base/sha256.h"
#include "base/version.h"

namespace geo {
namespace {

namespace fs = std::filesystem;

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

std::string Normal(const std::string& path) { return WithSeparator(fs::path(path).lexically_normal().string()); }

using Manifest = ShippedManifest;

// A manifest holds a line of about a hundred bytes for each shipped file: one of this size
// is no manifest the program wrote.
constexpr std::size_t kMaxManifestBytes = std::size_t{16} << 20;

// The manifest of the folder; one that cannot be read counts as none, so that every file
// of the folder counts as the user's own, the safe reading. One that is no regular file
// (a pipe would hold the start-up, a device would be read for ever) is named in refused.
Manifest ReadManifest(const std::string& folder, std::vector<std::string>& refused) {
  const std::string path = JoinPath(folder, kShippedManifest);
  if (const std::string why = NotAFileReason(path); !why.empty()) {
    refused.push_back(std::string(kShippedManifest) + ": " + why);
    return {};
  }
  try {
    return ParseShippedManifest(ReadFileBytes(path, kMaxManifestBytes));
  } catch (const IoError&) {
    return {};
  }
}

// The shipped file copied to target, whole or not at all.
void CopyShipped(const std::string& source, const std::string& target) {
  const std::string bytes = ReadFileBytes(source);
  std::error_code ec;
  fs::create_directories(fs::path(target).parent_path(), ec);
  if (ec) throw IoError("Cannot create " + fs::path(target).parent_path().string() + ": " + ec.message());
  AtomicFileWriter file(target);
  file.Write(bytes);
  file.Commit();
}

// The shipped files, relative to their folder, sorted. Names that the manifest could not
// hold on one line are left out; the package ships none.
std::vector<std::string> ShippedFiles(const std::string& shipped) {
  std::vector<std::string> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(shipped, ec), end;
  if (ec) throw IoError("Cannot read the shipped files in " + shipped + ": " + ec.message());
  for (; it != end; it.increment(ec)) {
    if (ec) throw IoError("Cannot read the shipped files in " + shipped + ": " + ec.message());
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string relative = it->path().lexically_relative(shipped).generic_string();
    if (relative == kShippedManifest || relative.find_first_of("\n\r\\") != std::string::npos) continue;
    files.push_back(relative);
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string JoinNames(const std::vector<std::string>& names, const char* separator) {
  std::string out;
  for (const std::string& n : names) {
    if (!out.empty()) out += separator;
    out += n;
  }
  return out;
}

}  // namespace

ShippedManifest ParseShippedManifest(std::string_view text) {
  ShippedManifest manifest;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Line ends of any kind: a file saved by an editor on another system ends in CR LF.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line that is not such a pair (edited by hand) names no file: that file then
    // counts as the user's own, which is the safe reading.
    if (line.size() < 67 || line.substr(64, 2) != "  ") continue;
    const std::string_view digest = line.substr(0, 64);
    if (!std::all_of(digest.begin(), digest.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
      continue;
    manifest[std::string(line.substr(66))] = std::string(digest);
  }
  return manifest;
}

std::string ShippedManifestText(const ShippedManifest& manifest) {
  std::string text;
  for (const auto& [path, digest] : manifest) text += digest + "  " + path + "\n";
  return text;
}

FolderSetting FolderSettingOfProcess(std::string executableFolder, std::optional<std::string> folderOption) {
  FolderSetting setting;
  setting.executableFolder = std::move(executableFolder);
  setting.folderOption = std::move(folderOption);
  setting.dataHome = EnvironmentValue("XDG_DATA_HOME");
  setting.home = EnvironmentValue("HOME");
  setting.shippedOverride = EnvironmentValue("GEODRAW_SHARE");
  return setting;
}

ProgramFolderChoice ChooseProgramFolder(const FolderSetting& setting) {
  ProgramFolderChoice choice;
  const std::string exe = setting.executableFolder.empty() ? std::string("./") : WithSeparator(setting.executableFolder);
  const std::string beside = Normal(exe + kShippedBesideExecutable);
  const bool installed = IsFolder(beside) || ::access(exe.c_str(), W_OK) != 0;
  if (installed) choice.shipped = setting.shippedOverride.empty() ? beside : WithSeparator(setting.shippedOverride);

  if (setting.folderOption) {
    choice.folder = WithSeparator(setting.folderOption->empty() ? std::string(".") : *setting.folderOption);
  } else if (!installed) {
    choice.folder = exe;
  } else if (!setting.dataHome.empty() && setting.dataHome[0] == '/') {
    // The XDG base directory specification: a relative XDG_DATA_HOME is ignored.
    choice.folder = WithSeparator(JoinPath(setting.dataHome, "geodraw"));
  } else if (!setting.home.empty()) {
    choice.folder = WithSeparator(JoinPath(setting.home, ".local/share/geodraw"));
  } else {
    choice.error = "There is no folder of your own to work in: neither XDG_DATA_HOME nor HOME is set. "
                   "Name one with --folder DIR.";
  }
  return choice;
}

FolderFill FillProgramFolder(const std::string& folder, const std::string& shipped) {
  FolderFill fill;
  std::error_code ec;
  if (!IsFolder(folder)) {
    fs::create_directories(folder, ec);
    if (ec) throw IoError("Cannot create the program folder " + folder + ": " + ec.message());
    fill.made = true;
  }
  const std::vector<std::string> files = ShippedFiles(shipped);
  const Manifest before = ReadManifest(folder, fill.refused);
  const bool manifestRefused = !fill.refused.empty();
  Manifest after;
  for (const std::string& name : files) {
    const std::string source = JoinPath(shipped, name);
    const std::string target = JoinPath(folder, name);
    const std::optional<std::string> shippedDigest = FileSha256Hex(source);
    if (!shippedDigest) {
      fill.failures.push_back(source + ": cannot be read");
      if (const auto m = before.find(name); m != before.end()) after.insert(*m);
      continue;
    }
    const auto known = before.find(name);
    std::error_code existsError;
    const bool present = fs::exists(fs::symlink_status(target, existsError));
    // A folder at the name is the user's own, as a changed file is; a pipe or a device is
    // never read for its digest.
    const bool folderThere = fs::is_directory(target, existsError);
    if (const std::string why = present && !folderThere ? NotAFileReason(target) : std::string(); !why.empty()) {
      fill.refused.push_back(name + ": " + why);
      if (known != before.end()) after.insert(*known);
      continue;
    }
    const std::optional<std::string> mine = present ? FileSha256Hex(target) : std::nullopt;
    try {
      if (!present) {
        CopyShipped(source, target);
        fill.added.push_back(name);
      } else if (mine == shippedDigest) {
        // already the shipped version
      } else if (mine && known != before.end() && *mine == known->second) {
        CopyShipped(source, target);  // the copy the folder was given, never changed
        fill.updated.push_back(name);
      } else if (known == before.end() || known->second != *shippedDigest) {
        fill.kept.push_back(name);  // the user's own, met for the first time with this version
      }
      after[name] = *shippedDigest;
    } catch (const IoError& e) {
      fill.failures.push_back(e.what());
      if (known != before.end()) after.insert(*known);
    }
  }
  if (after != before && !manifestRefused) {
    try {
      AtomicFileWriter manifest(JoinPath(folder, kShippedManifest));
      manifest.Write(ShippedManifestText(after));
      manifest.Commit();
    } catch (const IoError& e) {
      fill.failures.push_back(e.what());
    }
  }
  return fill;
}

std::string FillMessage(const FolderFill& fill, const std::string& shipped) {
  std::string message;
  if (!fill.kept.empty()) {
    message = "Version " + std::string(ProgramVersion()) + " ships newer copies of files that you changed in your " +
              "program folder. Yours are kept as you had them; the new ones are in " + shipped + ": " +
              JoinNames(fill.kept, ", ") + ".";
  }
  if (!fill.failures.empty()) {
    if (!message.empty()) message += "\n";
    message += "These shipped files could not be copied into the program folder: " + JoinNames(fill.failures, "; ") + ".";
  }
  if (!fill.refused.empty()) {
    if (!message.empty()) message += "\n";
    message += "These names of the program folder hold no regular file and are neither read nor replaced: " +
               JoinNames(fill.refused, "; ") + ".";
  }
  return message;
}

PreparedFolder PrepareProgramFolder(const FolderSetting& setting) {
  PreparedFolder prepared;
  const ProgramFolderChoice choice = ChooseProgramFolder(setting);
  if (!choice.error.empty()) {
    prepared.error = choice.error;
    return prepared;
  }
  prepared.folder = choice.folder;
  prepared.shipped = choice.shipped;
  if (choice.shipped.empty()) return prepared;
  if (!IsFolder(choice.shipped)) {
    // The folder is still made, so that the program runs; it lacks the example files.
    std::error_code ec;
    fs::create_directories(choice.folder, ec);
    if (ec) {
      prepared.error = "Cannot create the program folder " + choice.folder + ": " + ec.message();
      return prepared;
    }
    prepared.messages.push_back("The shipped files are not in " + choice.shipped +
                                ": the program folder " + choice.folder + " holds no example data or templates.");
    return prepared;
  }
  try {
    const std::string message = FillMessage(FillProgramFolder(choice.folder, choice.shipped), choice.shipped);
    if (!message.empty()) prepared.messages.push_back(message);
  } catch (const IoError& e) {
    if (!IsFolder(choice.folder)) {
      prepared.error = e.what();
      return prepared;
    }
    prepared.messages.push_back(e.what());
  }
  return prepared;
}

}  // namespace geo
