// formtool layout on a definition that uses the flow panel's further settings (gaps, justify,
// row distribution, the row limit and balanced rows), beside the same definition without them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// formtool's standard output for args; fails the test on a non-zero status.
std::string Layout(const std::string& file, const char* client) {
  const std::string command =
      std::string("'") + FORMTOOL + "' layout '" + file + "' --client " + client + " 2>&1";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    EXPECT_EQ(pclose(p), 0) << out;
  } else {
    ADD_FAILURE() << "cannot run " << command;
  }
  return out;
}

std::string Buttons(std::initializer_list<std::array<int, 2>> positions) {
  std::string s;
  int i = 1;
  for (const auto& p : positions)
    s += "Button" + std::to_string(i++) + " " + std::to_string(p[0]) + " " + std::to_string(p[1]) +
         " 75 25\n";
  return s;
}

TEST(FormtoolFlowSettings, LayoutShowsTheirEffect) {
  // At most 3 per row, balanced to 3 + 2 + 2, each row centred (free 155, 240, 240), the rows
  // 5 apart and centred across (85 of 200 taken).
  EXPECT_EQ(
      Layout(FLOW_SETTINGS_FORM, "400x200"),
      "FlowPanel1 0 0 400 200\n" +
          Buttons({{77, 57}, {162, 57}, {247, 57}, {120, 87}, {205, 87}, {120, 117}, {205, 117}}));
  // Two fit in 200 with the gap: 2 + 2 + 2 + 1, each row centred, 115 of 200 taken across.
  EXPECT_EQ(
      Layout(FLOW_SETTINGS_FORM, "200x200"),
      "FlowPanel1 0 0 200 200\n" +
          Buttons({{20, 42}, {105, 42}, {20, 72}, {105, 72}, {20, 102}, {105, 102}, {62, 132}}));
}

TEST(FormtoolFlowSettings, WithoutThemTheClassicFlowReturns) {
  std::string text = ReadFile(FLOW_SETTINGS_FORM);
  for (const char* line : {"    ControlGap = 10\n", "    RowGap = 5\n",
                           "    FlowJustify = fjCenter\n", "    RowDistribution = rdCenter\n",
                           "    MaxControlsPerRow = 3\n", "    BalancedRows = True\n"}) {
    const auto at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    text.erase(at, std::string(line).size());
  }
  const std::string plain = testing::TempDir() + "flow_settings_plain.form";
  std::ofstream(plain, std::ios::binary) << text;
  EXPECT_EQ(Layout(plain, "400x200"),
            "FlowPanel1 0 0 400 200\n" +
                Buttons({{0, 0}, {75, 0}, {150, 0}, {225, 0}, {300, 0}, {0, 25}, {75, 25}}));
  std::remove(plain.c_str());
}

}  // namespace
