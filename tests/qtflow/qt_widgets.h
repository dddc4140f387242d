// Small helpers of the Qt layout tests: letting posted events run, and widgets of a fixed size.
#pragma once

#include <QApplication>
#include <QWidget>

inline void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

inline QWidget* FixedWidget(int width = 30, int height = 20) {
  auto* w = new QWidget;
  w->setFixedSize(width, height);
  return w;
}
