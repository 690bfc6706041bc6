/*
 * Edits one teacher's lesson card, which is a master record's array of 20 lesson entries, and runs
 * bulk passes over many master records. Each changing method reads the record from the Store,
 * changes a copy and stores it whole through write(), which turns a failed store into the store's
 * last error. setCell refuses group rows. setCell with a pasted group code, and joinGroup, also
 * rewrite that group's record so its parallel lesson matches the teacher's room and subject.
 * cellText serves both display and sorting, so sort keys are compared as the card shows them.
 */
#include "lessons/LessonCard.h"

#include "board/LessonCodes.h"
#include "data/Settings.h"
#include "data/Store.h"
#include "data/TextUtil.h"
#include "lessons/LessonFields.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Number read by LeadingNumber from the third character on; for "1-12" that is the text "12".
int numberFromThird(const QString &code)
{
    return LeadingNumber(QStringView(code).mid(2));
}

// Digit value of the first character when it is an ASCII digit, else 0; "3-4" gives 3, "X" gives
// 0.
int firstDigit(const QString &code)
{
    return (!code.isEmpty() && code[0] >= u'0' && code[0] <= u'9') ? code[0].digitValue() : 0;
}

// Three-way comparison for sorting. When both texts parse as doubles they are compared as numbers,
// so "9" comes before "10"; otherwise QString::compare puts "10" before "9". An empty cell never
// parses, so it is compared as text.
int compareCells(const QString &a, const QString &b)
{
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    if (aNumber && bNumber)
        return x < y ? -1 : (x > y ? 1 : 0);
    return QString::compare(a, b);
}

} // namespace

int roomOfClassCode(const QString &code)
{
    // Example: "2-5" gives 2*100 + 5 = 205. A code whose first character is not a digit adds 0
    // hundreds, and any result outside 1..kMaxRoomCode falls back to 0 (no room).
    const int room = firstDigit(code) * 100 + numberFromThird(code);
    return (room >= 1 && room <= kMaxRoomCode) ? room : 0;
}

LessonCard::LessonCard(Store &store, const SystemSettings &settings)
    : m_store(store), m_settings(settings)
{
}

QList<int> LessonCard::teachersOf(int kyouka) const
{
    QList<int> records;
    // Scans every master record; kyouka 0 keeps every teacher that has a staff number and a
    // subject area.
    for (int r = 1; r <= kMasterRecords; ++r) {
        const MasterRec rec = m_store.master(r);
        if (rec.id > 0 && rec.subjectCode > 0 && (kyouka == 0 || rec.subjectCode == kyouka))
            records.append(r);
    }
    return records;
}

bool LessonCard::isGroupRow(const TantouEntry &e)
{
    return isGroupCode(e.classCode);
}

QString LessonCard::cellText(const TantouEntry &e, int column, int row) const
{
    switch (column) {
    case ColNo:
        return QString::number(row);
    case ColClass:
        return e.classCode;
    case ColSubject:
        return e.subject;
    case ColCredits:
        // Credits outside 1..10 and rooms outside 1..499 show as empty cells, which sortEntries
        // then compares as text.
        return (e.periods >= 1 && e.periods <= 10) ? QString::number(e.periods) : QString();
    case ColRoom:
        return (e.room >= 1 && e.room <= 499) ? QString::number(e.room) : QString();
    case ColRoomName: {
        const QString label = roomLabel(m_settings, e.room);
        // With no configured label, rooms 101..315 whose last two digits are not 00 show as
        // grade-class, e.g. 205 as "2-5".
        if (label.isEmpty() && e.room >= 101 && e.room <= 315 && e.room % 100 >= 1)
            return QString::number(e.room / 100) + u'-' + QString::number(e.room % 100);
        return label;
    }
    case ColConsecutive:
        return e.consecutive == 1 ? u"1"_s : QString();
    default:
        return {};
    }
}

int LessonCard::totalCredits(const MasterRec &rec)
{
    int sum = 0;
    for (const TantouEntry &e : rec.assign) {
        // Values outside 1..10 are left out, matching what cellText shows in the credits column.
        if (e.periods >= 1 && e.periods <= 10)
            sum += e.periods;
    }
    return sum;
}

bool LessonCard::write(int record, const MasterRec &rec, QString *error)
{
    if (m_store.writeMaster(record, rec))
        return true;
    if (error)
        *error = m_store.lastError();
    return false;
}

bool LessonCard::setCell(int record, int index, int column, const QString &text, QString *shown,
                         QString *error)
{
    // An out-of-range record or index is refused without setting *error.
    if (record < 1 || record > kMasterRecords || index < 0 || index >= kEntriesPerTeacher)
        return false;
    MasterRec rec = m_store.master(record);
    TantouEntry &e = rec.assign[index];
    // The stored entry is checked before the typed text is looked at, so a group row cannot be
    // overwritten here with any value.
    if (isGroupRow(e)) {
        if (error)
            *error = u"同時展開の授業は「同時展開の編集」で変更して下さい。"_s;
        return false;
    }
    const QString value = Narrow(text).trimmed();
    // Only the class and subject columns can produce a problem; numeric columns are coerced
    // instead of refused.
    QString problem;
    switch (column) {
    case ColClass:
        problem = classCodeProblem(value, m_settings);
        if (problem.isEmpty()) {
            e.classCode = value;
            // Typing a class code also resets the room from the code, e.g. "1-3" sets room 103,
            // and a code that gives no valid room sets 0.
            e.room = static_cast<int16_t>(roomOfClassCode(value));
        }
        break;
    case ColSubject:
        problem = fieldProblem(value, kSubjectBytes, u"科目名"_s);
        if (problem.isEmpty())
            e.subject = value;
        break;
    case ColCredits:
        // LeadingNumber's result is clamped to the int16_t range before narrowing, so a huge
        // number cannot wrap around.
        e.periods = static_cast<int16_t>(qBound(-32768, LeadingNumber(value), 32767));
        break;
    case ColRoom: {
        const int room = LeadingNumber(value);
        // A room outside 1..kMaxRoomCode is stored as 0 rather than refused.
        e.room = static_cast<int16_t>((room >= 1 && room <= kMaxRoomCode) ? room : 0);
        break;
    }
    case ColConsecutive:
        e.consecutive = static_cast<int16_t>(qBound(-32768, LeadingNumber(value), 32767));
        break;
    default:
        return false;
    }
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // The card is stored before the group is touched; if the group write below fails, the card
    // change stays stored and false is returned.
    if (!write(record, rec, error))
        return false;
    if (shown)
        *shown = value;
    // A group code that arrives through the card (pasted) makes the group take over this
    // teacher's room, subject and the consecutive flag.
    if (const int t = TenkaiNo(e.classCode); t > 0) {
        TenkaiRec group = m_store.tenkai(t);
        group.consecutive = e.consecutive;
        // Every lesson of the group held by this teacher is updated, not only the first; a teacher
        // without a staff number matches none.
        for (int k = 0; k < kGroupLessons; ++k) {
            if (group.teacher[k] == rec.id && rec.id > 0) {
                group.room[k] = e.room;
                group.subject[k] = e.subject;
            }
        }
        if (!m_store.writeTenkai(t, group)) {
            if (error)
                *error = m_store.lastError();
            return false;
        }
    }
    return true;
}

bool LessonCard::sortEntries(int record, const QList<int> &keyColumns, bool ascending,
                             QString *error)
{
    MasterRec rec = m_store.master(record);
    int count = 0;
    // Only the leading run up to the first entry without a class code is sorted; entries after
    // that gap keep their places.
    while (count < kEntriesPerTeacher && !rec.assign[count].classCode.isEmpty())
        ++count;
    // stable_sort keeps tied entries in card order. Row 0 is passed, so a ColNo key compares equal
    // for all entries.
    std::stable_sort(rec.assign.begin(), rec.assign.begin() + count,
                     [&](const TantouEntry &a, const TantouEntry &b) {
                         for (int col : keyColumns) {
                             const int c = compareCells(cellText(a, col, 0), cellText(b, col, 0));
                             if (c != 0)
                                 return ascending ? c < 0 : c > 0;
                         }
                         return false;
                     });
    return write(record, rec, error);
}

bool LessonCard::alignEntries(int record, QString *error)
{
    MasterRec rec = m_store.master(record);
    // stable_partition keeps filled entries in their relative order; e.g. filled entries at 0, 3
    // and 5 move to 0, 1 and 2.
    std::stable_partition(rec.assign.begin(), rec.assign.end(),
                          [](const TantouEntry &e) { return !e.classCode.isEmpty(); });
    // Entries without a class are emptied as the aligned card leaves them.
    for (TantouEntry &e : rec.assign) {
        // An entry that kept a subject without a class is emptied, not just moved to the back.
        if (e.classCode.isEmpty())
            clearEntry(e);
    }
    return write(record, rec, error);
}

bool LessonCard::setEntries(int record, const std::array<TantouEntry, 20> &entries, QString *error)
{
    MasterRec rec = m_store.master(record);
    rec.assign = entries;
    return write(record, rec, error);
}

bool LessonCard::setMemo(int record, const QString &memo, QString *error)
{
    // Checked before the record is read, so a refused memo leaves the file untouched.
    if (const QString problem = fieldProblem(memo, kCardMemoBytes, u"メモ"_s); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    MasterRec rec = m_store.master(record);
    rec.cardMemo = memo;
    return write(record, rec, error);
}

int LessonCard::clearLessons(int kyouka, ClearKind kind, QString *error)
{
    int cleared = 0;
    for (int r = 1; r <= kMasterRecords; ++r) {
        MasterRec rec = m_store.master(r);
        if (kyouka != 0 && rec.subjectCode != kyouka)
            continue;
        bool changed = false;
        for (TantouEntry &e : rec.assign) {
            const int number = numberFromThird(e.classCode);
            // ClearSingleClass takes entries whose number from the third character is 1..15, e.g.
            // "1-3". ClearGroups takes entries where that number is 0 and the code maps to a group
            // record.
            const bool clears = kind == ClearAllEntries ||
                                (kind == ClearSingleClass && number >= 1 && number <= 15) ||
                                (kind == ClearGroups && number == 0 && TenkaiNo(e.classCode) > 0);
            // Entries that are already blank are not counted and do not cause a write.
            if (clears && !isBlankEntry(e)) {
                clearEntry(e);
                changed = true;
                ++cleared;
            }
        }
        // Each record is written as soon as it changes, so records before a failed write stay
        // changed when -1 is returned.
        if (changed && !write(r, rec, error))
            return -1;
    }
    return cleared;
}

int LessonCard::writeHomeRooms(int kyouka, QString *error)
{
    int changed = 0;
    // TeacherCount is clamped to 1..kMasterRecords, so a setting of 0 still checks record 1.
    const int last = qBound(1, m_settings.TeacherCount, kMasterRecords);
    for (int r = 1; r <= last; ++r) {
        MasterRec rec = m_store.master(r);
        if (kyouka != 0 && rec.subjectCode != kyouka)
            continue;
        bool any = false;
        for (TantouEntry &e : rec.assign) {
            const int grade = firstDigit(e.classCode);
            const int classNo = numberFromThird(e.classCode);
            // Only codes with grade 1..3 and class 1..15 count as single classes here; e.g. "3-12"
            // gets room 312.
            if (grade < 1 || grade > 3 || classNo < 1 || classNo > 15)
                continue;
            const int room = grade * 100 + classNo;
            // Entries that already hold that room are not counted.
            if (e.room != room) {
                e.room = static_cast<int16_t>(room);
                any = true;
                ++changed;
            }
        }
        if (any && !write(r, rec, error))
            return -1;
    }
    return changed;
}

bool LessonCard::joinGroup(int record, int index, QString *error)
{
    const MasterRec rec = m_store.master(record);
    if (index < 0 || index >= kEntriesPerTeacher || rec.id <= 0)
        return false;
    const TantouEntry &e = rec.assign[index];
    // An entry whose code maps to no group record is refused without setting *error.
    const int t = TenkaiNo(e.classCode);
    if (t == 0)
        return false;
    TenkaiRec group = m_store.tenkai(t);
    int k = -1;
    // First looks for a lesson already held by this teacher, so a repeated double-click updates
    // that lesson instead of adding a second one.
    for (int i = 0; i < kGroupLessons && k < 0; ++i) {
        if (group.teacher[i] == rec.id)
            k = i;
    }
    // Otherwise the first lesson with no teacher (0 or negative) is taken and given this teacher's
    // staff number; the k < 0 condition ends the loop right after.
    for (int i = 0; i < kGroupLessons && k < 0; ++i) {
        if (group.teacher[i] <= 0) {
            k = i;
            group.teacher[i] = rec.id;
        }
    }
    if (k < 0) {
        if (error)
            *error = u"同時展開 [%1] の授業は%2件までです。"_s.arg(e.classCode).arg(kGroupLessons);
        return false;
    }
    group.room[k] = e.room;
    group.subject[k] = e.subject;
    if (!m_store.writeTenkai(t, group)) {
        if (error)
            *error = m_store.lastError();
        return false;
    }
    return true;
}

} // namespace soranowa
