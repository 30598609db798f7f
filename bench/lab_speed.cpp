// Run by hand: bench/lab_speed.sh [BUILD_DIR] [COUNT]
// The teacher's lab over a class of COUNT records (default 10 000) in folders of thirty: the time
// from opening the folder to the table shown, and from selecting eight games to their chart shown.

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include "io/SafeFile.h"
#include "lab/ChartView.h"
#include "lab/GamesFilter.h"
#include "lab/GamesModel.h"
#include "lab/LabWindow.h"

namespace {

// A record as the game writes it, with decisions drawn at random.
std::string RandomRecord(std::mt19937& rng, int student, int game) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    std::string text = "# record: tarnova 1\n# player: s" + std::to_string(student) +
                       "\n# name: Ученик " + std::to_string(student) + "\n# computer: pc-" +
                       std::to_string(student % 30) + "\n# finished: 2026-12-" +
                       std::to_string(10 + game % 5) + "T09:" + std::to_string(10 + game % 50) + ":00+03:00\n";
    for (int cycle = pick(1, 20); cycle > 0; --cycle)
        text += std::to_string(pick(0, 5000)) + " " + std::to_string(pick(0, 5000)) + " " +
                std::to_string(pick(0, 10)) + " " + std::to_string(pick(0, 10)) + " " + std::to_string(pick(3, 10)) + "\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    const QString folder = home.path() + "/class";
    std::mt19937 rng(1);
    for (int i = 0; i < count; ++i) {
        const int student = i / 30;
        const QString dir = folder + QStringLiteral("/s%1").arg(student);
        QDir().mkpath(dir);
        const QString file = dir + QStringLiteral("/game%1.txt").arg(i);
        if (!io::ReplaceFile(file.toLocal8Bit().constData(), RandomRecord(rng, student, i))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }

    lab::LabWindow window;
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();

    QSignalSpy loaded(&window, &lab::LabWindow::Loaded);
    QElapsedTimer clock;
    clock.start();
    window.OpenFolders({folder});
    if (!loaded.wait(60000)) return 1;
    window.Table().viewport()->repaint();
    const double table = clock.nsecsElapsed() / 1e9;
    std::printf("table of %d records shown in %.3f s\n", window.Model().rowCount(), table);

    // Eight games, as a teacher selects them, until their chart is painted.
    QItemSelection selection;
    for (int row = 0; row < 8; ++row) {
        const QModelIndex index = window.Filter().index(row * 3, 0);
        selection.select(index, index);
    }
    // The chart's tab in front, so that its painting is timed too.
    window.findChild<QTabWidget*>()->setCurrentIndex(1);
    QApplication::processEvents();
    clock.restart();
    window.Table().selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    window.Chart().repaint();
    const double chart = clock.nsecsElapsed() / 1e9;
    std::printf("chart of %zu games shown in %.3f s\n", window.Chart().Games().size(), chart);
    return 0;
}
