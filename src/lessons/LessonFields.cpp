/*
 * Checks typed lesson texts against the record-file limits and holds the small helpers for group
 * codes and lesson entries that the lesson screens share. fieldProblem is the base check, and
 * classCodeProblem builds on it.
 */
#include "lessons/LessonFields.h"

#include "board/LessonCodes.h"
#include "data/Settings.h"
#include "data/Sjis.h"
#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

QString fieldProblem(const QString &text, int bytes, const QString &what)
{
    // The code page check comes first, so a text with a character that cannot be encoded is
    // reported for that even when it is also too long.
    const QString unencodable = sjis::unencodableMessage(text);
    if (!unencodable.isEmpty())
        return what + u": "_s + unencodable;
    if (ByteLen(text) > bytes)
        return u"%1「%2」は長すぎます（半角%3文字まで）。"_s.arg(what, text).arg(bytes);
    return {};
}

QString classCodeProblem(const QString &code, const SystemSettings &settings)
{
    const QString problem = fieldProblem(code, kClassCodeBytes, u"クラス"_s);
    if (!problem.isEmpty())
        return problem;
    const int grade = codeGrade(code);
    // A code with grade 0 from codeGrade, or one not shaped as grade, dash and at least one more
    // character, is accepted as a mark that is no lesson.
    if (grade == 0 || code.size() < 3 || code[1] != u'-')
        return {};
    if (grade > 3)
        return u"クラス「%1」の学年は1～3です。"_s.arg(code);
    if (isGroupCode(code)) {
        if (TenkaiNo(code) == 0)
            return u"同時展開の組「%1」は正しくありません。"_s.arg(code);
        return {};
    }
    if (!isSingleClassCode(code))
        return u"クラス「%1」は正しくありません。"_s.arg(code);
    const int classNo = codeClass(code);
    if (classNo < 1 || classNo > settings.ClassCount[grade])
        return u"クラス「%1」はありません（%2年は%3組まで）。"_s.arg(code).arg(grade).arg(
            settings.ClassCount[grade]);
    return {};
}

QString groupLetter(int number)
{
    static const QString alphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    if (number >= 1 && number <= 26)
        return QString(alphabet[number - 1]);
    if (number >= 27 && number <= 52)
        return u"#"_s + alphabet[number - 27];
    return {};
}

QString groupCode(int grade, int number)
{
    if (grade < 1 || grade > 3 || number < 1 || number > 52)
        return {};
    // Example: grade 2 and number 29 give "2-#C".
    return QString::number(grade) + u'-' + groupLetter(number);
}

TantouEntry blankEntry()
{
    return {};
}

bool isBlankEntry(const TantouEntry &e)
{
    return e.classCode.isEmpty() && e.subject.isEmpty() && e.periods == 0 && e.room == 0 &&
           e.consecutive == 0 && e.extra.isEmpty();
}

bool isFreeForLesson(const TantouEntry &e)
{
    return e.classCode.isEmpty() && e.subject.isEmpty();
}

void clearEntry(TantouEntry &e)
{
    e.classCode.clear();
    e.subject.clear();
    e.extra.clear();
    e.periods = 0;
    e.room = 0;
    e.consecutive = 0;
}

bool isSingleClassCode(QStringView code)
{
    return !code.isEmpty() && code.back() >= u'0' && code.back() <= u'9';
}

bool isGroupCode(QStringView code)
{
    return !code.isEmpty() && code.back() >= u'A' && code.back() <= u'Z';
}

} // namespace soranowa
