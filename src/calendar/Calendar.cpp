/*
 * Keeps a day memo and a holiday name for each date, in one fixed-length record file per year in
 * the data folder, and lays out a month of the shown year as a grid of weeks. YearOpen opens the
 * shown year's file, first creating it with the computed holidays when it is absent or empty.
 * CalendarDisp then fills the cell grid, reading the days of an adjacent year from that year's own
 * file. MemoSave rewrites one record in place, keeping its holiday name, and updates the matching
 * cell. Records are addressed by memoRecordNumber, with 31 slots per month.
 */
#include "calendar/Calendar.h"

#include "data/Transaction.h"

#include "calendar/Holidays.h"
#include "core/AppContext.h"
#include "data/RecordCodec.h"
#include "data/SafeFile.h"
#include "data/Settings.h"
#include "data/Sjis.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// A null error pointer means the caller does not want the message.
void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// " 2/26": month and day, each right-aligned in two columns.
QString monthDayText(const QDate &date)
{
    return u"%1/%2"_s.arg(date.month(), 2).arg(date.day(), 2);
}

} // namespace

bool isLeapYear(int year)
{
    // For example, 1900 is not a leap year, while 2000 and 2024 are.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

QString monthLengthString(int year)
{
    QString lengths = u"312831303130313130313031"_s;
    // Characters 2 and 3 hold February.
    lengths.replace(2, 2, isLeapYear(year) ? u"29"_s : u"28"_s);
    return lengths;
}

int monthLength(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    // Month 2 reads characters 2 and 3, which give 29 in a leap year; months outside 1 to 12 give
    // 0.
    return monthLengthString(year).mid((month - 1) * 2, 2).toInt();
}

QString yearFileName(int year)
{
    // The year is zero-padded to four digits, so year 987 gives 0987.dat.
    return u"%1.dat"_s.arg(year, 4, 10, QChar(u'0'));
}

MemoRec initialMemoRec(const QDate &date)
{
    MemoRec rec;
    rec.holiday = holidayName(date);
    return rec;
}

static QByteArray memoYearBytes(int year)
{
    QByteArray data;
    data.reserve(kMemoRecords * kMemoLength);
    const QByteArray blank = blankRecordBytes<MemoRec>();
    for (int n = 1; n <= kMemoRecords; ++n)
        data += blank;
    // Every other slot stays blank, including the slots for days a month lacks.
    for (const Holiday &h : holidaysOfYear(year)) {
        MemoRec rec;
        rec.holiday = h.name;
        // For example, 5 March is record 3 * 31 + 5 - 31 = 67, which starts at byte (67 - 1) * 256
        // = 16896.
        const qint64 offset =
            qint64(memoRecordNumber(h.date.month(), h.date.day()) - 1) * kMemoLength;
        data.replace(offset, kMemoLength, encodeRecord(rec));
    }

    return data;
}

bool MemoFileInit(const QString &path, int year, QString *error)
{
    const QByteArray data = memoYearBytes(year);
    // Making the year's file is no action of the user's: it stays out of the history.
    Transaction::leaveOutOfHistory(path);
    QString reason;
    if (!saveFileAtomically(path, data, &reason)) {
        // The save's own reason is appended after a line break.
        setError(error, u"カレンダーのファイルを作成できません。\n%1"_s.arg(reason));
        return false;
    }
    return true;
}

QString memoProblem(const QString &memo)
{
    // A character that code page 932 cannot encode is reported before the length is checked.
    const QString unencodable = sjis::unencodableMessage(memo);
    if (!unencodable.isEmpty())
        return unencodable;
    QString onDisk = memo;
    // Newlines are measured as they are stored, as CRLF, so each takes two bytes; the limit of 215
    // bytes is told as 107 full-width characters.
    onDisk.replace(u'\n', u"\r\n"_s);
    if (sjis::encode(onDisk).size() > kMemoTextBytes)
        return u"メモが長すぎます。1日のメモは半角%1文字（全角%2文字、改行は全角1文字分）までです。"_s
            .arg(kMemoTextBytes)
            .arg(kMemoTextBytes / 2);
    return {};
}

Calendar::Calendar(const QString &dataDir, const QDate &today)
    : m_dataDir(dataDir), m_today(today), m_selected(today)
{
}

void Calendar::setDataDir(const QString &dataDir)
{
    // The year stays set while its file is closed.
    m_file.close();
    m_dataDir = dataDir;
}

QString Calendar::yearFilePath(int year) const
{
    return joinPath(m_dataDir, yearFileName(year));
}

bool Calendar::openYearFile(RecordFile &file, int year, QString *error) const
{
    // Without a data folder, no file can be opened or created.
    if (m_dataDir.isEmpty()) {
        setError(error,
                 u"データフォルダが設定されていないため、カレンダーのメモを保存できません。"_s);
        return false;
    }
    const QString path = yearFilePath(year);
    // A file that exists with data is never rewritten, whatever it holds.
    const QFileInfo info(path);
    const bool missing = !info.exists() || info.size() == 0;
    // A copy that reads only shows the new year's holidays without making its file.
    if (missing && Transaction::isReadOnly(path)) {
        // The in-memory copy is built from the computed holidays, just like a new file.
        file.openInMemory(path, kMemoLength, memoYearBytes(year), u"読み取り専用で開いています"_s);
        return true;
    }
    // A missing or empty file is created first and then opened like an existing one.
    if (missing && !MemoFileInit(path, year, error))
        return false;
    return file.open(path, kMemoLength, error);
}

bool Calendar::YearOpen(int year, QString *error)
{
    m_file.close();
    // The year changes even when the open fails, so that year is still shown, using the computed
    // holidays.
    m_year = year;
    return openYearFile(m_file, year, error);
}

MemoRec Calendar::record(const QDate &date, QString *error)
{
    if (!date.isValid())
        return {};
    const int n = memoRecordNumber(date.month(), date.day());
    if (date.year() == m_year) {
        // When the shown year's file did not open, the day gets its computed holiday.
        if (m_file.isOpen())
            return m_file.read<MemoRec>(n);
        return initialMemoRec(date);
    }
    // A day of another year opens that year's file only for this one read, creating the file when
    // it is missing; a failure falls back to the computed holiday.
    RecordFile other;
    if (!openYearFile(other, date.year(), error))
        return initialMemoRec(date);
    return other.read<MemoRec>(n);
}

void Calendar::setCell(int row, int column, const QDate &date, const MemoRec &rec)
{
    CalendarCell &c = m_cells[row][column];
    c.date = date;
    // Today, holiday and Saturday looks apply only to days of the shown month; an adjacent day
    // that is a Sunday or a holiday gets AdjacentHoliday.
    c.inMonth = date.month() == m_month && date.year() == m_year;
    c.text = c.inMonth ? u"%1"_s.arg(date.day(), 2) : monthDayText(date);
    c.memo = rec.memo;
    c.holiday = rec.holiday;
    // Column 0 is Sunday, so every Sunday is marked.
    c.holidayMark = column == 0 || !rec.holiday.isEmpty();
    // The order of these checks decides the look: today wins over a holiday, so a Sunday that is
    // today shows as Today.
    if (!c.inMonth)
        c.look = c.holidayMark ? CellLook::AdjacentHoliday : CellLook::Adjacent;
    else if (date == m_today)
        c.look = CellLook::Today;
    else if (c.holidayMark)
        c.look = CellLook::Holiday;
    else if (column == 6)
        c.look = CellLook::Saturday;
    else
        c.look = CellLook::Weekday;
}

bool Calendar::CalendarDisp(int month, QString *error)
{
    m_month = month;
    // Every cell is cleared first, so a five-week month leaves the sixth row blank.
    for (auto &row : m_cells)
        row.fill(CalendarCell{});
    const QDate first(m_year, month, 1);
    // With no year opened, m_year is 0 and the date is invalid, so the grid stays blank.
    if (!first.isValid())
        return false;

    // dayOfWeek gives Monday as 1 through Sunday as 7.
    const int lead = first.dayOfWeek() % 7; // 0 = Sunday
    const int days = monthLength(m_year, month);
    const int used = lead + days;
    // For example, a 31-day month starting on a Wednesday gives lead 3, used 34 and cellCount 35,
    // which is five weeks.
    const int cellCount = (used + 6) / 7 * 7; // complete the last week

    // The page's days of another year are read through one opening of that year's file.
    bool ok = true;
    RecordFile otherFile;
    int otherYear = 0;
    for (int i = 0; i < cellCount; ++i) {
        const QDate date = first.addDays(i - lead);
        MemoRec rec;
        if (date.year() == m_year) {
            rec = record(date);
        } else {
            // A page reaches into at most one other year, so that year's file is opened once; a
            // failed open is not retried for the page's later days.
            if (otherYear != date.year()) {
                otherYear = date.year();
                QString otherError;
                if (!openYearFile(otherFile, otherYear, &otherError)) {
                    otherFile.close();
                    // The failure is reported, but the page is still laid out with the computed
                    // holidays.
                    ok = false;
                    setError(error, otherError);
                }
            }
            rec = otherFile.isOpen()
                      ? otherFile.read<MemoRec>(memoRecordNumber(date.month(), date.day()))
                      : initialMemoRec(date);
        }
        setCell(i / 7, i % 7, date, rec);
    }
    // A cell of the sixth week has text only when the page has six weeks.
    m_rowCount = m_cells[5][1].text.isEmpty() ? 5 : 6;

    // Keep the day number of the selection in the new month.
    if (m_selected.isValid() && !(m_selected.year() == m_year && m_selected.month() == month))
        m_selected = QDate(m_year, month, std::min(m_selected.day(), days));
    else if (!m_selected.isValid())
        m_selected = first;
    return ok;
}

bool Calendar::findCell(const QDate &date, int *row, int *column) const
{
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Cells without a day hold an invalid date and never match.
            if (m_cells[r][c].date.isValid() && m_cells[r][c].date == date) {
                *row = r;
                *column = c;
                return true;
            }
        }
    }
    return false;
}

bool Calendar::MemoSave(const QDate &date, const QString &memo, QString *error)
{
    if (!date.isValid()) {
        setError(error, u"日付が正しくありません。"_s);
        return false;
    }
    const QString problem = memoProblem(memo);
    if (!problem.isEmpty()) {
        setError(error, problem);
        return false;
    }
    const int n = memoRecordNumber(date.month(), date.day());
    bool ok = false;
    if (date.year() == m_year) {
        // The year's file may have failed when the year was chosen; try once more.
        if (m_file.isOpen() || openYearFile(m_file, m_year, error)) {
            // The whole record is read and rewritten, so its holiday name is kept.
            MemoRec rec = m_file.read<MemoRec>(n);
            rec.memo = memo;
            ok = m_file.write(n, rec, error);
        }
    } else {
        RecordFile other;
        if (openYearFile(other, date.year(), error)) {
            MemoRec rec = other.read<MemoRec>(n);
            rec.memo = memo;
            ok = other.write(n, rec, error);
        }
    }
    int row = 0;
    int column = 0;
    // The shown cell changes only after a successful write, and only when the day is on the page.
    if (ok && findCell(date, &row, &column))
        m_cells[row][column].memo = memo;
    return ok;
}

QString Calendar::caption(int row, int column) const
{
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return {};
    const CalendarCell &c = m_cells[row][column];
    if (!c.date.isValid())
        return {};
    // A holiday says which one after the date.
    const QString holiday = c.holiday.isEmpty() ? QString() : u"  "_s + c.holiday;
    // A day of the shown month reads as the year, the month label, the padded day number and the
    // weekday.
    if (c.inMonth)
        return yearLabel(m_year) + monthLabel(m_month) + c.text + u"日("_s +
               weekdayHeading(column) + u')' + holiday;
    // The year of the day itself: a day of January shown under December belongs to the next.
    return yearLabel(c.date.year()) + c.text + u'(' + weekdayHeading(column) + u')' + holiday;
}

QString Calendar::yearLabel(int year)
{
    return QString::number(year) + u"年"_s;
}

QString Calendar::monthLabel(int month)
{
    return u"%1月"_s.arg(month, 2);
}

QString Calendar::weekdayHeading(int column)
{
    // The first seven characters of DayChars: Sunday to Saturday.
    return column >= 0 && column < kColumns ? AppContext::DayChars().mid(column, 1) : QString();
}

} // namespace soranowa
