/*
 * Checks a proposed file or folder name against the rules in a fixed order and returns the message
 * for the first one it breaks, or an empty string when the name passes every check.
 */
#include "data/FileNames.h"

#include "data/Sjis.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

QString fileNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return u"名前が空です。"_s;
    static const QString forbidden = u"\\/:*?\"<>|"_s;
    for (const QChar ch : name) {
        // Code points below 32, and 127, are refused before the test for forbidden characters.
        if (ch.unicode() < 32 || ch.unicode() == 127)
            return u"ファイル名に使えない制御文字が含まれています。"_s;
        if (forbidden.contains(ch))
            return u"「%1」はファイル名に使えない文字です。別の文字に置き換えてください。"_s.arg(
                ch);
    }
    if (name.contains(u".."_s))
        return u"「..」はファイル名に使えません。"_s;
    if (name.endsWith(u'.') || name.endsWith(u' ') || name.startsWith(u' '))
        return u"ファイル名の最初や最後に「.」や空白は使えません。"_s;
    const QString unencodable = sjis::unencodableMessage(name);
    if (!unencodable.isEmpty())
        return unencodable;
    // Device names that Windows refuses as file names, with or without an extension.
    static const QStringList devices = {u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s};
    // Only the part before the first dot is compared, so "con.txt" and "Com3.csv" are refused,
    // while "COM0" passes because the digit must be 1 to 9.
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    const bool numberedDevice = stem.size() == 4 &&
                                (stem.startsWith(u"COM"_s) || stem.startsWith(u"LPT"_s)) &&
                                stem[3] >= u'1' && stem[3] <= u'9';
    if (devices.contains(stem) || numberedDevice)
        return u"「%1」はファイル名に使えない名前です。"_s.arg(name);
    return {};
}

} // namespace soranowa
