// Program entry: the application object, the eleven windows, the message loop.

#include <csignal>

#include "app/Forms.h"
#include "ui/Program.h"
#include "io/SafeFile.h"

int main(int argc, char** argv) {
    // Past a file size limit a write fails and is reported; it does not end the program. A
    // signal that ends it in the middle of a write takes the write's temporary file with it.
    std::signal(SIGXFSZ, SIG_IGN);
    io::RemoveTemporaryFilesOnSignals();
    const auto app = program::OpenApplication(argc, argv, QStringLiteral(TARNOVA_APP_ID));
    const int status = program::RunGuarded([] {
        CreateForms(Building::WhenShown);
        frmMain->show();
        return QApplication::exec();
    });
    DestroyForms();
    return status;
}
