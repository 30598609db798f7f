// Tests of the information windows: the report with its number texts and limit colours, and the
// weather and discharge forecasts.

#include <QtTest>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale>
#include <memory>
#include <sstream>

#include "tests/gui/GuiTest.h"
#include "model/Lake.h"
#include "app/Forms.h"
#include "ui/Widgets.h"
#include "tests/RecordingHost.h"
#include "ui/Fonts.h"
#include "views/NumberText.h"
#include "views/TMeteoForm.h"
#include "views/TOtchetForm.h"
#include "views/TSbrosForm.h"
#include "views/ViewParts.h"

using guitest::OnNextModal;
using tarnova::GameState;

namespace {

// A decimal comma for the C++ global locale.
struct CommaNumpunct : std::numpunct<char> {
    // Only the decimal point changes; the rest of the numeric punctuation comes from the
    // numpunct<char> base.
    char do_decimal_point() const override { return ','; }
};

// The process's three number locales: the C library's, the C++ global one and Qt's default.
enum LocaleLayer { CLayer = 1, CppLayer = 2, QtLayer = 4 };

// A game host that also notes whether the report was already on screen when the date was shown.
class ReportHost : public RecordingHost {
public:
    // The report widget is not owned and must outlive the host.
    explicit ReportHost(const QWidget* report) : report(report) {}
    void ShowDate() override {
        RecordingHost::ShowDate();
        // The visibility is recorded at the moment of the call, after the base class has logged
        // it.
        reportVisibleAtShowDate = report->isVisible();
    }
    const QWidget* report;
    bool reportVisibleAtShowDate = false;
};

// A game whose nine concentrations all stand exactly at their limits.
GameState AtLimits() {
    GameState g;
    RecordingHost host;
    tarnova::NewGame(g, host);
    // Oxygen is set to its zone minimum and the other two values to their maximums; a value equal
    // to its limit does not break it, so every cell stays blue.
    for (int z = 0; z < 3; ++z)
        g.Zones[z] = {tarnova::ZoneLimits[z].MinOxygen, tarnova::ZoneLimits[z].MaxOrganic,
                      tarnova::ZoneLimits[z].MaxInorganic};
    return g;
}

QString CellName(int zone, int row) {
    // Zone and row count from 0 while the names count from 1, e.g. zone 0, row 2 gives "lbl13".
    return QStringLiteral("lbl%1%2").arg(zone + 1).arg(row + 1);
}

struct CellState {
    QString text;
    QColor colour;
};

// What the nine cells of the report show, [zone][quantity].
std::array<std::array<CellState, 3>, 3> Cells(const TOtchetForm& f) {
    std::array<std::array<CellState, 3>, 3> cells;
    for (int z = 0; z < 3; ++z)
        for (int r = 0; r < 3; ++r) {
            const QLabel* l = f.findChild<QLabel*>(CellName(z, r));
            // A missing label yields empty text and an invalid colour, so the comparisons fail
            // instead of crashing.
            cells[z][r] = l ? CellState{l->text(), ui::TextColour(l)} : CellState{};
        }
    return cells;
}

QString Text(const QWidget* form, const char* name) {
    const QLabel* l = form->findChild<QLabel*>(QLatin1String(name));
    // The placeholder names the missing label, so it appears in the failure output.
    return l ? l->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

}  // namespace

class tst_Views : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void numberText_data();
    void numberText();
    void numberTextUnderCommaLocale_data();
    void numberTextUnderCommaLocale();

    void reportAfterNewGame();
    void reportHeader_data();
    void reportHeader();
    void reportColours_data();
    void reportColours();
    void reportShow();

    void meteo_data();
    void meteo();
    void sbros_data();
    void sbros();
    void forecastShow();

    void fromMainWindow();
    void textsFit();

private:
    // A C library locale with a decimal comma, empty when none could be had.
    QByteArray commaCLocale;
    // The temporary folder lives as long as the test object, so a locale built there stays usable
    // by every test function.
    QTemporaryDir localeFolder;
};

void tst_Views::initTestCase() {
    // This registers the compiled "assets" resources before any form is built.
    Q_INIT_RESOURCE(assets);
    // Find a C library locale with a decimal comma. When none is installed, build the Russian one
    // from the system's locale sources into a folder of our own.
    auto hasComma = [](const char* name) {
        // Each candidate is tried and LC_NUMERIC is set back to "C" afterwards, so the probing
        // leaves no lasting change.
        const bool ok = std::setlocale(LC_NUMERIC, name) &&
                        std::localeconv()->decimal_point == std::string(",");
        std::setlocale(LC_NUMERIC, "C");
        return ok;
    };
    // Russian and German locales both use a decimal comma, and both spellings of UTF-8 are tried.
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "ru_RU.utf8", "de_DE.utf8"})
        if (hasComma(name)) {
            commaCLocale = name;
            return;
        }
    QProcess localedef;
    // localedef compiles the ru_RU source with the UTF-8 charmap into the test's own folder.
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), localeFolder.filePath(QStringLiteral("ru_RU.UTF-8"))});
    // If localedef is not installed, waitForStarted fails; the build may take up to 60 s. On
    // failure commaCLocale stays empty and the C-layer rows are skipped.
    if (localedef.waitForStarted() && localedef.waitForFinished(60000)) {
        // LOCPATH makes the C library look for locales in that folder, so the name is checked
        // again afterwards.
        qputenv("LOCPATH", QFile::encodeName(localeFolder.path()));
        if (hasComma("ru_RU.UTF-8")) commaCLocale = "ru_RU.UTF-8";
    }
}

void tst_Views::cleanup() {
    guitest::CancelPendingModals();
    // Any top-level window still visible fails the test that left it open.
    QVERIFY2(guitest::VisibleTopLevels().isEmpty(), "a window was left open");
}

// ---------------------------------------------------------------------------------------------
// Number texts

void tst_Views::numberText_data() {
    // digits is the number of significant digits.
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");
    // The expected texts follow printf's %g at that precision: fixed form while the decimal
    // exponent lies between -4 and digits-1, exponent form otherwise, with trailing zeros dropped.
    QTest::newRow("integer level") << 10.0f << 4 << "10";
    QTest::newRow("organics 56.6") << 56.6f << 3 << "56.6";
    QTest::newRow("half") << 0.5f << 3 << "0.5";
    QTest::newRow("level 12.5") << 12.5f << 4 << "12.5";
    QTest::newRow("level rounded to 4 digits") << 9.87654f << 4 << "9.877";
    // 1000 at 3 digits has exponent 3, which is not below 3, so it appears as "1e+03".
    QTest::newRow("organics 1000 in exponent form") << 1000.0f << 3 << "1e+03";
    QTest::newRow("inorganics with five digits") << 12345.6f << 4 << "1.235e+04";
    // 99999.9 at 4 digits rounds to 1.000e+05; exponent 5 calls for exponent form, and the zeros
    // are dropped.
    QTest::newRow("inorganics 99999.9 rounds up") << 99999.9f << 4 << "1e+05";
    QTest::newRow("999.6 rounds into exponent form") << 999.6f << 3 << "1e+03";
    // 9.996 at 3 digits rounds to 10.0, which stays in fixed form, and the trailing zero is
    // dropped.
    QTest::newRow("9.996 rounds to 10") << 9.996f << 3 << "10";
    QTest::newRow("three digits, three places") << 354.0f << 4 << "354";
    QTest::newRow("negative") << -3.25f << 3 << "-3.25";
    QTest::newRow("negative in exponent form") << -12345.6f << 3 << "-1.23e+04";
    QTest::newRow("zero") << 0.0f << 3 << "0";
    // Negative zero appears without a sign, unlike %g, which prints "-0".
    QTest::newRow("negative zero") << -0.0f << 3 << "0";
    // 0.0001 has exponent -4, the smallest that stays in fixed form; 1.234e-5, with exponent -5,
    // switches to exponent form.
    QTest::newRow("smallest fixed form") << 0.0001f << 3 << "0.0001";
    QTest::newRow("very small") << 1.234e-5f << 3 << "1.23e-05";
    QTest::newRow("very small negative") << -1.234e-5f << 4 << "-1.234e-05";
    QTest::newRow("tiny") << 1e-30f << 3 << "1e-30";
    QTest::newRow("largest float") << 3.4028235e38f << 4 << "3.403e+38";
    // The float is widened to double: its binary value shows at nine digits.
    QTest::newRow("widened to double") << 0.1f << 9 << "0.100000001";
}

void tst_Views::numberText() {
    QFETCH(float, value);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    QCOMPARE(views::NumberText(value, digits), expected);
}

void tst_Views::numberTextUnderCommaLocale_data() {
    QTest::addColumn<int>("layers");
    QTest::newRow("C library LC_NUMERIC") << int(CLayer);
    QTest::newRow("C++ global locale") << int(CppLayer);
    QTest::newRow("Qt default locale") << int(QtLayer);
    QTest::newRow("all three") << int(CLayer | CppLayer | QtLayer);
}

// Every layer is first shown to write 0.5 as "0,5" through its own interface, so that a
// locale-dependent implementation would fail here.
void tst_Views::numberTextUnderCommaLocale() {
    // Only rows that set the C layer need such a locale; the other rows run without it.
    QFETCH(int, layers);
    if ((layers & CLayer) && commaCLocale.isEmpty())
        QSKIP("no C library locale with a decimal comma is installed and localedef could not "
              "build one");

    // The current Qt and C++ locales are captured before any change; the guard restores them, and
    // resets LC_NUMERIC to "C", on every exit, a failed check included.
    const QLocale qtBefore;
    const std::locale cppBefore;
    auto restore = qScopeGuard([&] {
        std::setlocale(LC_NUMERIC, "C");
        std::locale::global(cppBefore);
        QLocale::setDefault(qtBefore);
    });
    if (layers & CLayer) {
        QVERIFY(std::setlocale(LC_NUMERIC, commaCLocale.constData()));
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
        QCOMPARE(QByteArray(buffer), QByteArray("0,5"));
    }
    if (layers & CppLayer) {
        // The std::locale takes over the facet allocated with new and deletes it when the last
        // locale using it goes away.
        std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
        std::ostringstream s;
        s << 0.5;
        QCOMPARE(s.str(), std::string("0,5"));
    }
    if (layers & QtLayer) {
        // German is a Qt locale with a decimal comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(QLocale().toString(0.5), QStringLiteral("0,5"));
    }

    // However many layers use a comma, NumberText must still write a point.
    QCOMPARE(views::NumberText(56.6f, 3), QStringLiteral("56.6"));
    QCOMPARE(views::NumberText(0.5f, 3), QStringLiteral("0.5"));
    QCOMPARE(views::NumberText(12345.6f, 4), QStringLiteral("1.235e+04"));
    QCOMPARE(views::NumberText(-1.234e-5f, 3), QStringLiteral("-1.23e-05"));

    // The report under that locale.
    GameState g = AtLimits();
    // The report's level and organics texts are checked under the same locales, using values from
    // the numberText rows.
    g.WaterLevel = 12.5f;
    g.Zones[0].Organic = 56.6f;
    TOtchetForm f(nullptr);
    f.EnsureBuilt();
    f.FillReport(g);
    QCOMPARE(f.Label7->text(), QStringLiteral("12.5 м"));
    QCOMPARE(f.Cell(0, 1)->text(), QStringLiteral("56.6"));
}

// ---------------------------------------------------------------------------------------------
// Report

void tst_Views::reportAfterNewGame() {
    GameState g;
    RecordingHost host;
    // A new game is the state shown at the start: day 1, 300 hryvnias, level 10 m.
    tarnova::NewGame(g, host);
    TOtchetForm f(nullptr);
    f.EnsureBuilt();
    f.FillReport(g);

    QCOMPARE(f.Label5->text(), QStringLiteral("1 июня"));
    QCOMPARE(f.Label6->text(), QStringLiteral("300 грн  0 коп"));
    QCOMPARE(f.Label7->text(), QStringLiteral("10 м"));
    // Each zone's texts are listed as oxygen, organics, inorganics.
    const QString texts[3][3] = {{"2", "56.6", "354"}, {"5", "41.2", "278"}, {"8", "23", "181"}};
    // Zone 1's inorganics (354 against 350) and zone 2's organics (41.2 against 40) break their
    // limits; zone 1's oxygen stands exactly at its minimum of 2 and keeps it.
    const bool red[3][3] = {{false, false, true}, {false, true, false}, {false, false, false}};
    const auto cells = Cells(f);
    for (int z = 0; z < 3; ++z)
        for (int r = 0; r < 3; ++r) {
            const QByteArray where = CellName(z, r).toLatin1();
            QVERIFY2(cells[z][r].text == texts[z][r], where.constData());
            QVERIFY2(cells[z][r].colour == (red[z][r] ? ui::clRed : ui::clBlue), where.constData());
        }
}

void tst_Views::reportHeader_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("grn");
    QTest::addColumn<int>("kop");
    QTest::addColumn<float>("level");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("levelText");
    // Day d up to 30 shows as d June, and from day 31 as d - 30 July; for example, day 61 gives 31
    // July.
    QTest::newRow("day 30") << 30 << 300 << 0 << 10.0f << "30 июня" << "300 грн  0 коп" << "10 м";
    QTest::newRow("day 31") << 31 << 300 << 0 << 10.0f << "1 июля" << "300 грн  0 коп" << "10 м";
    QTest::newRow("day 61, the calendar's end")
        << 61 << 12 << 50 << 10.0f << "31 июля" << "12 грн  50 коп" << "10 м";
    QTest::newRow("7 kopecks") << 12 << 287 << 7 << 10.0f << "12 июня" << "287 грн  7 коп" << "10 м";
    // A negative hryvnia amount with positive kopecks is printed exactly as stored.
    QTest::newRow("-1 hryvnia 75 kopecks")
        << 40 << -1 << 75 << 10.0f << "10 июля" << "-1 грн  75 коп" << "10 м";
    QTest::newRow("money exhausted") << 45 << 0 << 0 << 10.0f << "15 июля" << "0 грн  0 коп" << "10 м";
    QTest::newRow("level 12.5") << 5 << 300 << 0 << 12.5f << "5 июня" << "300 грн  0 коп" << "12.5 м";
    QTest::newRow("level to 4 digits")
        << 5 << 300 << 0 << 9.87654f << "5 июня" << "300 грн  0 коп" << "9.877 м";
}

void tst_Views::reportHeader() {
    QFETCH(int, day);
    QFETCH(int, grn);
    QFETCH(int, kop);
    QFETCH(float, level);
    GameState g = AtLimits();
    g.DayNo = day;
    g.MoneyGrn = grn;
    g.MoneyKop = kop;
    g.WaterLevel = level;
    TOtchetForm f(nullptr);
    f.EnsureBuilt();
    f.FillReport(g);
    QTEST(f.Label5->text(), "date");
    QTEST(f.Label6->text(), "money");
    QTEST(f.Label7->text(), "levelText");
    // Auto-size labels follow their texts.
    for (QLabel* l : {f.Label5, f.Label6, f.Label7}) QCOMPARE(l->size(), l->sizeHint());
}

void tst_Views::reportColours_data() {
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("row");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("text");
    const char* const quantity[3] = {"oxygen", "organics", "inorganics"};
    // The expected texts are those the limits themselves show, e.g. zone 1's inorganics limit
    // reads "350".
    const char* const limitTexts[3][3] = {{"2", "60", "350"}, {"4", "40", "300"}, {"6", "25", "220"}};
    for (int z = 0; z < 3; ++z) {
        const tarnova::LimitRow& l = tarnova::ZoneLimits[z];
        const float limits[3] = {l.MinOxygen, l.MaxOrganic, l.MaxInorganic};
        for (int r = 0; r < 3; ++r) {
            // Oxygen breaks below its minimum, the others above their maximum; the next float
            // beyond the limit still reads as the limit.
            const float beyond = std::nextafter(limits[r], r == 0 ? -INFINITY : INFINITY);
            // This gives 3 zones x 3 quantities x 2 cases = 18 rows.
            QTest::addRow("zone %d %s at limit", z + 1, quantity[r])
                << z << r << limits[r] << false << limitTexts[z][r];
            QTest::addRow("zone %d %s next float beyond", z + 1, quantity[r])
                << z << r << beyond << true << limitTexts[z][r];
        }
    }
}

void tst_Views::reportColours() {
    QFETCH(int, zone);
    QFETCH(int, row);
    QFETCH(float, value);
    QFETCH(bool, red);
    QFETCH(QString, text);
    TOtchetForm f(nullptr);
    f.EnsureBuilt();
    // A first show with every cell red: the second must repaint all nine.
    GameState broken = AtLimits();
    // Oxygen 0 lies below every zone's minimum, and 1e4 and 1e5 lie above every maximum, so all
    // nine cells start red.
    for (auto& q : broken.Zones) q = {0.0f, 1e4f, 1e5f};
    f.FillReport(broken);
    for (const auto& zoneCells : Cells(f))
        for (const CellState& c : zoneCells) QCOMPARE(c.colour, ui::clRed);

    GameState g = AtLimits();
    // The row index picks the quantity: 0 oxygen, 1 organics, 2 inorganics.
    float* values[3] = {&g.Zones[zone].Oxygen, &g.Zones[zone].Organic, &g.Zones[zone].Inorganic};
    *values[row] = value;
    f.FillReport(g);
    const auto cells = Cells(f);
    QCOMPARE(cells[zone][row].colour, red ? ui::clRed : ui::clBlue);
    QCOMPARE(cells[zone][row].text, text);
    // Only the changed cell may be red; the other eight must have returned to blue.
    for (int z = 0; z < 3; ++z)
        for (int r = 0; r < 3; ++r)
            if (z != zone || r != row)
                QVERIFY2(cells[z][r].colour == ui::clBlue, qPrintable(CellName(z, r)));
}

void tst_Views::reportShow() {
    TOtchetForm f(nullptr);
    f.EnsureBuilt();
    GameState g;
    ReportHost host(&f);
    tarnova::NewGame(g, host);
    // The host's log is cleared after NewGame, so only the calls made by ShowReport remain.
    host.calls.clear();
    // A previous show of another state leaves nothing behind.
    GameState other = AtLimits();
    // The stale state (day 45, negative money, zone 3 oxygen 0 shown red) must be fully replaced
    // when g is shown.
    other.DayNo = 45;
    other.MoneyGrn = -1;
    other.Zones[2].Oxygen = 0.0f;
    f.FillReport(other);

    bool modal = false, okFocused = false, okDefault = false;
    QString date, money, zone3Oxygen;
    QColor zone3OxygenColour;
    // The hook runs while the report is modal: it records modality, focus, the default button, two
    // texts and a cell colour, then presses Return.
    auto answered = OnNextModal([&](QWidget* w) {
        modal = w == &f && f.isModal();
        okFocused = f.focusWidget() == f.btnOk;
        okDefault = f.btnOk->isDefault();
        date = f.Label5->text();
        money = f.Label6->text();
        zone3Oxygen = f.Cell(2, 0)->text();
        zone3OxygenColour = ui::TextColour(f.Cell(2, 0));
        // Enter presses the OK button, which closes the report.
        guitest::Key(w, Qt::Key_Return);
    });
    f.ShowReport(g, host);
    QVERIFY(*answered);
    QVERIFY(modal);
    QVERIFY(!f.isVisible());
    // ShowReport makes exactly one call on the host, ShowDate.
    QCOMPARE(host.calls, QStringList{QStringLiteral("ShowDate")});
    QVERIFY2(!host.reportVisibleAtShowDate, "the date must be shown before the report opens");
    QCOMPARE(f.windowTitle(), QStringLiteral("Отчет"));
    QVERIFY(okFocused);
    QVERIFY(okDefault);
    QCOMPARE(date, QStringLiteral("1 июня"));
    QCOMPARE(money, QStringLiteral("300 грн  0 коп"));
    QCOMPARE(zone3Oxygen, QStringLiteral("8"));
    QCOMPARE(zone3OxygenColour, ui::clBlue);
}

// ---------------------------------------------------------------------------------------------
// Forecasts

void tst_Views::meteo_data() {
    QTest::addColumn<int>("decade");
    QTest::addColumn<QStringList>("texts");  // air, water, precipitation, pressure, wind
    // The temperature unit: a degree sign, a space and the Latin capital C.
    const QString deg = QStringLiteral(u"\u00B0\u0020\u0043");
    QTest::newRow("period 0") << 0 << QStringList{"25" + deg, "17" + deg, "32 мм", "708 мм", "2 м/с"};
    QTest::newRow("period 1") << 1 << QStringList{"23" + deg, "15" + deg, "15 мм", "740 мм", "4 м/с"};
    QTest::newRow("period 3") << 3 << QStringList{"25" + deg, "14" + deg, "3 мм", "737 мм", "1 м/с"};
}

void tst_Views::meteo() {
    QFETCH(int, decade);
    QFETCH(QStringList, texts);
    TMeteoForm f(nullptr);
    f.EnsureBuilt();
    // The period index chooses which forecast figures are shown.
    f.FillForecast(decade);
    const QStringList shown{f.lblAir->text(), f.lblWater->text(), f.lblOsad->text(),
                            f.lblDavl->text(), f.lblWind->text()};
    QCOMPARE(shown, texts);
    // Every label must be sized to its text.
    for (QLabel* l : {f.lblAir, f.lblWater, f.lblOsad, f.lblDavl, f.lblWind})
        QCOMPARE(l->size(), l->sizeHint());
}

void tst_Views::sbros_data() {
    QTest::addColumn<int>("decade");
    // Plant, factory, resort: volume, organics, inorganics; then the garden's volume.
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("period 0") << 0
                              << QStringList{"1200", "200", "2000", "700", "250", "1500",
                                             "1000", "300", "2000", "1000"};
    QTest::newRow("period 1") << 1
                              << QStringList{"1200", "200", "2000", "350", "250", "1500",
                                             "1000", "300", "2000", "0"};
    QTest::newRow("period 3") << 3
                              << QStringList{"1500", "200", "2000", "350", "250", "1500",
                                             "1000", "300", "1000", "600"};
}

void tst_Views::sbros() {
    QFETCH(int, decade);
    QFETCH(QStringList, texts);
    TSbrosForm f(nullptr);
    f.EnsureBuilt();
    f.FillForecast(decade);
    QStringList shown;
    for (const char* name : {"lbl11", "lbl12", "lbl13", "lbl21", "lbl22", "lbl23", "lbl31", "lbl32",
                             "lbl33", "lbl41"}) {
        shown << Text(&f, name);
        const QLabel* cell = f.findChild<QLabel*>(QLatin1String(name));
        QVERIFY(cell);
        QCOMPARE(ui::TextColour(cell), ui::clBlue);
    }
    QCOMPARE(shown, texts);
    // The garden has no organics or inorganics cells.
    QVERIFY(!f.findChild<QLabel*>(QStringLiteral("lbl42")));
    QVERIFY(!f.findChild<QLabel*>(QStringLiteral("lbl43")));
}

// Both windows open modally with the period's figures and close by their OK button; a second
// show with another period shows that period's figures.
void tst_Views::forecastShow() {
    TMeteoForm meteo(nullptr);
    meteo.EnsureBuilt();
    TSbrosForm sbros(nullptr);
    sbros.EnsureBuilt();
    // The picture must have loaded and must sit at 32,8 with size 122x68.
    QVERIFY(meteo.Image1->isValid());
    QCOMPARE(meteo.Image1->geometry(), QRect(32, 8, 122, 68));
    QCOMPARE(meteo.windowTitle(), QStringLiteral("Метеопрогноз"));
    QCOMPARE(sbros.windowTitle(), QStringLiteral("Прогноз сброса сточных вод предприятиями"));

    // Periods 0 and 3 are shown on the same two forms, so the second show must replace the first
    // one's figures.
    for (int decade : {0, 3}) {
        bool meteoModal = false, okFocused = false;
        QString wind;
        auto closedMeteo = OnNextModal([&](QWidget* w) {
            meteoModal = w == &meteo;
            okFocused = meteo.focusWidget() == meteo.btnOk;
            wind = meteo.lblWind->text();
            // The weather window is closed by a mouse click on OK, the discharge window by Return.
            QTest::mouseClick(meteo.btnOk, Qt::LeftButton);
        });
        meteo.ShowForecast(decade);
        QVERIFY(*closedMeteo);
        QVERIFY(meteoModal);
        QVERIFY(okFocused);
        QCOMPARE(wind, decade == 0 ? QStringLiteral("2 м/с") : QStringLiteral("1 м/с"));
        QVERIFY(!meteo.isVisible());

        bool sbrosModal = false;
        QString plantVolume;
        auto closedSbros = OnNextModal([&](QWidget* w) {
            sbrosModal = w == &sbros;
            plantVolume = sbros.Cell(0, 0)->text();
            guitest::Key(w, Qt::Key_Return);
        });
        sbros.ShowForecast(decade);
        QVERIFY(*closedSbros);
        QVERIFY(sbrosModal);
        QCOMPARE(plantVolume, decade == 0 ? QStringLiteral("1200") : QStringLiteral("1500"));
        QVERIFY(!sbros.isVisible());
    }
}

// ---------------------------------------------------------------------------------------------
// The windows as the main window opens them

void tst_Views::fromMainWindow() {
    guitest::WorkFolder folder;
    CreateForms();
    // The guard destroys the forms even when a check fails part of the way.
    auto destroy = qScopeGuard([] { DestroyForms(); });
    frmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmMain));
    // A game in its fourth period, on a day the main window has not shown yet.
    frmMain->Game.DayNo = 35;
    // Day 35 is 35 - 30 = 5 July. The hook reads the main window's labels while the report is
    // open, which shows they were updated before it opened.
    frmMain->Game.Decade = 3;

    QWidget* opened = nullptr;
    QString date, mainDate, mainMonth;
    auto report = OnNextModal([&](QWidget* w) {
        opened = w;
        date = OtchetForm->Label5->text();
        mainDate = frmMain->lblDate->text();
        mainMonth = frmMain->lblMonth->text();
        OtchetForm->btnOk->click();
    });
    QTest::mouseClick(frmMain->btnOtchet, Qt::LeftButton);
    QVERIFY(*report);
    QCOMPARE(opened, static_cast<QWidget*>(OtchetForm));
    QCOMPARE(date, QStringLiteral("5 июля"));
    QCOMPARE(mainDate, QStringLiteral("5"));
    QCOMPARE(mainMonth, QStringLiteral("июля"));

    QString pressure;
    auto meteo = OnNextModal([&](QWidget* w) {
        opened = w;
        pressure = MeteoForm->lblDavl->text();
        MeteoForm->btnOk->click();
    });
    QTest::mouseClick(frmMain->btnMeteo, Qt::LeftButton);
    QVERIFY(*meteo);
    QCOMPARE(opened, static_cast<QWidget*>(MeteoForm));
    // 737 mm is period 3's pressure in meteo_data, just as 600 below is period 3's garden volume
    // in sbros_data.
    QCOMPARE(pressure, QStringLiteral("737 мм"));

    QString garden;
    auto sbros = OnNextModal([&](QWidget* w) {
        opened = w;
        garden = SbrosForm->lbl41->text();
        SbrosForm->btnOk->click();
    });
    QTest::mouseClick(frmMain->btnSbros, Qt::LeftButton);
    QVERIFY(*sbros);
    QCOMPARE(opened, static_cast<QWidget*>(SbrosForm));
    QCOMPARE(garden, QStringLiteral("600"));
}

// Every text is drawn in full inside the panel, also the widest ones the game can produce.
void tst_Views::textsFit() {
    TOtchetForm report(nullptr);
    report.EnsureBuilt();
    GameState g = AtLimits();
    // These are the widest values: day 61, negative money, a level shown to 4 digits, and negative
    // exponent forms in every cell.
    g.DayNo = 61;
    g.MoneyGrn = -1;
    g.MoneyKop = 75;
    g.WaterLevel = 10.1234f;
    for (auto& q : g.Zones) q = {-1.234e-5f, -1.234e-5f, -12345.6f};
    report.FillReport(g);
    TMeteoForm meteo(nullptr);
    meteo.EnsureBuilt();
    meteo.FillForecast(0);
    TSbrosForm sbros(nullptr);
    sbros.EnsureBuilt();
    sbros.FillForecast(0);

    for (const ui::TForm* form : {static_cast<ui::TForm*>(&report), static_cast<ui::TForm*>(&meteo),
                                  static_cast<ui::TForm*>(&sbros)}) {
        const ui::TPanel* panel = form->findChild<ui::TPanel*>(QStringLiteral("Panel1"));
        QVERIFY(panel);
        // The panel must cover the whole form, so its contents rectangle is the area every label
        // has to fit in.
        QCOMPARE(panel->geometry(), form->rect());
        const QRect inside = panel->contentsRect();
        for (const QLabel* l : form->findChildren<QLabel*>()) {
            const QByteArray where = form->objectName().toLatin1() + '.' + l->objectName().toLatin1();
            QVERIFY2(!l->text().isEmpty(), where.constData());
            QVERIFY2(inside.contains(l->geometry()), where.constData());
            // This is the size the label's font needs for its whole text.
            const QSize needed = l->fontMetrics().size(0, l->text());
            const QByteArray message = where + " needs " + QByteArray::number(needed.width()) +
                                       "x" + QByteArray::number(needed.height());
            // Each label must be at least that wide and tall, so no text is clipped.
            QVERIFY2(needed.width() <= l->width() && needed.height() <= l->height(),
                     message.constData());
        }
    }
}

QTEST_MAIN(tst_Views)
#include "tst_views.moc"
