#pragma once

#include "board/TimetableSource.h"
#include "data/RecordFile.h"

#include <array>

namespace soranowa {

// A timetable file read through decoded copies of its records. Decoding a week is far
// slower than the rules that read it, so each record is decoded once and kept until the
// file changes; writes made through this object keep the other copies. Reading fills the
// copies, so an object serves one thread at a time.
template <int SlotCount> class CachedTimetable : public TimetableSource
{
public:
    using Rec = TimetableRec<SlotCount>;

    Week week(int staffId) const override
    {
        if (!validStaff(staffId))
            return toWeek(Rec{});
        return cached(staffId);
    }

    TableSlot slot(int staffId, int s) const override
    {
        if (!validStaff(staffId) || s < 1 || s >= SlotCount)
            return {};
        return cached(staffId).slot[s];
    }

    bool writeWeek(int staffId, const Week &week) override
    {
        if (!validStaff(staffId)) {
            m_lastError = QStringLiteral("職員番号 %1 の時間割はありません。").arg(staffId);
            return false;
        }
        syncWithFile();
        if (!writeRecord(staffId, fromWeek<SlotCount>(week)))
            return false;
        // Only this record changed; it is decoded again on its next read.
        m_valid[staffId] = false;
        m_seenGeneration = file().generation();
        return true;
    }

    bool writeWeeks(const std::map<int, Week> &weeks) override
    {
        std::map<int, QByteArray> records;
        for (const auto &[staffId, week] : weeks) {
            if (!validStaff(staffId)) {
                m_lastError = QStringLiteral("職員番号 %1 の時間割はありません。").arg(staffId);
                return false;
            }
            records[staffId] =
                encodeRecordOver(fromWeek<SlotCount>(week), file().readBytes(staffId));
        }
        syncWithFile();
        const bool ok = writeRecords(records);
        // On failure the file may have been read again: every copy is checked on its next read.
        for (const auto &entry : weeks)
            m_valid[entry.first] = false;
        if (ok)
            m_seenGeneration = file().generation();
        return ok;
    }

    QString lastError() const override { return m_lastError; }

protected:
    virtual const RecordFile &file() const = 0;
    virtual bool writeRecord(int staffId, const Rec &rec) = 0;
    // Encoded records by staff number, all or nothing.
    virtual bool writeRecords(const std::map<int, QByteArray> &records) = 0;

    mutable QString m_lastError;

private:
    static bool validStaff(int staffId) { return staffId >= 1 && staffId <= 100; }

    void syncWithFile() const
    {
        const quint64 generation = file().generation();
        if (generation != m_seenGeneration) {
            m_valid.fill(false);
            m_seenGeneration = generation;
        }
    }

    const Week &cached(int staffId) const
    {
        syncWithFile();
        if (!m_valid[staffId]) {
            m_weeks[staffId] = toWeek(file().template read<Rec>(staffId));
            m_valid[staffId] = true;
        }
        return m_weeks[staffId];
    }

    mutable std::array<Week, 101> m_weeks;
    mutable std::array<bool, 101> m_valid{};
    mutable quint64 m_seenGeneration = 0;
};

} // namespace soranowa
