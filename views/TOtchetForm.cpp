// The report window.

#include "views/TOtchetForm.h"

#include "views/NumberText.h"
#include "views/ViewParts.h"
#include "ui/Accessible.h"
#include "ui/Fonts.h"

using ui::Face;
using ui::TBevel;

namespace {

// Every text of the window.
const QString Caption = QStringLiteral("Отчет");
const QString DateHead = QStringLiteral("Дата:");
const QString MoneyHead = QStringLiteral("Денежная сумма:");
const QString LevelHead = QStringLiteral("Уровень воды:");
const QString GridHead = QStringLiteral("Концентрация ингридиентов в зонах:");
const QString OxygenHead = QStringLiteral("Кислород:");
const QString OrganicHead = QStringLiteral("Органика:");
const QString InorganicHead = QStringLiteral("Неорганика:");
const QString PlantHead = QStringLiteral("Завод");
const QString FactoryHead = QStringLiteral("Фабрика");
const QString ResortHead = QStringLiteral("База отдыха");
const QString June = QStringLiteral(" июня");
const QString July = QStringLiteral(" июля");
// The two trailing spaces part the hryvnias from the kopecks; for example, 1200 and 5 read "1200
// грн  5 коп".
const QString Hryvnia = QStringLiteral(" грн  ");
const QString Kopeck = QStringLiteral(" коп");
const QString Metre = QStringLiteral(" м");
const QString PerLitre = QStringLiteral(" мг/л");

// The grid of concentrations: the cells' left edges and widths by zone, tops by quantity, and the
// significant digits each quantity is written with.
constexpr int CellLeft[3] = {112, 184, 256};
// The zones' columns start at 112, 184 and 256. The last one is 73 wide, reaching 329, inside the
// box that ends at 337. The rows' tops match the row headings at 160, 184 and 208.
constexpr int CellWidth[3] = {57, 57, 73};
constexpr int CellTop[3] = {160, 184, 208};
constexpr int CellHeight = 13;
// Oxygen and organic matter are written with three significant digits and inorganic matter with
// four, in the general format, which drops trailing zeros.
constexpr int CellDigits[3] = {3, 3, 4};

}  // namespace

TOtchetForm::TOtchetForm(QWidget* parent) : ui::TForm(parent, Caption, QSize(356, 284)) {
    setObjectName(QStringLiteral("OtchetForm"));
}

void TOtchetForm::BuildContent() {
    Panel1 = new ui::TPanel(this, ui::TPanel::Bevel::Raised, ui::TPanel::Bevel::Lowered);
    // The panel is the same size as the form given in the constructor, so it fills the window.
    Panel1->setGeometry(0, 0, 356, 284);

    const QFont head = ui::Font(Face::Impact, 16);
    const QFont value = ui::Font(Face::ArialBlack, 16);
    const QFont grid = ui::Font(Face::MsSansSerif, 11, true);
    using views::AutoLabel;

    Label1 = AutoLabel(Panel1, "Label1", DateHead, {16, 16}, head, ui::clNavy);
    Label2 = AutoLabel(Panel1, "Label2", MoneyHead, {16, 40}, head, ui::clNavy);
    Label3 = AutoLabel(Panel1, "Label3", LevelHead, {16, 64}, head, ui::clNavy);
    Label4 = AutoLabel(Panel1, "Label4", GridHead, {16, 104}, head, ui::clNavy);
    // The value labels stay empty until FillReport. They stand at x 200 on the rows of the date,
    // money and level headings.
    Label5 = AutoLabel(Panel1, "Label5", QString(), {200, 16}, value, ui::clBlack);
    Label6 = AutoLabel(Panel1, "Label6", QString(), {200, 40}, value, ui::clBlack);
    Label7 = AutoLabel(Panel1, "Label7", QString(), {200, 64}, value, ui::clBlack);

    btnOk = ui::OkButton(Panel1);
    btnOk->setGeometry(144, 240, 75, 25);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &TOtchetForm::accept);

    // The raised box encloses the whole grid, from y 128 to 225, just above the OK button at 240.
    Bevel1 = views::PlaceBevel(Panel1, "Bevel1", TBevel::Shape::Box, TBevel::Style::Raised,
                        QRect(16, 128, 321, 97));
    Label8 = AutoLabel(Panel1, "Label8", OxygenHead, {24, 160}, grid, ui::clBlack);
    Label9 = AutoLabel(Panel1, "Label9", OrganicHead, {24, 184}, grid, ui::clBlack);
    Label10 = AutoLabel(Panel1, "Label10", InorganicHead, {24, 208}, grid, ui::clBlack);
    Label11 = AutoLabel(Panel1, "Label11", PlantHead, {120, 136}, grid, ui::clBlack);
    Label12 = AutoLabel(Panel1, "Label12", FactoryHead, {184, 136}, grid, ui::clBlack);
    Label13 = AutoLabel(Panel1, "Label13", ResortHead, {256, 136}, grid, ui::clBlack);
    const auto line = TBevel::Style::Lowered;
    // The horizontal lines run under the column heads and between the rows. The vertical lines at
    // 104, 176 and 248 divide the row heads from the zones' columns.
    Bevel2 = views::PlaceBevel(Panel1, "Bevel2", TBevel::Shape::TopLine, line, QRect(16, 152, 321, 9));
    Bevel3 = views::PlaceBevel(Panel1, "Bevel3", TBevel::Shape::LeftLine, line, QRect(104, 128, 17, 97));
    Bevel4 = views::PlaceBevel(Panel1, "Bevel4", TBevel::Shape::LeftLine, line, QRect(176, 128, 17, 97));
    Bevel5 = views::PlaceBevel(Panel1, "Bevel5", TBevel::Shape::LeftLine, line, QRect(248, 128, 17, 97));
    Bevel6 = views::PlaceBevel(Panel1, "Bevel6", TBevel::Shape::TopLine, line, QRect(15, 176, 321, 9));
    Bevel7 = views::PlaceBevel(Panel1, "Bevel7", TBevel::Shape::TopLine, line, QRect(15, 200, 321, 9));

    // The cells are indexed as cells[zone][row]: the zone picks the column by CellLeft and the row
    // picks the quantity by CellTop, as FillReport reads them.
    cells = views::MakeCellGrid(Panel1, CellLeft, CellWidth, CellTop, CellHeight, grid, ui::clBlue);

    // Every heading is tied to what it heads: the grid's title to the grid, the row and column
    // heads to the first cell of theirs (each cell's own name says its row and column). A screen
    // reader then says the window's description as it opens, not a loose heading.
    ui::TieLabel(Label4, Bevel1);
    // The row heads are given first and the column heads second, in the order of the cells' rows
    // and zones.
    views::TieGridHeads({Label8, Label9, Label10}, {Label11, Label12, Label13}, cells);
}

void TOtchetForm::FillReport(const tarnova::GameState& g) {
    // The labels and cells are null until built, so the report builds its content before writing
    // into it.
    EnsureBuilt();
    using views::NumberText;
    // A date falls in June unless DateOf marks it as July; for example, day 5 with july set reads
    // "5 июля".
    const tarnova::CalendarDate date = tarnova::DateOf(g.DayNo);
    const QString dateText = QString::number(date.day) + (date.july ? July : June);
    const QString moneyText = QString::number(g.MoneyGrn) + Hryvnia + QString::number(g.MoneyKop) + Kopeck;
    // The water level keeps four significant digits; for example, 3.5 reads "3.5 м".
    const QString levelText = NumberText(g.WaterLevel, 4) + Metre;
    views::FitValue(Label1, Label5, dateText);
    views::FitValue(Label2, Label6, moneyText);
    views::FitValue(Label3, Label7, levelText);

    // The colours follow the very tests by which a July day earns a penalty point. A screen
    // reader hears the same verdict in words, with the limit.
    const QLabel* const rowHeads[3] = {Label8, Label9, Label10};
    const QLabel* const zoneHeads[3] = {Label11, Label12, Label13};
    QStringList breaches;
    for (int zone = 0; zone < 3; ++zone) {
        const tarnova::ZoneQuality& q = g.Zones[zone];
        // The limits are taken per zone by the same index as the zone's measurements.
        const tarnova::LimitRow& limit = tarnova::ZoneLimits[zone];
        const float values[3] = {q.Oxygen, q.Organic, q.Inorganic};
        const float limits[3] = {limit.MinOxygen, limit.MaxOrganic, limit.MaxInorganic};
        const bool broken[3] = {tarnova::OxygenBreaks(q.Oxygen, limit),
                                tarnova::OrganicBreaks(q.Organic, limit),
                                tarnova::InorganicBreaks(q.Inorganic, limit)};
        QString texts[3];
        // Each text is made once, so the cell and the spoken line show the same digits.
        for (int row = 0; row < 3; ++row) texts[row] = NumberText(values[row], CellDigits[row]);
        for (int row = 0; row < 3; ++row) {
            // The colour is set on every fill, not only on a breach, so a cell that was red in an
            // earlier report turns blue again once its value is back within the limit.
            ui::SetTextColour(cells[zone][row], broken[row] ? ui::clRed : ui::clBlue);
            cells[zone][row]->setText(texts[row]);
            // Oxygen has a least value, the other two a greatest.
            const QString verdict = row == 0 ? (broken[row] ? QStringLiteral("ниже предела ")
                                                            : QStringLiteral("не ниже предела "))
                                             : (broken[row] ? QStringLiteral("выше предела ")
                                                            : QStringLiteral("не выше предела "));
            const QString what = ui::HeadWord(rowHeads[row]) + QStringLiteral(", зона ") +
                                 zoneHeads[zone]->text();
            // The limit is written with the same number of digits as the value it is compared
            // with.
            const QString limitText = NumberText(limits[row], CellDigits[row]);
            // The verdict strings end in a space, so the limit follows them directly, as in "…:
            // 4.5 мг/л, ниже предела 6".
            const QString spoken = what + QStringLiteral(": ") + texts[row] + PerLitre +
                                   QStringLiteral(", ") + verdict + limitText;
            ui::Describe(cells[zone][row], spoken);
            // Only broken limits are kept, in zone order and within a zone in row order.
            if (broken[row]) breaches << spoken;
        }
    }

    // What a screen reader says as the report opens: the date, the money, the level and every
    // broken limit.
    QString summary = Label1->text() + QLatin1Char(' ') + dateText + QStringLiteral(". ") +
                      Label2->text() + QLatin1Char(' ') + moneyText + QStringLiteral(". ") +
                      Label3->text() + QLatin1Char(' ') + levelText + QStringLiteral(". ");
    // With no breach the summary ends in one sentence saying every limit is kept. Otherwise it
    // lists the breaches joined by semicolons and closes with a full stop.
    summary += breaches.isEmpty() ? QStringLiteral("Все пределы соблюдены.")
                                  : QStringLiteral("Нарушены пределы: ") +
                                        breaches.join(QStringLiteral("; ")) + QLatin1Char('.');
    setAccessibleDescription(summary);
}

void TOtchetForm::ShowReport(const tarnova::GameState& g, tarnova::GameHost& host) {
    // The host is told first, then the report is filled before the modal run, so the window opens
    // with its figures and description already in place.
    host.ShowDate();
    FillReport(g);
    ShowModal();
}
