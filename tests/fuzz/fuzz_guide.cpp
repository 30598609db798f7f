// libFuzzer target: the guide reader turns any bytes into lines that give back the whole text.

#include <QByteArray>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

#include "dialogs/GuideFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = guide::GuideLines(bytes);

    // Code page 1251 has one character per byte, so the text is as long as the file; the lines,
    // joined by the CR LF that split them (and ended by one where the file ends so), give it back.
    const QString text = guide::DecodeGuide(bytes);
    if (text.size() != bytes.size()) __builtin_trap();
    // The game's own table agrees with Qt's converter on every byte but the one without a
    // character, which the converter may show in another way.
    const QString reference = QStringDecoder("windows-1251").decode(bytes);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) != 0x98 && text[i] != reference[i]) __builtin_trap();
    QString joined = lines.join(QStringLiteral("\r\n"));
    if (text.endsWith(QStringLiteral("\r\n"))) joined += QStringLiteral("\r\n");
    if (joined != text) __builtin_trap();
    for (const QString& line : lines)
        if (line.contains(QStringLiteral("\r\n"))) __builtin_trap();
    return 0;
}
