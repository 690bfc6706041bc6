/*
 * Prepares Table2.Dat content padded to 100 weeks and opens it in memory for reading only.
 * SpecialTimetableReader bundles the settings, that file and a SpecialTimetable over it, set up
 * with the same periods and headings that OpenSpecialTimetable applies.
 */
#include "special/SpecialTimetableReader.h"

#include "data/RecordCodec.h"
#include "data/Settings.h"
#include "special/OpenSpecialTimetable.h"
#include "special/SpecialTimetable.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

QByteArray paddedSpecialWeeks(const QByteArray &bytes)
{
    const QByteArray blank = encodeRecord(blankSpecialWeek());
    QByteArray out = bytes;
    // Example: 1000 bytes leave 188 bytes of a second record. Blank bytes from offset 188 (624
    // bytes) complete it to 1624, then whole blank weeks follow up to 81200.
    const qsizetype partial = out.size() % kSpecialRecordLength;
    if (partial > 0)
        out += blank.mid(partial);
    while (out.size() < qsizetype(100) * kSpecialRecordLength)
        out += blank;
    return out;
}

bool openSpecialWeeksReadOnly(RecordFile &file, const QString &path, QString *error)
{
    if (!file.open(path, kSpecialRecordLength, RecordFile::Mode::ReadOnly, error))
        return false;
    // The in-memory copy replaces what was read, carrying a read-only notice, so no write reaches
    // the disk.
    file.openInMemory(path, kSpecialRecordLength, paddedSpecialWeeks(file.bytes()),
                      u"読み取り専用で開いています"_s);
    return true;
}

SpecialTimetableReader::SpecialTimetableReader(const QString &folder)
    : m_settings(readSpecialSettings(withTrailingSlash(folder))),
      m_timetable(std::make_shared<SpecialTimetable>(m_file))
{
    // The result is not checked here; a failure shows through isOpen() and the message in m_error.
    openSpecialWeeksReadOnly(m_file, joinPath(folder, specialTimetableFileName()), &m_error);
    m_timetable->setPeriodCounts(m_settings.shownPeriods());
    m_timetable->setDayHeadings(m_settings.dayHeadings());
}

SpecialTimetableReader::~SpecialTimetableReader() = default;

} // namespace soranowa
