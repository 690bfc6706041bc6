/*
 * Handles the special timetables of a data folder: their settings file (day count, periods per
 * day, dates, year), one folder each, the one that is open with its Table2.Dat of 100 weekly
 * records, grade events "#A"–"#Z" placed into those weeks, and print headings. TokuIniRead brings
 * every value into range and reports each change, and saveSettings reads the file back through it
 * after writing. OpenSpecialTimetable::open reads the settings, then opens or pads Table2.Dat,
 * then passes period counts and headings to the shared TokuhenTimetable and emits changed.
 * placeEvent clears the event everywhere, then writes the new slots, all inside one Transaction.
 */
#include "special/Tokuhen.h"

#include "data/Transaction.h"

#include "board/TimetableSource.h"
#include "core/AppContext.h"
#include "data/FileNames.h"
#include "data/ProfileFile.h"
#include "data/Settings.h"
#include "data/Sjis.h"
#include "data/TextUtil.h"
#include "print/PrintJob.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

// ---- The settings file of a special timetable -----------------------------------------------

namespace {

const QString kSection = u"特編"_s;
// The longest date text, in encoded bytes, that TokuIniRead keeps.
constexpr int kDateBytes = 127;

QString daysKey()
{
    return u"特編日数"_s;
}
QString periodsKey(int day)
{
    // Per-day keys carry the day number: day 3 gives "時間数 3".
    return u"時間数 "_s + QString::number(day);
}
QString dateKey(int day)
{
    return u"日付 "_s + QString::number(day);
}
QString yearKey()
{
    return u"年"_s;
}

// The text cut to the bytes the profile reader keeps.
QString cutToBytes(const QString &text, int bytes)
{
    // The length is measured in the bytes sjis::encode gives, not in characters; only longer text
    // is cut by LeftByte and tidied by CleanStr.
    if (sjis::encode(text).size() <= bytes)
        return text;
    return CleanStr(LeftByte(text, bytes));
}

// Numbers are written as the old reader wrote them: a blank, then the digits.
QString numberText(int n)
{
    // 5 is written as " 5" and -3 as "-3"; TokuIniWrite uses this for counts but not for the year.
    return n < 0 ? QString::number(n) : u" "_s + QString::number(n);
}

} // namespace

QString tokuIniFileName()
{
    return u"特別編成時間割.ini"_s;
}
QString table2FileName()
{
    return u"Table2.Dat"_s;
}

QDate tokuDate(int year, const QString &dateText)
{
    // Accepts a month and a day of one or two digits split by "/", "-" or ".", with blanks allowed
    // around them, such as "4/7" or "12-25".
    static const QRegularExpression form(u"^\\s*(\\d{1,2})\\s*[/\\-.]\\s*(\\d{1,2})\\s*$"_s);
    const auto m = form.match(Narrow(dateText));
    if (!m.hasMatch() || year < 1 || year > 9999)
        return {};
    // QDate is invalid for an impossible day, so "2/30" yields an invalid date rather than a
    // clamped one.
    return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
}

QString weekdayName(const QDate &date)
{
    if (!date.isValid())
        return {};
    static const QString names = u"月火水木金土日"_s;
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday) and picks one letter; 2024-04-07 gives "日".
    return names.mid(date.dayOfWeek() - 1, 1);
}

QDate SpecialTimetableSettings::date(int day) const
{
    // Days are indexed from 1; a day outside 1..kTokuMaxDays has no date.
    if (day < 1 || day > kTokuMaxDays)
        return {};
    return tokuDate(TokuYear, TokuDate[day]);
}

QString SpecialTimetableSettings::weekday(int day) const
{
    return weekdayName(date(day));
}

QString SpecialTimetableSettings::dayHeading(int day) const
{
    if (day < 1 || day > kTokuMaxDays)
        return {};
    const QString w = weekday(day);
    // With year 2024 and date "4/7" this gives "4/7(日)"; text that is not a valid date stands
    // alone.
    return w.isEmpty() ? TokuDate[day] : TokuDate[day] + u'(' + w + u')';
}

QString SpecialTimetableSettings::dayHeadingPlain(int day) const
{
    if (day < 1 || day > kTokuMaxDays)
        return {};
    // The same pieces without brackets: "4/7日".
    return TokuDate[day] + weekday(day);
}

int SpecialTimetableSettings::maxPeriods() const
{
    int most = 0;
    // Only the shown days count toward the largest period count.
    for (int d = 1; d <= TokuDays; ++d)
        most = std::max(most, TokuPeriods[d]);
    return most;
}

std::array<int, 11> SpecialTimetableSettings::shownPeriods() const
{
    // Index 0 and every day after TokuDays stay 0, so hidden days show no periods.
    std::array<int, 11> periods{};
    for (int d = 1; d <= TokuDays && d <= kTokuMaxDays; ++d)
        periods[d] = TokuPeriods[d];
    return periods;
}

QStringList SpecialTimetableSettings::dayHeadings() const
{
    // The empty first entry lines list indices up with day numbers; a heading is made for every
    // day, shown or not.
    QStringList headings{QString()};
    for (int d = 1; d <= kTokuMaxDays; ++d)
        headings << dayHeading(d);
    return headings;
}

std::optional<QString> typeIntoSettingsCell(const QString &cell, QChar typed, bool firstKey)
{
    const QString ch = Narrow(QString(typed));
    // Only a single digit, "-", "." or "/" (after Narrow) is taken; any other key returns nullopt
    // and leaves the cell alone.
    if (ch.size() != 1 || !(ch[0].isDigit() || ch == u"-"_s || ch == u"."_s || ch == u"/"_s))
        return std::nullopt;
    // A first key replaces the cell and later keys append: the cell "4/" with '7' gives "4/7", or
    // just "7" when it is the first key.
    return firstKey ? ch : cell + ch;
}

SpecialTimetableSettings settingsFromScreen(int days, const QString &year, const QStringList &dates,
                                            const QStringList &periods)
{
    SpecialTimetableSettings s;
    // The day count is forced into 1..kTokuMaxDays; days after it keep their defaults.
    s.TokuDays = std::clamp(days, 1, kTokuMaxDays);
    const QString y = CleanStr(Narrow(year));
    const int yearValue = LeadingNumber(y);
    s.TokuYear =
        y.isEmpty() || yearValue < 1 || yearValue > 9999 ? QDate::currentDate().year() : yearValue;
    for (int d = 1; d <= s.TokuDays; ++d) {
        // The lists are zero-based and days one-based; a list that is too short gives an empty
        // date for the missing days.
        s.TokuDate[d] = CleanStr(dates.value(d - 1));
        s.TokuPeriods[d] = LeadingNumber(periods.value(d - 1));
    }
    return s;
}

SpecialTimetableSettings TokuIniRead(const QString &folder, QStringList *corrections,
                                     int currentYear)
{
    const ProfileFile ini = ProfileFile::load(joinPath(folder, tokuIniFileName()));
    SpecialTimetableSettings s;
    auto correct = [&](const QString &what) {
        if (corrections)
            *corrections << what;
    };

    const QString daysText = ini.value(kSection, daysKey());
    s.TokuDays = LeadingNumber(daysText);
    // A missing or bad count becomes 5, but a correction is reported only when the key was
    // present, so a new folder reads without complaint.
    if (s.TokuDays < 1 || s.TokuDays > kTokuMaxDays) {
        if (ini.contains(kSection, daysKey()))
            correct(u"日数「%1」は 1～10 ではないので 5 日としました。"_s.arg(daysText.trimmed()));
        s.TokuDays = 5;
    }

    for (int d = 1; d <= kTokuMaxDays; ++d) {
        const QString periodsText = ini.value(kSection, periodsKey(d));
        int periods = LeadingNumber(periodsText);
        // Periods are read for all days, shown or not, and any value outside 0..kTokuMaxPeriods
        // becomes 4 with a correction.
        if (periods < 0 || periods > kTokuMaxPeriods) {
            correct(u"%1 日目の時間数「%2」は 0～8 ではないので 4 としました。"_s.arg(d).arg(
                periodsText.trimmed()));
            periods = 4;
        }
        s.TokuPeriods[d] = periods;

        // Dates are cut to kDateBytes before they are cleaned.
        s.TokuDate[d] = CleanStr(cutToBytes(ini.value(kSection, dateKey(d)), kDateBytes));
    }

    const QString yearText = CleanStr(ini.value(kSection, yearKey()));
    if (yearText.isEmpty()) {
        s.TokuYear = currentYear;
    } else {
        bool ok = false;
        // toInt needs the whole text to be a number; otherwise currentYear is used and a
        // correction is reported.
        const int year = Narrow(yearText).toInt(&ok);
        if (ok && year >= 1 && year <= 9999) {
            s.TokuYear = year;
        } else {
            correct(u"年「%1」は年になっていないので %2 年としました。"_s.arg(yearText).arg(
                currentYear));
            s.TokuYear = currentYear;
        }
    }

    // A date that is no date is kept as typed, so the user sees and mends it.
    for (int d = 1; d <= s.TokuDays; ++d) {
        // This runs after the year is known because validity depends on it; "2/29" is a date only
        // in a leap year.
        if (!s.TokuDate[d].isEmpty() && !s.date(d).isValid())
            correct(
                u"%1 日目の日付「%2」は %3 年の日付ではないので、曜日は表示されません。"_s.arg(d)
                    .arg(s.TokuDate[d])
                    .arg(s.TokuYear));
    }
    return s;
}

bool TokuIniWrite(const QString &folder, const SpecialTimetableSettings &s, QString *error)
{
    const QString path = joinPath(folder, tokuIniFileName());
    // Starts from the file as it is on disk, not from a blank one.
    ProfileFile ini = ProfileFile::load(path);
    for (int d = 1; d <= kTokuMaxDays; ++d) {
        // Days after TokuDays are written with 0 periods and no date.
        const bool shown = d <= s.TokuDays;
        ini.setValue(kSection, periodsKey(d), numberText(shown ? s.TokuPeriods[d] : 0));
        ini.setValue(kSection, dateKey(d), shown ? s.TokuDate[d] : QString());
    }
    ini.setValue(kSection, daysKey(), numberText(s.TokuDays));
    // The year goes out without the leading blank that numberText adds.
    ini.setValue(kSection, yearKey(), QString::number(s.TokuYear));
    return ini.save(path, error);
}

// ---- The store: one folder per special timetable --------------------------------------------

namespace {

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

} // namespace

QString duplicateNameMessage(const QString &name)
{
    return u"["_s + name + u"] は、同名のフォルダが存在します。名前を変えて下さい。"_s;
}

SpecialTimetableStore::SpecialTimetableStore(const QString &dataDir)
    : m_root(withTrailingSlash(joinPath(dataDir, u"特編"_s)))
{
}

bool SpecialTimetableStore::ensureRoot(QString *error) const
{
    // Returns at once for an existing root directory; mkpath also creates any missing parents.
    if (QFileInfo(m_root).isDir())
        return true;
    if (QDir().mkpath(m_root))
        return true;
    setError(error, u"特編フォルダ %1 を作成できません。"_s.arg(QDir::toNativeSeparators(m_root)));
    return false;
}

QStringList SpecialTimetableStore::ListWaku() const
{
    QStringList names;
    // Lists directories only, hidden ones included.
    QDirIterator it(m_root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    return names;
}

QString SpecialTimetableStore::existingName(const QString &name) const
{
    const QString wanted = name.trimmed();
    for (const QString &listed : ListWaku()) {
        if (listed.compare(wanted, Qt::CaseInsensitive) == 0)
            return listed;
    }
    return {};
}

QString SpecialTimetableStore::folderOf(const QString &name) const
{
    return withTrailingSlash(m_root + name);
}

QString SpecialTimetableStore::newNameProblem(const QString &name) const
{
    const QString problem = fileNameProblem(name);
    if (!problem.isEmpty())
        return u"["_s + name + u"] は特編名に使えません。\n"_s + problem;
    // A file of that name would block the folder as well.
    if (!existingName(name).isEmpty() || QFileInfo::exists(m_root + name))
        return duplicateNameMessage(name);
    return {};
}

bool SpecialTimetableStore::findExisting(const QString &name, QString *folderName,
                                         QString *error) const
{
    const QString listed = existingName(name);
    if (name.trimmed().isEmpty() || listed.isEmpty()) {
        setError(error, u"特編 [%1] はありません。"_s.arg(name));
        return false;
    }
    *folderName = listed;
    return true;
}

bool SpecialTimetableStore::create(const QString &name, QString *error) const
{
    if (!ensureRoot(error))
        return false;
    const QString problem = newNameProblem(name);
    if (!problem.isEmpty()) {
        setError(error, problem);
        return false;
    }
    if (!QDir(m_root).mkdir(name)) {
        setError(error, u"フォルダ [%1] を作成できません。"_s.arg(name));
        return false;
    }
    return true;
}

bool SpecialTimetableStore::rename(const QString &name, const QString &newName,
                                   QString *error) const
{
    QString from;
    if (!findExisting(name, &from, error))
        return false;
    // A change of letter case only is the same name to the store, but a fine rename.
    const bool caseOnly = from.compare(newName, Qt::CaseInsensitive) == 0;
    // A case change gets only a usability check, since the duplicate check would match the folder
    // itself.
    const QString problem = caseOnly ? fileNameProblem(newName) : newNameProblem(newName);
    if (!problem.isEmpty()) {
        setError(error, problem.startsWith(u'[')
                            ? problem
                            : u"["_s + newName + u"] は特編名に使えません。\n"_s + problem);
        return false;
    }
    QDir root(m_root);
    bool ok = false;
    if (caseOnly && from != newName) {
        // Case-insensitive file systems need a step through another name.
        const QString step = from + u".renaming"_s;
        // The second rename runs only when the first one succeeded.
        ok = root.rename(from, step) && root.rename(step, newName);
    } else {
        ok = from == newName || root.rename(from, newName);
    }
    if (!ok) {
        setError(error, u"[%1] の名前を [%2] に変えられません。"_s.arg(from, newName));
        return false;
    }
    return true;
}

bool SpecialTimetableStore::copy(const QString &name, const QString &newName, QString *error) const
{
    QString from;
    if (!findExisting(name, &from, error))
        return false;
    const QString problem = newNameProblem(newName);
    if (!problem.isEmpty()) {
        setError(error, problem);
        return false;
    }
    QDir root(m_root);
    if (!root.mkdir(newName)) {
        setError(error, u"フォルダ [%1] を作成できません。"_s.arg(newName));
        return false;
    }
    const QDir source(m_root + from);
    for (const QFileInfo &file : source.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!QFile::copy(file.filePath(), m_root + newName + u'/' + file.fileName())) {
            // A failed file copy removes the new folder before returning.
            QDir(m_root + newName).removeRecursively();
            setError(error, u"[%1] をコピーできません (%2)。"_s.arg(from, file.fileName()));
            return false;
        }
    }
    return true;
}

bool SpecialTimetableStore::remove(const QString &name, QString *error) const
{
    QString folder;
    if (!findExisting(name, &folder, error))
        return false;
    const QFileInfo info(m_root + folder);
    bool ok = false;
    if (info.isSymLink())
        ok = QFile::remove(info.filePath()); // the link only, never what it points to
    else
        ok = QDir(info.filePath()).removeRecursively();
    if (!ok) {
        setError(error, u"[%1] を削除できません。"_s.arg(folder));
        return false;
    }
    return true;
}

// ---- The special timetable that is open, and its Table2.Dat ---------------------------------

namespace {

Table2Rec blankWeek()
{
    Table2Rec rec;
    // Every slot gets "0" in its fixed field, the same value placeEvent writes when it clears a
    // slot.
    for (TableSlot &s : rec.slot)
        s.fixed = u"0"_s;
    return rec;
}

} // namespace

bool initTable2(RecordFile &table2, QString *error)
{
    const Table2Rec blank = blankWeek();
    // Records 1..100, one per teacher, are all overwritten with blank weeks; the first failed
    // write stops the loop.
    for (int n = 1; n <= 100; ++n) {
        // The spare field is kept as it was.
        Table2Rec rec = blank;
        rec.spare = table2.read<Table2Rec>(n).spare;
        if (!table2.write(n, rec, error))
            return false;
    }
    return true;
}

OpenSpecialTimetable::OpenSpecialTimetable(QObject *parent)
    : QObject(parent), m_timetable(std::make_shared<TokuhenTimetable>(m_table2))
{
}

OpenSpecialTimetable::~OpenSpecialTimetable() = default;

OpenSpecialTimetable &OpenSpecialTimetable::of(AppContext &ctx)
{
    // Only a direct child of ctx is searched for; a new one is parented to ctx, so ctx owns it and
    // the next call finds it.
    if (auto *open = ctx.findChild<OpenSpecialTimetable *>(QString(), Qt::FindDirectChildrenOnly))
        return *open;
    return *new OpenSpecialTimetable(&ctx);
}

bool OpenSpecialTimetable::open(const QString &folder, const QString &name, QString *error)
{
    // Closing first drops any earlier table and emits changed if one was open.
    close();
    m_dir = withTrailingSlash(folder);
    m_name = name;
    m_corrections.clear();
    // m_dir must be set before Table2Open, which refuses an empty folder.
    m_settings = TokuIniRead(m_dir, &m_corrections);
    if (!Table2Open(error)) {
        // On failure close resets the folder, name and settings, so the object is back to closed.
        close();
        return false;
    }
    applySettings();
    emit changed();
    return true;
}

void OpenSpecialTimetable::close()
{
    // changed is emitted only when something was open, so a second close stays silent.
    const bool wasOpen = isOpen();
    m_table2.close();
    m_dir.clear();
    m_name.clear();
    m_corrections.clear();
    m_settings = SpecialTimetableSettings{};
    // The shared timetable gets the period counts and headings of default settings.
    applySettings();
    if (wasOpen)
        emit changed();
}

QString OpenSpecialTimetable::caption() const
{
    return m_name + u"特別編成時間割"_s;
}

bool OpenSpecialTimetable::saveSettings(const SpecialTimetableSettings &s, QString *error)
{
    if (m_dir.isEmpty()) {
        if (error)
            *error = u"特編が開かれていません。"_s;
        return false;
    }
    if (!TokuIniWrite(m_dir, s, error))
        return false;
    m_corrections.clear();
    // Reading back after the write gives the values in range and fresh corrections, just as a new
    // open would.
    m_settings = TokuIniRead(m_dir, &m_corrections);
    applySettings();
    emit changed();
    return true;
}

bool OpenSpecialTimetable::Table2Open(QString *error)
{
    m_table2.close();
    if (m_dir.isEmpty()) {
        if (error)
            *error = u"特編が開かれていません。"_s;
        return false;
    }
    const QString path = joinPath(m_dir, table2FileName());
    // A file cut short (an interrupted copy) gets blank weeks for the teachers it lacks; the
    // weeks it holds stay, and so do the bytes of a week cut in the middle. A reader does this
    // in memory only.
    const auto padded = [](const QByteArray &bytes) {
        const QByteArray blank = encodeRecord(blankWeek());
        QByteArray out = bytes;
        // partial counts the bytes of a last record cut short; the tail of a blank record fills it
        // out. With record length L, a file of 2L+10 bytes gets the last L-10 bytes of a blank
        // week.
        const qsizetype partial = out.size() % kTable2Length;
        if (partial > 0)
            out += blank.mid(partial);
        // Whole blank weeks are then added until there are 100 records.
        while (out.size() < qsizetype(100) * kTable2Length)
            out += blank;
        return out;
    };
    // A read-only file is opened only for its bytes, then replaced by a padded copy in memory, so
    // the file stays as it is.
    if (Transaction::isReadOnly(path)) {
        if (!m_table2.open(path, kTable2Length, RecordFile::Mode::ReadOnly, error))
            return false;
        m_table2.openInMemory(path, kTable2Length, padded(m_table2.bytes()),
                              u"読み取り専用で開いています"_s);
        return true;
    }
    if (!m_table2.open(path, kTable2Length, error))
        return false;
    // An empty file gets 100 blank weeks.
    if (m_table2.byteSize() == 0)
        return initTable2(m_table2, error);
    if (m_table2.byteSize() >= qsizetype(100) * kTable2Length)
        return true;
    const QByteArray all = padded(m_table2.bytes());
    std::map<int, QByteArray> records;
    // Writing starts one past the whole records, so a cut record is rewritten with its kept bytes
    // and a blank tail, and earlier records are left alone.
    for (int n = int(m_table2.byteSize() / kTable2Length) + 1; n <= 100; ++n)
        records[n] = all.mid(qsizetype(n - 1) * kTable2Length, kTable2Length);
    return m_table2.writeRecords(records, error);
}

bool OpenSpecialTimetable::Table2Init(QString *error)
{
    // Opens the table first when needed, then blanks all 100 weeks.
    if (!isOpen() && !Table2Open(error))
        return false;
    return initTable2(m_table2, error);
}

void OpenSpecialTimetable::applySettings()
{
    m_timetable->setPeriodCounts(m_settings.shownPeriods());
    m_timetable->setDayHeadings(m_settings.dayHeadings());
}

// ---- Events of special days -----------------------------------------------------------------

namespace {

constexpr int kFirstEventLetter = 27; // #A

int letterIndex(int tenkaiRecord)
{
    // Records come in blocks of 52 per grade; this gives the place 1..52 within a block.
    return (tenkaiRecord - 1) % 52 + 1;
}

bool writeAll(TimetableSource &special, const std::map<int, Week> &weeks, EventResult &result)
{
    // An empty map writes nothing; a failed write zeroes the count and keeps the source's error.
    if (!weeks.empty() && !special.writeWeeks(weeks)) {
        result.ok = false;
        result.message = special.lastError();
        result.weeksWritten = 0;
        return false;
    }
    result.weeksWritten += static_cast<int>(weeks.size());
    return true;
}

} // namespace

bool isEventRecord(int tenkaiRecord)
{
    // Records 1..156 are three grades of 52; only places 27..52 are events. Record 80 is at place
    // 28, so it is an event.
    return tenkaiRecord >= 1 && tenkaiRecord <= 156 &&
           letterIndex(tenkaiRecord) >= kFirstEventLetter;
}

QString eventCode(int tenkaiRecord)
{
    if (!isEventRecord(tenkaiRecord))
        return {};
    // Record 80 gives grade 2 and the letter 'A' + 28 - 27 = 'B', so "2-#B".
    const int grade = (tenkaiRecord - 1) / 52 + 1;
    const QChar letter(u'A' + letterIndex(tenkaiRecord) - kFirstEventLetter);
    return QString::number(grade) + u"-#"_s + letter;
}

QList<int> eventDays(const SpecialTimetableSettings &s)
{
    QList<int> days;
    // Only shown days with at least one period can hold an event.
    for (int d = 1; d <= s.TokuDays && d <= kTokuMaxDays; ++d) {
        if (s.TokuPeriods[d] > 0)
            days << d;
    }
    return days;
}

QStringList eventDayItems(const SpecialTimetableSettings &s)
{
    QStringList items;
    for (const int d : eventDays(s))
        items << s.dayHeading(d);
    return items;
}

QStringList eventPeriodItems(const SpecialTimetableSettings &s, int day)
{
    QStringList items;
    if (day < 1 || day > kTokuMaxDays)
        return items;
    for (int p = 1; p <= s.TokuPeriods[day]; ++p)
        items << QString::number(p) + u"限"_s;
    return items;
}

QString eventPlacementProblem(const TenkaiRec &event, const SpecialTimetableSettings &s)
{
    const int n = event.periods;
    // Checks run in this order and the first failure is returned: a count of 1..6, a day and a
    // period for each placement, at least one class, each placement inside the settings, then at
    // least one teacher in 1..100.
    if (n < 1 || n > 6)
        return u"単位数を登録して下さい"_s;
    for (int i = 0; i < n; ++i) {
        if (event.placeDay[i] < 0)
            return u"曜日を指定して下さい"_s;
    }
    for (int i = 0; i < n; ++i) {
        if (event.placePeriod[i] < 0)
            return u"時間を指定して下さい"_s;
    }
    bool anyClass = false;
    for (const uint8_t flag : event.classFlags)
        anyClass = anyClass || flag != 0;
    if (!anyClass)
        return u"対象クラスを指定して下さい"_s;
    // A placement on a day or period the special timetable does not have would land in
    // slots nobody sees.
    for (int i = 0; i < n; ++i) {
        // Stored days and periods are zero-based.
        const int day = event.placeDay[i] + 1;
        const int period = event.placePeriod[i] + 1;
        if (day > s.TokuDays || day > kTokuMaxDays || period > s.TokuPeriods[day])
            return u"%1 番目の時間 (%2日目 %3限) は、この特編にありません。"_s.arg(i + 1)
                .arg(day)
                .arg(period);
    }
    bool anyTeacher = false;
    for (const int16_t t : event.teacher)
        anyTeacher = anyTeacher || (t >= 1 && t <= 100);
    if (!anyTeacher)
        return u"教員を指定して下さい"_s;
    return {};
}

EventResult placeEvent(const TenkaiRec &event, int tenkaiRecord, TimetableSource &special,
                       const SpecialTimetableSettings &s)
{
    EventResult result;
    const QString code = eventCode(tenkaiRecord);
    if (code.isEmpty()) {
        result.ok = false;
        result.message = u"行事は「#」の付いたグループ (#A～#Z) です。"_s;
        return result;
    }
    result.message = eventPlacementProblem(event, s);
    if (!result.message.isEmpty()) {
        result.ok = false;
        return result;
    }
    // Taking the event out of its former places and putting it in the new: one action.
    Transaction action(u"行事 [%1] の配置"_s.arg(code));
    // The event is first cleared from every day, so moving it leaves no old copies.
    EventResult removed = removeEvent(code, special);
    if (!removed.ok)
        return removed;

    std::map<int, Week> weeks;
    // weekOf reads each teacher's week once and keeps that copy, so all changes to one teacher are
    // written together.
    auto weekOf = [&](int staff) -> Week & {
        auto it = weeks.find(staff);
        if (it == weeks.end())
            it = weeks.emplace(staff, special.week(staff)).first;
        return it->second;
    };
    for (int i = 0; i < event.periods; ++i) {
        const int k = slotIndex(event.placeDay[i] + 1, event.placePeriod[i] + 1);
        for (int m = 0; m < 15; ++m) {
            const int staff = event.teacher[m];
            if (staff < 1 || staff > 100)
                continue;
            TableSlot &slot = weekOf(staff).slot[k];
            slot.code = code;
            // The label is that teacher's subject, cut to 6 bytes.
            slot.label = CleanStr(LeftByte(event.subject[m], 6));
        }
    }
    // The whole grade takes part: its other lessons at the first placement go.
    const int first = slotIndex(event.placeDay[0] + 1, event.placePeriod[0] + 1);
    const QChar grade = code.front();
    for (int staff = 1; staff <= 100; ++staff) {
        const TableSlot current =
            weeks.count(staff) ? weeks[staff].slot[first] : special.slot(staff, first);
        const QString c = CleanStr(current.code);
        if (c != code && c.startsWith(grade)) {
            TableSlot &slot = weekOf(staff).slot[first];
            slot.code.clear();
            slot.label.clear();
            slot.fixed = u"0"_s;
        }
    }
    writeAll(special, weeks, result);
    // The count also includes the weeks changed by the removal.
    result.weeksWritten += removed.weeksWritten;
    // A failed commit turns the whole result into a failure with no weeks counted.
    if (QString failure; !action.commit(&failure)) {
        result.ok = false;
        result.message = failure;
        result.weeksWritten = 0;
    }
    return result;
}

EventResult removeEvent(const QString &code, TimetableSource &special, const QList<int> &days)
{
    EventResult result;
    const QString wanted = CleanStr(code);
    // An empty code returns an untouched result without reading any week.
    if (wanted.isEmpty())
        return result;
    std::map<int, Week> weeks;
    for (int staff = 1; staff <= 100; ++staff) {
        Week week = special.week(staff);
        bool changed = false;
        for (int k = 1; k <= special.slotCount() && k < static_cast<int>(week.slot.size()); ++k) {
            // Eight slots per day: slot 10 is on day 2. An empty days list means every day.
            if (!days.isEmpty() && !days.contains((k - 1) / 8 + 1))
                continue;
            TableSlot &slot = week.slot[k];
            if (CleanStr(slot.code) == wanted) {
                slot.code.clear();
                slot.label.clear();
                changed = true;
            }
        }
        // Only teachers with a changed slot are written.
        if (changed)
            weeks.emplace(staff, std::move(week));
    }
    writeAll(special, weeks, result);
    return result;
}

// ---- Printing the special board -------------------------------------------------------------

QString specialBoardPrintTitle(const QString &caption)
{
    return caption + u"[教科別] (全教科)"_s;
}

void blankUndatedHeadings(const SpecialTimetableSettings &s, PrintJob &job)
{
    const QString year = QString::number(s.TokuYear);
    // Columns 2..81: eight per day, as on the board.
    for (int c = 2; c <= job.LastCol && c <= kTokuMaxDays * 8 + 1; ++c) {
        // Column 2 is day 1 and column 10 is day 2.
        const int day = (c - 2) / 8 + 1;
        const QString heading = job.PrintCell(0, c);
        // A heading is blanked when it shows the year or when its day has no valid date.
        if (!heading.isEmpty() && (heading.contains(year) || !s.date(day).isValid()))
            job.setPrintCell(0, c, {});
    }
}

} // namespace soranowa
