// The window "Выход": the borderless exit confirmation "Выйти из игры?".
#pragma once

#include "ui/TForm.h"

class GameWindow;

class QLabel;
class QPushButton;

namespace ui {
class TBevel;
class TPanel;
}  // namespace ui

class TExitForm : public ui::TForm {
    Q_OBJECT
public:
    TExitForm(QWidget* parent, GameWindow* game);

    // Controls, in the window's declaration order.
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    ui::TPanel* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    ui::TBevel* Bevel1 = nullptr;

public slots:
    // Closes the main window, which saves the settings and ends the program.
    void btnOkClick();

private:
    GameWindow* game;

protected:
    // The controls, made when the window is first shown or filled.
    void BuildContent() override;
};
