/*
 * Runs the layout command: it parses the arguments, loads the definition into a live form, resizes
 * that form and prints the resulting bounds. Wrong usage returns early with status 1, before the
 * input is opened, while faults in the input leave as exceptions. The printing loop reads raw
 * pointers held beside the form in one LoadedForm, which has to stay alive until the loop ends.
 */
#include <charconv>
#include <cstdio>

#include "commands.h"
#include "file_io.h"
#include "loaded_form.h"
#include "toolkit/controls/control.h"

namespace formtool {

namespace {
constexpr const char* kHelp =
    "usage: formtool layout IN --client WxH [--designing] [--form-class NAME]...\n"
    "\n"
    "Loads IN headlessly, sets the form's client size to W x H pixels, lets the alignment\n"
    "engine lay everything out and prints one line per control in the order they were read:\n"
    "  NAME LEFT TOP WIDTH HEIGHT\n"
    "in the parent's client coordinates. --designing lays the form out as a form designer\n"
    "shows it (hidden controls take their place in a flow). The root object's class must be a\n"
    "registered form class (TForm) or a program's own form class derived from TForm, named\n"
    "with --form-class (such as --form-class TForm1).\n";

// Splits at the first 'x' and needs a whole number on both sides: "302x150" gives 302 and 150,
// while "302x" fails on an empty half and "3x4x5" fails because "4x5" is not used up. On false,
// width may already have been changed.
bool ParseSize(const std::string& text, int32_t& width, int32_t& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  auto number = [](std::string_view s, int32_t& out) {
    // Seven characters at most keeps the value within 9999999, which fits an int32_t.
    if (s.empty() || s.size() > 7) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size() && out >= 0;
  };
  const std::string_view all(text);
  return number(all.substr(0, x), width) && number(all.substr(x + 1), height);
}
}  // namespace

int RunLayout(const Args& args) {
  if (WantsHelp(args, kHelp)) return 0;
  std::string in;
  std::string size;
  bool designing = false;
  RootClasses classes;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string error;
    // True means the option was recognised, even when its value was bad, so error has to be tested
    // separately.
    if (TakeFormClassOption(args, i, classes, error)) {
      if (!error.empty()) return UsageError("layout", error);
    } else if (args[i] == "--client") {
      if (i + 1 >= args.size()) return UsageError("layout", "--client needs WxH");
      size = args[++i];
    } else if (args[i] == "--designing") {
      designing = true;
    } else if (!args[i].empty() && args[i][0] == '-') {
      // A lone "-" lands here too, so it cannot stand for standard input.
      return UsageError("layout", "unknown option '" + args[i] + "'");
    } else if (in.empty()) {
      in = args[i];
    } else {
      return UsageError("layout", "more than one input file");
    }
  }
  if (in.empty()) return UsageError("layout", "expected IN");
  int32_t width = 0, height = 0;
  if (size.empty()) return UsageError("layout", "--client WxH is required");
  if (!ParseSize(size, width, height))
    return UsageError("layout", "--client takes WxH, such as 302x150, not '" + size + "'");

  LoadedForm loaded = LoadForm(ReadDefinitionFile(in), in, classes);
  tk::TForm& form = *loaded.form;
  // Comes before the client size, so the form is already in its designing state when the new size
  // is applied.
  if (designing) form.SetDesigning(true);
  form.SetClientWidth(width);
  form.SetClientHeight(height);
  // Components that are not controls have no bounds and are skipped.
  for (tk::TComponent* c : loaded.components)
    if (const auto* control = dynamic_cast<const tk::TControl*>(c))
      std::printf("%s %d %d %d %d\n", control->Name().c_str(), control->Left(), control->Top(),
                  control->Width(), control->Height());
  return 0;
}

}  // namespace formtool
