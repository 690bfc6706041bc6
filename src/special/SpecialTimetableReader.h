#pragma once

#include "data/RecordFile.h"
#include "special/SpecialTimetableSettings.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace soranowa {

class SpecialTimetable;

// A special timetable read from its folder without writing and without touching the one the
// screens have open: its settings and its weeks, a missing or short Table2.Dat reading as blank
// weeks. For those that only look (dated weeks, the web pages, calendar files).
class SpecialTimetableReader
{
public:
    explicit SpecialTimetableReader(const QString &folder);
    ~SpecialTimetableReader();
    SpecialTimetableReader(const SpecialTimetableReader &) = delete;
    SpecialTimetableReader &operator=(const SpecialTimetableReader &) = delete;

    // False, with error(), when Table2.Dat could not be read.
    bool isOpen() const { return m_file.isOpen(); }
    QString error() const { return m_error; }
    const SpecialTimetableSettings &settings() const { return m_settings; }
    // The weeks, with the settings' periods and day headings.
    const std::shared_ptr<SpecialTimetable> &timetable() const { return m_timetable; }

private:
    SpecialTimetableSettings m_settings;
    RecordFile m_file;
    std::shared_ptr<SpecialTimetable> m_timetable;
    QString m_error;
};

// The bytes of a Table2.Dat with blank weeks for the teachers it lacks; the weeks it holds
// stay, and so do the bytes of a week cut in the middle.
QByteArray paddedSpecialWeeks(const QByteArray &bytes);
// Opens Table2.Dat for reading only, in memory: a file cut short (an interrupted copy) gets
// blank weeks for the teachers it lacks, and a missing one blank weeks throughout.
bool openSpecialWeeksReadOnly(RecordFile &file, const QString &path, QString *error = nullptr);

} // namespace soranowa
