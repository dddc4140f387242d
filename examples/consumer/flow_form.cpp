// An ordinary Qt main window whose form flows: labels, line edits, check boxes, buttons and a
// nested box layout in a FlowLayout, inside a scroll area that follows the height the flow
// needs for its width.
//
//   flow_form                        shows the window
//   flow_form --check [--shots DIR]  lays the form out at two widths, checks where every widget
//                                    stands (exit status 1 on a fault) and saves screenshots
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStringList>
#include <cstdio>
#include <vector>

#include "qtflow/flowlayout.h"

// Counts clicks with Qt's own keywords, which the library leaves usable.
class ClickCounter : public QObject {
  Q_OBJECT
 public:
  int clicks = 0;
 public slots:
  void count() {
    ++clicks;
    emit counted(clicks);
  }
 signals:
  void counted(int clicks);
};

namespace {

struct Form {
  QMainWindow window;
  QScrollArea* scroll = nullptr;
  QWidget* content = nullptr;
  flow::FlowLayout* layout = nullptr;
  std::vector<QWidget*> items;  // what flows, in order (the nested layout by its parent)
};

void Build(Form& form, ClickCounter& counter) {
  form.window.setWindowTitle("Flow form");
  form.scroll = new QScrollArea;
  form.scroll->setWidgetResizable(true);
  form.content = new QWidget;
  form.layout = new flow::FlowLayout(form.content);
  form.layout->setControlGap(8);
  form.layout->setRowGap(6);
  form.layout->setRowAlignment(flow::FlowLayout::RowCenter);

  auto add = [&](QWidget* w) {
    form.layout->addWidget(w);
    form.items.push_back(w);
  };
  add(new QLabel("Name:"));
  add(new QLineEdit("Ada Lovelace"));
  add(new QLabel("E-mail:"));
  add(new QLineEdit("ada@example.org"));
  add(new QCheckBox("Subscribe"));
  add(new QCheckBox("Remember me"));
  // A nested layout flows as one item.
  auto* ageBox = new QWidget;
  auto* ageRow = new QHBoxLayout(ageBox);
  ageRow->setContentsMargins(0, 0, 0, 0);
  ageRow->addWidget(new QLabel("Age:"));
  ageRow->addWidget(new QSpinBox);
  add(ageBox);
  for (const char* caption : {"Save", "Save as...", "Revert", "Help", "Close"}) {
    auto* button = new QPushButton(caption);
    QObject::connect(button, &QPushButton::clicked, &counter, &ClickCounter::count);
    add(button);
  }
  form.layout->setWrapAfter(form.items[5], flow::FlowLayout::WrapForce);  // Age starts a row

  form.scroll->setWidget(form.content);
  form.window.setCentralWidget(form.scroll);
}

bool Overlap(const QRect& a, const QRect& b) {
  return a.intersects(b);
}

// Where every widget must stand after a layout at the window's present width.
QStringList Faults(const Form& form) {
  QStringList faults;
  const int width = form.content->width();
  for (size_t i = 0; i < form.items.size(); ++i) {
    const QRect r = form.items[i]->geometry();
    const QString name = QString("item %1").arg(i);
    if (r.left() < 0 || r.right() >= width) faults << name + " is outside the form's width";
    if (r.size() != form.layout->itemAt(static_cast<int>(i))->sizeHint())
      faults << name + " is not at its size hint";
    for (size_t j = 0; j < i; ++j)
      if (Overlap(r, form.items[j]->geometry()))
        faults << name + QString(" overlaps item %1").arg(j);
    if (i > 0) {
      const QRect p = form.items[i - 1]->geometry();
      const bool sameRow = r.center().y() > p.top() && r.center().y() < p.bottom();
      if (sameRow ? r.left() <= p.right() : r.top() <= p.top())
        faults << name + " is not after the item before it";
    }
  }
  // The form is as tall as the flow needs for its width, so the scroll area can show it all.
  const int needed = form.layout->heightForWidth(width);
  if (form.content->height() < needed)
    faults << QString("the form is %1 tall, the flow needs %2")
                  .arg(form.content->height())
                  .arg(needed);
  const int viewport = form.scroll->viewport()->height();
  if (needed > viewport && form.scroll->verticalScrollBar()->maximum() == 0)
    faults << "the flow is taller than the view but it does not scroll";
  // The forced break: the first button starts a row of its own.
  const QRect lastBox = form.items[5]->geometry(), firstButton = form.items[7]->geometry();
  if (firstButton.top() <= lastBox.top()) faults << "the forced break after item 5 is missing";
  return faults;
}

int Rows(const Form& form) {
  int rows = 0, lastTop = -1;
  for (QWidget* w : form.items)
    if (w->geometry().top() > lastTop + 1 &&
        (lastTop < 0 || w->geometry().top() >= lastTop + w->height() / 2)) {
      ++rows;
      lastTop = w->geometry().top();
    }
  return rows;
}

int Check(Form& form, const QString& shots) {
  form.window.show();
  int failures = 0, previousRows = 0;
  for (int width : {720, 360}) {
    // Low enough that the narrow form scrolls.
    form.window.resize(width, 110);
    QApplication::processEvents();
    const int rows = Rows(form);
    QStringList faults = Faults(form);
    if (previousRows != 0 && rows <= previousRows)
      faults << QString("a narrower window gives no more rows (%1)").arg(rows);
    previousRows = rows;
    for (const QString& f : faults) std::fprintf(stderr, "width %d: %s\n", width, qPrintable(f));
    failures += static_cast<int>(faults.size());
    std::printf("width %d: %d rows, form %d x %d, scroll range %d\n", width, rows,
                form.content->width(), form.content->height(),
                form.scroll->verticalScrollBar()->maximum());
    if (!shots.isEmpty()) {
      QDir().mkpath(shots);
      form.window.grab().save(QString("%1/flow_form-%2.png").arg(shots).arg(width));
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  ClickCounter counter;
  Form form;
  Build(form, counter);
  if (args.contains("--check")) {
    const qsizetype at = args.indexOf("--shots");
    return Check(form, at > 0 && at + 1 < args.size() ? args[at + 1] : QString());
  }
  form.window.resize(640, 320);
  form.window.show();
  return QApplication::exec();
}

#include "flow_form.moc"
