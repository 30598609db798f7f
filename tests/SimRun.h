// Runs the simulator, or a command around it, for the tests, with what it wrote and its status.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

const QString Sim = QStringLiteral(TARNOVA_SIM);

// Runs command[0] with the rest as arguments, "SIM" standing for the simulator. `prepare` may
// redirect the channels first; standard input, unless redirected, gets `input` and is closed.
Run RunCommand(QStringList command, const QByteArray& input = {},
               const std::function<void(QProcess&)>& prepare = {}) {
    command.replaceInStrings(QRegularExpression(QStringLiteral("^SIM$")), Sim);
    QProcess p;
    if (prepare) prepare(p);
    p.start(command.takeFirst(), command);
    if (!p.waitForStarted()) return {};
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

Run RunSim(const QStringList& args, const QByteArray& input = {}) {
    return RunCommand(QStringList{Sim} + args, input);
}

}  // namespace
