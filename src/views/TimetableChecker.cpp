/*
 * Runs five timetable checks and can try to repair what they find. run() dispatches to per-teacher
 * checks (the same class twice in a day, more than four lessons, runs of four or of three periods)
 * or to a per-class check (two subjects of one family on a day). Each returns CheckRow lines for
 * the screen and for PrintJob. correct() drives Correction in rounds. Each round handles every
 * listed row by asking PersonalTimetable for candidate moves and testing each exchange on
 * TrialWeeks against SlotRules and the check's fault count. Only an improving exchange is written.
 * It then runs the check again.
 */
#include "views/TimetableChecker.h"

#include "board/LessonCodes.h"
#include "board/MoveOrder.h"
#include "board/PersonalTimetable.h"
#include "board/SchoolRecords.h"
#include "board/SlotRules.h"
#include "board/TimetableSource.h"
#include "board/WeekTransaction.h"
#include "data/Settings.h"
#include "data/TextUtil.h"
#include "print/PrintJob.h"
#include "views/ClassOverview.h"

#include <algorithm>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Changes to a few weeks held over a timetable, so the slot rules and the checks can judge
// the state after an exchange before anything is written. Never writes.
class TrialWeeks : public TimetableSource
{
public:
    explicit TrialWeeks(const TimetableSource &base) : m_base(base) {}

    // The first edit copies the base week, and later edits of the same staff id change that copy.
    // The returned reference stays valid because std::map does not move its elements.
    Week &edit(int staffId)
    {
        auto it = m_weeks.find(staffId);
        if (it == m_weeks.end())
            it = m_weeks.emplace(staffId, m_base.week(staffId)).first;
        return it->second;
    }

    int dayCount() const override { return m_base.dayCount(); }
    int periodCount(int day) const override { return m_base.periodCount(day); }
    QString dayHeading(int day) const override { return m_base.dayHeading(day); }
    Week week(int staffId) const override
    {
        const auto it = m_weeks.find(staffId);
        // Staff who were not edited are answered from the base, so the trial always shows the base
        // with the edits laid over it.
        return it == m_weeks.end() ? m_base.week(staffId) : it->second;
    }
    TableSlot slot(int staffId, int s) const override
    {
        const auto it = m_weeks.find(staffId);
        if (it == m_weeks.end())
            return m_base.slot(staffId, s);
        // Edited weeks return an empty slot for an invalid or out-of-range index, not an error.
        return validSlot(s) && s < static_cast<int>(it->second.slot.size()) ? it->second.slot[s]
                                                                            : TableSlot{};
    }
    // Refuses every write, so slot rules and fault counts can read the trial state while the real
    // timetable stays untouched until ExchangeLessons.
    bool writeWeek(int, const Week &) override { return false; }
    QString lastError() const override { return {}; }

private:
    const TimetableSource &m_base;
    std::map<int, Week> m_weeks;
};

bool blankSlot(const TableSlot &slot)
{
    // A slot counts as blank only when both the code and the label are empty after CleanStr.
    return CleanStr(slot.code).isEmpty() && CleanStr(slot.label).isEmpty();
}

// A lower cell of the class overview that names a group (or nothing): not a lesson of one
// teacher with the class.
bool endsInLetter(const QString &text)
{
    // An empty lower cell also counts, so a period with nothing below the subject cannot start a
    // pair.
    if (text.isEmpty())
        return true;
    const QChar last = text.back();
    return (last >= u'A' && last <= u'Z') || (last >= u'a' && last <= u'z');
}

// The pairs of periods of a class's day in which two lessons of one subject family meet:
// subjects whose names begin with the same character. Index 1..periods of the two lists.
QList<std::pair<int, int>> familyPairs(const QStringList &upper, const QStringList &lower,
                                       int periods)
{
    QList<std::pair<int, int>> pairs;
    // Only ASCII letters count. The period m that opens a pair must have a subject with no '*' and
    // a lower cell that does not end in a letter. The later period c needs only the same first
    // character. Example: with 4 periods and subjects 数学A, 英語, 数学B, 国語, the result is the single
    // pair (1, 3).
    for (int m = 1; m < periods; ++m) {
        const QString &s = upper[m];
        if (s.isEmpty() || s.contains(u'*') || endsInLetter(lower[m]))
            continue;
        for (int c = m + 1; c <= periods; ++c) {
            if (!upper[c].isEmpty() && upper[c].front() == s.front())
                pairs.append({m, c});
        }
    }
    return pairs;
}

int windows(const QString &pattern, const QString &run)
{
    int n = 0;
    // Counts overlapping occurrences, because each search restarts one character after the last
    // match. "11111   " holds "111" three times.
    for (qsizetype i = pattern.indexOf(run); i >= 0; i = pattern.indexOf(run, i + 1))
        ++n;
    return n;
}

// The pairs of periods of a teacher's day in which the same class is taught twice. A class
// the teacher has a consecutive assignment with is meant to come twice; a homeroom ends the
// search for a later lesson.
QList<std::pair<int, int>> sameClassPairs(const SchoolRecords &school,
                                          const TimetableSource &timetable, int record, int day)
{
    QList<std::pair<int, int>> pairs;
    const int staffId = school.Id(record);
    const int periods = timetable.periodCount(day);
    // Gives no pairs for an Id outside 1..100 or a day with fewer than two periods.
    if (staffId < 1 || staffId > 100 || periods < 2)
        return pairs;
    const Week week = timetable.week(staffId);
    const auto codeAt = [&](int p) { return CleanStr(week.slot[slotIndex(day, p)].code); };
    const auto labelAt = [&](int p) { return week.slot[slotIndex(day, p)].label; };
    const MasterRec &rec = school.master(record);
    for (int l = 1; l <= periods; ++l) {
        const QString code = codeAt(l);
        if (codeKind(code) != CodeKind::SingleClass || containsLhr(labelAt(l)))
            continue;
        // Exactly the class: a consecutive 1-10 says nothing about 1-1.
        const bool consecutive =
            std::any_of(rec.assign.begin(), rec.assign.end(), [&](const TantouEntry &e) {
                return e.consecutive == 1 && CleanStr(e.classCode) == code;
            });
        if (consecutive)
            continue;
        // Every later period with the same class code pairs with l, so three lessons of one class
        // give (1,2), (1,3) and (2,3). The inner search stops at the first homeroom label.
        for (int m = l + 1; m <= periods; ++m) {
            if (containsLhr(labelAt(m)))
                break;
            if (codeAt(m) == code)
                pairs.append({l, m});
        }
    }
    return pairs;
}

} // namespace

QStringList CheckRow::cells() const
{
    // Record, number and day of 0 show as empty cells. With the 8 period cells and the result, the
    // row has 16 cells, one for each of headers().
    QStringList c{record ? QString::number(record) : QString(),
                  no ? QString::number(no) : QString(),
                  teacher,
                  classCode,
                  day ? QString::number(day) : QString(),
                  subject,
                  dayChar};
    for (int p = 0; p < 8; ++p)
        c << periods.value(p);
    c << result;
    return c;
}

TimetableChecker::TimetableChecker(SchoolRecords &school, TimetableSource &timetable)
    : m_school(school), m_timetable(timetable)
{
}

QStringList TimetableChecker::ruleTitles()
{
    // The index in this list is the rule number that run(), defaultLevel() and the print title
    // use.
    return {u"同じ日に同一科目がある"_s, u"１日に５時間以上の日がある"_s,
            u"４時間連続以上の日がある"_s, u"３時間連続以上の日がある"_s,
            u"同じ日に同教科の授業があるクラス"_s};
}

QStringList TimetableChecker::levelTitles()
{
    QStringList items;
    for (int i = 0; i <= 4; ++i)
        items << u"Level"_s + QString::number(i);
    return items;
}

int TimetableChecker::defaultLevel(int rule)
{
    switch (rule) {
    case SameClassTwice:
        return 3;
    case FiveADay:
        return 2;
    case FourInARow:
        return 1;
    default:
        return 0;
    }
}

QStringList TimetableChecker::headers()
{
    return {u"REC"_s, u"NO"_s, u"教員"_s, u"ｸﾗｽ"_s, u"曜日コード"_s, u"科目"_s, u"曜"_s, u"1"_s,
            u"2"_s,   u"3"_s,  u"4"_s,    u"5"_s,   u"6"_s,          u"7"_s,    u"8"_s,  u"処理"_s};
}

QList<int> TimetableChecker::columnWidths(int rule)
{
    // There are 16 widths, one for each header, and a width of 0 hides that column. The
    // per-teacher checks show neither class nor subject. The family check hides the teacher and
    // widens the period cells to hold subject names.
    QList<int> w{5, 4, 13, 0, 0, 0, 3, 2, 2, 2, 2, 2, 2, 2, 2, 5};
    if (rule == SameClassTwice) {
        w[3] = 5;
        w[5] = 7;
    } else if (rule == SameFamily) {
        w[2] = 0;
        w[3] = 5;
        for (int c = 7; c <= 14; ++c)
            w[c] = 7;
    }
    return w;
}

void TimetableChecker::shapePrintJob(PrintJob &job, int rule, int rowCount)
{
    const QList<int> widths = columnWidths(rule);
    job.PrintTitle = ruleTitles().value(rule);
    job.HeadLines = 2;
    job.RowLines = 1;
    // LastCol becomes 15, the last of the 16 columns. LastRow is the number of data rows below the
    // single header row.
    job.LastCol = static_cast<int>(widths.size()) - 1;
    job.LastRow = rowCount;
    job.PrintColWidth.clear();
    for (const int w : widths)
        job.PrintColWidth << w;
}

void TimetableChecker::fillPrintJob(PrintJob &job, const QList<CheckRow> &rows)
{
    const QStringList head = headers();
    for (int c = 0; c < head.size(); ++c)
        job.setPrintCell(0, c, head[c]);
    // Data rows start at print row 1 below the header. Rows beyond job.LastRow are dropped, so
    // shapePrintJob must run first.
    for (int r = 0; r < rows.size() && r < job.LastRow; ++r) {
        const QStringList cells = rows[r].cells();
        for (int c = 0; c < cells.size(); ++c)
            job.setPrintCell(r + 1, c, cells[c]);
    }
    for (const int c : {1, 2, 3, 4, 5, 6, 7, 15})
        job.setColRule(c, soranowa::Rule::Thick);
}

QString TimetableChecker::dayPattern(const TimetableSource &timetable, int staffId, int day)
{
    // Gives an 8-character mask with '1' wherever the slot has a label. For example, labels in
    // periods 1, 2, 3 and 5 give "111 1   ". Periods past the day's count, or past 8, stay blank.
    QString pattern(8, u' ');
    const int periods = std::min(timetable.periodCount(day), 8);
    for (int p = 1; p <= periods; ++p) {
        if (!timetable.slot(staffId, slotIndex(day, p)).label.isEmpty())
            pattern[p - 1] = u'1';
    }
    return pattern;
}

QList<CheckRow> TimetableChecker::run(int rule)
{
    switch (rule) {
    case SameClassTwice:
        return sameClassTwice();
    case FiveADay:
    case FourInARow:
    case ThreeInARow:
        return teacherDays(rule);
    case SameFamily:
        return sameFamily();
    default:
        return {};
    }
}

QList<CheckRow> TimetableChecker::sameClassTwice()
{
    QList<CheckRow> rows;
    // Walks staff records 1..TeacherCount, with the count clamped to 0..100, in record order.
    const int teachers = std::clamp(m_school.settings().TeacherCount, 0, 100);
    for (int j = 1; j <= teachers; ++j) {
        const int staffId = m_school.Id(j);
        if (staffId < 1 || staffId > 100)
            continue;
        for (int k = 1; k <= m_timetable.dayCount(); ++k) {
            for (const auto &[l, m] : sameClassPairs(m_school, m_timetable, j, k)) {
                const TableSlot later = m_timetable.slot(staffId, slotIndex(k, m));
                CheckRow row;
                row.record = j;
                row.no = static_cast<int>(rows.size()) + 1;
                row.teacher = m_school.Name(j);
                // Class and subject come from the later lesson of the pair, and both of its
                // periods are marked "o".
                row.classCode = CleanStr(later.code);
                row.day = k;
                row.subject = later.label;
                row.dayChar = m_timetable.dayHeading(k);
                for (int p = 1; p <= 8; ++p)
                    row.periods << (p == l || p == m ? u"o"_s : QString());
                rows.append(row);
            }
        }
    }
    return rows;
}

// Checks 1..3 walk the teachers of the personal timetable's list, as the screen shows them.
QList<CheckRow> TimetableChecker::teacherDays(int rule)
{
    QList<CheckRow> rows;
    PersonalTimetable personal(m_school, m_timetable);
    personal.listTeachers();
    // Only the first TeacherCount entries of the personal timetable's list are checked, in list
    // order.
    const int teachers = std::clamp(m_school.settings().TeacherCount, 0, 100);
    int b = 0;
    for (const ListedTeacher &t : personal.teachers()) {
        if (++b > teachers)
            break;
        for (int e = 1; e <= m_timetable.dayCount(); ++e) {
            const QString pattern = dayPattern(m_timetable, t.staffId, e);
            // Five a day means more than four '1's. The run checks look for four or three adjacent
            // periods anywhere in the mask.
            const bool listed = rule == FiveADay     ? pattern.count(u'1') > 4
                                : rule == FourInARow ? pattern.contains(u"1111"_s)
                                                     : pattern.contains(u"111"_s);
            if (!listed)
                continue;
            CheckRow row;
            row.record = t.record;
            row.no = static_cast<int>(rows.size()) + 1;
            row.teacher = m_school.Name(t.record);
            row.day = e;
            row.dayChar = m_timetable.dayHeading(e);
            const int periods = std::min(m_timetable.periodCount(e), 8);
            for (int p = 1; p <= 8; ++p)
                row.periods << (p <= periods ? pattern.mid(p - 1, 1).trimmed() : QString());
            rows.append(row);
        }
    }
    return rows;
}

QList<CheckRow> TimetableChecker::sameFamily()
{
    QList<CheckRow> rows;
    const ClassOverview overview = ClassOverview::build(m_school, m_timetable);
    for (int position = 1; position <= overview.classCount(); ++position) {
        // Class position p occupies overview rows 2p (subject) and 2p + 1 (lower cell). The upper
        // row is stored as the record so that correction can find the class again.
        const int upperRow = 2 * position;
        for (int l = 1; l <= m_timetable.dayCount(); ++l) {
            const int periods = std::min(m_timetable.periodCount(l), 8);
            // A blank entry at index 0 makes both lists 1-based, as familyPairs expects.
            QStringList upper{QString()}, lower{QString()};
            for (int p = 1; p <= 8; ++p) {
                upper << overview.text(upperRow, slotIndex(l, p));
                lower << overview.text(upperRow + 1, slotIndex(l, p));
            }
            for (const auto &[m, c] : familyPairs(upper, lower, periods)) {
                CheckRow row;
                row.record = upperRow;
                row.no = static_cast<int>(rows.size()) + 1;
                row.classCode = overview.classCode(position);
                row.day = l;
                row.dayChar = m_timetable.dayHeading(l);
                for (int p = 1; p <= 8; ++p)
                    row.periods << (p <= periods ? upper[p] : QString());
                // The two periods of the pair are flagged, and correction moves only those
                // lessons.
                row.marked[m] = row.marked[c] = true;
                rows.append(row);
            }
        }
    }
    return rows;
}

// ---- Automatic correction ----------------------------------------------------------------

struct TimetableChecker::Correction
{
    TimetableChecker &checker;
    SchoolRecords &school;
    TimetableSource &timetable;
    int rule;
    int level;
    int round = 0;
    PersonalTimetable personal;
    ClassOverview overview;
    CorrectionOutcome outcome;

    Correction(TimetableChecker &c, int r, int l)
        : checker(c), school(c.m_school), timetable(c.m_timetable), rule(r), level(l),
          personal(c.m_school, c.m_timetable)
    {
    }

    // How badly a teacher's day breaks the check: the pairs of check 0, the lessons beyond
    // four, or the runs of three or four periods (each window counted).
    int teacherDayFaults(const TimetableSource &tt, int staffId, int day) const
    {
        // Returns 0 faults for a day or staff Id below 1.
        if (day < 1 || staffId < 1)
            return 0;
        if (rule == SameClassTwice)
            return static_cast<int>(
                sameClassPairs(school, tt, school.IdIndex(staffId), day).size());
        const QString pattern = dayPattern(tt, staffId, day);
        if (rule == FiveADay)
            return std::max(0, static_cast<int>(pattern.count(u'1')) - 4);
        return windows(pattern, rule == FourInARow ? u"1111"_s : u"111"_s);
    }

    int roomOf(int staffId, const QString &code, const QString &label) const
    {
        const MasterRec &rec = school.master(school.IdIndex(staffId));
        for (const TantouEntry &entry : rec.assign) {
            // Returns the room of the first assignment whose class and subject match, or 0 when
            // none matches.
            if (CleanStr(entry.classCode) == code && labelNamesSubject(label, entry.subject))
                return entry.room;
        }
        return 0;
    }

    // The class's upper and lower cells of a day, [1..8].
    void classDay(int upperRow, int day, QStringList *upper, QStringList *lower) const
    {
        *upper = {QString()};
        *lower = {QString()};
        for (int p = 1; p <= 8; ++p) {
            *upper << overview.text(upperRow, slotIndex(day, p));
            *lower << overview.text(upperRow + 1, slotIndex(day, p));
        }
    }

    // Check 4's faults of a class on the two days of an exchange of its cells, before and
    // after the exchange.
    std::pair<int, int> familyFaults(int upperRow, int source, int target) const
    {
        // Works out day and period from a slot index at eight slots per day. Slot 19 gives day 3,
        // period 3.
        const int d1 = (source - 1) / 8 + 1, p1 = (source - 1) % 8 + 1;
        const int d2 = (target - 1) / 8 + 1, p2 = (target - 1) % 8 + 1;
        QStringList u1, l1, u2, l2;
        classDay(upperRow, d1, &u1, &l1);
        classDay(upperRow, d2, &u2, &l2);
        const int n1 = std::min(timetable.periodCount(d1), 8);
        const int n2 = std::min(timetable.periodCount(d2), 8);
        const int before =
            static_cast<int>(familyPairs(u1, l1, n1).size() + familyPairs(u2, l2, n2).size());
        // Swaps the upper and the lower cells together, so each lower cell stays with its subject
        // while the counts are taken again. The overview itself is not changed.
        std::swap(u1[p1], u2[p2]);
        std::swap(l1[p1], l2[p2]);
        const int after =
            static_cast<int>(familyPairs(u1, l1, n1).size() + familyPairs(u2, l2, n2).size());
        return {before, after};
    }

    // The teacher's lesson at source and the partner's at target change places, when both
    // land where the slot rules allow and the check finds fewer faults afterwards. Writes
    // both weeks together. False when refused; a failed write ends the run (error set).
    bool exchange(const CheckRow &row, int teacher, int partner, int source, int target,
                  int classRow = 0)
    {
        // Refuses a missing partner, a partner who is the teacher, and an exchange of a slot with
        // itself.
        if (partner < 1 || partner == teacher || source == target)
            return false;
        const TableSlot mine = timetable.slot(teacher, source);
        const TableSlot theirs = timetable.slot(partner, target);
        // Only lessons of one class change places, into periods left empty by each other.
        const QString code = CleanStr(mine.code);
        if (codeKind(code) != CodeKind::SingleClass || CleanStr(theirs.code) != code ||
            mine.isFixed() || theirs.isFixed() || containsLhr(mine.label) ||
            containsLhr(theirs.label) || !blankSlot(timetable.slot(teacher, target)) ||
            !blankSlot(timetable.slot(partner, source)))
            return false;

        // Both weeks are edited on the trial copy, so the slot rules below judge the placement
        // after the exchange.
        TrialWeeks trial(timetable);
        Week &a = trial.edit(teacher);
        Week &b = trial.edit(partner);
        a.slot[target].code = mine.code;
        a.slot[target].label = mine.label;
        a.slot[source].code.clear();
        a.slot[source].label.clear();
        b.slot[source].code = theirs.code;
        b.slot[source].label = theirs.label;
        b.slot[target].code.clear();
        b.slot[target].label.clear();

        const SlotRules rules(school, trial);
        // Each moved lesson is checked at its new slot under its own teacher's record and room.
        // Both must come out free.
        if (!rules
                 .KomaCheck(
                     {code, school.IdIndex(teacher), target, roomOf(teacher, code, mine.label)})
                 .isFree() ||
            !rules
                 .KomaCheck(
                     {code, school.IdIndex(partner), source, roomOf(partner, code, theirs.label)})
                 .isFree())
            return false;

        if (rule == SameFamily) {
            const auto [before, after] = familyFaults(classRow, source, target);
            // The exchange is refused unless it leaves strictly fewer faults. This keeps the
            // rounds from exchanging lessons back and forth.
            if (after >= before)
                return false;
        } else {
            const int d1 = (source - 1) / 8 + 1, d2 = (target - 1) / 8 + 1;
            int before = 0, after = 0;
            for (const int id : {teacher, partner}) {
                for (const int d : {d1, d2}) {
                    // When both slots lie on the same day, that day is counted only once per
                    // teacher. Without this skip, the before and after counts would each add it
                    // twice.
                    if (d == d2 && d1 == d2)
                        continue;
                    before += teacherDayFaults(timetable, id, d);
                    after += teacherDayFaults(trial, id, d);
                }
            }
            if (after >= before)
                return false;
        }

        QString error;
        if (!ExchangeLessons(timetable, teacher, partner, source, target, &error)) {
            // A write error is kept in the outcome and stops every further exchange. The
            // timetable's own error is used when ExchangeLessons gives none.
            outcome.error = error.isEmpty() ? timetable.lastError() : error;
            return false;
        }
        school.markTableChanged();
        outcome.changes.append(
            {round, row.no, teacher, partner, source, target, code, mine.label, theirs.label});
        if (rule == SameFamily)
            overview = ClassOverview::build(school, timetable);
        return true;
    }

    QList<OrderedMove> search(int day, int period)
    {
        // The search runs from the cell set here, on the teacher last passed to showTeacher.
        personal.setCurrentCell(day, period);
        const MoveSearchResult found = personal.KomaSerch();
        return orderMoves(personal, found);
    }

    // One row of the list; its 処理 mark.
    QString handle(const CheckRow &row)
    {
        const int d = row.day;
        // A row with a day outside the timetable gets no mark.
        if (d < 1 || d > timetable.dayCount())
            return {};
        int teacher = 0;
        int source = 0;
        if (rule == SameFamily) {
            // Each marked lesson in turn: the teacher who has the class then.
            for (int p = 1; p <= 8; ++p) {
                if (!row.marked[p])
                    continue;
                source = slotIndex(d, p);
                teacher = 0;
                // The teacher is the first staff Id, from 1 to 100 and with a record, whose slot
                // holds the class. Teachers missing from the personal list are skipped.
                for (int id = 1; id <= 100 && !teacher; ++id) {
                    if (school.IdIndex(id) > 0 &&
                        CleanStr(timetable.slot(id, source).code) == row.classCode)
                        teacher = id;
                }
                if (!teacher || personal.positionOfStaff(teacher) < 0)
                    continue;
                showTeacher(teacher);
                for (const OrderedMove &c : search(d, p)) {
                    // Candidates on the same day, or with no partner, are skipped, because only a
                    // move to another day can break the pair.
                    if (c.day == d || c.partner == 0)
                        continue;
                    if (exchange(row, teacher, c.partner, source, slotIndex(c.day, c.period),
                                 row.record))
                        return u"o"_s;
                    if (!outcome.error.isEmpty())
                        return u"x"_s;
                }
            }
            return u"x"_s;
        }

        if (personal.positionOfRecord(row.record) < 0)
            return {};
        teacher = school.Id(row.record);
        showTeacher(teacher);

        if (rule == SameClassTwice) {
            for (int m = 1; m <= 8; ++m) {
                if (row.periods.value(m - 1) != u"o"_s)
                    continue;
                for (const OrderedMove &c : search(d, m)) {
                    if (c.day == d)
                        continue;
                    // For this check the first candidate with no partner ends the list for this
                    // period, and the search goes on to the next marked period.
                    if (c.partner == 0)
                        break;
                    if (exchange(row, teacher, c.partner, slotIndex(d, m),
                                 slotIndex(c.day, c.period)))
                        return u"o"_s;
                    if (!outcome.error.isEmpty())
                        return u"x"_s;
                }
            }
            return u"x"_s;
        }

        if (rule == FiveADay) {
            // Tries every lesson period of the day, up to the day's full period count, and stops
            // at the first exchange that is written.
            for (int k = 1; k <= timetable.periodCount(d); ++k) {
                for (const OrderedMove &c : search(d, k)) {
                    if (c.day == d || c.partner == 0)
                        continue;
                    if (exchange(row, teacher, c.partner, slotIndex(d, k),
                                 slotIndex(c.day, c.period)))
                        return u"o"_s;
                    if (!outcome.error.isEmpty())
                        return u"x"_s;
                }
            }
            return u"x"_s;
        }

        // Checks 2 and 3: the lessons of the first run of three periods (check 2: from there
        // to the end of the day) may leave for a period that makes no run on its day.
        const QString run = rule == FourInARow ? u"1111"_s : u"111"_s;
        // Finds the first run of three in the shown teacher's pattern. When the pattern has none,
        // the row gets no mark.
        const int first = static_cast<int>(personal.DayPattern(d).indexOf(u"111"_s)) + 1;
        if (first < 1)
            return {};
        const int last = rule == FourInARow ? timetable.periodCount(d) : first + 2;
        for (int k = first; k <= last; ++k) {
            personal.setCurrentCell(d, k);
            const MoveSearchResult found = personal.KomaSerch();
            for (const MoveCandidate &c : found.rows) {
                QString pattern = personal.DayPattern(c.day);
                // Simulates the move. From "111     ", moving period 1 to period 5 of the same day
                // gives " 11 1   ", which has no run, so that exchange is tried.
                if (c.day == d)
                    pattern[k - 1] = u' ';
                pattern[c.period - 1] = u'1';
                if (pattern.contains(run) || c.partnerId == 0)
                    continue;
                if (exchange(row, teacher, c.partnerId, slotIndex(d, k),
                             slotIndex(c.day, c.period)))
                    return u"o"_s;
                if (!outcome.error.isEmpty())
                    return u"x"_s;
            }
        }
        return u"x"_s;
    }

    void showTeacher(int staffId)
    {
        personal.showTeacher(staffId);
        // Applies the search level again every time a teacher is shown.
        personal.setSearchLevel(level);
    }

    void run(const CorrectionHooks &hooks)
    {
        personal.listTeachers();
        if (rule == SameFamily)
            overview = ClassOverview::build(school, timetable);
        // Each round handles every row of the current list once and then runs the check again on
        // the changed timetable.
        QList<CheckRow> rows = checker.run(rule);
        while (!rows.isEmpty()) {
            const auto count = rows.size();
            ++round;
            for (int i = 0; i < count; ++i) {
                // A stop request ends the round before the next row, and the rows not yet handled
                // keep no mark.
                if (hooks.stop && hooks.stop->load()) {
                    outcome.stopped = true;
                    break;
                }
                if (hooks.progress)
                    hooks.progress(round, i, static_cast<int>(count));
                rows[i].result = handle(rows[i]);
                if (!outcome.error.isEmpty())
                    break;
            }
            const QList<CheckRow> handled = rows;
            rows = checker.run(rule);
            // A row still listed keeps the mark it got in the round.
            for (CheckRow &r : rows) {
                for (const CheckRow &h : handled) {
                    // Rows match when their record, day, class and period cells are all equal.
                    if (h.record == r.record && h.day == r.day && h.classCode == r.classCode &&
                        h.periods == r.periods) {
                        r.result = h.result;
                        break;
                    }
                }
            }
            // Ends when stopped, on a write error, or when the new list is no shorter than the
            // last. This bounds the number of rounds by the number of rows.
            if (outcome.stopped || !outcome.error.isEmpty() || rows.size() >= count)
                break;
        }
        outcome.rows = rows;
        outcome.rounds = round;
    }
};

CorrectionOutcome TimetableChecker::correct(int rule, int level, const CorrectionHooks &hooks)
{
    // A rule outside the five checks gives an empty outcome, and the level is clamped to 0..5
    // before the search uses it.
    if (rule < 0 || rule >= RuleCount)
        return {};
    Correction c(*this, rule, std::clamp(level, 0, 5));
    c.run(hooks);
    return c.outcome;
}

} // namespace soranowa
