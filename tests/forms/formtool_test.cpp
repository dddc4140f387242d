/*
 * Runs the formtool executable through the shell and checks its exit status, its two output
 * streams and the files it leaves. A test writes its input into the fixture's scratch directory,
 * passes a command line to Run, and compares the returned RunResult with literal text or with
 * bytes that the linked stream library makes from the same definition. The scratch directory is
 * the shared state: it is emptied before a test, and Run removes its own capture files so that a
 * listing shows what the tool and the test made. The tests expect status 0 for success, 1 for a
 * usage error and 2 for input or output that is refused.
 */
#include "forms_test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  // The exit code, or -1 when the shell that ran the command did not exit normally.
  int status;
  std::string out;
  std::string err;
};

// Runs formtool in a scratch directory of its own.
class Formtool : public testing::Test {
 protected:
  void SetUp() override {
    // Seed and test name together keep tests of one run apart. The name of a parameterised test
    // contains a slash, so its directory lies one level deeper, which create_directories copes
    // with.
    dir_ = fs::temp_directory_path() /
           ("formtool_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same seed may have left, since Files() is compared
    // with exact lists.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // The temporary stream is destroyed at the end of its statement, so the file is flushed and
  // closed before the path goes to a command. Binary mode keeps NUL bytes and CRLF exactly as
  // given.
  std::string Write(const std::string& name, const std::string& content) const {
    std::ofstream(Path(name), std::ios::binary) << content;
    return Path(name);
  }
  // args reaches the shell as it stands, so callers put single quotes around paths themselves.
  // Both streams are captured in files in the scratch directory, which is why an output of a case
  // must not be named stdout or stderr.
  RunResult Run(const std::string& args) const {
    const std::string out = Path("stdout"), err = Path("stderr");
    const std::string command =
        std::string("'") + FORMTOOL + "' " + args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so it has to be decoded first.
    RunResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, formstest::ReadFile(out),
                formstest::ReadFile(err)};
    // The captures go before the result is returned; otherwise Files() would list them beside the
    // tool's own output.
    fs::remove(out);
    fs::remove(err);
    return r;
  }
  // The names in the scratch directory, to see that nothing was left behind.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted to be comparable with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// Builds the lines that layout is expected to print for buttons of 75 by 25, numbered from 1 in
// the order given: {75, 0} in second place becomes "Button2 75 0 75 25".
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
  // The widths probe the wrapping limit. Four buttons take 4 * 75 = 300: at 302 the fourth stays
  // in the first row, at 300 it would end exactly on the edge and is expected in the next row. At
  // 150 the same rule leaves one button per row, and 8 rows * 25 give the panel its height of 200.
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
  // The inserted line hides the first control whose last property is TabOrder = 0. The search text
  // includes the "end" so that Visible lands inside that object.
  const std::string in = Write(
      "hidden.form", formstest::AppFormWith("    TabOrder = 0\n    end",
                                            "    TabOrder = 0\n      Visible = False\n    end"));
  const RunResult normal = Run("layout '" + in + "' --client 302x150 --form-class TForm1");
  const RunResult designing =
      Run("layout '" + in + "' --client 302x150 --designing --form-class TForm1");
  ASSERT_EQ(normal.status, 0) << normal.err;
  ASSERT_EQ(designing.status, 0) << designing.err;
  // A hidden control takes no room in the normal layout, so Button2 moves up to 0 0. With
  // --designing the hidden one is placed too, and Button2 stays 75 further right.
  EXPECT_NE(normal.out.find("Button2 0 0 75 25\n"), std::string::npos) << normal.out;
  EXPECT_NE(designing.out.find("Button2 75 0 75 25\n"), std::string::npos) << designing.out;
}

// Goes from text to binary, back to text, and from binary to binary, comparing each result in
// full, so a loss in one direction cannot be made up for by the other.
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
  // Printing must give back the file byte for byte, so the app's definition has to be kept in the
  // layout that print writes; a change of spacing alone would fail here.
  EXPECT_EQ(printed.out, text);

  // compile takes a binary definition as input too, and must then reproduce the same bytes.
  const RunResult recompiled =
      Run("compile '" + Path("form.bin") + "' '" + Path("again.bin") + "'");
  ASSERT_EQ(recompiled.status, 0) << recompiled.err;
  EXPECT_EQ(formstest::ReadFile(Path("again.bin")), binary);
  EXPECT_EQ(Files(), (std::vector<std::string>{"again.bin", "form.bin"}));
}

TEST_F(Formtool, CheckSaysOkOrListsEveryProblem) {
  const RunResult ok = Run(std::string("check '") + APP_FORM + "' --form-class TForm1");
  EXPECT_EQ(ok.status, 0);
  // The nine are the panel and its eight buttons; the form itself is not counted.
  EXPECT_EQ(ok.out, std::string(APP_FORM) + ": ok, 9 components\n");

  const std::string in = Write(
      "two.form", formstest::AppFormWith("  Caption = 'Form1'", "  Colour = 1\n  Caption = 3"));
  const RunResult bad = Run("check '" + in + "' --form-class TForm1");
  // Without its form class, and with a class nobody declared, the root is refused.
  const RunResult undeclared = Run(std::string("check '") + APP_FORM + "'");
  EXPECT_EQ(undeclared.status, 2);
  EXPECT_EQ(undeclared.err, std::string("formtool: ") + APP_FORM +
                                ": line 1, column 1: unknown class 'TForm1' of the root object\n");
  // Naming a different class does not help the root: TForm1 stays unknown and the message is the
  // same as with no option.
  const RunResult other = Run(std::string("check '") + APP_FORM + "' --form-class TForm2");
  EXPECT_EQ(other.err, undeclared.err);
  // Status 1 marks a usage error: the malformed class name is refused as an argument, whereas a
  // file that cannot be read would give 2.
  EXPECT_EQ(Run("check x.form --form-class 'no such'").status, 1);
  EXPECT_EQ(bad.status, 2);
  // The messages speak of TForm, not TForm1, because the properties looked up are those of the
  // plain form that the named class is treated as.
  EXPECT_EQ(bad.err,
            "formtool: " + in + ": line 11, column 3: unknown property 'Colour' of TForm\n" +
                "formtool: " + in +
                ": line 12, column 3: property Caption of TForm takes a string, not integer\n");
}

// What Windows editors save: a UTF-8 byte-order mark, CRLF or LF line ends. Every command reads
// it as the plain text; what print and compile write carries no mark. UTF-16 is refused as such.
TEST_F(Formtool, ReadsTextWithAByteOrderMarkAndRefusesUtf16) {
  const std::string text = formstest::AppFormText();
  const auto binary = tk::stream::writeBinary(tk::stream::parseText(text));
  for (const bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CRLF" : "LF");
    std::string saved = "\xEF\xBB\xBF";
    // Expands each line feed to CRLF in the second round and copies all other bytes unchanged. The
    // comparisons below still use the original text, so both the mark and the carriage returns
    // must have vanished.
    for (char c : text) saved += c == '\n' && crlf ? std::string("\r\n") : std::string(1, c);
    const std::string in = Write("bom.form", saved);
    const RunResult checked = Run("check '" + in + "' --form-class TForm1");
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.out, in + ": ok, 9 components\n");
    const RunResult printed = Run("print '" + in + "'");
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.out, text);
    // compile --check is expected to accept the TForm1 root without --form-class, unlike check,
    // which refuses it when the class is not named.
    const RunResult compiled = Run("compile '" + in + "' '" + Path("form.bin") + "' --check");
    EXPECT_EQ(compiled.status, 0) << compiled.err;
    EXPECT_EQ(formstest::ReadFile(Path("form.bin")), std::string(binary.begin(), binary.end()));
  }
  std::string utf16 = "\xFF\xFE";
  // The braces pick the initializer-list constructor and so append two bytes, the character and a
  // zero, which is little-endian UTF-16 for ASCII text. Parentheses would mean a count and a fill
  // character.
  for (char c : text) utf16 += std::string{c, '\0'};
  const std::string in = Write("utf16.form", utf16);
  for (const std::string& command : {"check '" + in + "' --form-class TForm1", "print '" + in + "'",
                                     "compile '" + in + "' '" + Path("utf16.bin") + "'"}) {
    const RunResult r = Run(command);
    EXPECT_EQ(r.status, 2) << command;
    EXPECT_EQ(r.err, "formtool: " + in +
                         ": line 1, column 1: the text is UTF-16 (little-endian), not UTF-8: save "
                         "it as UTF-8\n")
        << command;
  }
  // The refusal must come before an output file is created.
  EXPECT_FALSE(fs::exists(Path("utf16.bin")));
}

struct BadInput {
  // LabelName turns this into the test's name, replacing characters other than letters and digits
  // by underscores, so labels must still differ after that: "bad signature" becomes bad_signature.
  const char* label;
  std::string content;
  const char* message;        // after "formtool: <file>: "
  bool ofTheClasses = false;  // a fault only against the classes: plain compile converts it
};

// Each case gets a fixture object and directory of its own, so what one case writes cannot hide a
// stray file from another.
class FormtoolBadInput : public Formtool, public testing::WithParamInterface<BadInput> {};

// Each kind of bad input: one message naming the file and where, status 2, nothing written,
// and an output file that existed before is left as it was.
TEST_P(FormtoolBadInput, FailsWithOneMessageAndWritesNothing) {
  const std::string in = Write("in.form", GetParam().content);
  // The old content is a sentinel: it shows whether a failing compile truncated or replaced an
  // output that was already there.
  const std::string out = Write("out.bin", "previous");
  std::vector<std::string> commands = {"compile '" + in + "' '" + out + "' --check",
                                       "layout '" + in + "' --client 302x150 --form-class TForm1"};
  if (!GetParam().ofTheClasses) commands.push_back("compile '" + in + "' '" + out + "'");
  for (const std::string& command : commands) {
    const RunResult r = Run(command);
    EXPECT_EQ(r.status, 2) << command;
    EXPECT_EQ(r.err, "formtool: " + in + ": " + GetParam().message + "\n") << command;
    EXPECT_EQ(r.out, "");
  }
  // Looked at after all the commands have run, so damage done by one of them shows here. The
  // listing below also catches leftover temporary files.
  EXPECT_EQ(formstest::ReadFile(out), "previous");
  EXPECT_EQ(Files(), (std::vector<std::string>{"in.form", "out.bin"}));
}

// The binary form of a definition as a string, for comparing with files and for cutting short. The
// text must be a valid definition.
std::string Binary(const std::string& text) {
  const auto bytes = tk::stream::writeBinary(tk::stream::parseText(text));
  return std::string(bytes.begin(), bytes.end());
}

// Positions count from 1 for text and from 0 for binary. In "  Top = 232" plus a form feed, eleven
// characters come first, so the fault is in column 12. The stream cut to 700 bytes has its class
// name starting at byte 698, which leaves 2 of the 7 bytes needed. Strings that contain NUL are
// given an explicit length, since they would otherwise end at the first one. A case marked true at
// its end is skipped by plain compile.
INSTANTIATE_TEST_SUITE_P(
    Faults, FormtoolBadInput,
    testing::Values(
        BadInput{"bad signature", std::string("TPF1\x05TForm\0\0\0", 13),
                 "byte 0: not a binary component stream: the signature \"TPF0\" is missing"},
        BadInput{"truncated stream", Binary(formstest::AppFormText()).substr(0, 700),
                 "byte 698: truncated stream: class name needs 7 bytes, 2 left"},
        BadInput{"unknown class",
                 formstest::AppFormWith("object Button3: TButton", "object Button3: TLabel"),
                 "line 82, column 5: unknown class 'TLabel'", true},
        BadInput{"unknown property",
                 formstest::AppFormWith("  AutoScroll = True", "  AutoScrol = True"),
                 "line 10, column 3: unknown property 'AutoScrol' of TForm", true},
        BadInput{"wrong value type",
                 formstest::AppFormWith("  AutoScroll = True", "  AutoScroll = 1"),
                 "line 10, column 3: property AutoScroll of TForm takes True or False, not integer",
                 true},
        BadInput{"reference to a missing component",
                 formstest::AppFormWith("Control = Button8", "Control = Button80"),
                 "line 57, column 9: property Control names the component 'Button80', which does "
                 "not exist",
                 true},
        BadInput{"a property given twice",
                 formstest::AppFormWith("  AutoScroll = True",
                                        "  AutoScroll = True\n  AutoScroll = False"),
                 "line 11, column 3: property AutoScroll of TForm is given twice (first at line "
                 "10, column 3)",
                 true},
        BadInput{"one control in two panels' lists",
                 formstest::AppFormWith("  object FlowPanel1: TFlowPanel",
                                        "  object FlowPanel2: TFlowPanel\n    ControlList = <\n"
                                        "      item\n        Control = button1\n      end>\n"
                                        "  end\n  object FlowPanel1: TFlowPanel"),
                 "line 28, column 9: property Control: Button1 is listed by both FlowPanel2 "
                 "(line 16, column 9) and FlowPanel1; a control can be in one list only",
                 true},
        BadInput{"a root class that is no form",
                 formstest::AppFormWith("object Form1: TForm1", "object Form1: TButton"),
                 "line 1, column 1: the root object's class TButton does not derive from TForm, "
                 "the class it is read into",
                 true},
        BadInput{"bad text syntax", formstest::AppFormWith("  Top = 232", "  Top 232"),
                 "line 3, column 7: expected '=' after property name 'Top', found number 232"},
        BadInput{"control byte in text", formstest::AppFormWith("  Top = 232", "  Top = 232\f"),
                 "line 3, column 12: unexpected control byte 0x0C (form feed)"},
        BadInput{"NUL in text",
                 formstest::AppFormWith("  Top = 232", std::string("  Top =\0 232", 12)),
                 "line 3, column 8: unexpected control byte 0x00 (NUL)"}),
    formstest::LabelName<BadInput>);

TEST_F(Formtool, EveryCommandHasHelpAndUsageErrorsExitOne) {
  for (const char* command : {"compile", "print", "check", "layout"}) {
    const RunResult help = Run(std::string(command) + " --help");
    EXPECT_EQ(help.status, 0) << command;
    // rfind with start position 0 can match at the beginning alone, so this is a test for a
    // prefix.
    EXPECT_EQ(help.out.rfind(std::string("usage: formtool ") + command, 0), 0u) << help.out;
  }
  EXPECT_EQ(Run("--help").status, 0);
  EXPECT_EQ(Run("frobnicate").status, 1);
  // The client size lacks its height, so the arguments are refused with 1 before the input
  // matters.
  EXPECT_EQ(Run("layout x.form --client 12").status, 1);
  // A well-formed command whose file cannot be opened counts as bad input, hence 2 and not 1.
  const RunResult missing = Run("print '" + Path("none.form") + "'");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            "formtool: " + Path("none.form") + ": cannot read: No such file or directory\n");
}

// compile and print need no classes: a definition of a user's own classes converts both ways
// and every value keeps its type and integer width; check and layout still refuse it.
TEST_F(Formtool, CompileAndPrintConvertClassesTheyDoNotKnow) {
  const std::string text = formstest::ReadFile(CUSTOM_CLASSES_FORM);
  const RunResult compiled =
      Run(std::string("compile '") + CUSTOM_CLASSES_FORM + "' '" + Path("custom.bin") + "'");
  ASSERT_EQ(compiled.status, 0) << compiled.err;
  const std::string binary = formstest::ReadFile(Path("custom.bin"));
  // Compares the decoded definitions themselves before print is involved, so a failure here points
  // to compile and not to the printing. The span is a view into binary, which must stay alive
  // meanwhile.
  EXPECT_EQ(tk::stream::readBinary(
                std::span(reinterpret_cast<const std::uint8_t*>(binary.data()), binary.size())),
            tk::stream::parseText(text));
  const RunResult printed = Run("print '" + Path("custom.bin") + "'");
  ASSERT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(printed.out, text);
  const RunResult again = Run("compile '" + Path("custom.bin") + "' '" + Path("again.bin") + "'");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(formstest::ReadFile(Path("again.bin")), binary);

  const std::string unknown =
      Write("unknown.form", "object Form1: TForm\n  object Widget1: TMyWidget\n  end\nend\n");
  const std::string message =
      "formtool: " + unknown + ": line 2, column 3: unknown class 'TMyWidget'\n";
  for (const std::string& command :
       {"check '" + unknown + "'", "layout '" + unknown + "' --client 10x10",
        "compile '" + unknown + "' '" + Path("no.bin") + "' --check"}) {
    const RunResult r = Run(command);
    EXPECT_EQ(r.status, 2) << command;
    EXPECT_EQ(r.err, message) << command;
  }
  const RunResult check = Run(std::string("check '") + CUSTOM_CLASSES_FORM + "'");
  EXPECT_EQ(check.status, 2);
  // Searches for one message where the other checks compare the whole text, because check lists
  // every problem and this definition may give several.
  EXPECT_NE(check.err.find(": line 36, column 3: unknown class 'TMyWidget'\n"), std::string::npos)
      << check.err;
  EXPECT_FALSE(fs::exists(Path("no.bin")));
}

// Where compile's output goes, by what OUT names. Nothing is left beside it but what the case
// made, and what OUT named keeps its kind.
TEST_F(Formtool, CompileWritesOnlyWhereItIsSafe) {
  const std::string in = APP_FORM;
  const std::string expected = Binary(formstest::AppFormText());
  struct Case {
    const char* label;
    // Called after the scratch directory has been emptied, so it has to create whatever the case
    // needs.
    std::function<std::string()> make;  // makes OUT in the scratch directory, returns its path
    std::string error;                  // after "formtool: <OUT>: "; empty: the run succeeds
    // Runs after the status and message checks; a null function means there is nothing more to
    // look at.
    std::function<void(const std::string& out, const RunResult&)> verify;
  };
  const auto holdsTheStream = [&](const std::string& out, const RunResult&) {
    EXPECT_EQ(formstest::ReadFile(out), expected) << out;
  };
  // Makes a check that OUT is still the given kind of file. The kind is captured by value because
  // the returned function outlives this call.
  const auto kindIs = [](mode_t kind) {
    return [kind](const std::string& out, const RunResult&) {
      struct stat st {};
      // lstat looks at the link itself; stat would follow it and report the kind of its target.
      ASSERT_EQ(::lstat(out.c_str(), &st), 0) << out;
      // The mask drops the permission bits and leaves the file type.
      EXPECT_EQ(st.st_mode & S_IFMT, kind) << out;
    };
  };
  // Opened when the case makes its FIFO, then read and closed when the case is verified.
  int reader = -1;  // the reading end of a FIFO case
  // Creating device nodes usually needs privileges, so one attempt decides whether the device
  // cases can run or the null device of the system is used in their place.
  const bool mknodAllowed = [&] {
    const std::string probe = Path("probe");
    const bool ok = ::mknod(probe.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    ::unlink(probe.c_str());
    return ok;
  }();
  std::vector<Case> cases = {
      {"a new file", [&] { return Path("new.bin"); }, "", holdsTheStream},
      {"a file, replaced with its permissions",
       [&] {
         const std::string out = Write("old.bin", "previous");
         // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so
         // permissions that were not carried over would be noticed.
         fs::permissions(out,
                         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         return out;
       },
       "",
       [&](const std::string& out, const RunResult& r) {
         holdsTheStream(out, r);
         EXPECT_EQ(fs::status(out).permissions(),
                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
       }},
      {"a symbolic link to a file: the file is replaced, the link stays",
       [&] {
         Write("target.bin", "previous");
         // A relative target is resolved from the directory of the link, so this points to the
         // file written just above.
         fs::create_symlink("target.bin", Path("link.bin"));
         return Path("link.bin");
       },
       "",
       [&](const std::string& out, const RunResult& r) {
         // Both halves matter: writing over the link itself would lose the link, and writing
         // elsewhere would leave "previous" in the target.
         kindIs(S_IFLNK)(out, r);
         holdsTheStream(Path("target.bin"), r);
       }},
      {"a symbolic link to nothing",
       [&] {
         fs::create_symlink("nowhere.bin", Path("dangling"));
         return Path("dangling");
       },
       "cannot write: it is a symbolic link to nothing that exists (No such file or directory)",
       kindIs(S_IFLNK)},
      {"a directory",
       [&] {
         fs::create_directory(Path("folder"));
         return Path("folder");
       },
       "cannot write: it is a directory; give the path of a file to write (or '-' for standard "
       "output)",
       kindIs(S_IFDIR)},
      {"a missing directory", [&] { return Path("missing/out.bin"); },
       "cannot create a temporary file in '" + Path("missing") + "': No such file or directory",
       nullptr},
      {"a FIFO that nobody reads",
       [&] {
         ::mkfifo(Path("fifo").c_str(), 0600);
         return Path("fifo");
       },
       "cannot write: it is a FIFO that no process reads", kindIs(S_IFIFO)},
      {"a FIFO that a process reads",
       [&] {
         ::mkfifo(Path("fifo").c_str(), 0600);
         // The reading end must be open before formtool starts, or this would be the case above.
         // O_NONBLOCK lets the open return at once although nobody writes yet.
         reader = ::open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
         return Path("fifo");
       },
       "",
       [&](const std::string& out, const RunResult& r) {
         kindIs(S_IFIFO)(out, r);
         // One byte larger than the expected stream, so that a surplus byte would be read and make
         // the comparison fail.
         std::string got(expected.size() + 1, '\0');
         // formtool has ended by now, so the whole stream has to fit in the pipe's buffer, and a
         // single read can fetch it. A failed read counts as empty and fails the comparison.
         const ssize_t n = ::read(reader, got.data(), got.size());
         ::close(reader);
         EXPECT_EQ(got.substr(0, n < 0 ? 0 : static_cast<std::size_t>(n)), expected);
       }},
      {"a full device", [] { return std::string("/dev/full"); },
       "cannot write: No space left on device", kindIs(S_IFCHR)},
      {"standard output as '-'", [] { return std::string("-"); }, "",
       [&](const std::string&, const RunResult& r) { EXPECT_EQ(r.out, expected); }},
      {"standard output as /dev/stdout", [] { return std::string("/dev/stdout"); }, "",
       [&](const std::string&, const RunResult& r) { EXPECT_EQ(r.out, expected); }},
  };
  if (mknodAllowed) {
    cases.push_back({"a character device made here",
                     [&] {
                       ::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3));
                       return Path("null");
                     },
                     "", kindIs(S_IFCHR)});
    cases.push_back({"a block device made here",
                     [&] {
                       ::mknod(Path("disk").c_str(), S_IFBLK | 0600, makedev(7, 0));
                       return Path("disk");
                     },
                     "cannot write: it is a block device; give the path of a file to write (or "
                     "'-' for standard output)",
                     kindIs(S_IFBLK)});
  } else {
    cases.push_back(
        {"the null device", [] { return std::string("/dev/null"); }, "", kindIs(S_IFCHR)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // SetUp ran once for the whole table, and cases reuse names such as "fifo", so the directory
    // is emptied again for each.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string out = c.make();
    const RunResult r = Run("compile '" + in + "' '" + out + "'");
    if (c.error.empty()) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, "formtool: " + out + ": " + c.error + "\n");
    }
    if (c.verify) c.verify(out, r);
    // Looks for leftover temporaries by their prefix instead of comparing the full listing,
    // because the cases leave different files behind.
    for (const std::string& name : Files())
      EXPECT_NE(name.rfind(".formtool-", 0), 0u) << "left behind: " << name;
  }
}

// Compiling a binary definition onto itself rewrites the same bytes; every command that
// prints reports a full standard output instead of ending as if it had written.
TEST_F(Formtool, SameInputAndOutputAndAFullStandardOutput) {
  const std::string out = Write("form.bin", Binary(formstest::AppFormText()));
  // This can succeed only if the input has been read in full before the output takes its place.
  const RunResult same = Run("compile '" + out + "' '" + out + "'");
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(formstest::ReadFile(out), Binary(formstest::AppFormText()));
  EXPECT_EQ(Files(), (std::vector<std::string>{"form.bin"}));

  for (const std::string& command :
       {"print '" + std::string(APP_FORM) + "'",
        "check '" + std::string(APP_FORM) + "' --form-class TForm1",
        "layout '" + std::string(APP_FORM) + "' --client 302x150 --form-class TForm1"}) {
    // Built by hand because Run would redirect standard output to a file, while here it must go to
    // /dev/full, where writes fail for lack of space. Standard error is still captured.
    const std::string shell =
        std::string("'") + FORMTOOL + "' " + command + " >/dev/full 2>'" + Path("err") + "'";
    const int raw = std::system(shell.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2) << command;
    EXPECT_EQ(formstest::ReadFile(Path("err")),
              "formtool: standard output: cannot write: No space left on device\n")
        << command;
  }
}

}  // namespace
