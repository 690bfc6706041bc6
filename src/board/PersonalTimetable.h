#pragma once

#include "board/SlotRules.h"
#include "data/Records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace soranowa {

class Interaction;
class SchoolRecords;
class TimetableSource;

// Background of a cell of the personal grid.
enum class CellShade
{
    Plain,     // what the display gives every cell first (palette colour 0)
    Grade,     // GradeColor of the cell's grade: a lesson
    LightGrey, // contains "×": a closed period (palette 7)
    DarkGrey,  // contains "※": beyond the day's periods (palette 8)
    Yellow,    // a move candidate of the last search (palette 14)
    White,     // a candidate of an earlier search (palette 15)
};

struct PersonalCell
{
    QString text; // code, line feed, label, ... as the grid shows it
    CellShade shade = CellShade::Plain;
    int grade = 0; // 1..3 with CellShade::Grade

    bool isEmpty() const { return text.isEmpty(); }
    // The text before the first line feed: the slot's code.
    QString firstLine() const { return text.section(u'\n', 0, 0); }
};

// One row of the lesson list (Grid1): an assignment and its placement check.
struct EntryRow
{
    QString classCode;   // ｸﾗｽ
    QString subject;     // 科目
    QString periodsText; // 単位, shown when 1..10
    QString roomText;    // 教室, shown when the room is 1..499
    QString check;       // ox: "○", the surplus or shortfall ("-1", "1"), or empty
    int periods = 0;
    int room = 0;
    int grade = 0; // grade colour of the class cell, 0 for none
};

// A lesson offered by the popup menu (mnuKoma).
struct LessonItem
{
    int entry = 0;   // 0..19
    QString caption; // class code as stored (4 columns), "/", subject
    QString CheckKoma;
    QString CheckLabel;
};

// A teacher of the list (List1 with the hidden List2 and List3).
struct ListedTeacher
{
    int staffId = 0;
    int record = 0;
    QString name;
};

// One row of the candidate window (frmSerch).
struct MoveCandidate
{
    int day = 0;          // target day
    int period = 0;       // 時間
    QString dayChar;      // 曜日
    QString partnerName;  // 担当
    QString partnerLabel; // 科目: the partner's label at the target
    int partnerId = 0;    // ID: the partner's staff number
};

struct MoveSearchResult
{
    // Why a search found nothing to move; None when it ran.
    enum class Stop
    {
        None,
        NoTeacher,
        EmptyCell,
        Closed,
        Lhr,
        NotSingleClass,
        Fixed,
        BeyondPeriods
    };

    Stop stop = Stop::NoTeacher;
    QString CheckKoma; // the lesson searched for
    QString CheckLabel;
    QList<MoveCandidate> rows;
    QString caption;    // window caption: the teacher's name and " 先生"
    QString sourceText; // Label1: the text of the source cell
    QString heading;    // Label2, for example "[月曜1限の移動先一覧]"

    bool ran() const { return stop == Stop::None; }
};

struct SaveOutcome
{
    enum class Result
    {
        Written,
        Declined,
        Refused,
        Failed
    };

    Result result = Result::Written;
    QString CheckText; // what blocked a lesson (forced or declined)
    QString error;     // Refused / Failed: a message for the user

    bool written() const { return result == Result::Written; }
};

struct DropOutcome
{
    enum class Result
    {
        Ignored,  // not a drop the grid accepts: no change, no question
        Swapped,  // exchanged with partnerId's lesson
        Moved,    // the period was free everywhere: the lesson simply moved
        NotMoved, // every exchange declined, or other teachers hold the period
        Refused,  // the simple move would break a rule (error says why)
        Failed,   // writing failed (error); nothing changed
    };

    Result result = Result::Ignored;
    int partnerId = 0;
    QString error;
};

enum class DragStart
{
    None,    // nothing to drag
    Lhr,     // tell the user LhrMessage()
    Allowed, // the drag begins
};

// The personal timetable of one teacher (the model behind frmKohyou and frmKohyou2, and the
// engine the maker and the checker drive): the teacher list and its filters, the grid of
// days by periods, the lesson list with its placement check, the move search and the
// writes of single slots, moves and exchanges.
//
// Days and periods are 1-based; the grid has dayCount() columns and rowCount() rows.
class PersonalTimetable
{
public:
    enum StaffType
    {
        AllStaff = 0,
        Teachers = 1,
        Lecturers = 2
    }; // 全員, 教諭等, 時間講師

    // Over a special timetable (TimetableSource::isSpecial) cells beyond a day's periods stay
    // empty and the placement check looks for the class code anywhere in a cell; over the
    // regular week they show "※※" and the check matches the code line.
    PersonalTimetable(SchoolRecords &school, TimetableSource &timetable);

    static QString NoTeacherMessage() { return QStringLiteral("該当の教師がいません。"); }
    static QString AllCheckedMessage() { return QStringLiteral("該当の先生はいませんでした"); }
    static QString LhrMessage() { return QStringLiteral("LHRの個別変更は出来ません。"); }
    static QString MeetingPrompt() { return QStringLiteral("会議等の名称を登録して下さい。"); }
    static QString MeetingTitle() { return QStringLiteral("会議等の書込み"); }

    // ---- Teacher list --------------------------------------------------------------
    // Subject area (Combo1): 0 = 全教科, else an index of KyoukaList. Lists again.
    void setSubjectFilter(int kyouka);
    // Staff type (Combo3). Lists again.
    void setStaffTypeFilter(int type);
    int subjectFilter() const { return m_subjectFilter; }
    int staffTypeFilter() const { return m_staffType; }
    // Master.Dat records in order with a staff number and a subject area, filtered.
    void listTeachers();
    const QList<ListedTeacher> &teachers() const { return m_teachers; }
    int positionOfRecord(int record) const;
    int positionOfStaff(int staffId) const;

    // ---- The teacher shown -----------------------------------------------------------
    // A click on the list: shows the teacher at that position. False when there is none.
    bool selectPosition(int position);
    // Shows a teacher by staff number: KojinDisp, JyugyoDisp, JikanCk; candidates close.
    bool showTeacher(int staffId);
    // Shows the shown teacher again from the files.
    void refresh();
    void clear();
    int staffId() const { return m_staffId; }
    int record() const { return m_record; }
    int position() const { return positionOfStaff(m_staffId); }

    void KojinDisp();
    void JyugyoDisp();
    void JikanCk();

    // ---- Grid ------------------------------------------------------------------------
    int dayCount() const;
    int periodCount(int day) const;
    // The largest period count of the days: the grid's rows.
    int rowCount() const;
    QString dayHeading(int day) const;
    const PersonalCell &cell(int day, int period) const;
    QString Label1() const { return m_label1; } // name and " 先生"
    QString Label2() const { return QString::number(m_total) + QStringLiteral("時間"); }
    int lessonTotal() const { return m_total; }
    // Character p is "1" when period p holds a label; 8 characters.
    QString DayPattern(int day) const;
    int DayCount(int day) const;
    // One item per day with periods: DayPattern followed by the last digit of DayCount.
    QStringList List4() const;
    const QList<EntryRow> &entries() const { return m_entries; }
    QList<LessonItem> lessonItems() const;

    // ---- Current cell and the move search --------------------------------------------
    void setCurrentCell(int day, int period);
    int currentDay() const { return m_currentDay; }
    int currentPeriod() const { return m_currentPeriod; }
    void setSearchLevel(int level) { m_searchLevel = level; }
    int SearchLevel() const { return m_searchLevel; }

    // Where could the lesson of the current cell go, exchanged with another teacher's
    // lesson of the same class? Marks the target cells yellow and returns the rows of the
    // candidate window; the marks of an earlier search turn white.
    MoveSearchResult KomaSerch();
    bool isCandidate(int day, int period) const;
    const MoveSearchResult &lastSearch() const { return m_lastSearch; }
    // The candidate window closes; the yellow marks stay until the next display.
    void closeCandidates();

    // ---- Writing slots (DataSave) ----------------------------------------------------
    // Caption of the popup menu's first line, e.g. "月曜日1限に、以下のデータを書き込みます".
    QString writeMenuTitle(int day, int period) const;
    // Mode 0: a forbidden period.
    SaveOutcome closePeriod(int day, int period);
    // Mode 1: the slot emptied.
    SaveOutcome deleteSlot(int day, int period);
    // Mode 2: a meeting of this teacher only.
    SaveOutcome writeMeeting(int day, int period, const QString &name);
    // Mode 3: a lesson, tested with the slot rules; on a conflict the user is asked whether
    // to place it anyway.
    SaveOutcome placeLesson(int day, int period, const QString &CheckKoma,
                            const QString &CheckLabel, Interaction &ask);
    SaveOutcome placeLesson(int day, int period, const LessonItem &item, Interaction &ask)
    {
        return placeLesson(day, period, item.CheckKoma, item.CheckLabel, ask);
    }

    // ---- Moving by dragging ----------------------------------------------------------
    DragStart canDrag(int day, int period) const;
    // A lesson dragged from one cell and dropped on another. Only the cell the last search
    // ran for may be dropped, and only on one of its candidates; the user is asked before
    // each exchange.
    DropOutcome dropLesson(int fromDay, int fromPeriod, int toDay, int toPeriod, Interaction &ask);

    // ---- Over/under check ------------------------------------------------------------
    // Walks the list from the top and stops at the first teacher with an assignment whose
    // check is not "○"; returns its position, or -1 (then the first teacher is shown and
    // the screen says AllCheckedMessage()).
    int overUnderCheck();

    SchoolRecords &school() const { return m_school; }
    TimetableSource &timetable() const { return m_timetable; }
    bool special() const;
    SlotRules rules() const;
    // Room of the teacher's lesson: the last assignment with the code whose subject the
    // label names; 0 when none.
    int lessonRoom(const QString &code, const QString &label) const;

private:
    PersonalCell &cellRef(int day, int period);
    SaveOutcome writeSlot(int day, int period, const TableSlot &value);
    void afterWrite(int day, int period);

    SchoolRecords &m_school;
    TimetableSource &m_timetable;

    int m_subjectFilter = 0;
    int m_staffType = AllStaff;
    QList<ListedTeacher> m_teachers;

    int m_staffId = 0;
    int m_record = 0;
    QString m_label1;
    int m_total = 0;
    std::array<std::array<PersonalCell, 9>, 11> m_cells; // [day][period]
    std::array<QString, 11> m_dayPattern;
    std::array<int, 11> m_dayCount{};
    QList<EntryRow> m_entries;

    int m_currentDay = 1;
    int m_currentPeriod = 1;
    int m_searchLevel = 0;
    MoveSearchResult m_lastSearch;
    int m_searchDay = 0; // the cell the yellow marks belong to
    int m_searchPeriod = 0;
};

} // namespace soranowa
