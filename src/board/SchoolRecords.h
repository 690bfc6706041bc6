#pragma once

#include "data/Records.h"

#include <QString>

#include <array>

namespace soranowa {

class AppContext;
class Store;
struct SystemSettings;

// One staff member as the timetable rules read it: the record, and the label each
// assignment's subject gets in a timetable slot.
struct StaffMember
{
    MasterRec rec;
    std::array<QString, 20> slotLabel; // subject cut to the 5 bytes of a slot's label

    // True when a slot label names assignment k's subject (whole, or cut to fit the slot).
    bool labelNames(int k, QStringView label) const
    {
        return label == rec.assign[k].subject || label == slotLabel[k];
    }
};

// Decoded staff (Master.Dat) and group (Tenkai.Dat) records of the open data folder, kept in
// step with the files: a record is decoded on first use and again after its file changed.
// The indexes Id and IdIndex are worked out from the file itself, so they are never stale.
// Reading fills the copies, so an object serves one thread at a time.
class SchoolRecords
{
public:
    explicit SchoolRecords(AppContext &ctx);

    AppContext &context() const { return m_ctx; }
    Store &store() const;
    const SystemSettings &settings() const;

    // Master.Dat record 1..100; any other number gives a blank record.
    const StaffMember &staff(int record) const;
    const MasterRec &master(int record) const { return staff(record).rec; }
    // Tenkai.Dat record 1..156; any other number gives a blank group.
    const TenkaiRec &group(int t) const;

    // Staff number of a Master.Dat record, 0 when the record is not in use.
    int Id(int record) const;
    // Master.Dat record of a staff number, 0 when no record has it (the last record wins).
    int IdIndex(int staffId) const;
    QString Name(int record) const { return master(record).name; }

    // Display name of a room: a special room 1..40 or a class's home room 101..315.
    QString roomName(int room) const;

    // Tells the board that the timetable changed behind its back (TableChanged := -1).
    void markTableChanged() const;

private:
    void syncMasters() const;
    void syncGroups() const;

    AppContext &m_ctx;
    mutable std::array<StaffMember, 101> m_staff;
    mutable std::array<bool, 101> m_staffValid{};
    mutable std::array<int, 101> m_id{};
    mutable std::array<int, 101> m_idIndex{};
    mutable quint64 m_masterGeneration = 0;
    mutable std::array<TenkaiRec, 157> m_groups;
    mutable std::array<bool, 157> m_groupValid{};
    mutable quint64 m_groupGeneration = 0;
};

} // namespace soranowa
