// A chart in the window, drawn at the size of its place: laid out anew once the size has stopped
// changing (meanwhile the last layout, scaled to fit), never on a page smaller than the least it
// is laid out on (a smaller place shows it scaled down); where there is nothing to draw, its hint.
#pragma once

#include <QSize>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

class QPainter;

namespace lab {

class PageView : public QWidget {
    Q_OBJECT
public:
    PageView(QSize leastPage, QWidget* parent = nullptr);

protected:
    // Makes the drawing for a page of this size, or none, and says what it shows (or the hint) as
    // the accessible description.
    virtual void MakeDrawing(QSizeF page) = 0;
    // The page of the drawing made; empty with none.
    virtual QSizeF DrawnPage() const = 0;
    virtual void PaintPage(QPainter& painter) const = 0;

    // A new drawing at the present size, at once.
    void Relayout();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSizeF PageFor(QSize size) const;

    QSize leastPage_;
    QTimer relayout_;
};

}  // namespace lab
