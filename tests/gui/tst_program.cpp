// The program's outer frame: errors that escape, and a start without a display.

#include <QLabel>
#include <QtTest>

#include <new>
#include <stdexcept>

#include "tests/gui/GuiTest.h"
#include "ui/Program.h"
#include "ui/MessageBox.h"

namespace {

using guitest::ReadBox;
using guitest::SeenBox;

// A display number that no X server uses here.
QString UnusedDisplay() {
    for (int n = 200; n < 400; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    return QString();
}

}  // namespace

class tst_Program : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void startUpError_data();
    void startUpError();
    void startUpWithoutError();
    void handlerErrorIsShownAndTheGameGoesOn();
    void noDisplay_data();
    void noDisplay();
};

void tst_Program::cleanup() {
    guitest::CancelPendingModals();
    QVERIFY2(guitest::VisibleTopLevels().isEmpty(), "a window was left open");
}

void tst_Program::startUpError_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("out of memory") << 0 << "std::bad_alloc";
    QTest::newRow("a runtime error") << 1 << "the lake ran dry";
    QTest::newRow("not a standard exception") << 2 << "Неизвестная ошибка";
}

void tst_Program::startUpError() {
    // The standard box, and then a failure status: never success.
    QFETCH(int, kind);
    QFETCH(QString, text);
    SeenBox seen;
    auto box = ReadBox(seen);
    const int status = program::RunGuarded([kind]() -> int {
        if (kind == 0) throw std::bad_alloc();
        if (kind == 1) throw std::runtime_error("the lake ran dry");
        throw 42;
    });
    QCOMPARE(status, program::ExitFailure);
    QVERIFY(*box);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.caption, ui::ApplicationTitle());
}

void tst_Program::startUpWithoutError() {
    SeenBox seen;
    auto box = ReadBox(seen);
    QCOMPARE(program::RunGuarded([] { return 0; }), 0);
    QCoreApplication::processEvents();
    QVERIFY(!*box);
}

void tst_Program::handlerErrorIsShownAndTheGameGoesOn() {
    // An exception in an event handler: the box, the handler abandoned, the loop goes on and the
    // next event is handled.
    QVERIFY(dynamic_cast<program::TApplication*>(QCoreApplication::instance()));
    SeenBox seen;
    auto box = ReadBox(seen);
    bool afterwards = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("handler failed"); });
    QTimer::singleShot(50, [&] { afterwards = true; });
    QTRY_VERIFY(afterwards);
    QVERIFY(*box);
    QCOMPARE(seen.text, QStringLiteral("handler failed"));
}

void tst_Program::noDisplay_data() {
    QTest::addColumn<QString>("display");  // empty: DISPLAY not set at all
    QTest::addColumn<QString>("says");
    QTest::newRow("DISPLAY not set") << QString() << "(DISPLAY is not set)";
    const QString unused = UnusedDisplay();
    QTest::newRow("no server on the display") << unused << "(DISPLAY=" + unused + ")";
}

void tst_Program::noDisplay() {
    // One plain line and status 1, not the toolkit's advice to reinstall and an abort.
    QFETCH(QString, display);
    QFETCH(QString, says);
    QTemporaryDir work;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
    QProcess game;
    game.setProcessEnvironment(env);
    game.setWorkingDirectory(work.path());
    game.start(QStringLiteral(TARNOVA_GAME), {});
    QVERIFY(game.waitForFinished(20000));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 1);
    const QByteArray err = game.readAllStandardError();
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.startsWith("tarnova: no display could be opened " + says.toUtf8() + "\n"),
             err.constData());
    // Nothing was written into the working folder.
    QCOMPARE(guitest::FolderEntries(work.path()), QStringList{});
}

int main(int argc, char** argv) {
    program::TApplication app(argc, argv);
    tst_Program test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_program.moc"
