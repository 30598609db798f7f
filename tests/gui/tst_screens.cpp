// Two screens, the primary one on the right, as a classroom computer with a projector has them:
// the first window centres on the primary screen, every later one on the screen that holds the
// main window, also after the player has moved it to the other screen. The offscreen platform
// plays the two screens (its screens are listed by name, the first being the primary).

#include <QDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/gui/GuiTest.h"
#include "app/Forms.h"
#include "ui/WindowFrame.h"

namespace {

using guitest::OnNextModal;

// The frame's centre of a shown window.
QPoint FrameCentre(const QWidget* w) { return w->frameGeometry().center(); }

// Whether the window's frame stands in the centre of the screen's work area, within 2 px.
bool CentredOn(const QWidget* w, const QScreen* s) {
    const QPoint d = FrameCentre(w) - s->availableGeometry().center();
    return std::abs(d.x()) <= 2 && std::abs(d.y()) <= 2;
}

QScreen* ScreenNamed(const QString& name) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name) return s;
    return nullptr;
}

}  // namespace

class TestScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstWindowOnThePrimaryScreen();
    void dialogsFollowTheMainWindow_data();
    void dialogsFollowTheMainWindow();

private:
    std::unique_ptr<guitest::WorkFolder> folder;
    QScreen* right = nullptr;
    QScreen* left = nullptr;
    // Opens the window that `open` shows modally and tells whether it stood centred on `s`.
    bool OpensCentredOn(const std::function<void()>& open, QScreen* s, QString* where);
};

void TestScreens::initTestCase() {
    right = ScreenNamed("a-right");
    left = ScreenNamed("b-left");
    QVERIFY(right && left);
    QCOMPARE(QGuiApplication::primaryScreen(), right);
    QCOMPARE(right->geometry().x(), 1024);
    folder = std::make_unique<guitest::WorkFolder>();
    CreateForms();
    frmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmMain));
}

void TestScreens::cleanupTestCase() {
    QVERIFY(guitest::CloseForms());
    folder.reset();
}

bool TestScreens::OpensCentredOn(const std::function<void()>& open, QScreen* s, QString* where) {
    bool centred = false;
    auto seen = OnNextModal([&](QWidget* w) {
        centred = CentredOn(w, s);
        *where = QStringLiteral("%1 at %2,%3 %4x%5")
                     .arg(w->objectName())
                     .arg(w->frameGeometry().x())
                     .arg(w->frameGeometry().y())
                     .arg(w->frameGeometry().width())
                     .arg(w->frameGeometry().height());
        static_cast<QDialog*>(w)->reject();
    });
    open();
    return *seen && centred;
}

void TestScreens::firstWindowOnThePrimaryScreen() {
    QVERIFY2(CentredOn(frmMain, right),
             qPrintable(QStringLiteral("main window centre %1,%2")
                            .arg(FrameCentre(frmMain).x())
                            .arg(FrameCentre(frmMain).y())));
}

void TestScreens::dialogsFollowTheMainWindow_data() {
    QTest::addColumn<QString>("screen");  // where the main window is moved before
    QTest::newRow("main window on the primary screen") << "a-right";
    QTest::newRow("main window moved to the other screen") << "b-left";
    QTest::newRow("and back") << "a-right";
}

// Every window opened from the main window, a zoom step and a message box stand on the screen that
// holds the main window, also those opened before on the other one.
void TestScreens::dialogsFollowTheMainWindow() {
    QFETCH(QString, screen);
    QScreen* s = ScreenNamed(screen);
    const QRect area = s->availableGeometry();
    frmMain->move(area.topLeft() + QPoint(40, 40));
    QTRY_COMPARE(frmMain->screen(), s);

    QString where;
    QVERIFY2(OpensCentredOn([] { frmMain->btnOtchetClick(); }, s, &where), qPrintable(where));
    QVERIFY2(OpensCentredOn([] { frmMain->miSetupClick(); }, s, &where), qPrintable(where));
    QVERIFY2(OpensCentredOn([] { frmMain->btnMeteoClick(); }, s, &where), qPrintable(where));
    QVERIFY2(OpensCentredOn([] { frmMain->btnExitClick(); }, s, &where), qPrintable(where));
    QVERIFY2(OpensCentredOn([] { frmMain->miNewGameClick(); }, s, &where), qPrintable(where));

    // A zoom step centres the main window on the screen that holds it.
    frmMain->btnZoomInClick();
    QVERIFY(QTest::qWaitForWindowExposed(frmMain));
    QVERIFY2(CentredOn(frmMain, s), qPrintable(QStringLiteral("zoomed main window centre %1,%2")
                                                   .arg(FrameCentre(frmMain).x())
                                                   .arg(FrameCentre(frmMain).y())));
    frmMain->btnZoomOutClick();
    QVERIFY(CentredOn(frmMain, s));
}

int main(int argc, char** argv) {
    // The two screens, written for the offscreen platform before the application starts.
    QTemporaryDir dir;
    QFile config(dir.filePath("screens.json"));
    if (!config.open(QIODevice::WriteOnly)) return 1;
    config.write(R"({"windowFrameMargins": false, "screens": [
        {"name": "a-right", "x": 1024, "y": 0, "width": 1024, "height": 768,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "b-left", "x": 0, "y": 0, "width": 1024, "height": 768,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    QApplication app(argc, argv);
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screens.moc"
