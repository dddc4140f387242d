// The reference for start-up time: a bare Qt window of the main window's size and title.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Form1");
  window.resize(302, 150);
  window.show();
  return QApplication::exec();
}
