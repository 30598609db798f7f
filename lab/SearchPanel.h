// The search for the best strategy, run in the background: what it must keep (a clean lake all
// summer, a margin below the limits, pumping in whole steps), a progress bar with the time, the
// games a second and the best found so far, and a stop that keeps that best.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include <QWidget>

#include "sim/Search.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace lab {

class SearchPanel : public QWidget {
    Q_OBJECT
public:
    explicit SearchPanel(QWidget* parent = nullptr);
    ~SearchPanel() override;  // stops a search under way and waits for it

    bool Running() const { return worker_.joinable(); }
    void SetSeconds(int seconds);
    void SetThreads(unsigned threads) { threads_ = threads; }
    // Ends the search after this many games in all as well (0: by the time only), so that the
    // same options give the same strategy.
    void SetGames(std::uint64_t games) { games_ = games; }
    // What the strategies must keep, as the controls beside the button set it.
    void SetKeeps(bool clean, double margin, int step);
    // The status line under the progress bar.
    QString Status() const;

public slots:
    void Start();
    void Stop();  // the search ends soon after, with the best it found

signals:
    void Finished(const tarnova::SearchResult& result);

private:
    void ShowProgress(const tarnova::SearchProgress& progress);
    void Done(const tarnova::SearchResult& result);

    void EnableOptions(bool enabled);

    QSpinBox* seconds_ = nullptr;
    QCheckBox* clean_ = nullptr;
    QDoubleSpinBox* margin_ = nullptr;
    QSpinBox* step_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* status_ = nullptr;
    unsigned threads_ = 0;  // 0: one per core
    std::uint64_t games_ = 0;
    std::atomic<bool> interrupt_{false};
    std::thread worker_;
    std::uint64_t seed_ = 1;
};

}  // namespace lab
