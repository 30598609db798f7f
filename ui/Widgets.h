// Small widgets the windows are built from: bevels, vector pictures and glyph buttons.
#pragma once

#include <QIcon>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace ui {

// A bevel: a box, a frame or a single line, lowered or raised.
class TBevel : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Box, Frame, TopLine, LeftLine };
    enum class Style { Lowered, Raised };
    TBevel(QWidget* parent, Shape shape, Style style);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Shape shape_;
    Style style_;
};

// A panel: an optional sunken border, then an outer and an inner bevel, each raised, lowered or
// absent and `bevelWidth` pixels wide. Children are placed relative to its top-left corner;
// contentsRect() is the room inside the border and the bevels.
class TPanel : public QWidget {
    Q_OBJECT
public:
    enum class Bevel { None, Raised, Lowered };
    TPanel(QWidget* parent, Bevel outer, Bevel inner, int bevelWidth = 2, bool border = true);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Bevel outer_, inner_;
    int bevelWidth_;
    bool border_;
};

// A vector picture from the resources, stretched to the widget without keeping its proportions
// and drawn at the screen's own resolution. The file is read when the picture is first painted
// (or asked whether it is valid), not when the window is built.
class TSvgImage : public QWidget {
    Q_OBJECT
public:
    TSvgImage(QWidget* parent, const QString& resource);
    bool isValid() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString resource;
};

// A window icon drawn from a vector picture by Qt's SVG icon engine when the window system asks
// for it, offered at 16, 24, 32, 48, 64 and 128 pixels.
QIcon WindowIcon(const QString& resource);

// An icon of two frames, normal and disabled, drawn from two vector pictures at `size` for the
// device pixel ratio of the screen it is shown on, when it is first painted there. Every icon of
// the same pictures and size shares the drawn frames.
QIcon GlyphIcon(const QString& normal, const QString& disabled, QSize size);

// A push button with a glyph beside its caption.
QPushButton* GlyphButton(QWidget* parent, const QString& caption, const QString& glyph,
                         QSize glyphSize = QSize(18, 18));

// The two standard button kinds: OK with the green check mark, "Отмена" with the red cross.
QPushButton* OkButton(QWidget* parent);
QPushButton* CancelButton(QWidget* parent);

// A flat speed button with a 16 x 16 glyph and a hint; it never takes the keyboard focus.
QToolButton* SpeedButton(QWidget* parent, const QString& glyph, const QString& hint);

// Sets the colour a widget's text is drawn in: the window text of a label or a button, the text
// of a text box (which draws it on its base colour).
void SetTextColour(QWidget* w, const QColor& colour);
QColor TextColour(const QWidget* w);

// Gives a check box or a track bar a dotted focus mark, which the application's style does not
// draw for them.
void ShowFocusMark(QWidget* w);

}  // namespace ui
