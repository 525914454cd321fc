#include "base/io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace geo {
namespace {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    path_ = fs::temp_directory_path() /
            ("geo_io_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  std::string Folder() const { return path_.string() + "/"; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

std::vector<std::string> AllLines(LineReader& r) {
  std::vector<std::string> lines;
  std::string line;
  while (r.ReadLine(line)) lines.push_back(line);
  return lines;
}

TEST(LineReader, EveryLineEndIsALineEnd) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR is two line ends
      {"last", {"last"}},
      {"", {}},
      {"\r\n", {""}},
      {std::string("x\0y\t\x1a\xa7", 6), {std::string("x\0y\t\x1a\xa7", 6)}},
  };
  for (const Case& c : cases) {
    LineReader r;
    r.OpenText(c.text);
    EXPECT_EQ(AllLines(r), c.lines) << c.text;
  }
}

TEST(LineReader, AtEndOnceNothingFollowsTheLastLine) {
  LineReader r;
  r.OpenText("one\r\ntwo\r\n");
  std::string line;
  ASSERT_TRUE(r.ReadLine(line));
  EXPECT_FALSE(r.AtEnd());
  ASSERT_TRUE(r.ReadLine(line));
  EXPECT_EQ(line, "two");
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(r.ReadLine(line));
  EXPECT_EQ(line, "");
}

TEST(LineReader, OpenReadsBytesAsTheyAre) {
  TempFolder dir;
  const std::string bytes = "_T\t\r\n.N\tSIO2\r\nA\t1\x1a\r\n\xa7\r\n";
  dir.Write("f.txt", bytes);
  LineReader r;
  ASSERT_TRUE(r.Open(dir.Folder() + "f.txt"));
  EXPECT_EQ(AllLines(r), (std::vector<std::string>{"_T\t", ".N\tSIO2", "A\t1\x1a", "\xa7"}));
}

TEST(LineReader, MissingFileOrFolderDoesNotOpen) {
  TempFolder dir;
  LineReader r;
  EXPECT_FALSE(r.Open(dir.Folder() + "none.txt"));
  EXPECT_FALSE(r.Open(dir.Folder()));
  std::string line;
  EXPECT_FALSE(r.ReadLine(line));
}

TEST(LineReader, AByteOrderMarkIsNoPartOfTheFirstLine) {
  TempFolder dir;
  dir.Write("bom.txt", "\xEF\xBB\xBFRES=400\r\nX=A\r\n");
  LineReader r;
  ASSERT_TRUE(r.Open(dir.Folder() + "bom.txt"));
  EXPECT_EQ(AllLines(r), (std::vector<std::string>{"RES=400", "X=A"}));
  // Only at the very start, and the same for text held in memory.
  r.OpenText("\xEF\xBB\xBF\xEF\xBB\xBF" "a\r\n\xEF\xBB\xBF");
  EXPECT_EQ(AllLines(r), (std::vector<std::string>{"\xEF\xBB\xBF" "a", "\xEF\xBB\xBF"}));
  r.OpenText("\xEF\xBB\xBF");
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(AllLines(r), std::vector<std::string>{});
  r.OpenText("\xEF\xBB");
  EXPECT_EQ(AllLines(r), std::vector<std::string>{"\xEF\xBB"});
}

// A file that is no text file is refused before it can fill the memory: a device that
// never ends (/dev/zero), a pipe, a line longer than kMaxLineLength. Refused() tells
// these from a file that is not there.
TEST(LineReader, DevicesPipesAndEndlessLinesAreRefused) {
  TempFolder dir;
  LineReader r;
  EXPECT_FALSE(r.Open(dir.Folder() + "none.txt"));
  EXPECT_FALSE(r.Refused());
  EXPECT_FALSE(r.Open(dir.Folder()));
  EXPECT_FALSE(r.Refused());

  fs::create_symlink("/dev/zero", dir.Folder() + "zero.txt");
  ASSERT_EQ(::mkfifo((dir.Folder() + "pipe.txt").c_str(), 0600), 0);
  for (const char* name : {"zero.txt", "pipe.txt"}) {
    EXPECT_FALSE(r.Open(dir.Folder() + name)) << name;
    EXPECT_TRUE(r.Refused()) << name;
    std::string line;
    EXPECT_FALSE(r.ReadLine(line));
  }

  // The longest line allowed, then one byte more; the line end may come in any form.
  {
    std::ofstream out(dir.Folder() + "long.txt", std::ios::binary);
    out << "a\r\n" << std::string(kMaxLineLength, 'x') << "\nb";
  }
  ASSERT_TRUE(r.Open(dir.Folder() + "long.txt"));
  EXPECT_FALSE(r.Refused());
  std::string_view view;
  ASSERT_TRUE(r.ReadLineView(view));
  ASSERT_TRUE(r.ReadLineView(view));
  EXPECT_EQ(view.size(), kMaxLineLength);
  for (const char* tail : {"\r\n", "\r", "", "x\n"}) {
    {
      std::ofstream out(dir.Folder() + "long.txt", std::ios::binary);
      out << "a\r\n" << std::string(kMaxLineLength, 'x') << "x" << tail;
    }
    EXPECT_FALSE(r.Open(dir.Folder() + "long.txt")) << tail;
    EXPECT_TRUE(r.Refused());
  }
  // A good file opened with the same reader afterwards is read whole.
  dir.Write("good.txt", "a\r\nb");
  ASSERT_TRUE(r.Open(dir.Folder() + "good.txt"));
  EXPECT_FALSE(r.Refused());
  EXPECT_EQ(AllLines(r), (std::vector<std::string>{"a", "b"}));
}

// A file read a piece at a time gives the lines, offsets and end that the whole text
// gives, wherever the pieces cut it: inside a line, between CR and LF, in a byte-order
// mark, at a line longer than a piece.
TEST(LineReader, AStreamReadsAsTheWholeText) {
  TempFolder dir;
  const std::string texts[] = {
      "a\r\nb\r\n", "a\nb", "a\rb\r", "a\r\n\r\nb", "a\n\rb", "\xEF\xBB\xBFhead\r\nrow\r\n",
      "\xEF\xBB", "", "\r\n", "one long line of many more bytes than a piece\r\nshort\r", "x\r\r\ny\n\n"};
  for (const std::string& text : texts) {
    dir.Write("s.txt", text);
    LineReader whole;
    whole.OpenText(text);
    std::vector<std::string> lines;
    std::vector<std::size_t> offsets;
    std::string_view view;
    while (whole.ReadLineView(view)) {
      lines.emplace_back(view);
      offsets.push_back(whole.Offset());
    }
    for (std::size_t piece = 1; piece <= 9; ++piece) {
      LineReader stream;
      ASSERT_TRUE(stream.OpenStream(dir.Folder() + "s.txt", piece));
      EXPECT_EQ(stream.Size(), text.size());
      std::size_t i = 0;
      while (stream.ReadLineView(view)) {
        ASSERT_LT(i, lines.size()) << piece;
        EXPECT_EQ(view, lines[i]) << piece << " line " << i;
        EXPECT_EQ(stream.Offset(), offsets[i]) << piece << " line " << i;
        ++i;
      }
      EXPECT_EQ(i, lines.size()) << piece;
      EXPECT_TRUE(stream.AtEnd());
    }
  }
  LineReader none;
  EXPECT_FALSE(none.OpenStream(dir.Folder() + "gone.txt"));
  EXPECT_FALSE(none.OpenStream("/dev/null"));
  EXPECT_TRUE(none.Refused());
}

// Whole files are read only when they are regular files, and up to a bound: a device
// would be read for ever, a pipe would hold the reader until something writes to it.
TEST(ReadFileBytes, RegularFilesOnlyAndNoMoreThanTheBound) {
  TempFolder dir;
  dir.Write("a.txt", "abc");
  fs::create_symlink(dir.Folder() + "a.txt", dir.Folder() + "link.txt");
  fs::create_symlink("/dev/zero", dir.Folder() + "zero.txt");
  ASSERT_EQ(::mkfifo((dir.Folder() + "pipe.txt").c_str(), 0600), 0);
  fs::create_directories(dir.Folder() + "sub.txt");
  const struct {
    const char* name;
    std::size_t bound;
    const char* error;  // after "Cannot read PATH: ", or null when the file is read
  } cases[] = {
      {"a.txt", 3, nullptr},
      {"link.txt", 100, nullptr},
      {"a.txt", 2, "it holds more than 2 bytes"},
      {"zero.txt", 100, "it is a device, not a regular file"},
      {"pipe.txt", 100, "it is a pipe, not a regular file"},
      {"sub.txt", 100, "it is a folder"},
      {"none.txt", 100, std::strerror(ENOENT)},
  };
  for (const auto& c : cases) {
    const std::string path = dir.Folder() + c.name;
    if (!c.error) {
      EXPECT_EQ(ReadFileBytes(path, c.bound), "abc") << c.name;
      EXPECT_EQ(NotAFileReason(path), "") << c.name;
      continue;
    }
    try {
      ReadFileBytes(path, c.bound);
      ADD_FAILURE() << c.name;
    } catch (const IoError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot read " + path + ": " + c.error);
    }
  }
  EXPECT_EQ(NotAFileReason(dir.Folder() + "none.txt"), "");  // a missing file is told by whoever opens it
  EXPECT_TRUE(FileHolds(dir.Folder() + "a.txt", "abc"));
  for (const char* other : {"ab", "abcd", ""}) EXPECT_FALSE(FileHolds(dir.Folder() + "a.txt", other)) << other;
  for (const char* name : {"zero.txt", "pipe.txt", "sub.txt", "none.txt"})
    EXPECT_FALSE(FileHolds(dir.Folder() + name, "")) << name;
}

TEST(FolderOf, TheFolderWithItsSeparatorAndTheNameAfterIt) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"DAT/OXY.TXT", "DAT/", "OXY.TXT"},
      {"/home/u/fig.pdf", "/home/u/", "fig.pdf"},
      {"/a.txt", "/", "a.txt"},
      {"a.txt", "", "a.txt"},
      {"DAT/", "DAT/", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(BaseName(c.path), c.name) << c.path;
  }
}

TEST(TextWriter, WritesCrLfAndAppends) {
  TempFolder dir;
  const std::string path = dir.Folder() + "out.txt";
  {
    TextWriter w;
    w.Create(path);
    EXPECT_TRUE(w.IsOpen());
    w.Write("a\t");
    w.WriteLine("b\t");
    w.WriteLine("");
    w.Close();
    EXPECT_FALSE(w.IsOpen());
  }
  EXPECT_EQ(dir.Read("out.txt"), "a\tb\t\r\n\r\n");
  {
    TextWriter w;
    w.Append(path);
    w.WriteLine("\xa7");
    w.Close();
  }
  EXPECT_EQ(dir.Read("out.txt"), "a\tb\t\r\n\r\n\xa7\r\n");
  {
    TextWriter w;
    w.Create(path);  // empties the file
    w.WriteLine("new");
  }  // the destructor closes what was left open
  EXPECT_EQ(dir.Read("out.txt"), "new\r\n");
}

TEST(TextWriter, FailuresRaiseIoError) {
  TempFolder dir;
  TextWriter w;
  EXPECT_THROW(w.Create(dir.Folder() + "missing/out.txt"), IoError);
  EXPECT_THROW(w.Append(dir.Folder() + "missing/out.txt"), IoError);
  EXPECT_THROW(w.WriteLine("x"), IoError);
  if (fs::exists("/dev/full")) {
    // A full disk shows either while writing or at the final flush.
    w.Create("/dev/full");
    EXPECT_THROW({ w.WriteLine(std::string(100000, 'x')); w.Close(); }, IoError);
    // A small text stays in the buffer: only Close can tell.
    TextWriter small;
    small.Create("/dev/full");
    small.WriteLine("x");
    EXPECT_THROW(small.Close(), IoError);
    EXPECT_FALSE(small.IsOpen());
  }
}

TEST(ResolveFileName, FindsTheFileWhateverItsLetterCase) {
  TempFolder dir;
  dir.Write("_xy.txt", "x");
  dir.Write("_ColSym.Txt", "x");
  fs::create_directories(dir.Folder() + "Dat");
  dir.Write("Dat/oxy.txt", "x");
  const std::string f = dir.Folder();
  EXPECT_EQ(ResolveFileName(f, "_xy.txt"), f + "_xy.txt");
  EXPECT_EQ(ResolveFileName(f, "_XY.TXT"), f + "_xy.txt");
  EXPECT_EQ(ResolveFileName(f, "_COLSYM.TXT"), f + "_ColSym.Txt");
  EXPECT_EQ(ResolveFileName(f, "DAT/OXY.TXT"), f + "Dat/oxy.txt");
  EXPECT_EQ(ResolveFileName(f, "_NONE.TXT"), f + "_NONE.TXT");
  // A folder given without its separator is still a folder.
  EXPECT_EQ(ResolveFileName(f.substr(0, f.size() - 1), "_XY.TXT"), f + "_xy.txt");
}

// A name from the root (a data file opened from elsewhere, as the environment file keeps
// it, upper-cased) is found from the root, not joined to the folder.
TEST(ResolveFileName, NameFromTheRootStandsOnItsOwn) {
  TempFolder dir, other;
  other.Write("Lavas.sav", "x");
  const std::string whole = other.Folder() + "Lavas.sav";
  std::string upper = whole;
  for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  EXPECT_EQ(ResolveFileName(dir.Folder(), whole), whole);
  EXPECT_EQ(ResolveFileName(dir.Folder(), upper), whole);
  EXPECT_EQ(ResolveFileName(dir.Folder(), other.Folder() + "NONE.SAV"), other.Folder() + "NONE.SAV");
}

TEST(ResolveFileName, ExactNameWinsOverOtherCases) {
  TempFolder dir;
  dir.Write("A.TXT", "1");
  dir.Write("a.txt", "2");
  dir.Write("a.Txt", "3");
  const std::string f = dir.Folder();
  EXPECT_EQ(ResolveFileName(f, "a.txt"), f + "a.txt");
  EXPECT_EQ(ResolveFileName(f, "A.TXT"), f + "A.TXT");
  EXPECT_EQ(ResolveFileName(f, "A.txt"), f + "A.TXT");  // smallest of the matches
}

}  // namespace
}  // namespace geo
