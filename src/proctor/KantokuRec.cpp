/*
 * Helpers over the proctoring record. A cell counts as a duty when its text starts with 1..3, and
 * the per-exam count and the yearly total are worked out again from the cells.
 */
#include "proctor/KantokuRec.h"

#include "data/Sjis.h"
#include "data/TextUtil.h"

namespace soranowa {

bool isRoomEntry(const QString &cell)
{
    return looksLikeRoom(cell);
}

bool looksLikeRoom(const QString &text)
{
    return !text.isEmpty() && text[0] >= u'1' && text[0] <= u'3';
}

int CountCalc(const KantokuRec &rec, int exam)
{
    if (exam < 0 || exam >= kExamCount)
        return 0;
    int n = 0;
    for (const QString &cell : rec.exam[exam].cell)
        n += isRoomEntry(cell) ? 1 : 0;
    return n;
}

int TotalCalc(const KantokuRec &rec)
{
    int sum = 0;
    for (const KantokuExam &e : rec.exam) {
        if (e.count >= 0 && e.count <= kMaxCount)
            sum += e.count;
    }
    return sum;
}

QString cellText(const QString &text)
{
    // The text goes through 6-byte Shift JIS and back, so the result is what the stored cell will
    // read back as.
    return CleanStr(sjis::decode(sjis::encodeField(CleanStr(text), 6)));
}

} // namespace soranowa
