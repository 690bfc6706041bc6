/*
 * Holds one teacher's week as display cells built from the timetable, with each day's lesson count
 * and period pattern, the teacher's assignment rows and how far the timetable matches their period
 * counts. showTeacher and clear drop the last search and call refresh, which must run KojinDisp,
 * JyugyoDisp and JikanCk in that order, since the check reads both the cells and the rows.
 * writeSlot reads the teacher's week, changes one slot and writes the week back at once; drops go
 * through ExchangeLessons or MoveLesson. Drops use the yellow marks of the last KomaSerch.
 */
#include "board/PersonalTimetable.h"

#include "board/Interaction.h"
#include "board/LessonCodes.h"
#include "board/MoveSearch.h"
#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"
#include "board/WeekTransaction.h"
#include "data/Settings.h"
#include "data/Sjis.h"
#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Outcome for a store that goes no further: Refused, with no CheckText and the given message.
SaveOutcome refused(const QString &message)
{
    return {SaveOutcome::Result::Refused, {}, message};
}

} // namespace

PersonalTimetable::PersonalTimetable(SchoolRecords &school, TimetableSource &timetable)
    : m_school(school), m_timetable(timetable)
{
    // One character per period 1..8: '1' when the period has a label, a space when not.
    m_dayPattern.fill(QString(8, u' '));
}

SlotRules PersonalTimetable::rules() const
{
    return SlotRules(m_school, m_timetable);
}

// ---- Teacher list ----------------------------------------------------------------------

void PersonalTimetable::setSubjectFilter(int kyouka)
{
    m_subjectFilter = kyouka;
    listTeachers();
}

void PersonalTimetable::setStaffTypeFilter(int type)
{
    m_staffType = type;
    listTeachers();
}

void PersonalTimetable::listTeachers()
{
    m_teachers.clear();
    // Records 1..100; an empty record (staff number 0) or one without a subject code is never
    // listed. Job codes up to 7 count as Teachers, higher ones as Lecturers; any other staff-type
    // value lists both.
    for (int r = 1; r <= 100; ++r) {
        const int id = m_school.Id(r);
        if (id == 0)
            continue;
        const MasterRec &rec = m_school.master(r);
        if (rec.subjectCode == 0)
            continue;
        if (m_subjectFilter != 0 && rec.subjectCode != m_subjectFilter)
            continue;
        if (m_staffType == Teachers && rec.jobCode > 7)
            continue;
        if (m_staffType == Lecturers && rec.jobCode <= 7)
            continue;
        m_teachers.append({id, r, rec.name});
    }
}

int PersonalTimetable::positionOfRecord(int record) const
{
    // Position in the filtered list, -1 when the teacher is filtered out or absent.
    for (qsizetype i = 0; i < m_teachers.size(); ++i) {
        if (m_teachers[i].record == record)
            return static_cast<int>(i);
    }
    return -1;
}

int PersonalTimetable::positionOfStaff(int staffId) const
{
    for (qsizetype i = 0; i < m_teachers.size(); ++i) {
        if (m_teachers[i].staffId == staffId)
            return static_cast<int>(i);
    }
    return -1;
}

// ---- The teacher shown -------------------------------------------------------------------

bool PersonalTimetable::selectPosition(int position)
{
    // Out of range, nothing changes and the teacher shown stays.
    if (position < 0 || position >= m_teachers.size())
        return false;
    return showTeacher(m_teachers[position].staffId);
}

bool PersonalTimetable::showTeacher(int staffId)
{
    // Staff numbers outside 1..100 leave the teacher shown unchanged.
    if (staffId < 1 || staffId > 100)
        return false;
    m_staffId = staffId;
    m_record = m_school.IdIndex(staffId);
    // The old search result is dropped before the grid is rebuilt for the new teacher.
    closeCandidates();
    refresh();
    return true;
}

void PersonalTimetable::refresh()
{
    KojinDisp();
    JyugyoDisp();
    JikanCk();
}

void PersonalTimetable::clear()
{
    // Staff and record 0 make the rebuild empty the grid, the caption and the rows.
    m_staffId = 0;
    m_record = 0;
    closeCandidates();
    refresh();
}

void PersonalTimetable::KojinDisp()
{
    // Rebuilding drops every shade, the yellow candidate marks included, and sets the search
    // position to 0, which no drop matches, so a drop needs a fresh search after any rebuild. The
    // current cell returns to day 1, period 1.
    m_total = 0;
    m_dayCount.fill(0);
    m_dayPattern.fill(QString(8, u' '));
    for (auto &day : m_cells)
        day.fill(PersonalCell{});
    m_searchDay = m_searchPeriod = 0;
    m_currentDay = m_currentPeriod = 1;
    if (m_staffId == 0) {
        m_label1.clear();
        return;
    }

    const Week week = m_timetable.week(m_staffId);
    const StaffMember &staff = m_school.staff(m_record);
    for (int d = 1; d <= dayCount(); ++d) {
        for (int p = 1; p <= periodCount(d); ++p) {
            const TableSlot &slot = week.slot[slotIndex(d, p)];
            const QString &c = slot.code;
            const QString &t = slot.label;
            QString text;
            switch (codeKind(c)) {
            case CodeKind::SingleClass: {
                int k = 0;
                // The first assignment with this class whose subject the label names gives the
                // room; only such lessons add to the total.
                while (k < 20 && !(staff.rec.assign[k].classCode == c && staff.labelNames(k, t)))
                    ++k;
                if (k < 20) {
                    text = c + u'\n' + t;
                    const int room = staff.rec.assign[k].room;
                    // Only rooms 1..40 add a room line.
                    if (room >= 1 && room <= 40)
                        text += u'\n' + m_school.roomName(room);
                    ++m_total;
                } else if (t.compare(u"LHR"_s, Qt::CaseInsensitive) == 0) {
                    text = c + u'\n' + t;
                } else {
                    text = c + u'\n' + t + u"??"_s; // a lesson not among the assignments
                }
                break;
            }
            case CodeKind::Group: {
                const TenkaiRec &group = m_school.group(TenkaiNo(c));
                bool mine = false;
                // Each group entry that names this teacher adds to the total and sets the text, so
                // a teacher listed twice counts twice and shows the last entry's room; rooms above
                // 320 are passed on as 0.
                for (std::size_t k = 0; k < group.teacher.size(); ++k) {
                    if (group.teacher[k] != m_staffId)
                        continue;
                    const int room = group.room[k] > 320 ? 0 : group.room[k];
                    text = c + u'\n' + t + u'\n' + m_school.roomName(room);
                    ++m_total;
                    mine = true;
                }
                if (!mine)
                    text = c + u'\n' + t + u"??"_s;
                break;
            }
            case CodeKind::Closed:
            case CodeKind::Unknown:
                // A code of no known kind is shown as it is: the period is taken.
                text = c + u'\n' + t;
                break;
            case CodeKind::Blank:
                // A meeting's text starts with a line break, its code line left empty.
                text = t.isEmpty() ? QString() : u'\n' + t;
                break;
            }
            if (slot.isFixed())
                text += u"★"_s;
            // Count and pattern follow the label, not the code, so a closed period with a blank
            // label leaves the day free in both.
            if (!t.isEmpty()) {
                ++m_dayCount[d];
                m_dayPattern[d][p - 1] = u'1';
            }
            m_cells[d][p].text = text;
        }
    }
    m_label1 = staff.rec.name + u" 先生"_s;

    // The second pass also covers rows past a day's periods, up to the longest day: the normal
    // board writes "※※" there, the special board leaves them blank and unshaded.
    for (int d = 1; d <= dayCount(); ++d) {
        for (int p = 1; p <= rowCount(); ++p) {
            PersonalCell &cell = m_cells[d][p];
            if (p > periodCount(d)) {
                if (special())
                    continue;
                cell.text = u"※※"_s;
            }
            // Shade order: "×" light grey, then "※" dark grey, then a text starting with grade
            // 1..3; a blank-code cell starts with a line break and so gets no grade.
            if (cell.text.contains(u'×')) {
                cell.shade = CellShade::LightGrey;
            } else if (cell.text.contains(u'※')) {
                cell.shade = CellShade::DarkGrey;
            } else if (const int g = codeGrade(cell.text); g >= 1 && g <= 3) {
                cell.shade = CellShade::Grade;
                cell.grade = g;
            }
        }
    }
}

void PersonalTimetable::JyugyoDisp()
{
    m_entries.clear();
    if (m_record == 0)
        return;
    const MasterRec &rec = m_school.master(m_record);
    // One row per assignment, empty ones included, in assignment order: JikanCk takes row k to be
    // assignment k.
    for (const TantouEntry &e : rec.assign) {
        EntryRow row;
        row.classCode = e.classCode;
        row.subject = e.subject;
        row.periods = e.periods;
        row.room = e.room;
        // Period counts outside 1..10 and rooms outside 1..499 leave their text blank.
        if (e.periods >= 1 && e.periods <= 10)
            row.periodsText = QString::number(e.periods);
        if (e.room >= 1 && e.room <= 499)
            row.roomText = m_school.roomName(e.room);
        // A code whose first character is not 1..9 gives grade 0 here too.
        if (const int g = codeGrade(e.classCode); g <= 3)
            row.grade = g;
        m_entries.append(row);
    }
}

void PersonalTimetable::JikanCk()
{
    const StaffMember &staff = m_school.staff(m_record);
    // The cells that can count, with their codes, found once for all the rows: the maker
    // checks a teacher's list after every move it tries.
    struct Counted
    {
        // Points into m_cells, which stay unchanged while this method counts.
        const QString *text;
        QStringView code; // the first line
    };
    std::vector<Counted> cells;
    for (int d = 1; d <= dayCount(); ++d) {
        for (int p = 1; p <= periodCount(d); ++p) {
            const PersonalCell &cell = m_cells[d][p];
            // Homerooms are never counted against an assignment.
            if (cell.isEmpty() || containsLhr(cell.text))
                continue;
            const qsizetype lineEnd = cell.text.indexOf(u'\n');
            const QStringView text(cell.text);
            cells.push_back({&cell.text, lineEnd < 0 ? text : text.left(lineEnd)});
        }
    }
    for (qsizetype k = 0; k < m_entries.size(); ++k) {
        EntryRow &row = m_entries[k];
        row.check.clear();
        if (row.periods <= 0 || row.classCode.isEmpty())
            continue;
        // A slot keeps a subject cut to 5 bytes; the cut is a prefix of the subject.
        const QString &subject = staff.slotLabel[k];
        int count = 0;
        for (const Counted &cell : cells) {
            if (!cell.text->contains(subject))
                continue;
            // The normal board compares the code line exactly; the special board only asks that
            // the class code appears anywhere in the cell.
            const bool sameClass =
                !special() ? cell.code == row.classCode : cell.text->contains(row.classCode);
            if (sameClass)
                ++count;
        }
        // A shortfall or surplus shows as the signed difference: 3 periods with 2 found gives
        // "-1", with 4 found "1".
        row.check = count == row.periods ? u"○"_s : QString::number(count - row.periods);
    }
}

// ---- Grid ----------------------------------------------------------------------------

bool PersonalTimetable::special() const
{
    return m_timetable.isSpecial();
}

int PersonalTimetable::dayCount() const
{
    // Days are capped at 10 and periods held in 0..8, the size of the cell grid.
    return std::min(m_timetable.dayCount(), 10);
}

int PersonalTimetable::periodCount(int day) const
{
    return std::clamp(m_timetable.periodCount(day), 0, 8);
}

int PersonalTimetable::rowCount() const
{
    int rows = 0;
    for (int d = 1; d <= dayCount(); ++d)
        rows = std::max(rows, periodCount(d));
    return rows;
}

QString PersonalTimetable::dayHeading(int day) const
{
    QString heading = m_timetable.dayHeading(day);
    // The personal special timetable heads a day "7/15月": the weekday without brackets.
    if (special() && heading.size() >= 3 && heading.endsWith(u')') &&
        heading[heading.size() - 3] == u'(')
        heading = heading.left(heading.size() - 3) + heading[heading.size() - 2];
    return heading;
}

const PersonalCell &PersonalTimetable::cell(int day, int period) const
{
    // Positions outside the grid read as one shared empty cell.
    static const PersonalCell none;
    if (day < 1 || day > 10 || period < 1 || period > 8)
        return none;
    return m_cells[day][period];
}

PersonalCell &PersonalTimetable::cellRef(int day, int period)
{
    return m_cells[day][period];
}

QString PersonalTimetable::DayPattern(int day) const
{
    return day >= 1 && day <= 10 ? m_dayPattern[day] : QString(8, u' ');
}

int PersonalTimetable::DayCount(int day) const
{
    return day >= 1 && day <= 10 ? m_dayCount[day] : 0;
}

QStringList PersonalTimetable::List4() const
{
    // Each item is the day pattern and the last digit of its count, so "11 1    " with 3 lessons
    // gives "11 1    3"; days without periods are left out, so an item's index need not be its day
    // minus 1.
    QStringList items;
    for (int d = 1; d <= dayCount(); ++d) {
        if (periodCount(d) > 0)
            items << m_dayPattern[d] + QString::number(m_dayCount[d] % 10);
    }
    return items;
}

QList<LessonItem> PersonalTimetable::lessonItems() const
{
    QList<LessonItem> items;
    const MasterRec &rec = m_school.master(m_record);
    // Items keep the assignment index k and skip empty entries; the caption cuts the class code to
    // 4 bytes.
    for (int k = 0; k < 20; ++k) {
        const TantouEntry &e = rec.assign[k];
        if (e.classCode.isEmpty())
            continue;
        items.append({k, LeftByte(e.classCode, 4) + u'/' + e.subject, e.classCode, e.subject});
    }
    return items;
}

int PersonalTimetable::lessonRoom(const QString &code, const QString &label) const
{
    const StaffMember &staff = m_school.staff(m_record);
    int room = 0;
    // The last matching assignment wins, 0 when none matches; placeLesson instead takes the first.
    for (int k = 0; k < 20; ++k) {
        if (staff.rec.assign[k].classCode == code && staff.labelNames(k, label))
            room = staff.rec.assign[k].room;
    }
    return room;
}

// ---- Current cell and the move search ------------------------------------------------------

void PersonalTimetable::setCurrentCell(int day, int period)
{
    m_currentDay = day;
    m_currentPeriod = period;
}

MoveSearchResult PersonalTimetable::KomaSerch()
{
    // The previous result goes first, so m_lastSearch always holds this call's result.
    closeCandidates();
    MoveSearchResult result = MoveSearch(*this).run();
    // When the search does not run, earlier yellow marks and the recorded search position stay as
    // they were.
    if (result.ran()) {
        for (auto &day : m_cells) {
            for (PersonalCell &c : day) {
                if (c.shade == CellShade::Yellow)
                    c.shade = CellShade::White;
            }
        }
        for (const MoveCandidate &row : result.rows)
            cellRef(row.day, row.period).shade = CellShade::Yellow;
        // The searched cell is recorded so that dropLesson takes drags only from it.
        m_searchDay = m_currentDay;
        m_searchPeriod = m_currentPeriod;
    }
    m_lastSearch = result;
    return result;
}

bool PersonalTimetable::isCandidate(int day, int period) const
{
    return cell(day, period).shade == CellShade::Yellow;
}

void PersonalTimetable::closeCandidates()
{
    m_lastSearch = MoveSearchResult{};
}

// ---- Writing slots -------------------------------------------------------------------------

QString PersonalTimetable::writeMenuTitle(int day, int period) const
{
    return dayHeading(day) + u"曜日"_s + QString::number(period) +
           u"限に、以下のデータを書き込みます"_s;
}

SaveOutcome PersonalTimetable::writeSlot(int day, int period, const TableSlot &value)
{
    if (m_staffId == 0)
        return refused(NoTeacherMessage());
    // Periods past the day's count cannot be written, even where the grid shows "※※".
    if (day < 1 || day > dayCount() || period < 1 || period > periodCount(day))
        return refused(u"この時限はありません。"_s);
    // The whole week is read, one slot replaced and the week written back; on failure the
    // timetable's lastError comes back and the display is not rebuilt.
    Week week = m_timetable.week(m_staffId);
    week.slot[slotIndex(day, period)] = value;
    if (!m_timetable.writeWeek(m_staffId, week))
        return {SaveOutcome::Result::Failed, {}, m_timetable.lastError()};
    afterWrite(day, period);
    return {};
}

void PersonalTimetable::afterWrite(int day, int period)
{
    // The rebuild resets the current cell to day 1, period 1, so the written cell is made current
    // again; the assignment rows are not rebuilt, as a slot write does not change them.
    m_school.markTableChanged();
    KojinDisp();
    JikanCk();
    setCurrentCell(day, period);
}

SaveOutcome PersonalTimetable::closePeriod(int day, int period)
{
    // Starting from the stored slot keeps its fixed flag; only code and label change.
    TableSlot value = m_timetable.slot(m_staffId, slotIndex(day, period));
    value.code = u"×"_s;
    value.label.clear();
    return writeSlot(day, period, value);
}

SaveOutcome PersonalTimetable::deleteSlot(int day, int period)
{
    TableSlot value = m_timetable.slot(m_staffId, slotIndex(day, period));
    value.code.clear();
    value.label.clear();
    return writeSlot(day, period, value);
}

SaveOutcome PersonalTimetable::writeMeeting(int day, int period, const QString &name)
{
    const QString label = CleanStr(name);
    if (label.isEmpty())
        return refused(MeetingPrompt());
    // A name Shift JIS cannot store is refused with the encoder's message.
    if (const QString bad = sjis::unencodableMessage(label); !bad.isEmpty())
        return refused(bad);
    TableSlot value = m_timetable.slot(m_staffId, slotIndex(day, period));
    value.code.clear();
    value.label = label;
    return writeSlot(day, period, value);
}

SaveOutcome PersonalTimetable::placeLesson(int day, int period, const QString &CheckKoma,
                                           const QString &CheckLabel, Interaction &ask)
{
    const QString koma = CleanStr(CheckKoma);
    const QString label = CleanStr(CheckLabel);
    if (m_staffId == 0)
        return refused(NoTeacherMessage());
    if (koma.isEmpty())
        return refused(u"授業が選ばれていません。"_s);
    if (day < 1 || day > dayCount() || period < 1 || period > periodCount(day))
        return refused(u"この時限はありません。"_s);

    const StaffMember &staff = m_school.staff(m_record);
    int room = 0;
    int consecutive = 0;
    // The first assignment matching class and label gives the room and the consecutive mark; with
    // none, room 0 and fixed flag "0" are written.
    for (int k = 0; k < 20; ++k) {
        if (staff.rec.assign[k].classCode == koma && staff.labelNames(k, label)) {
            room = staff.rec.assign[k].room;
            consecutive = staff.rec.assign[k].consecutive;
            break;
        }
    }
    const CheckAnswer answer = rules().KomaCheck({koma, m_record, slotIndex(day, period), room});
    // A taken slot asks the user; a refusal returns Declined with what blocks it, and a forced
    // store still carries that text in its outcome.
    if (!answer.isFree()) {
        Question q;
        q.text = LeftByte(koma, 4) + u'/' + label + u"の登録\nここには既に ["_s + answer.CheckText +
                 u"] が登録されています。\n強制的に登録しますか"_s;
        q.icon = Question::Icon::Information;
        if (!ask.confirm(q))
            return {SaveOutcome::Result::Declined, answer.CheckText, {}};
    }
    SaveOutcome outcome = writeSlot(day, period, {koma, label, fixedDigit(consecutive)});
    outcome.CheckText = answer.CheckText;
    return outcome;
}

// ---- Moving by dragging ---------------------------------------------------------------------

DragStart PersonalTimetable::canDrag(int day, int period) const
{
    const PersonalCell &c = cell(day, period);
    // "※※" only marks a period the day does not have.
    if (c.isEmpty() || c.text.contains(u'×') || period > periodCount(day))
        return DragStart::None;
    // LHR in any letter case cannot be dragged; a cell with a blank first line cannot either.
    if (containsLhrAnyCase(c.text))
        return DragStart::Lhr;
    return c.firstLine().isEmpty() ? DragStart::None : DragStart::Allowed;
}

DropOutcome PersonalTimetable::dropLesson(int fromDay, int fromPeriod, int toDay, int toPeriod,
                                          Interaction &ask)
{
    DropOutcome outcome;
    if (m_staffId == 0 || (fromDay == toDay && fromPeriod == toPeriod))
        return outcome;
    // Both ends are tested against rowCount, the longest day; beyond that a target must carry the
    // candidate mark of this search.
    if (toDay < 1 || toDay > dayCount() || toPeriod < 1 || toPeriod > rowCount())
        return outcome;
    if (fromDay < 1 || fromDay > dayCount() || fromPeriod < 1 || fromPeriod > rowCount())
        return outcome;
    const PersonalCell &target = cell(toDay, toPeriod);
    if (target.text.contains(u'×') || target.text.contains(u'※') ||
        containsLhrAnyCase(target.text) || periodCount(toDay) == 0 || !isCandidate(toDay, toPeriod))
        return outcome;
    // The yellow marks belong to the lesson they were searched for.
    if (fromDay != m_searchDay || fromPeriod != m_searchPeriod)
        return outcome;

    const int from = slotIndex(fromDay, fromPeriod);
    const int to = slotIndex(toDay, toPeriod);
    const TableSlot moving = m_timetable.slot(m_staffId, from);
    if (moving.code.isEmpty())
        return outcome;

    // Partners are tried by staff number; the first with the same unfixed code at the target who
    // is free at the source period is asked, and a refusal passes on to the next.
    for (int i = 1; i <= 100; ++i) {
        if (i == m_staffId)
            continue;
        const TableSlot there = m_timetable.slot(i, to);
        if (there.isFixed() || there.code != moving.code || !m_timetable.slot(i, from).isEmpty())
            continue;
        // A week nobody owns any more is no one to exchange with.
        const int partnerRecord = m_school.IdIndex(i);
        if (partnerRecord == 0)
            continue;
        Question q;
        q.text = moving.code + u'(' + moving.label + u")を"_s + m_school.Name(partnerRecord) +
                 u"先生の授業と交換しますか？"_s;
        q.icon = Question::Icon::Information;
        if (!ask.confirm(q))
            continue;
        QString error;
        // ExchangeLessons writes both weeks; on failure its error is returned and the display is
        // kept.
        if (!ExchangeLessons(m_timetable, m_staffId, i, from, to, &error)) {
            outcome.result = DropOutcome::Result::Failed;
            outcome.error = error;
            return outcome;
        }
        // The rebuild clears the yellow marks and the search position.
        m_school.markTableChanged();
        KojinDisp();
        JikanCk();
        outcome.result = DropOutcome::Result::Swapped;
        outcome.partnerId = i;
        return outcome;
    }

    outcome.result = DropOutcome::Result::NotMoved;
    // Any teacher with an unfixed code at the target, this one included, stops a plain move; when
    // every partner was declined, that partner's code is still there and the drop ends NotMoved.
    for (int i = 1; i <= 100; ++i) {
        const TableSlot there = m_timetable.slot(i, to);
        if (!there.isFixed() && !there.code.isEmpty())
            return outcome;
    }
    // Nobody teaches then: the lesson simply moves, if the rules allow it there.
    const CheckAnswer answer =
        rules().KomaCheck({moving.code, m_record, to, lessonRoom(moving.code, moving.label)});
    if (!answer.isFree()) {
        outcome.result = DropOutcome::Result::Refused;
        outcome.error = conflictMessage(answer.CheckText);
        return outcome;
    }
    QString error;
    if (!MoveLesson(m_timetable, m_staffId, from, to, &error)) {
        outcome.result = DropOutcome::Result::Failed;
        outcome.error = error;
        return outcome;
    }
    m_school.markTableChanged();
    KojinDisp();
    JikanCk();
    outcome.result = DropOutcome::Result::Moved;
    return outcome;
}

// ---- Over/under check ------------------------------------------------------------------------

int PersonalTimetable::overUnderCheck()
{
    // Each listed teacher is shown in turn, so the screen stops on the first with a row that has a
    // class code and a check other than "○", and that position is returned; with none, position 0
    // is shown and -1 returned, and an empty list leaves the teacher shown unchanged.
    for (int pos = 0; pos < m_teachers.size(); ++pos) {
        selectPosition(pos);
        for (const EntryRow &row : m_entries) {
            if (!row.classCode.isEmpty() && row.check != u"○"_s)
                return pos;
        }
    }
    selectPosition(0);
    return -1;
}

} // namespace soranowa
