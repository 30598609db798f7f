// Reading the user guide.

#include "GuideFile.h"

#include <QFile>
#include <QStringDecoder>

#include <string>

#include "SafeFile.h"

namespace guide {

bool GuideLines(const QByteArray& bytes, QStringList& lines) {
    QStringDecoder cp1251("windows-1251");
    if (!cp1251.isValid()) return false;
    lines = QString(cp1251.decode(bytes)).split(QStringLiteral("\r\n"));
    // A final line break ends the last line; it does not start another one.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return true;
}

bool ReadGuide(const QString& path, QStringList& lines) {
    std::string bytes;
    if (io::ReadWholeFile(QFile::encodeName(path).constData(), MaxGuideBytes, bytes) !=
        io::ReadStatus::Ok)
        return false;
    return GuideLines(QByteArray(bytes.data(), qsizetype(bytes.size())), lines);
}

}  // namespace guide
