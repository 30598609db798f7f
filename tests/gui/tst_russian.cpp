// The texts that Qt draws itself are Russian, from Qt's own catalogue: the context menus of an
// edit box and of the guide, and the standard buttons of the message boxes.

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QtTest>

#include "tests/gui/GuiTest.h"
#include "app/Forms.h"
#include "ui/MessageBox.h"

namespace {

// Opens the context menu of `target` as a right click would and returns the texts of its items,
// without access-key marks and shortcuts; the menu is closed again.
QStringList ContextMenuItems(QWidget* target) {
    QStringList items;
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) items << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        seen = true;
        menu->close();
    });
    poll.start(10);
    const QPoint at(target->width() / 2, target->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);  // the menu pops up; a nested loop may run here
    if (!QTest::qWaitFor([&] { return seen; }, 5000)) return {QStringLiteral("(no menu opened)")};
    return items;
}

}  // namespace

class tst_Russian : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void contextMenus_data();
    void contextMenus();
    void standardButtons();
    void missingCatalogue();
};

void tst_Russian::cleanup() {
    QVERIFY2(guitest::CloseForms(), "a window was left open");
}

void tst_Russian::contextMenus_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("edit box of Ввод данных") << "input";
    QTest::newRow("guide text") << "guide";
}

void tst_Russian::contextMenus() {
    QFETCH(QString, where);
    guitest::WorkFolder folder;
    CreateForms();
    QWidget* target = nullptr;
    if (where == "input") {
        InputForm->show();
        InputForm->Edit1->setText(QStringLiteral("2000"));
        target = InputForm->Edit1;
    } else {
        frmHelp->ShowGuide();
        target = frmHelp->memText->viewport();
    }
    QVERIFY(QTest::qWaitForWindowExposed(target->window()));
    const QStringList items = ContextMenuItems(target);
    const QString shown = items.join(QStringLiteral(" | "));
    QVERIFY2(items.contains(QStringLiteral("Копировать")), qPrintable(shown));
    QVERIFY2(items.contains(QStringLiteral("Выделить всё")), qPrintable(shown));
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const QString& item : items) QVERIFY2(!item.contains(latin), qPrintable(shown));
    InputForm->hide();
    frmHelp->hide();
}

void tst_Russian::standardButtons() {
    // The question box's buttons carry the catalogue's words; the error box's button stays OK.
    guitest::WorkFolder folder;
    QStringList seen;
    auto read = [&seen](QWidget* box) {
        for (QPushButton* b : box->findChildren<QPushButton*>()) seen << b->objectName() + "=" + b->text();
        static_cast<QDialog*>(box)->done(0);
    };
    auto first = guitest::OnNextModal(read);
    ui::MessageBox(nullptr, QStringLiteral("Начать заново?"), QStringLiteral("Новая игра"),
                   ui::MB_YESNO + ui::MB_ICONQUESTION);
    auto second = guitest::OnNextModal(read);
    ui::ErrorBox(nullptr, QStringLiteral("Ошибка"));
    QVERIFY(*first && *second);
    QCOMPARE(seen, (QStringList{"Yes=&Да", "No=&Нет", "OK=OK"}));
}

void tst_Russian::missingCatalogue() {
    // A folder without the catalogue: nothing is installed, nothing stops, the windows are made.
    QTemporaryDir empty;
    QCOMPARE(ui::LoadQtTranslations(empty.path()), nullptr);
    guitest::WorkFolder folder;
    CreateForms();
    QVERIFY(frmMain);
    QCOMPARE(frmMain->Game.DayNo, 1);
}

QTEST_MAIN(tst_Russian)
#include "tst_russian.moc"
