// The views that "view" and "special view" share.

#include "cli/TimetableViews.h"

#include "board/BoardModel.h"
#include "board/PersonalTimetable.h"
#include "board/SchoolRecords.h"
#include "cli/CliArgs.h"
#include "data/TextUtil.h"
#include "views/ClassOverview.h"
#include "views/ClassWeek.h"
#include "views/RoomOverview.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {

// Prints four blocks split by blank lines: the two labels, the period grid, each day's DayPattern
// and DayCount, and the lesson list. It returns 2 for a bad --id and 1 for an unknown staff
// number.
int viewTeacher(const Invocation &inv, SchoolRecords &records, TimetableSource &timetable)
{
    // --id must lie in 1..100. The reason for a bad value is left to intOption, so only the status
    // is returned here.
    const auto id = intOption(inv, u"id"_s, 1, 100);
    if (!id)
        return 2;
    // An IdIndex of 0 means no staff row has this number. It is checked before any model is built.
    if (records.IdIndex(*id) == 0) {
        inv.err << u"職員番号 %1 の教員はいません。\n"_s.arg(*id);
        return 1;
    }
    PersonalTimetable model(records, timetable);
    // listTeachers runs before showTeacher, the same order TeacherWeek::open uses.
    model.listTeachers();
    model.showTeacher(*id);

    QTextStream &out = inv.out;
    writeRow(out, {model.Label1(), model.Label2()});
    out << u'\n';
    // The days that have periods: the regular week's weekdays, or the special days in use.
    QList<int> days;
    // A day with no periods gets no column. With dayCount 6 and day 6 at 0 periods, five day
    // columns are printed, and the pattern block below uses the same list.
    for (int d = 1; d <= model.dayCount(); ++d) {
        if (model.periodCount(d) > 0)
            days << d;
    }
    QStringList head{u"限"_s};
    for (const int d : days)
        head << model.dayHeading(d);
    writeRow(out, head);
    for (int p = 1; p <= model.rowCount(); ++p) {
        QStringList cells{QString::number(p)};
        for (const int d : days)
            cells << model.cell(d, p).text;
        writeRow(out, cells);
    }

    out << u"\n曜日\tDayPattern\tDayCount\n"_s;
    for (const int d : days)
        writeRow(out,
                 {model.dayHeading(d), model.DayPattern(d), QString::number(model.DayCount(d))});

    out << u"\nｸﾗｽ\t科目\t単位\t教室\tox\n"_s;
    for (const EntryRow &row : model.entries()) {
        // A row is printed when either its class code or its subject is non-empty. Rows with both
        // empty are skipped.
        if (!row.classCode.isEmpty() || !row.subject.isEmpty())
            writeRow(out, {row.classCode, row.subject, row.periodsText, row.roomText, row.check});
    }
    return 0;
}

int viewBoard(const Invocation &inv, SchoolRecords &records, TimetableSource &timetable)
{
    // --mode defaults to area, and any other text than area or duty gives status 2 before the
    // board is built.
    const QString modeText = inv.option(u"mode"_s, u"area"_s);
    if (modeText != u"area"_s && modeText != u"duty"_s) {
        inv.err << u"--mode は area (教科別) か duty (分掌別) です。\n"_s;
        return 2;
    }
    // --filter is limited to 0..20 and defaults to 0.
    const auto filter = intOption(inv, u"filter"_s, 0, 20, 0);
    if (!filter)
        return 2;
    BoardModel board(records, timetable);
    QString error;
    // setFilter runs only after setMode succeeds. Either one's error text goes to standard error
    // with status 1.
    if (!board.setMode(modeText == u"duty"_s ? BoardModel::ByDuty : BoardModel::ByArea, &error) ||
        !board.setFilter(*filter, &error)) {
        inv.err << error << u'\n';
        return 1;
    }
    // The columns the screen shows, then the hidden record number.
    QList<int> columns = visibleColumns(board);
    // It is added whatever its width, so it prints even when the screen hides it.
    columns << board.recordColumn();
    writeColumns(inv.out, board.rowCount(), columns,
                 [&](int r, int c) { return board.text(r, c); });
    return 0;
}

int viewClass(const Invocation &inv, SchoolRecords &records, TimetableSource &timetable)
{
    const QString layout = inv.option(u"layout"_s, u"weekday"_s);
    if (layout != u"weekday"_s && layout != u"class"_s) {
        inv.err << u"--layout は weekday (曜日別) か class (学級別) です。\n"_s;
        return 2;
    }
    const ClassOverview v = ClassOverview::build(records, timetable);
    if (layout == u"weekday"_s) {
        writeColumns(inv.out, v.rowCount(), visibleColumns(v),
                     [&](int r, int c) { return v.gridCell(r, c).text; });
        return 0;
    }
    // In the class layout, the two heading rows start with two empty cells. These sit over each
    // period row's day and period cells, so the grade headings and class codes line up with the
    // cells.
    const ClassByClassGrid g = v.byClass();
    writeRow(inv.out, QStringList{QString(), QString()} + g.gradeHeadings);
    writeRow(inv.out, QStringList{QString(), QString()} + g.classCodes);
    for (const ClassByClassGrid::Row &row : g.rows)
        writeRow(inv.out, QStringList{row.day, row.period} + row.cells);
    return 0;
}

int viewClassWeek(const Invocation &inv, SchoolRecords &records, TimetableSource &timetable)
{
    // The code goes through Narrow and CleanStr before the empty check and the lookup. The
    // not-found message shows that cleaned form.
    const QString code = CleanStr(Narrow(inv.option(u"code"_s)));
    if (code.isEmpty()) {
        inv.err << u"--code にクラスのコード (1-3 など) を指定してください。\n"_s;
        return 2;
    }
    const ClassOverview overview = ClassOverview::build(records, timetable);
    ClassWeek week(overview);
    if (!week.showClass(code)) {
        inv.err << u"クラス %1 はありません。\n"_s.arg(code);
        return 1;
    }
    writeWeekGrid(inv.out, week);
    return 0;
}

int viewRoom(const Invocation &inv, SchoolRecords &records, TimetableSource &timetable)
{
    const RoomOverview v = RoomOverview::build(records, timetable);
    writeColumns(inv.out, v.rowCount(), visibleColumns(v),
                 [&](int r, int c) { return v.gridText(r, c); });
    // The double-booking block and its heading are printed only when there is at least one entry.
    if (!v.doubleBookings().isEmpty()) {
        inv.out << u"\n教室が重複しているもの\n"_s;
        for (const QString &item : v.doubleBookings())
            writeRow(inv.out, {item});
    }
    return 0;
}

int viewRoomWeek(const Invocation &inv, SchoolRecords &records, TimetableSource &timetable)
{
    // --room counts from 1 up to kRooms, but show takes a 0-based index, so --room 1 shows index
    // 0.
    const auto room = intOption(inv, u"room"_s, 1, RoomOverview::kRooms);
    if (!room)
        return 2;
    const RoomOverview v = RoomOverview::build(records, timetable);
    RoomWeek week(v);
    week.show(*room - 1);
    writeWeekGrid(inv.out, week);
    return 0;
}

} // namespace soranowa::cli
