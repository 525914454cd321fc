/*
 * Checks that a file written through AtomicFileWriter appears under its name only at Commit, and
 * that any other ending leaves the old content and no stray temporary. Each test works in its own
 * temporary folder, writes through the writer, then compares the bytes under the final name and
 * the exact list of folder entries. Failures are provoked with a missing folder, a folder standing
 * in the way and a lowered file size limit, and their messages are compared as text. The last test
 * sends the same traffic through a std::ostream over AtomicFileStreamBuf, where the error is kept
 * for the caller instead of being thrown out of the stream.
 */
#include "base/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/atomic_stream.h"
#include "base/io.h"

namespace geo {
namespace {

namespace fs = std::filesystem;

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "geo_atomic_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable string and path_ is
    // taken from it only afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ec;
    // Entries can't be removed from a folder without owner write and search permission, so these
    // are added back first. The error_code overloads keep file system errors from throwing out of
    // the destructor.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order; sorting lets the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path path_;
};

// Turns a thrown IoError into its text, so one EXPECT_EQ checks both that the call failed and why.
// Any other exception passes through and fails the test.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const IoError& e) {
    return e.what();
  }
  return "no error";
}

TEST(AtomicFileWriter, WritesAWholeFileInLargeBlocks) {
  Folder dir;
  const std::string path = dir.File("rows.txt");
  std::string expected;
  {
    AtomicFileWriter out(path);
    EXPECT_TRUE(out.IsOpen());
    EXPECT_EQ(out.Path(), path);
    for (int i = 0; i < 100000; ++i) {
      out << "row" << '\t';
      out.WriteLine(std::to_string(i));
      expected += "row\t" + std::to_string(i) + "\r\n";
    }
    out.Write(std::string(200000, 'x'));  // a text larger than the buffer
    expected += std::string(200000, 'x');
    // Nothing has the file's name before the commit.
    EXPECT_FALSE(fs::exists(path));
    out.Commit();
    EXPECT_FALSE(out.IsOpen());
  }
  EXPECT_EQ(dir.Read("rows.txt"), expected);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"rows.txt"});
}

TEST(AtomicFileWriter, ReplacesAnOldFileOnlyAtTheCommitAndKeepsItsPermissions) {
  Folder dir;
  const std::string path = dir.File("old.txt");
  dir.Write("old.txt", "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  AtomicFileWriter out(path);
  out.WriteLine("new");
  EXPECT_EQ(dir.Read("old.txt"), "old");
  out.Commit();
  EXPECT_EQ(dir.Read("old.txt"), "new\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"old.txt"});
}

TEST(AtomicFileWriter, AVersionNotCommittedLeavesTheFileAsItWas) {
  Folder dir;
  dir.Write("keep.txt", "kept");
  {
    AtomicFileWriter out(dir.File("keep.txt"));
    out.WriteLine("lost");
    EXPECT_EQ(dir.Entries().size(), 2u);  // the file and its temporary
  }
  EXPECT_EQ(dir.Read("keep.txt"), "kept");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"keep.txt"});

  AtomicFileWriter again(dir.File("keep.txt"));
  again.Write("lost too");
  again.Abandon();
  EXPECT_FALSE(again.IsOpen());
  EXPECT_EQ(dir.Read("keep.txt"), "kept");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(MessageOf([&] { again.Commit(); }), "Cannot write " + dir.File("keep.txt") + ": file not open");
}

TEST(AtomicFileWriter, FailuresNameTheFileAndTheReasonAndLeaveNothingBehind) {
  Folder dir;
  const std::string missing = dir.File("no/such/folder.txt");
  EXPECT_EQ(MessageOf([&] { AtomicFileWriter out(missing); }),
            "Cannot create " + missing + ": " + std::strerror(ENOENT));

  // A folder stands where the file would go: the rename is refused.
  fs::create_directory(dir.File("taken"));
  dir.Write("taken/inside.txt", "x");
  AtomicFileWriter out(dir.File("taken"));
  out.WriteLine("text");
  const std::string message = MessageOf([&] { out.Commit(); });
  // rfind from position 0 can match only at the start, so this compares the prefix and leaves the
  // system's reason open.
  EXPECT_EQ(message.rfind("Cannot write " + dir.File("taken") + ": ", 0), 0u) << message;
  EXPECT_TRUE(fs::is_directory(dir.File("taken")));
  // The writer is still alive here, so the temporary was removed by the failed Commit and not by
  // the destructor.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"taken"});
}

// A file size limit makes the disk look full half-way through: the old file stays whole.
TEST(AtomicFileWriter, AWriteCutShortKeepsTheOldFile) {
  Folder dir;
  dir.Write("data.txt", "old data");
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process; once ignored, a write beyond the limit fails with EFBIG
  // instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit drops, so the old one can be restored without privileges. A row takes 21
  // characters plus CR LF, 23 bytes: 4347 rows make 99981 bytes and the next one crosses 100000,
  // far short of the 100000 rows asked for.
  small.rlim_cur = 100000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  {
    AtomicFileWriter out(dir.File("data.txt"));
    message = MessageOf([&] {
      for (int i = 0; i < 100000; ++i) out.WriteLine("a row of the data set");
      out.Commit();
    });
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(message, "Cannot write " + dir.File("data.txt") + ": " + std::strerror(EFBIG));
  EXPECT_EQ(dir.Read("data.txt"), "old data");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"data.txt"});
}

// Through a stream: what it writes reaches the file at the commit; a write cut short keeps
// the writer's error, naming the file and the reason, and the stream writes no more.
TEST(AtomicFileStreamBuf, AStreamWritesThroughTheWriterAndKeepsItsError) {
  Folder dir;
  {
    AtomicFileWriter file(dir.File("a.txt"));
    AtomicFileStreamBuf buffer(file);
    std::ostream out(&buffer);
    out << "SiO2\t" << 48.5 << '\n';
    // Hands over whatever the stream still holds before the commit; the '\n' arrives as a bare LF,
    // unlike the line end of WriteLine.
    out.flush();
    EXPECT_FALSE(buffer.Error());
    file.Commit();
  }
  EXPECT_EQ(dir.Read("a.txt"), "SiO2\t48.5\n");

  dir.Write("b.txt", "old data");
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 100000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::optional<IoError> error;
  bool streamFailed = false;
  {
    AtomicFileWriter file(dir.File("b.txt"));
    AtomicFileStreamBuf buffer(file);
    std::ostream out(&buffer);
    for (int i = 0; i < 100000; ++i) out << "a row of the data set\n";
    out.flush();
    streamFailed = out.bad();
    // Taken inside the block, because the buffer is destroyed at its end.
    error = buffer.Error();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_TRUE(streamFailed);
  // ASSERT stops the test here, since the next check dereferences the optional.
  ASSERT_TRUE(error);
  EXPECT_STREQ(error->what(), ("Cannot write " + dir.File("b.txt") + ": " + std::strerror(EFBIG)).c_str());
  EXPECT_EQ(dir.Read("b.txt"), "old data");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

}  // namespace
}  // namespace geo
