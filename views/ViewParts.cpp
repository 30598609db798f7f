// Building blocks of the information windows.

#include "views/ViewParts.h"

#include "ui/Accessible.h"

#include <vector>


namespace views {

QLabel* AutoLabel(QWidget* parent, const char* name, const QString& text, QPoint pos,
                  const QFont& font, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ui::SetTextColour(label, colour);
    label->move(pos);
    // The font is set first because adjustSize measures the text in the label's current font, so
    // the label's size comes out right for that font.
    FitText(label, text);
    return label;
}

void FitText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

// The screen reader name is the heading's text, a space, then the value: heading "Дата:" with "1
// июня" gives "Дата: 1 июня".
void FitValue(QLabel* heading, QLabel* value, const QString& text) {
    FitText(value, text);
    ui::TieLabel(heading, value);
    ui::Describe(value, heading->text() + QLatin1Char(' ') + text);
}

// Each list may hold at most three heads, because the grid is three by three. Row heads tie to
// column 0's cells and column heads to row 0's cells, so a heading names the first cell of its
// line.
void TieGridHeads(std::initializer_list<QLabel*> rows, std::initializer_list<QLabel*> columns,
                  const CellGrid& cells) {
    const std::vector<QLabel*> rowHeads(rows), columnHeads(columns);
    for (std::size_t row = 0; row < rowHeads.size(); ++row) ui::TieLabel(rowHeads[row], cells[0][row]);
    for (std::size_t column = 0; column < columnHeads.size(); ++column)
        ui::TieLabel(columnHeads[column], cells[column][0]);
    // Only FigureLabel cells take both headings; other cells are skipped by the cast. CellLabel
    // always makes FigureLabels.
    for (std::size_t column = 0; column < columnHeads.size(); ++column)
        for (std::size_t row = 0; row < rowHeads.size(); ++row)
            if (auto* figure = qobject_cast<ui::FigureLabel*>(cells[column][row]))
                figure->SetHeadings({rowHeads[row], columnHeads[column]});
}

QLabel* CellLabel(QWidget* parent, const char* name, QRect rect, const QFont& font,
                  const QColor& colour) {
    auto* label = new ui::FigureLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ui::SetTextColour(label, colour);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(rect);
    return label;
}

// Cell [c][r] sits at (left[c], top[r]) with width[c]; in the forecast window, column 1, row 2
// lands at (240, 120), 65 by 13, named "lbl23". Only the first three entries of each array are
// read.
CellGrid MakeCellGrid(QWidget* parent, const int left[3], const int width[3], const int top[3],
                      int height, const QFont& font, const QColor& colour) {
    CellGrid cells{};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            cells[column][row] = CellLabel(parent, CellName[column][row],
                                           QRect(left[column], top[row], width[column], height),
                                           font, colour);
    return cells;
}

ui::TBevel* PlaceBevel(QWidget* parent, const char* name, ui::TBevel::Shape shape,
                       ui::TBevel::Style style, QRect r) {
    auto* b = new ui::TBevel(parent, shape, style);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    return b;
}

}  // namespace views
