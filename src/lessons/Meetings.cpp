/*
 * Writes named items such as meetings, LHR and duty periods into staff week timetables, finds
 * periods when chosen staff are free, removes items again, and corrects subject labels in slots.
 * Staff are reached by Master.Dat record number 1..100, and Id(r) maps each record to the
 * timetable id used to read and write slots. Every changing method reads the current slots from
 * the TimetableSource and stages its edits in a WeekTransaction. It commits once and calls
 * markTableChanged only after a successful commit; a failed commit hands back tx.error() and a
 * failure value.
 */
#include "lessons/Meetings.h"

#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"
#include "board/WeekTransaction.h"
#include "core/AppContext.h"
#include "data/Settings.h"
#include "data/TextUtil.h"
#include "lessons/LessonFields.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

Meetings::Meetings(SchoolRecords &records) : m_records(records) {}

QList<int> Meetings::staffRecords() const
{
    QList<int> records;
    // Only records whose id is above 0 count as staff; the rest of the 100 records are skipped.
    for (int r = 1; r <= 100; ++r) {
        if (m_records.master(r).id > 0)
            records.append(r);
    }
    return records;
}

QStringList Meetings::itemNames() const
{
    // The order makes each name's index its item number: LHR at kLhr 0, the BunshouList duties
    // from 1, then 校運 and 拡指 straight after the list.
    QStringList names{u"LHR"_s};
    for (int i = 1; i <= kListSize; ++i)
        names.append(m_records.settings().BunshouList[i]);
    names.append(u"校運"_s);
    names.append(u"拡指"_s);
    return names;
}

QString Meetings::homeroomClass(int record) const
{
    const MasterRec &rec = m_records.master(record);
    // dutyCode 1..3 is used as the grade and the leading number of dutyRole as the class, so
    // dutyCode 2 with a dutyRole starting "3" gives "2-3"; anything else gives an empty string.
    const int classNo = LeadingNumber(rec.dutyRole);
    if (rec.dutyCode < 1 || rec.dutyCode > 3 || classNo <= 0)
        return {};
    return QString::number(rec.dutyCode) + u'-' + QString::number(classNo);
}

QList<int> Meetings::presetRecords(int item) const
{
    QList<int> ticked;
    for (int r : staffRecords()) {
        const MasterRec &rec = m_records.master(r);
        bool tick = false;
        // Any other item, such as kKakushi or kTyped, falls through all branches and ticks nobody.
        if (item == kLhr)
            tick = !homeroomClass(r).isEmpty();
        else if (item >= 1 && item <= kListSize)
            tick = rec.dutyCode == item;
        else if (item == kKouun)
            tick = rec.dutyRole.startsWith(u"部長"_s) || rec.dutyRole.startsWith(u"主任"_s);
        if (tick)
            ticked.append(r);
    }
    return ticked;
}

QStringList Meetings::freePeriods(const TimetableSource &timetable, const QString &name,
                                  const QList<int> &records, int maxBusy, QString *message) const
{
    if (name.trimmed().isEmpty()) {
        if (message)
            *message = u"会議等の名称を入力して下さい。"_s;
        return {};
    }
    if (records.isEmpty()) {
        if (message)
            *message = u"該当職員が誰も指定されていません。"_s;
        return {};
    }
    QStringList periods;
    // At most six days are searched even if the timetable has more, and each day uses its own
    // period count.
    for (int d = 1; d <= qMin(6, timetable.dayCount()); ++d) {
        for (int p = 1; p <= timetable.periodCount(d); ++p) {
            int busy = 0;
            for (int r : records) {
                // A slot counts as busy only when its label is non-empty, so a code without a
                // label does not block the period.
                if (!timetable.slot(m_records.Id(r), slotIndex(d, p)).label.isEmpty())
                    ++busy;
            }
            // With 5 records and maxBusy 1, a period where one of them is labelled is still
            // listed; maxBusy 0 lists only periods free for everyone.
            if (busy <= maxBusy)
                periods.append(timetable.dayHeading(d) + u' ' + QString::number(p));
        }
    }
    return periods;
}

bool Meetings::write(TimetableSource &timetable, const QString &name, bool isLhr, int slot,
                     const QList<int> &ticked, QString *message)
{
    auto fail = [&](const QString &text) {
        if (message)
            *message = text;
        return false;
    };
    const QString item = name.trimmed();
    if (item.isEmpty())
        return fail(u"会議等の名称を入力して下さい"_s);
    if (const QString p = fieldProblem(item, kMeetingNameBytes, u"会議等の名称"_s); !p.isEmpty())
        return fail(p);
    if (!timetable.validSlot(slot))
        return fail(u"曜日を指定して下さい"_s);
    if (ticked.isEmpty())
        return fail(u"書き込みをする職員を指定して下さい"_s);
    // Every ticked member is checked before the transaction opens, so a refusal leaves the
    // timetable untouched.
    for (int r : ticked) {
        const TableSlot current = timetable.slot(m_records.Id(r), slot);
        if (!current.label.isEmpty())
            return fail(u"この時間、"_s + m_records.Name(r) + u"は既に ["_s + current.label +
                        u"] が登録されています"_s);
    }
    WeekTransaction tx(timetable);
    int lessonsKept = 0;
    // The loop covers all staff and not only the ticked ones, because LHR also closes the periods
    // of everyone else.
    for (int r : staffRecords()) {
        const int id = m_records.Id(r);
        if (id < 1 || id > 100)
            continue;
        if (ticked.contains(r)) {
            TableSlot &s = tx.week(id).slot[slot];
            if (isLhr) {
                const QString homeroom = homeroomClass(r);
                // A ticked member without a class of their own sits the period out.
                s.code = homeroom.isEmpty() ? u"×"_s : homeroom;
                s.label = u"LHR"_s;
            } else {
                s.code = u"×"_s;
                s.label = item;
            }
        } else if (isLhr) {
            // Everybody else is closed for the school's LHR, except where a lesson already
            // stands: closing its code would leave its label behind without the lesson.
            if (isLessonCode(timetable.slot(id, slot).code)) {
                ++lessonsKept;
                continue;
            }
            tx.week(id).slot[slot].code = u"×"_s;
        }
    }
    if (!tx.commit())
        return fail(tx.error());
    m_records.markTableChanged();
    // On success the message is only a note, and it is cleared when no lesson was kept open.
    if (message)
        *message = lessonsKept > 0
                       ? u"授業が入っている %1 名の時間は閉じていません。"_s.arg(lessonsKept)
                       : QString();
    return true;
}

int Meetings::remove(TimetableSource &timetable, const QString &name, int item, int slot,
                     QString *error)
{
    const QString target = name.trimmed();
    if (target.isEmpty()) {
        if (error)
            *error = u"会議等の名称を入力して下さい"_s;
        return -1;
    }
    WeekTransaction tx(timetable);
    int emptied = 0;
    for (int id = 1; id <= 100; ++id) {
        const Week current = timetable.week(id);
        // With slot 0, every slot labelled with the name goes. Otherwise only `slot` is touched,
        // and there LHR also clears any "×" code, so the periods write closed for other staff
        // reopen. A typed name clears nothing at a given slot.
        auto removes = [&](int s) {
            const TableSlot &x = current.slot[s];
            if (slot == 0)
                return x.label == target;
            if (s != slot)
                return false;
            if (item == kLhr)
                return containsLhr(x.label) || x.code == u"×"_s;
            if (item == kTyped)
                return false;
            return x.label == target;
        };
        for (int s = 0; s < static_cast<int>(current.slot.size()); ++s) {
            // Slots that are already empty are not counted in the return value.
            if (!removes(s) || current.slot[s].isEmpty())
                continue;
            TableSlot &x = tx.week(id).slot[s];
            x.code.clear();
            x.label.clear();
            ++emptied;
        }
    }
    if (!tx.commit()) {
        if (error)
            *error = tx.error();
        return -1;
    }
    m_records.markTableChanged();
    return emptied;
}

QList<Meetings::Rename> Meetings::renameSingleClassLabels(TimetableSource &timetable,
                                                          QString *error)
{
    QList<Rename> renamed;
    WeekTransaction tx(timetable);
    for (int r = 1; r <= 100; ++r) {
        const MasterRec &rec = m_records.master(r);
        const int id = m_records.Id(r);
        if (id < 1 || id > 100 || rec.subjectCode <= 0)
            continue;
        const Week week = timetable.week(id);
        // k runs over 48 slots, eight periods for each of six days, and slot 0 is skipped; k = 11
        // gives day 2, period 3 in the Rename entry.
        for (int k = 1; k <= 48 && k < static_cast<int>(week.slot.size()); ++k) {
            const QString c = week.slot[k].code;
            const QString t = week.slot[k].label;
            // The label is padded with "/////" and cut to five columns, so "Eng" becomes "Eng//";
            // this is the form the entries are compared in.
            const QString p = LeftByte(QString(t + u"/////"_s), 5);
            if (c.isEmpty() || c == u"×"_s || p.contains(u"LHR"_s) || isGroupCode(c))
                continue;
            QString s;
            const TantouEntry *found = nullptr;
            // s collects the class code and padded subject of every entry for this single class,
            // and found keeps the last entry whose subject differs from p.
            for (const TantouEntry &e : rec.assign) {
                if (!isSingleClassCode(e.classCode) || e.classCode != c)
                    continue;
                s += e.classCode;
                if (!e.subject.isEmpty())
                    s += LeftByte(QString(e.subject + u"/////"_s), 5);
                if (e.subject != p)
                    found = &e;
            }
            // The slot is skipped when no entry differs, when an entry's padded subject already
            // matches the label, or when s is longer or shorter than c+p. That happens when
            // several entries match or the one entry has no subject.
            if (!found || s.contains(c + p) || ByteLen(s) != ByteLen(QString(c + p)))
                continue;
            tx.week(id).slot[k].label = slotLabelOf(found->subject);
            renamed.append({(k - 1) / 8 + 1, (k - 1) % 8 + 1, rec.name, c, p, found->subject});
        }
    }
    if (!tx.commit()) {
        if (error)
            *error = tx.error();
        return {};
    }
    if (!renamed.isEmpty())
        m_records.markTableChanged();
    return renamed;
}

QString groupRelabelMessage(int changed)
{
    // A count of 0 gets its own wording rather than "0 コマ修正".
    if (changed == 0)
        return u"同時展開コマの担当科目名はすべて正しく、修正はありませんでした。"_s;
    return u"同時展開コマの担当科目名を %1 コマ修正しました。"_s.arg(changed);
}

int Meetings::renameGroupLabels(TimetableSource &timetable, QString *error)
{
    WeekTransaction tx(timetable);
    int changed = 0;
    for (int r = 1; r <= 100; ++r) {
        const MasterRec &rec = m_records.master(r);
        const int id = m_records.Id(r);
        if (id < 1 || id > 100 || rec.subjectCode <= 0)
            continue;
        const Week week = timetable.week(id);
        for (int k = 1; k <= 48 && k < static_cast<int>(week.slot.size()); ++k) {
            const QString c = week.slot[k].code;
            QString label = week.slot[k].label;
            // Empty, closed, non-group and LHR slots are left as they are.
            if (c.isEmpty() || c == u"×"_s || !isGroupCode(c) || label == u"LHR"_s)
                continue;
            for (const TantouEntry &e : rec.assign) {
                if (e.classCode != c || !isGroupCode(e.classCode))
                    continue;
                // Each group entry for the code is checked against the label as already replaced,
                // so when several entries match, the last one's subject decides.
                if (!labelNamesSubject(label, e.subject))
                    label = slotLabelOf(e.subject);
            }
            // A slot is written and counted only when its final label differs from the stored one.
            if (label != week.slot[k].label) {
                tx.week(id).slot[k].label = label;
                ++changed;
            }
        }
    }
    if (!tx.commit()) {
        if (error)
            *error = tx.error();
        return -1;
    }
    if (changed > 0)
        m_records.markTableChanged();
    return changed;
}

} // namespace soranowa
