/*
 * Gives const, lazily filled views of staff records and tenkai groups from the store, loading each
 * record on its first request. The caches are checked against the file generation: the master
 * cache is dropped and the staff-number maps are rebuilt when the master file's generation
 * changes, and group entries are dropped when the tenkai file's generation changes. Each staff
 * entry also stores a slot label for each of its 20 assignments.
 */
#include "board/SchoolRecords.h"

#include "board/LessonCodes.h"
#include "core/AppContext.h"

namespace soranowa {

SchoolRecords::SchoolRecords(AppContext &ctx) : m_ctx(ctx) {}

Store &SchoolRecords::store() const
{
    return m_ctx.store;
}

const SystemSettings &SchoolRecords::settings() const
{
    return m_ctx.settings;
}

void SchoolRecords::syncMasters() const
{
    const RecordFile &file = m_ctx.store.masterFile();
    // Nothing is rebuilt while the generation equals the one seen at the last rebuild.
    if (file.generation() == m_masterGeneration)
        return;
    m_masterGeneration = file.generation();
    m_staffValid.fill(false);
    m_id.fill(0);
    m_idIndex.fill(0);
    // The staff number is the record's first field; reading it alone keeps this cheap.
    for (int r = 1; r <= 100; ++r) {
        const QByteArray bytes = file.readBytes(r);
        // The first two bytes are read as a little-endian signed 16-bit value, so bytes 05 00 give
        // 5. Values outside 1..100 leave m_id at 0, which means the record has no staff number. If
        // two records share a number, the later record wins in m_idIndex.
        const int id = static_cast<int16_t>(static_cast<uint8_t>(bytes[0]) |
                                            (static_cast<uint8_t>(bytes[1]) << 8));
        if (id >= 1 && id <= 100) {
            m_id[r] = id;
            m_idIndex[id] = r;
        }
    }
}

void SchoolRecords::syncGroups() const
{
    const quint64 generation = m_ctx.store.tenkaiFile().generation();
    if (generation != m_groupGeneration) {
        m_groupGeneration = generation;
        m_groupValid.fill(false);
    }
}

const StaffMember &SchoolRecords::staff(int record) const
{
    static const StaffMember blank;
    if (record < 1 || record > 100)
        return blank;
    // The sync runs before the validity check, so an entry loaded before a master change is never
    // returned.
    syncMasters();
    if (!m_staffValid[record]) {
        StaffMember &member = m_staff[record];
        member.rec = m_ctx.store.master(record);
        for (int k = 0; k < 20; ++k) {
            const QString &subject = member.rec.assign[k].subject;
            // An empty subject leaves the label empty and slotLabelOf is not called.
            member.slotLabel[k] = subject.isEmpty() ? QString() : slotLabelOf(subject);
        }
        m_staffValid[record] = true;
    }
    return m_staff[record];
}

const TenkaiRec &SchoolRecords::group(int t) const
{
    static const TenkaiRec blank;
    if (t < 1 || t > 156)
        return blank;
    syncGroups();
    if (!m_groupValid[t]) {
        m_groups[t] = m_ctx.store.tenkai(t);
        m_groupValid[t] = true;
    }
    return m_groups[t];
}

int SchoolRecords::Id(int record) const
{
    if (record < 1 || record > 100)
        return 0;
    syncMasters();
    return m_id[record];
}

int SchoolRecords::IdIndex(int staffId) const
{
    if (staffId < 1 || staffId > 100)
        return 0;
    syncMasters();
    return m_idIndex[staffId];
}

QString SchoolRecords::roomName(int room) const
{
    const SystemSettings &s = m_ctx.settings;
    if (room >= 1 && room < static_cast<int>(s.RoomName.size()) && !s.RoomName[room].isEmpty())
        return s.RoomName[room];
    // A room in 101..315 with no stored name is shown as hundreds and remainder, so 203 gives
    // "2-3".
    if (room >= 101 && room <= 315)
        return QString::number(room / 100) + u'-' + QString::number(room % 100);
    return {};
}

void SchoolRecords::markTableChanged() const
{
    m_ctx.TableChanged = -1;
}

} // namespace soranowa
