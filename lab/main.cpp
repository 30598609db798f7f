// tarnova-lab: the teacher's window onto the class's games.
//   tarnova-lab [FOLDER...]
// opens the folders given, or else the ones opened last time, or this computer's player's records.

#include <csignal>

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QScreen>

#include "io/SafeFile.h"
#include "lab/LabWindow.h"
#include "ui/Program.h"

int main(int argc, char** argv) {
    // A write past a file size limit fails and is reported; an export under way when a signal
    // ends the program takes its temporary file with it.
    std::signal(SIGXFSZ, SIG_IGN);
    io::RemoveTemporaryFilesOnSignals();
    const auto app = program::OpenApplication(argc, argv, QStringLiteral(TARNOVA_LAB_ID));
    QApplication::setApplicationName(QStringLiteral("tarnova-lab"));
    QApplication::setApplicationVersion(QStringLiteral(TARNOVA_VERSION));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(TARNOVA_APP_ID)));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Тарнова — лаборатория учителя: игры класса, их графики и лучшая стратегия."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("папка"), QStringLiteral("папки с записями игр (по умолчанию открытые в прошлый раз)"),
                                 QStringLiteral("[папка...]"));
    parser.process(*app);

    return program::RunGuarded([&] {
        lab::LabWindow window;
        const QStringList folders = parser.positionalArguments();
        const QStringList start = folders.isEmpty() ? lab::LabWindow::StartFolders() : folders;
        // On a small screen (a classroom projector's 1024 x 768) the window takes all of it.
        const QRect screen = window.screen()->availableGeometry();
        if (screen.width() < window.width() + 40 || screen.height() < window.height() + 60)
            window.showMaximized();
        else
            window.show();
        if (!start.isEmpty()) window.OpenFolders(start);
        return QApplication::exec();
    });
}
