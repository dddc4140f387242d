#include "forms_test_support.h"

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// Runs formtool in a scratch directory of its own.
class Formtool : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("formtool_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& content) const {
    std::ofstream(Path(name), std::ios::binary) << content;
    return Path(name);
  }
  RunResult Run(const std::string& args) const {
    const std::string out = Path("stdout"), err = Path("stderr");
    const std::string command =
        std::string("'") + FORMTOOL + "' " + args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    RunResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, formstest::ReadFile(out),
                formstest::ReadFile(err)};
    fs::remove(out);
    fs::remove(err);
    return r;
  }
  // The names in the scratch directory, to see that nothing was left behind.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

std::string Rows(std::initializer_list<std::array<int, 2>> positions) {
  std::string s = "";
  int i = 1;
  for (const auto& p : positions)
    s += "Button" + std::to_string(i++) + " " + std::to_string(p[0]) + " " + std::to_string(p[1]) +
         " 75 25\n";
  return s;
}

TEST_F(Formtool, LayoutPlacesTheButtonsForEachClientSize) {
  struct Case {
    const char* size;
    std::string expected;
  };
  const Case cases[] = {
      {"302x150",
       "FlowPanel1 0 0 302 150\n" +
           Rows({{0, 0}, {75, 0}, {150, 0}, {225, 0}, {0, 25}, {75, 25}, {150, 25}, {225, 25}})},
      {"300x150",
       "FlowPanel1 0 0 300 150\n" +
           Rows({{0, 0}, {75, 0}, {150, 0}, {0, 25}, {75, 25}, {150, 25}, {0, 50}, {75, 50}})},
      // The form scrolls: the panel grows to cover its eight rows (bars take no room here).
      {"150x150",
       "FlowPanel1 0 0 150 200\n" +
           Rows({{0, 0}, {0, 25}, {0, 50}, {0, 75}, {0, 100}, {0, 125}, {0, 150}, {0, 175}})},
  };
  for (const Case& c : cases) {
    const RunResult r =
        Run(std::string("layout '") + APP_FORM + "' --form-class TForm1 --client " + c.size);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.expected) << c.size;
  }
}

TEST_F(Formtool, LayoutWhileDesigningPlacesHiddenControls) {
  const std::string in = Write(
      "hidden.form", formstest::AppFormWith("    TabOrder = 0\n    end",
                                            "    TabOrder = 0\n      Visible = False\n    end"));
  const RunResult normal = Run("layout '" + in + "' --client 302x150 --form-class TForm1");
  const RunResult designing =
      Run("layout '" + in + "' --client 302x150 --designing --form-class TForm1");
  ASSERT_EQ(normal.status, 0) << normal.err;
  ASSERT_EQ(designing.status, 0) << designing.err;
  EXPECT_NE(normal.out.find("Button2 0 0 75 25\n"), std::string::npos) << normal.out;
  EXPECT_NE(designing.out.find("Button2 75 0 75 25\n"), std::string::npos) << designing.out;
}

TEST_F(Formtool, CompileAndPrintRoundTripTheAppDefinition) {
  const std::string text = formstest::AppFormText();
  const RunResult compiled =
      Run(std::string("compile '") + APP_FORM + "' '" + Path("form.bin") + "'");
  ASSERT_EQ(compiled.status, 0) << compiled.err;
  const std::string binary = formstest::ReadFile(Path("form.bin"));
  const auto expected = tk::stream::writeBinary(tk::stream::parseText(text));
  EXPECT_EQ(binary, std::string(expected.begin(), expected.end()));

  const RunResult printed = Run("print '" + Path("form.bin") + "'");
  EXPECT_EQ(printed.status, 0);
  EXPECT_EQ(printed.out, text);

  const RunResult recompiled =
      Run("compile '" + Path("form.bin") + "' '" + Path("again.bin") + "'");
  ASSERT_EQ(recompiled.status, 0) << recompiled.err;
  EXPECT_EQ(formstest::ReadFile(Path("again.bin")), binary);
  EXPECT_EQ(Files(), (std::vector<std::string>{"again.bin", "form.bin"}));
}

TEST_F(Formtool, CheckSaysOkOrListsEveryProblem) {
  const RunResult ok = Run(std::string("check '") + APP_FORM + "' --form-class TForm1");
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.out, std::string(APP_FORM) + ": ok, 9 components\n");

  const std::string in = Write(
      "two.form", formstest::AppFormWith("  Caption = 'Form1'", "  Colour = 1\n  Caption = 3"));
  const RunResult bad = Run("check '" + in + "' --form-class TForm1");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err,
            "formtool: " + in + ": line 11, column 3: unknown property 'Colour' of TForm\n" +
                "formtool: " + in +
                ": line 12, column 3: property Caption of TForm takes a string, not integer\n");
}

struct BadInput {
  const char* label;
  std::string content;
  const char* message;  // after "formtool: <file>: "
};

class FormtoolBadInput : public Formtool, public testing::WithParamInterface<BadInput> {};

// Each kind of bad input: one message naming the file and where, status 2, nothing written,
// and an output file that existed before is left as it was.
TEST_P(FormtoolBadInput, FailsWithOneMessageAndWritesNothing) {
  const std::string in = Write("in.form", GetParam().content);
  const std::string out = Write("out.bin", "previous");
  for (const std::string& command : {"compile '" + in + "' '" + out + "'",
                                     "layout '" + in + "' --client 302x150 --form-class TForm1"}) {
    const RunResult r = Run(command);
    EXPECT_EQ(r.status, 2) << command;
    EXPECT_EQ(r.err, "formtool: " + in + ": " + GetParam().message + "\n") << command;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(formstest::ReadFile(out), "previous");
  EXPECT_EQ(Files(), (std::vector<std::string>{"in.form", "out.bin"}));
}

std::string Binary(const std::string& text) {
  const auto bytes = tk::stream::writeBinary(tk::stream::parseText(text));
  return std::string(bytes.begin(), bytes.end());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FormtoolBadInput,
    testing::Values(
        BadInput{"bad signature", std::string("TPF1\x05TForm\0\0\0", 13),
                 "byte 0: not a binary component stream: the signature \"TPF0\" is missing"},
        BadInput{"truncated stream", Binary(formstest::AppFormText()).substr(0, 700),
                 "byte 698: truncated stream: class name needs 7 bytes, 2 left"},
        BadInput{"unknown class",
                 formstest::AppFormWith("object Button3: TButton", "object Button3: TLabel"),
                 "line 82, column 5: unknown class 'TLabel'"},
        BadInput{"unknown property",
                 formstest::AppFormWith("  AutoScroll = True", "  AutoScrol = True"),
                 "line 10, column 3: unknown property 'AutoScrol' of TForm"},
        BadInput{
            "wrong value type", formstest::AppFormWith("  AutoScroll = True", "  AutoScroll = 1"),
            "line 10, column 3: property AutoScroll of TForm takes True or False, not integer"},
        BadInput{"reference to a missing component",
                 formstest::AppFormWith("Control = Button8", "Control = Button80"),
                 "line 57, column 9: property Control names the component 'Button80', which does "
                 "not exist"},
        BadInput{"bad text syntax", formstest::AppFormWith("  Top = 232", "  Top 232"),
                 "line 3, column 7: expected '=' after property name 'Top', found number 232"}),
    formstest::LabelName<BadInput>);

TEST_F(Formtool, EveryCommandHasHelpAndUsageErrorsExitOne) {
  for (const char* command : {"compile", "print", "check", "layout"}) {
    const RunResult help = Run(std::string(command) + " --help");
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_EQ(help.out.rfind(std::string("usage: formtool ") + command, 0), 0u) << help.out;
  }
  EXPECT_EQ(Run("--help").status, 0);
  EXPECT_EQ(Run("frobnicate").status, 1);
  EXPECT_EQ(Run("layout x.form --client 12").status, 1);
  const RunResult missing = Run("print '" + Path("none.form") + "'");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            "formtool: " + Path("none.form") + ": cannot read: No such file or directory\n");
}

}  // namespace
