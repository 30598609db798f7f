// The search for the best strategy in the background.

#include "lab/SearchPanel.h"

#include <algorithm>
#include <system_error>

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

QString BestText(int grade, int penaltyPoints, std::int64_t kopecks) {
    return QStringLiteral("оценка %1, штрафных баллов %2, осталось %3")
        .arg(grade)
        .arg(penaltyPoints)
        .arg(MoneyText(kopecks));
}

}  // namespace

SearchPanel::SearchPanel(QWidget* parent) : QWidget(parent) {
    start_ = new QPushButton(QStringLiteral("&Найти лучшую стратегию"), this);
    stop_ = new QPushButton(QStringLiteral("Ост&ановить"), this);
    stop_->setEnabled(false);
    seconds_ = new QSpinBox(this);
    seconds_->setRange(1, 3600);
    seconds_->setValue(10);
    seconds_->setSuffix(QStringLiteral(" с"));
    auto* secondsLabel = new QLabel(QStringLiteral("Вр&емя поиска:"), this);
    secondsLabel->setBuddy(seconds_);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 1000);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(QStringLiteral("Ход поиска"));
    status_ = new QLabel(QStringLiteral("Поиск перебирает стратегии и оставляет лучшую: выше оценка, "
                                        "а при равной оценке больше денег."),
                         this);
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* row = new QHBoxLayout;
    row->addWidget(start_);
    row->addWidget(secondsLabel);
    row->addWidget(seconds_);
    row->addWidget(stop_);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(bar_);
    layout->addWidget(status_);

    connect(start_, &QPushButton::clicked, this, &SearchPanel::Start);
    connect(stop_, &QPushButton::clicked, this, &SearchPanel::Stop);
}

SearchPanel::~SearchPanel() {
    interrupt_ = true;
    if (worker_.joinable()) worker_.join();
}

void SearchPanel::SetSeconds(int seconds) { seconds_->setValue(seconds); }

void SearchPanel::Start() {
    if (Running()) return;
    interrupt_ = false;
    tarnova::SearchOptions options;
    options.seed = seed_++;  // each search of a session tries other strategies
    options.seconds = seconds_->value();
    options.threads = threads_ != 0 ? threads_
                                    : std::clamp(std::thread::hardware_concurrency(), 1u, tarnova::MaxDefaultThreads);
    options.interrupt = &interrupt_;
    start_->setEnabled(false);
    seconds_->setEnabled(false);
    stop_->setEnabled(true);
    bar_->setValue(0);
    status_->setText(QStringLiteral("Поиск начат…"));

    // The search reports from its own thread; what it reports is shown by the window's thread.
    QPointer<SearchPanel> self(this);
    try {
        worker_ = std::thread([this, self, options] {
            const auto progress = [this, self](const tarnova::SearchProgress& p) {
                QMetaObject::invokeMethod(this, [self, p] { if (self) self->ShowProgress(p); }, Qt::QueuedConnection);
            };
            const tarnova::SearchResult result = tarnova::FindBestStrategy(options, progress);
            QMetaObject::invokeMethod(this, [self, result] { if (self) self->Done(result); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error& e) {
        // No thread for the search (a limit on processes): the buttons as they were, and why.
        start_->setEnabled(true);
        seconds_->setEnabled(true);
        stop_->setEnabled(false);
        status_->setText(QStringLiteral("Поиск не смог начаться: %1")
                             .arg(RussianReason(QString::fromStdString(e.code().message()))));
    }
}

void SearchPanel::Stop() {
    if (!Running()) return;
    interrupt_ = true;
    stop_->setEnabled(false);
    status_->setText(QStringLiteral("Поиск останавливается…"));
}

void SearchPanel::ShowProgress(const tarnova::SearchProgress& p) {
    if (!Running()) return;
    const double total = seconds_->value();
    bar_->setValue(int(std::min(1.0, p.seconds / total) * bar_->maximum()));
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const double rate = p.seconds > 0 ? double(p.games) / p.seconds : 0;
    QString text = QStringLiteral("Прошло %1 с из %2 · %3 игр в секунду")
                       .arg(russian.toString(p.seconds, 'f', 1))
                       .arg(int(total))
                       .arg(russian.toString(qlonglong(rate)));
    if (p.games > 0) text += QStringLiteral(" · лучшая пока: ") + BestText(p.grade, p.penaltyPoints, p.kopecks);
    status_->setText(text);
    bar_->setAccessibleDescription(text);
}

void SearchPanel::Done(const tarnova::SearchResult& result) {
    if (worker_.joinable()) worker_.join();
    start_->setEnabled(true);
    seconds_->setEnabled(true);
    stop_->setEnabled(false);
    bar_->setValue(bar_->maximum());
    if (result.cycles.empty()) {
        status_->setText(QStringLiteral("Поиск не смог начаться: %1")
                             .arg(RussianReason(QString::fromStdString(result.threadError))));
        return;
    }
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    status_->setText(QStringLiteral("Найдена за %1 с среди %2 игр: %3. Она добавлена в таблицу.")
                         .arg(russian.toString(result.seconds, 'f', 1))
                         .arg(russian.toString(qulonglong(result.games)))
                         .arg(BestText(result.grade, result.penaltyPoints,
                                       tarnova::Kopecks(result.moneyGrn, result.moneyKop))));
    emit Finished(result);
}

}  // namespace lab
