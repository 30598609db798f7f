// The program's outer frame.

#include "ui/Program.h"

#include <QList>
#include <QMessageLogger>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/MessageBox.h"
#include "ui/Translations.h"
#include "ui/WindowFrame.h"

namespace program {

namespace {

// What the toolkit said while the application object was being made; shown afterwards, unless
// the start failed for want of a display.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage>* held = nullptr;
// The program's name, in front of the line that says why it could not start.
std::string programName = "tarnova";

bool NoDisplayWasTheCause(const QString& fatal) {
    if (fatal.contains(QLatin1String("display"), Qt::CaseInsensitive)) return true;
    for (const HeldMessage& m : *held)
        if (m.text.contains(QLatin1String("connect to display")) ||
            m.text.contains(QLatin1String("wl_display")))
            return true;
    return std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
}

void HoldingHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        held->append({type, QByteArray(context.category), text});
        return;
    }
    // The toolkit gives up here and would abort: one plain line and a failure status instead.
    std::string line = programName + ": ";
    if (NoDisplayWasTheCause(text)) {
        const char* display = std::getenv("DISPLAY");
        line += "no display could be opened";
        line += display && *display ? std::string(" (DISPLAY=") + display + ")" : " (DISPLAY is not set)";
    } else {
        line += "the window system could not be started: " + text.section(QLatin1Char('\n'), 0, 0).toStdString();
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(ExitFailure);
}

void ShowHeld() {
    for (const HeldMessage& m : *held) {
        const char* category = m.category.isEmpty() ? "default" : m.category.constData();
        const QMessageLogger log(nullptr, 0, nullptr, category);
        switch (m.type) {
        case QtDebugMsg: log.debug("%s", qUtf8Printable(m.text)); break;
        case QtInfoMsg: log.info("%s", qUtf8Printable(m.text)); break;
        case QtCriticalMsg: log.critical("%s", qUtf8Printable(m.text)); break;
        default: log.warning("%s", qUtf8Printable(m.text)); break;
        }
    }
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

std::unique_ptr<TApplication> OpenApplication(int& argc, char** argv, const QString& desktopId) {
    if (argc > 0 && argv[0] && *argv[0]) {
        programName = argv[0];
        programName.erase(0, programName.rfind('/') == std::string::npos ? 0 : programName.rfind('/') + 1);
    }
    QList<HeldMessage> messages;
    held = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(HoldingHandler);
    auto app = std::make_unique<TApplication>(argc, argv);
    qInstallMessageHandler(previous);
    ShowHeld();
    held = nullptr;
    // The desktop entry this program is started from, so that a dock matches its windows to it.
    QGuiApplication::setDesktopFileName(desktopId);
    ui::LoadQtTranslations();
    // The window manager's answer about its frames comes while the windows are being built.
    ui::AskFrameEarly();
    return app;
}

void ShowException(const std::exception_ptr& error) {
    static bool showing = false;
    if (showing) return;
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("Неизвестная ошибка");
    }
    showing = true;
    ui::MessageBox(nullptr, text, QString(), ui::MB_ICONERROR);
    showing = false;
}

int RunGuarded(const std::function<int()>& body) {
    try {
        return body();
    } catch (...) {
        ShowException(std::current_exception());
        return ExitFailure;
    }
}

}  // namespace program
