/*
 * Builds a grid of special-room use from a timetable and also shows one room's week from that
 * grid. build() copies the day headings and period counts, writes the heading rows and the room
 * names, and then walks every staff record's week. It puts each lesson into the cell of the room
 * that the lesson uses, and it lists collisions in m_doubles. RoomWeek reads the finished grid
 * through text() and weekCell(). It holds a reference, so the overview must outlive it.
 * setDayVisible changes only the widths that columnWidth reports.
 */
#include "views/RoomOverview.h"

#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"
#include "data/Settings.h"
#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

QString RoomOverview::caption(bool special)
{
    return special ? u"特別時間割の特別教室使用状況"_s : u"特別教室使用状況"_s;
}

RoomOverview RoomOverview::build(const SchoolRecords &school, const TimetableSource &timetable)
{
    const SystemSettings &s = school.settings();
    RoomOverview v;
    v.m_slotCount = timetable.slotCount();
    const int days = timetable.dayCount();
    // Index 0 of these per-day vectors is never used, so days are indexed 1..days. Day widths
    // start at 6 until setDayVisible sets them to 7 or 0.
    v.m_periods.assign(static_cast<std::size_t>(days) + 1, 0);
    v.m_headings.assign(static_cast<std::size_t>(days) + 1, QString());
    v.m_dayWidth.assign(static_cast<std::size_t>(days) + 1, 6);
    for (int d = 1; d <= days; ++d) {
        // Clamping to 8 keeps period numbers inside the eight per-day periods that are read below.
        v.m_periods[d] = std::clamp(timetable.periodCount(d), 0, 8);
        v.m_headings[d] = timetable.dayHeading(d);
    }
    for (int g = 1; g <= 3; ++g)
        v.m_gradeColor[g] = s.GradeColor[g];
    // The grid has kRooms + 2 rows (two heading rows and then one row per room) and slotCount + 1
    // columns (room names and then one column per slot). Every cell starts empty.
    v.m_text.assign(static_cast<std::size_t>(v.rowCount()),
                    std::vector<QString>(static_cast<std::size_t>(v.columnCount())));
    for (int slot = 1; slot <= v.m_slotCount; ++slot) {
        v.m_text[0][slot] = v.m_headings[slotDay(slot)];
        v.m_text[1][slot] = QString::number(slotPeriod(slot));
    }
    for (int room = 1; room <= kRooms; ++room)
        v.m_text[room + 1][0] = s.RoomName[room];

    // Walks staff records 1..100 and skips any record with no Id.
    for (int r = 1; r <= 100; ++r) {
        const int id = school.Id(r);
        if (id == 0)
            continue;
        const StaffMember &staff = school.staff(r);
        const Week week = timetable.week(id);
        for (int d = 1; d <= days; ++d) {
            for (int p = 1; p <= v.m_periods[d]; ++p) {
                const int slot = slotIndex(d, p);
                const QString &code = week.slot[slot].code;
                const QString &label = week.slot[slot].label;
                if (code.isEmpty())
                    continue;
                // Prefix for entries in the double-booking list: the day heading, the period
                // number and "限/".
                const QString where = v.m_headings[d] + QString::number(p) + u"限/"_s;
                switch (codeKind(code)) {
                case CodeKind::Group: {
                    const int t = TenkaiNo(code);
                    // A group code that resolves to group 0 places nothing.
                    if (t == 0)
                        break;
                    // Every teacher of the group finds all its lessons. The group already in
                    // the room is the same lesson again, or a parallel lesson sharing the
                    // room by design: neither is a second booking.
                    const TenkaiRec &group = school.group(t);
                    // The group's room, subject and teacher lists are read at the same index l,
                    // and room numbers outside 1..40 are skipped.
                    for (std::size_t l = 0; l < group.room.size(); ++l) {
                        const int room = group.room[l];
                        if (room < 1 || room > kRooms)
                            continue;
                        const QString text = code + u'\n' + group.subject[l] + u'\n' +
                                             school.Name(school.IdIndex(group.teacher[l]));
                        QString &cell = v.m_text[room + 1][slot];
                        if (cell.isEmpty()) {
                            cell = text;
                        } else if (cell.section(u'\n', 0, 0) != code && !cell.contains(u'×')) {
                            v.m_doubles << where + cell << where + text;
                            cell += u'×';
                        }
                    }
                    break;
                }
                case CodeKind::SingleClass:
                    // Walks the 20 assignment entries and places every one whose class matches the
                    // code, whose subject labelNames matches, and whose room lies in 1..40.
                    for (int k = 0; k < 20; ++k) {
                        const TantouEntry &e = staff.rec.assign[k];
                        if (e.classCode != code || !staff.labelNames(k, label) || e.room < 1 ||
                            e.room > kRooms)
                            continue;
                        QString &cell = v.m_text[e.room + 1][slot];
                        const QString rest = u'\n' + e.subject + u'\n' + staff.rec.name;
                        if (cell.isEmpty()) {
                            cell = code + rest;
                        } else {
                            v.m_doubles << where + cell << where + code + rest;
                            cell = code + u'×' + rest;
                        }
                    }
                    break;
                default:
                    break; // closed periods and meetings use no room
                }
            }
        }
    }
    return v;
}

QString RoomOverview::gridText(int row, int column) const
{
    // Positions outside the grid give an empty string, so text() and roomName() can be called with
    // any number.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return m_text[row][column];
}

int RoomOverview::periodCount(int day) const
{
    return day >= 1 && day <= dayCount() ? m_periods[day] : 0;
}

QString RoomOverview::dayHeading(int day) const
{
    return day >= 1 && day <= dayCount() ? m_headings[day] : QString();
}

int RoomOverview::columnWidth(int column) const
{
    if (column == 0) {
        // Wide enough for the longest room name.
        int width = 4;
        for (int room = 1; room <= kRooms; ++room)
            width = std::max(width, ByteLen(roomName(room)) + 1);
        return width;
    }
    // Columns past the last slot report 0, and so do slots whose period is beyond its day's
    // clamped period count, which hides them.
    if (column > m_slotCount)
        return 0;
    const int day = slotDay(column);
    const int period = slotPeriod(column);
    return period <= periodCount(day) ? m_dayWidth[day] : 0;
}

void RoomOverview::setDayVisible(int day, bool visible)
{
    if (day >= 1 && day <= dayCount())
        m_dayWidth[day] = visible ? 7 : 0;
}

SheetCell RoomOverview::weekCell(const QString &text) const
{
    SheetCell cell{text};
    const int g = codeGrade(text);
    // Only grades 1..3 that have a non-zero setting colour get coloured. Any other text keeps the
    // default background.
    if (g >= 1 && g <= 3 && m_gradeColor[g] != 0) {
        cell.background = CellBackground::Grade;
        cell.colorIndex = g;
        cell.color = m_gradeColor[g];
    }
    return cell;
}

// ---- One room's week -----------------------------------------------------------------------

RoomWeek::RoomWeek(const RoomOverview &overview)
    : m_overview(overview), m_cells(9, std::vector<SheetCell>(11))
{
}

// Takes the names from the grid's column 0, so a room with no name gives an empty entry at its
// position.
QStringList RoomWeek::roomNames() const
{
    QStringList names;
    for (int room = 1; room <= RoomOverview::kRooms; ++room)
        names << m_overview.roomName(room);
    return names;
}

int RoomWeek::dayCount() const
{
    return std::min(m_overview.dayCount(), 10);
}

int RoomWeek::rowCount() const
{
    int rows = 0;
    for (int d = 1; d <= dayCount(); ++d)
        rows = std::max(rows, m_overview.periodCount(d));
    return rows;
}

int RoomWeek::columnWidth(int column) const
{
    if (column == 0)
        return 3;
    if (column < 1 || column > dayCount())
        return 0;
    // Day columns of the room week are 9 wide. This is separate from the overview's per-day
    // widths.
    return m_overview.periodCount(column) > 0 ? 9 : 0;
}

bool RoomWeek::show(int index)
{
    for (auto &row : m_cells)
        std::fill(row.begin(), row.end(), SheetCell{});
    m_title.clear();
    m_index = -1;
    // Any index from 0 to kRooms − 1 is accepted, even when the room's name is empty.
    if (index < 0 || index >= RoomOverview::kRooms)
        return false;
    m_index = index;
    const int room = index + 1;
    for (int slot = 1; slot <= m_overview.slotCount(); ++slot) {
        const int day = slotDay(slot);
        const int period = slotPeriod(slot);
        // Slots outside the displayed days or rows are dropped. Each remaining slot's text is
        // coloured by weekCell.
        if (day <= dayCount() && period <= rowCount())
            m_cells[period][day] = m_overview.weekCell(m_overview.text(room, slot));
    }
    // The title is set only after a successful fill, so it stays empty when show() returns false.
    m_title = u"[ "_s + m_overview.roomName(room) + u" ]"_s;
    return true;
}

const SheetCell &RoomWeek::cell(int period, int day) const
{
    static const SheetCell none;
    // Same bounds as the 9×11 m_cells. Positions outside them return a shared empty cell.
    if (period < 1 || period > 8 || day < 1 || day > 10)
        return none;
    return m_cells[period][day];
}

} // namespace soranowa
