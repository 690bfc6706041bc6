/*
 * Reads the kind, grade, class and group number of a slot code from its first and last characters,
 * and matches slot labels against subjects through the 5-byte cut that slotLabelOf makes.
 */
#include "board/LessonCodes.h"

#include "data/Sjis.h"
#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

bool isUpperLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

CodeKind codeKind(QStringView code)
{
    if (code.isEmpty())
        return CodeKind::Blank;
    // The last character is tested first, so a code ending in a digit or a letter is never Closed,
    // even when it holds "×".
    const QChar last = code.back();
    if (isDigit(last))
        return CodeKind::SingleClass;
    if (isUpperLetter(last))
        return CodeKind::Group;
    if (code.contains(u'×'))
        return CodeKind::Closed;
    return CodeKind::Unknown;
}

int TenkaiNo(QStringView code)
{
    code = code.trimmed();
    if (code.isEmpty())
        return 0;
    const QChar first = code.front();
    if (first < u'1' || first > u'3')
        return 0;
    const QChar last = code.back();
    if (!isUpperLetter(last))
        return 0;
    const int grade = first.unicode() - u'0';
    // With "#" the letters take 27..52 ('A' is 65, 65 - 38 = 27), without it 1..26; each grade
    // spans 52 records, so 3-#B gives 2 * 52 + 28 = 132.
    const int letter = code.contains(u'#') ? last.unicode() - 38 : last.unicode() - 64;
    return (grade - 1) * 52 + letter;
}

int codeGrade(QStringView code)
{
    if (code.isEmpty() || code.front() < u'1' || code.front() > u'9')
        return 0;
    return code.front().unicode() - u'0';
}

int codeClass(QStringView code)
{
    // Codes of two characters or fewer, such as "1-", give 0.
    return code.size() > 2 ? LeadingNumber(code.sliced(2)) : 0;
}

bool isLessonCode(QStringView code)
{
    return !code.isEmpty() && code.front() >= u'1' && code.front() <= u'9';
}

bool containsLhr(QStringView label)
{
    // A plain scan: the maker asks this of every period it looks at, millions of times.
    for (qsizetype i = 0; i + 2 < label.size(); ++i) {
        if (label[i] == u'L' && label[i + 1] == u'H' && label[i + 2] == u'R')
            return true;
    }
    return false;
}

bool containsLhrAnyCase(QStringView label)
{
    return label.contains(u"LHR"_s, Qt::CaseInsensitive);
}

QString slotLabelOf(QStringView subject)
{
    // The cleaned subject is written into a 5-byte Shift JIS field and read back, so the result is
    // what a slot can hold of it.
    return CleanStr(sjis::decode(sjis::encodeField(CleanStr(subject), 5)));
}

bool labelNamesSubject(QStringView label, QStringView subject)
{
    const QString full = CleanStr(subject);
    if (label == full)
        return true;
    // Only a subject longer than 5 bytes can differ from its cut, so shorter ones need the exact
    // match alone.
    return ByteLen(full) > 5 && label == slotLabelOf(full);
}

QString fixedDigit(int consecutive)
{
    return consecutive >= 0 && consecutive <= 9 ? QString::number(consecutive)
                                                : QStringLiteral("0");
}

QString conflictMessage(const QString &CheckText)
{
    return QStringLiteral("このクラスは既に[") + CheckText + QStringLiteral("]が登録されています");
}

} // namespace soranowa
