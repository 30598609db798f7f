// Qt's own Russian texts.

#include "ui/Translations.h"

#include <memory>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

QTranslator* LoadQtTranslations(const QString& folder) {
    // Parented to the application object, which then owns it. If loading fails, the unique_ptr
    // deletes it; release() gives up ownership only after installation.
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    // An empty folder means Qt's installed translations path.
    const QString where = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"), where))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator.release();
}

}  // namespace ui
