#pragma once

#include "board/CachedTimetable.h"

namespace soranowa {

class AppContext;
class Store;
struct SystemSettings;

// The regular weekly timetable: Table.Dat of the open data folder, Monday..Saturday with the
// periods of the settings.
class RegularTimetable : public CachedTimetable<49>
{
public:
    RegularTimetable(Store &store, const SystemSettings &settings);
    explicit RegularTimetable(AppContext &ctx);

    int dayCount() const override { return 6; }
    int periodCount(int day) const override;
    QString dayHeading(int day) const override;

protected:
    const RecordFile &file() const override;
    bool writeRecord(int staffId, const Rec &rec) override;
    bool writeRecords(const std::map<int, QByteArray> &records) override;

private:
    Store &m_store;
    const SystemSettings &m_settings;
};

} // namespace soranowa
