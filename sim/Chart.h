// The chart of played games: the water quality of the three zones against their limits, the water
// level and the money, day by day, drawn offscreen into a PNG, SVG or PDF file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "sim/Args.h"
#include "sim/Record.h"
#include "sim/Strategy.h"

class QPainter;

namespace tarnova {

struct ChartGame {
    std::string name;   // the strategy's file name
    GameRecord record;  // played with keepDays, so that it holds every day
    std::string label;  // what the title and the legend call it (PlayerLabel); empty: the name
};


// The most games one chart compares.
inline constexpr int MaxChartGames = int(MaxPlotted);

// The size a chart is drawn at unless told otherwise, in pixels (the PNG) or in user units (the
// SVG); DrawChart takes any size from MinPlotWidth x MinPlotHeight to MaxPlotWidth x MaxPlotHeight.
inline constexpr int ChartWidth = 1600;
inline constexpr int ChartHeight = 1200;

// No text of a chart is smaller than this, in pixels of its page, whatever the page's size: a
// chart shown on a classroom projector at 1024 x 768 is still read from the back of the room.
inline constexpr int MinTextPixels = 13;

// The colour of the marks of the July days on which a value broke its limit. Nothing else in a
// chart is painted in it.
inline constexpr QRgb PenaltyMarkRgb = qRgb(220, 0, 30);

// The colour of the n-th game's lines and legend entry, n in 0..MaxChartGames-1.
QColor GameColor(int n);

enum class ChartFormat { Unknown, Png, Svg, Pdf };

// The format by the file name's ending, ".png", ".svg" or ".pdf" in any case; Unknown for any other.
ChartFormat ChartFormatOf(std::string_view path);

// Empty when the file name ends in a chart format, else one line for the user, e.g.
// "out.jpg: a chart file name must end in .png, .svg or .pdf".
std::string ChartFormatMessage(const std::string& path);

// Sets QT_QPA_PLATFORM=offscreen, since a chart is never shown. Call it before the QApplication
// is made.
void UseOffscreenPlatform();

// Draws the games (1 to MaxChartGames) into the file `path`, laid out for a page of `size`: a PNG
// of that many pixels when it ends in ".png", an SVG of that many user units (and pixels) when it
// ends in ".svg", a PDF of one landscape A4 page, the chart scaled to fit it, when it ends in
// ".pdf". The file is written whole or not at all. Needs a QApplication. Returns an empty string
// on success, else one line for the user, e.g. "out.png: cannot write: Permission denied".
// A `format` other than Unknown is drawn whatever the name's ending (a printer's output file).
std::string DrawChart(const std::vector<ChartGame>& games, const std::string& path,
                      QSize size = QSize(ChartWidth, ChartHeight), ChartFormat format = ChartFormat::Unknown);

// Scales and moves the painter so that a chart of the size `chart` fills as much of `area` (from
// the painter's origin) as its proportions allow, in the middle: a printed page, a PDF's page.
void FitChart(QPainter& painter, QSizeF chart, QSizeF area);

// The panels of a chart. The grid holds one panel per quantity (row) and zone (column).
enum ChartQuantity { QuantityOxygen, QuantityOrganic, QuantityInorganic };
inline constexpr int GridPanel(int quantity, int zone) { return quantity * 3 + zone; }
inline constexpr int LevelPanel = 9;  // the water level, m
inline constexpr int MoneyPanel = 10;  // the money, grn
// The decisions in force day by day, as steps: what the players chose, cycle by cycle.
inline constexpr int PumpOutPanel = 11;    // m3 a day
inline constexpr int PumpInPanel = 12;     // m3 a day
inline constexpr int Aeration2Panel = 13;  // mg/l a day
inline constexpr int Aeration3Panel = 14;  // mg/l a day
inline constexpr int ChartPanelCount = 15;
inline constexpr bool IsDecisionPanel(int panel) { return panel >= PumpOutPanel; }

// One chart, laid out for a page of a given size and ready to paint; DrawChart writes it to a
// file. The geometry is in the page's coordinates, which are the PNG's pixels. The texts scale
// with the page but never below MinTextPixels, and the room for them follows their size; the
// panels share what is left. Pages from about 640 x 480 up are laid out tidily.
class ChartDrawing {
public:
    // Draws the first MaxChartGames of `games`. Needs a QApplication.
    explicit ChartDrawing(const std::vector<ChartGame>& games, QSizeF page = QSizeF(ChartWidth, ChartHeight));
    ~ChartDrawing();
    ChartDrawing(const ChartDrawing&) = delete;
    ChartDrawing& operator=(const ChartDrawing&) = delete;

    // The size it was laid out for.
    QSizeF PageSize() const;
    // The whole chart on white, as large as the page.
    QImage Render() const;
    // The whole chart onto a painter whose device is as large as the page (or that is scaled to
    // map the page onto its device).
    void Paint(QPainter& painter) const;

    // Where a panel's values are plotted.
    QRectF PlotArea(int panel) const;
    // Where the value `value` of DayNo `day` lies in a panel.
    QPointF Position(int panel, double day, double value) const;

    // The title line and the legend's entries (one per game; none for a single game).
    QString Title() const;
    QStringList LegendEntries() const;
    // The colour the chart gives game n, in the order given.
    QColor Colour(int game) const;

private:
    struct Scene;
    std::unique_ptr<Scene> scene_;
};

}  // namespace tarnova
