// Reading the user guide "tarnova.txt": code page 1251, lines ended by CR LF.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace guide {

// A guide larger than this is not loaded: no real guide comes near it, and a file that does is
// something else (a device, a log, a picture) that would only hold up the start.
inline constexpr qsizetype MaxGuideBytes = 8 * 1024 * 1024;

// The text of a guide's bytes, code page 1251.
QString DecodeGuide(const QByteArray& bytes);

// The lines of a guide's bytes.
QStringList GuideLines(const QByteArray& bytes);

// Reads a guide file. Returns false when it cannot be opened or read, is not a regular file, or is
// larger than MaxGuideBytes.
bool ReadGuide(const QString& path, QStringList& lines);

}  // namespace guide
