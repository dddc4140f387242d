// Runs the flow layout's tests on Qt's offscreen platform (unless another is asked for) with
// one QApplication for the whole process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QtGlobal>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
