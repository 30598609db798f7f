// The game builds its secondary windows when each is first shown or filled, not at start-up: the
// windows are still created in their order with their start-up messages, and a window built late
// is the same, control for control, as one built at once.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

#include "tests/gui/GuiTest.h"
#include "app/Forms.h"
#include "ui/Widgets.h"

namespace {

// The ten windows after the main one, in their order.
QList<ui::TForm*> Secondary() {
    return {AboutForm, OtchetForm, MeteoForm, ExitForm, SbrosForm,
            InputForm, NoMoneyForm, MarkForm, frmSetup, frmHelp};
}

// Everything a window shows, a line per control: its kind, name, place, text, font and colour.
QStringList Contents(const QWidget* window) {
    QStringList lines;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        QString text;
        if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
        if (auto* e = qobject_cast<const QLineEdit*>(w)) text = e->text();
        if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) text = e->toPlainText().left(200);
        const QRect r = w->geometry();
        lines << QStringLiteral("%1 %2 %3,%4 %5x%6 '%7' %8 %9")
                     .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height())
                     .arg(text, w->font().toString(), ui::TextColour(w).name());
    }
    lines.sort();
    return lines;
}

}  // namespace

class TestBuilding : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(guitest::CloseForms()); }
    void builtWhenShownIsBuiltAlike();
    void showingOrFillingBuilds_data();
    void showingOrFillingBuilds();
    void startUpMessagesComeAtCreation();
};

void TestBuilding::builtWhenShownIsBuiltAlike() {
    guitest::WorkFolder folder;
    CreateForms(Building::AtOnce);
    QList<QStringList> atOnce;
    for (ui::TForm* f : Secondary()) {
        QVERIFY(f->IsBuilt());
        atOnce << Contents(f);
    }
    DestroyForms();

    CreateForms(Building::WhenShown);
    QVERIFY(frmMain->btnOtchet);  // the main window is shown at once: built at once
    for (ui::TForm* f : Secondary()) {
        QVERIFY2(!f->IsBuilt(), qPrintable(f->objectName()));
        QVERIFY2(f->findChildren<QWidget*>().isEmpty(), qPrintable(f->objectName()));
    }
    QCOMPARE(OtchetForm->Label5, nullptr);
    for (int i = 0; i < Secondary().size(); ++i) {
        ui::TForm* f = Secondary()[i];
        f->EnsureBuilt();
        const QStringList late = Contents(f);
        QVERIFY2(!late.isEmpty(), qPrintable(f->objectName()));
        QCOMPARE(late, atOnce[i]);
    }
}

void TestBuilding::showingOrFillingBuilds_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("how");
    QTest::newRow("report by showing") << "OtchetForm" << "show";
    QTest::newRow("report by filling") << "OtchetForm" << "fill";
    QTest::newRow("weather by filling") << "MeteoForm" << "fill";
    QTest::newRow("discharges by filling") << "SbrosForm" << "fill";
    QTest::newRow("settings by showing") << "frmSetup" << "show";
    QTest::newRow("guide by showing") << "frmHelp" << "show";
    QTest::newRow("exit by showing") << "ExitForm" << "show";
}

void TestBuilding::showingOrFillingBuilds() {
    QFETCH(QString, window);
    QFETCH(QString, how);
    guitest::WorkFolder folder;
    CreateForms(Building::WhenShown);
    ui::TForm* f = nullptr;
    for (ui::TForm* s : Secondary())
        if (s->objectName() == window) f = s;
    QVERIFY(f);
    QVERIFY(!f->IsBuilt());
    if (how == "show") {
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
    } else if (f == OtchetForm) {
        OtchetForm->FillReport(frmMain->Game);
        QCOMPARE(OtchetForm->Label5->text(), QStringLiteral("1 июня"));
    } else if (f == MeteoForm) {
        MeteoForm->FillForecast(0);
        QVERIFY(!MeteoForm->lblAir->text().isEmpty());
    } else if (f == SbrosForm) {
        SbrosForm->FillForecast(0);
    }
    QVERIFY(f->IsBuilt());
    QVERIFY(!f->findChildren<QWidget*>().isEmpty());
    if (f == frmHelp) QCOMPARE(frmHelp->memText->toPlainText(), frmHelp->Lines().join('\n'));
    f->hide();
}

// Without the settings file and the guide, their two messages come while the windows are created,
// before the main window shows, as when everything was built at once.
void TestBuilding::startUpMessagesComeAtCreation() {
    guitest::WorkFolder folder(QByteArray(), false);
    QStringList seen;
    struct Reader : guitest::ModalAnswerer {
        QStringList* seen;
        explicit Reader(QStringList* s) : seen(s) {}
        void Answer(QWidget* w) override {
            auto* text = w->findChild<QLabel*>(QStringLiteral("text"));
            *seen << (text ? text->text() : w->windowTitle());
            QTimer::singleShot(0, w, [w] { w->close(); });
        }
    } reader(&seen);
    CreateForms(Building::WhenShown);
    QCOMPARE(seen.size(), 2);
    QVERIFY2(seen[0].contains("tarnova.ini"), qPrintable(seen[0]));
    QVERIFY2(seen[1].contains("tarnova.txt"), qPrintable(seen[1]));
    QVERIFY(!frmMain->isVisible());
    QVERIFY(!frmMain->miHelpText->isEnabled());
    QVERIFY(!frmHelp->IsBuilt());
}

QTEST_MAIN(TestBuilding)
#include "tst_building.moc"
