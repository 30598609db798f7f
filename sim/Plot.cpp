// tarnova-sim --plot: plays the strategies, draws their chart and writes their trace.

#include "sim/Plot.h"

#include <QApplication>

#include "sim/Chart.h"
#include "sim/Output.h"
#include "sim/Strategy.h"
#include "sim/Summary.h"
#include "sim/Trace.h"

namespace tarnova {

int RunPlot(const Options& o, int argc, char** argv) {
    std::string message = ChartFormatMessage(o.plotFile);
    if (!message.empty()) {
        Complain(message);
        return 2;
    }
    std::vector<ChartGame> games;
    for (const std::string& input : o.inputs) {
        std::vector<Decisions> cycles;
        RecordHeader header;
        if (!LoadStrategy(input, cycles, message, &header)) {
            Complain(message);
            return 2;
        }
        const std::string name = input == "-" ? std::string("<stdin>") : input;
        games.push_back({name, RecordGame(cycles), PlayerLabel(name, header)});
    }

    UseOffscreenPlatform();
    // Qt's notes about the desktop it runs on (no runtime folder, say) mean nothing for a chart
    // drawn offscreen; only its errors are passed on.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) Complain(text.toStdString());
    });
    // Qt reads options of its own from the command line it is given ("-platform", say); the
    // user's arguments are strategy files, so it is given the program's name alone.
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("tarnova-plot"), nullptr};
    QApplication app(qtArgc, qtArgv);
    const QSize size = o.plotWidth > 0 ? QSize(o.plotWidth, o.plotHeight) : QSize(ChartWidth, ChartHeight);
    message = DrawChart(games, o.plotFile, size);
    if (!message.empty()) {
        Complain(message);
        return 2;
    }

    std::string trace, grades;
    if (games.size() == 1) {
        trace = TraceCsv(games[0].record);
        grades = GradeLine(games[0].record.grade, games[0].record.penaltyPoints);
    } else {
        // Several games make one table, the file in front of each row.
        for (const ChartGame& game : games) {
            const std::string one = TraceCsv(game.record);
            std::size_t line = 0;
            for (std::size_t end; (end = one.find('\n', line)) != std::string::npos; line = end + 1) {
                if (line == 0 && !trace.empty()) continue;  // one header for all
                trace += line == 0 ? std::string("file") : CsvField(ShownInMessage(game.name));
                trace += ',';
                trace.append(one, line, end + 1 - line);
            }
            grades += ShownInMessage(game.name) + ": " +
                      GradeLine(game.record.grade, game.record.penaltyPoints);
        }
    }
    if (!o.quiet && !WriteOutput(trace, "trace")) return 1;
    return WriteAll(stderr, grades) == 0 ? 0 : 1;
}

}  // namespace tarnova
