/*
 * Builds the class overview from a displayed BoardModel and then answers queries on it. build()
 * copies day headings and period counts, lays out the heading rows and two rows per class, and
 * shades class cells by grade. It then walks every board cell. A code ending in a capital letter
 * is a group that fills each class it flags; a code ending in a digit is one class. When a
 * placement lands on a filled cell, a double booking is recorded before the cell is overwritten.
 * The remaining methods read the finished grid: free slots, the by-class layout, and column widths
 * driven by per-day visibility.
 */
#include "views/ClassOverview.h"

#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"
#include "core/AppContext.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

const QString kJoin = u"/"_s;

// Adds n to 0xFF10, so grade 2 gives code point 0xFF12.
QString fullWidthDigit(int n)
{
    return QString(QChar(0xFF10 + n));
}

} // namespace

QString ClassOverview::caption(bool special)
{
    return special ? u"クラス別特別時間割一覧表"_s : u"クラス別時間割一覧表"_s;
}

ClassOverview ClassOverview::build(SchoolRecords &school, TimetableSource &timetable)
{
    BoardModel board(school, timetable);
    board.display();
    return build(board);
}

ClassOverview ClassOverview::build(const BoardModel &board)
{
    const SchoolRecords &school = board.school();
    const SystemSettings &s = school.settings();
    const TimetableSource &timetable = board.timetable();
    const bool special = board.special();

    ClassOverview v;
    v.m_special = special;
    v.m_slotCount = timetable.slotCount();
    v.m_nameWidth = school.store().index().NameWidth;
    const int days = timetable.dayCount();
    // Per-day vectors keep an unused index 0 so days index them from 1. Period counts are held to
    // 0..8, and every day starts 6 wide.
    v.m_periods.assign(static_cast<std::size_t>(days) + 1, 0);
    v.m_headings.assign(static_cast<std::size_t>(days) + 1, QString());
    v.m_dayWidth.assign(static_cast<std::size_t>(days) + 1, 6);
    for (int d = 1; d <= days; ++d) {
        v.m_periods[d] = std::clamp(timetable.periodCount(d), 0, 8);
        v.m_headings[d] = timetable.dayHeading(d);
    }

    // Rows: the headings, then two per class in the order grade 1..3, class 1..ClassCount.
    std::array<int, 4> classes{};
    std::array<int, 4> before{}; // classes of the lower grades
    for (int g = 1; g <= 3; ++g) {
        classes[g] = std::clamp(s.ClassCount[g], 0, kMaxClasses);
        // before[g] counts the classes of lower grades. With 4, 3 and 5 classes, before is 0, 4
        // and 7, total is 12, and the grid has 26 rows.
        before[g] = g == 1 ? 0 : before[g - 1] + classes[g - 1];
    }
    const int total = before[3] + classes[3];
    v.m_cells.assign(static_cast<std::size_t>(2 * total + 2),
                     std::vector<SheetCell>(static_cast<std::size_t>(v.columnCount())));

    v.at(0, 0).text = u"ｸﾗｽ"_s;
    v.at(1, 0).text = u"ｸﾗｽ"_s;
    v.at(0, 1).text = special ? u"月/日"_s : u"曜日"_s;
    v.at(1, 1).text = u"担任＼"_s;
    for (int slot = 1; slot <= v.m_slotCount; ++slot) {
        v.at(0, slot + 1).text = v.m_headings[slotDay(slot)];
        v.at(1, slot + 1).text = QString::number(slotPeriod(slot));
    }
    const StaffIndex &index = school.store().index();
    QHash<QString, int> rowOfCode;
    for (int g = 1; g <= 3; ++g) {
        for (int c = 1; c <= classes[g]; ++c) {
            // Class c of grade g gets upper row 2 x (before[g] + c). With the counts above, class
            // 3-1 starts at row 2 x (7 + 1) = 16.
            const int row = 2 * (before[g] + c);
            const QString code = QString::number(g) + u'-' + QString::number(c);
            const QString homeroom = index.HomeroomName[c][g];
            v.at(row, 0) = gradeShaded(s, g, code);
            v.at(row, 1) = gradeShaded(s, g, homeroom);
            v.at(row + 1, 0).text = code;
            v.at(row + 1, 1).text = homeroom;
            rowOfCode.insert(code, row);
        }
    }

    // A lesson's colour is that of the subject area of the first staff member of its name.
    QHash<QString, int> areaOfName;
    // Walking r down from 100 to 1 and overwriting the hash leaves each name mapped to the subject
    // code of its lowest-numbered record with a nonzero Id.
    for (int r = 100; r >= 1; --r) {
        if (school.Id(r) != 0)
            areaOfName.insert(school.master(r).name, school.master(r).subjectCode);
    }

    for (int slot = 1; slot <= v.m_slotCount; ++slot) {
        const int column = slot + 1;
        const QString dayText = board.text(0, column);
        const QString periodText = board.text(1, column);
        // Board rows come in pairs from row 2: the upper row holds a code and the lower one its
        // label. The r + 1 bound skips a trailing unpaired row.
        for (int r = 2; r + 1 < board.rowCount(); r += 2) {
            const QString code = board.text(r, column).trimmed();
            if (code.isEmpty())
                continue;
            const QString label = board.text(r + 1, column).trimmed();
            const QChar last = code.back();
            if (last >= u'A' && last <= u'Z') {
                const int t = TenkaiNo(code);
                if (t == 0)
                    continue;
                const TenkaiRec &group = school.group(t);
                const int grade = codeGrade(code);
                const int colour =
                    group.colorIndex < 0 || group.colorIndex > s.KyoukaCount ? 0 : group.colorIndex;
                for (int c = 1; c <= 10; ++c) {
                    // A class the grade does not have has no rows of its own.
                    if (group.classFlags[c] != 1 || c > classes[grade])
                        continue;
                    const int row = 2 * (c + before[grade]);
                    SheetCell &u = v.at(row, column);
                    SheetCell &l = v.at(row + 1, column);
                    // A clash is recorded only when the upper cell is filled. A cell that already
                    // shows this group's name, or whose lower cell already shows this code, counts
                    // as the group's own earlier placement.
                    if (!u.text.isEmpty() && u.text != group.groupName && l.text != code) {
                        // The entry's number is the list size plus one, a running 1-based count.
                        // The entry is taken before the overwrite below, so the report keeps what
                        // was there.
                        v.m_doubles.append({static_cast<int>(v.m_doubles.size()) + 1, dayText,
                                            periodText, code, u.text + kJoin + l.text,
                                            code + kJoin + group.groupName, slot});
                    }
                    u = subjectShaded(s, colour, group.groupName);
                    l.text = code;
                }
            } else if (last >= u'0' && last <= u'9') {
                const auto it = rowOfCode.constFind(code);
                // A digit code that matches no class row, because its grade or class number is
                // outside the counted classes, is skipped.
                if (it == rowOfCode.cend())
                    continue;
                const QString name = board.text(r, 1);
                SheetCell &u = v.at(*it, column);
                SheetCell &l = v.at(*it + 1, column);
                // Unlike the group case, a single class counts as a clash only when both of its
                // cells are already filled.
                if (!u.text.isEmpty() && !l.text.isEmpty()) {
                    v.m_doubles.append({static_cast<int>(v.m_doubles.size()) + 1, dayText,
                                        periodText, code, u.text + kJoin + l.text,
                                        name + kJoin + label, slot});
                }
                u = subjectShaded(s, areaOfName.value(name, -1), label);
                l.text = name;
            }
        }
    }
    return v;
}

const SheetCell &ClassOverview::gridCell(int row, int column) const
{
    static const SheetCell none;
    // Out-of-range indexes return a shared static empty cell instead of touching the vectors.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return none;
    return m_cells[row][column];
}

int ClassOverview::rowOfClass(const QString &code) const
{
    const QString wanted = code.trimmed();
    // Only upper rows are searched, after trimming the code, and the first match wins.
    for (int row = 2; row < rowCount(); row += 2) {
        if (m_cells[row][0].text == wanted)
            return row;
    }
    return -1;
}

QString ClassOverview::classCodeOfRow(int row) const
{
    // Either row of a pair works, because column 0 holds the code in both. Rows 0 and 1 are
    // headings and give an empty string.
    return row >= 2 ? gridCell(row, 0).text : QString();
}

int ClassOverview::periodCount(int day) const
{
    return day >= 1 && day <= dayCount() ? m_periods[day] : 0;
}

QString ClassOverview::dayHeading(int day) const
{
    return day >= 1 && day <= dayCount() ? m_headings[day] : QString();
}

int ClassOverview::columnWidth(int column) const
{
    // Column 0 is always 5 wide and column 1 uses the index's NameWidth. A slot past its day's
    // period count gets width 0 and stays hidden.
    if (column == 0)
        return 5;
    if (column == 1)
        return m_nameWidth;
    if (column < 2 || column > m_slotCount + 1)
        return 0;
    const int slot = column - 1;
    const int day = slotDay(slot);
    const int period = slotPeriod(slot);
    return period <= periodCount(day) ? m_dayWidth[day] : 0;
}

void ClassOverview::setDayVisible(int day, bool visible)
{
    if (day < 1 || day > dayCount())
        return;
    // The regular screen widens a day ticked again; the special one keeps its width.
    const int shown = m_special ? 6 : 7;
    // Width 0 is what dayVisible() and columnWidth() read as hidden.
    m_dayWidth[day] = visible ? shown : 0;
}

bool ClassOverview::dayVisible(int day) const
{
    return day >= 1 && day <= dayCount() && m_dayWidth[day] > 0;
}

QList<ClassFreePeriod> ClassOverview::freePeriods() const
{
    QList<ClassFreePeriod> list;
    for (int row = 2; row < rowCount(); row += 2) {
        for (int slot = 1; slot <= m_slotCount; ++slot) {
            // Hidden columns are skipped, so the list follows the day tick boxes. The position is
            // row / 2, so row 16 gives position 8.
            if (columnWidth(slot + 1) <= 0 || !cell(row, slot).isEmpty())
                continue;
            list.append({static_cast<int>(list.size()) + 1, m_cells[row][0].text,
                         m_cells[0][slot + 1].text, m_cells[1][slot + 1].text, row / 2, slot});
        }
    }
    return list;
}

ClassByClassGrid ClassOverview::byClass() const
{
    ClassByClassGrid grid;
    for (int row = 2; row < rowCount(); row += 2) {
        const QString code = m_cells[row][0].text;
        grid.gradeHeadings << u"　"_s + fullWidthDigit(codeGrade(code)) + u"学年"_s;
        grid.classCodes << code;
    }
    // The regular layout has rows for Monday..Friday only.
    const int days = m_special ? dayCount() : std::min(dayCount(), 5);
    // Slots run from 1 up to days x 8 but never past slotCount. With five regular days that is at
    // most 40.
    for (int slot = 1; slot <= days * 8 && slot <= m_slotCount; ++slot) {
        ClassByClassGrid::Row r{
            slot, m_headings[slotDay(slot)], QString::number(slotPeriod(slot)), {}};
        bool any = false;
        for (int row = 2; row < rowCount(); row += 2) {
            const QString &upper = m_cells[row][slot + 1].text;
            const QString &lower = m_cells[row + 1][slot + 1].text;
            if (upper.isEmpty() && lower.isEmpty()) {
                r.cells << QString();
            } else {
                r.cells << upper + u'\n' + lower;
                any = true;
            }
        }
        // A slot in which every class is empty adds no row, so the rows are not one per slot.
        if (any)
            grid.rows.append(r);
    }
    return grid;
}

} // namespace soranowa
