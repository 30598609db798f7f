// The teacher's guide in the lab.

#include "lab/TeacherGuide.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "io/SafeFile.h"

namespace lab {

namespace {

// The guide is a few dozen kilobytes; anything far larger is not it.
constexpr std::size_t MaxGuideBytes = 1 << 20;

}  // namespace

// The path next to the installed program is tried before the source-tree path. The first one that
// is a regular file wins and is returned canonical, with symbolic links resolved.
QString TeacherGuidePath() {
    const QString fromProgram = QCoreApplication::applicationDirPath() +
                                QStringLiteral("/" TARNOVA_GUIDE_FROM_BINDIR);
    for (const QString& path : {fromProgram, QStringLiteral(TARNOVA_GUIDE_IN_SOURCES)})
        if (QFileInfo(path).isFile()) return QFileInfo(path).canonicalFilePath();
    return {};
}

void ShowTeacherGuide(QWidget* parent) {
    const QString path = TeacherGuidePath();
    std::string text;
    if (path.isEmpty() ||
        io::ReadWholeFile(path.toLocal8Bit().constData(), MaxGuideBytes, text) != io::ReadStatus::Ok) {
        QMessageBox::warning(parent, QStringLiteral("Руководство учителя"),
                             path.isEmpty() ? QStringLiteral("Руководство учителя не установлено.")
                                            : QStringLiteral("Руководство учителя не читается: %1").arg(path));
        return;
    }
    auto* dialog = new QDialog(parent);
    // The dialog is shown modeless and deletes itself when closed, so this function returns at
    // once and keeps no pointer to it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Руководство учителя"));
    auto* browser = new QTextBrowser(dialog);
    // Clicked links are not handed to the system.
    browser->setOpenExternalLinks(false);
    browser->setMarkdown(QString::fromStdString(text));
    browser->setAccessibleName(QStringLiteral("Руководство учителя"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    dialog->resize(820, 640);
    dialog->show();
}

}  // namespace lab
