// The window "Ввод данных": the five decisions of the next cycle.

#include "dialogs/TInputForm.h"

#include <QEvent>
#include <QPalette>
#include <QShowEvent>

#include <limits>

#include "model/Lake.h"
#include "ui/Accessible.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

std::int32_t InputValid = 0;

// ---------------------------------------------------------------------------------------------
// Text to integer

std::int32_t StrToInt(const QString& text) {
    const auto fail = [&text]() -> std::int32_t {
        throw EConvertError(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == n) return fail();  // empty, only blanks, or a lone sign
    // Accumulate as a negative number so that the smallest 32-bit value fits too.
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return fail();
        value = value * 10 - (c.unicode() - '0');
        if (value < std::numeric_limits<std::int32_t>::min()) return fail();
    }
    if (!negative) {
        value = -value;
        if (value > std::numeric_limits<std::int32_t>::max()) return fail();
    }
    return static_cast<std::int32_t>(value);
}

// ---------------------------------------------------------------------------------------------
// The general error report

void RunHandler(QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        QString text = QString::fromStdString(e.what());
        // The report ends every message with a full stop.
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
        ui::MessageBox(parent, text, QString(), ui::MB_OK + ui::MB_ICONERROR);
    }
}

// ---------------------------------------------------------------------------------------------
// The dialog

namespace {

// The unit each field's hint names, in the order of the decisions; the ranges are the model's.
const char* const FieldUnits[5] = {"м.куб.", "м.куб.", "мг/л", "мг/л", "суток"};

// The hint under a field: its admissible range and unit.
QString FieldHint(int index) {
    const tarnova::DecisionRange& range = tarnova::DecisionRanges[std::size_t(index)];
    return QStringLiteral("Допустимые значения: от %1 до %2 %3")
        .arg(range.min)
        .arg(range.max)
        .arg(QString::fromUtf8(FieldUnits[index]));
}

// A field holds as many characters as its largest value has digits.
int FieldLength(int index) {
    return int(QString::number(tarnova::DecisionRanges[std::size_t(index)].max).size());
}

const char* const HintOk = "Принять введенные значения";
const char* const HintCancel = "Отменить ввод";

// Puts the focus on an edit box and selects its text, so that typing replaces it.
void FocusEdit(QLineEdit* e) {
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
}

}  // namespace

TInputForm::TInputForm(QWidget* parent)
    : ui::TForm(parent, QStringLiteral("Ввод данных"), QSize(414, 221),
                ui::TForm::Border::SingleNoClose) {
    setObjectName(QStringLiteral("InputForm"));
}

void TInputForm::BuildContent() {
    Panel1 = new ui::TPanel(this, ui::TPanel::Bevel::Raised, ui::TPanel::Bevel::Lowered);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 414, 221);

    const QFont labelFont = ui::Font(ui::Face::Impact, 16);
    const auto label = [&](const char* name, const char* caption, int top, int width) {
        auto* l = new QLabel(QString::fromUtf8(caption), Panel1);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(labelFont);
        ui::SetTextColour(l, ui::clNavy);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(16, top, width, 20);
        return l;
    };
    Label1 = label("Label1", "Откачка загрязненной воды:", 16, 202);
    Label2 = label("Label2", "Подкачка чистой воды в зону 1:", 40, 219);
    Label3 = label("Label3", "Аэрация в зоне 2:", 64, 118);
    Label4 = label("Label4", "Аэрация в зоне 3:", 88, 118);
    Label5 = label("Label5", "Длительность следующего цикла:", 112, 241);

    const auto edit = [&](const char* name, int index, int top) {
        auto* e = new QLineEdit(Panel1);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(FieldLength(index));
        e->setGeometry(272, top, 121, 21);
        e->installEventFilter(this);
        return e;
    };
    Edit1 = edit("Edit1", 0, 16);
    Edit2 = edit("Edit2", 1, 40);
    Edit3 = edit("Edit3", 2, 64);

    btnOk = ui::OkButton(Panel1);
    btnOk->setGeometry(232, 176, 75, 25);
    btnOk->setFont(ui::Font(ui::Face::MsSansSerif, 11));
    btnOk->setDefault(true);
    btnOk->installEventFilter(this);
    connect(btnOk, &QPushButton::clicked, this, [this] { RunHandler(this, [this] { btnOkClick(); }); });

    Edit4 = edit("Edit4", 3, 88);
    Edit5 = edit("Edit5", 4, 112);

    btnCancel = ui::CancelButton(Panel1);
    btnCancel->setGeometry(320, 176, 75, 25);
    btnCancel->installEventFilter(this);
    connect(btnCancel, &QPushButton::clicked, this, &TInputForm::reject);
    setCancelButton(btnCancel);

    // The hint line: read-only, white bold text on teal; a click may focus it, Tab never does.
    Edit6 = new QLineEdit(Panel1);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    Edit6->setReadOnly(true);
    Edit6->setFocusPolicy(Qt::ClickFocus);
    Edit6->setFont(ui::Font(ui::Face::MsSansSerif, 12, true));
    QPalette hintPal = Edit6->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        hintPal.setColor(group, QPalette::Base, QColor(0, 128, 128));
        hintPal.setColor(group, QPalette::Text, Qt::white);
    }
    Edit6->setPalette(hintPal);
    Edit6->setGeometry(16, 144, 377, 21);

    // Each field is named by its label, which is tied to it, and described by its range; the
    // buttons by their hints.
    QLabel* const labels[5] = {Label1, Label2, Label3, Label4, Label5};
    for (int i = 0; i < 5; ++i) {
        ui::TieLabel(labels[i], Field(i));
        ui::Describe(Field(i), ui::HeadWord(labels[i]), FieldHint(i));
    }
    ui::Describe(Edit6, QStringLiteral("Подсказка"));
    ui::Describe(btnOk, btnOk->text(), QString::fromUtf8(HintOk));
    ui::Describe(btnCancel, btnCancel->text(), QString::fromUtf8(HintCancel));

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, Edit5);
    setTabOrder(Edit5, Edit6);
    setTabOrder(Edit6, btnOk);
    setTabOrder(btnOk, btnCancel);
}

QLineEdit* TInputForm::Field(int index) const {
    QLineEdit* const fields[5] = {Edit1, Edit2, Edit3, Edit4, Edit5};
    return fields[index];
}

void TInputForm::Execute(tarnova::GameState& g) {
    EnsureBuilt();
    Edit1->setText(QString::number(g.PumpOut));
    Edit2->setText(QString::number(g.PumpIn));
    Edit3->setText(QString::number(g.AerationZone2));
    Edit4->setText(QString::number(g.AerationZone3));
    Edit5->setText(QString::number(g.CycleLength));
    accepted = false;
    ShowModal();
    if (!accepted) return;
    // The check that accepted the dialog converted these same texts, so none of them fails here.
    tarnova::Decisions d{};
    for (int i = 0; i < 5; ++i) d[i] = StrToInt(Field(i)->text());
    tarnova::ApplyDecisions(g, d);
}

void TInputForm::btnOkClick() {
    InputValid = 1;
    for (int i = 0; i < 5; ++i) {
        // A text that is not a number ends the check here, through the general error report.
        const std::int32_t value = StrToInt(Field(i)->text());
        const tarnova::DecisionRange& range = tarnova::DecisionRanges[i];
        if (value > range.max || value < range.min) InputValid = 0;
    }
    if (InputValid == 1) {
        accepted = true;
        accept();
        return;
    }
    ui::MessageBox(this, QStringLiteral("Не корректный ввод!"), QString(), ui::MB_OK);
    InputValid = 1;
    FocusEdit(Edit1);
}

void TInputForm::Edit1Enter() { Edit6->setText(FieldHint(0)); }
void TInputForm::Edit2Enter() { Edit6->setText(FieldHint(1)); }
void TInputForm::Edit3Enter() { Edit6->setText(FieldHint(2)); }
void TInputForm::Edit4Enter() { Edit6->setText(FieldHint(3)); }
void TInputForm::Edit5Enter() { Edit6->setText(FieldHint(4)); }
void TInputForm::btnOkEnter() { Edit6->setText(QString::fromUtf8(HintOk)); }
void TInputForm::btnCancelEnter() { Edit6->setText(QString::fromUtf8(HintCancel)); }

void TInputForm::FormActivate() {
    InputValid = 1;
    FocusEdit(Edit1);
}

void TInputForm::showEvent(QShowEvent* e) {
    ui::TForm::showEvent(e);
    if (!e->spontaneous()) FormActivate();
}

bool TInputForm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (watched == Edit1) Edit1Enter();
        else if (watched == Edit2) Edit2Enter();
        else if (watched == Edit3) Edit3Enter();
        else if (watched == Edit4) Edit4Enter();
        else if (watched == Edit5) Edit5Enter();
        else if (watched == btnOk) btnOkEnter();
        else if (watched == btnCancel) btnCancelEnter();
    }
    return ui::TForm::eventFilter(watched, e);
}
