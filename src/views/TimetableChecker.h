#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>

namespace soranowa {

class PrintJob;
class SchoolRecords;
class TimetableSource;

// One row of the checker's list (Sheet of "検索/修正").
struct CheckRow
{
    int record = 0;      // REC: Master.Dat record of the teacher; check 4: the class's upper row
    int no = 0;          // NO
    QString teacher;     // 教員
    QString classCode;   // ｸﾗｽ
    int day = 0;         // 曜日コード 1..6
    QString subject;     // 科目
    QString dayChar;     // 曜
    QStringList periods; // the columns of periods 1..8
    // Check 4: the two periods whose texts are marked light red ([1..8]).
    std::array<bool, 9> marked{};
    QString result; // 処理: "o" corrected, "x" not, empty when not handled

    // The 16 cells of the row as the list shows them.
    QStringList cells() const;
};

// One exchange made by the automatic correction.
struct CheckChange
{
    int round = 0;
    int row = 0;       // NO of the row it was made for
    int teacherId = 0; // whose lesson left the listed day
    int partnerId = 0; // whose lesson took its place
    int fromSlot = 0;  // the teacher's lesson moved from here ...
    int toSlot = 0;    // ... to here, and the partner's the other way
    QString code;      // the class
    QString teacherLabel;
    QString partnerLabel;
};

// Calls of a correction run. All optional; called on the thread the run runs on.
struct CorrectionHooks
{
    // Before each row: the round (1..), the row's index (0..) and the rows of the round.
    std::function<void(int round, int row, int rows)> progress;
    // Tested before each row; a stopped run keeps what it has written.
    const std::atomic_bool *stop = nullptr;
};

struct CorrectionOutcome
{
    QList<CheckRow> rows; // the list after the last round; rows still listed keep their mark
    QList<CheckChange> changes;
    int rounds = 0;
    bool stopped = false;
    QString error; // a write failed: the run ended there
};

// The five checks of a good timetable over the regular week, and their automatic correction
// by exchanging lessons with other teachers of the same class through the move search of the
// personal timetable.
//
// A correction is made only when the slot rules allow both lessons where they land, judged
// on the timetable as it would be afterwards, and when it leaves fewer faults of the check
// on the days the exchange touches; so a correction never creates a clash and never makes
// the list longer. The engine and its objects serve one thread at a time.
class TimetableChecker
{
public:
    enum Rule
    {
        SameClassTwice = 0, // 同じ日に同一科目がある
        FiveADay = 1,       // １日に５時間以上の日がある
        FourInARow = 2,     // ４時間連続以上の日がある
        ThreeInARow = 3,    // ３時間連続以上の日がある
        SameFamily = 4,     // 同じ日に同教科の授業があるクラス
    };
    static constexpr int RuleCount = 5;

    TimetableChecker(SchoolRecords &school, TimetableSource &timetable);

    // Combo1's items: the check texts, in the order of their numbers.
    static QStringList ruleTitles();
    // Combo2's items "Level0" .. "Level4".
    static QStringList levelTitles();
    // The level Combo2 is preset to when a check is chosen.
    static int defaultLevel(int rule);
    // Row 0 of the list.
    static QStringList headers();
    // The 16 column widths in widths of "w" for a check; 0 hides a column.
    static QList<int> columnWidths(int rule);

    // The print job of a list: two heading lines, one line per row, the screen's widths.
    static void shapePrintJob(PrintJob &job, int rule, int rowCount);
    // The headings and rows, with a thick rule left of columns 1..7 and 15.
    static void fillPrintJob(PrintJob &job, const QList<CheckRow> &rows);

    // Builds the list of a check. Rows are numbered from 1.
    QList<CheckRow> run(int rule);

    // Rounds of correction of a check at a search level (0..5): every row of the list is
    // handled, the check runs again, and another round follows while the list got shorter.
    CorrectionOutcome correct(int rule, int level, const CorrectionHooks &hooks = {});

    // Character p - 1 is "1" when the teacher's period p of the day holds a label (periods
    // 1..periodCount), else a blank; 8 characters, as the personal timetable's DayPattern.
    static QString dayPattern(const TimetableSource &timetable, int staffId, int day);

private:
    QList<CheckRow> sameClassTwice();
    QList<CheckRow> teacherDays(int rule);
    QList<CheckRow> sameFamily();

    struct Correction;

    SchoolRecords &m_school;
    TimetableSource &m_timetable;
};

} // namespace soranowa
