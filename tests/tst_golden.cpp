// The model's figures pinned bit for bit: the daily traces of a handful of strategies, as the
// simulator writes them, against the traces checked in beside them in tests/golden/. Every real
// in a trace is the shortest text that reads back to the same float, so a change in any rounding
// of the day step shows here. After a change of the figures that is meant, the traces are made
// again with scripts/golden.sh.

#include <QtTest>

#include "tests/SimRun.h"

namespace {

const QString Source = QStringLiteral(TARNOVA_SOURCE_DIR);

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where two traces part: how many cells differ, and the first row that does, from both.
QString Difference(const QByteArray& got, const QByteArray& expected) {
    const QList<QByteArray> a = got.split('\n'), b = expected.split('\n');
    int cells = 0;
    QString first;
    for (qsizetype row = 0; row < qMax(a.size(), b.size()); ++row) {
        const QList<QByteArray> x = a.value(row).split(','), y = b.value(row).split(',');
        int here = 0;
        for (qsizetype c = 0; c < qMax(x.size(), y.size()); ++c) here += x.value(c) != y.value(c);
        if (here > 0 && first.isEmpty())
            first = QStringLiteral("row %1:\n  got      %2\n  expected %3")
                        .arg(row)
                        .arg(QString::fromUtf8(a.value(row)), QString::fromUtf8(b.value(row)));
        cells += here;
    }
    return QStringLiteral("%1 cells differ; first at %2").arg(cells).arg(first);
}

}  // namespace

class tst_Golden : public QObject {
    Q_OBJECT
private slots:
    void trace_data();
    void trace();
};

void tst_Golden::trace_data() {
    QTest::addColumn<QString>("strategy");
    QTest::addColumn<QString>("golden");
    const auto row = [](const char* name, const QString& strategy) {
        QTest::newRow(name) << Source + strategy
                            << Source + QStringLiteral("/tests/golden/%1.csv").arg(QLatin1String(name));
    };
    // Every decision 0; the largest decisions; one whose money runs out in the middle of July
    // after the level control has pumped in; one that ends at the sixteenth point on the first day
    // of a cycle; one whose uneven pumping moves the level by uneven steps.
    for (const char* name : {"zero", "largest", "falling", "sixteen", "uneven"})
        row(name, QStringLiteral("/tests/golden/%1.txt").arg(QLatin1String(name)));
    // The three strategies of the lesson in the README.
    for (const char* name : {"anna", "boris", "vera"})
        row(name, QStringLiteral("/doc/lesson/%1.txt").arg(QLatin1String(name)));
}

void tst_Golden::trace() {
    QFETCH(QString, strategy);
    QFETCH(QString, golden);
    const QByteArray expected = ReadAll(golden);
    QVERIFY2(!expected.isEmpty(), qPrintable(golden + QStringLiteral(" is missing or empty")));
    const Run run = RunSim({strategy});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out == expected, qPrintable(Difference(run.out, expected)));
}

QTEST_APPLESS_MAIN(tst_Golden)
#include "tst_golden.moc"
