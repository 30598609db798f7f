// The class at a glance: how many of the games shown ended with each grade, as a small bar chart.
#pragma once

#include <array>

#include <QWidget>

class QAbstractItemModel;

namespace lab {

class GradeBars : public QWidget {
    Q_OBJECT
public:
    explicit GradeBars(QWidget* parent = nullptr);

    // Counts the grades in the rows of `games` (a model whose source is a GamesModel).
    void Count(const QAbstractItemModel& games);

    // The bars, from grade 5 down to 2, then the games that the points ended early.
    static constexpr int BarCount = 5;
    const std::array<int, BarCount>& Counts() const { return counts_; }
    // The same in words, as a screen reader says it.
    QString Text() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<int, BarCount> counts_{};
};

}  // namespace lab
