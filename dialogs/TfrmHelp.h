// The window "Руководство пользователя": the user guide, read once at start-up.
#pragma once

#include <QString>
#include <QStringList>

#include "ui/TForm.h"

class GameWindow;
class QPlainTextEdit;

class TfrmHelp : public ui::TForm {
    Q_OBJECT
public:
    // The guide's file, looked for in the current working folder.
    static inline const QString GuideFileName = QStringLiteral("tarnova.txt");
    static inline const QString GuideErrorText =
        QStringLiteral("Ошибка при открытии файла \"tarnova.txt\". Справка не доступна.");

    // Creating the window loads the guide (FormCreate); a guide that cannot be loaded is reported
    // to `game`.
    TfrmHelp(QWidget* parent, GameWindow* game);

    // Shows the guide beside the main window, without modality, and brings it to the front.
    void ShowGuide();

    // The lines the viewer shows.
    const QStringList& Lines() const { return lines; }

    QPlainTextEdit* memText = nullptr;

protected:
    // Reads the guide at once, at creation, so that a guide that cannot be read is told then; the
    // viewer that shows its lines is made at the first showing (BuildContent).
    void FormCreate();
    void BuildContent() override;

private:
    GameWindow* game;
    QStringList lines;
};
