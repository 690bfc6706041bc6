#pragma once

// The special timetable that is open: its folder, its settings and its Table2.Dat.

#include "data/RecordFile.h"
#include "special/SpecialTimetable.h"
#include "special/SpecialTimetableSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace soranowa {

class AppContext;

// A Table2.Dat record: one teacher's ten days of eight periods.
inline constexpr int kSpecialRecordLength = 812;

// The special timetable that is open: its folder, its settings and its Table2.Dat. One per
// run, kept beside the context, so that the board, the import, the events, the
// personal timetable and the views all work on the same one.
class OpenSpecialTimetable : public QObject
{
    Q_OBJECT

public:
    explicit OpenSpecialTimetable(QObject *parent = nullptr);
    ~OpenSpecialTimetable() override;

    // The one of this context, created on first use.
    static OpenSpecialTimetable &of(AppContext &ctx);

    // Opens the special timetable in `folder`: its settings, then its Table2.Dat. `name` is
    // what captions show. False with a message, leaving nothing open, when Table2.Dat cannot
    // be used. What the settings reader corrected is in corrections().
    bool open(const QString &folder, const QString &name, QString *error = nullptr);
    void close();
    bool isOpen() const { return m_table2.isOpen(); }

    QString name() const { return m_name; }
    QString folder() const { return m_dir; }
    // The name followed by "特別編成時間割".
    QString caption() const;
    const SpecialTimetableSettings &settings() const { return m_settings; }
    QStringList corrections() const { return m_corrections; }

    // "更新": writes the settings file, then reads it back so that what is shown is what is
    // stored. False with a message when the file could not be written.
    bool saveSettings(const SpecialTimetableSettings &s, QString *error = nullptr);

    // (Re)opens Table2.Dat of the folder; an empty file is initialised, a short one gets
    // blank weeks for the missing teachers.
    bool reopen(QString *error = nullptr);
    // Every slot of weeks 1..100 blank (データの初期化).
    bool clearWeeks(QString *error = nullptr);

    // Table2.Dat.
    RecordFile &file() { return m_table2; }
    // The open special timetable as the board, the rules and the views read it.
    SpecialTimetable &timetable() { return *m_timetable; }
    // The same, for screens that may outlive this special timetable being open: a closed
    // one reads as blank weeks.
    std::shared_ptr<SpecialTimetable> sharedTimetable() const { return m_timetable; }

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
    std::shared_ptr<SpecialTimetable> m_timetable;
};

// A blank week of a special timetable.
Table2Rec blankSpecialWeek();
// Weeks 1..100 of any Table2.Dat written blank; each keeps its spare field.
bool writeBlankWeeks(RecordFile &table2, QString *error = nullptr);

} // namespace soranowa
