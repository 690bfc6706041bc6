/*
 * Fills an XlsxBook with worksheets for one export request. addExportSheets picks a method of
 * Exporter by the request's kind. Each method builds a view of the school's records and timetable,
 * shapes and fills a PrintJob for it as printing would, and adds that job as a sheet. The records
 * and regular timetable are made once per request and shared by every sheet it adds. A method that
 * fails ends the request, and any sheets it added before the failure stay in the book.
 */
#include "exchange/ExcelExport.h"

#include "board/BoardModel.h"
#include "board/PersonalTimetable.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "board/TantouList.h"
#include "board/TantouPrint.h"
#include "board/TimetablePrint.h"
#include "core/AppContext.h"
#include "data/TextFiles.h"
#include "data/TextUtil.h"
#include "exchange/XlsxBook.h"
#include "print/PrintJob.h"
#include "print/SchoolYear.h"
#include "proctor/KantokuRec.h"
#include "proctor/Proctoring.h"
#include "staff/StaffColumns.h"
#include "staff/StaffList.h"
#include "staff/StaffMaster.h"
#include "staff/StaffTable.h"
#include "views/ClassOverview.h"
#include "views/ClassWeek.h"
#include "views/RoomOverview.h"
#include "views/TimetableChecker.h"
#include "views/ViewPrint.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

struct WhatName
{
    ExportWhat what;
    const char16_t *name;
};

// The one table behind both exportWhatFromName and exportWhatNames, so every name and kind is
// listed once, in this order.
constexpr std::array kWhatNames{
    WhatName{ExportWhat::Board, u"board"},     WhatName{ExportWhat::Teacher, u"teacher"},
    WhatName{ExportWhat::Class, u"class"},     WhatName{ExportWhat::ClassWeek, u"classweek"},
    WhatName{ExportWhat::Room, u"room"},       WhatName{ExportWhat::RoomWeek, u"roomweek"},
    WhatName{ExportWhat::Tantou, u"tantou"},   WhatName{ExportWhat::Staff, u"staff"},
    WhatName{ExportWhat::Checker, u"checker"}, WhatName{ExportWhat::Proctor, u"proctor"},
};

// Frozen rows and columns keep headings in view when scrolling; the paper comes from the print
// settings.
SheetOptions optionsFor(const AppContext &ctx, int frozenRows = 1, int frozenCols = 0,
                        const QString &name = {})
{
    SheetOptions o;
    o.name = name;
    o.frozenRows = frozenRows;
    o.frozenCols = frozenCols;
    o.paper = ctx.print.PaperName;
    return o;
}

// Numbers of a request (staff numbers, rooms, grades, checks); false when one is not a number
// in range.
bool numbersOf(const QStringList &ids, int low, int high, const QString &what, QList<int> *out,
               QString *error)
{
    // Stops at the first id that is not a whole number within low..high, leaving the earlier
    // numbers in out. Spaces around an id are ignored, so " 12" reads as 12.
    for (const QString &id : ids) {
        bool ok = false;
        const int n = id.trimmed().toInt(&ok);
        if (!ok || n < low || n > high) {
            *error = u"%1 %2 はありません (%3〜%4)。"_s.arg(what, id).arg(low).arg(high);
            return false;
        }
        *out << n;
    }
    return true;
}

class Exporter
{
public:
    Exporter(AppContext &ctx, XlsxBook &book) : m_ctx(ctx), m_book(book)
    {
        // ClassCodeSet runs before the records and timetable are made. Holding them in optionals
        // lets their construction wait until after that call.
        ClassCodeSet(m_ctx.settings);
        m_records.emplace(m_ctx);
        m_timetable.emplace(m_ctx);
    }

    bool board(QString *)
    {
        // The board sheet always uses the by-area mode and filter 0, and its title names the first
        // mode item and first filter item.
        BoardModel board(*m_records, *m_timetable);
        board.setMode(BoardModel::ByArea);
        board.setFilter(0);
        PrintJob job;
        const QString title = NendoLabel(m_ctx.settings) + u"時間割 ["_s +
                              BoardModel::modeItems().value(0) + u"] ("_s +
                              board.filterItems().value(0) + u")"_s;
        shapeBoardPrint(board, job, title);
        fillBoardPrint(board, job);
        // The day and period headings stay in view, and so do area and name.
        m_book.addSheet(job, optionsFor(m_ctx, 2, 2, u"時間割表"_s));
        return true;
    }

    bool teachers(const QStringList &ids, QString *error)
    {
        PersonalTimetable personal(*m_records, *m_timetable);
        personal.listTeachers();
        QList<int> staff;
        // Without ids, every teacher the personal timetable lists gets a sheet.
        if (ids.isEmpty()) {
            for (const ListedTeacher &t : personal.teachers())
                staff << t.staffId;
        } else if (!numbersOf(ids, 1, 100, u"職員番号"_s, &staff, error)) {
            return false;
        }
        for (const int id : staff) {
            // Each requested number must exist in the records and be shown; the first that is not
            // ends the request.
            if (m_records->IdIndex(id) == 0 || !personal.showTeacher(id)) {
                *error = u"職員番号 %1 の教員はいません。"_s.arg(id);
                return false;
            }
            PrintJob job;
            shapePersonalPrint(personal, job);
            fillPersonalPrint(personal, job);
            // The sheet name is the staff number, a space and the first space-separated word of
            // Label1.
            m_book.addSheet(
                job, optionsFor(m_ctx, 1, 1,
                                u"%1 %2"_s.arg(id).arg(personal.Label1().section(u' ', 0, 0))));
        }
        // Only reachable with no sheet added: no ids were given and the personal timetable lists
        // no teacher.
        if (staff.isEmpty()) {
            *error = u"教員が登録されていません。"_s;
            return false;
        }
        return true;
    }

    bool classOverview(QString *)
    {
        const ClassOverview view = ClassOverview::build(*m_records, *m_timetable);
        PrintJob job;
        ViewPrint::shapeByWeekday(view, NendoLabel(m_ctx.settings), job);
        ViewPrint::fillByWeekday(view, job);
        m_book.addSheet(job, optionsFor(m_ctx, 2, 2, ClassOverview::caption(false)));
        return true;
    }

    bool classWeeks(const QStringList &ids, QString *error)
    {
        const ClassOverview view = ClassOverview::build(*m_records, *m_timetable);
        ClassWeek week(view);
        QStringList codes = ids;
        // Without ids, every class code of the week view gets a sheet.
        if (codes.isEmpty())
            codes = week.classCodes();
        for (const QString &code : std::as_const(codes)) {
            // The code is looked up after Narrow and CleanStr, while the sheet is named with
            // CleanStr of the code as given.
            if (!week.showClass(CleanStr(Narrow(code)))) {
                *error = u"クラス %1 はありません。"_s.arg(code);
                return false;
            }
            PrintJob job;
            ViewPrint::shapeClassWeek(week, job);
            ViewPrint::fillClassWeek(week, job);
            m_book.addSheet(job, optionsFor(m_ctx, 1, 1, CleanStr(code)));
        }
        return true;
    }

    bool roomOverview(QString *)
    {
        const RoomOverview view = RoomOverview::build(*m_records, *m_timetable);
        PrintJob job;
        ViewPrint::shapeRoomOverview(view, NendoLabel(m_ctx.settings), job);
        ViewPrint::fillRoomOverview(view, job);
        m_book.addSheet(job, optionsFor(m_ctx, 2, 1, u"使用教室時間割"_s));
        return true;
    }

    bool roomWeeks(const QStringList &ids, QString *error)
    {
        const RoomOverview view = RoomOverview::build(*m_records, *m_timetable);
        QList<int> rooms;
        if (ids.isEmpty()) {
            // The rooms the overview prints: named or in use.
            for (const int row : ViewPrint::printedRoomRows(view)) {
                // Printed rows start at 2 for room 1, so row r is room r - 1: row 3 gives room 2.
                if (row >= 2)
                    rooms << row - 1;
            }
        } else if (!numbersOf(ids, 1, RoomOverview::kRooms, u"教室"_s, &rooms, error)) {
            return false;
        }
        RoomWeek week(view);
        for (const int room : std::as_const(rooms)) {
            // show takes a zero-based index, while roomName takes the room number. Room 2 shows
            // index 1 and is named from roomName(2), or 教室2 when that is blank.
            week.show(room - 1);
            PrintJob job;
            ViewPrint::shapeRoomWeek(week, job);
            ViewPrint::fillRoomWeek(week, job);
            const QString name = view.roomName(room).trimmed();
            m_book.addSheet(job,
                            optionsFor(m_ctx, 1, 1, name.isEmpty() ? u"教室%1"_s.arg(room) : name));
        }
        // Only reachable with no sheet added: no ids were given and the overview prints no room.
        if (rooms.isEmpty()) {
            *error = u"使われている特別教室がありません。"_s;
            return false;
        }
        return true;
    }

    bool tantou(const QStringList &ids, QString *error)
    {
        QList<int> grades;
        // Without ids, all three grades get a sheet.
        if (ids.isEmpty())
            grades = {1, 2, 3};
        else if (!numbersOf(ids, 1, 3, u"学年"_s, &grades, error))
            return false;
        TantouList list(*m_records);
        for (const int grade : std::as_const(grades)) {
            list.build(grade, 0);
            PrintJob job;
            TantouPrint::shape(list, job);
            TantouPrint::fill(list, job);
            // Two heading rows and three leading columns stay in view.
            m_book.addSheet(job, optionsFor(m_ctx, 2, 3, u"%1年"_s.arg(grade)));
        }
        return true;
    }

    bool staff(QString *error)
    {
        StaffSheet sheet;
        StaffMaster master(m_ctx, sheet);
        // When MasterDisp fails, its message passes straight to the caller and no sheet is added.
        if (!master.MasterDisp(error))
            return false;
        QList<double> widths;
        // Each staff column gets its preset width.
        for (int c = 0; c < StaffCol::Count; ++c)
            widths << StaffCol::presetWidth(c);
        PrintJob job;
        master.shapePrintJob(job, widths);
        master.fillPrintJob(job, 1);
        m_book.addSheet(job, optionsFor(m_ctx, 1, 3, u"職員一覧"_s));

        // The club list in ctx is read again from the program folder, replacing ctx.BukatsuList,
        // before StaffList builds the club advisor and duty lists.
        m_ctx.BukatsuList = BukatsuRead(m_ctx.ProgDir);
        for (const StaffList::Kind kind :
             {StaffList::Kind::ClubAdvisors, StaffList::Kind::Duties}) {
            const StaffList list = StaffList::build(kind, m_ctx);
            PrintJob listJob;
            list.shapePrintJob(listJob);
            list.fillPrintJob(listJob);
            m_book.addSheet(listJob, optionsFor(m_ctx, 1, 1, list.caption()));
        }
        return true;
    }

    bool checker(const QStringList &ids, QString *error)
    {
        QList<int> rules;
        // Without ids, every rule from 0 to RuleCount - 1 runs, each on a sheet of its own.
        if (ids.isEmpty()) {
            for (int r = 0; r < TimetableChecker::RuleCount; ++r)
                rules << r;
        } else if (!numbersOf(ids, 0, TimetableChecker::RuleCount - 1, u"チェック"_s, &rules,
                              error)) {
            return false;
        }
        TimetableChecker checker(*m_records, *m_timetable);
        for (const int rule : std::as_const(rules)) {
            const QList<CheckRow> rows = checker.run(rule);
            PrintJob job;
            // The row count is passed to the shape so the sheet is sized for this rule's results.
            TimetableChecker::shapePrintJob(job, rule, int(rows.size()));
            TimetableChecker::fillPrintJob(job, rows);
            m_book.addSheet(job, optionsFor(m_ctx, 2, 0, u"チェック%1"_s.arg(rule)));
        }
        return true;
    }

    // The proctor table of an exam (the current one, or --id exam numbers 0..9): a row per
    // proctor, a column per exam period shown, the day over its periods, then 計 and 累計.
    bool proctor(const QStringList &ids, QString *error)
    {
        // Indexes are refreshed before Proctoring reads the data.
        m_ctx.store.refreshIndexes();
        Proctoring book(m_ctx);
        QList<int> exams;
        // Without ids, the current exam of the settings, KousaCode, is exported.
        if (ids.isEmpty())
            exams << m_ctx.settings.KousaCode;
        else if (!numbersOf(ids, 0, kExamCount - 1, u"考査"_s, &exams, error))
            return false;
        // RoomOpen runs once for all exams. ExamOpen then loads each exam in turn, and its failure
        // ends the request.
        book.RoomOpen();
        for (const int exam : std::as_const(exams)) {
            if (!book.ExamOpen(exam, error))
                return false;
            const ExamLayout &layout = book.exam();
            QList<int> shown;
            // Only slots the layout shows become columns, in slot order.
            for (int k = 0; k < kExamSlots; ++k) {
                if (layout.slotShown(k))
                    shown << k;
            }
            const QList<int> records = book.proctorRecords();
            PrintJob job;
            job.PrintTitle = NendoLabel(m_ctx.settings) + book.examName(exam) + u" <監督割>"_s;
            job.HeadLines = 1;
            // Column 0 holds the name, one column per shown slot follows, then 計 and 累計. LastCol
            // is the index of 累計, so 5 shown slots give 7.
            job.LastCol = int(shown.size()) + 2;
            // Rows 0 and 1 are headings and proctors start at row 2, so LastRow is the last
            // proctor's row.
            job.LastRow = int(records.size()) + 1;
            job.PrintColWidth << 12;
            for (int i = 0; i < shown.size(); ++i)
                job.PrintColWidth << 5;
            job.PrintColWidth << 4 << 4;
            job.setPrintCell(1, 0, u"氏名"_s);
            int previousDay = 0;
            for (int i = 0; i < shown.size(); ++i) {
                const int k = shown[i];
                const int day = dayOfSlot(k);
                // A day's heading goes only over its first shown period, with a thick rule before
                // it; its other periods get a rule below the heading. Example: day 1 periods 1 and
                // 2, then day 2 period 1, give 第1日 at column 1 and 第2日 at column 3, with thick
                // rules at columns 1 and 3.
                if (day != previousDay) {
                    job.setPrintCell(0, i + 1, u"第%1日"_s.arg(day));
                    job.setColRule(i + 1, Rule::Thick);
                } else {
                    job.setColRule(i + 1, Rule::BelowHeading);
                }
                previousDay = day;
                job.setPrintCell(1, i + 1, u"%1限"_s.arg(periodOfSlot(k)));
            }
            // A thick rule separates the periods from the totals.
            job.setColRule(int(shown.size()) + 1, Rule::Thick);
            job.setPrintCell(1, int(shown.size()) + 1, u"計"_s);
            job.setPrintCell(1, int(shown.size()) + 2, u"累計"_s);
            for (int r = 0; r < records.size(); ++r) {
                // The record is fetched by the staff id of each listed record, and duty is its
                // entry for this exam.
                const KantokuRec rec = book.record(book.staffIdOfRecord(records[r]));
                const KantokuExam &duty = rec.exam[size_t(exam)];
                job.setPrintCell(r + 2, 0, book.nameOfRecord(records[r]));
                for (int i = 0; i < shown.size(); ++i)
                    job.setPrintCell(r + 2, i + 1, duty.cell[shown[i]]);
                // 計 is the count of this exam's duties; 累計 is the record's total.
                job.setPrintCell(r + 2, int(shown.size()) + 1, QString::number(duty.count));
                job.setPrintCell(r + 2, int(shown.size()) + 2, QString::number(rec.total));
            }
            job.LineMark5();
            m_book.addSheet(job, optionsFor(m_ctx, 2, 1, book.examName(exam)));
        }
        return true;
    }

private:
    AppContext &m_ctx;
    XlsxBook &m_book;
    std::optional<SchoolRecords> m_records;
    std::optional<RegularTimetable> m_timetable;
};

} // namespace

std::optional<ExportWhat> exportWhatFromName(const QString &name)
{
    // Names must match exactly, case included; an unknown name gives nullopt.
    for (const WhatName &w : kWhatNames) {
        if (name == QStringView(w.name))
            return w.what;
    }
    return std::nullopt;
}

QStringList exportWhatNames()
{
    QStringList names;
    for (const WhatName &w : kWhatNames)
        names << QString::fromUtf16(w.name);
    return names;
}

bool addExportSheets(AppContext &ctx, const ExportRequest &request, XlsxBook &book, QString *error)
{
    // The methods write into a local message, so error may be null and is only written on failure.
    QString message;
    Exporter exporter(ctx, book);
    bool ok = false;
    switch (request.what) {
    case ExportWhat::Board:
        ok = exporter.board(&message);
        break;
    case ExportWhat::Teacher:
        ok = exporter.teachers(request.ids, &message);
        break;
    case ExportWhat::Class:
        ok = exporter.classOverview(&message);
        break;
    case ExportWhat::ClassWeek:
        ok = exporter.classWeeks(request.ids, &message);
        break;
    case ExportWhat::Room:
        ok = exporter.roomOverview(&message);
        break;
    case ExportWhat::RoomWeek:
        ok = exporter.roomWeeks(request.ids, &message);
        break;
    case ExportWhat::Tantou:
        ok = exporter.tantou(request.ids, &message);
        break;
    case ExportWhat::Staff:
        ok = exporter.staff(&message);
        break;
    case ExportWhat::Checker:
        ok = exporter.checker(request.ids, &message);
        break;
    case ExportWhat::Proctor:
        ok = exporter.proctor(request.ids, &message);
        break;
    }
    if (!ok && error)
        *error = message;
    return ok;
}

} // namespace soranowa
