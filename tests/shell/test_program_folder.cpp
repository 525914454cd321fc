// The program folder of an installed program: chosen from the layout of the install and
// the environment, made at the first start, filled from the shipped files, and never
// overwriting a file the user changed.
#include "shell/program_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/sha256.h"
#include "shell/shell.h"
#include "shell_fixture.h"

namespace geo {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// An installed program in a throw-away root: root/usr/bin for the programs and
// root/usr/share/geodraw holding the shipped files (the resources of the project), and a
// home folder beside it.
struct InstallRoot {
  test::TempProgramFolder dir;
  fs::path bin = dir.path() / "usr/bin";
  fs::path shipped = dir.path() / "usr/share/geodraw";
  fs::path home = dir.path() / "home";

  InstallRoot() {
    fs::create_directories(bin);
    fs::create_directories(home);
    fs::create_directories(shipped.parent_path());
    fs::copy(GEODRAW_RESOURCE_DIR, shipped, fs::copy_options::recursive);
  }
  FolderSetting Setting() const {
    FolderSetting s;
    s.executableFolder = bin.string();
    s.home = home.string();
    return s;
  }
  std::string UserFolder() const { return (home / ".local/share/geodraw/").string(); }
};

TEST(ProgramFolder, ChosenByTheInstallAndTheEnvironment) {
  InstallRoot root;
  const std::string shipped = root.shipped.string() + "/";
  test::TempProgramFolder build;  // a build folder: the files beside the programs
  struct Case {
    const char* what;
    FolderSetting setting;
    std::string folder;
    std::string shipped;
  };
  FolderSetting fromBuild;
  fromBuild.executableFolder = build.path().string();
  fromBuild.home = root.home.string();
  FolderSetting buildWithFolder = fromBuild;
  buildWithFolder.folderOption = "/data/run";
  FolderSetting installed = root.Setting();
  FolderSetting withDataHome = installed;
  withDataHome.dataHome = "/data/xdg";
  FolderSetting relativeDataHome = installed;
  relativeDataHome.dataHome = "xdg";
  FolderSetting withFolder = withDataHome;
  withFolder.folderOption = "/data/run";
  FolderSetting otherShare = installed;
  otherShare.shippedOverride = "/opt/shipped";
  const Case cases[] = {
      {"a build folder is its own program folder", fromBuild, build.folder(), ""},
      {"--folder from a build folder, filled by nobody", buildWithFolder, "/data/run/", ""},
      {"installed: the user's folder under HOME", installed, root.UserFolder(), shipped},
      {"installed: XDG_DATA_HOME", withDataHome, "/data/xdg/geodraw/", shipped},
      {"a relative XDG_DATA_HOME is ignored", relativeDataHome, root.UserFolder(), shipped},
      {"--folder wins, filled all the same", withFolder, "/data/run/", shipped},
      {"GEODRAW_SHARE names the shipped files", otherShare, root.UserFolder(), "/opt/shipped/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramFolderChoice choice = ChooseProgramFolder(c.setting);
    EXPECT_EQ(choice.error, "");
    EXPECT_EQ(choice.folder, c.folder);
    EXPECT_EQ(choice.shipped, c.shipped);
  }
  FolderSetting homeless = installed;
  homeless.home.clear();
  EXPECT_NE(ChooseProgramFolder(homeless).error.find("--folder DIR"), std::string::npos);
  // An executable's folder that cannot be written is an installed program's, even
  // without a share folder beside it (root writes any folder, so only others can tell).
  if (::geteuid() != 0) {
    test::TempProgramFolder locked;
    fs::permissions(locked.path(), fs::perms::owner_read | fs::perms::owner_exec);
    FolderSetting s = installed;
    s.executableFolder = locked.path().string();
    EXPECT_EQ(ChooseProgramFolder(s).folder, root.UserFolder());
    fs::permissions(locked.path(), fs::perms::owner_all);
  }
}

// The first start makes the folder and copies every shipped file, the templates'
// folder with its files, and keeps their digests; a start after it changes nothing.
TEST(ProgramFolder, MadeAndFilledAtTheFirstStart) {
  InstallRoot root;
  const std::string folder = root.UserFolder();
  const FolderFill first = FillProgramFolder(folder, root.shipped.string());
  EXPECT_TRUE(first.made);
  EXPECT_TRUE(first.kept.empty());
  EXPECT_TRUE(first.failures.empty());
  for (const char* name : {"_xy.sav", "_colsym.sav", "_spiders.txt", "_korvel.ps", "_korvelgrey.ps", "_kd.txt"}) {
    EXPECT_NE(std::find(first.added.begin(), first.added.end(), name), first.added.end()) << name;
    EXPECT_EQ(Read(folder + name), Read(root.shipped / name)) << name;
  }
  std::size_t templates = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(root.shipped / "classification")) {
    const std::string name = "classification/" + e.path().filename().string();
    EXPECT_EQ(Read(folder + name), Read(e.path())) << name;
    ++templates;
  }
  EXPECT_GT(templates, 0u);
  EXPECT_EQ(first.added.size(), 6 + templates);
  // The manifest reads as sha256sum writes: the digest, two blanks, the name.
  const std::string manifest = Read(folder + kShippedManifest);
  EXPECT_NE(manifest.find(Sha256Hex(Read(root.shipped / "_spiders.txt")) + "  _spiders.txt\n"), std::string::npos)
      << manifest;

  const FolderFill again = FillProgramFolder(folder, root.shipped.string());
  EXPECT_FALSE(again.made);
  EXPECT_TRUE(again.added.empty() && again.updated.empty() && again.kept.empty() && again.failures.empty());
  EXPECT_EQ(Read(folder + kShippedManifest), manifest);
  EXPECT_EQ(FillMessage(again, root.shipped.string()), "");
}

// What a newer package does to each kind of file: a missing one is added, a copy never
// changed follows the new version, a file the user changed stays as it is and is named
// once, a file the package no longer ships is left alone.
TEST(ProgramFolder, ANewerPackageNeverOverwritesAChangedFile) {
  InstallRoot root;
  const std::string folder = root.UserFolder();
  FillProgramFolder(folder, root.shipped.string());
  Write(folder + "_spiders.txt", "my own normalisations\n");
  fs::remove(folder + "_xy.sav");
  fs::remove(folder + "classification/" + fs::directory_iterator(root.shipped / "classification")->path().filename().string());
  Write(folder + "classification/mine.txt", "a template of my own\n");

  // Nothing new shipped: the missing files come back, the changed one is left unnamed.
  FolderFill fill = FillProgramFolder(folder, root.shipped.string());
  EXPECT_EQ(fill.added.size(), 2u);
  EXPECT_TRUE(fill.kept.empty());
  EXPECT_EQ(Read(folder + "_spiders.txt"), "my own normalisations\n");
  EXPECT_EQ(Read(folder + "_xy.sav"), Read(root.shipped / "_xy.sav"));

  // The next version changes the normalisations and a page template, and adds a file.
  Write(root.shipped / "_spiders.txt", "newer normalisations\n");
  Write(root.shipped / "_korvel.ps", "%!PS newer page\n");
  Write(root.shipped / "classification/new.txt", "a new template\n");
  fill = FillProgramFolder(folder, root.shipped.string());
  EXPECT_EQ(fill.added, std::vector<std::string>{"classification/new.txt"});
  EXPECT_EQ(fill.updated, std::vector<std::string>{"_korvel.ps"});
  EXPECT_EQ(fill.kept, std::vector<std::string>{"_spiders.txt"});
  EXPECT_EQ(Read(folder + "_spiders.txt"), "my own normalisations\n");
  EXPECT_EQ(Read(folder + "_korvel.ps"), "%!PS newer page\n");
  EXPECT_EQ(Read(folder + "classification/mine.txt"), "a template of my own\n");
  const std::string message = FillMessage(fill, root.shipped.string());
  EXPECT_NE(message.find("Yours are kept as you had them"), std::string::npos) << message;
  EXPECT_NE(message.find(root.shipped.string() + ": _spiders.txt."), std::string::npos) << message;

  // Named once: the next start has nothing to say.
  fill = FillProgramFolder(folder, root.shipped.string());
  EXPECT_TRUE(fill.added.empty() && fill.updated.empty() && fill.kept.empty());
  EXPECT_EQ(Read(folder + "_spiders.txt"), "my own normalisations\n");
}

// A folder the user filled before (--folder on a folder of their own) keeps each file of
// theirs; the files it lacks are added. A file that cannot be written is said.
TEST(ProgramFolder, AFolderOfTheUsersOwnKeepsItsFiles) {
  InstallRoot root;
  test::TempProgramFolder mine;
  mine.Write("_xy.sav", "my data\n");
  mine.Write("_xy.txt", "my single file\n");
  FolderFill fill = FillProgramFolder(mine.folder(), root.shipped.string());
  EXPECT_FALSE(fill.made);
  EXPECT_EQ(fill.kept, std::vector<std::string>{"_xy.sav"});
  EXPECT_EQ(mine.Read("_xy.sav"), "my data\n");
  EXPECT_EQ(mine.Read("_xy.txt"), "my single file\n");
  EXPECT_EQ(mine.Read("_spiders.txt"), Read(root.shipped / "_spiders.txt"));

  // A folder stands where a shipped file goes: the others are copied, that one is the
  // user's own and stays.
  test::TempProgramFolder blocked;
  fs::create_directories(blocked.path() / "_korvel.ps");
  fill = FillProgramFolder(blocked.folder(), root.shipped.string());
  EXPECT_TRUE(fs::is_directory(blocked.path() / "_korvel.ps"));
  EXPECT_EQ(blocked.Read("_korvelgrey.ps"), Read(root.shipped / "_korvelgrey.ps"));
  EXPECT_EQ(fill.kept, std::vector<std::string>{"_korvel.ps"});

  // A pipe or a device where a shipped file goes is neither read (a pipe would hold the
  // start-up, a device would be read for ever) nor replaced, and is named; a pipe in the
  // place of the manifest too, and the files of the folder then count as the user's own.
  test::TempProgramFolder odd;
  ASSERT_EQ(::mkfifo((odd.path() / "_spiders.txt").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", odd.path() / "_xy.sav");
  fill = FillProgramFolder(odd.folder(), root.shipped.string());
  EXPECT_EQ(fill.refused, (std::vector<std::string>{"_spiders.txt: it is a pipe, not a regular file",
                                                    "_xy.sav: it is a device, not a regular file"}));
  EXPECT_TRUE(fs::is_fifo(odd.path() / "_spiders.txt"));
  EXPECT_TRUE(fs::is_symlink(odd.path() / "_xy.sav"));
  EXPECT_EQ(odd.Read("_xy.txt"), Read(root.shipped / "_xy.txt"));
  EXPECT_NE(FillMessage(fill, root.shipped.string())
                .find("These names of the program folder hold no regular file and are neither read nor replaced: "
                      "_spiders.txt: it is a pipe, not a regular file; _xy.sav: it is a device, not a regular file."),
            std::string::npos);
  const std::string manifest = odd.Read(kShippedManifest);
  fs::remove(odd.path() / kShippedManifest);
  ASSERT_EQ(::mkfifo((odd.path() / kShippedManifest).c_str(), 0600), 0);
  fs::remove(odd.path() / "_spiders.txt");
  odd.Write("_spiders.txt", Read(root.shipped / "_spiders.txt") + "changed\n");
  fill = FillProgramFolder(odd.folder(), root.shipped.string());
  EXPECT_EQ(fill.refused.front(), ".geodraw-shipped: it is a pipe, not a regular file");
  EXPECT_EQ(fill.kept, std::vector<std::string>{"_spiders.txt"});
  EXPECT_TRUE(fs::is_fifo(odd.path() / kShippedManifest));
  EXPECT_NE(manifest, "");

  // Shipped files that are not there: an error that names them.
  EXPECT_THROW(FillProgramFolder(mine.folder(), (root.dir.path() / "none").string()), IoError);
}

// The whole start of an installed program: the user's folder made and filled, and the
// shell working in it (File > Test opens the shipped example); --folder wins over it.
TEST(ProgramFolder, AnInstalledProgramStartsInTheUsersFolder) {
  InstallRoot root;
  PreparedFolder prepared = PrepareProgramFolder(root.Setting());
  ASSERT_EQ(prepared.error, "");
  EXPECT_EQ(prepared.folder, root.UserFolder());
  EXPECT_TRUE(prepared.messages.empty());
  test::RecordingHost host;
  Shell shell(prepared.folder, host);
  shell.Start();
  ASSERT_TRUE(shell.ChooseMenu(MenuId::mnTest));
  EXPECT_EQ(shell.Model()[WindowId::TMainForm].caption, "KORVEL _colsym.sav / _xy.sav");
  EXPECT_TRUE(fs::is_directory(root.UserFolder() + "PS"));
  EXPECT_FALSE(fs::exists(root.bin / "PS"));  // nothing beside the programs

  test::TempProgramFolder other;
  FolderSetting withFolder = root.Setting();
  withFolder.home = (root.dir.path() / "elsewhere").string();
  withFolder.folderOption = (other.path() / "run").string();
  prepared = PrepareProgramFolder(withFolder);
  ASSERT_EQ(prepared.error, "");
  EXPECT_EQ(prepared.folder, (other.path() / "run/").string());
  EXPECT_EQ(Read(other.path() / "run/_xy.sav"), Read(root.shipped / "_xy.sav"));
  EXPECT_FALSE(fs::exists(root.dir.path() / "elsewhere"));

  // Shipped files that went missing: the program still starts, and says so.
  FolderSetting noShare = root.Setting();
  noShare.shippedOverride = (root.dir.path() / "none").string();
  noShare.folderOption = (other.path() / "bare").string();
  prepared = PrepareProgramFolder(noShare);
  ASSERT_EQ(prepared.error, "");
  ASSERT_EQ(prepared.messages.size(), 1u);
  EXPECT_NE(prepared.messages[0].find("holds no example data"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(other.path() / "bare"));
}

}  // namespace
}  // namespace geo
