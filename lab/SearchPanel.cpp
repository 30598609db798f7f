// The search for the best strategy in the background.

#include "lab/SearchPanel.h"

#include <algorithm>
#include <system_error>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "lab/GamesModel.h"
#include "lab/Messages.h"

namespace lab {

namespace {

// Joins the three figures of a strategy into one Russian phrase. The money arrives in kopecks and
// is written by MoneyText, so both the progress line and the final status show it the same way.
QString BestText(int grade, int penaltyPoints, std::int64_t kopecks) {
    return QStringLiteral("оценка %1, штрафных баллов %2, осталось %3")
        .arg(grade)
        .arg(penaltyPoints)
        .arg(MoneyText(kopecks));
}

// What a search kept, for its status line: "чистое озеро все лето, запас 5 %, шаг 100 м³"; empty
// when it kept nothing.
QString KeptText(bool clean, double margin, int step) {
    // The Russian locale writes the margin with a decimal comma, the same way the margin box shows
    // it. Format 'g' with 3 significant digits turns 2.5 into "2,5" and 12.5 into "12,5".
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QStringList kept;
    if (clean) kept << QStringLiteral("чистое озеро все лето");
    // A margin of 0 and a step of 1 are the values that keep nothing, so they are left out. For
    // example, clean false, margin 2.5 and step 100 give "запас 2,5 %, шаг откачки 100 м³".
    if (margin > 0) kept << QStringLiteral("запас %1 %").arg(russian.toString(margin, 'g', 3));
    if (step > 1) kept << QStringLiteral("шаг откачки %1 м³").arg(step);
    return kept.join(QStringLiteral(", "));
}

}  // namespace

SearchPanel::SearchPanel(QWidget* parent) : QWidget(parent) {
    start_ = new QPushButton(QStringLiteral("&Найти лучшую стратегию"), this);
    stop_ = new QPushButton(QStringLiteral("&Остановить"), this);
    // Stop stays disabled until Start runs a search; EnableOptions then swaps it with the other
    // controls.
    stop_->setEnabled(false);
    seconds_ = new QSpinBox(this);
    // The minimum of 1 second keeps ShowProgress from dividing by zero, since it divides the
    // elapsed time by this value.
    seconds_->setRange(1, 3600);
    seconds_->setValue(10);
    seconds_->setSuffix(QStringLiteral(" с"));
    auto* secondsLabel = new QLabel(QStringLiteral("Вр&емя поиска:"), this);
    secondsLabel->setBuddy(seconds_);

    // What a strategy must keep to count.
    clean_ = new QCheckBox(QStringLiteral("&Чистое озеро все лето"), this);
    clean_->setToolTip(QStringLiteral("Считать только стратегии, при которых ни в одной зоне не нарушается "
                                      "ни одна норма ни в один день, в июне тоже."));
    margin_ = new QDoubleSpinBox(this);
    margin_->setRange(0, tarnova::MaxMargin);
    margin_->setDecimals(1);
    margin_->setLocale(QLocale(QLocale::Russian, QLocale::Russia));  // "2,5", as the lab writes numbers
    margin_->setSingleStep(1);
    margin_->setValue(0);
    margin_->setAccessibleName(QStringLiteral("Запас, %"));
    margin_->setToolTip(QStringLiteral("Считать только стратегии, которые держат каждый показатель на столько "
                                       "процентов дальше от нормы: кислород выше, органику и неорганику ниже."));
    auto* marginLabel = new QLabel(QStringLiteral("&Запас, %:"), this);
    marginLabel->setBuddy(margin_);
    step_ = new QSpinBox(this);
    // The pumping step can be as large as the largest pump-out decision. A step of 1 allows any
    // whole number of cubic metres.
    step_->setRange(1, tarnova::DecisionRanges[tarnova::DecPumpOut].max);
    step_->setValue(1);
    step_->setAccessibleName(QStringLiteral("Шаг откачки, м³"));
    step_->setToolTip(QStringLiteral("Откачка и подкачка в найденной стратегии будут кратны этому числу "
                                     "кубометров, чтобы ученикам было легко её повторить."));
    auto* stepLabel = new QLabel(QStringLiteral("&Шаг откачки, м³:"), this);
    stepLabel->setBuddy(step_);

    bar_ = new QProgressBar(this);
    // With a range of 0..1000 the bar moves in tenths of a percent. ShowProgress scales the
    // fraction done by maximum().
    bar_->setRange(0, 1000);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(QStringLiteral("Ход поиска"));
    status_ = new QLabel(QStringLiteral("Поиск перебирает стратегии и оставляет лучшую: выше оценка, "
                                        "а при равной оценке больше денег."),
                         this);
    status_->setWordWrap(true);
    // The status line can be selected, so its text, such as an error reason, can be copied.
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* row = new QHBoxLayout;
    row->addWidget(start_);
    row->addWidget(secondsLabel);
    row->addWidget(seconds_);
    row->addWidget(stop_);
    row->addStretch();
    auto* keeps = new QHBoxLayout;
    keeps->addWidget(clean_);
    keeps->addSpacing(12);
    keeps->addWidget(marginLabel);
    keeps->addWidget(margin_);
    keeps->addSpacing(12);
    keeps->addWidget(stepLabel);
    keeps->addWidget(step_);
    keeps->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addLayout(keeps);
    layout->addWidget(bar_);
    layout->addWidget(status_);

    connect(start_, &QPushButton::clicked, this, &SearchPanel::Start);
    connect(stop_, &QPushButton::clicked, this, &SearchPanel::Stop);
}

SearchPanel::~SearchPanel() {
    // Setting the flag first makes the search return early instead of running for its full time.
    // The panel's thread is blocked here, so none of the calls the worker has queued can run
    // before the join; once the panel is gone, their QPointer checks do nothing.
    interrupt_ = true;
    if (worker_.joinable()) worker_.join();
}

void SearchPanel::SetSeconds(int seconds) { seconds_->setValue(seconds); }

void SearchPanel::SetKeeps(bool clean, double margin, int step) {
    // The spin boxes clamp values outside their ranges, so out-of-range settings end up at the
    // nearest bound.
    clean_->setChecked(clean);
    margin_->setValue(margin);
    step_->setValue(step);
}

QString SearchPanel::Status() const { return status_->text(); }

void SearchPanel::EnableOptions(bool enabled) {
    start_->setEnabled(enabled);
    seconds_->setEnabled(enabled);
    clean_->setEnabled(enabled);
    margin_->setEnabled(enabled);
    step_->setEnabled(enabled);
    // Stop is enabled exactly when the options are not, so at any moment only one of Start and
    // Stop can be clicked.
    stop_->setEnabled(!enabled);
}

void SearchPanel::Start() {
    // Running() stays true from the thread's start until Done joins it, even after the search has
    // returned. A second Start before Done is therefore ignored.
    if (Running()) return;
    // Stop or an earlier run may have left the flag set; without this reset, the new search would
    // end at once.
    interrupt_ = false;
    tarnova::SearchOptions options;
    // The seed grows with each start, so repeated searches in one session try different
    // strategies.
    options.seed = seed_++;  // each search of a session tries other strategies
    options.seconds = seconds_->value();
    options.threads = tarnova::ThreadsFor(threads_);
    options.games = games_;
    // The worker reads this pointer to the member flag. It stays valid because the destructor
    // joins the worker before the member is destroyed.
    options.interrupt = &interrupt_;
    options.clean = clean_->isChecked();
    options.margin = margin_->value();
    options.step = step_->value();
    EnableOptions(false);
    bar_->setValue(0);
    status_->setText(QStringLiteral("Поиск начат…"));

    // The search reports from its own thread; what it reports is shown by the window's thread.
    QPointer<SearchPanel> self(this);
    // The std::thread constructor throws std::system_error when no thread can be started.
    try {
        // The lambda captures the options by value, so the worker never reads the controls on the
        // window's thread.
        worker_ = std::thread([this, self, options] {
            const auto progress = [this, self](const tarnova::SearchProgress& p) {
                // The call is queued into the panel's thread. The self check drops progress that
                // arrives after the panel is destroyed.
                QMetaObject::invokeMethod(this, [self, p] { if (self) self->ShowProgress(p); }, Qt::QueuedConnection);
            };
            // This call blocks the worker until the time runs out, the game limit is reached or
            // the interrupt flag is set.
            const tarnova::SearchResult result = tarnova::FindBestStrategy(options, progress);
            QMetaObject::invokeMethod(this, [self, result] { if (self) self->Done(result); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error& e) {
        // No thread for the search (a limit on processes): the buttons as they were, and why.
        EnableOptions(true);
        // RussianReason turns the system's error message into the reason shown to the user.
        status_->setText(QStringLiteral("Поиск не смог начаться: %1")
                             .arg(RussianReason(QString::fromStdString(e.code().message()))));
    }
}

void SearchPanel::Stop() {
    if (!Running()) return;
    // Stop only raises the flag. The worker finishes on its own and queues Done, which re-enables
    // the controls and shows the best strategy found. Disabling Stop here prevents a second press.
    interrupt_ = true;
    stop_->setEnabled(false);
    status_->setText(QStringLiteral("Поиск останавливается…"));
}

void SearchPanel::ShowProgress(const tarnova::SearchProgress& p) {
    // Progress that arrives when no search is running is ignored.
    if (!Running()) return;
    // The seconds box is disabled while a search runs, so this equals the time the search was
    // given.
    const double total = seconds_->value();
    // The time or the games, whichever ends the search first.
    double done = p.seconds / total;
    // For example: 4 s of 10 gives 0.4, and 600 of 1000 games gives 0.6. The larger value, 0.6,
    // moves the bar to 600.
    if (games_ != 0) done = std::max(done, double(p.games) / double(games_));
    bar_->setValue(int(std::min(1.0, done) * bar_->maximum()));
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Before any time has passed the rate is 0, which avoids a division by zero. The rate is shown
    // truncated to whole games per second.
    const double rate = p.seconds > 0 ? double(p.games) / p.seconds : 0;
    QString text = QStringLiteral("Прошло %1 с из %2 · %3 игр в секунду")
                       .arg(russian.toString(p.seconds, 'f', 1))
                       .arg(int(total))
                       .arg(russian.toString(qlonglong(rate)));
    if (p.found) text += QStringLiteral(" · лучшая пока: ") + BestText(p.grade, p.penaltyPoints, p.kopecks);
    else if (p.games > 0) text += QStringLiteral(" · подходящей стратегии пока нет");
    status_->setText(text);
    // Screen readers get the same text as the status line.
    bar_->setAccessibleDescription(text);
}

void SearchPanel::Done(const tarnova::SearchResult& result) {
    // The worker queues Done as its last act, so this join only waits for the thread to exit.
    // After it, Running() is false.
    if (worker_.joinable()) worker_.join();
    EnableOptions(true);
    // The bar is filled whether the search ran out of time, ran out of games or was stopped.
    bar_->setValue(bar_->maximum());
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QString kept = KeptText(result.clean, result.margin, result.step);
    // A result with no threads means the search itself could not start them; its threadError gives
    // the reason.
    if (result.threads == 0) {
        status_->setText(QStringLiteral("Поиск не смог начаться: %1")
                             .arg(RussianReason(QString::fromStdString(result.threadError))));
    } else if (!result.found) {
        // Only a search held to the limits can come back empty: none of its games kept them.
        status_->setText(QStringLiteral("Среди %1 игр за %2 с не нашлось стратегии, которая держит всё, что задано "
                                        "(%3). Стратегия не сохранена: уменьшите запас или дайте поиску больше времени.")
                             .arg(russian.toString(qulonglong(result.games)))
                             .arg(russian.toString(result.seconds, 'f', 1))
                             .arg(kept));
    } else {
        // The kept options are appended in parentheses only when KeptText returned something.
        status_->setText(QStringLiteral("Найдена за %1 с среди %2 игр: %3%4. Она добавлена в таблицу.")
                             .arg(russian.toString(result.seconds, 'f', 1))
                             .arg(russian.toString(qulonglong(result.games)))
                             .arg(BestText(result.grade, result.penaltyPoints,
                                           tarnova::Kopecks(result.moneyGrn, result.moneyKop)))
                             .arg(kept.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(kept)));
    }
    bar_->setAccessibleDescription(status_->text());
    // Finished is emitted after the controls are re-enabled, so a receiver can start another
    // search right away.
    emit Finished(result);
}

}  // namespace lab
