// A second reference for start-up time: a plain Qt window showing what the program's window
// shows, eight push buttons captioned Button1 to Button8 in two rows of four, 75 x 25 each.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Form1");
  window.resize(302, 150);
  for (int i = 0; i < 8; ++i) {
    auto* b = new QPushButton(QString("Button%1").arg(i + 1), &window);
    b->setGeometry(i % 4 * 75, i / 4 * 25, 75, 25);
  }
  window.show();
  return QApplication::exec();
}
