// The game's eleven windows.

#include "app/Forms.h"

TfrmMain* frmMain = nullptr;
TAboutForm* AboutForm = nullptr;
TOtchetForm* OtchetForm = nullptr;
TMeteoForm* MeteoForm = nullptr;
TExitForm* ExitForm = nullptr;
TSbrosForm* SbrosForm = nullptr;
TInputForm* InputForm = nullptr;
TNoMoneyForm* NoMoneyForm = nullptr;
TMarkForm* MarkForm = nullptr;
TfrmSetup* frmSetup = nullptr;
TfrmHelp* frmHelp = nullptr;

void CreateForms(Building building) {
    // The pictures are compiled into the windows' static library; make sure they are registered.
    static const bool registered = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    Q_UNUSED(registered);
    // The main window comes first because each of the other ten windows is given it as parent.
    frmMain = new TfrmMain;
    AboutForm = new TAboutForm(frmMain);
    OtchetForm = new TOtchetForm(frmMain);
    MeteoForm = new TMeteoForm(frmMain);
    // The exit confirmation and the guide viewer also get the main window as their GameWindow,
    // through which they close the game or report a missing guide.
    ExitForm = new TExitForm(frmMain, frmMain);
    SbrosForm = new TSbrosForm(frmMain);
    InputForm = new TInputForm(frmMain);
    NoMoneyForm = new TNoMoneyForm(frmMain);
    MarkForm = new TMarkForm(frmMain);
    frmSetup = new TfrmSetup(frmMain);
    frmHelp = new TfrmHelp(frmMain, frmMain);
    // The main window is left out because its constructor already builds its own controls.
    if (building == Building::AtOnce)
        for (ui::TForm* f : std::initializer_list<ui::TForm*>{
                 AboutForm, OtchetForm, MeteoForm, ExitForm, SbrosForm, InputForm, NoMoneyForm,
                 MarkForm, frmSetup, frmHelp})
            f->EnsureBuilt();
}

void DestroyForms() {
    // This one delete also frees the ten secondary windows, as they are its children, so their
    // pointers are only cleared; deleting them separately would free them twice.
    delete frmMain;
    frmMain = nullptr;
    AboutForm = nullptr;
    OtchetForm = nullptr;
    MeteoForm = nullptr;
    ExitForm = nullptr;
    SbrosForm = nullptr;
    InputForm = nullptr;
    NoMoneyForm = nullptr;
    MarkForm = nullptr;
    frmSetup = nullptr;
    frmHelp = nullptr;
}
