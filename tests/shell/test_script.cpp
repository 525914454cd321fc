// The script reader, the dump format and the number readers of the edits.
#include "shell/commands.h"
#include "shell_fixture.h"

namespace geo::test {
namespace {

struct TokenCase {
  const char* line;
  std::vector<std::string> tokens;  // empty with an error expected when error is set
  bool error = false;
};

TEST(ScriptReader, Tokens) {
  const TokenCase cases[] = {
      {"menu \"&Triangle \"", {"menu", "&Triangle "}},
      {"  click   ListBoxX 2  # the second element", {"click", "ListBoxX", "2"}},
      {"# only a comment", {}},
      {"", {}},
      {"type Memo \"a\\tb\\nc\\\\d\\\"e\\xA7\\x41\"", {"type", "Memo", "a\tb\nc\\d\"e\xA7" "A"}},
      {"paste \"#not a comment\"", {"paste", "#not a comment"}},
      {"paste \"\"", {"paste", ""}},
      {"paste \"open", {}, true},
      {"paste \"\\q\"", {}, true},
      {"paste \"\\x4\"", {}, true},
      {"paste \"\\xZZ\"", {}, true},
      {"paste \"a\"b", {}, true},
      {"paste a\"b\"", {}, true},
      {"paste \"ends with \\", {}, true},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<ScriptToken> tokens;
    const auto error = TokenizeScriptLine(c.line, tokens);
    EXPECT_EQ(error.has_value(), c.error);
    if (c.error) continue;
    std::vector<std::string> texts;
    for (const ScriptToken& t : tokens) texts.push_back(t.text);
    EXPECT_EQ(texts, c.tokens);
  }
}

TEST(ScriptReader, LinesEndAtAnyLineEnd) {
  EXPECT_EQ(SplitScriptLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitScriptLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitMemoLines("x\r\n\r\ny\r"), (std::vector<std::string>{"x", "", "y"}));
  EXPECT_TRUE(SplitMemoLines("").empty());
}

TEST(ScriptDump, FormatAndEscapes) {
  ShellRun run;
  ASSERT_EQ(run.Run(""), kScriptOk);
  run.S()[ControlId::edXHih].text = "a\tb\r\nc";
  run.S()[ControlId::ListBoxField].items = {"ONE", "TWO"};
  run.S()[ControlId::ChkListSelec].items = {"A", "B"};
  run.S()[ControlId::ChkListSelec].ticks = {false, true};
  const std::string dump = DumpMainWindow(*run.shell);
  EXPECT_NE(dump.find("edXHih\tvisible=0\ttext=a\\tb\\r\\nc\thint=Range\n"), std::string::npos);
  EXPECT_NE(dump.find("ListBoxField\tvisible=0\titems=ONE|TWO\n"), std::string::npos);
  EXPECT_NE(dump.find("ChkListSelec\tvisible=0\titems=A|+B\n"), std::string::npos);
  EXPECT_NE(dump.find("cbLogX\tvisible=0\tchecked=0\tcaption=LogX\n"), std::string::npos);
  EXPECT_NE(dump.find("btnRead\tvisible=0\tcaption=&READ\n"), std::string::npos);
  EXPECT_NE(dump.find("lbList\tvisible=0\tcaption=FIELDS\n"), std::string::npos);
  EXPECT_NE(dump.find("rgpNumDen\tvisible=0\tselected=0\n"), std::string::npos);
  EXPECT_NE(dump.find("updoEd2\tvisible=0\n"), std::string::npos);
  EXPECT_NE(dump.find("menu:&File\tvisible=1\tenabled=1\n"), std::string::npos);
  EXPECT_NE(dump.find("menu:NORMATIVE.PHOSPHATE\tvisible=0\tenabled=0\n"), std::string::npos);
  EXPECT_NE(dump.find("window:TMainForm\tcaption=\n"), std::string::npos);
  // The controls of the other windows are not part of it.
  EXPECT_EQ(dump.find("Memo\t"), std::string::npos);
  EXPECT_EQ(dump.find("btnOK"), std::string::npos);
  // One line per main window control, per menu item and for the window.
  std::size_t main = 0;
  for (const Control& c : run.shell->Model().controls) main += c.window == WindowId::TMainForm;
  EXPECT_EQ(static_cast<std::size_t>(std::count(dump.begin(), dump.end(), '\n')), main + kMenuCount + 1);
}

struct NumberCase {
  const char* text;
  float value;  // the number read, or the previous value 7 when it cannot be read
};

TEST(EditNumbers, FloatFromEditGrammar) {
  ShellRun run;
  ASSERT_EQ(run.Run(""), kScriptOk);
  const NumberCase cases[] = {
      {"2,5", 2.5f}, {".5", 0.5f}, {"-.5", -0.5f}, {"+3", 3.0f}, {"5.", 5.0f}, {"1e1", 10.0f},
      {"1E-2", 0.01f}, {"", 0.0f}, {"e2", 0.0f}, {"abc", 7.0f}, {" 5", 7.0f}, {"5 ", 7.0f}, {"1e", 7.0f},
      {"--5", 7.0f}, {"1,5,2", 7.0f}, {"0x10", 7.0f}, {"1e400", 7.0f}, {"nan", 7.0f}, {"inf", 7.0f},
      {"200", 7.0f},  // outside the range
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    run.S()[ControlId::edXHih].text = c.text;
    EXPECT_FLOAT_EQ(FloatFromEdit(run.S(), ControlId::edXHih, 'X', 7.0f, -100.0f, 100.0f), c.value);
  }
  EXPECT_EQ(run.C(ControlId::edXHih).hint, "X in -100..100");
  // A previous value outside the range comes back within it.
  run.S()[ControlId::edXHih].text = "x";
  EXPECT_FLOAT_EQ(FloatFromEdit(run.S(), ControlId::edXHih, 'X', 500.0f, -100.0f, 100.0f), 100.0f);
  EXPECT_FLOAT_EQ(FloatFromEdit(run.S(), ControlId::edXHih, 'X', -500.0f, -100.0f, 100.0f), -100.0f);
}

TEST(EditNumbers, IntFromEditGrammar) {
  ShellRun run;
  ASSERT_EQ(run.Run(""), kScriptOk);
  const NumberCase cases[] = {
      {"3", 3}, {"+3", 3}, {"-0", 0}, {"", 0}, {"3.0", 4}, {"2,5", 4}, {"1e1", 4}, {"99999999999999999999", 4},
      {"12", 4}, {" 3", 4},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    run.S()[ControlId::edXLow].text = c.text;
    EXPECT_EQ(IntFromEdit(run.S(), ControlId::edXLow, 'X', 4, 0, 10), static_cast<int>(c.value));
  }
  EXPECT_EQ(run.C(ControlId::edXLow).hint, "X in 0..10");
}

}  // namespace
}  // namespace geo::test
