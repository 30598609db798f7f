// The core's messages in Russian: each kind of message by its pattern, and the system's usual
// reasons by their text.

#include "lab/Messages.h"

#include <array>
#include <utility>

#include <QRegularExpression>

namespace lab {

namespace {

// "field 2 (PumpIn)" as the decision dialog names it.
QString RussianField(const QString& number, const QString& name) {
    // Matched by exact, case-sensitive comparison with the name the message carries, so a name
    // spelled any other way falls through to the English form below.
    static const std::array<std::pair<const char*, const char*>, 5> names{{
        {"PumpOut", "откачка"},
        {"PumpIn", "подкачка"},
        {"AerationZone2", "аэрация в зоне 2"},
        {"AerationZone3", "аэрация в зоне 3"},
        {"CycleLength", "длина цикла"},
    }};
    // Linear scan of the five names; the first equal one gives its Russian text.
    for (const auto& [english, russian] : names)
        if (name == QLatin1String(english))
            return QStringLiteral("поле %1 (%2)").arg(number, QString::fromUtf8(russian));
    // An unknown name keeps its English spelling but still gets the Russian field wording, so the
    // message stays readable and nothing is dropped.
    return QStringLiteral("поле %1 (%2)").arg(number, name);
}

// What is wrong with one line of a strategy: the part after "line N: ".
QString RussianLineFault(const QString& fault) {
    // The patterns are anchored at both ends, so a fault must match whole; one with extra or
    // different text reaches the fallback at the end unchanged.
    static const QRegularExpression missing(QStringLiteral(R"(^field (\d+) \((\w+)\) is missing; a line holds five integers$)"));
    static const QRegularExpression notInteger(QStringLiteral(R"(^field (\d+) \((\w+)\): '(.*)' is not an integer$)"));
    static const QRegularExpression outside(QStringLiteral(R"(^field (\d+) \((\w+)\): (.*) is outside (-?\d+)\.\.(-?\d+)$)"));
    // This pattern has no name group, so its field number goes into the text directly rather than
    // through RussianField.
    static const QRegularExpression tooMany(QStringLiteral(R"(^field (\d+): '(.*)' is one value too many; a line holds five integers$)"));
    // One match object is reused; each test assigns it and checks it in the same condition, and
    // the first pattern that matches decides the result.
    QRegularExpressionMatch m;
    if ((m = missing.match(fault)).hasMatch())
        return QStringLiteral("нет поля: %1; в строке пять целых чисел")
            .arg(RussianField(m.captured(1), m.captured(2)));
    // The multi-argument arg() substitutes all placeholders in one pass, so a '%1' inside the
    // quoted value is not replaced again.
    if ((m = notInteger.match(fault)).hasMatch())
        return QStringLiteral("%1: «%2» — не целое число").arg(RussianField(m.captured(1), m.captured(2)), m.captured(3));
    // The bounds may be negative and are copied as written; e.g. "field 5 (CycleLength): 99 is
    // outside 1..48" puts "99", "1" and "48" into the range wording.
    if ((m = outside.match(fault)).hasMatch())
        return QStringLiteral("%1: %2 вне пределов от %3 до %4")
            .arg(RussianField(m.captured(1), m.captured(2)), m.captured(3), m.captured(4), m.captured(5));
    if ((m = tooMany.match(fault)).hasMatch())
        return QStringLiteral("поле %1: «%2» — лишнее значение; в строке пять целых чисел").arg(m.captured(1), m.captured(2));
    // Any other fault is returned in English as it came.
    return fault;
}

}  // namespace

// The reasons the system gives (strerror) that a file of the class may meet.
QString RussianReason(const QString& reason) {
    // Each entry is compared with the whole reason, case-sensitively; the lower-case entries are
    // matched in exactly the same way as the system's texts.
    static const std::pair<const char*, const char*> reasons[] = {
        {"Permission denied", "нет доступа"},
        {"No such file or directory", "нет такого файла или папки"},
        {"Is a directory", "это папка"},
        {"Not a directory", "это не папка"},
        {"Too many levels of symbolic links", "слишком много ссылок подряд"},
        {"Input/output error", "ошибка ввода-вывода"},
        {"File name too long", "слишком длинное имя"},
        {"Too many open files", "открыто слишком много файлов"},
        {"Cannot allocate memory", "не хватает памяти"},
        {"Operation not permitted", "операция не разрешена"},
        {"Stale file handle", "файл на сетевом диске недоступен"},
        {"No such device or address", "нет такого устройства"},
        {"not a regular file", "это не обычный файл"},
        {"folders nested too deep", "папки вложены слишком глубоко"},
        {"No space left on device", "на диске нет места"},
        {"Read-only file system", "диск только для чтения"},
        {"File too large", "файл больше, чем разрешено"},
        {"Disk quota exceeded", "превышена квота на диске"},
        {"it is a link that another user put into a shared folder",
         "это ссылка, которую положил в общую папку другой пользователь"},
        {"its temporary copy cannot be read back", "его временную копию не удалось прочитать"},
        {"its temporary copy cannot be written", "его временную копию не удалось записать"},
        {"no such folder", "такой папки нет"},
        {"no temporary folder can be made", "не удалось создать временную папку"},
        {"Resource temporarily unavailable", "система не даёт запустить ещё один поток"},
    };
    // An exact match is tried first; only a reason that is not a known whole is then split.
    for (const auto& [english, russian] : reasons)
        if (reason == QLatin1String(english)) return QString::fromUtf8(russian);
    // "why: the system's reason", each part on its own.
    const qsizetype colon = reason.indexOf(QLatin1String(": "));
    // Splits at the first ": " and translates each side, recursing on the right so a chain splits
    // further. For example, "its temporary copy cannot be written: No space left on device"
    // becomes two translated parts joined by ": ". A separator at index 0 is not split.
    if (colon > 0) return RussianReason(reason.left(colon)) + QStringLiteral(": ") + RussianReason(reason.mid(colon + 2));
    // No known text and no separator: kept as it is.
    return reason;
}

// The patterns are tried in order, and the first full match gives the Russian text with the
// captured parts put back.
QString RussianMessage(const std::string& message) {
    const QString text = QString::fromStdString(message);
    // The static patterns are compiled once, on the first call, and reused afterwards.
    static const QRegularExpression cannotOpen(QStringLiteral(R"(^cannot open strategy file '(.*)': (.*)$)"));
    static const QRegularExpression cannotRead(QStringLiteral(R"(^cannot read strategy file '(.*)': (.*)$)"));
    static const QRegularExpression notRegular(QStringLiteral(R"(^'(.*)' is not a regular file$)"));
    static const QRegularExpression link(QStringLiteral(R"(^'(.*)' is a symbolic link; links inside a folder are not followed$)"));
    static const QRegularExpression stopped(QStringLiteral(R"(^'(.*)' was not read: the reading was stopped$)"));
    static const QRegularExpression noFolder(QStringLiteral(R"(^'(.*)': no such folder$)"));
    static const QRegularExpression noDecisions(QStringLiteral(R"(^'(.*)' holds no decisions$)"));
    // Unlike its neighbours, this pattern expects no quotes around the name.
    static const QRegularExpression nothingToDraw(QStringLiteral(R"(^(.*): no strategy to draw$)"));
    static const QRegularExpression tooLarge(QStringLiteral(R"(^'(.*)' is larger than (\d+) bytes$)"));
    static const QRegularExpression folder(QStringLiteral(R"(^cannot read folder '(.*)': (.*)$)"));
    static const QRegularExpression noFiles(QStringLiteral(R"(^no strategy files \(\*\.txt\) in folder '(.*)'$)"));
    static const QRegularExpression cannotWrite(QStringLiteral(R"(^(.*): cannot write: (.*)$)"));
    // The lazy middle group and the optional ": reason" tail put any reason into group 3; for
    // "out.csv: cannot make the table: No space left on device" the groups are "out.csv", "table"
    // and the reason. The Russian text uses groups 1 and 3 only.
    static const QRegularExpression cannotMake(QStringLiteral(R"(^(.*): cannot make (?:the|a) (.*?)(?:: (.*))?$)"));
    static const QRegularExpression longLine(QStringLiteral(R"(^(.*): line (\d+) is longer than (\d+) bytes$)"));
    static const QRegularExpression badLine(QStringLiteral(R"(^(.*): line (\d+): (.*)$)"));
    QRegularExpressionMatch m;
    // Where several parts are put in, the multi-argument arg() fills them in one pass, so a file
    // name holding '%2' is not rewritten.
    if ((m = cannotOpen.match(text)).hasMatch())
        return QStringLiteral("Файл «%1» не открывается: %2").arg(m.captured(1), RussianReason(m.captured(2)));
    if ((m = cannotRead.match(text)).hasMatch())
        return QStringLiteral("Файл «%1» не читается: %2").arg(m.captured(1), RussianReason(m.captured(2)));
    if ((m = notRegular.match(text)).hasMatch())
        return QStringLiteral("«%1» — не файл с записью игры (папка, канал или устройство)").arg(m.captured(1));
    if ((m = link.match(text)).hasMatch())
        return QStringLiteral("«%1» — ссылка; ссылки внутри папки не открываются").arg(m.captured(1));
    if ((m = stopped.match(text)).hasMatch())
        return QStringLiteral("«%1» не прочитан: чтение остановлено").arg(m.captured(1));
    if ((m = noFolder.match(text)).hasMatch())
        return QStringLiteral("Папки «%1» нет").arg(m.captured(1));
    if ((m = noDecisions.match(text)).hasMatch())
        return QStringLiteral("В файле «%1» нет ни одной строки решений: это не запись игры").arg(m.captured(1));
    if ((m = nothingToDraw.match(text)).hasMatch())
        return QStringLiteral("«%1»: на графике нет ни одной игры").arg(m.captured(1));
    if ((m = tooLarge.match(text)).hasMatch())
        return QStringLiteral("Файл «%1» больше %2 байт: это не запись игры").arg(m.captured(1), m.captured(2));
    if ((m = folder.match(text)).hasMatch())
        return QStringLiteral("Папка «%1» не читается: %2").arg(m.captured(1), RussianReason(m.captured(2)));
    if ((m = noFiles.match(text)).hasMatch())
        return QStringLiteral("В папке «%1» нет записей игр (файлов *.txt)").arg(m.captured(1));
    if ((m = cannotWrite.match(text)).hasMatch())
        return QStringLiteral("Файл «%1» не записывается: %2").arg(m.captured(1), RussianReason(m.captured(2)));
    if ((m = cannotMake.match(text)).hasMatch())
        return QStringLiteral("Файл «%1» не удалось составить%2")
            .arg(m.captured(1), m.captured(3).isEmpty() ? QString() : QStringLiteral(": ") + RussianReason(m.captured(3)));
    if ((m = longLine.match(text)).hasMatch())
        return QStringLiteral("%1: строка %2 длиннее %3 байт").arg(m.captured(1), m.captured(2), m.captured(3));
    if ((m = badLine.match(text)).hasMatch())
        return QStringLiteral("%1: строка %2: %3").arg(m.captured(1), m.captured(2), RussianLineFault(m.captured(3)));
    // A message of any other kind is returned unchanged, in English.
    return text;
}

}  // namespace lab
