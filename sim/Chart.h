// The chart of played games: the water quality of the three zones against their limits, the water
// level and the money, day by day, drawn offscreen into a PNG or an SVG file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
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
    std::string label;  // what the title and the legend call it; empty: the name
};

// What a chart calls a strategy: the player's full name or login from a record's header, or else
// the file's name without its folders and ".txt".
std::string ChartLabel(const std::string& file, const RecordHeader& header);

// The most games one chart compares.
inline constexpr int MaxChartGames = int(MaxPlotted);

// The size of a chart in pixels (the PNG) or in user units (the SVG).
inline constexpr int ChartWidth = 1600;
inline constexpr int ChartHeight = 1200;

// The colour of the marks of the July days on which a value broke its limit. Nothing else in a
// chart is painted in it.
inline constexpr QRgb PenaltyMarkRgb = qRgb(220, 0, 30);

// The colour of the n-th game's lines and legend entry, n in 0..MaxChartGames-1.
QColor GameColor(int n);

enum class ChartFormat { Unknown, Png, Svg };

// The format by the file name's ending, ".png" or ".svg" in any case; Unknown for any other.
ChartFormat ChartFormatOf(std::string_view path);

// Empty when the file name ends in a chart format, else one line for the user, e.g.
// "out.jpg: a chart file name must end in .png or .svg".
std::string ChartFormatMessage(const std::string& path);

// Sets QT_QPA_PLATFORM=offscreen, since a chart is never shown. Call it before the QApplication
// is made.
void UseOffscreenPlatform();

// Draws the games (1 to MaxChartGames) into the file `path`: an SVG when it ends in ".svg", a
// PNG of ChartWidth x ChartHeight when it ends in ".png". The file is written whole or not at
// all. Needs a QApplication. Returns an empty string on success, else one line for the user, e.g.
// "out.png: cannot write: Permission denied".
std::string DrawChart(const std::vector<ChartGame>& games, const std::string& path);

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

// One chart, laid out and ready to paint; DrawChart writes it to a file. The geometry is in the
// chart's own coordinates, which are the PNG's pixels.
class ChartDrawing {
public:
    // Draws the first MaxChartGames of `games`. Needs a QApplication.
    explicit ChartDrawing(const std::vector<ChartGame>& games);
    ~ChartDrawing();
    ChartDrawing(const ChartDrawing&) = delete;
    ChartDrawing& operator=(const ChartDrawing&) = delete;

    // The whole chart on white, ChartWidth x ChartHeight.
    QImage Render() const;
    // The whole chart onto a painter whose device is ChartWidth x ChartHeight.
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
