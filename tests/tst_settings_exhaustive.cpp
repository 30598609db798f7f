// The settings reader against the reading rule: every file of up to three bytes, longer files at
// random, and real files on disk. The test command runs a sample; TARNOVA_EXHAUSTIVE=1 runs all
// 16.8 million short files and ten million longer ones by hand.

#include <QTemporaryDir>
#include <QtTest>

#include <random>
#include <string>

#include "tests/SettingsRule.h"

namespace {

bool Exhaustive() { return qEnvironmentVariableIntValue("TARNOVA_EXHAUSTIVE") != 0; }

// Bytes that matter to the rule, and some that do not.
const char InterestingBytes[] = "HIJKLM \t\n\v\f\r0123456789abcdefgABCDEFGxz-+.\0\x7f\x80\x85\xa0\xff";
const std::string Interesting(InterestingBytes, sizeof InterestingBytes - 1);

QString Show(std::string_view bytes) {
    return QString::fromLatin1(QByteArray(bytes.data(), qsizetype(bytes.size())).toHex(' '));
}

QString Show(const Settings& s) {
    return QStringLiteral("%1/%2/%3").arg(s.ZoomLevel).arg(s.TickSetting).arg(s.ShowReport);
}

// Reads `bytes` with the game's parser and compares with the rule; on a difference describes it.
bool Check(std::string_view bytes, QString& why) {
    const Settings got = ParseSettings(bytes);
    const Settings want =
        rule::SettingsByRule(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (rule::InRange(got) && rule::Same(got, want)) return true;
    why = QStringLiteral("bytes [%1]: read %2, rule %3").arg(Show(bytes), Show(got), Show(want));
    return false;
}

}  // namespace

class tst_SettingsExhaustive : public QObject {
    Q_OBJECT
private slots:
    void ruleItself_data();
    void ruleItself();
    void shortFiles();
    void longerFiles();
    void filesOnDisk();
};

// The rule's own reading of the cases the file format names, so that a slip in it shows.
void tst_SettingsExhaustive::ruleItself_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("read");
    QTest::newRow("empty") << QByteArray("") << "0/6/1";
    QTest::newRow("defaults") << QByteArray("I61") << "0/6/1";
    QTest::newRow("Kc0") << QByteArray("Kc0") << "2/12/0";
    QTest::newRow("z is the report byte") << QByteArray("Jz0") << "1/6/1";
    QTest::newRow("0 is out of range") << QByteArray("J00") << "1/6/0";
    QTest::newRow("a sign stays unread") << QByteArray("I-0") << "0/6/1";
    QTest::newRow("white space skipped") << QByteArray("I \r\n\tb0") << "0/11/0";
    QTest::newRow("a NUL is no white space") << QByteArray("I\0" "50", 4) << "0/6/1";
}

void tst_SettingsExhaustive::ruleItself() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, read);
    const Settings s =
        rule::SettingsByRule(reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
    QCOMPARE(Show(s), read);
}

void tst_SettingsExhaustive::shortFiles() {
    QString why;
    std::string bytes;
    // Every file of up to two bytes.
    for (int n = 0; n <= 2; ++n)
        for (int v = 0; v < (1 << (8 * n)); ++v) {
            bytes.assign(size_t(n), '\0');
            for (int k = 0; k < n; ++k) bytes[size_t(k)] = char((v >> (8 * k)) & 0xff);
            QVERIFY2(Check(bytes, why), qPrintable(why));
        }
    // Three bytes: every one by hand; here every combination of the bytes that matter, and a
    // seeded sample of the rest.
    qint64 checked = 0;
    if (Exhaustive()) {
        bytes.assign(3, '\0');
        for (int v = 0; v < (1 << 24); ++v, ++checked) {
            bytes[0] = char(v & 0xff);
            bytes[1] = char((v >> 8) & 0xff);
            bytes[2] = char((v >> 16) & 0xff);
            if (!Check(bytes, why)) QFAIL(qPrintable(why));
        }
    } else {
        for (char a : Interesting)
            for (char b : Interesting)
                for (char c : Interesting) {
                    bytes = {a, b, c};
                    ++checked;
                    if (!Check(bytes, why)) QFAIL(qPrintable(why));
                }
        std::mt19937 random(20261212);
        for (int i = 0; i < 300000; ++i, ++checked) {
            const unsigned v = random();
            bytes = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff)};
            if (!Check(bytes, why)) QFAIL(qPrintable(why));
        }
    }
    qInfo("three-byte files checked: %lld", checked);
}

void tst_SettingsExhaustive::longerFiles() {
    // Mostly bytes that matter, so that long runs of white space and digits come up.
    std::mt19937 random(7);
    const int count = Exhaustive() ? 10000000 : 200000;
    std::string bytes;
    QString why;
    for (int i = 0; i < count; ++i) {
        const size_t n = 4 + random() % (i % 100 == 0 ? 5000 : 40);
        bytes.resize(n);
        for (char& b : bytes)
            b = random() % 4 ? Interesting[random() % Interesting.size()] : char(random() & 0xff);
        if (!Check(bytes, why)) QFAIL(qPrintable(why));
    }
}

void tst_SettingsExhaustive::filesOnDisk() {
    // The file reader gives what the parser gives for the same bytes.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("tarnova.ini"));
    std::mt19937 random(11);
    for (int i = 0; i < 2000; ++i) {
        std::string bytes(random() % 8, '\0');
        for (char& b : bytes) b = Interesting[random() % Interesting.size()];
        QFile f(QString::fromLocal8Bit(path));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
        f.close();
        Settings s{3, 1, false};
        QVERIFY(ReadSettingsFile(path.constData(), s));
        QVERIFY2(rule::Same(s, ParseSettings(bytes)), qPrintable(Show(bytes)));
    }
}

QTEST_GUILESS_MAIN(tst_SettingsExhaustive)
#include "tst_settings_exhaustive.moc"
