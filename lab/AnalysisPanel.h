// The analysis of one game in the background: for each cycle, the best still within reach before
// and after its decisions. A progress bar in per cent and a stop; the window answers meanwhile.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include <QString>
#include <QWidget>

#include "sim/Analysis.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace lab {

class AnalysisPanel : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisPanel(QWidget* parent = nullptr);
    ~AnalysisPanel() override;  // stops an analysis under way and waits for it

    // The game the button analyses, `name` saying whose and which; none when `ready` is false.
    void SetGame(const std::vector<tarnova::Decisions>& decisions, const QString& name, bool ready);
    bool CanStart() const;
    bool Running() const { return worker_.joinable(); }

    // The games all the searches of an analysis try together, and the threads they share.
    void SetGames(std::uint64_t games) { games_ = games; }
    void SetThreads(unsigned threads) { threads_ = threads; }

    // The last analysis finished (or stopped), and the game it was of.
    const tarnova::Analysis& Result() const { return result_; }
    const QString& ResultName() const { return resultName_; }
    QString Status() const;

public slots:
    void Start();
    void Stop();  // the analysis ends soon after, with what its searches found so far

signals:
    void Finished();
    // Whether Start() would start an analysis now, for the menu's action.
    void CanStartChanged(bool can);

private:
    void ShowProgress(double done);
    void Done(tarnova::Analysis analysis);
    void UpdateButtons();

    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<tarnova::Decisions> decisions_;
    QString name_;
    bool ready_ = false;
    QString runningName_;
    std::uint64_t games_ = tarnova::AnalysisOptions{}.games;
    unsigned threads_ = 0;  // 0: one per core
    std::atomic<bool> interrupt_{false};
    std::thread worker_;
    tarnova::Analysis result_;
    QString resultName_;
};

}  // namespace lab
