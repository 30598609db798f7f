// Text that stays readable under any palette the desktop gives the program.
#pragma once

#include <QColor>

class QWidget;

namespace ui {

// The least contrast between a text and its background that the windows allow under a palette
// other than their own: WCAG 2.1, level AA.
inline constexpr double MinContrast = 4.5;

// The contrast ratio of two colours as WCAG 2.1 defines it, from 1 (the same) to 21 (black and
// white).
double ContrastRatio(const QColor& a, const QColor& b);

// The contrast a colour that had to be changed is given, where the background allows it: WCAG 2.1,
// level AAA, with room to spare over MinContrast for the players who chose a high-contrast
// palette.
inline constexpr double AdaptedContrast = 7.0;

// `designed` itself when it stands out from `background` by MinContrast or more; otherwise the
// colour mixed from it towards white (on a dark background) or black (on a light one) just far
// enough to reach `target`, so that red stays reddish and blue bluish. Where no colour reaches
// `target`, white or black, whichever stands out more: never below 4.58:1 on any background.
QColor ReadableOn(const QColor& designed, const QColor& background,
                  double target = AdaptedContrast);

// True while the program shows the palette its windows were drawn for: the style's own, as a
// desktop without a theme of its own gives it. Then every colour is kept exactly as designed.
bool DesignPalette();

// The colour that the background behind `w` is painted in: the one declared for it (a text drawn
// over a picture, which no palette changes), the base of a text box, else the window colour of
// the nearest widget that paints its own background (the window, at the latest).
QColor BackgroundBehind(const QWidget* w);

// Declares the colour behind a text that is drawn over a picture.
void SetBackgroundBehind(QWidget* w, const QColor& colour);

}  // namespace ui
