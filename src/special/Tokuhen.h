#pragma once

// The special timetables (特編): the folder of each under "特編", its settings file and its
// Table2.Dat, the one that is open, the events of its special days, and its print headings.

#include "board/TokuhenTimetable.h"
#include "data/RecordFile.h"
#include "data/Records.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace soranowa {

class AppContext;
class PrintJob;
class TimetableSource;

// ---- The settings file of a special timetable -----------------------------------------------

inline constexpr int kTokuMaxDays = 10;
inline constexpr int kTokuMaxPeriods = 8;

// "特別編成時間割.ini", the settings file in the folder of each special timetable.
QString tokuIniFileName();
// "Table2.Dat", the timetable file beside it.
QString table2FileName();

// The basic settings of one special timetable: its days, their dates and periods, the year.
struct SpecialTimetableSettings
{
    int TokuDays = 5;                  // 1..10
    std::array<int, 11> TokuPeriods{}; // [1..10] periods of each day, 0..8
    std::array<QString, 11> TokuDate;  // [1..10] the date as typed, for example "7/15"
    int TokuYear = QDate::currentDate().year();

    // The date of day 1..10 in TokuYear; invalid when the text is no date of that year.
    QDate date(int day) const;
    // The one-character weekday name of day 1..10 (月..日), empty without a valid date.
    QString weekday(int day) const;
    // "7/15(月)": the date text and its weekday in brackets; the date text alone when it
    // is no date.
    QString dayHeading(int day) const;
    // "7/15月": the date text and its weekday, as the personal timetable heads its days.
    QString dayHeadingPlain(int day) const;
    // Day 1..TokuDays has periods.
    bool dayInUse(int day) const { return day >= 1 && day <= TokuDays && TokuPeriods[day] > 0; }
    // The largest period count of the days 1..TokuDays.
    int maxPeriods() const;
    // Periods of days 1..10 for the timetable source: days beyond TokuDays have none.
    std::array<int, 11> shownPeriods() const;
    // Headings of days 0..10 (0 empty) for the timetable source.
    QStringList dayHeadings() const;
};

// "7/15", "7-15" or "7.15" in a year: the date, invalid when it is none.
QDate tokuDate(int year, const QString &dateText);
// 月 for Monday ... 日 for Sunday.
QString weekdayName(const QDate &date);

// The settings grid of the store screen: what a typed character makes of a date or period
// cell. "-", ".", "/" and digits (half or full width) replace the cell on the first key after
// the current cell changed and are appended after that; other keys change nothing (nullopt).
std::optional<QString> typeIntoSettingsCell(const QString &cell, QChar typed, bool firstKey);

// The settings as the store screen's controls hold them: the days list, the year box and
// the dates and period counts of rows 1..days. A period count is read by its leading number
// (outside 0..8 it is taken as 4 on the next read); an empty year is this year.
SpecialTimetableSettings settingsFromScreen(int days, const QString &year, const QStringList &dates,
                                            const QStringList &periods);

// TokuIniRead: the settings of the special timetable in `folder`. Missing or absurd values
// take their fallbacks (days 5, periods 4, the current year); each correction is described in
// *corrections so that the screen can tell the user.
SpecialTimetableSettings TokuIniRead(const QString &folder, QStringList *corrections = nullptr,
                                     int currentYear = QDate::currentDate().year());

// Writes the settings ("更新"): every day 1..10, days beyond TokuDays as 0 periods and no
// date. False with a message when the file could not be written; it keeps its old content.
bool TokuIniWrite(const QString &folder, const SpecialTimetableSettings &s,
                  QString *error = nullptr);

// ---- The store: one folder per special timetable --------------------------------------------

// The special timetables of a data folder: one folder each under "特編", named after the
// special timetable. Names are checked before anything on disk is touched, and every
// operation stays inside the root folder.
class SpecialTimetableStore
{
public:
    explicit SpecialTimetableStore(const QString &dataDir);

    // The data folder + "特編/".
    QString rootDir() const { return m_root; }
    // Creates the root folder when missing.
    bool ensureRoot(QString *error = nullptr) const;

    // ListWaku: the names of the special timetables, in the order the file system lists them.
    QStringList ListWaku() const;
    // The listed name equal to `name` ignoring case, or empty.
    QString existingName(const QString &name) const;
    // The folder of a special timetable, with a trailing "/".
    QString folderOf(const QString &name) const;

    // Why `name` cannot become a new special timetable (not usable as a folder name, or the
    // name of one already there), or empty.
    QString newNameProblem(const QString &name) const;

    // Each returns false with a message in *error and leaves the disk as it was when the
    // name is refused. create makes an empty folder: the settings file and Table2.Dat come
    // with the first open and the first "更新".
    bool create(const QString &name, QString *error = nullptr) const;
    bool rename(const QString &name, const QString &newName, QString *error = nullptr) const;
    bool copy(const QString &name, const QString &newName, QString *error = nullptr) const;
    // Removes that folder and nothing else.
    bool remove(const QString &name, QString *error = nullptr) const;

private:
    // The listed folder of an existing special timetable, or false with a message.
    bool findExisting(const QString &name, QString *folderName, QString *error) const;

    QString m_root;
};

// "[" name "] は、同名のフォルダが存在します。名前を変えて下さい。"
QString duplicateNameMessage(const QString &name);

// ---- The special timetable that is open, and its Table2.Dat ---------------------------------

inline constexpr int kTable2Length = 812;

// The special timetable that is open: its folder (TokuDir), its settings and its Table2.Dat.
// One per run, kept beside the context, so that the board, the import, the events, the
// personal timetable and the views all work on the same one.
class OpenSpecialTimetable : public QObject
{
    Q_OBJECT

public:
    explicit OpenSpecialTimetable(QObject *parent = nullptr);
    ~OpenSpecialTimetable() override;

    // The one of this context, created on first use.
    static OpenSpecialTimetable &of(AppContext &ctx);

    // Opens the special timetable in `folder` (TokuIniRead, then Table2Open). `name` is what
    // captions show. False with a message, leaving nothing open, when Table2.Dat cannot be
    // used. What TokuIniRead corrected is in corrections().
    bool open(const QString &folder, const QString &name, QString *error = nullptr);
    void close();
    bool isOpen() const { return m_table2.isOpen(); }

    QString name() const { return m_name; }
    QString TokuDir() const { return m_dir; }
    // The name followed by "特別編成時間割".
    QString caption() const;
    const SpecialTimetableSettings &settings() const { return m_settings; }
    QStringList corrections() const { return m_corrections; }

    // "更新": writes the settings file, then reads it back so that what is shown is what is
    // stored. False with a message when the file could not be written.
    bool saveSettings(const SpecialTimetableSettings &s, QString *error = nullptr);

    // Table2Open: (re)opens Table2.Dat of TokuDir; an empty file is initialised, a short one
    // gets blank weeks for the missing teachers.
    bool Table2Open(QString *error = nullptr);
    // Table2Init: every slot of weeks 1..100 blank.
    bool Table2Init(QString *error = nullptr);

    RecordFile &table2() { return m_table2; }
    // The open special timetable as the board, the rules and the views read it.
    TokuhenTimetable &timetable() { return *m_timetable; }
    // The same, for screens that may outlive this special timetable being open: a closed
    // one reads as blank weeks.
    std::shared_ptr<TokuhenTimetable> sharedTimetable() const { return m_timetable; }

signals:
    // Emitted when another special timetable was opened, or the open one closed or its
    // settings changed.
    void changed();

private:
    void applySettings();

    QString m_name;
    QString m_dir;
    SpecialTimetableSettings m_settings;
    QStringList m_corrections;
    RecordFile m_table2;
    std::shared_ptr<TokuhenTimetable> m_timetable;
};

// Table2Init on any Table2.Dat: weeks 1..100 written blank.
bool initTable2(RecordFile &table2, QString *error = nullptr);

// ---- Events of special days -----------------------------------------------------------------

// Events of special days are the "#" groups of Tenkai.Dat (letters #A..#Z, positions 27..52
// of each grade). Placement i of an event is special day placeDay[i] + 1, period
// placePeriod[i] + 1.

// True for a Tenkai.Dat record that can hold an event.
bool isEventRecord(int tenkaiRecord);
// "1-#A": the lesson code of an event record.
QString eventCode(int tenkaiRecord);

// The placement day list: the days 1..TokuDays that have periods, and their captions.
QList<int> eventDays(const SpecialTimetableSettings &s);
QStringList eventDayItems(const SpecialTimetableSettings &s);
// "1限", "2限", ... for the periods of a day.
QStringList eventPeriodItems(const SpecialTimetableSettings &s, int day);

struct EventResult
{
    bool ok = true;
    QString message; // why nothing was placed, or why a week could not be written
    int weeksWritten = 0;
};

// Why the event cannot be placed as it is (the checks of コマ入れ, in their order), or empty.
QString eventPlacementProblem(const TenkaiRec &event, const SpecialTimetableSettings &s);

// コマ入れ: removes the event from the special timetable, then places it: every teacher of a
// parallel lesson gets the event code and the lesson's subject in each placement's slot,
// and in the first placement's slot every other lesson of the grade is emptied (the whole
// grade takes part). Refused before anything changes when eventPlacementProblem() objects.
EventResult placeEvent(const TenkaiRec &event, int tenkaiRecord, TimetableSource &special,
                       const SpecialTimetableSettings &s);

// コマ削除: every slot holding the event code becomes empty (the fixed flag stays). With
// `days`, only those special days.
EventResult removeEvent(const QString &code, TimetableSource &special, const QList<int> &days = {});

// ---- Printing the special board -------------------------------------------------------------

// The special board prints as the regular board does, with every teacher shown: its title is
// the window caption with the fixed filter texts.
QString specialBoardPrintTitle(const QString &caption);

// Day headings of the special board's print: a heading that holds the year's text, or whose
// date is no date of the year, prints empty, so that no half-formatted date reaches paper.
void blankUndatedHeadings(const SpecialTimetableSettings &s, PrintJob &job);

} // namespace soranowa
