// The tab of a game's analysis.

#include "lab/AnalysisView.h"

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "sim/Strategy.h"

namespace lab {

namespace {

QString Dates(int first, int last) { return QString::fromStdString(tarnova::DatesText(first, last)); }

// "5, 168.75 грн": a grade and the money left.
QString ReachText(const tarnova::Reachable& r) {
    return QStringLiteral("%1, %2 грн").arg(r.grade).arg(QString::fromStdString(tarnova::GrnText(r.kopecks)));
}

// A line of decisions as a strategy file writes it: "4431 4068 1 1 3".
QString DecisionsText(const tarnova::Decisions& d) { return QString::fromStdString(tarnova::DecisionsLine(d)); }

// The same in words, for a tooltip and a screen reader.
QString DecisionsWords(const tarnova::Decisions& d) {
    return QStringLiteral("откачка %1 м³, подкачка %2 м³, аэрация в зоне 2: %3, в зоне 3: %4, цикл %5 дн.")
        .arg(d[tarnova::DecPumpOut])
        .arg(d[tarnova::DecPumpIn])
        .arg(d[tarnova::DecAerationZone2])
        .arg(d[tarnova::DecAerationZone3])
        .arg(d[tarnova::DecCycleLength]);
}

// The tint of a row whose cycle lost a grade: the red of the charts' marks, light.
const QColor BlunderTint(255, 222, 225);

}  // namespace

// ---------------------------------------------------------------------------------------------

AnalysisChartView::AnalysisChartView(QWidget* parent) : PageView(QSize(MinPageWidth, MinPageHeight), parent) {
    setMinimumSize(320, 200);
    setAccessibleName(QStringLiteral("График анализа решений"));
    Relayout();
}

AnalysisChartView::~AnalysisChartView() = default;

void AnalysisChartView::SetAnalysis(const tarnova::Analysis* analysis) {
    shown_ = analysis != nullptr;
    // The analysis is copied, so the chart does not depend on the caller's object living on. A
    // null pointer leaves an empty analysis with shown_ false.
    analysis_ = analysis ? *analysis : tarnova::Analysis{};
    Relayout();
}

void AnalysisChartView::MakeDrawing(QSizeF page) {
    // The old chart is dropped first, so none remains when there is nothing to show or no cycle to
    // draw.
    drawing_.reset();
    // A chart is made only for an analysis that is shown and has at least one cycle; otherwise
    // drawing_ stays null and the description below asks for a game.
    if (shown_ && !analysis_.cycles.empty()) drawing_ = std::make_unique<tarnova::AnalysisChart>(analysis_, page);
    setAccessibleDescription(drawing_ ? drawing_->Description()
                                      : QStringLiteral("Выберите в таблице одну игру и нажмите «Анализ решений»"));
}

// With no drawing, the page size is empty.
QSizeF AnalysisChartView::DrawnPage() const { return drawing_ ? drawing_->PageSize() : QSizeF(); }

void AnalysisChartView::PaintPage(QPainter& painter) const { drawing_->Paint(painter); }

// ---------------------------------------------------------------------------------------------

const QString AnalysisView::BlunderMark = QStringLiteral("⚠");

AnalysisView::AnalysisView(QWidget* parent) : QWidget(parent) {
    heading_ = new QLabel(QStringLiteral("Анализа ещё нет: выберите в таблице игр одну сыгранную игру и нажмите "
                                         "«Анализ решений»."),
                          this);
    heading_->setWordWrap(true);
    heading_->setTextFormat(Qt::PlainText);  // players' names and file names are never markup
    heading_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    chart_ = new AnalysisChartView(this);
    // The column count comes from the Column enum, and every list below is indexed by those
    // columns.
    table_ = new QTableWidget(0, ColumnCount, this);
    table_->setAccessibleName(QStringLiteral("Решения по циклам"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    // Headings and tips must follow the Column enum's order and count, eleven each, since the loop
    // below reads them by column index up to ColumnCount.
    const QStringList headings{QStringLiteral("№ цикла"),      QStringLiteral("Даты"),
                               QStringLiteral("Откачка, м³"),  QStringLiteral("Подкачка, м³"),
                               QStringLiteral("Аэрация 2"),    QStringLiteral("Аэрация 3"),
                               QStringLiteral("Цикл, дн."),    QStringLiteral("Лучшее до"),
                               QStringLiteral("Лучшее после"), QStringLiteral("Потеря"),
                               QStringLiteral("Лучшее решение")};
    const QStringList tips{
        QStringLiteral("Номер цикла; знак ⚠ — цикл, решения которого стоили оценки"),
        QStringLiteral("Первый и последний дни цикла"),
        QStringLiteral("Откачка загрязнённой воды в день"),
        QStringLiteral("Подкачка чистой воды в зону 1 в день"),
        QStringLiteral("Аэрация в зоне 2"),
        QStringLiteral("Аэрация в зоне 3"),
        QStringLiteral("Длительность цикла"),
        QStringLiteral("Лучшая оценка и деньги, ещё достижимые перед решениями цикла"),
        QStringLiteral("Лучшая оценка и деньги, достижимые после решений цикла"),
        QStringLiteral("Сколько оценки и денег стоили решения цикла"),
        QStringLiteral("Решение, с которым лучшая игра продолжалась бы с начала цикла: откачка, подкачка, "
                       "аэрация 2, аэрация 3, длительность — как в файле стратегии")};
    for (int column = 0; column < ColumnCount; ++column) {
        auto* item = new QTableWidgetItem(headings[column]);
        item->setToolTip(tips[column]);
        table_->setHorizontalHeaderItem(column, item);
    }

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(chart_);
    split->addWidget(table_);
    // Neither pane can be collapsed to nothing, and equal stretch factors share any extra height
    // between chart and table evenly.
    split->setChildrenCollapsible(false);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    // Only the splitter takes extra height; the heading keeps the height its wrapped text needs.
    layout->addWidget(split, 1);
}

QString AnalysisView::Heading() const { return heading_->text(); }

void AnalysisView::Show(const tarnova::Analysis& analysis, const QString& name) {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QStringList lost;
    // Every cycle that lost a grade is listed with its dates, for example "3 (dates)", to name
    // them in the heading.
    for (const tarnova::CycleCost& c : analysis.cycles)
        if (c.blunder()) lost << QStringLiteral("%1 (%2)").arg(c.cycle).arg(Dates(c.firstDay, c.lastDay));
    // The two-argument arg replaces %1 and %2 in one pass, so a "%2" inside the game's name is
    // left as it is, not replaced.
    QString heading = QStringLiteral("Анализ решений: %1. Сыграно: %2.").arg(name, ReachText(analysis.played));
    heading += lost.isEmpty() ? QStringLiteral(" Ни один цикл не потерял оценку.")
                              : QStringLiteral(" Оценку потеряли циклы: %1.").arg(lost.join(QStringLiteral(", ")));
    // The count is cast to qulonglong for QLocale's overload and grouped by Russian rules; the
    // seconds get one decimal with the Russian separator.
    heading += QStringLiteral(" Поиск проверил %1 игр за %2 с.")
                   .arg(russian.toString(qulonglong(analysis.games)))
                   .arg(russian.toString(analysis.seconds, 'f', 1));
    if (analysis.interrupted)
        heading += QStringLiteral(" Анализ остановлен досрочно: поиск не закончен, цифры неточны.");
    heading_->setText(heading);
    chart_->SetAnalysis(&analysis);

    // clearContents deletes the old items and setRowCount gives one row per cycle; all cells are
    // made anew for each Show.
    table_->clearContents();
    table_->setRowCount(int(analysis.cycles.size()));
    for (int row = 0; row < int(analysis.cycles.size()); ++row) {
        const tarnova::CycleCost& c = analysis.cycles[std::size_t(row)];
        const bool blunder = c.blunder();
        // The cells are built in the Column order: cycle, dates, each decision value, before,
        // after, loss, better. The loop below reads cells[column] up to ColumnCount, so this needs
        // exactly ColumnCount entries, which holds when a Decisions has five values.
        QStringList cells{blunder ? BlunderMark + QStringLiteral(" %1").arg(c.cycle) : QString::number(c.cycle),
                          Dates(c.firstDay, c.lastDay)};
        for (std::int32_t value : c.decisions) cells << QString::number(value);
        cells << ReachText(c.before) << ReachText(c.after)
              << QStringLiteral("%1, %2 грн").arg(c.lostGrade).arg(QString::fromStdString(tarnova::GrnText(c.lostKopecks)))
              << (blunder ? DecisionsText(c.better()) : QString());
        // One tooltip per row, put on each of its cells. It gives the better decision in words for
        // a blunder and the played one otherwise.
        const QString tip = blunder ? QStringLiteral("Цикл %1 потерял оценку: лучше было бы %2")
                                          .arg(c.cycle)
                                          .arg(DecisionsWords(c.better()))
                                    : QStringLiteral("Цикл %1: %2").arg(c.cycle).arg(DecisionsWords(c.decisions));
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // Dates and the decisions line are left-aligned text; every numeric column is aligned
            // right.
            if (column != DatesColumn && column != BetterColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setToolTip(tip);
            if (blunder) {
                item->setBackground(BlunderTint);
                // The text is fixed dark on the fixed light tint, so it stays readable whatever
                // the palette's own text colour is.
                item->setForeground(QColor(30, 30, 30));
                // In a blunder row, the cycle number, the loss and the better decision are set
                // bold.
                if (column == CycleColumn || column == LostColumn || column == BetterColumn) {
                    QFont bold = table_->font();
                    bold.setBold(true);
                    item->setFont(bold);
                }
            }
            table_->setItem(row, column, item);
        }
    }
    // Columns are sized after all rows are filled, so the widest cell sets each width; the last
    // column still stretches.
    table_->resizeColumnsToContents();
}

}  // namespace lab
