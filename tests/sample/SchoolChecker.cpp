/*
 * Loads a generated sample school from its data files and a separate planted-week file, then
 * checks it against its own rules without running the generator. loadSchool reads fixed-length
 * records through readRecords and keys groups, Table.Dat and the planted week by 1-based record
 * position. checkSchool then walks, in order: settings and staff; groups against staff lesson
 * entries; each of the 48 slots for clashes; weekly counts and pairs; per-day rules; fixed groups;
 * and finally the LHR slot and what Table.Dat holds before the maker. Slots run eight per day, so
 * slot = (day - 1) * 8 + period. Each finding becomes one text line, and the list returns early
 * only when no LHR is found.
 */
#include "sample/SchoolChecker.h"

#include "data/RecordCodec.h"
#include "data/TextFiles.h"
#include "data/TextUtil.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::test {

namespace {

// Cuts the bytes into consecutive chunks of length bytes and decodes each one as a Rec. A trailing
// short chunk is still decoded, so 1000 bytes with length 492 yield three records, the last from
// 16 bytes. An empty byte array gives no records.
template <typename Rec> std::vector<Rec> readRecords(const QString &path, int length)
{
    const QByteArray bytes = fileBytes(path);
    std::vector<Rec> records;
    for (qsizetype offset = 0; offset < bytes.size(); offset += length)
        records.push_back(decodeRecord<Rec>(
            QByteArrayView(bytes).sliced(offset, qMin<qsizetype>(length, bytes.size() - offset))));
    return records;
}

QString slotName(int s)
{
    // The day is character (s - 1) / 8 of the six-character day string and the period is (s - 1) %
    // 8 + 1, so slot 10 gives the second day character followed by 2.
    return QString(u"月火水木金土"_s[(s - 1) / 8]) + QString::number((s - 1) % 8 + 1);
}

// Group records come 52 to a grade. Within a grade, the first 26 get letters A to Z and the next
// 26 get the same letters after #. Record 27 gives 1-#A and record 53 gives 2-A.
QString groupCodeOf(int recordNumber)
{
    const int grade = (recordNumber - 1) / 52 + 1;
    const int j = (recordNumber - 1) % 52 + 1;
    return QString::number(grade) + u'-' + (j > 26 ? u"#"_s : QString()) +
           QChar(u'A' + (j - 1) % 26);
}

// "g-c" with a grade digit and a class number, or nothing.
bool parseClass(const QString &code, int *grade, int *classNo)
{
    // Accepts only a grade digit 1 to 3, a hyphen and a positive number, so 1-3 yields grade 1,
    // class 3. A group code such as 1-#A fails toInt and returns false, which is how the checks
    // tell single-class lessons from group lessons.
    if (code.size() < 3 || code[1] != u'-' || code[0] < u'1' || code[0] > u'3')
        return false;
    bool ok = false;
    const int n = code.mid(2).toInt(&ok);
    if (!ok || n < 1)
        return false;
    *grade = code[0].unicode() - u'0';
    *classNo = n;
    return true;
}

QString labelOf(const QString &subject)
{
    // Slot labels in the planted week are matched against this form of an entry's subject: cut by
    // LeftByte to 5, then passed through CleanStr.
    return CleanStr(LeftByte(subject, 5));
}

bool isHalfWidthKana(const QString &text)
{
    // Spaces pass, and any other character outside U+FF61 to U+FF9F fails. An empty text returns
    // true, so the caller tests emptiness separately.
    for (const QChar c : text) {
        if (c != u' ' && (c.unicode() < 0xFF61 || c.unicode() > 0xFF9F))
            return false;
    }
    return true;
}

} // namespace

LoadedSchool loadSchool(const QString &progDir, const QString &solutionPath)
{
    LoadedSchool school;
    // Settings are read first because DataDir, where every record file below lives, comes from
    // them.
    IniRead(school.settings, progDir);
    const QString data = school.settings.DataDir;
    // Master.Dat is read in 740-byte records and only those with inUse() are kept, in file order,
    // so a staff index is not a record number.
    for (const MasterRec &rec : readRecords<MasterRec>(joinPath(data, u"Master.Dat"_s), 740)) {
        if (rec.inUse())
            school.staff.push_back(rec);
    }
    const auto groups = readRecords<TenkaiRec>(joinPath(data, u"Tenkai.Dat"_s), 300);
    // Keys are the 1-based record number so groupCodeOf can rebuild each group's code. Records
    // with no periods are dropped but their numbers stay unused.
    for (int n = 1; n <= static_cast<int>(groups.size()); ++n) {
        if (groups[n - 1].periods > 0)
            school.groups[n] = groups[n - 1];
    }
    const auto table = readRecords<TableRec>(joinPath(data, u"Table.Dat"_s), 492);
    // Table.Dat and the planted week are keyed by record position, while checkSchool looks them up
    // by staff number, so record n has to belong to staff number n.
    for (int n = 1; n <= static_cast<int>(table.size()); ++n)
        school.table[n] = table[n - 1];
    const auto solution = readRecords<TableRec>(solutionPath, 492);
    for (int n = 1; n <= static_cast<int>(solution.size()); ++n)
        school.solution[n] = solution[n - 1];
    for (const QString &club : BukatsuRead(progDir)) {
        if (!club.isEmpty())
            school.clubs << club;
    }
    const QFileInfo kantoku(joinPath(data, u"Kantoku.Dat"_s));
    // -1 separates a missing Kantoku.Dat from an empty one; checkSchool accepts only size 0.
    school.kantokuSize = kantoku.exists() ? kantoku.size() : -1;
    return school;
}

QStringList checkSchool(const LoadedSchool &school)
{
    QStringList problems;
    const SystemSettings &s = school.settings;
    auto problem = [&problems](const QString &text) { problems << text; };

    // ---- settings and staff ----
    const int n = s.ClassCount[1];
    // All three grades must have as many classes as grade 1, because n then serves as the class
    // count for every grade.
    if (s.ClassCount[2] != n || s.ClassCount[3] != n)
        problem(u"grades of different sizes"_s);
    // week collects the usable weekday slots; day 1 with 6 periods adds slots 1 to 6 and day 2
    // adds 9 to 14. It is used later to find a lecturer's closed period.
    std::vector<int> week;
    for (int d = 1; d <= 6; ++d) {
        if (d <= 5 && (s.PeriodCount[d] < 6 || s.PeriodCount[d] > 7))
            problem(u"weekday %1 has %2 periods"_s.arg(d).arg(s.PeriodCount[d]));
        if (d == 6 && s.PeriodCount[6] != 0)
            problem(u"Saturday has periods"_s);
        // The d <= 5 term keeps day 6 out of week even when it has periods, which is reported just
        // above.
        for (int p = 1; p <= s.PeriodCount[d] && d <= 5; ++p)
            week.push_back((d - 1) * 8 + p);
    }
    if (s.TeacherCount != static_cast<int>(school.staff.size()))
        problem(u"TeacherCount %1 for %2 staff"_s.arg(s.TeacherCount).arg(school.staff.size()));
    if (s.ShokumeiList[8] != u"時間講師"_s)
        problem(u"job 8 is not the part-time lecturer"_s);
    if (school.staff.size() > 100)
        problem(u"more than 100 staff"_s);
    if (school.kantokuSize != 0)
        problem(u"Kantoku.Dat missing or not empty"_s);
    if (school.clubs.size() < 20 || school.clubs.size() > 30)
        problem(u"%1 clubs"_s.arg(school.clubs.size()));

    // byId points into school.staff, which is borrowed for the whole call. With a duplicate staff
    // number, the later record replaces the earlier one after the report.
    std::map<int, const MasterRec *> byId;
    std::set<QString> names;
    std::map<int, int> advisors;
    for (const MasterRec &rec : school.staff) {
        if (byId.count(rec.id))
            problem(u"staff number %1 twice"_s.arg(rec.id));
        byId[rec.id] = &rec;
        if (rec.name.isEmpty() || !names.insert(rec.name).second)
            problem(u"name '%1' empty or twice"_s.arg(rec.name));
        if (rec.kana.isEmpty() || !isHalfWidthKana(rec.kana))
            problem(u"reading of %1 is '%2'"_s.arg(rec.name, rec.kana));
        if (rec.jobCode < 1 || rec.jobCode > 10)
            problem(u"%1 has job %2"_s.arg(rec.name).arg(rec.jobCode));
        for (int k = 1; k <= 3; ++k) {
            // Each staff member has three club slots, where 0 means none. A number counts toward a
            // club's advisors only if it lies within the club list, and each club allows at most
            // four advisors below.
            if (rec.attr[k] < 0 || rec.attr[k] > school.clubs.size())
                problem(u"%1 advises club %2"_s.arg(rec.name).arg(rec.attr[k]));
            else if (rec.attr[k] > 0)
                ++advisors[rec.attr[k]];
        }
    }
    for (const auto &[club, count] : advisors) {
        if (count > 4)
            problem(u"club %1 has %2 advisors"_s.arg(club).arg(count));
    }

    // ---- groups against the teachers' lesson entries ----
    std::map<QString, int> groupByCode;
    for (const auto &entry : school.groups) {
        // Named, not bound: a lambda below uses the group, which clang 14 cannot capture.
        const int number = entry.first;
        const auto &g = entry.second;
        const QString code = groupCodeOf(number);
        groupByCode[code] = number;
        if (g.periods > 9)
            problem(code + u" has %1 lessons"_s.arg(g.periods));
        // Flag index 0 and any index above n name classes that do not exist.
        for (int c = 0; c < 15; ++c) {
            if (g.classFlags[c] && (c < 1 || c > n))
                problem(code + u" takes class %1"_s.arg(c));
        }
        for (int k = 0; k < 15; ++k) {
            if (g.teacher[k] == 0)
                continue;
            if (!byId.count(g.teacher[k])) {
                problem(code + u" names staff number %1"_s.arg(g.teacher[k]));
                continue;
            }
            const MasterRec &t = *byId[g.teacher[k]];
            // The teacher must carry an entry equal in class code, subject, weekly periods, room
            // and the consecutive flag. An unknown staff number was reported above and skipped.
            const bool entered =
                std::any_of(t.assign.begin(), t.assign.end(), [&](const TantouEntry &e) {
                    return e.classCode == code && e.subject == g.subject[k] &&
                           e.periods == g.periods && e.room == g.room[k] &&
                           e.consecutive == g.consecutive;
                });
            if (!entered)
                problem(code + u": %1 has no matching lesson entry"_s.arg(t.name));
        }
    }

    // ---- the planted week, slot by slot ----
    std::map<std::pair<int, int>, int> singleCount; // (staff number, entry) -> lessons planted
    std::map<QString, std::vector<int>> groupSlots;
    std::map<std::pair<int, int>, std::vector<int>> entrySlots;
    int lhrSlot = 0;
    // Each slot gets fresh clash counters. A slot is usable only on days 1 to 5 up to that day's
    // period count, so day 1 with 6 periods makes slots 7 and 8 unusable.
    for (int slot = 1; slot <= 48; ++slot) {
        const int d = (slot - 1) / 8 + 1;
        const int p = (slot - 1) % 8 + 1;
        const bool usable = d <= 5 && p <= s.PeriodCount[d];
        std::map<std::pair<int, int>, int> classBusy;
        std::map<int, int> roomBusy;
        std::map<QString, std::set<int>> groupTeachers;
        for (const auto &[id, week2] : school.solution) {
            const TableSlot &ts = week2.slot[slot];
            if (ts.isEmpty())
                continue;
            if (!usable) {
                problem(u"%1 has something at %2 outside the week"_s.arg(id).arg(slot));
                continue;
            }
            if (!byId.count(id)) {
                problem(u"timetable of unknown staff number %1"_s.arg(id));
                continue;
            }
            const MasterRec &t = *byId[id];
            if (ts.label.contains(u"LHR"_s)) {
                // Only one slot across all staff may carry an LHR label; the first one found is
                // remembered and any other is reported.
                if (lhrSlot && lhrSlot != slot)
                    problem(u"LHR at %1 and %2"_s.arg(slotName(lhrSlot), slotName(slot)));
                lhrSlot = slot;
            }
            // A cell whose code contains × stays out of the class and room counts.
            if (ts.code.contains(u"×"_s))
                continue;
            int g = 0;
            int c = 0;
            if (parseClass(ts.code, &g, &c)) {
                if (c > n)
                    problem(u"%1 teaches missing class %2"_s.arg(t.name, ts.code));
                // The class is counted busy before the LHR exit, so an LHR cell also clashes with
                // a second lesson for that class in the slot.
                ++classBusy[{g, c}];
                if (ts.label == u"LHR"_s)
                    continue;
                int entry = -1;
                // Scans all 20 entries without stopping, so the last entry with the same class
                // code and label wins. The counts gathered here feed the weekly total and pair
                // checks later.
                for (int k = 0; k < 20; ++k) {
                    const TantouEntry &e = t.assign[k];
                    if (e.classCode == ts.code && labelOf(e.subject) == ts.label)
                        entry = k;
                }
                if (entry < 0) {
                    problem(u"%1 at %2: %3/%4 is no lesson of theirs"_s.arg(t.name, slotName(slot),
                                                                            ts.code, ts.label));
                    continue;
                }
                ++singleCount[{id, entry}];
                entrySlots[{id, entry}].push_back(slot);
                if (t.assign[entry].room > 0)
                    ++roomBusy[t.assign[entry].room];
            } else if (groupByCode.count(ts.code)) {
                // Group cells are only gathered here; whether all of a group's teachers are
                // present is judged once every staff member has been seen for this slot.
                groupTeachers[ts.code].insert(id);
            } else {
                problem(u"%1 at %2: unknown code '%3'"_s.arg(t.name, slotName(slot), ts.code));
            }
        }
        for (const auto &[code, teachers] : groupTeachers) {
            // at() finds the group because groupByCode was built from school.groups. The teachers
            // present must equal the group's full teacher set, so a group seen in only one of its
            // two teachers' weeks is reported. Each group room and flagged class is counted once
            // per slot, which makes a group clash with a single lesson in the same room or class.
            const TenkaiRec &g = school.groups.at(groupByCode[code]);
            std::set<int> expected;
            for (int k = 0; k < 15; ++k) {
                if (g.teacher[k] > 0) {
                    expected.insert(g.teacher[k]);
                    if (g.room[k] > 0)
                        ++roomBusy[g.room[k]];
                }
            }
            if (teachers != expected)
                problem(code + u" at %1 without all of its teachers"_s.arg(slotName(slot)));
            for (int c = 1; c <= 12; ++c) {
                if (g.classFlags[c])
                    ++classBusy[{g.grade, c}];
            }
            groupSlots[code].push_back(slot);
        }
        for (const auto &[cls, count] : classBusy) {
            if (count > 1)
                problem(u"class %1-%2 twice at %3"_s.arg(cls.first)
                            .arg(cls.second)
                            .arg(slotName(slot)));
        }
        for (const auto &[room, count] : roomBusy) {
            if (count > 1)
                problem(u"room %1 twice at %2"_s.arg(room).arg(slotName(slot)));
        }
        // Every class is busy in every period of the week.
        for (int g = 1; usable && g <= 3; ++g) {
            for (int c = 1; c <= n; ++c) {
                if (!classBusy.count({g, c}))
                    problem(u"class %1-%2 free at %3"_s.arg(g).arg(c).arg(slotName(slot)));
            }
        }
    }

    // ---- weekly counts, pairs and loads ----
    bool lecturerGroup = false;
    bool consecutiveSingle = false;
    bool lecturerClosed = false;
    int lecturers = 0;
    for (const MasterRec &t : school.staff) {
        int load = 0;
        for (int k = 0; k < 20; ++k) {
            const TantouEntry &e = t.assign[k];
            if (e.isFree())
                continue;
            load += e.periods;
            int g = 0;
            int c = 0;
            if (parseClass(e.classCode, &g, &c)) {
                // Every single-class entry must be planted exactly its weekly periods; operator[]
                // yields 0 for an entry never seen.
                if (singleCount[{t.id, k}] != e.periods)
                    problem(
                        u"%1 %2 %3: %4 lessons planted for %5"_s.arg(t.name, e.classCode, e.subject)
                            .arg(singleCount[{t.id, k}])
                            .arg(e.periods));
                // A lesson room is either a named special room 1 to 40 or the class's home room
                // written as grade * 100 + class, so class 1-3 uses 103.
                const bool roomOk =
                    (e.room >= 1 && e.room <= 40 && !s.RoomName[e.room].isEmpty()) ||
                    e.room == g * 100 + c;
                if (!roomOk)
                    problem(u"%1 %2 in room %3"_s.arg(t.name, e.classCode).arg(e.room));
                if (e.consecutive == 1) {
                    consecutiveSingle = true;
                    // Sorted slots are taken two at a time, and each pair must be adjacent and on
                    // one day. Slots 3 and 4 pass; 8 and 9 fail, since they are day 1 period 8 and
                    // day 2 period 1.
                    std::vector<int> planted = entrySlots[{t.id, k}];
                    std::sort(planted.begin(), planted.end());
                    for (std::size_t i = 0; i + 1 < planted.size(); i += 2) {
                        if (planted[i + 1] != planted[i] + 1 ||
                            (planted[i] - 1) / 8 != (planted[i + 1] - 1) / 8)
                            problem(u"%1 %2 not in pairs"_s.arg(t.name, e.classCode));
                    }
                    if (planted.size() % 2)
                        problem(u"%1 %2 has an odd consecutive count"_s.arg(t.name, e.classCode));
                }
            } else if (!groupByCode.count(e.classCode)) {
                problem(u"%1 has an entry for unknown group %2"_s.arg(t.name, e.classCode));
            } else {
                const TenkaiRec &g = school.groups.at(groupByCode[e.classCode]);
                // A group entry also requires the staff member's number among the group's
                // teachers.
                if (std::find(g.teacher.begin(), g.teacher.end(), t.id) == g.teacher.end())
                    problem(u"%1 has %2 but is not among its teachers"_s.arg(t.name, e.classCode));
                if (t.jobCode == 8)
                    lecturerGroup = true;
            }
        }
        // Jobs 4 and 7 must teach 12 to 20 lessons a week once they have any load; a load of 0 is
        // left alone.
        const bool fullTime = t.jobCode == 4 || t.jobCode == 7;
        if (fullTime && load > 0 && (load < 12 || load > 20))
            problem(u"%1 teaches %2 lessons a week"_s.arg(t.name).arg(load));
        if (t.jobCode == 8) {
            ++lecturers;
            if (load < 1 || load > 16)
                problem(u"lecturer %1 teaches %2 lessons"_s.arg(t.name).arg(load));
            // lecturerClosed becomes true only when some usable weekday slot in a lecturer's
            // Table.Dat holds code × with an empty label.
            const TableRec &week2 = school.table.at(t.id);
            for (int slot : week)
                lecturerClosed = lecturerClosed || (week2.slot[slot].code == u"×"_s &&
                                                    week2.slot[slot].label.isEmpty());
        }
    }
    // ---- the maker's day rules: the planted week must be one the maker may produce ----
    auto dayOfSlot = [](int slot) { return (slot - 1) / 8 + 1; };
    // Group lessons add one per named teacher for each planted slot. Empty teacher entries add 0
    // under key 0.
    std::map<int, std::map<int, int>> lessonsADay; // staff number -> day -> lessons
    for (const auto &[code, times] : groupSlots) {
        const TenkaiRec &g = school.groups.at(groupByCode[code]);
        for (int k = 0; k < 15; ++k) {
            for (int slot : times)
                lessonsADay[g.teacher[k]][dayOfSlot(slot)] += g.teacher[k] > 0 ? 1 : 0;
        }
    }
    for (const MasterRec &t : school.staff) {
        // (class code) -> starts a week, and the days with a start
        std::map<QString, int> starts;
        std::map<QString, std::map<int, int>> startsADay;
        for (int k = 0; k < 20; ++k) {
            const TantouEntry &e = t.assign[k];
            int g = 0;
            int c = 0;
            if (e.isFree() || !parseClass(e.classCode, &g, &c))
                continue;
            std::vector<int> planted = entrySlots[{t.id, k}];
            std::sort(planted.begin(), planted.end());
            // A start is where a lesson begins: a consecutive entry with 4 periods has 2 starts,
            // while a plain entry with 3 has 3. Counts are keyed by class code only, so two
            // subjects in one class add together.
            starts[e.classCode] += e.consecutive == 1 ? e.periods / 2 : e.periods;
            for (std::size_t i = 0; i < planted.size(); ++i) {
                ++lessonsADay[t.id][dayOfSlot(planted[i])];
                // Every planted slot counts toward the day's lessons. For consecutive entries,
                // only even positions in the sorted list, the first of each pair, count as starts.
                if (e.consecutive != 1 || i % 2 == 0)
                    ++startsADay[e.classCode][dayOfSlot(planted[i])];
            }
            // Two separate weekly lessons must be 2 or 3 days apart, at different periods, and not
            // both after period 5. Slots 1 and 18 are day 1 period 1 and day 3 period 2, so they
            // pass; slots 1 and 9 are only one day apart and fail.
            if (e.periods == 2 && e.consecutive != 1 && planted.size() == 2) {
                const int apart = dayOfSlot(planted[1]) - dayOfSlot(planted[0]);
                const int p0 = (planted[0] - 1) % 8 + 1;
                const int p1 = (planted[1] - 1) % 8 + 1;
                if (apart < 2 || apart > 3 || p0 == p1 || (p0 > 5 && p1 > 5))
                    problem(u"%1 %2 %3: two lessons at %4 and %5"_s.arg(
                        t.name, e.classCode, e.subject, slotName(planted[0]),
                        slotName(planted[1])));
            }
        }
        for (const auto &[code, days] : startsADay) {
            for (const auto &[day, count] : days) {
                // More than one start of a class on one day is allowed only when that class has
                // more than 5 starts a week.
                if (count > 1 && starts[code] <= 5)
                    problem(u"%1 teaches %2 twice on day %3"_s.arg(t.name, code).arg(day));
            }
        }
        for (const auto &[day, count] : lessonsADay[t.id]) {
            // Singles and group lessons together may not exceed 5 on any day.
            if (count > 5)
                problem(u"%1 has %2 lessons on day %3"_s.arg(t.name).arg(count).arg(day));
        }
    }

    bool fixedGroup = false;
    bool consecutiveGroup = false;
    for (const auto &[code, number] : groupByCode) {
        const TenkaiRec &g = school.groups.at(number);
        // groupSlots was filled in slot order, so planted is already ascending for the pair and
        // fixed-slot comparisons.
        std::vector<int> planted = groupSlots[code];
        if (static_cast<int>(planted.size()) != g.periods)
            problem(code + u": %1 lessons planted for %2"_s.arg(planted.size()).arg(g.periods));
        if (g.consecutive == 1) {
            consecutiveGroup = true;
            for (std::size_t i = 0; i + 1 < planted.size(); i += 2) {
                if (planted[i + 1] != planted[i] + 1 ||
                    (planted[i] - 1) / 8 != (planted[i + 1] - 1) / 8)
                    problem(code + u" not in pairs"_s);
            }
        }
        // A first placeDay of 0 or more marks a fixed group. Day and period are 0-based here:
        // placeDay 1 with placePeriod 2 gives 1 * 8 + 2 + 1 = 11, day 2 period 3.
        if (g.placeDay[0] >= 0) {
            fixedGroup = true;
            std::vector<int> fixed;
            for (int m = 0; m < g.periods; ++m) {
                if (g.placeDay[m] < 0 || g.placePeriod[m] < 0)
                    problem(code + u": lesson %1 not fixed"_s.arg(m + 1));
                fixed.push_back(g.placeDay[m] * 8 + g.placePeriod[m] + 1);
            }
            std::sort(fixed.begin(), fixed.end());
            if (fixed != planted)
                problem(code + u" is not at its fixed planted"_s);
            // The fixed lessons are already in the timetable before the maker runs.
            for (int k = 0; k < 15; ++k) {
                for (int slot : fixed) {
                    // Each teacher's Table.Dat must carry the group code at every fixed slot. at()
                    // throws std::out_of_range when a group teacher has no Table.Dat record.
                    if (g.teacher[k] > 0 && school.table.at(g.teacher[k]).slot[slot].code != code)
                        problem(code + u" missing from Table.Dat of %1"_s.arg(g.teacher[k]));
                }
            }
        }
    }
    // The sample must include each special case at least once: a lecturer, a lecturer in a group,
    // a closed lecturer period, a fixed group, a consecutive group and a consecutive single
    // lesson.
    if (!lecturers || !lecturerGroup || !lecturerClosed)
        problem(u"no lecturer, lecturer group or closed period of a lecturer"_s);
    if (!fixedGroup || !consecutiveGroup || !consecutiveSingle)
        problem(u"no fixed group, consecutive group or consecutive single lesson"_s);

    // ---- LHR and what Table.Dat holds before the maker ----
    if (!lhrSlot) {
        // Without an LHR slot, the checks below have nothing to compare against.
        problem(u"no LHR"_s);
        return problems;
    }
    std::map<std::pair<int, int>, int> homerooms;
    for (const MasterRec &t : school.staff) {
        const TableSlot &lhr = school.table.at(t.id).slot[lhrSlot];
        // A homeroom teacher has grade 1 to 3 in dutyCode and a class number leading dutyRole.
        // Their Table.Dat must show that class at the LHR: dutyCode 2 with class 4 gives 2-4.
        // Everyone else must show ×, always with the label LHR.
        const int classNo = LeadingNumber(t.dutyRole);
        const bool homeroom = t.dutyCode >= 1 && t.dutyCode <= 3 && classNo > 0;
        const QString expected = homeroom ? u"%1-%2"_s.arg(t.dutyCode).arg(classNo) : u"×"_s;
        if (lhr.code != expected || lhr.label != u"LHR"_s)
            problem(u"%1 has '%2/%3' at the LHR"_s.arg(t.name, lhr.code, lhr.label));
        if (homeroom)
            ++homerooms[{t.dutyCode, classNo}];
    }
    for (int g = 1; g <= 3; ++g) {
        for (int c = 1; c <= n; ++c) {
            // Each class 1 to n of every grade needs exactly one homeroom teacher; a class with
            // none reads 0 through operator[].
            if (homerooms[{g, c}] != 1)
                problem(
                    u"class %1-%2 has %3 homeroom teachers"_s.arg(g).arg(c).arg(homerooms[{g, c}]));
        }
    }
    for (const auto &[id, before] : school.table) {
        if (!school.solution.count(id)) {
            problem(u"no planted week for %1"_s.arg(id));
            continue;
        }
        // Any cell already filled in Table.Dat must reappear unchanged in the planted week, and
        // may only be a ×, an LHR or a fixed group.
        for (int slot = 1; slot <= 48; ++slot) {
            const TableSlot &ts = before.slot[slot];
            if (ts.isEmpty())
                continue;
            const TableSlot &planted = school.solution.at(id).slot[slot];
            if (ts.code != planted.code || ts.label != planted.label || ts.fixed != planted.fixed)
                problem(u"%1 at %2 differs from the planted week"_s.arg(id).arg(slotName(slot)));
            const bool allowed = ts.code == u"×"_s || ts.label == u"LHR"_s ||
                                 (groupByCode.count(ts.code) &&
                                  school.groups.at(groupByCode[ts.code]).placeDay[0] >= 0);
            if (!allowed)
                problem(u"Table.Dat of %1 already holds %2 at %3"_s.arg(id).arg(ts.code,
                                                                                slotName(slot)));
        }
    }
    return problems;
}

} // namespace soranowa::test
