#include "special/OpenSpecialTimetable.h"

#include "core/AppContext.h"
#include "data/Settings.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

Table2Rec blankWeek()
{
    Table2Rec rec;
    for (TableSlot &s : rec.slot)
        s.fixed = u"0"_s;
    return rec;
}

} // namespace

bool initTable2(RecordFile &table2, QString *error)
{
    const Table2Rec blank = blankWeek();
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
    if (auto *open = ctx.findChild<OpenSpecialTimetable *>(QString(), Qt::FindDirectChildrenOnly))
        return *open;
    return *new OpenSpecialTimetable(&ctx);
}

bool OpenSpecialTimetable::open(const QString &folder, const QString &name, QString *error)
{
    close();
    m_dir = withTrailingSlash(folder);
    m_name = name;
    m_corrections.clear();
    m_settings = TokuIniRead(m_dir, &m_corrections);
    if (!Table2Open(error)) {
        close();
        return false;
    }
    applySettings();
    emit changed();
    return true;
}

void OpenSpecialTimetable::close()
{
    const bool wasOpen = isOpen();
    m_table2.close();
    m_dir.clear();
    m_name.clear();
    m_corrections.clear();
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
    if (!TokuIniWrite(m_dir, s, error))
        return false;
    m_corrections.clear();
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
    if (!m_table2.open(joinPath(m_dir, table2FileName()), kTable2Length, error))
        return false;
    if (m_table2.byteSize() == 0)
        return initTable2(m_table2, error);
    // A file cut short (an interrupted copy) gets blank weeks for the teachers it lacks;
    // the weeks it holds stay.
    const int whole = static_cast<int>(m_table2.byteSize() / kTable2Length);
    const Table2Rec blank = blankWeek();
    for (int n = whole + 1; n <= 100; ++n) {
        if (!m_table2.write(n, blank, error))
            return false;
    }
    return true;
}

bool OpenSpecialTimetable::Table2Init(QString *error)
{
    if (!isOpen() && !Table2Open(error))
        return false;
    return initTable2(m_table2, error);
}

void OpenSpecialTimetable::applySettings()
{
    m_timetable->setPeriodCounts(m_settings.shownPeriods());
    m_timetable->setDayHeadings(m_settings.dayHeadings());
}

} // namespace soranowa
