// The base of the game's secondary windows: a fixed client size, centred on the screen, with the
// dialog keys the game expects.
#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace ui {

// Moves a top-level window that is about to be shown so that the whole of it, frame included,
// stands in the centre of the work area of its screen (ScreenToCentreOn; a window taller than
// that with its top at the area's top), as far as Qt knows the frame, and returns where its
// frame's corner is to be. SettleCentred puts it exactly there once it is framed.
QPoint CenterOnScreen(QWidget* w);

class TForm : public QDialog {
    Q_OBJECT
public:
    enum class Border {
        Single,        // fixed single border, system menu with the close box only
        SingleNoClose, // fixed border and a title, no system menu and no close box
        None,          // no border and no title bar at all
        Sizeable,      // ordinary resizable window with minimise and maximise boxes
    };

    TForm(QWidget* parent, const QString& caption, QSize client, Border border = Border::Single);

    // Esc presses this button; without one, Esc does nothing.
    void setCancelButton(QPushButton* b) { cancelButton = b; }

    // From its second opening on, the window gives the focus back to the control that had it
    // when the window last closed, instead of to the first control in the tab order.
    void setKeepsFocus(bool on) { keepsFocus = on; }

    // Shows the window modally, centred on the screen, and returns when it closes.
    int ShowModal();

    // Builds what the window shows (BuildContent) if that has not been done yet. Every showing
    // does it first; so does whatever fills the window before it is shown.
    void EnsureBuilt();
    bool IsBuilt() const { return built; }

    // Every showing places the window in the centre of the screen, not over its parent.
    void setVisible(bool visible) override;

protected:
    // What the window shows: its controls with their fonts, colours and pictures. Made when the
    // window is first shown or filled, not when it is created at start-up, so that the main
    // window comes up sooner.
    virtual void BuildContent() {}

    void keyPressEvent(QKeyEvent* e) override;
    // Every opening gives the keyboard focus to the first control in the tab order (Qt would give
    // it to the default button). A window that wants another control focused sets it after
    // calling this.
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QPushButton* cancelButton = nullptr;
    bool keepsFocus = false;
    QPointer<QWidget> lastFocus;  // where the focus was when the window last closed
    bool built = false;
};

}  // namespace ui
