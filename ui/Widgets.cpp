// Small widgets the windows are built from.

#include "ui/Widgets.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QApplication>
#include <QLineEdit>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include "ui/Accessible.h"
#include "ui/Contrast.h"

namespace ui {

// ---------------------------------------------------------------------------------------------
// TBevel

TBevel::TBevel(QWidget* parent, Shape shape, Style style)
    : QWidget(parent), shape_(shape), style_(style) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor shadow(128, 128, 128), light(255, 255, 255);
    const QColor first = style_ == Style::Lowered ? shadow : light;   // top and left
    const QColor second = style_ == Style::Lowered ? light : shadow;  // bottom and right
    const int w = width(), h = height();
    switch (shape_) {
    case Shape::Box:
        p.setPen(first);
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 0, 0, h - 1);
        p.setPen(second);
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        break;
    case Shape::Frame:
        // Two rectangles, one pixel apart: an etched frame.
        p.setPen(first);
        p.drawRect(0, 0, w - 2, h - 2);
        p.setPen(second);
        p.drawRect(1, 1, w - 2, h - 2);
        break;
    case Shape::TopLine:
        p.setPen(first);
        p.drawLine(0, 0, w - 1, 0);
        p.setPen(second);
        p.drawLine(0, 1, w - 1, 1);
        break;
    case Shape::LeftLine:
        p.setPen(first);
        p.drawLine(0, 0, 0, h - 1);
        p.setPen(second);
        p.drawLine(1, 0, 1, h - 1);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// TPanel

namespace {

// Draws `width` nested one-pixel outlines, one colour on the top and left edges and the other on
// the bottom and right, and shrinks `r` to what lies inside them.
void Frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width) {
    for (int i = 0; i < width; ++i) {
        p.setPen(topLeft);
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        p.setPen(bottomRight);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
}

}  // namespace

TPanel::TPanel(QWidget* parent, Bevel outer, Bevel inner, int bevelWidth, bool border)
    : QWidget(parent), outer_(outer), inner_(inner), bevelWidth_(bevelWidth), border_(border) {
    setObjectName(QStringLiteral("Panel1"));
    // What the border and the bevels take, so that contentsRect() is the room inside them.
    const int edge = (border_ ? 2 : 0) + (outer_ != Bevel::None ? bevelWidth_ : 0) +
                     (inner_ != Bevel::None ? bevelWidth_ : 0);
    setContentsMargins(edge, edge, edge, edge);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor white(255, 255, 255), shadow(128, 128, 128), darkShadow(64, 64, 64);
    QRect r = rect();
    if (border_) {  // a sunken edge of two pixels
        Frame3D(p, r, shadow, white, 1);
        Frame3D(p, r, darkShadow, palette().color(QPalette::Midlight), 1);
    }
    for (Bevel b : {outer_, inner_}) {
        if (b == Bevel::Raised) Frame3D(p, r, white, shadow, bevelWidth_);
        if (b == Bevel::Lowered) Frame3D(p, r, shadow, white, bevelWidth_);
    }
}

// ---------------------------------------------------------------------------------------------
// Vector pictures

namespace {

// The vector picture in a resource file, read on the first request and shared by every picture
// and glyph that draws it; it belongs to the application object and bears the resource's name.
// It is drawn stretched to the target, without keeping its proportions.
QSvgRenderer* SharedSvg(const QString& resource) {
    QObject* app = QCoreApplication::instance();
    if (auto* r = app->findChild<QSvgRenderer*>(resource, Qt::FindDirectChildrenOnly)) return r;
    auto* r = new QSvgRenderer(resource, app);
    r->setObjectName(resource);
    r->setAspectRatioMode(Qt::IgnoreAspectRatio);
    return r;
}

}  // namespace

TSvgImage::TSvgImage(QWidget* parent, const QString& resource)
    : QWidget(parent), resource(resource) {
    InstallAccessibleFactory();  // a picture answers screen readers as one
}

bool TSvgImage::isValid() const { return SharedSvg(resource)->isValid(); }

void TSvgImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    SharedSvg(resource)->render(&p, QRectF(rect()));
}

// ---------------------------------------------------------------------------------------------
// Glyphs and buttons

namespace {

// A picture drawn over the whole of a transparent pixmap of `pixels` device pixels.
QPixmap RenderSvg(const QString& resource, QSize pixels) {
    QPixmap pm(pixels);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    SharedSvg(resource)->render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    p.end();
    return pm;
}

// The two frames of a glyph, each drawn at the glyph's size for the device pixel ratio it is
// first asked for, and kept in the pixmap cache for every icon with the same pictures. It answers
// like an icon made of those pixmaps: never larger than the glyph, shrunk to fit a smaller
// request, and the active and selected looks made by the style from the normal frame.
class GlyphEngine : public QIconEngine {
public:
    GlyphEngine(const QString& normal, const QString& disabled, QSize size)
        : normal(normal), disabled(disabled), glyph(size) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (glyph.width() <= size.width() && glyph.height() <= size.height()) return glyph;
        return glyph.scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        const QString& file = mode == QIcon::Disabled ? disabled : normal;
        const QSize pixels = (QSizeF(glyph) * scale).toSize();
        const QString key = QStringLiteral("tarnova-glyph:%1:%2x%3")
                                .arg(file)
                                .arg(pixels.width())
                                .arg(pixels.height());
        QPixmap pm;
        if (!QPixmapCache::find(key, &pm)) {
            pm = RenderSvg(file, pixels);
            QPixmapCache::insert(key, pm);
        }
        if (mode == QIcon::Active || mode == QIcon::Selected) {
            QStyleOption opt(0);
            opt.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pm, &opt);
            if (!generated.isNull()) pm = generated;
        }
        if (pm.width() > size.width() || pm.height() > size.height())
            pm = pm.scaled(pm.size().scaled(size, Qt::KeepAspectRatio), Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation);
        return pm;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {glyph}; }
    QString key() const override { return QStringLiteral("tarnova-glyph"); }
    QIconEngine* clone() const override { return new GlyphEngine(*this); }
    bool isNull() override { return glyph.isEmpty(); }

private:
    QString normal, disabled;
    QSize glyph;
};

// A window icon: Qt's SVG icon engine draws the picture, on request; this one only lists the
// sizes that window systems are offered (an engine icon lists none, and X11 then takes only
// 16, 32, 64 and 128 pixels).
class WindowIconEngine : public QIconEngine {
public:
    explicit WindowIconEngine(const QString& resource) : drawn(resource) {}

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return drawn.actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return drawn.pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return drawn.pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        drawn.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};
    }
    QString key() const override { return QStringLiteral("tarnova-window-icon"); }
    QIconEngine* clone() const override { return new WindowIconEngine(*this); }
    bool isNull() override { return drawn.isNull(); }

private:
    QIcon drawn;
};

}  // namespace

QIcon WindowIcon(const QString& resource) { return QIcon(new WindowIconEngine(resource)); }

QIcon GlyphIcon(const QString& normal, const QString& disabled, QSize size) {
    return QIcon(new GlyphEngine(normal, disabled, size));
}

QPushButton* GlyphButton(QWidget* parent, const QString& caption, const QString& glyph,
                         QSize glyphSize) {
    auto* b = new QPushButton(caption, parent);
    const QString base = QStringLiteral(":/assets/") + glyph;
    b->setIcon(GlyphIcon(base + QStringLiteral(".svg"), base + QStringLiteral("_disabled.svg"),
                         glyphSize));
    b->setIconSize(glyphSize);
    return b;
}

QPushButton* OkButton(QWidget* parent) {
    auto* b = GlyphButton(parent, QStringLiteral("OK"), QStringLiteral("ok"));
    b->setObjectName(QStringLiteral("btnOk"));
    return b;
}

QPushButton* CancelButton(QWidget* parent) {
    auto* b = GlyphButton(parent, QStringLiteral("Отмена"), QStringLiteral("cancel"));
    b->setObjectName(QStringLiteral("btnCancel"));
    return b;
}

QToolButton* SpeedButton(QWidget* parent, const QString& glyph, const QString& hint) {
    auto* b = new QToolButton(parent);
    const QString base = QStringLiteral(":/assets/") + glyph;
    b->setIcon(GlyphIcon(base + QStringLiteral(".svg"), base + QStringLiteral("_disabled.svg"),
                         QSize(16, 16)));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// ---------------------------------------------------------------------------------------------
// Focus marks

namespace {

// Draws a dotted rectangle around a check box's caption and around a track bar while they have
// the keyboard focus, as the game's windows expect; everything else as the application's style.
class FocusMarkStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_CheckBox && (option->state & State_HasFocus))
            DrawDotted(painter, subElementRect(SE_CheckBoxFocusRect, option, widget));
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_Slider && (option->state & State_HasFocus))
            DrawDotted(painter, option->rect.adjusted(0, 0, -1, -1));
    }

private:
    static void DrawDotted(QPainter* painter, const QRect& r) {
        painter->save();
        QPen pen(Qt::black, 1, Qt::CustomDashLine);
        pen.setDashPattern({1, 1});
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r);
        painter->restore();
    }
};

}  // namespace

namespace {

// The palette role a widget draws its text in: text boxes draw it on their base colour.
QPalette::ColorRole TextRole(const QWidget* w) {
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QLineEdit*>(w)
               ? QPalette::Text
               : QPalette::WindowText;
}


// The colour a widget's text was designed in; the colour it is drawn in follows from it and from
// the palette (see SetTextColour).
const char* const DesignedColour = "tarnova-designed-colour";

// Draws the text in its designed colour on the game's own palette, and in the nearest readable
// colour on any other.
void DrawTextReadably(QWidget* w) {
    const QColor designed = w->property(DesignedColour).value<QColor>();
    QColor wanted = designed;
    if (!DesignPalette()) {
        const QColor background = BackgroundBehind(w);
        // Black, grey or white was meant as plain text: the palette's own text colour, when that
        // reads on this background. A colour that means something (navy headings, the red and
        // blue of the limits) keeps its hue, lightened or darkened as far as it must be.
        const QColor plain = QApplication::palette().color(TextRole(w));
        if (designed.hsvSaturation() == 0 && ContrastRatio(plain, background) >= MinContrast)
            wanted = plain;
        else
            wanted = ReadableOn(designed, background);
    }
    if (w->palette().color(TextRole(w)) == wanted && w->palette().isBrushSet(QPalette::Active, TextRole(w)))
        return;
    QPalette pal = w->palette();
    pal.setColor(TextRole(w), wanted);
    w->setPalette(pal);
}

// Looks at the text colour again whenever a widget's palette changes: when the desktop's palette
// changes, or the window's background.
class ReadableText : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::PaletteChange)
            if (auto* w = qobject_cast<QWidget*>(watched)) DrawTextReadably(w);
        return false;
    }
};

}  // namespace

void SetTextColour(QWidget* w, const QColor& colour) {
    static QPointer<ReadableText> watcher;
    if (!watcher) watcher = new ReadableText(qApp);
    if (!w->property(DesignedColour).isValid()) w->installEventFilter(watcher);
    w->setProperty(DesignedColour, colour);
    DrawTextReadably(w);
}

QColor TextColour(const QWidget* w) { return w->palette().color(TextRole(w)); }

void ShowFocusMark(QWidget* w) {
    // One style for all such controls, over the application's own; it lives with the application.
    static QPointer<QStyle> style;
    if (!style) {
        style = new FocusMarkStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    w->setStyle(style);
}

}  // namespace ui
