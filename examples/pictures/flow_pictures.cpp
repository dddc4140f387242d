// Draws the pictures of the library guide (docs/library.md): for each flow setting a few
// small flows of numbered boxes side by side, each under a caption, saved as PNG.
//
//   flow_pictures OUTDIR      (on any Qt platform; the offscreen one will do)
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <vector>

#include "qtflow/flowlayout.h"

namespace {

using Setup = std::function<void(flow::FlowLayout&, std::vector<QLabel*>&)>;

// One picture: its caption and the change that sets it apart. The setup gets the boxes too, so it
// can address single ones by index.
struct Case {
  QString caption;
  Setup setup;
};

// Box widths and heights: uneven, so that rows fill differently and alignment shows.
constexpr int kWidths[] = {46, 30, 62, 38, 54, 30, 46, 70, 38};
// Paired by index with the widths. Rows filled in order inside 192 pixels take boxes 1 to 4 (46 +
// 30 + 62 + 38 and three gaps of 4 make 188), then 5 to 7, then 8 and 9.
constexpr int kHeights[] = {22, 30, 22, 26, 22, 34, 22, 26, 22};

QWidget* Flow(const Case& c, QSize size) {
  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::Box);
  frame->setFixedSize(size);
  frame->setStyleSheet("QFrame { background: #fafafa; border: 1px solid #999; }");
  auto* layout = new flow::FlowLayout(frame);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setControlGap(4);
  layout->setRowGap(4);
  std::vector<QLabel*> boxes;
  for (int i = 0; i < 9; ++i) {
    auto* box = new QLabel(QString::number(i + 1));
    box->setAlignment(Qt::AlignCenter);
    box->setFixedSize(kWidths[i], kHeights[i]);
    // A QLabel is a QFrame, so the frame's style rule would reach the boxes too; a sheet of their
    // own overrides it.
    box->setStyleSheet(
        QString("background: hsl(%1, 60%, 75%); border: 1px solid #555;").arg(i * 40));
    layout->addWidget(box);
    boxes.push_back(box);
  }
  // Last, so that a case can override the common gaps and finds all nine boxes in the vector.
  c.setup(*layout, boxes);
  return frame;
}

// Lays the cases out on one sheet and grabs it. The sheet is a local that owns its labels and
// frames, so they go with it on return. A failed write is reported and does not stop the sheets
// after it.
void Save(const QString& path, const std::vector<Case>& cases, int columns, QSize size) {
  QWidget sheet;
  sheet.setStyleSheet("background: white;");
  auto* grid = new QGridLayout(&sheet);
  for (size_t i = 0; i < cases.size(); ++i) {
    // A line of pictures takes two grid rows, caption above frame: with 3 columns, index 4 gives 4
    // / 3 * 2 = 2, so its caption is in row 2 and its picture in row 3, both in column 1.
    const int row = static_cast<int>(i) / columns * 2, column = static_cast<int>(i) % columns;
    grid->addWidget(new QLabel(cases[i].caption), row, column);
    grid->addWidget(Flow(cases[i], size), row + 1, column);
  }
  sheet.adjustSize();
  sheet.show();
  QApplication::processEvents();
  if (!sheet.grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// The style is captured by value because the setup runs after this function has returned.
Case StyleCase(const char* name, flow::FlowLayout::Style style) {
  return {name, [style](flow::FlowLayout& l, auto&) { l.setFlowStyle(style); }};
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Counted after QApplication has removed the options it knows, so "-platform offscreen OUTDIR"
  // passes.
  if (argc != 2) {
    std::fprintf(stderr, "usage: flow_pictures OUTDIR\n");
    return 2;
  }
  const QString out = argv[1];
  QDir().mkpath(out);
  using L = flow::FlowLayout;
  const QSize wide(200, 112), tall(200, 130);

  Save(out + "/styles.png",
       {StyleCase("LeftRightTopBottom", L::LeftRightTopBottom),
        StyleCase("RightLeftTopBottom", L::RightLeftTopBottom),
        StyleCase("LeftRightBottomTop", L::LeftRightBottomTop),
        StyleCase("RightLeftBottomTop", L::RightLeftBottomTop),
        StyleCase("TopBottomLeftRight", L::TopBottomLeftRight),
        StyleCase("BottomTopLeftRight", L::BottomTopLeftRight),
        StyleCase("TopBottomRightLeft", L::TopBottomRightLeft),
        StyleCase("BottomTopRightLeft", L::BottomTopRightLeft)},
       4, tall);
  Save(out + "/wrap-rules.png",
       {{"WrapForce after 2", [](L& l, auto& b) { l.setWrapAfter(b[1], L::WrapForce); }},
        {"WrapForbid after 3, 4, 5",
         [](L& l, auto& b) {
           // Indexes count from 0, captions from 1: these are boxes 3, 4 and 5.
           for (int i : {2, 3, 4}) l.setWrapAfter(b[i], L::WrapForbid);
         }},
        {"WrapAvoid after 4", [](L& l, auto& b) { l.setWrapAfter(b[3], L::WrapAvoid); }}},
       3, wide);
  Save(out + "/row-alignment.png",
       {{"RowStart", [](L& l, auto&) { l.setRowAlignment(L::RowStart); }},
        {"RowCenter", [](L& l, auto&) { l.setRowAlignment(L::RowCenter); }},
        {"RowEnd", [](L& l, auto&) { l.setRowAlignment(L::RowEnd); }}},
       3, wide);
  Save(out + "/gaps.png",
       {{"gaps 0", [](L& l, auto&) { l.setSpacing(0); }},
        {"control gap 12, row gap 4", [](L& l, auto&) { l.setControlGap(12); }},
        {"row gap 14", [](L& l, auto&) { l.setRowGap(14); }}},
       3, tall);
  Save(out + "/justify.png",
       {{"JustifyStart", [](L& l, auto&) { l.setJustify(L::JustifyStart); }},
        {"JustifyCenter", [](L& l, auto&) { l.setJustify(L::JustifyCenter); }},
        {"JustifyEnd", [](L& l, auto&) { l.setJustify(L::JustifyEnd); }},
        {"JustifySpaceBetween", [](L& l, auto&) { l.setJustify(L::JustifySpaceBetween); }},
        {"JustifySpaceAround", [](L& l, auto&) { l.setJustify(L::JustifySpaceAround); }},
        {"JustifySpaceEvenly", [](L& l, auto&) { l.setJustify(L::JustifySpaceEvenly); }}},
       3, wide);
  // Taller, to leave height to share out: rows 30, 34 and 26 thick with two gaps of 4 take 98 of
  // the 152 between the margins.
  const QSize roomy(200, 160);
  Save(out + "/row-distribution.png",
       {{"RowsStart", [](L& l, auto&) { l.setRowDistribution(L::RowsStart); }},
        {"RowsCenter", [](L& l, auto&) { l.setRowDistribution(L::RowsCenter); }},
        {"RowsEnd", [](L& l, auto&) { l.setRowDistribution(L::RowsEnd); }},
        {"RowsSpaceBetween", [](L& l, auto&) { l.setRowDistribution(L::RowsSpaceBetween); }},
        {"RowsSpaceAround", [](L& l, auto&) { l.setRowDistribution(L::RowsSpaceAround); }},
        {"RowsSpaceEvenly", [](L& l, auto&) { l.setRowDistribution(L::RowsSpaceEvenly); }}},
       3, roomy);
  Save(out + "/rows.png",
       {{"greedy rows", [](L&, auto&) {}},
        {"balanced rows", [](L& l, auto&) { l.setBalancedRows(true); }},
        {"at most 3 a row", [](L& l, auto&) { l.setMaxPerRow(3); }}},
       3, tall);
  // Fixed sizes cannot grow: the boxes that stretch get a range of widths instead.
  auto stretch = [](L& l, QLabel* box, int factor, int maxWidth) {
    // setFixedSize has already resized the box, so width() is its table width even before the
    // sheet is shown. The height stays fixed.
    box->setMinimumWidth(box->width());
    box->setMaximumWidth(maxWidth);
    l.setStretchFactor(box, factor);
  };
  Save(out + "/grow.png",
       {{"no stretch", [](L&, auto&) {}},
        {"stretch 1 for 5 and 8, 2 for 6",
         [stretch](L& l, auto& b) {
           stretch(l, b[4], 1, 200);
           stretch(l, b[5], 2, 200);
           stretch(l, b[7], 1, 200);
         }},
        {"5 and 8 grow to 80 at most, centred",
         [stretch](L& l, auto& b) {
           // Box 5 stops at 80, so its row with 6 and 7 takes 80 + 30 + 46 and two gaps, 164 in
           // all, and there is still room to centre it.
           stretch(l, b[4], 1, 80);
           stretch(l, b[7], 1, 80);
           l.setJustify(L::JustifyCenter);
         }}},
       3, tall);
  return 0;
}
