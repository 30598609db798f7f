// The search for the best strategy, run in the background: a progress bar with the time, the games
// a second and the best found so far, and a stop that keeps that best.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include <QWidget>

#include "sim/Search.h"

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

public slots:
    void Start();
    void Stop();  // the search ends soon after, with the best it found

signals:
    void Finished(const tarnova::SearchResult& result);

private:
    void ShowProgress(const tarnova::SearchProgress& progress);
    void Done(const tarnova::SearchResult& result);

    QSpinBox* seconds_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* status_ = nullptr;
    unsigned threads_ = 0;  // 0: one per core
    std::atomic<bool> interrupt_{false};
    std::thread worker_;
    std::uint64_t seed_ = 1;
};

}  // namespace lab
