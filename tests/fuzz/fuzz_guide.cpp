// libFuzzer target: the guide reader turns any bytes into lines that give back the whole text.

#include <QByteArray>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

#include "dialogs/GuideFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList lines;
    if (!guide::GuideLines(bytes, lines)) __builtin_trap();  // code page 1251 is always there

    // Code page 1251 has one character per byte, so the text is as long as the file; the lines,
    // joined by the CR LF that split them (and ended by one where the file ends so), give it back.
    const QString text = QStringDecoder("windows-1251").decode(bytes);
    if (text.size() != bytes.size()) __builtin_trap();
    QString joined = lines.join(QStringLiteral("\r\n"));
    if (text.endsWith(QStringLiteral("\r\n"))) joined += QStringLiteral("\r\n");
    if (joined != text) __builtin_trap();
    for (const QString& line : lines)
        if (line.contains(QStringLiteral("\r\n"))) __builtin_trap();
    return 0;
}
