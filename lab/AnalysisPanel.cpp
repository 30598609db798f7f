// The analysis of one game in the background.

#include "lab/AnalysisPanel.h"

#include <algorithm>
#include <system_error>

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "lab/Messages.h"
#include "sim/Search.h"

namespace lab {

namespace {

const QString Idle = QStringLiteral("Анализ решений проверяет каждый цикл выбранной игры: какую лучшую оценку и "
                                    "сколько денег ещё можно было получить до его решений и после них.");

}  // namespace

AnalysisPanel::AnalysisPanel(QWidget* parent) : QWidget(parent) {
    start_ = new QPushButton(QStringLiteral("Анализ &решений"), this);
    start_->setToolTip(QStringLiteral("Выберите в таблице одну сыгранную игру: анализ покажет, в каких циклах "
                                      "её решения стоили оценки и какое решение было бы лучше."));
    stop_ = new QPushButton(QStringLiteral("Остановить ана&лиз"), this);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setFormat(QStringLiteral("%p %"));
    bar_->setAccessibleName(QStringLiteral("Ход анализа"));
    status_ = new QLabel(Idle, this);
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);  // it holds players' names and file names
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* row = new QHBoxLayout;
    row->addWidget(start_);
    row->addWidget(stop_);
    row->addWidget(bar_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(status_);

    connect(start_, &QPushButton::clicked, this, &AnalysisPanel::Start);
    connect(stop_, &QPushButton::clicked, this, &AnalysisPanel::Stop);
    UpdateButtons();
}

// Setting interrupt_ asks the searches to end, and the join then waits for the thread. Destroying
// a std::thread that is still joinable would call std::terminate. The destructor body runs before
// any member is destroyed, so the options' pointer to interrupt_ stays valid until the join
// returns.
AnalysisPanel::~AnalysisPanel() {
    interrupt_ = true;
    if (worker_.joinable()) worker_.join();
}

void AnalysisPanel::SetGame(const std::vector<tarnova::Decisions>& decisions, const QString& name, bool ready) {
    decisions_ = decisions;
    name_ = name;
    ready_ = ready;
    UpdateButtons();
}

// Running() stays true from a successful Start until Done joins the thread, so a second analysis
// can never overlap the first.
bool AnalysisPanel::CanStart() const { return ready_ && !Running(); }

QString AnalysisPanel::Status() const { return status_->text(); }

void AnalysisPanel::UpdateButtons() {
    const bool can = CanStart();
    start_->setEnabled(can);
    // Once Stop has set interrupt_, the stop button is disabled, even though the thread may still
    // be running until Done.
    stop_->setEnabled(Running() && !interrupt_);
    emit CanStartChanged(can);
}

void AnalysisPanel::Start() {
    // The slot can also be reached from the menu's action, so it checks again rather than trusting
    // the button's state.
    if (!CanStart()) return;
    // interrupt_ stays true after a Stop or a finished stop until this point; without the reset,
    // the new analysis would be told to end at once.
    interrupt_ = false;
    tarnova::AnalysisOptions options;
    // The seed is fixed here rather than taken from any setting.
    options.seed = 1;
    options.games = games_;
    options.threads = tarnova::ThreadsFor(threads_);
    // The searches read this flag from the worker thread, which is why it is atomic.
    options.interrupt = &interrupt_;
    // The name is copied for this run, so a SetGame during the run does not change the game named
    // in Done's status.
    runningName_ = name_;
    bar_->setValue(0);
    status_->setText(QStringLiteral("Анализ идёт: %1. Результат появится на вкладке «Анализ».").arg(runningName_));

    // The analysis reports from its own thread; the window's thread shows what it reports.
    QPointer<AnalysisPanel> self(this);
    try {
        // The lambda holds its own copies of options and decisions_, so SetGame may replace
        // decisions_ on the window's thread while the worker reads its copy.
        worker_ = std::thread([this, self, options, decisions = decisions_] {
            const auto progress = [this, self](double done) {
                // invokeMethod with this as context queues the call to the panel's own thread. The
                // QPointer check makes a report that arrives after the panel is gone do nothing.
                QMetaObject::invokeMethod(this, [self, done] { if (self) self->ShowProgress(done); },
                                          Qt::QueuedConnection);
            };
            tarnova::Analysis analysis = tarnova::AnalyseGame(decisions, options, progress);
            // Done is the worker's last post. Being queued from the same thread, it arrives after
            // every progress report.
            QMetaObject::invokeMethod(
                this, [self, analysis = std::move(analysis)]() mutable { if (self) self->Done(std::move(analysis)); },
                Qt::QueuedConnection);
        });
    } catch (const std::system_error& e) {
        // std::thread throws std::system_error when no thread can be started. worker_ then stays
        // unjoinable, so Running() is false and the start button comes back.
        status_->setText(QStringLiteral("Анализ не смог начаться: %1")
                             .arg(RussianReason(QString::fromStdString(e.code().message()))));
    }
    UpdateButtons();
}

void AnalysisPanel::Stop() {
    if (!Running()) return;
    interrupt_ = true;
    status_->setText(QStringLiteral("Анализ останавливается…"));
    UpdateButtons();
}

void AnalysisPanel::ShowProgress(double done) {
    // Reports that are still queued after a Stop are dropped, so the bar stays where the stop left
    // it.
    if (!Running() || interrupt_) return;
    // For example, done 0.374 gives int(37.4) = 37. Truncation means 0.999 shows 99 until Done
    // fills the bar, and the clamp keeps stray values inside 0–100.
    bar_->setValue(int(std::clamp(done, 0.0, 1.0) * bar_->maximum()));
    bar_->setAccessibleDescription(QStringLiteral("Анализ: %1 %").arg(bar_->value()));
}

void AnalysisPanel::Done(tarnova::Analysis analysis) {
    // The worker has posted Done as its last act, so this join waits at most for the thread to
    // return. The join is what makes Running() false.
    if (worker_.joinable()) worker_.join();
    result_ = std::move(analysis);
    resultName_ = runningName_;
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    if (result_.interrupted) {
        status_->setText(QStringLiteral("Анализ остановлен через %1 с: на вкладке «Анализ» то, что поиск успел найти; "
                                        "цифры неточны.")
                             .arg(russian.toString(result_.seconds, 'f', 1)));
    } else {
        // The bar is filled only for a finished analysis; a stopped one keeps its last value.
        bar_->setValue(bar_->maximum());
        status_->setText(QStringLiteral("Анализ готов за %1 с: %2. Он на вкладке «Анализ».")
                             .arg(russian.toString(result_.seconds, 'f', 1))
                             .arg(resultName_));
    }
    bar_->setAccessibleDescription(status_->text());
    UpdateButtons();
    // Finished comes after the result, the name and the buttons are updated, so its receivers see
    // the new Result() and CanStart().
    emit Finished();
}

}  // namespace lab
