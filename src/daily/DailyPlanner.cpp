/*
 * Plans the cover of one school day. Absences are entered into a DailyBook, and the lessons they
 * leave untaught are listed. Each such lesson gets ranked proposals: swaps with another teacher's
 * lesson on the same or a later date, covers by free teachers, and self-study supervision. A
 * planner is tied to one date, and schoolDayOf decides whether that date has lessons and how many
 * periods. Each edit of the book calls changed(). week() and affected() build their weeks on first
 * use and keep them in m_week and m_plainWeek. accept checks a proposal against a fresh list
 * before adding it, and save writes the book inside a Transaction.
 */
#include "daily/DailyPlanner.h"

#include "board/LessonCodes.h"
#include "board/PersonalTimetable.h"
#include "board/SchoolRecords.h"
#include "core/AppContext.h"
#include "core/SeededRandom.h"
#include "daily/SpecialDays.h"
#include "data/Sjis.h"
#include "data/Transaction.h"

#include <algorithm>
#include <climits>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Weekday character plus period: dayOfWeek() % 7 maps Sunday (7) to index 0 of DayChars().
// Example: a Tuesday in period 3 gives 火3.
QString dayPeriod(const QDate &date, int period)
{
    return AppContext::DayChars().mid(date.dayOfWeek() % 7, 1) + QString::number(period);
}

// Counts the periods 1..periods whose code isLessonCode accepts. coverProposals uses this count as
// a teacher's load for the day.
int lessonsOn(const Week &week, int day, int periods)
{
    int n = 0;
    for (int p = 1; p <= periods; ++p) {
        if (isLessonCode(week.slot[slotIndex(day, p)].code))
            ++n;
    }
    return n;
}

} // namespace

QString Proposal::text() const
{
    switch (kind) {
    case ChangeKind::Swap:
        // Example of the result: 交換 name 5/14 火3限 (label), with the other date given as month/day,
        // weekday and period.
        return u"交換 %1 %2/%3 %4限 (%5)"_s.arg(teacherName)
            .arg(otherDate.month())
            .arg(otherDate.day())
            .arg(dayPeriod(otherDate, otherPeriod))
            .arg(otherLabel);
    case ChangeKind::Cover:
    case ChangeKind::SelfStudy: {
        static const QStringList tiers{u"同じ科目"_s, u"クラス担当"_s, u"空き"_s};
        // tier selects the reason: 0 same subject, 1 teacher of the class, 2 free. A homeroom at
        // tier 0 reads 学年団, because for a homeroom coverProposals gives tier 0 to the grade's
        // team. An out-of-range tier gives an empty reason.
        const QString why = homeroom && tier == 0 ? u"学年団"_s : tiers.value(tier);
        return u"%1 %2 [%3] 今年度%4回 当日%5時間"_s.arg(changeKindName(kind), teacherName, why)
            .arg(covers)
            .arg(dayLoad);
    }
    }
    return {};
}

bool Proposal::sameChoice(const Proposal &other) const
{
    // Only kind, teacher and the other slot count. Cover counts, load and tier can change between
    // showing a proposal and accepting it without making it a different choice.
    return kind == other.kind && teacherId == other.teacherId && otherDate == other.otherDate &&
           otherPeriod == other.otherPeriod;
}

bool takesCovers(const SchoolRecords &school, int record)
{
    const MasterRec &rec = school.master(record);
    return rec.inUse() && rec.jobCode < 8 && rec.subjectCode > 0;
}

DailyPlanner::DailyPlanner(AppContext &ctx, const QDate &date, DailyOptions options)
    : m_ctx(ctx), m_date(date), m_options(options),
      m_special(std::make_unique<SpecialDays>(ctx.dataDir())),
      m_school(std::make_unique<SchoolRecords>(ctx))
{
    // A seed of 0 is replaced by the date's Julian day, so every date breaks ties in its own fixed
    // way unless a seed is given.
    m_day = schoolDayOf(ctx, *m_special, date);
    if (m_options.seed == 0)
        m_options.seed = uint64_t(date.toJulianDay());
}

DailyPlanner::~DailyPlanner() = default;

bool DailyPlanner::load(QString *error)
{
    changed();
    return m_book.load(m_ctx.dataDir(), error);
}

QString DailyPlanner::dateText(const QDate &date)
{
    return u"%1年%2月%3日(%4)"_s.arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(AppContext::DayChars().mid(date.dayOfWeek() % 7, 1));
}

QString DailyPlanner::dayProblem() const
{
    // An empty result means the date can be planned. Otherwise the message names an invalid date,
    // the date's holiday, or a day without lessons.
    if (!m_date.isValid())
        return u"日付が正しくありません。"_s;
    if (m_day.isSchoolDay())
        return {};
    if (!m_day.holiday.isEmpty())
        return u"%1 は %2 で、授業のない日です。"_s.arg(dateText(m_date), m_day.holiday);
    return u"%1 は授業のない日です。"_s.arg(dateText(m_date));
}

QString DailyPlanner::staffName(int staffId) const
{
    const int record = m_school->IdIndex(staffId);
    return record ? m_school->Name(record) : QString();
}

// Reads a comma list of periods and ranges within 1..8 and returns them sorted, without repeats.
// Example: "5, 1-3,2" gives [1, 2, 3, 5], while "3-1", "0", "9", "1-2-3" and "1,,2" give an error
// and an empty list. Empty text gives an empty list with no error, which addAbsence takes as the
// whole day.
QList<int> DailyPlanner::parsePeriods(const QString &text, QString *error)
{
    QList<int> periods;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return periods;
    for (const QString &part : t.split(u',')) {
        const QStringList ends = part.trimmed().split(u'-');
        bool okFirst = false, okLast = false;
        const int first = ends.value(0).toInt(&okFirst);
        const int last = ends.size() == 2 ? ends[1].toInt(&okLast) : first;
        if (ends.size() > 2 || !okFirst || (ends.size() == 2 && !okLast) || first > last ||
            first < 1 || last > 8) {
            if (error)
                *error = u"時限の指定が読めません: %1 (例: 1-4, 2,5)"_s.arg(text);
            return {};
        }
        for (int p = first; p <= last; ++p) {
            if (!periods.contains(p))
                periods << p;
        }
    }
    std::sort(periods.begin(), periods.end());
    return periods;
}

QString DailyPlanner::addAbsence(int staffId, const QList<int> &periods, const QString &reason,
                                 const QString &note, int *released)
{
    if (released)
        *released = 0;
    if (const QString problem = dayProblem(); !problem.isEmpty())
        return problem;
    const int record = m_school->IdIndex(staffId);
    if (staffId < 1 || staffId > 100 || record == 0)
        return u"職員番号 %1 の先生は登録されていません。"_s.arg(staffId);
    if (!absenceReasons().contains(reason))
        return u"理由は %1 のどれかを指定して下さい: %2"_s.arg(absenceReasons().join(u'・'),
                                                               reason);
    if (reason == u"その他"_s && note.trimmed().isEmpty())
        return u"理由が「その他」のときは内容を入力して下さい。"_s;
    for (const QString &text : {reason, note}) {
        if (const QString bad = sjis::unencodableMessage(text); !bad.isEmpty())
            return bad;
    }
    Absence a;
    a.date = m_date;
    a.staffId = staffId;
    a.reason = reason;
    a.note = note.trimmed();
    // No periods means away all day: every flag is set except index 0, because periods are
    // numbered from 1.
    if (periods.isEmpty()) {
        a.periods.fill(true);
        a.periods[0] = false;
    }
    // Explicit periods are checked against this day's own period count, which can be lower than
    // the 8 that parsePeriods allows. The first period beyond it rejects the absence before the
    // book changes.
    for (int p : periods) {
        if (p < 1 || p > m_day.periods)
            return u"%1 は %2 時限までです。%3 限は指定出来ません。"_s.arg(dateText(m_date))
                .arg(m_day.periods)
                .arg(p);
        a.periods[p] = true;
    }

    // A new absence replaces the teacher's earlier one for the date instead of merging with it.
    m_book.absences.removeIf(
        [&](const Absence &x) { return x.date == m_date && x.staffId == staffId; });
    m_book.absences.append(a);
    // A teacher now away gives back the covers and swaps taken on that day, and the changes
    // of their own lessons in periods no longer away are dropped.
    const auto before = m_book.changes.size();
    m_book.changes.removeIf([&](const DailyChange &c) {
        if (!c.touches(m_date))
            return false;
        if (c.teacherId == staffId)
            return true;
        // Example: an absence for 1-4 entered again as 1-2 drops the changes of the teacher's
        // periods 3 and 4. It keeps those of 1 and 2, and drops every change touching the date in
        // which the teacher is the helper.
        return c.date == m_date && c.absentId == staffId && !a.awayIn(c.period);
    });
    if (released)
        *released = int(before - m_book.changes.size());
    changed();
    return {};
}

const DatedWeek &DailyPlanner::week() const
{
    // Built from the book on first use, so it includes this day's own changes.
    if (!m_week)
        m_week = std::make_unique<DatedWeek>(m_ctx, *m_special, m_date, &m_book);
    return *m_week;
}

QList<AffectedLesson> DailyPlanner::affected() const
{
    QList<AffectedLesson> result;
    if (!m_day.isSchoolDay())
        return result;
    // The day as taught before its own decisions: the regular or special day with the swaps of
    // other days that brought lessons into it or took them away.
    if (!m_plainWeek) {
        DailyBook others;
        for (const DailyChange &c : m_book.changes) {
            if (c.date != m_date)
                others.changes << c;
        }
        m_plainWeek = std::make_unique<DatedWeek>(m_ctx, *m_special, m_date, &others);
    }
    const DatedWeek &plain = *m_plainWeek;
    const int day = plain.dayOf(m_date);
    // One entry per absent teacher and period with a lesson in the plain day, in period order, and
    // within a period in book order.
    for (int period = 1; period <= m_day.periods; ++period) {
        for (const Absence &a : m_book.absences) {
            if (a.date != m_date || !a.awayIn(period))
                continue;
            // The plain day leaves out this date's changes, so a lesson already covered is still
            // listed, and change then points at its decision.
            const TableSlot &s = *plain.heldSlot(a.staffId, slotIndex(day, period));
            if (!isLessonCode(s.code))
                continue;
            AffectedLesson l;
            l.date = m_date;
            l.period = period;
            l.absentId = a.staffId;
            l.absentName = staffName(a.staffId);
            l.code = s.code;
            l.label = s.label;
            l.group = codeKind(s.code) == CodeKind::Group;
            if (l.group) {
                // For a group lesson, every teacher 1..100 holding the same code in that slot is
                // listed. coverProposals leaves them all out.
                for (int t = 1; t <= 100; ++t) {
                    if (plain.heldSlot(t, slotIndex(day, period))->code == s.code)
                        l.groupTeachers << t;
                }
            }
            l.reason = a.reasonText();
            l.change = m_book.changeIndex(m_date, period, a.staffId);
            result << l;
        }
    }
    return result;
}

QList<Proposal> DailyPlanner::proposals(const AffectedLesson &lesson) const
{
    // Swaps come first, then covers, then self-study, each list in its own order.
    QList<Proposal> result = swapProposals(lesson);
    result += coverProposals(lesson);
    return result;
}

QList<Proposal> DailyPlanner::swapProposals(const AffectedLesson &lesson) const
{
    QList<Proposal> result;
    // A group lesson gets no swap proposals, only covers and self-study.
    if (lesson.group)
        return result;
    // The move search works on a copy of the week with the day's changes in it.
    DatedWeek trial = week();
    const int day = trial.dayOf(lesson.date);
    if (trial.heldSlot(lesson.absentId, slotIndex(day, lesson.period))->code != lesson.code)
        return result; // the lesson is no longer there
    PersonalTimetable personal(*m_school, trial);
    personal.setSearchLevel(m_options.searchLevel);
    personal.showTeacher(lesson.absentId);
    personal.setCurrentCell(day, lesson.period);
    const MoveSearchResult found = personal.KomaSerch();
    for (const MoveCandidate &row : found.rows) {
        const QDate other = trial.dateOf(row.day);
        // What has been taught cannot be swapped back into the past.
        if (other < lesson.date)
            continue;
        // A swap is dropped when the absent teacher is away at the other slot, or when the partner
        // is away at any period of either date.
        if (m_book.isAway(other, lesson.absentId, row.period) ||
            m_book.isAwayOn(lesson.date, row.partnerId) || m_book.isAwayOn(other, row.partnerId))
            continue;
        Proposal p;
        p.kind = ChangeKind::Swap;
        p.teacherId = row.partnerId;
        p.teacherName = staffName(row.partnerId);
        p.otherDate = other;
        p.otherPeriod = row.period;
        p.otherLabel = row.partnerLabel;
        result << p;
    }
    // The same day first, then the nearest.
    std::stable_sort(result.begin(), result.end(), [](const Proposal &a, const Proposal &b) {
        return std::pair(a.otherDate, a.otherPeriod) < std::pair(b.otherDate, b.otherPeriod);
    });
    return result;
}

QList<Proposal> DailyPlanner::coverProposals(const AffectedLesson &lesson) const
{
    QList<Proposal> covers;
    const DatedWeek &w = week();
    const int day = w.dayOf(lesson.date);
    const int slot = slotIndex(day, lesson.period);
    // This school year's covers per staff id, read for each candidate's count.
    const std::array<int, 101> counts = m_book.coverCounts(schoolYearOf(lesson.date));
    // One draw per teacher from a generator seeded by the day and the lesson, so that a tie is
    // broken the same way each time the day is looked at.
    SeededRandom random(m_options.seed * 1000003u + uint64_t(lesson.period) * 101u +
                        uint64_t(lesson.absentId));
    const bool lhr = containsLhrAnyCase(lesson.label);
    // draw is filled for ids 0..100 in order, so a teacher's draw depends only on the seed and the
    // id, not on who else is free.
    std::array<uint64_t, 101> draw{};
    for (uint64_t &d : draw)
        d = random.next();

    for (int record = 1; record <= 100; ++record) {
        if (!takesCovers(*m_school, record))
            continue;
        const int t = m_school->Id(record);
        // Skips the absent teacher, the other teachers of a group lesson, and anyone away at any
        // period that date.
        if (t == lesson.absentId || lesson.groupTeachers.contains(t) ||
            m_book.isAwayOn(lesson.date, t))
            continue;
        const Week &tw = *w.heldWeek(t);
        // The homeroom period is closed for the teachers without a class of their own: they
        // are the ones who can take a homeroom.
        const TableSlot &there = tw.slot[slot];
        const bool lhrClosed = lhr && there.code.contains(u'×') && containsLhrAnyCase(there.label);
        // Any other occupied slot rules the teacher out.
        if (!there.isEmpty() && !lhrClosed)
            continue;
        // The lesson taken would be one more than load, so the total must stay within perDayLimit.
        // Example: a limit of 4 with 4 lessons held rules the teacher out.
        const int load = lessonsOn(tw, day, w.periodCount(day));
        if (load + 1 > m_options.perDayLimit)
            continue;
        const StaffMember &member = m_school->staff(record);
        // A candidate starts at tier 2. The loop stops once tier 0 is reached, so a later class
        // match cannot raise it back to 1, while a label match after a class match lowers 1 to 0.
        int tier = 2;
        // A homeroom goes to the grade's team first.
        if (lhr && member.rec.dutyCode == codeGrade(lesson.code))
            tier = 0;
        for (int k = 0; k < 20 && tier > 0; ++k) {
            const TantouEntry &e = member.rec.assign[k];
            if (e.isFree())
                continue;
            // For a homeroom only the class match counts. For other lessons a matching label gives
            // tier 0.
            if (!lhr && member.labelNames(k, lesson.label))
                tier = 0;
            else if (e.classCode == lesson.code)
                tier = 1;
        }
        Proposal p;
        p.kind = ChangeKind::Cover;
        p.teacherId = t;
        p.teacherName = member.rec.name;
        p.tier = tier;
        p.homeroom = lhr;
        p.covers = counts[t];
        p.dayLoad = load;
        covers << p;
    }
    // Fairness bounds the order by subject: a teacher who has covered more than the window
    // beyond the least-covered free teacher comes after everyone within it, so the year's
    // counts stay close whoever happens to share the subject.
    int fewest = INT_MAX;
    for (const Proposal &p : covers)
        fewest = std::min(fewest, p.covers);
    // A negative fairnessWindow puts nobody over the window. Example: fewest 2 and window 1: a
    // teacher with 4 covers sorts after every teacher with 2 or 3, whatever the tiers.
    auto overWindow = [&](const Proposal &p) {
        return m_options.fairnessWindow >= 0 && p.covers > fewest + m_options.fairnessWindow;
    };
    // Sorted by: within the window first, then tier, then this year's covers, then the draw, which
    // breaks the remaining ties the same way on every call.
    std::sort(covers.begin(), covers.end(), [&](const Proposal &a, const Proposal &b) {
        return std::tuple(overWindow(a), a.tier, a.covers, draw[a.teacherId]) <
               std::tuple(overWindow(b), b.tier, b.covers, draw[b.teacherId]);
    });
    // Self-study needs no one of the subject: the fewest covers first, then the same draw.
    QList<Proposal> supervisors = covers;
    // A copy of the sorted covers is ordered by covers and draw alone. Only the first
    // selfStudyChoices become SelfStudy proposals, appended after all covers. They keep the cover
    // entries' teacher ids, and sameChoice tells them apart by kind.
    std::stable_sort(
        supervisors.begin(), supervisors.end(), [&](const Proposal &a, const Proposal &b) {
            return std::pair(a.covers, draw[a.teacherId]) < std::pair(b.covers, draw[b.teacherId]);
        });
    for (int i = 0; i < supervisors.size() && i < m_options.selfStudyChoices; ++i) {
        Proposal p = supervisors[i];
        p.kind = ChangeKind::SelfStudy;
        covers << p;
    }
    return covers;
}

DailyChange DailyPlanner::changeOf(const AffectedLesson &lesson, const Proposal &proposal) const
{
    // The swap fields are filled only for a swap. A cover or self-study keeps DailyChange's
    // defaults there.
    DailyChange c;
    c.date = lesson.date;
    c.period = lesson.period;
    c.absentId = lesson.absentId;
    c.kind = proposal.kind;
    c.teacherId = proposal.teacherId;
    c.code = lesson.code;
    c.label = lesson.label;
    if (proposal.kind == ChangeKind::Swap) {
        c.otherDate = proposal.otherDate;
        c.otherPeriod = proposal.otherPeriod;
        c.otherLabel = proposal.otherLabel;
    }
    return c;
}

QString DailyPlanner::accept(const AffectedLesson &lesson, const Proposal &proposal)
{
    // One decision per lesson: a lesson that already has a change must be released before another
    // is accepted.
    if (m_book.changeIndex(lesson.date, lesson.period, lesson.absentId) >= 0)
        return u"%1限 %2 %3 の授業はもう変更が決まっています。"_s.arg(lesson.period)
            .arg(lesson.code, lesson.label);
    // Recomputes the proposals from the book as it stands now. A choice that sameChoice matches in
    // none of them is refused, so a stale choice made before other edits cannot enter the book.
    const QList<Proposal> now = proposals(lesson);
    const bool stillPossible = std::any_of(
        now.begin(), now.end(), [&](const Proposal &p) { return p.sameChoice(proposal); });
    if (!stillPossible)
        return u"%1 は今は選べません (時間割や他の変更と重なります)。"_s.arg(proposal.text());
    m_book.changes.append(changeOf(lesson, proposal));
    changed();
    return {};
}

bool DailyPlanner::release(const AffectedLesson &lesson)
{
    // Removes the lesson's decision. Returns false, changing nothing, when the lesson had none.
    const int i = m_book.changeIndex(lesson.date, lesson.period, lesson.absentId);
    if (i < 0)
        return false;
    m_book.changes.removeAt(i);
    changed();
    return true;
}

bool DailyPlanner::save(const QString &description, const QString &origin, QString *error)
{
    // The book is written inside the action, and commit is reached only when that write succeeded.
    Transaction action(description, origin);
    // Within a larger action (a command) the changes still name it.
    action.describe(description);
    if (!m_book.save(m_ctx.dataDir(), error))
        return false;
    return action.commit(error);
}

// Yearly table of the teachers who take covers: covers given and absences entered in that school
// year, with the smallest and largest cover counts. Both stay at their defaults when no teacher
// qualifies.
CoverCounts coverCounts(SchoolRecords &school, const DailyBook &book, int year)
{
    CoverCounts result;
    result.year = year;
    const std::array<int, 101> counts = book.coverCounts(year);
    std::array<int, 101> away{};
    for (const Absence &a : book.absences) {
        // Each absence entry counts once, whatever its periods. Ids outside 1..100 are ignored.
        if (schoolYearOf(a.date) == year && a.staffId >= 1 && a.staffId <= 100)
            ++away[a.staffId];
    }
    for (int id = 1; id <= 100; ++id) {
        const int record = school.IdIndex(id);
        if (!record || !takesCovers(school, record))
            continue;
        result.rows << CoverCountRow{id, school.Name(record), counts[id], away[id]};
    }
    if (!result.rows.isEmpty()) {
        const auto [lo, hi] = std::minmax_element(
            result.rows.begin(), result.rows.end(),
            [](const CoverCountRow &a, const CoverCountRow &b) { return a.covers < b.covers; });
        result.smallest = lo->covers;
        result.largest = hi->covers;
    }
    return result;
}

} // namespace soranowa
