// The main window.

#include "app/TfrmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>

#include "app/Forms.h"
#include "app/Settings.h"
#include "app/Zoom.h"
#include "ui/Accessible.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/TForm.h"
#include "ui/WindowFrame.h"
#include "ui/Widgets.h"

using ui::Face;
using ui::TBevel;

namespace {

const QString MainCaption = QStringLiteral("Имитационная игра \"ТАРНОВА\"");

}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(MainCaption);
    setWindowIcon(ui::WindowIcon(QStringLiteral(":/assets/app_icon.svg")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(ui::Font(Face::MsSansSerif, 11));

    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    // Controls at their design places; the zoom steps move and stretch some of them.
    auto place = [](QWidget* w, const char* name, QRect r) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(r);
    };
    Bevel1 = new TBevel(client, TBevel::Shape::Box, TBevel::Style::Lowered);
    place(Bevel1, "Bevel1", Zoom::Bevel1At0);
    Image1 = new ui::TSvgImage(client, QStringLiteral(":/assets/lake.svg"));
    place(Image1, "Image1", Zoom::Image1At0);
    Bevel2 = new TBevel(client, TBevel::Shape::LeftLine, TBevel::Style::Raised);
    place(Bevel2, "Bevel2", Zoom::Bevel2At0);

    auto command = [&](const char* name, const QString& caption, int top, QFont font) {
        auto* b = new QPushButton(caption, client);
        place(b, name, QRect(Zoom::ButtonsLeftAt0, top, 129, 25));
        b->setFont(font);
        return b;
    };
    const QFont arial12 = ui::Font(Face::Arial, 12);
    btnOtchet = command("btnOtchet", QStringLiteral("ОТЧЕТ"), 48, ui::Font(Face::MsSansSerif, 11));
    btnMeteo = command("btnMeteo", QStringLiteral("МЕТЕО ПРОГНОЗ"), 80, arial12);
    btnSbros = command("btnSbros", QStringLiteral("ПРОГНОЗ СБРОСА"), 112, arial12);
    btnInput = command("btnInput", QStringLiteral("ВВОД ДАННЫХ"), 144, arial12);
    btnGo = command("btnGo", QStringLiteral("ЗАПУСК ЦИКЛА"), 176, arial12);
    btnExit = command("btnExit", QStringLiteral("ВЫХОД"), 224, arial12);
    btnOtchet->setDefault(true);
    // The default frame follows the focus: the command button that has the focus shows it, and
    // Enter presses that button; with the focus on none of them, "ОТЧЕТ" shows it again.
    frameFollowsFocus = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*,
                                                                                QWidget* now) {
        const QList<QPushButton*> buttons = CommandButtons();
        QPushButton* frame = buttons.contains(now) ? static_cast<QPushButton*>(now) : btnOtchet;
        for (QPushButton* b : buttons) b->setDefault(b == frame);
    });

    Bevel3 = new TBevel(client, TBevel::Shape::TopLine, TBevel::Style::Lowered);
    place(Bevel3, "Bevel3", QRect(0, 0, Zoom::ClientAt0.width(), 1));
    Bevel5 = new TBevel(client, TBevel::Shape::Box, TBevel::Style::Lowered);
    place(Bevel5, "Bevel5", QRect(8, 8, 25, 25));
    lblDate = new QLabel(client);
    place(lblDate, "lblDate", QRect(12, 10, 17, 17));
    lblDate->setAlignment(Qt::AlignCenter);
    lblDate->setFont(ui::Font(Face::Impact, 16));
    Bevel4 = new TBevel(client, TBevel::Shape::Frame, TBevel::Style::Lowered);
    place(Bevel4, "Bevel4", QRect(40, 8, 65, 25));
    lblMonth = new ui::QuietLabel(QStringLiteral("июня"), client);
    place(lblMonth, "lblMonth", QRect(48, 8, 49, 23));
    lblMonth->setAlignment(Qt::AlignCenter);
    lblMonth->setFont(ui::Font(Face::Impact, 19));
    ui::SetTextColour(lblDate, ui::clNavy);
    ui::SetTextColour(lblMonth, ui::clBlack);

    btnZoomIn = ui::SpeedButton(client, QStringLiteral("zoom_in"), QStringLiteral("Увеличение окна"));
    place(btnZoomIn, "btnZoomIn", QRect(120, 8, 25, 25));
    btnZoomOut =
        ui::SpeedButton(client, QStringLiteral("zoom_out"), QStringLiteral("Уменьшение окна"));
    place(btnZoomOut, "btnZoomOut", QRect(145, 8, 25, 25));

    // What a screen reader says: the date as one "1 июня" on the day's label (the month beside it
    // only repeats it), the lake as a picture, the magnifiers by what they do.
    ui::Describe(Image1, QStringLiteral("Картинка: озеро, на берегах завод, фабрика, база отдыха "
                                        "и ботанический сад"));
    ui::Describe(btnZoomIn, QStringLiteral("Увеличить окно"), QStringLiteral("Увеличение окна, Ctrl+I"));
    ui::Describe(btnZoomOut, QStringLiteral("Уменьшить окно"), QStringLiteral("Уменьшение окна, Ctrl+O"));

    // Tab order of the command buttons.
    const QList<QPushButton*> buttons = CommandButtons();
    for (qsizetype i = 1; i < buttons.size(); ++i) setTabOrder(buttons[i - 1], buttons[i]);

    BuildMenu();

    tmrDays = new QTimer(this);
    tmrDays->setObjectName(QStringLiteral("tmrDays"));
    tmrDays->setInterval(2000);

    connect(btnOtchet, &QPushButton::clicked, this, &TfrmMain::btnOtchetClick);
    connect(btnMeteo, &QPushButton::clicked, this, &TfrmMain::btnMeteoClick);
    connect(btnSbros, &QPushButton::clicked, this, &TfrmMain::btnSbrosClick);
    connect(btnInput, &QPushButton::clicked, this, &TfrmMain::btnInputClick);
    connect(btnGo, &QPushButton::clicked, this, &TfrmMain::btnGoClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrmMain::btnExitClick);
    connect(btnZoomIn, &QToolButton::clicked, this, &TfrmMain::btnZoomInClick);
    connect(btnZoomOut, &QToolButton::clicked, this, &TfrmMain::btnZoomOutClick);
    connect(tmrDays, &QTimer::timeout, this, &TfrmMain::tmrDaysTimer);

    SetClientSize(Zoom::ClientAt0);
    btnOtchet->setFocus();
    FormCreate();
}

QAction* TfrmMain::AddItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                           void (TfrmMain::*handler)()) {
    QAction* a = menu->addAction(caption);
    a->setShortcut(shortcut);
    connect(a, &QAction::triggered, this, handler);
    return a;
}

void TfrmMain::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    miGame = bar->addMenu(QStringLiteral("&Игра"));
    miGame->setObjectName(QStringLiteral("miGame"));
    miNewGame = AddItem(miGame, QStringLiteral("&Новая игра"), QKeySequence(Qt::CTRL | Qt::Key_N),
                        &TfrmMain::miNewGameClick);
    miSetup = AddItem(miGame, QStringLiteral("На&стройка"), QKeySequence(Qt::CTRL | Qt::Key_S),
                      &TfrmMain::miSetupClick);
    miGame->addSeparator()->setObjectName(QStringLiteral("N2"));
    miExit = AddItem(miGame, QStringLiteral("&Выход"), QKeySequence(), &TfrmMain::btnExitClick);

    miView = bar->addMenu(QStringLiteral("&Вид"));
    miView->setObjectName(QStringLiteral("miView"));
    miZoomIn = AddItem(miView, QStringLiteral("&Увеличение окна"),
                       QKeySequence(Qt::CTRL | Qt::Key_I), &TfrmMain::btnZoomInClick);
    miZoomOut = AddItem(miView, QStringLiteral("&Уменьшение окна"),
                        QKeySequence(Qt::CTRL | Qt::Key_O), &TfrmMain::btnZoomOutClick);

    miHelp = bar->addMenu(QStringLiteral("&?"));
    miHelp->setObjectName(QStringLiteral("miHelp"));
    ui::NameMenuTitle(miHelp, QStringLiteral("Справка"));
    miHelpText = AddItem(miHelp, QStringLiteral("&Руководство пользователя"),
                         QKeySequence(Qt::CTRL | Qt::Key_H), &TfrmMain::miHelpTextClick);
    miHelp->addSeparator()->setObjectName(QStringLiteral("N1"));
    miAbout = AddItem(miHelp, QStringLiteral("&О программе"), QKeySequence(), &TfrmMain::miAboutClick);

    miNewGame->setObjectName(QStringLiteral("miNewGame"));
    miSetup->setObjectName(QStringLiteral("miSetup"));
    miExit->setObjectName(QStringLiteral("miExit"));
    miZoomIn->setObjectName(QStringLiteral("miZoomIn"));
    miZoomOut->setObjectName(QStringLiteral("miZoomOut"));
    miHelpText->setObjectName(QStringLiteral("miHelpText"));
    miAbout->setObjectName(QStringLiteral("miAbout"));
}

TfrmMain::~TfrmMain() {
    // The focus moves while the child windows and buttons are destroyed; by then this is no
    // longer a whole main window to move the frame in.
    disconnect(frameFollowsFocus);
}

void TfrmMain::SetClientSize(QSize size) {
    client->setFixedSize(size);
    Bevel3->setFixedWidth(size.width());
    setFixedSize(size.width(), size.height() + menuBar()->sizeHint().height());
}

void TfrmMain::setVisible(bool visible) {
    bool centred = false;
    if (visible && !isVisible() && centerOnShow) {
        centerOnShow = false;
        // A platform window made before the first showing (for a message box over this window)
        // would be placed by its client area; a new one is placed by its frame.
        // So is a window shown again where the window manager keeps a window where it once put
        // it, whatever it is asked.
        if ((!shownBefore || ui::PlacesOnlyNewWindows()) && testAttribute(Qt::WA_WState_Created))
            destroy();
        shownBefore = true;
        centred = true;
        ui::CenterOnScreen(this);
    }
    // The zoom steps hide the window and show it again at once. Qt turns the frame position into
    // a client position with the frame it knows and the window manager's answer back with the
    // frame the platform window knows; asked here, while the window is up, the two agree.
    if (!visible && isVisible()) (void)frameGeometry();
    QMainWindow::setVisible(visible);
    // Even so Qt is at times left with an old idea of the frame (or has none yet, or a scaled one),
    // and the window lands off the centre; where it really landed is looked up once it is framed.
    if (centred) ui::SettleCentred(this);
}

// ---------------------------------------------------------------------------------------------
// Creation and closing

void TfrmMain::FormCreate() {
    LoadSettings();
    Runner.NewGame();
}

void TfrmMain::LoadSettings() {
    Settings s;
    if (!ReadSettingsFile(SettingsFileName, s)) ui::ErrorBox(this, QString::fromUtf8(LoadErrorText));
    ZoomLevel = s.ZoomLevel;
    TickSetting = s.TickSetting;
    ShowReport_ = s.ShowReport;
    tmrDays->setInterval(DayInterval(TickSetting));
    Zoom::ApplyStored(*this, ZoomLevel);
}

void TfrmMain::closeEvent(QCloseEvent* e) {
    if (!SaveZoomAtClose(SettingsFileName, {ZoomLevel, TickSetting, ShowReport_}))
        ui::ErrorBox(this, QString::fromUtf8(SaveErrorText));
    QMainWindow::closeEvent(e);
}

// Enter presses the focused command button, or the default button "ОТЧЕТ" otherwise.
void TfrmMain::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* target = focused && focused->isEnabled() ? focused : btnOtchet;
        if (target->isEnabled() && target->isVisible()) target->click();
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------
// Date and cycles

void TfrmMain::ShowDate() {
    const tarnova::CalendarDate date = tarnova::DateOf(Game.DayNo);
    lblDate->setText(QString::number(date.day));
    lblMonth->setText(date.july ? QStringLiteral("июля") : QStringLiteral("июня"));
    ui::Describe(lblDate, lblDate->text() + QLatin1Char(' ') + lblMonth->text());
}

void TfrmMain::SetCommandsEnabled(bool on) {
    // A disabled menu silences its items' shortcuts too; the items' own enabling (zoom limits, a
    // missing guide) is left as it is, so that coming back restores exactly what was there.
    for (QMenu* m : {miGame, miView, miHelp}) m->menuAction()->setEnabled(on);
    for (QPushButton* b : CommandButtons()) b->setEnabled(on);
}

void TfrmMain::btnGoClick() {
    Runner.StartCycle();
    // The commands go grey for the cycle and cannot keep the keyboard; it waits on the date, which
    // a screen reader then says day by day, and comes back where it was when the cycle ends.
    focusBeforeCycle = focusWidget();
    // On the date first: a grey button passes the focus on to the next one still enabled, and a
    // screen reader would name each on the way.
    lblDate->setFocus(Qt::OtherFocusReason);
    SetCommandsEnabled(false);
    tmrDays->start();
}

void TfrmMain::EndCycle() {
    tmrDays->stop();
    if (ShowReport_) ShowReportForm();
    SetCommandsEnabled(true);
    RestoreFocus(focusBeforeCycle);
}

void TfrmMain::RestoreFocus(QWidget* before) {
    const bool usable = before && before != lblDate && before->window() == this &&
                        before->isEnabled() && before->isVisible() &&
                        before->focusPolicy() != Qt::NoFocus;
    QWidget* target = usable ? before : btnOtchet;
    // While a cycle runs the commands are grey: the date keeps the keyboard.
    if (!target->isEnabled()) target = lblDate;
    target->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::SetTimerEnabled(bool on) {
    if (on)
        tmrDays->start();
    else
        tmrDays->stop();
}

void TfrmMain::tmrDaysTimer() {
    const tarnova::DayOutcome o = Runner.StepDay();
    if (!o.gameOver) return;
    // After the grade a new game is in place. A record of the game that could not be written is
    // told now, once in a run; then the keyboard goes back to "ОТЧЕТ".
    if (const std::string error = GameJournal.TakeError(); !error.empty())
        ui::ErrorBox(this, QString::fromStdString(error));
    btnOtchet->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Commands

void TfrmMain::miNewGameClick() {
    if (ui::MessageBox(this, QStringLiteral("Начать заново?"), QStringLiteral("Новая игра"),
                       ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDNO)
        Runner.NewGame();
}

void TfrmMain::btnZoomInClick() { Zoom::ZoomIn(*this); }
void TfrmMain::btnZoomOutClick() { Zoom::ZoomOut(*this); }

void TfrmMain::btnExitClick() { ExitForm->ShowModal(); }
void TfrmMain::miAboutClick() { AboutForm->ShowModal(); }
void TfrmMain::btnOtchetClick() { ShowReportForm(); }
void TfrmMain::btnMeteoClick() { MeteoForm->ShowForecast(Game.Decade); }
void TfrmMain::btnSbrosClick() { SbrosForm->ShowForecast(Game.Decade); }
void TfrmMain::btnInputClick() { InputForm->Execute(Game); }
void TfrmMain::miSetupClick() { frmSetup->ShowModal(); }
void TfrmMain::miHelpTextClick() { frmHelp->ShowGuide(); }

void TfrmMain::ShowReportForm() { OtchetForm->ShowReport(Game, *this); }
void TfrmMain::ShowNoMoneyNotice() { NoMoneyForm->ShowModal(); }
void TfrmMain::ShowGrade() { MarkForm->ShowGrade(Game.PenaltyPoints); }
