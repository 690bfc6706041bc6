/*
 * Keeps one open special timetable per AppContext as a direct child QObject. open() reads the
 * folder's settings, then reopen() opens or repairs Table2.Dat, and applySettings() pushes the
 * period counts and day headings into the SpecialTimetable that wraps m_table2. close() and
 * saveSettings() reset or reload the settings and apply them again, and changed() is emitted
 * whenever what the screens show may differ. The SpecialTimetable holds a reference to m_table2,
 * so it is created once in the constructor and survives every open and close.
 */
#include "special/OpenSpecialTimetable.h"

#include "core/AppContext.h"
#include "data/Records.h"
#include "data/Settings.h"
#include "data/Transaction.h"
#include "special/SpecialTimetableReader.h"

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

Table2Rec blankSpecialWeek()
{
    // Each slot's fixed flag becomes "0"; every other field keeps the default of a freshly
    // constructed record.
    Table2Rec rec;
    for (TableSlot &s : rec.slot)
        s.fixed = u"0"_s;
    return rec;
}

bool writeBlankWeeks(RecordFile &table2, QString *error)
{
    const Table2Rec blank = blankSpecialWeek();
    // Records are numbered 1..100, one per staff number. The first failed write stops the loop,
    // and the weeks before it stay blanked.
    for (int n = 1; n <= 100; ++n) {
        // The spare field is kept as it was.
        Table2Rec rec = blank;
        // The old record is read only for its spare field, before it is overwritten.
        rec.spare = table2.read<Table2Rec>(n).spare;
        if (!table2.write(n, rec, error))
            return false;
    }
    return true;
}

OpenSpecialTimetable::OpenSpecialTimetable(QObject *parent)
    : QObject(parent), m_timetable(std::make_shared<SpecialTimetable>(m_table2))
{
}

OpenSpecialTimetable::~OpenSpecialTimetable() = default;

OpenSpecialTimetable &OpenSpecialTimetable::of(AppContext &ctx)
{
    // Only a direct child of ctx counts, so a timetable parented elsewhere is not reused.
    if (auto *open = ctx.findChild<OpenSpecialTimetable *>(QString(), Qt::FindDirectChildrenOnly))
        return *open;
    // Owned by ctx through the Qt parent, so a second call finds it and it is freed with ctx.
    return *new OpenSpecialTimetable(&ctx);
}

bool OpenSpecialTimetable::open(const QString &folder, const QString &name, QString *error)
{
    // Closing first means a failed open never leaves the previous timetable's file or folder
    // behind.
    close();
    m_dir = withTrailingSlash(folder);
    m_name = name;
    m_corrections.clear();
    // Settings are read before the file; corrections were cleared so that only this read's
    // corrections remain.
    m_settings = readSpecialSettings(m_dir, &m_corrections);
    if (!reopen(error)) {
        // A second close() clears the folder and name set above, so a failure leaves nothing open.
        close();
        return false;
    }
    applySettings();
    emit changed();
    return true;
}

void OpenSpecialTimetable::close()
{
    // Taken before closing, so changed() fires only when something was really open.
    const bool wasOpen = isOpen();
    m_table2.close();
    m_dir.clear();
    m_name.clear();
    m_corrections.clear();
    // Settings go back to their defaults and are applied, so the timetable's periods and headings
    // match a closed state.
    m_settings = SpecialTimetableSettings{};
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
    // On a failed write the settings in memory stay as they were.
    if (!writeSpecialSettings(m_dir, s, error))
        return false;
    m_corrections.clear();
    // Read back, so stored fixes show at once: for example, a period count of 9 is shown as 4,
    // with its correction.
    m_settings = readSpecialSettings(m_dir, &m_corrections);
    applySettings();
    emit changed();
    return true;
}

bool OpenSpecialTimetable::reopen(QString *error)
{
    // Closed first, so every failure below leaves the file closed.
    m_table2.close();
    if (m_dir.isEmpty()) {
        if (error)
            *error = u"特編が開かれていません。"_s;
        return false;
    }
    const QString path = joinPath(m_dir, specialTimetableFileName());
    // A reader holds the file in memory; see openSpecialWeeksReadOnly.
    if (Transaction::isReadOnly(path))
        return openSpecialWeeksReadOnly(m_table2, path, error);
    // Opened at 812 bytes per record, one record per staff number.
    if (!m_table2.open(path, kSpecialRecordLength, error))
        return false;
    // A new, empty file gets all 100 blank weeks written.
    if (m_table2.byteSize() == 0)
        return writeBlankWeeks(m_table2, error);
    // 100 × 812 = 81200 bytes or more holds every teacher.
    if (m_table2.byteSize() >= qsizetype(100) * kSpecialRecordLength)
        return true;
    // A file cut short gets blank weeks for the teachers it lacks, written.
    const QByteArray all = paddedSpecialWeeks(m_table2.bytes());
    std::map<int, QByteArray> records;
    for (int n = int(m_table2.byteSize() / kSpecialRecordLength) + 1; n <= 100; ++n)
        records[n] = all.mid(qsizetype(n - 1) * kSpecialRecordLength, kSpecialRecordLength);
    return m_table2.writeRecords(records, error);
}

bool OpenSpecialTimetable::clearWeeks(QString *error)
{
    // When closed, it tries the stored folder again; with no folder it fails with the not-open
    // message.
    if (!isOpen() && !reopen(error))
        return false;
    return writeBlankWeeks(m_table2, error);
}

void OpenSpecialTimetable::applySettings()
{
    // shownPeriods() gives 0 periods to days beyond dayCount.
    m_timetable->setPeriodCounts(m_settings.shownPeriods());
    m_timetable->setDayHeadings(m_settings.dayHeadings());
}

} // namespace soranowa
