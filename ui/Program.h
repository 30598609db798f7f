// The program's outer frame: the application object, a start without a display, and the
// exceptions that escape the windows' code.
#pragma once

#include <QApplication>

#include <exception>
#include <functional>
#include <memory>

namespace program {

// The exit status of a run that failed: no display, or an error that ended the start-up.
inline constexpr int ExitFailure = 1;

// The application object. An exception that escapes an event handler is shown in the standard
// error box and the handler is abandoned; the game goes on.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Creates the application object of the program whose desktop entry is `desktopId`, with Qt's own
// Russian texts. When no display can be opened, says so in one line on standard error, headed by
// the program's name, and ends the process with ExitFailure, in place of the toolkit's advice and
// abort.
std::unique_ptr<TApplication> OpenApplication(int& argc, char** argv, const QString& desktopId);

// The standard error box for an exception: its message under the application's title. While one
// such box is open, a further exception is not shown again; its handler is abandoned all the same.
void ShowException(const std::exception_ptr& error);

// Runs the program's body and returns its status; an exception that escapes it is shown and gives
// ExitFailure.
int RunGuarded(const std::function<int()>& body);

}  // namespace program
