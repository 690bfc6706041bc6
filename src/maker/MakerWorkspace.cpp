/*
 * Gathers what the maker's steps share: the school data, the in-memory timetable with its
 * occupancy index and placement rules, the random source, and the screen state with its progress
 * sink. Every week written passes through writeWeek into MakerTimetable, whose change listener
 * updates the occupancy index and tells the sink, so placement tests see each write at once.
 * Groups are walked from the top grade down and written into every usable teacher's week. Screen
 * setters store a value in MakerState and forward it to the sink.
 */
#include "maker/MakerWorkspace.h"

#include "board/LessonCodes.h"
#include "core/AppContext.h"
#include "data/Store.h"
#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

// A null progress falls back to m_silent, whose methods do nothing, so m_progress can be called
// without a check.
MakerWorkspace::MakerWorkspace(AppContext &ctx, MakerInteraction &ask, MakerProgress *progress)
    : m_ctx(ctx), m_ask(ask), m_progress(progress ? progress : &m_silent), m_school(ctx),
      m_file(ctx), m_timetable(m_file), m_occupancy(m_school, m_timetable),
      m_rules(m_school, m_timetable), m_personal(m_school, m_timetable),
      m_vacancies(std::make_unique<TimetableClassVacancies>(m_school, m_timetable))
{
    keepOccupancy();
}

MakerWorkspace::~MakerWorkspace() = default;

void MakerWorkspace::keepOccupancy()
{
    m_occupancy.rebuild();
    // Staff number 0 comes from a reload and needs a full rebuild; any other number updates only
    // that teacher's changed slots.
    m_timetable.setChangeListener([this](int staffId, const MakerTimetable::ChangedSlots &changed) {
        if (staffId == 0)
            m_occupancy.rebuild();
        else
            m_occupancy.update(staffId, &changed);
        m_progress->timetableChanged();
    });
}

void MakerWorkspace::setVacancies(std::unique_ptr<ClassVacancies> vacancies)
{
    // A null replacement is ignored, so the vacancies object always stays set.
    if (vacancies)
        m_vacancies = std::move(vacancies);
}

// ---- What the screen shows ----------------------------------------------------------------

void MakerWorkspace::setLabel1(int number)
{
    m_state.Label1 = QString::number(number);
    m_progress->attemptChanged(number);
}

void MakerWorkspace::setLabel2(const QString &text)
{
    m_state.Label2 = text;
    m_progress->statusChanged(text);
}

void MakerWorkspace::setLabel6(const QString &text)
{
    m_state.Label6 = text;
    m_progress->stepMessage(text);
}

void MakerWorkspace::clearList1()
{
    m_state.List1.clear();
    m_progress->listCleared();
}

void MakerWorkspace::addList1(const QString &line)
{
    m_state.List1.append(line);
    m_progress->listAdded(line);
}

void MakerWorkspace::failuresChanged()
{
    m_progress->failuresChanged(m_state.failures);
}

void MakerWorkspace::showTeacher(int staffId)
{
    m_progress->teacherShown(staffId);
}

void MakerWorkspace::inform(const QString &text)
{
    Question q;
    q.text = text;
    q.icon = Question::Icon::Information;
    q.okIsDefault = true;
    m_ask.inform(q);
}

bool MakerWorkspace::confirm(const QString &text)
{
    Question q;
    q.text = text;
    q.icon = Question::Icon::Information;
    // Unlike inform, OK is not the default button, so a confirmation needs a deliberate choice.
    q.okIsDefault = false;
    return m_ask.confirm(q);
}

void MakerWorkspace::markTableChanged()
{
    m_school.markTableChanged();
}

// ---- Groups ---------------------------------------------------------------------------------

void MakerWorkspace::KoushiTenkaiBuild()
{
    // The store's rule, read through the decoded records.
    const auto jobCodeOf = [this](int staffId) {
        // An index above 0 means the staff number is known; an unknown one gives job code -1.
        const int r = m_school.IdIndex(staffId);
        return r > 0 ? static_cast<int>(m_school.master(r).jobCode) : -1;
    };
    for (int t = 1; t <= 156; ++t)
        m_state.KoushiTenkai[t] = Store::isLecturerGroup(m_school.group(t), jobCodeOf) ? 1 : 0;
}

bool MakerWorkspace::isLecturerGroup(int t) const
{
    return t >= 1 && t <= 156 && m_state.KoushiTenkai[t] == 1;
}

void MakerWorkspace::rebuildFixFlag(FixKind kind)
{
    // Flags are cleared first, so a group fixed for an earlier step is not left fixed.
    m_state.FixFlag.fill(0);
    for (int t = 1; t <= 156; ++t) {
        // A group with no first placement day set (placeDay[0] below 0) is never flagged.
        if (m_school.group(t).placeDay[0] < 0)
            continue;
        const bool lecturer = isLecturerGroup(t);
        // LecturerGroups keeps only lecturer groups and OtherGroups only the rest; any other kind
        // flags every group that has a day.
        if ((kind == FixKind::LecturerGroups && !lecturer) ||
            (kind == FixKind::OtherGroups && lecturer))
            continue;
        m_state.FixFlag[t] = 1;
    }
}

QString MakerWorkspace::groupCode(int t) const
{
    const TenkaiRec &group = m_school.group(t);
    const QString code = QString::number(group.grade) + u'-' + group.letter.trimmed();
    // The code has the form grade, dash, letter; if that code does not lead back to record t, an
    // empty string marks the group as having no usable code.
    return TenkaiNo(code) == t ? code : QString();
}

bool MakerWorkspace::usableTeacher(int staffId) const
{
    return staffId >= 1 && staffId <= 100 && m_school.IdIndex(staffId) > 0;
}

bool MakerWorkspace::groupFits(int t, const QString &code, int slot) const
{
    const TenkaiRec &group = m_school.group(t);
    for (const int16_t teacher : group.teacher) {
        // Staff entries that are out of range or unknown are skipped, not counted as clashes.
        if (usableTeacher(teacher) && !placementTest(code, m_school.IdIndex(teacher), slot))
            return false;
    }
    return true;
}

void MakerWorkspace::writeGroup(int t, const QString &code, int slot)
{
    const TenkaiRec group = m_school.group(t);
    for (std::size_t m = 0; m < group.teacher.size(); ++m) {
        const int teacher = group.teacher[m];
        if (!usableTeacher(teacher))
            continue;
        Week w = week(teacher);
        w.slot[slot].code = code;
        w.slot[slot].label = slotLabelOf(group.subject[m]);
        writeWeek(teacher, w);
    }
}

bool MakerWorkspace::placeGroupsTopGradeFirst(
    const std::function<bool(int t)> &chosen,
    const std::function<bool(int t, const QString &code)> &place)
{
    // Grades 3..1 with 52 letters each cover all 156 group records.
    for (int g = 3; g >= 1; --g) {
        for (int j = 1; j <= 52; ++j) {
            const int t = tenkaiRecordNumber(g, j);
            if (!chosen(t))
                continue;
            const QString code = groupCode(t);
            if (code.isEmpty())
                continue;
            // The first group that cannot be placed stops the whole walk and is not added to
            // List1; each group placed before it is listed.
            if (!place(t, code))
                return false;
            addList1(code);
        }
    }
    return true;
}

bool MakerWorkspace::groupTeachersPass(int t, const QString &code,
                                       std::initializer_list<int> atSlots,
                                       const std::function<bool(const Week &)> &rule) const
{
    const TenkaiRec &group = m_school.group(t);
    for (std::size_t m = 0; m < group.teacher.size(); ++m) {
        const int teacher = group.teacher[m];
        if (!usableTeacher(teacher))
            continue;
        // The copy takes the group's code at each slot, so the rule judges the week as it would be
        // without anything being written.
        Week w = weekRef(teacher);
        for (const int slot : atSlots) {
            w.slot[slot].code = code;
            w.slot[slot].label = slotLabelOf(group.subject[m]);
        }
        if (!rule(w))
            return false;
    }
    return true;
}

// ---- The week and the draws -----------------------------------------------------------------

int MakerWorkspace::periodCount(int day) const
{
    return m_timetable.periodCount(day);
}

int MakerWorkspace::drawDay()
{
    // rnd is below 1, so this gives days 1..7; a draw of 0.99 gives 7.
    return static_cast<int>(m_random.rnd() * 7) + 1;
}

// Draws 1..8 and retries any period past the day's count; with 6 periods, draws of 7 or 8 are
// redrawn. A day with no periods returns 1 without drawing.
int MakerWorkspace::drawPeriod(int day)
{
    const int periods = periodCount(day);
    if (periods < 1)
        return 1;
    int p = 0;
    do {
        p = static_cast<int>(m_random.rnd() * 8) + 1;
    } while (p > periods);
    return p;
}

// Each day 1..6 adds its digit once per free period; Monday with 6 periods, 2 of them labelled,
// adds "1111". Only the label decides whether a period is taken.
QString MakerWorkspace::weightedDayDigits(const Week &week) const
{
    QString digits;
    for (int d = 1; d <= 6; ++d) {
        const int periods = periodCount(d);
        int free = periods;
        // Saturday counts all its periods as free.
        if (d <= 5) {
            for (int p = 1; p <= periods; ++p) {
                if (!week.slot[slotIndex(d, p)].label.isEmpty())
                    --free;
            }
        }
        digits += QString(free, QChar(u'0' + d));
    }
    return digits;
}

int MakerWorkspace::drawWeightedDay(const QString &digits)
{
    const auto total = digits.size();
    if (total == 0)
        return 0;
    // The clamp keeps the position inside the string; "1122" with a draw of 0.6 gives position 2
    // and day 2.
    const auto position =
        std::min<qsizetype>(static_cast<qsizetype>(m_random.rnd() * total), total - 1);
    return digits[position].unicode() - u'0';
}

// Walks the running weight total; weights 1 and 3 with a draw of 0.5 give at = 2, which passes the
// first and lands in the second. No choices or no weight gives slot 0.
int MakerWorkspace::drawAmong(const std::vector<SlotChoice> &choices)
{
    double total = 0;
    for (const SlotChoice &c : choices)
        total += c.weight;
    if (choices.empty() || total <= 0)
        return 0;
    double at = m_random.rnd() * total;
    for (const SlotChoice &c : choices) {
        if (at < c.weight)
            return c.slot;
        at -= c.weight;
    }
    // Reached only when rounding leaves at past the last weight.
    return choices.back().slot;
}

double MakerWorkspace::plainWeight(int day) const
{
    const int periods = periodCount(day);
    // With 6 periods each period of the day weighs 1/6; a day without periods weighs nothing.
    return periods > 0 ? 1.0 / periods : 0.0;
}

std::array<int, 7> MakerWorkspace::weightedDayFree(const Week &week) const
{
    // Index 0 stays unused; days 1..6 are counted.
    std::array<int, 7> free{};
    for (const QChar digit : weightedDayDigits(week))
        ++free[digit.unicode() - u'0'];
    return free;
}

bool MakerWorkspace::placementTest(const QString &code, int record, int slot, int room) const
{
    return m_occupancy.isFree(code, record, slot, room);
}

// Returns an empty string when the lesson may go here, otherwise who or what is in the way. What
// the teacher already holds at the slot is checked first, then the placement rules.
QString MakerWorkspace::blockedBy(const QString &code, int record, int slot, int room) const
{
    const int staffId = m_school.Id(record);
    const TableSlot &own = m_timetable.slotRef(staffId, slot);
    const QString ownCode = CleanStr(own.code);
    const QString ownLabel = CleanStr(own.label);
    const QString name = CleanStr(m_school.Name(record));
    // The test lets a group's teacher hold the group's own code; a class's lesson is in the
    // way of another of the same class.
    const bool same = ownCode == CleanStr(code) && codeKind(ownCode) == CodeKind::Group;
    if ((!ownCode.isEmpty() || !ownLabel.isEmpty()) && !same) {
        const QString what = ownCode.isEmpty()
                                 ? ownLabel
                                 : (ownLabel.isEmpty() ? ownCode : ownCode + u' ' + ownLabel);
        return name + u" が "_s + what;
    }
    CheckQuery q;
    q.CheckKoma = code;
    q.CheckTeacher = record;
    q.CheckSlot = slot;
    q.CheckRoom = room;
    const CheckAnswer answer = m_rules.KomaCheck(q);
    if (answer.isFree())
        return {};
    // The placement test names the lesson in the way; the message also names who gives it.
    const QString holding = answer.CheckText.section(u'/', 0, 0);
    QStringList names;
    if (isLessonCode(holding)) {
        for (int id = 1; id <= 100; ++id) {
            const int r = m_school.IdIndex(id);
            if (r > 0 && CleanStr(m_timetable.slotRef(id, slot).code) == holding)
                names << CleanStr(m_school.Name(r));
        }
    }
    // More than three names are cut to the first three and a closing word.
    if (names.size() > 3)
        names = names.mid(0, 3) << u"ほか"_s;
    return names.isEmpty() ? answer.CheckText
                           : answer.CheckText + u" ("_s + names.join(u'、') + u')';
}

QString MakerWorkspace::periodText(int day, int period) const
{
    return m_timetable.dayHeading(day) + QString::number(period);
}

void MakerWorkspace::writeWeek(int staffId, const Week &week)
{
    // A failed write throws MakerWriteError, so no step continues on an unwritten week.
    if (!m_timetable.writeWeek(staffId, week))
        throw MakerWriteError{m_timetable.lastError()};
}

// The week is taken by value; slot and slot + 1 both get the code and label and are marked fixed.
void MakerWorkspace::writePair(int staffId, Week week, int slot, const QString &code,
                               const QString &label)
{
    for (const int at : {slot, slot + 1}) {
        week.slot[at].code = code;
        week.slot[at].label = label;
        week.slot[at].fixed = u"1"_s;
    }
    writeWeek(staffId, week);
}

void MakerWorkspace::flushTimetable()
{
    if (!m_timetable.flush())
        throw MakerWriteError{m_timetable.lastError()};
}

void MakerWorkspace::emptySlot(TableSlot &slot)
{
    slot.code.clear();
    slot.label.clear();
    slot.fixed = u"0"_s;
}

void MakerWorkspace::emptySlots(int staffId, const std::function<bool(const TableSlot &)> &pick)
{
    Week w = week(staffId);
    bool changed = false;
    // The week is written only when at least one slot was emptied.
    for (TableSlot &slot : w.slot) {
        if (pick(slot)) {
            emptySlot(slot);
            changed = true;
        }
    }
    if (changed)
        writeWeek(staffId, w);
}

// Looks at days[1..upTo] only; index 0 is never read, and upTo past the vector's end is cut short.
bool dayAmong(const std::vector<int> &days, int upTo, int day)
{
    for (int i = 1; i <= upTo && i < static_cast<int>(days.size()); ++i) {
        if (days[i] == day)
            return true;
    }
    return false;
}

// A number too wide keeps its rightmost digits, so 12345 at width 3 gives "345"; a short one is
// padded on the left, so 7 gives "  7".
QString rightNumber(int n, int width)
{
    QString text = QString::number(n);
    if (text.size() > width)
        return text.right(width);
    return text.rightJustified(width, u' ');
}

// from counts from 1; in "xy  42zz" from 3 and width 4 take "  42" and give 42. A field that is
// not a number gives 0.
int itemNumber(const QString &item, int from, int width)
{
    return item.mid(from - 1, width).trimmed().toInt();
}

} // namespace soranowa
