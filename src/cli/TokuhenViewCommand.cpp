// special view: the views of a special timetable as tab-separated text.

#include "board/BoardModel.h"
#include "board/PersonalTimetable.h"
#include "board/SchoolRecords.h"
#include "cli/TokuhenCommand.h"
#include "cli/ViewCommand.h"
#include "data/TextUtil.h"
#include "special/Tokuhen.h"
#include "views/ClassOverview.h"
#include "views/RoomOverview.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// The visible columns of a grid model, each row's texts.
template <typename Grid, typename Text>
void writeVisible(QTextStream &out, const Grid &grid, int rows, int columns, Text text)
{
    // The shown columns are those in 0..columns-1 whose width is above 0.
    QList<int> shown;
    for (int c = 0; c < columns; ++c) {
        if (grid.columnWidth(c) > 0)
            shown << c;
    }
    // Each row prints only the shown columns, left to right.
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (const int c : shown)
            cells << text(r, c);
        writeRow(out, cells);
    }
}

// A non-numeric --id and an unknown staff number give the same message and status 2. The number is
// not range-checked, and no day-pattern block is printed.
int viewTeacher(const Invocation &inv, SchoolRecords &records, TimetableSource &special)
{
    bool ok = false;
    const int id = inv.option(u"id"_s).toInt(&ok);
    if (!ok || records.IdIndex(id) == 0) {
        inv.err << u"--id に教員の職員番号を指定して下さい。\n"_s;
        return 2;
    }
    PersonalTimetable model(records, special);
    model.listTeachers();
    model.showTeacher(id);
    // The labels are written straight to the stream rather than through writeRow, so they are not
    // escaped.
    inv.out << model.Label1() << u'\t' << model.Label2() << u"\n\n"_s;
    QList<int> days;
    // Only days with at least one period get a column, in both the heading and the grid rows.
    for (int d = 1; d <= model.dayCount(); ++d) {
        if (model.periodCount(d) > 0)
            days << d;
    }
    QStringList head{u"限"_s};
    for (const int d : days)
        head << model.dayHeading(d);
    writeRow(inv.out, head);
    for (int p = 1; p <= model.rowCount(); ++p) {
        QStringList cells{QString::number(p)};
        for (const int d : days)
            cells << model.cell(d, p).text;
        writeRow(inv.out, cells);
    }
    inv.out << u"\nｸﾗｽ\t科目\t単位\t教室\tox\n"_s;
    // Rows with both class code and subject empty are left out.
    for (const EntryRow &row : model.entries()) {
        if (!row.classCode.isEmpty() || !row.subject.isEmpty())
            writeRow(inv.out,
                     {row.classCode, row.subject, row.periodsText, row.roomText, row.check});
    }
    return 0;
}

int viewBoard(const Invocation &inv, SchoolRecords &records, TimetableSource &special)
{
    // display takes no options, so no --mode or --filter is read. Its failure text is printed with
    // status 1.
    BoardModel board(records, special);
    QString error;
    if (!board.display(&error)) {
        inv.err << error << u'\n';
        return 1;
    }
    // Only the visible columns are printed. Unlike the regular board view, no record-number column
    // is appended.
    writeVisible(inv.out, board, board.rowCount(), board.columnCount(),
                 [&](int r, int c) { return board.text(r, c); });
    return 0;
}

int viewClass(const Invocation &inv, SchoolRecords &records, TimetableSource &special)
{
    const ClassOverview v = ClassOverview::build(records, special);
    // Without --code, the whole overview grid is printed. With one, writeClassWeek prints that
    // class's days and decides the status.
    const QString code = CleanStr(Narrow(inv.option(u"code"_s)));
    if (code.isEmpty()) {
        writeVisible(inv.out, v, v.rowCount(), v.columnCount(),
                     [&](int r, int c) { return v.gridCell(r, c).text; });
        return 0;
    }
    return writeClassWeek(inv, v, code);
}

int viewRoom(const Invocation &inv, SchoolRecords &records, TimetableSource &special)
{
    const RoomOverview v = RoomOverview::build(records, special);
    const QString roomText = inv.option(u"room"_s);
    // Without --room, the overview and then any double bookings are printed.
    if (roomText.isEmpty()) {
        writeVisible(inv.out, v, v.rowCount(), v.columnCount(),
                     [&](int r, int c) { return v.gridText(r, c); });
        if (!v.doubleBookings().isEmpty()) {
            inv.out << u"\n教室が重複しているもの\n"_s;
            for (const QString &item : v.doubleBookings())
                writeRow(inv.out, {item});
        }
        return 0;
    }
    bool ok = false;
    const int room = roomText.toInt(&ok);
    // --room must be a number in 1..kRooms, otherwise status 2. show takes it 0-based.
    if (!ok || room < 1 || room > RoomOverview::kRooms) {
        inv.err << u"--room は特別教室の番号 (1～40) です。\n"_s;
        return 2;
    }
    RoomWeek week(v);
    week.show(room - 1);
    writeWeekGrid(inv.out, week);
    return 0;
}

int runView(const Invocation &inv)
{
    // args[0] is the special timetable's name and args[1] the view kind. The map is rebuilt on
    // each call.
    const QString what = inv.args.value(1);
    using View = int (*)(const Invocation &, SchoolRecords &, TimetableSource &);
    const std::map<QString, View> views = {
        {u"teacher"_s, viewTeacher},
        {u"board"_s, viewBoard},
        {u"class"_s, viewClass},
        {u"room"_s, viewRoom},
    };
    const auto it = views.find(what);
    // The name is checked before the kind, so a missing name is reported first even when the kind
    // is also wrong. The iterator found above is only used after this.
    if (specialName(inv).isEmpty())
        return 2;
    if (it == views.end()) {
        inv.err << u"teacher, board, class, room のどれかを指定して下さい。\n"_s;
        return 2;
    }
    SpecialTimetableAccess access;
    // The special timetable is opened for reading only, and a failed open has already written its
    // reason.
    if (!access.open(inv, Store::Access::Read))
        return 1;
    // Class codes are set from the settings before SchoolRecords is built, as in ViewSchool::open
    // and TeacherWeek::open.
    ClassCodeSet(access.ctx().settings);
    SchoolRecords records(access.ctx());
    // The chosen view reads the special timetable through the same TimetableSource interface the
    // regular views use.
    return it->second(inv, records, access.tokuhen().timetable());
}

const TokuhenRegistrar registrar(
    {u"view"_s, u"the board, a teacher, the classes or the rooms of a special timetable"_s,
     u"soranowa-cli special view NAME teacher --id N\n"
     u"soranowa-cli special view NAME board\n"
     u"soranowa-cli special view NAME class [--code G-N]\n"
     u"soranowa-cli special view NAME room [--room K]\n\n"
     u"What the special timetable's screens show, over its days (date and weekday) and the "
     u"periods of each day: teacher, the personal special timetable of staff number N with "
     u"the lesson list and its placement check; board, every teacher's code and label rows; "
     u"class, the class overview, or with --code one class's days; room, the special rooms, "
     u"or with --room one room's days."_s,
     runView});

} // namespace
} // namespace soranowa::cli
