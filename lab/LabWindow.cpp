// The teacher's lab window.

#include "lab/LabWindow.h"

#include <algorithm>
#include <map>
#include <set>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTabWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include "lab/AnalysisPanel.h"
#include "lab/AnalysisView.h"
#include "lab/ChartView.h"
#include "lab/GamesFilter.h"
#include "lab/GamesModel.h"
#include "lab/GradeBars.h"
#include "lab/Messages.h"
#include "lab/SearchPanel.h"
#include "lab/TeacherGuide.h"
#include "sim/Output.h"
#include "sim/Workbook.h"

namespace lab {

namespace {

// A classroom projector's screen, for which a chart is exported.
constexpr int ProjectorWidth = 1024, ProjectorHeight = 768;

// How many folders the menu of recent ones lists.
constexpr int RecentCount = 8;

// Each call opens the same per-user INI file, so values written through one call are read back by
// the next.
QSettings Settings() {
    // The usual per-user place: ~/.config/tarnova/tarnova-lab.ini.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tarnova"),
                     QStringLiteral("tarnova-lab"));
}

// Where the exports go unless the teacher chooses otherwise: never into the class's folders.
QString ExportFolder() {
    // The documents folder can be missing or unset on a bare account; the home folder then takes
    // its place.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

}  // namespace

// Data flows model → filter → table: GamesModel holds every file read, GamesFilter picks and
// orders rows, and the table shows the filter, so table rows must be mapped back to the model
// before use.
LabWindow::LabWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Тарнова — лаборатория учителя"));
    model_ = new GamesModel(this);
    filter_ = new GamesFilter(this);
    filter_->setSourceModel(model_);

    // The filters.
    player_ = new QLineEdit(this);
    player_->setPlaceholderText(QStringLiteral("часть имени, логина или компьютера"));
    player_->setClearButtonEnabled(true);
    auto* playerLabel = new QLabel(QStringLiteral("&Игрок:"), this);
    playerLabel->setBuddy(player_);
    byDate_ = new QCheckBox(QStringLiteral("&Дата с"), this);
    from_ = new QDateEdit(this);
    to_ = new QDateEdit(this);
    for (QDateEdit* edit : {from_, to_}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // The date boxes stay disabled until the checkbox turns the date filter on; ApplyFilter
        // enables them with it.
        edit->setDate(QDate::currentDate());
        edit->setEnabled(false);
    }
    from_->setAccessibleName(QStringLiteral("Дата с"));
    to_->setAccessibleName(QStringLiteral("Дата по"));
    auto* toLabel = new QLabel(QStringLiteral("по"), this);
    toLabel->setBuddy(to_);
    auto* filters = new QHBoxLayout;
    filters->addWidget(playerLabel);
    filters->addWidget(player_, 1);
    filters->addSpacing(12);
    filters->addWidget(byDate_);
    filters->addWidget(from_);
    filters->addWidget(toLabel);
    filters->addWidget(to_);
    connect(player_, &QLineEdit::textChanged, this, &LabWindow::ApplyFilter);
    connect(byDate_, &QCheckBox::toggled, this, &LabWindow::ApplyFilter);
    connect(from_, &QDateEdit::dateChanged, this, &LabWindow::ApplyFilter);
    connect(to_, &QDateEdit::dateChanged, this, &LabWindow::ApplyFilter);

    // The table.
    table_ = new QTableView(this);
    table_->setModel(filter_);
    table_->setSortingEnabled(true);
    // Newest games first at the start; rows with no date sort after the dated ones, whichever way
    // the column is sorted.
    table_->sortByColumn(GamesModel::FinishedColumn, Qt::DescendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    // Column widths from the first rows only: measuring ten thousand would hold the window up.
    table_->horizontalHeader()->setResizeContentsPrecision(200);
    table_->setAccessibleName(QStringLiteral("Игры класса"));
    // The selection model exists only once the table has a model, so this connection must come
    // after setModel.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &LabWindow::ShowChart);
    // The chart lists the games in the table's order, sorted anew.
    connect(filter_, &QSortFilterProxyModel::layoutChanged, this, &LabWindow::ShowChart);

    bars_ = new GradeBars(this);
    search_ = new SearchPanel(this);
    connect(search_, &SearchPanel::Finished, this, &LabWindow::FoundStrategy);
    analysis_ = new AnalysisPanel(this);
    connect(analysis_, &AnalysisPanel::Finished, this, &LabWindow::ShowAnalysis);
    foldersLabel_ = new QLabel(this);
    foldersLabel_->setWordWrap(true);
    foldersLabel_->setTextFormat(Qt::PlainText);  // folder names are never markup
    foldersLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* left = new QWidget(this);
    // Kept so other methods can tell whether the table tab is the one showing.
    tablePanel_ = left;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(foldersLabel_);
    leftLayout->addLayout(filters);
    leftLayout->addWidget(bars_);
    leftLayout->addWidget(table_, 1);
    leftLayout->addWidget(search_);
    leftLayout->addSpacing(6);
    leftLayout->addWidget(analysis_);

    // The table and the chart each have the whole window, as a projector needs: one tab each.
    chart_ = new ChartView(this);
    tabs_ = new QTabWidget(this);
    tabs_->addTab(left, QStringLiteral("&Таблица игр"));
    tabs_->addTab(chart_, QStringLiteral("&График"));
    // A finished analysis stays until the next one, whatever is selected meanwhile.
    analysisView_ = new AnalysisView(this);
    tabs_->addTab(analysisView_, QStringLiteral("&Анализ"));
    tabs_->setDocumentMode(true);
    setCentralWidget(tabs_);
    // Enter or a double click on a game shows the chart of the games selected.
    connect(table_, &QTableView::activated, this, [this] { tabs_->setCurrentWidget(chart_); });

    // Menus come last: their actions refer to the search and analysis panels, the chart and the
    // table, which must already exist.
    BuildMenus();
    statusBar()->showMessage(QStringLiteral("Откройте папку с записями игр: Файл → Открыть папку…"));
    resize(1280, 800);
}

LabWindow::~LabWindow() {
    // A reading under way is told to stop, and the window waits for the file it is reading.
    stopLoading_ = true;
    // loader_ is null when no reading runs; wait() returns once LoadGames sees stopLoading_ and
    // returns, so the thread never writes into a destroyed window.
    if (loader_) {
        loader_->wait();
        delete loader_;
    }
}

// Builds the File, View, Search and Help menus; chart and strategy actions start disabled and are
// enabled by ShowChart and FoundStrategy.
void LabWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    QAction* open = file->addAction(QStringLiteral("&Открыть папку…"), this, [this] { ChooseFolder(false); });
    open->setShortcut(QKeySequence::Open);
    file->addAction(QStringLiteral("&Добавить папку…"), this, [this] { ChooseFolder(true); });
    recent_ = file->addMenu(QStringLiteral("&Недавние папки"));
    QAction* reload = file->addAction(QStringLiteral("О&бновить"), this, &LabWindow::Reload);
    reload->setShortcut(QKeySequence::Refresh);
    file->addSeparator();
    // Every export goes through Export: ask a path, call the saver, then show its error or the
    // done message with the path.
    QAction* table = file->addAction(QStringLiteral("Сохранить &таблицу (XLSX)…"), this, [this] {
        Export(QStringLiteral("Сохранить таблицу"), QStringLiteral("игры.xlsx"), QStringLiteral("Книга XLSX (*.xlsx)"),
               QStringLiteral(".xlsx"), [this](const QString& path) { return SaveTable(path); },
               QStringLiteral("Таблица сохранена: %1"));
    });
    table->setShortcut(QKeySequence::Save);
    QMenu* chart = file->addMenu(QStringLiteral("Сохранить &график"));
    const auto ExportChart = [this](const QString& filter, const QString& ending, QSize size) {
        Export(QStringLiteral("Сохранить график"), QStringLiteral("график") + ending, filter, ending,
               [this, size](const QString& path) { return SaveChart(path, size); }, QStringLiteral("График сохранён: %1"));
    };
    // Every chart action is collected in chartActions_ so that ShowChart can enable them all
    // together once at least one game is charted.
    chartActions_ << chart->addAction(QStringLiteral("PNG для проектора (1024 × 768)…"), this, [ExportChart] {
        ExportChart(QStringLiteral("PNG (*.png)"), QStringLiteral(".png"), QSize(ProjectorWidth, ProjectorHeight));
    });
    // constLast is the action just added, the projector PNG.
    chartActions_.constLast()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    chartActions_ << chart->addAction(QStringLiteral("PNG (1600 × 1200)…"), this, [ExportChart] {
        ExportChart(QStringLiteral("PNG (*.png)"), QStringLiteral(".png"), QSize(tarnova::ChartWidth, tarnova::ChartHeight));
    });
    chartActions_ << chart->addAction(QStringLiteral("SVG…"), this, [ExportChart] {
        ExportChart(QStringLiteral("SVG (*.svg)"), QStringLiteral(".svg"), QSize(tarnova::ChartWidth, tarnova::ChartHeight));
    });
    chartActions_ << chart->addAction(QStringLiteral("PDF…"), this, [ExportChart] {
        ExportChart(QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf"), QSize(tarnova::ChartWidth, tarnova::ChartHeight));
    });
    QAction* print = file->addAction(QStringLiteral("&Печать графика…"), this, &LabWindow::PrintChart);
    print->setShortcut(QKeySequence::Print);
    chartActions_ << print;
    saveStrategy_ = file->addAction(QStringLiteral("Сохранить найденную &стратегию…"), this, [this] {
        Export(QStringLiteral("Сохранить найденную стратегию"), QStringLiteral("лучшая-стратегия.txt"),
               QStringLiteral("Стратегия (*.txt)"), QStringLiteral(".txt"),
               [this](const QString& path) { return SaveFoundStrategy(path); }, QStringLiteral("Стратегия сохранена: %1"));
    });
    // No strategy exists until a search finishes; FoundStrategy enables this.
    saveStrategy_->setEnabled(false);
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("В&ыход"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);
    for (QAction* action : chartActions_) action->setEnabled(false);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&Вид"));
    QAction* showTable = view->addAction(QStringLiteral("&Таблица игр"), this, [this] {
        tabs_->setCurrentWidget(tablePanel_);
        table_->setFocus();
    });
    showTable->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    QAction* showChart = view->addAction(QStringLiteral("&График"), this, [this] {
        tabs_->setCurrentWidget(chart_);
        chart_->setFocus();
    });
    showChart->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    QAction* showAnalysis = view->addAction(QStringLiteral("&Анализ"), this, [this] {
        tabs_->setCurrentWidget(analysisView_);
        analysisView_->setFocus();
    });
    showAnalysis->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_3));

    // Sorting by keyboard too: a column chosen again turns the order round.
    QMenu* sort = view->addMenu(QStringLiteral("&Сортировать по"));
    // The menu names come from the model's headers, so they always match the column titles.
    for (int column = 0; column < GamesModel::ColumnCount; ++column)
        sort->addAction(model_->headerData(column, Qt::Horizontal).toString(), this, [this, column] {
            const QHeaderView* header = table_->horizontalHeader();
            const bool again = header->sortIndicatorSection() == column;
            // Choosing the column already sorted ascending turns it descending; any other choice
            // sorts ascending. At the start the table is sorted by date descending, so choosing
            // the date gives ascending first.
            table_->sortByColumn(column, again && header->sortIndicatorOrder() == Qt::AscendingOrder
                                             ? Qt::DescendingOrder
                                             : Qt::AscendingOrder);
        });

    QMenu* search = menuBar()->addMenu(QStringLiteral("&Поиск"));
    QAction* start = search->addAction(QStringLiteral("&Найти лучшую стратегию"), search_, &SearchPanel::Start);
    start->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    QAction* stop = search->addAction(QStringLiteral("&Остановить поиск"), search_, &SearchPanel::Stop);
    stop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period));
    search->addSeparator();
    QAction* analyse = search->addAction(QStringLiteral("&Анализ решений"), analysis_, &AnalysisPanel::Start);
    analyse->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    analyse->setEnabled(analysis_->CanStart());
    connect(analysis_, &AnalysisPanel::CanStartChanged, analyse, &QAction::setEnabled);
    search->addAction(QStringLiteral("Остановить ана&лиз"), analysis_, &AnalysisPanel::Stop);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Справка"));
    QAction* guide = help->addAction(QStringLiteral("&Руководство учителя"), this, [this] { ShowTeacherGuide(this); });
    guide->setShortcut(QKeySequence::HelpContents);
    help->addAction(QStringLiteral("&О программе"), this, [this] {
        QMessageBox::about(this, QStringLiteral("О программе"),
                           QStringLiteral("<p><b>Тарнова — лаборатория учителя</b>, версия %1</p>"
                                          "<p>Игры класса, их графики и лучшая стратегия.</p>")
                               .arg(QStringLiteral(TARNOVA_VERSION)));
    });
    FillRecentMenu();
}

// XDG_DATA_HOME counts only when it is an absolute path; unset or relative, it falls back to
// ~/.local/share, giving ~/.local/share/tarnova/games.
QString LabWindow::OwnGamesFolder() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!data.startsWith(QLatin1Char('/'))) data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/tarnova/games");
}

// The folders saved at the last opening win; empty entries are dropped, and an empty list falls
// back to the game's own folder, and only when that folder exists.
QStringList LabWindow::StartFolders() {
    QStringList folders = Settings().value(QStringLiteral("folders")).toStringList();
    folders.removeAll(QString());
    if (!folders.isEmpty()) return folders;
    if (QFileInfo(OwnGamesFolder()).isDir()) return {OwnGamesFolder()};
    return {};
}

// Opening replaces the list of folders, adding keeps it; a folder already listed is not added
// twice, and a cancelled dialog changes nothing.
void LabWindow::ChooseFolder(bool add) {
    const QString start = folders_.isEmpty() ? QDir::homePath() : folders_.constLast();
    const QString folder = QFileDialog::getExistingDirectory(
        this, add ? QStringLiteral("Добавить папку с записями игр") : QStringLiteral("Открыть папку с записями игр"),
        start);
    if (folder.isEmpty()) return;
    QStringList folders = add ? folders_ : QStringList();
    if (!folders.contains(folder)) folders << folder;
    OpenFolders(folders);
}

// Paths are made absolute and duplicates dropped before anything is saved or read, so "class" and
// "./class" count as one folder.
void LabWindow::OpenFolders(const QStringList& folders) {
    // Remembered and shown as full paths, whatever the current folder of a later start.
    folders_.clear();
    for (const QString& folder : folders)
        if (!folder.isEmpty() && !folders_.contains(QFileInfo(folder).absoluteFilePath()))
            folders_ << QFileInfo(folder).absoluteFilePath();
    // The folders are saved before reading starts, so they are remembered even if the reading is
    // stopped.
    Remember();
    foldersLabel_->setText(folders_.isEmpty() ? QStringLiteral("Папка не открыта")
                                              : QStringLiteral("Папки: ") + folders_.join(QStringLiteral("; ")));
    // Only one reading runs at a time. Opening folder B while A is still being read lets A finish,
    // discards its games, and then reads folders_, which by then lists B.
    if (loader_) {
        reloadWaiting_ = true;  // read again once the reading under way ends
        return;
    }
    statusBar()->showMessage(QStringLiteral("Игры читаются…"));
    // The list is shared by the thread and the finished handler; the thread fills it, and the
    // handler reads it only after the thread has ended.
    auto games = std::make_shared<std::vector<LabGame>>();
    const QStringList reading = folders_;
    // Reads a copy of the folders, so changes to folders_ during the reading do not reach the
    // thread.
    loader_ = QThread::create([this, games, reading] { *games = LoadGames(reading, &stopLoading_); });
    connect(loader_, &QThread::finished, this, [this, games] {
        // The thread object cannot be deleted inside its own finished signal, so it is deleted
        // later; loader_ is cleared at once so a new reading may start.
        loader_->deleteLater();
        loader_ = nullptr;
        if (reloadWaiting_) {
            reloadWaiting_ = false;
            OpenFolders(folders_);
            return;
        }
        LoadDone(std::move(*games));
    });
    loader_->start(QThread::LowPriority);
}

void LabWindow::Reload() { OpenFolders(folders_); }

// Games found by the search are appended again, so a reload or a newly opened folder keeps them in
// the table.
void LabWindow::LoadDone(std::vector<LabGame> games) {
    for (const LabGame& game : found_) games.push_back(game);
    model_->SetGames(std::move(games));
    // The date filter spans the games' dates until the teacher narrows it.
    QDate first, last;
    for (const LabGame& game : model_->Games()) {
        const QDate date = game.finished.date();
        if (!date.isValid()) continue;
        if (!first.isValid() || date < first) first = date;
        if (!last.isValid() || date > last) last = date;
    }
    // The range follows the loaded games only while the date filter is off, so a range the teacher
    // chose survives a reload; signals are blocked so that moving the first date cannot filter on
    // a half-set range.
    if (first.isValid() && !byDate_->isChecked()) {
        const QSignalBlocker blockFrom(from_), blockTo(to_);
        from_->setDate(first);
        to_->setDate(last);
    }
    // Fitting the columns to their contents drops the stretch of the last column, so it is set
    // again.
    table_->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    ApplyFilter();
    ShowChart();  // the reset cleared the selection without a word
    // The keyboard goes to the table, where the games are chosen.
    if (tabs_->currentWidget() == tablePanel_) table_->setFocus();
    emit Loaded();
}

// Called on every change to a filter box; it also recounts the grade bars over the rows now shown
// and refreshes the status.
void LabWindow::ApplyFilter() {
    from_->setEnabled(byDate_->isChecked());
    to_->setEnabled(byDate_->isChecked());
    filter_->SetPlayer(player_->text());
    // If the end date is earlier than the start, the range shrinks to the start day alone instead
    // of showing nothing.
    if (byDate_->isChecked())
        filter_->SetDates(from_->date(), std::max(from_->date(), to_->date()));
    else
        filter_->ClearDates();
    bars_->Count(*filter_);
    UpdateStatus();
}

void LabWindow::UpdateStatus() {
    int unread = 0;
    // Unread files are counted over every file read, not only those the filters show.
    for (const LabGame& game : model_->Games()) unread += game.played() ? 0 : 1;
    QString text = QStringLiteral("Файлов: %1, показано: %2").arg(model_->rowCount()).arg(filter_->rowCount());
    if (unread > 0) text += QStringLiteral(", не прочитано: %1").arg(unread);
    statusBar()->showMessage(text);
}

// Each current folder is moved to the front of the recent list in turn. With recent [X, A] and
// folders [A, B], A gives [A, X], then B gives [B, A, X]; the list is then cut to RecentCount.
void LabWindow::Remember() {
    QSettings settings = Settings();
    settings.setValue(QStringLiteral("folders"), folders_);
    QStringList recent = settings.value(QStringLiteral("recent")).toStringList();
    for (const QString& folder : folders_) {
        recent.removeAll(folder);
        recent.prepend(folder);
    }
    while (recent.size() > RecentCount) recent.removeLast();
    settings.setValue(QStringLiteral("recent"), recent);
    FillRecentMenu();
}

// Rebuilt from the settings each time; choosing a recent folder opens it alone, replacing the
// folders open.
void LabWindow::FillRecentMenu() {
    recent_->clear();
    const QStringList recent = Settings().value(QStringLiteral("recent")).toStringList();
    for (const QString& folder : recent)
        recent_->addAction(folder, this, [this, folder] { OpenFolders({folder}); });
    recent_->setEnabled(!recent.isEmpty());
}

// Selected rows are taken in the table's order, top to bottom, then mapped to model rows; unplayed
// games are skipped and no more than tarnova::MaxChartGames are taken.
std::vector<int> LabWindow::ChartedRows() const {
    std::vector<int> rows;
    QModelIndexList selected = table_->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : selected) {
        const int row = filter_->mapToSource(index).row();
        if (model_->Game(row).played() && rows.size() < std::size_t(tarnova::MaxChartGames)) rows.push_back(row);
    }
    return rows;
}

// Rebuilds the chart from the selection, then gives each charted row the colour the drawing chose
// for it, so the table marks which line is whose.
void LabWindow::ShowChart() {
    const std::vector<int> rows = ChartedRows();
    std::vector<tarnova::ChartGame> games;
    // Labels the chart tells apart: a player's second game gets its date.
    std::map<QString, int> seen;
    // Counts each player name over the charted games; a name seen more than once gets the day,
    // month and time of each game added, so that two games of one student differ on the chart.
    for (int row : rows) ++seen[model_->Game(row).player];
    for (int row : rows) {
        const LabGame& game = model_->Game(row);
        tarnova::ChartGame chartGame;
        chartGame.name = game.row.file;
        chartGame.record = tarnova::RecordGame(game.row.cycles, true);
        // The chart makes the name printable itself: it gets it as the file has it.
        std::string label = tarnova::PlayerLabel(game.row.file, game.row.header);
        if (seen[game.player] > 1 && game.finished.isValid())
            label += game.finished.toString(QStringLiteral(" (dd.MM HH:mm)")).toStdString();
        chartGame.label = label;
        games.push_back(std::move(chartGame));
    }
    chart_->SetGames(std::move(games));
    std::map<int, QColor> colours;
    // Drawing() is null when nothing is charted, so the colour map stays empty and the table's
    // marks are cleared.
    if (const tarnova::ChartDrawing* drawing = chart_->Drawing())
        for (std::size_t i = 0; i < rows.size(); ++i) colours[rows[i]] = drawing->Colour(int(i));
    model_->SetChartColours(colours);
    // SetChartColours emits nothing, so the table is repainted here for the new marks to show.
    table_->viewport()->update();
    for (QAction* action : chartActions_) action->setEnabled(!rows.empty());
    const int selected = int(table_->selectionModel()->selectedRows().size());
    // The notice appears only when some of the selected games were left off and at least one was
    // charted.
    if (selected > int(rows.size()) && !rows.empty())
        statusBar()->showMessage(QStringLiteral("На графике %1 из %2 выбранных игр: не больше %3, и только сыгранные")
                                     .arg(rows.size()).arg(selected).arg(tarnova::MaxChartGames));
    UpdateAnalysisGame();
    emit ChartShown();
}

// The analysis panel gets a game only when exactly one row is selected; with none or several it is
// cleared.
void LabWindow::UpdateAnalysisGame() {
    const QModelIndexList selected = table_->selectionModel()->selectedRows();
    if (selected.size() != 1) {
        analysis_->SetGame({}, {}, false);
        return;
    }
    const LabGame& game = model_->Game(filter_->mapToSource(selected.constFirst()).row());
    // The found strategy has no file name, so it goes by its player label alone.
    const QString name = game.shownFile.isEmpty() ? game.player
                                                  : QStringLiteral("%1, файл %2").arg(game.player, game.shownFile);
    analysis_->SetGame(game.row.cycles, name, game.played());
}

void LabWindow::ShowAnalysis() {
    analysisView_->Show(analysis_->Result(), analysis_->ResultName());
    statusBar()->showMessage(QStringLiteral("Анализ решений готов: %1").arg(analysis_->ResultName()));
    // From the table, where it was started, straight to it.
    if (tabs_->currentWidget() == tablePanel_) tabs_->setCurrentWidget(analysisView_);
}

// Returns a refusal message, or an empty string when the path may be written. The target's folder
// and each read folder are compared after resolving links, so saving into class/anna under a read
// folder "class" is refused, while "class2" is not taken for "class". A folder that does not exist
// resolves to an empty path and is not compared.
QString LabWindow::InsideReadFolders(const QString& path) const {
    const QString target = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    for (const QString& folder : folders_) {
        const QString read = QFileInfo(folder).canonicalFilePath();
        if (!read.isEmpty() && !target.isEmpty() &&
            (target == read || target.startsWith(read + QLatin1Char('/'))))
            return QStringLiteral("«%1» — в папке, которую читает лаборатория (%2): она туда не пишет. "
                                  "Выберите другую папку.")
                .arg(path, folder);
    }
    return {};
}

// Copies of the rows are written, so the model keeps its own English errors and decisions; the
// workbook gets the Russian reasons and no decisions.
QString LabWindow::SaveTable(const QString& path) const {
    if (QString refused = InsideReadFolders(path); !refused.isEmpty()) return refused;
    // The rows as the table shows them: filtered and in its order, the reasons in Russian.
    std::vector<tarnova::SummaryRow> rows;
    for (int row = 0; row < filter_->rowCount(); ++row) {
        const LabGame& game = model_->Game(filter_->mapToSource(filter_->index(row, 0)).row());
        rows.push_back(game.row);
        rows.back().error = game.error.toStdString();
        rows.back().cycles.clear();
    }
    const std::string error = tarnova::WriteGamesWorkbook(rows, path.toStdString());
    return error.empty() ? QString() : RussianMessage(error);
}

// Writes exactly the games charted at the moment, not the selection as it may be changed later.
QString LabWindow::SaveChart(const QString& path, QSize size) const {
    if (QString refused = InsideReadFolders(path); !refused.isEmpty()) return refused;
    const std::string error = tarnova::DrawChart(chart_->Games(), path.toStdString(), size);
    return error.empty() ? QString() : RussianMessage(error);
}

// Without a finished search there is nothing to write, and that is reported before the path is
// checked.
QString LabWindow::SaveFoundStrategy(const QString& path) const {
    if (lastFound_.cycles.empty()) return QStringLiteral("Стратегия ещё не найдена");
    if (QString refused = InsideReadFolders(path); !refused.isEmpty()) return refused;
    const std::string error = tarnova::WriteFileWhole(
        path.toStdString(), tarnova::StrategyText(lastFound_, "# The best strategy found by tarnova-lab"));
    return error.empty() ? QString() : RussianMessage(error);
}

// Plain text, so a file name that looks like markup is shown as written.
void LabWindow::Complain(const QString& message) {
    // Messages hold file names, which are never markup.
    QMessageBox box(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// For an ending ".xlsx" the dialog's suffix is "xlsx"; an empty path comes back when the dialog is
// cancelled.
QString LabWindow::AskSavePath(const QString& title, const QString& name, const QString& filter,
                               const QString& ending) {
    QFileDialog dialog(this, title, ExportFolder(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The ending is added before the dialog asks about replacing a file, not after.
    dialog.setDefaultSuffix(ending.mid(1));
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// The saver returns an empty string on success, otherwise the message to show the teacher.
void LabWindow::Export(const QString& title, const QString& name, const QString& filter, const QString& ending,
                       const std::function<QString(const QString&)>& save, const QString& done) {
    const QString path = AskSavePath(title, name, filter, ending);
    if (path.isEmpty()) return;
    const QString error = save(path);
    if (!error.isEmpty()) Complain(error);
    else statusBar()->showMessage(done.arg(path));
}

// Landscape first, as the chart is wider than it is tall; the teacher may still change it in the
// dialog.
void LabWindow::PrintChart() {
    if (chart_->Games().empty()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать графика"));
    if (dialog.exec() != QDialog::Accepted) return;
    const QString error = Print(printer);
    if (!error.isEmpty()) Complain(error);
}

// Returns the reason printing failed, or an empty string; it prints the games charted at the
// moment.
QString LabWindow::Print(QPrinter& printer) const {
    if (chart_->Games().empty()) return QStringLiteral("Не выбрано ни одной сыгранной игры");
    // Printing into a file is a PDF written whole or not at all, as the PDF export writes it.
    if (!printer.outputFileName().isEmpty()) {
        const QString path = printer.outputFileName();
        if (QString refused = InsideReadFolders(path); !refused.isEmpty()) return refused;
        const std::string error = tarnova::DrawChart(chart_->Games(), path.toStdString(),
                                                     QSize(tarnova::ChartWidth, tarnova::ChartHeight),
                                                     tarnova::ChartFormat::Pdf);
        return error.empty() ? QString() : RussianMessage(error);
    }
    // Laid out as for the PNG of 1600 x 1200, then as large as the page allows.
    const tarnova::ChartDrawing drawing(chart_->Games());
    QPainter painter;
    // begin() fails when the printer cannot be opened; nothing is drawn then.
    if (!painter.begin(&printer)) return QStringLiteral("Печать не началась: принтер недоступен");
    // Scales the chart's own page, as laid out for the 1600 × 1200 PNG, to the printable part of
    // the paper in device pixels.
    tarnova::FitChart(painter, drawing.PageSize(), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    drawing.Paint(painter);
    return painter.end() ? QString() : QStringLiteral("Печать не удалась");
}

// An empty result is ignored. The game is also kept in found_, so LoadDone can append it again
// after the table is reloaded.
void LabWindow::FoundStrategy(const tarnova::SearchResult& result) {
    if (result.cycles.empty()) return;
    lastFound_ = result;
    saveStrategy_->setEnabled(true);
    LabGame game = FoundGame(result.cycles);
    found_.push_back(game);
    model_->AddGame(std::move(game));
    // Refilters so the new row is counted in the bars and the status; if the player filter hides
    // it, the mapped index is invalid and nothing is selected.
    ApplyFilter();
    for (int column : {GamesModel::PlayerColumn, GamesModel::MoneyColumn, GamesModel::FileColumn})
        table_->resizeColumnToContents(column);
    // The new game alone is selected, and so charted.
    const QModelIndex added = filter_->mapFromSource(model_->index(model_->rowCount() - 1, 0));
    if (added.isValid()) {
        // Selecting it fires selectionChanged, which charts the found game alone.
        table_->selectionModel()->select(added, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        table_->scrollTo(added);
    }
}

}  // namespace lab
