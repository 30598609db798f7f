// Contrast of text against its background.

#include "ui/Contrast.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>

#include <cmath>

namespace ui {

namespace {

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double Luminance(const QColor& c) {
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        // The sRGB curve: channel 128 gives 0.502, then ((0.502 + 0.055) / 1.055)^2.4 ≈ 0.216.
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

QColor Mix(const QColor& from, const QColor& to, double t) {
    const QColor a = from.toRgb(), b = to.toRgb();
    // Linear per channel in sRGB, with t = 0 giving `from` and t = 1 giving `to`; alpha is
    // dropped. Red mixed halfway to white gives (255, 128, 128), since 127.5 rounds up.
    const auto channel = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // Larger over smaller, so the order of arguments does not matter. White on black gives 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& designed, const QColor& background, double target) {
    // Checks against MinContrast, not `target`: a designed colour at 5:1 is kept unchanged even
    // when the target is 7.
    if (ContrastRatio(designed, background) >= MinContrast) return designed;
    // Towards whichever end stands out more from the background; one of them always reaches 4.58.
    const QColor end = ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background)
                           ? QColor(Qt::white)
                           : QColor(Qt::black);
    // Steps of one hundredth. The first mix that reaches `target` wins, which keeps as much of the
    // designed hue as possible; if none does, the end itself is returned.
    for (int step = 1; step <= 100; ++step) {
        const QColor c = Mix(designed, end, step / 100.0);
        if (ContrastRatio(c, background) >= target) return c;
    }
    return end;
}

bool DesignPalette() {
    return QApplication::palette() == QApplication::style()->standardPalette();
}

namespace {
const char* const DeclaredBackground = "tarnova-background";
}  // namespace

void SetBackgroundBehind(QWidget* w, const QColor& colour) {
    w->setProperty(DeclaredBackground, colour);
}

QColor BackgroundBehind(const QWidget* w) {
    // A declared colour wins over everything below it, even for a text box.
    if (const QVariant declared = w->property(DeclaredBackground); declared.isValid())
        return declared.value<QColor>();
    if (qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QLineEdit*>(w))
        return w->palette().color(QPalette::Base);
    // Starts at `w` itself and climbs until a window or a widget that fills its own background.
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->isWindow() || p->autoFillBackground())
            return p->palette().color(p->backgroundRole());
    return w->palette().color(QPalette::Window);
}

}  // namespace ui
