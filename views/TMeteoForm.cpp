// The window "Метеопрогноз".

#include "views/TMeteoForm.h"

#include "model/GameState.h"
#include "views/ViewParts.h"
#include "ui/Accessible.h"
#include "ui/Fonts.h"

using ui::Face;

namespace {

// Every text of the window. The temperature unit is a degree sign, a space and the Latin C.
const QString Caption = QStringLiteral("Метеопрогноз");
const QString AirHead = QStringLiteral("Температура воздуха:");
const QString WaterHead = QStringLiteral("Температура воды:");
const QString RainHead = QStringLiteral("Осадки:");
const QString PressureHead = QStringLiteral("Атмосферное давление:");
const QString WindHead = QStringLiteral("Сила ветра:");
const QString Degrees = QString(QChar(0x00B0)) + QStringLiteral(" C");
// The same millimetre unit serves both the rain and the pressure in FillForecast.
const QString Millimetres = QStringLiteral(" мм");
const QString MetresPerSecond = QStringLiteral(" м/с");

}  // namespace

TMeteoForm::TMeteoForm(QWidget* parent) : ui::TForm(parent, Caption, QSize(287, 266)) {
    setObjectName(QStringLiteral("MeteoForm"));
}

void TMeteoForm::BuildContent() {
    Panel1 = new ui::TPanel(this, ui::TPanel::Bevel::Raised, ui::TPanel::Bevel::Lowered);
    // The panel is made exactly the size given to the form in the constructor, so it covers the
    // whole window; changing one size means changing the other.
    Panel1->setGeometry(0, 0, 287, 266);

    const QFont head = ui::Font(Face::Impact, 16);
    const QFont value = ui::Font(Face::ArialBlack, 16);
    using views::AutoLabel;

    // The headings stand at x 16, one every 24 pixels from y 80. The value labels below sit at x
    // 200 on the same rows, each on its heading's line.
    Label1 = AutoLabel(Panel1, "Label1", AirHead, {16, 80}, head, ui::clNavy);
    Label2 = AutoLabel(Panel1, "Label2", WaterHead, {16, 104}, head, ui::clNavy);
    Label3 = AutoLabel(Panel1, "Label3", RainHead, {16, 128}, head, ui::clNavy);
    Label4 = AutoLabel(Panel1, "Label4", PressureHead, {16, 152}, head, ui::clNavy);
    Label5 = AutoLabel(Panel1, "Label5", WindHead, {16, 176}, head, ui::clNavy);

    // The picture fills the room above the headings.
    Image1 = new ui::TSvgImage(Panel1, QStringLiteral(":/assets/weather.svg"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(32, 8, 122, 68);
    ui::Describe(Image1, QStringLiteral("Картинка: солнце за тучей, дождь"));

    btnOk = ui::OkButton(Panel1);
    btnOk->setGeometry(104, 224, 75, 25);
    btnOk->setFont(ui::Font(Face::MsSansSerif, 11));
    // As the default button, OK answers Enter. Its click goes to accept, which ends the modal run
    // that ShowForecast starts.
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &TMeteoForm::accept);

    // These stay empty until FillForecast writes the period's figures into them.
    lblAir = AutoLabel(Panel1, "lblAir", QString(), {200, 80}, value, ui::clBlack);
    lblWater = AutoLabel(Panel1, "lblWater", QString(), {200, 104}, value, ui::clBlack);
    lblOsad = AutoLabel(Panel1, "lblOsad", QString(), {200, 128}, value, ui::clBlack);
    lblDavl = AutoLabel(Panel1, "lblDavl", QString(), {200, 152}, value, ui::clBlack);
    lblWind = AutoLabel(Panel1, "lblWind", QString(), {200, 176}, value, ui::clBlack);
}

void TMeteoForm::FillForecast(int Decade) {
    // The labels are null until the content is built, so filling has to build it first. This also
    // lets FillForecast be called before the window is ever shown.
    EnsureBuilt();
    // The period indexes MeteoTable directly, and this bound is checked only in debug builds. Out
    // of range, the row read is outside the table.
    Q_ASSERT(Decade >= 0 && Decade < tarnova::DecadeCount);
    const tarnova::MeteoRow& row = tarnova::MeteoTable[Decade];
    // Each figure is followed by its unit; for example, an air temperature of 20 gives "20° C" and
    // a wind of 5 gives "5 м/с".
    const QString texts[5] = {QString::number(row.AirTemp) + Degrees,
                              QString::number(row.WaterTemp) + Degrees,
                              QString::number(row.Precipitation) + Millimetres,
                              QString::number(row.Pressure) + Millimetres,
                              QString::number(row.Wind) + MetresPerSecond};
    // Headings, value labels and texts are matched by index, in the order of the table's fields.
    QLabel* const heads[5] = {Label1, Label2, Label3, Label4, Label5};
    QLabel* const values[5] = {lblAir, lblWater, lblOsad, lblDavl, lblWind};
    QStringList spoken;
    for (int i = 0; i < 5; ++i) {
        views::FitValue(heads[i], values[i], texts[i]);
        // The spoken line is read back from each value label's accessible name after FitValue, so
        // it carries whatever FitValue left there.
        spoken << values[i]->accessibleName();
    }
    // What a screen reader says as the forecast opens.
    setAccessibleDescription(spoken.join(QStringLiteral(". ")) + QLatin1Char('.'));
}

void TMeteoForm::ShowForecast(int Decade) {
    // The window is filled and the focus put on OK before it is shown, so it opens with the
    // current figures and OK focused.
    FillForecast(Decade);
    btnOk->setFocus();
    ShowModal();
}
