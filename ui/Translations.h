// Qt's own Russian texts for every program with windows: the game and the teacher's lab.
#pragma once

#include <QString>

class QTranslator;

namespace ui {

// Loads Qt's own Russian catalogue from `folder` (by default Qt's translations folder) and installs
// it, so that the texts Qt draws itself (context menus, standard buttons, file dialogs) are
// Russian. Returns the catalogue, which the application object owns, or null when it is missing;
// the program then goes on with Qt's English texts.
QTranslator* LoadQtTranslations(const QString& folder = QString());

}  // namespace ui
