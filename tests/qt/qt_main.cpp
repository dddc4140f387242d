// Runs the Qt tests on Qt's offscreen platform (unless another is asked for) with one backend
// for the whole process.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "toolkit/qt/qt_backend.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  ::testing::InitGoogleTest(&argc, argv);
  const auto backend = tk::qt::CreateQtBackend("qt_tests");
  tk::SetCurrentBackend(backend.get());
  const int status = RUN_ALL_TESTS();
  tk::SetCurrentBackend(nullptr);
  return status;
}
