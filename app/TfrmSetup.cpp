// The setup dialog.

#include "app/TfrmSetup.h"

#include "app/Settings.h"
#include "app/TfrmMain.h"
#include "ui/Accessible.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

QString SecondsText(int quarters) {
    // Quarter seconds as the game writes numbers: "0 с", "0.25 с", "1.5 с", "3 с".
    return QString::number(quarters / 4.0, 'g', 3) + QStringLiteral(" с");
}

TfrmSetup::TfrmSetup(TfrmMain* main)
    : ui::TForm(main, QStringLiteral("Настройка"), QSize(297, 178)), main(main) {
    setObjectName(QStringLiteral("frmSetup"));
}

void TfrmSetup::BuildContent() {
    Bevel1 = new ui::TBevel(this, ui::TBevel::Shape::Frame, ui::TBevel::Style::Lowered);
    Bevel1->setGeometry(8, 8, 281, 121);

    chbOtchet = new QCheckBox(QStringLiteral("Показывать отчет в конце цикла"), this);
    chbOtchet->setObjectName(QStringLiteral("chbOtchet"));
    chbOtchet->setGeometry(24, 24, 249, 17);
    chbOtchet->setChecked(true);
    ui::ShowFocusMark(chbOtchet);

    Label1 = new QLabel(QStringLiteral("Длительность суток в цикле:"), this);
    Label1->setGeometry(24, 56, 149, 13);

    tbTick = new ui::UnitSlider(Qt::Horizontal, 0.25, this);  // a quarter second a position
    tbTick->setObjectName(QStringLiteral("tbTick"));
    tbTick->setGeometry(16, 72, 265, 33);
    tbTick->setRange(0, 12);
    tbTick->setValue(6);
    tbTick->setTickPosition(QSlider::TicksBelow);
    tbTick->setTickInterval(1);
    ui::ShowFocusMark(tbTick);
    tbTick->setPageStep(2);

    // Whole seconds under positions 0, 4, 8 and 12.
    auto scale = [this](const QString& text, int left) {
        // The slider itself tells screen readers its seconds.
        auto* l = new ui::QuietLabel(text, this);
        l->setGeometry(left, 109, 15, 13);
        return l;
    };
    Label2 = scale(QStringLiteral("0 с"), 22);
    Label4 = scale(QStringLiteral("1 с"), 100);
    Label3 = scale(QStringLiteral("2 с"), 180);
    Label5 = scale(QStringLiteral("3 с"), 259);

    btnOk = ui::OkButton(this);
    btnOk->setGeometry(136, 144, 75, 25);
    btnOk->setDefault(true);
    btnCancel = ui::CancelButton(this);
    btnCancel->setGeometry(216, 144, 75, 25);
    setCancelButton(btnCancel);

    // The slider tells a screen reader its position in seconds, as the scale under it does: in its
    // description, which screen readers say after the position and again whenever it changes.
    ui::TieLabel(Label1, tbTick);
    ui::Describe(tbTick, QStringLiteral("Длительность суток в цикле"), SecondsText(tbTick->value()));
    connect(tbTick, &QSlider::valueChanged, this,
            [this](int position) { tbTick->setAccessibleDescription(SecondsText(position)); });

    setTabOrder(chbOtchet, tbTick);
    setTabOrder(tbTick, btnOk);
    setTabOrder(btnOk, btnCancel);

    connect(btnOk, &QPushButton::clicked, this, &TfrmSetup::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSetup::reject);
}

void TfrmSetup::showEvent(QShowEvent* e) {
    chbOtchet->setChecked(main->ShowReport_);
    tbTick->setValue(main->TickSetting);
    ui::TForm::showEvent(e);
}

void TfrmSetup::btnOkClick() {
    if (tbTick->value() == 0) tbTick->setValue(1);
    main->ShowReport_ = chbOtchet->isChecked();
    main->TickSetting = tbTick->value();
    main->tmrDays->setInterval(DayInterval(main->TickSetting));
    if (!WriteSettingsFile(SettingsFileName,
                           {main->ZoomLevel, main->TickSetting, main->ShowReport_}))
        ui::ErrorBox(this, QString::fromUtf8(CreateErrorText));
    accept();
}
