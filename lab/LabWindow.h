// The teacher's lab: the class's games in a table, the grades at a glance, the chart of the games
// selected, the exports, the search for the best strategy, and the analysis of one game's decisions.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include <QMainWindow>
#include <QStringList>

#include "lab/ClassGames.h"
#include "sim/Search.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QTabWidget;
class QTableView;
class QThread;

namespace lab {

class AnalysisPanel;
class AnalysisView;
class ChartView;
class GamesFilter;
class GamesModel;
class GradeBars;
class SearchPanel;

class LabWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit LabWindow(QWidget* parent = nullptr);
    ~LabWindow() override;

    // Reads the games of these folders in the background, in place of those shown; Loaded() follows.
    void OpenFolders(const QStringList& folders);
    // The folders a new window opens: the last ones opened, or this computer's player's records.
    static QStringList StartFolders();
    QStringList Folders() const { return folders_; }

    GamesModel& Model() { return *model_; }
    GamesFilter& Filter() { return *filter_; }
    QTableView& Table() { return *table_; }
    ChartView& Chart() { return *chart_; }
    GradeBars& Bars() { return *bars_; }
    SearchPanel& Search() { return *search_; }
    AnalysisPanel& Analyser() { return *analysis_; }
    AnalysisView& AnalysisTab() { return *analysisView_; }
    QTabWidget& Tabs() { return *tabs_; }
    bool Loading() const { return loader_ != nullptr; }

    // The games of the rows selected, in the table's order: at most MaxChartGames of those that
    // were played.
    std::vector<int> ChartedRows() const;

    // The exports, to the files the teacher chose; an empty string on success, else the message.
    QString SaveTable(const QString& path) const;
    QString SaveChart(const QString& path, QSize size) const;
    QString SaveFoundStrategy(const QString& path) const;
    // The chart of the games selected onto the printer's page.
    QString Print(QPrinter& printer) const;

    // The player's own records when nothing was opened before:
    // ${XDG_DATA_HOME:-~/.local/share}/tarnova/games.
    static QString OwnGamesFolder();

signals:
    void Loaded();
    void ChartShown();

private slots:
    void ChooseFolder(bool add);
    void Reload();
    void ShowChart();
    void ApplyFilter();
    void FoundStrategy(const tarnova::SearchResult& result);
    void ShowAnalysis();

private:
    void BuildMenus();
    // The game the analysis would take: the one row selected, when it was played.
    void UpdateAnalysisGame();
    void LoadDone(std::vector<LabGame> games);
    void UpdateStatus();
    void Remember();
    void FillRecentMenu();
    // Asks where to save, with `ending` added to a name typed without it and the overwrite asked
    // about; empty when the teacher cancels.
    QString AskSavePath(const QString& title, const QString& name, const QString& filter, const QString& ending);
    // Saves through `save` to a place the teacher chooses, and says how it went.
    void Export(const QString& title, const QString& name, const QString& filter, const QString& ending,
                const std::function<QString(const QString&)>& save, const QString& done);
    // Why nothing may be written at `path`: a place inside a folder the lab reads. Empty if none.
    QString InsideReadFolders(const QString& path) const;
    void PrintChart();
    void Complain(const QString& message);

    GamesModel* model_ = nullptr;
    GamesFilter* filter_ = nullptr;
    QTableView* table_ = nullptr;
    ChartView* chart_ = nullptr;
    GradeBars* bars_ = nullptr;
    SearchPanel* search_ = nullptr;
    AnalysisPanel* analysis_ = nullptr;
    AnalysisView* analysisView_ = nullptr;
    QLabel* foldersLabel_ = nullptr;
    QWidget* tablePanel_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLineEdit* player_ = nullptr;
    QCheckBox* byDate_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QMenu* recent_ = nullptr;
    QAction* saveStrategy_ = nullptr;
    QList<QAction*> chartActions_;

    QStringList folders_;
    QThread* loader_ = nullptr;
    std::atomic<bool> stopLoading_{false};
    bool reloadWaiting_ = false;
    std::vector<LabGame> found_;        // the search's games, kept when the folders are read again
    tarnova::SearchResult lastFound_;
    std::uint64_t lastSeed_ = 0;
};

}  // namespace lab
