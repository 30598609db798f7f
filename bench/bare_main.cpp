// The yardstick for bench/startup.sh: the least a Qt Widgets program shows, one main window with a
// menu bar and a label, found on the screen by its title.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("tarnova-bare"));
    window.menuBar()->addMenu(QStringLiteral("&Файл"))->addAction(QStringLiteral("&Выход"), &app,
                                                                  &QApplication::quit);
    window.setCentralWidget(new QLabel(QStringLiteral("Тарнова"), &window));
    window.resize(441, 285);
    window.show();
    return QApplication::exec();
}
