// The game's eleven windows, created once at start-up in this order and kept for the whole run.
#pragma once

#include "app/TfrmMain.h"
#include "app/TfrmSetup.h"
#include "dialogs/TAboutForm.h"
#include "dialogs/TExitForm.h"
#include "dialogs/TInputForm.h"
#include "dialogs/TMarkForm.h"
#include "dialogs/TNoMoneyForm.h"
#include "dialogs/TfrmHelp.h"
#include "views/TMeteoForm.h"
#include "views/TOtchetForm.h"
#include "views/TSbrosForm.h"

extern TfrmMain* frmMain;
extern TAboutForm* AboutForm;
extern TOtchetForm* OtchetForm;
extern TMeteoForm* MeteoForm;
extern TExitForm* ExitForm;
extern TSbrosForm* SbrosForm;
extern TInputForm* InputForm;
extern TNoMoneyForm* NoMoneyForm;
extern TMarkForm* MarkForm;
extern TfrmSetup* frmSetup;
extern TfrmHelp* frmHelp;

// When the secondary windows build what they show: at once, or each when it is first shown or
// filled (the game: its main window comes up sooner, and the other windows cost nothing until
// they are wanted). The tests look at the controls of windows they never show.
enum class Building { AtOnce, WhenShown };

// Creates the eleven windows in order. Creating the main window reads the settings and starts a
// new game; creating the guide viewer reads the guide. Their start-up messages come at those
// moments either way.
void CreateForms(Building building = Building::AtOnce);

// Destroys them all (the secondary windows belong to the main window).
void DestroyForms();
