// What the dialogs ask of the main window. The main window answers it; the dialogs know no more
// of the window above them.
#pragma once

class GameWindow {
public:
    virtual ~GameWindow() = default;
    // Closes the main window, which saves the settings and ends the program. False when the
    // window stayed open.
    virtual bool CloseGame() = 0;
    // The user guide could not be loaded: its menu command stays off for the rest of the run.
    virtual void GuideMissing() = 0;
};
