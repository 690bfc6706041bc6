#pragma once

#include "data/RecordFile.h"
#include "data/Records.h"

#include <QDate>
#include <QString>

#include <array>

// The calendar of the main menu without its widgets: the year memo files of the data folder
// and the shown month laid out as weeks.
namespace soranowa {

inline constexpr int kMemoRecords = 372; // 12 months of 31 slots
inline constexpr int kMemoLength = 256;
inline constexpr int kMemoTextBytes = 215;

bool isLeapYear(int year);
// Two digits per month, "312831303130313130313031", with February set for the year.
QString monthLengthString(int year);
int monthLength(int year, int month);
// Every month has 31 slots; the slots of days a month does not have stay blank.
constexpr int memoRecordNumber(int month, int day)
{
    return month * 31 + day - 31;
}
// "2003.dat"
QString yearFileName(int year);

// The record a new year file holds for the day: blank, with the holiday name if any.
MemoRec initialMemoRec(const QDate &date);

// Writes a new year file: 372 blank records with the holidays of the year. The file is
// replaced whole, so an interrupted write never leaves half a file behind.
bool MemoFileInit(const QString &path, int year, QString *error = nullptr);

// Why the memo cannot be stored as it stands (a character code page 932 lacks, or longer
// than the record holds), or an empty string when it can.
QString memoProblem(const QString &memo);

// How a cell of the month grid looks; the screen turns this into colours.
enum class CellLook
{
    Blank,   // no day
    Weekday, // a day of the month, Monday to Friday
    Saturday,
    Holiday,         // a Sunday or a day with a holiday name
    Today,           // today, when the shown month is the current one
    Adjacent,        // a day of the previous or next month
    AdjacentHoliday, // such a day that is a Sunday or has a holiday name
};

struct CalendarCell
{
    QDate date;   // invalid for a cell without a day
    QString text; // " 5", or " 2/26" for a day of the previous or next month
    bool inMonth = false;
    QString memo;
    QString holiday; // the name kept in the year file
    bool holidayMark = false;
    CellLook look = CellLook::Blank;
};

class Calendar
{
public:
    static constexpr int kRows = 6;
    static constexpr int kColumns = 7;

    explicit Calendar(const QString &dataDir = {}, const QDate &today = QDate::currentDate());
    Calendar(const Calendar &) = delete;
    Calendar &operator=(const Calendar &) = delete;

    // Changing the folder closes the shown year's file; call YearOpen again.
    void setDataDir(const QString &dataDir);
    QString dataDir() const { return m_dataDir; }
    QDate today() const { return m_today; }
    void setToday(const QDate &today) { m_today = today; }

    // Opens the file of the year to be shown, creating it with its holidays when it is missing
    // or empty. Without a usable file the calendar still shows the computed holidays; memos
    // then cannot be kept, and the failure is told through *error.
    bool YearOpen(int year, QString *error = nullptr);
    int year() const { return m_year; }
    bool yearFileOpen() const { return m_file.isOpen(); }
    QString yearFilePath(int year) const;

    // Lays out a month of the shown year: the days of the month from the weekday of the 1st,
    // with the last days of the previous month before them and the first days of the next
    // month completing the last week. Records of days of an adjacent year come from that
    // year's file, created when missing. False with *error when such a file failed.
    bool CalendarDisp(int month, QString *error = nullptr);
    int month() const { return m_month; }
    // Weeks to show: 6, or 5 when the sixth week holds no day.
    int rowCount() const { return m_rowCount; }
    const CalendarCell &cell(int row, int column) const { return m_cells[row][column]; }
    bool findCell(const QDate &date, int *row, int *column) const;

    // The selected day; a new month keeps its day number (cut to the month's length).
    QDate selectedDate() const { return m_selected; }
    void select(const QDate &date) { m_selected = date; }

    // The record of a day of any year: the shown year's file, or another year's file opened
    // for the read (created when missing).
    MemoRec record(const QDate &date, QString *error = nullptr);
    // Writes the memo into the day's record of its own year's file and into the shown page.
    bool MemoSave(const QDate &date, const QString &memo, QString *error = nullptr);

    // The date caption of a cell: "2003年 3月 5日(水)", or "2003年12/28(日)" for an adjacent day.
    QString caption(int row, int column) const;

    static QString yearLabel(int year);        // "2003年"
    static QString monthLabel(int month);      // " 3月"
    static QString weekdayHeading(int column); // "日".."土"

private:
    bool openYearFile(RecordFile &file, int year, QString *error) const;
    void setCell(int row, int column, const QDate &date, const MemoRec &rec);

    QString m_dataDir;
    QDate m_today;
    QDate m_selected;
    int m_year = 0;
    int m_month = 0;
    int m_rowCount = kRows;
    RecordFile m_file; // the shown year's file, open while the year is shown
    std::array<std::array<CalendarCell, kColumns>, kRows> m_cells;
};

} // namespace soranowa
