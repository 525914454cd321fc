#pragma once
// The program folder: the folder that holds the data files, the spider normalisations,
// the page and classification templates, the environment file _log.txt, and the DAT,
// PS and DAT/STC folders that results go to.
//
// Run from a build folder, the program folder is the folder of the executable, with the
// files copied beside it at the build, as it always was. An installed program has its
// executable in a folder that no user can write (/usr/bin) and its files in a share
// folder beside it (/usr/share/geodraw): it works in a folder of the user's own,
// $XDG_DATA_HOME/geodraw (~/.local/share/geodraw by default), made at the first start
// and brought up to date from the shipped files at every start. --folder DIR names the
// program folder in either case.
//
// Bringing a folder up to date never overwrites a file the user changed. The folder keeps
// the SHA-256 digest of the shipped version of each file it was given (kShippedManifest,
// in the format of sha256sum). A file missing from the folder is copied; a file whose
// digest is still that of the shipped version it was given is an untouched copy and
// follows a newer package; any other file is the user's own and stays as it is, and the
// first start after a package ships a newer version of it names it.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace geo {

// The list of shipped files the folder was given, and their digests.
inline constexpr const char* kShippedManifest = ".geodraw-shipped";
// The manifest read: each file's path in the folder and the digest of the shipped version
// it was given. A line that is no "DIGEST  PATH" pair names no file, so that a file it
// would have named counts as the user's own.
using ShippedManifest = std::map<std::string, std::string>;
ShippedManifest ParseShippedManifest(std::string_view text);
// The manifest written, one line a file in the order of the paths, each ending in LF.
std::string ShippedManifestText(const ShippedManifest& manifest);

// The folder of the shipped files, relative to the folder of the executable.
inline constexpr const char* kShippedBesideExecutable = "../share/geodraw";

// What decides the program folder.
struct FolderSetting {
  std::string executableFolder;             // the folder of the running program file
  std::optional<std::string> folderOption;  // --folder DIR
  std::string dataHome;                     // $XDG_DATA_HOME; empty when unset
  std::string home;                         // $HOME; empty when unset
  std::string shippedOverride;              // $GEODRAW_SHARE; empty when unset
};

// The setting of this process: the environment's variables, the executable's folder and
// the --folder option given.
FolderSetting FolderSettingOfProcess(std::string executableFolder, std::optional<std::string> folderOption);

struct ProgramFolderChoice {
  std::string folder;   // ends with "/"
  std::string shipped;  // the shipped files to fill it from, ending with "/"; empty for none
  std::string error;    // why there is no program folder (no home folder); empty when there is one
};

// An installed program is one whose executable's folder cannot be written or has a share
// folder of shipped files beside it; the program folder of any other is the folder of
// its executable. The shipped files are those of $GEODRAW_SHARE when it is set, else the
// share folder beside the executable.
ProgramFolderChoice ChooseProgramFolder(const FolderSetting& setting);

// What bringing a folder up to date did; paths relative to the folder, "/" between
// folders, sorted.
struct FolderFill {
  bool made = false;                 // the folder was not there and was made
  std::vector<std::string> added;    // missing, copied
  std::vector<std::string> updated;  // untouched copies replaced by a newer shipped version
  // The user's own versions of files of which a newer version is shipped, left as they
  // were (each named once, at the first start that meets the newer version).
  std::vector<std::string> kept;
  std::vector<std::string> failures;  // "PATH: reason" of the files that could not be copied
  // "NAME: reason" of the names of the folder that hold no regular file (a pipe, a
  // device), which are neither read nor replaced; with the manifest among them, every
  // file of the folder counts as the user's own.
  std::vector<std::string> refused;
};

// Makes the folder when it is not there and brings it up to date from the shipped files
// (see above). Raises IoError when the folder cannot be made or the shipped files cannot
// be read.
FolderFill FillProgramFolder(const std::string& folder, const std::string& shipped);

// The message for the user after a fill: the files left as the user had them, and the
// files that could not be copied; empty when there is nothing to say.
std::string FillMessage(const FolderFill& fill, const std::string& shipped);

// Chooses the program folder and brings it up to date: the folder to run in, and the
// messages to show before the program starts. error is set when there is no folder to
// run in.
struct PreparedFolder {
  std::string folder;
  std::string shipped;
  std::vector<std::string> messages;
  std::string error;
};
PreparedFolder PrepareProgramFolder(const FolderSetting& setting);

}  // namespace geo
