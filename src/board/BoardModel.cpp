/*
 * Model behind the timetable grid. Two header rows come first, then each shown teacher takes a
 * code row followed by a shaded label row; each column after group and name is one slot of the
 * week. display builds the teacher list from master records 1..100, filtered by mode and filter,
 * and cell, columnWidth and the menu helpers read that list. Edits go through CellSave or
 * DataSave2: each checks the slot with SlotRules, writes the teacher's week through the
 * TimetableSource and reloads that teacher. A refused cell shows a blank code until its teacher is
 * reloaded or redisplayed.
 */
#include "board/BoardModel.h"

#include "board/Interaction.h"
#include "board/LessonCodes.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "board/SlotRules.h"
#include "board/TableClear.h"
#include "core/AppContext.h"
#include "data/Sjis.h"
#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Index 1..kListSize picks that entry; any other value, such as 0, gives entry 0.
QString listEntry(const std::array<QString, kListSize + 1> &list, int index)
{
    return index >= 1 && index <= kListSize ? list[index] : list[0];
}

constexpr int kCodeWidth = 4; // bytes of a slot's code

} // namespace

// One visibility flag per day plus index 0, which dayVisible never reads, so days count from 1.
// For example, five days give six flags.
BoardModel::BoardModel(SchoolRecords &school, TimetableSource &timetable)
    : m_school(school), m_timetable(timetable),
      m_dayVisible(static_cast<std::size_t>(timetable.dayCount()) + 1, true)
{
}

// ---- Display mode and filter -------------------------------------------------------------

QStringList BoardModel::modeItems()
{
    return {u"教科別"_s, u"分掌別"_s};
}

// Item 0 means all; item n is list entry n of the current mode, the same number display compares
// against the record.
QStringList BoardModel::filterItems() const
{
    const SystemSettings &s = m_school.settings();
    QStringList items{u"全教科"_s};
    for (int n = 1; n <= kListSize; ++n)
        items << (m_mode == ByDuty ? s.BunshouList[n] : s.KyoukaList[n]);
    return items;
}

// Changing mode resets the filter, because a filter number means a subject in one mode and a duty
// in the other. Any mode other than ByDuty becomes ByArea.
bool BoardModel::setMode(int mode, QString *error)
{
    m_mode = mode == ByDuty ? ByDuty : ByArea;
    m_filter = 0;
    return display(error);
}

bool BoardModel::setFilter(int filter, QString *error)
{
    // Out-of-range filters are clamped, so -1 becomes 0 (all) and values past kListSize become
    // kListSize.
    m_filter = std::clamp(filter, 0, kListSize);
    return display(error);
}

bool BoardModel::display(QString *error)
{
    AppContext &ctx = m_school.context();
    // A special timetable never creates or clears the regular one; a reader shows the empty
    // weeks as they are, only a writer prepares the file.
    if (!special() && ctx.store.tableFile().recordCount() == 0 && !ctx.store.isReadOnly()) {
        RegularTimetable regular(ctx);
        if (!TableClear(m_school, regular, ClearAll, error))
            return false;
    }
    ctx.store.refreshIndexes();

    // Blanked cells are dropped here because the rows they name are renumbered.
    m_teachers.clear();
    m_blanked.clear();
    // An Id of 0 skips the record, and a subject code of 0 or less keeps a teacher off the board.
    for (int r = 1; r <= 100; ++r) {
        if (m_school.Id(r) == 0)
            continue;
        const MasterRec &rec = m_school.master(r);
        if (rec.subjectCode <= 0)
            continue;
        if (m_filter != 0) {
            const int value = m_mode == ByDuty ? rec.dutyCode : rec.subjectCode;
            if (value != m_filter)
                continue;
        }
        m_teachers.append(makeTeacher(r));
    }
    ctx.TableChanged = 0;
    return true;
}

// total counts the slots whose code is a lesson code; for example, three lesson codes among other
// codes give 3.
BoardTeacher BoardModel::makeTeacher(int record) const
{
    const SystemSettings &s = m_school.settings();
    const MasterRec &rec = m_school.master(record);
    BoardTeacher t;
    t.record = record;
    t.staffId = m_school.Id(record);
    t.name = rec.name;
    t.group = m_mode == ByDuty ? listEntry(s.BunshouList, rec.dutyCode)
                               : listEntry(s.KyoukaList, rec.subjectCode);
    t.week = m_timetable.week(t.staffId);
    for (int slot = 1; slot <= slotCount(); ++slot) {
        if (isLessonCode(t.week.slot[slot].code))
            ++t.total;
    }
    return t;
}

// Both of a teacher's rows work: rows 4 and 5 both give k = 1. Blanked cells on either row are
// removed, since row / 2 matches for each.
void BoardModel::reloadTeacher(int row)
{
    const int k = row / 2 - 1;
    if (k < 0 || k >= m_teachers.size())
        return;
    m_teachers[k] = makeTeacher(m_teachers[k].record);
    m_blanked.removeIf([row](const std::pair<int, int> &c) { return c.first / 2 == row / 2; });
}

// ---- Shape -------------------------------------------------------------------------------

int BoardModel::slotOfColumn(int column) const
{
    // Columns 2..slotCount()+1 map to slots 1..slotCount(), so column 2 is slot 1; 0 means not a
    // slot column.
    return column >= 2 && column <= slotCount() + 1 ? column - 1 : 0;
}

const BoardTeacher *BoardModel::teacherOfRow(int row) const
{
    const int k = row / 2 - 1;
    if (row < 2 || k >= m_teachers.size())
        return nullptr;
    return &m_teachers[k];
}

int BoardModel::recordOfRow(int row) const
{
    const BoardTeacher *t = teacherOfRow(row);
    return t ? t->record : 0;
}

// Returns the teacher's first (code) row, for example row 6 for k = 2; -1 when the record is not
// on the board.
int BoardModel::rowOfRecord(int record) const
{
    for (qsizetype k = 0; k < m_teachers.size(); ++k) {
        if (m_teachers[k].record == record)
            return 2 * static_cast<int>(k) + 2;
    }
    return -1;
}

SheetCell BoardModel::cell(int row, int column) const
{
    if (row < 0 || column < 0 || column >= columnCount() || row >= rowCount())
        return {};
    const int slot = slotOfColumn(column);
    // Header rows: over each slot column, row 0 holds the day heading and row 1 the period number.
    if (row <= 1) {
        if (column == 0)
            return {m_mode == ByDuty ? u"分掌"_s : u"教科"_s};
        if (column == 1) {
            if (row == 1)
                return {u"氏名＼"_s};
            return {special() ? u"月/日"_s : u"曜日"_s};
        }
        if (slot > 0)
            return {row == 0 ? m_timetable.dayHeading(slotDay(slot))
                             : QString::number(slotPeriod(slot))};
        if (column == totalColumn() && row == 1)
            return {u"合計"_s};
        return {};
    }

    const BoardTeacher &t = *teacherOfRow(row);
    const bool codeRow = isCodeRow(row);
    if (column == 0)
        return {t.group};
    if (column == 1)
        return {t.name};
    if (column == recordColumn())
        return {QString::number(t.record)};
    SheetCell c;
    if (!codeRow)
        c.background = CellBackground::Shaded;
    if (column == totalColumn()) {
        if (codeRow)
            c.text = QString::number(t.total);
        return c;
    }
    const TableSlot &s = t.week.slot[slot];
    if (codeRow) {
        // A refused cell shows no code until reloadTeacher or display clears the blank.
        if (!m_blanked.contains(std::pair{row, column}))
            c.text = s.code;
    } else {
        // A fixed slot's label is shown with a leading '*'.
        c.text = s.isFixed() ? u'*' + s.label : s.label;
    }
    return c;
}

// A width of 0 hides a column. That covers the total column while m_totalVisible is off, columns
// that are not slots, and slots of hidden days or periods beyond that day's period count.
int BoardModel::columnWidth(int column) const
{
    if (column == 0)
        return 3;
    if (column == 1)
        return m_school.store().index().NameWidth;
    if (column == totalColumn())
        return m_totalVisible ? 6 : 0;
    const int slot = slotOfColumn(column);
    if (slot == 0)
        return 0;
    const int day = slotDay(slot);
    const int period = slotPeriod(slot);
    return dayVisible(day) && period <= m_timetable.periodCount(day) ? 6 : 0;
}

void BoardModel::setDayVisible(int day, bool visible)
{
    if (day >= 1 && day < static_cast<int>(m_dayVisible.size()))
        m_dayVisible[day] = visible;
}

bool BoardModel::dayVisible(int day) const
{
    return day >= 1 && day < static_cast<int>(m_dayVisible.size()) && m_dayVisible[day];
}

// ---- Menus -------------------------------------------------------------------------------

QString BoardModel::teacherMenuCaption(int row) const
{
    const BoardTeacher *t = teacherOfRow(row);
    return t ? u"<"_s + t->name + u"先生の時間割>"_s : QString();
}

// Each item keeps its assignment index k, a caption of the first 4 bytes of the class code plus
// '/' and the subject, the class code, and the cleaned MidByte(e.subject, 1, 6).
QList<LessonItem> BoardModel::KamokuSet(int row) const
{
    QList<LessonItem> items;
    const int record = recordOfRow(row);
    if (record < 1)
        return items;
    const MasterRec &rec = m_school.master(record);
    // The menu has sixteen places; entries 16..19 are never offered here.
    for (int k = 0; k < 16; ++k) {
        const TantouEntry &e = rec.assign[k];
        if (e.classCode.isEmpty())
            continue;
        items.append({k, LeftByte(e.classCode, 4) + u'/' + e.subject, e.classCode,
                      CleanStr(MidByte(e.subject, 1, 6))});
    }
    return items;
}

// Only a code of kind Group yields a number, through TenkaiNo; an empty code or any other kind
// gives 0.
int BoardModel::groupOfCell(int row, int column) const
{
    const QString code = CleanStr(text(row, column));
    if (code.isEmpty() || codeKind(code) != CodeKind::Group)
        return 0;
    return TenkaiNo(code);
}

QString BoardModel::groupMenuCaption(int row, int column) const
{
    return u"同時展開["_s + text(row, column) + u"]を開く"_s;
}

// ---- Stores ------------------------------------------------------------------------------

bool BoardModel::editable(int row, int column) const
{
    // Only teacher rows and slot columns, and only while the context allows editing.
    return m_school.context().editEnabled() && teacherOfRow(row) != nullptr &&
           slotOfColumn(column) > 0;
}

// A cell is recorded once even if refused again. The result carries the check text and the message
// made from it.
BoardEdit BoardModel::refuse(int row, int column, const QString &CheckText)
{
    if (!m_blanked.contains(std::pair{row, column}))
        m_blanked.append({row, column});
    return {BoardEdit::Result::Refused, conflictMessage(CheckText), CheckText, row};
}

BoardEdit BoardModel::CellSave(int row, int column, const QString &typed, Interaction &ask)
{
    if (!editable(row, column))
        return {BoardEdit::Result::NotEditable, {}, {}, row};
    const BoardTeacher teacher = *teacherOfRow(row);
    const int slot = slotOfColumn(column);
    // The input is narrowed and cleaned before any check, so the code tested is the code stored.
    const QString text = CleanStr(Narrow(typed));
    if (const QString bad = sjis::unencodableMessage(text); !bad.isEmpty())
        return {BoardEdit::Result::Invalid, bad, {}, row};
    // A longer code would be cut on disk to another code than the one tested.
    const bool codeRow = isCodeRow(row);
    if (codeRow && ByteLen(text) > kCodeWidth)
        return {BoardEdit::Result::Invalid, u"コードは半角4文字以内で入力して下さい。"_s, {}, row};

    const MasterRec &rec = m_school.master(teacher.record);
    // room comes from the first assignment whose class code equals the text; it stays 0 when none
    // does.
    int room = 0;
    for (const TantouEntry &e : rec.assign) {
        if (e.classCode == text) {
            room = e.room;
            break;
        }
    }

    // Only the code row is checked against the slot rules; label text is stored as typed.
    if (codeRow) {
        const CheckAnswer answer =
            SlotRules(m_school, m_timetable).KomaCheck({text, teacher.record, slot, room});
        if (!answer.isFree())
            return refuse(row, column, answer.CheckText);
    }

    Week week = m_timetable.week(teacher.staffId);
    TableSlot &s = week.slot[slot];
    if (codeRow) {
        // Every matching assignment adds a subject candidate; consecutive keeps the value of the
        // last match.
        QStringList subjects;
        int consecutive = 0;
        for (const TantouEntry &e : rec.assign) {
            if (!e.classCode.isEmpty() && e.classCode == text) {
                subjects << e.subject;
                consecutive = e.consecutive;
            }
        }
        if (subjects.isEmpty()) {
            s.label.clear();
        } else if (subjects.size() == 1) {
            s.label = subjects.first();
        } else {
            // With several subjects the user chooses among the first five. A cancel or an
            // out-of-range answer leaves the previous label.
            const int chosen = ask.choose({u"科目名候補"_s, subjects.mid(0, 5)});
            if (chosen >= 0 && chosen < std::min<qsizetype>(subjects.size(), 5))
                s.label = subjects[chosen];
        }
        s.code = text;
        // The fixed field is derived from the consecutive value of the matched assignment.
        s.fixed = fixedDigit(consecutive);
    } else {
        s.label = text;
    }
    // On a failed write the source's error is returned and the teacher is not reloaded.
    if (!m_timetable.writeWeek(teacher.staffId, week))
        return {BoardEdit::Result::Failed, m_timetable.lastError(), {}, row};
    reloadTeacher(row);
    return {BoardEdit::Result::Written, {}, {}, row};
}

// Unlike CellSave, room is taken only from an assignment matching both the code and the label.
BoardEdit BoardModel::DataSave2(int row, int column, const QString &CheckKoma,
                                const QString &CheckLabel)
{
    if (!editable(row, column))
        return {BoardEdit::Result::NotEditable, {}, {}, row};
    const BoardTeacher teacher = *teacherOfRow(row);
    const int slot = slotOfColumn(column);
    const MasterRec &rec = m_school.master(teacher.record);
    int room = 0;
    for (const TantouEntry &e : rec.assign) {
        if (e.classCode == CheckKoma && e.subject == CheckLabel) {
            room = e.room;
            break;
        }
    }
    // The row moves to the code row, so a refusal blanks the cell where the code is shown.
    if (isLabelRow(row))
        --row;

    const CheckAnswer answer =
        SlotRules(m_school, m_timetable).KomaCheck({CheckKoma, teacher.record, slot, room});
    if (!answer.isFree())
        return refuse(row, column, answer.CheckText);

    Week week = m_timetable.week(teacher.staffId);
    // The fixed field is written as "0" instead of being derived from consecutive as CellSave
    // does.
    week.slot[slot] = {CheckKoma, CheckLabel, u"0"_s};
    if (!m_timetable.writeWeek(teacher.staffId, week))
        return {BoardEdit::Result::Failed, m_timetable.lastError(), {}, row};
    reloadTeacher(row);
    return {BoardEdit::Result::Written, {}, {}, row};
}

// Stores × as the code through CellSave on the code row, so the same slot check, subject lookup
// and write apply.
BoardEdit BoardModel::closePeriod(int row, int column, Interaction &ask)
{
    if (isLabelRow(row))
        --row;
    return CellSave(row, column, u"×"_s, ask);
}

} // namespace soranowa
