/*
 * Exports all lesson entries and groups as tab-separated text, and turns such text back into a
 * complete replacement plan. exportText writes a heading, then one 授業 row for each non-blank entry
 * of each staffed teacher. For each non-blank group it writes a 同時展開 row followed by 展開授業 rows for
 * its parallel lessons. plan() parses text of that shape into full copies of every staffed master
 * record and every group record, validates each row, collects every error by line, and fills *out
 * only when no error was found. apply() then writes just the entries and groups that differ from
 * the store, inside one Transaction committed at the end.
 */
#include "lessons/LessonTransfer.h"

#include "data/Transaction.h"

#include "board/LessonCodes.h"
#include "data/RecordCodec.h"
#include "data/Settings.h"
#include "data/Store.h"
#include "lessons/LessonFields.h"

#include <optional>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::LessonTransfer {

namespace {

// Cell positions of a row in the order of headingLine; ColumnCount is the width a row is padded
// to.
enum Column
{
    ColKind,
    ColTeacher,
    ColName,
    ColNumber,
    ColCode,
    ColSubject,
    ColPeriods,
    ColRoom,
    ColConsecutive,
    ColExtra,
    ColClasses,
    ColPlaces,
    ColColor,
    ColMemo,
    ColumnCount
};

const QString kLesson = u"授業"_s;
const QString kGroup = u"同時展開"_s;
const QString kParallel = u"展開授業"_s;
const QString kDays = u"月火水木金土"_s;

// How many cells a row of the kind must have: up to the last one it cannot do without. A
// spreadsheet leaves off trailing columns that are empty throughout (予備, メモ, ...).
qsizetype cellsNeeded(const QString &kind)
{
    // A 授業 row needs 9 cells (through 連続), a 同時展開 row 11 (through 対象クラス), a 展開授業 row 8 (through
    // 教室). An unknown kind gives 0, so that row passes the column check and is reported by the
    // kind check instead.
    if (kind == kLesson)
        return ColConsecutive + 1;
    if (kind == kGroup)
        return ColClasses + 1;
    if (kind == kParallel)
        return ColRoom + 1;
    return 0;
}

QString trimmedAscii(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only space, tab and carriage return count as blank, so a full-width space at either end of a
    // name is kept.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// A tab or line break inside a text would split the row; such texts are stored with blanks.
QString cell(const QString &text)
{
    QString out = text;
    out.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return out;
}

TenkaiRec blankGroup(int t)
{
    TenkaiRec rec;
    // Record t holds grade (t-1)/52+1 and group number (t-1)%52+1; e.g. t = 55 is grade 2, number
    // 3, letter C. All other fields keep TenkaiRec's defaults, and that is what an empty group is
    // compared against.
    rec.grade = static_cast<int16_t>((t - 1) / 52 + 1);
    rec.letter = groupLetter((t - 1) % 52 + 1);
    return rec;
}

bool sameGroup(const TenkaiRec &a, const TenkaiRec &b)
{
    // Every listed field must match. Used both to find groups that differ from blank and to skip
    // writes that would change nothing.
    return a.grade == b.grade && a.letter == b.letter && a.periods == b.periods &&
           a.groupName == b.groupName && a.classFlags == b.classFlags && a.teacher == b.teacher &&
           a.room == b.room && a.subject == b.subject && a.placeDay == b.placeDay &&
           a.placePeriod == b.placePeriod && a.consecutive == b.consecutive &&
           a.colorIndex == b.colorIndex && a.memo == b.memo;
}

bool sameEntry(const TantouEntry &a, const TantouEntry &b)
{
    return a.classCode == b.classCode && a.subject == b.subject && a.periods == b.periods &&
           a.room == b.room && a.consecutive == b.consecutive && a.extra == b.extra;
}

QString placeText(int day, int period)
{
    // Both -1 is an empty place. A day 0..5 with period 0..7 becomes the day character plus
    // period+1, e.g. day 0, period 2 gives kDays[0] followed by 3, and a day with period -1 gives
    // the day character alone. Any other pair is written as raw "day/period" so it still reads
    // back unchanged.
    if (day == -1 && period == -1)
        return {};
    if (day >= 0 && day <= 5 && period >= 0 && period <= 7)
        return kDays[day] + QString::number(period + 1);
    if (day >= 0 && day <= 5 && period == -1)
        return QString(kDays[day]);
    return QString::number(day) + u'/' + QString::number(period);
}

bool parsePlace(const QString &text, int16_t *day, int16_t *period)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *day = *period = -1;
        return true;
    }
    // The raw "day/period" form is read without range checks, matching placeText's fallback for
    // out-of-range pairs.
    if (t.contains(u'/')) {
        bool a = false;
        bool b = false;
        *day = static_cast<int16_t>(t.section(u'/', 0, 0).toInt(&a));
        *period = static_cast<int16_t>(t.section(u'/', 1).toInt(&b));
        return a && b;
    }
    // t is not empty here, so t[0] exists; it must be one of the six day characters.
    const int d = kDays.indexOf(t[0]);
    if (d < 0)
        return false;
    *day = static_cast<int16_t>(d);
    if (t.size() == 1) {
        *period = -1;
        return true;
    }
    bool ok = false;
    const int p = t.mid(1).toInt(&ok);
    // The period is typed as 1..8 and stored 0-based.
    if (!ok || p < 1 || p > 8)
        return false;
    *period = static_cast<int16_t>(p - 1);
    return true;
}

} // namespace

QString headingLine()
{
    return u"種別\t教員番号\t教員名\t番号\t組\t科目名\t単位\t教室\t連続\t予備\t対象クラス\t固定時間\t背景色\tメモ"_s;
}

QString exportText(const Store &store)
{
    QStringList lines{headingLine()};
    for (int r = 1; r <= kMasterRecords; ++r) {
        const MasterRec rec = store.master(r);
        // Records without a staff number and blank entries are skipped. The 番号 column keeps the
        // entry's position (i + 1), so gaps survive a round trip.
        if (rec.id <= 0)
            continue;
        for (int i = 0; i < kEntriesPerTeacher; ++i) {
            const TantouEntry &e = rec.assign[i];
            if (isBlankEntry(e))
                continue;
            QStringList c(ColumnCount);
            c[ColKind] = kLesson;
            c[ColTeacher] = QString::number(rec.id);
            c[ColName] = cell(rec.name);
            c[ColNumber] = QString::number(i + 1);
            c[ColCode] = cell(e.classCode);
            c[ColSubject] = cell(e.subject);
            c[ColPeriods] = QString::number(e.periods);
            c[ColRoom] = QString::number(e.room);
            c[ColConsecutive] = QString::number(e.consecutive);
            c[ColExtra] = cell(e.extra);
            lines.append(c.join(u'\t'));
        }
    }
    for (int t = 1; t <= kTenkaiRecords; ++t) {
        const TenkaiRec g = store.tenkai(t);
        // Groups equal to blankGroup are left out; each group row is written before its parallel
        // rows.
        if (sameGroup(g, blankGroup(t)))
            continue;
        const QString code = groupCode((t - 1) / 52 + 1, (t - 1) % 52 + 1);
        QStringList c(ColumnCount);
        c[ColKind] = kGroup;
        c[ColCode] = code;
        c[ColSubject] = cell(g.groupName);
        c[ColPeriods] = QString::number(g.periods);
        c[ColConsecutive] = QString::number(g.consecutive);
        QStringList classes;
        // Classes are listed by flag index, so "1,3" means flags 1 and 3 were set to 1.
        for (int k = 0; k < static_cast<int>(g.classFlags.size()); ++k) {
            if (g.classFlags[k] == 1)
                classes.append(QString::number(k));
        }
        c[ColClasses] = classes.join(u',');
        QStringList places;
        for (int i = 0; i < 10; ++i)
            places.append(placeText(g.placeDay[i], g.placePeriod[i]));
        // Only trailing empty places are dropped; an empty place between filled ones stays as an
        // empty item, so later places keep their position.
        while (!places.isEmpty() && places.back().isEmpty())
            places.removeLast();
        c[ColPlaces] = places.join(u',');
        c[ColColor] = QString::number(g.colorIndex);
        c[ColMemo] = cell(g.memo);
        lines.append(c.join(u'\t'));
        for (int k = 0; k < kGroupLessons; ++k) {
            // A parallel lesson is written when any one of teacher, subject or room is set.
            if (g.teacher[k] == 0 && g.subject[k].isEmpty() && g.room[k] == 0)
                continue;
            QStringList p(ColumnCount);
            p[ColKind] = kParallel;
            p[ColCode] = code;
            p[ColNumber] = QString::number(k + 1);
            p[ColTeacher] = QString::number(g.teacher[k]);
            int record = 0;
            // The name is looked up only for staff numbers 1..100 through the id index; a record
            // of 0 leaves the name cell empty.
            if (g.teacher[k] >= 1 && g.teacher[k] <= 100)
                record = store.index().IdIndex[g.teacher[k]];
            p[ColName] = record ? cell(store.master(record).name) : QString();
            p[ColSubject] = cell(g.subject[k]);
            p[ColRoom] = QString::number(g.room[k]);
            lines.append(p.join(u'\t'));
        }
    }
    // Every line ends with a line break, including the last one.
    return lines.join(u'\n') + u'\n';
}

bool plan(const Store &store, const SystemSettings &settings, const QString &text, Plan *out,
          QStringList *errors)
{
    QStringList bad;
    Plan result;
    std::map<int, int> recordOfId;
    // The plan starts from every staffed master record with all 20 entries blanked, and from every
    // group blank. The text therefore replaces all lesson data: an entry or group missing from the
    // text is emptied on apply. Other fields of the master records are carried over unchanged.
    for (int r = 1; r <= kMasterRecords; ++r) {
        MasterRec rec = store.master(r);
        if (rec.id <= 0)
            continue;
        recordOfId[rec.id] = r;
        for (TantouEntry &e : rec.assign)
            e = blankEntry();
        result.masters[r] = rec;
    }
    for (int t = 1; t <= kTenkaiRecords; ++t)
        result.groups[t] = blankGroup(t);

    // Bookkeeping: entry numbers and lesson positions taken by numbered rows, rows without a
    // number kept for later, groups whose 同時展開 row was seen, and the first line of each group's
    // 展開授業 rows.
    std::map<int, std::set<int>> usedNumbers;                     // record -> entry numbers given
    std::map<int, QList<std::pair<int, TantouEntry>>> unnumbered; // record -> (line, entry)
    std::set<int> groupsGiven;
    std::map<int, int> firstParallelLine; // group -> line of a parallel row without its group
    std::map<int, std::set<int>> usedPositions;
    std::map<int, QList<std::pair<int, std::tuple<int, QString, int>>>> parallelUnnumbered;

    // Carriage returns are removed first, so text with CRLF line ends splits the same way.
    const QStringList lines = QString(text).remove(u'\r').split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNo = n + 1;
        const QString line = lines[n];
        // Blank lines are always skipped; a line starting with 種別 is skipped only as the first
        // line, as the heading.
        if (line.trimmed().isEmpty() || (n == 0 && line.startsWith(u"種別"_s)))
            continue;
        QStringList c = line.split(u'\t');
        auto error = [&](const QString &message) {
            bad.append(u"%1行目: %2"_s.arg(lineNo).arg(message));
        };
        // QString::split always yields at least one item, so c[ColKind] exists even for a line
        // without tabs.
        const qsizetype needed = cellsNeeded(c[ColKind].trimmed());
        if (needed > 0 && c.size() < needed) {
            error(u"列が %1 個しかありません (「%2」の行には %3 列が要ります)。"_s.arg(c.size())
                      .arg(c[ColKind].trimmed())
                      .arg(needed));
            continue;
        }
        // rows counts every line that passed the column check, including lines that fail later
        // checks.
        ++result.rows;
        // Padding lets every column be read even when trailing columns were left off.
        while (c.size() < ColumnCount)
            c.append(QString());
        // Only the blanks a spreadsheet adds: a name may begin or end with a full-width space.
        for (QString &s : c)
            s = trimmedAscii(s);
        auto number = [&](int col, int low, int high, const QString &what) -> std::optional<int> {
            bool ok = false;
            // An empty cell reads as 0 when 0 is allowed, so an empty 番号 means unnumbered.
            // Otherwise it fails toInt and is reported.
            if (c[col].isEmpty() && low <= 0)
                return 0;
            const int v = c[col].toInt(&ok);
            if (!ok || v < low || v > high) {
                error(u"%1「%2」は%3～%4の整数で書いて下さい。"_s.arg(what, c[col])
                          .arg(low)
                          .arg(high));
                return std::nullopt;
            }
            return v;
        };
        auto field = [&](int col, int bytes, const QString &what) -> std::optional<QString> {
            const QString problem = fieldProblem(c[col], bytes, what);
            if (!problem.isEmpty()) {
                error(problem);
                return std::nullopt;
            }
            return c[col];
        };
        const QString kind = c[ColKind];
        if (kind == kLesson) {
            const auto id = number(ColTeacher, 1, 100, u"教員番号"_s);
            if (!id)
                continue;
            const auto it = recordOfId.find(*id);
            if (it == recordOfId.end()) {
                error(u"教員番号 %1 の職員は登録されていません。"_s.arg(*id));
                continue;
            }
            const int record = it->second;
            // The name column is optional, but when given it must equal the stored name for that
            // staff number.
            if (!c[ColName].isEmpty() && c[ColName] != store.master(record).name) {
                error(u"教員番号 %1 は「%2」です（「%3」ではありません）。"_s.arg(*id).arg(
                    store.master(record).name, c[ColName]));
                continue;
            }
            // Every field is parsed before any result is checked, so each bad cell of the row gets
            // its own message.
            const auto no = number(ColNumber, 0, kEntriesPerTeacher, u"番号"_s);
            const auto code = field(ColCode, kClassCodeBytes, u"組"_s);
            const auto subject = field(ColSubject, kSubjectBytes, u"科目名"_s);
            const auto periods = number(ColPeriods, 0, 99, u"単位"_s);
            const auto room = number(ColRoom, 0, kMaxRoomCode, u"教室"_s);
            const auto consecutive = number(ColConsecutive, 0, 9, u"連続"_s);
            const auto extra = field(ColExtra, 2, u"予備"_s);
            if (!no || !code || !subject || !periods || !room || !consecutive || !extra)
                continue;
            if (const QString p = classCodeProblem(*code, settings); !p.isEmpty()) {
                error(p);
                continue;
            }
            TantouEntry e;
            e.classCode = *code;
            e.subject = *subject;
            e.periods = static_cast<int16_t>(*periods);
            e.room = static_cast<int16_t>(*room);
            e.consecutive = static_cast<int16_t>(*consecutive);
            e.extra = *extra;
            // A numbered entry goes straight to position no-1, and the same number twice for one
            // teacher is an error. Unnumbered entries wait until all lines are read.
            if (*no > 0) {
                if (!usedNumbers[record].insert(*no).second) {
                    error(u"%1先生の番号 %2 が重複しています。"_s.arg(store.master(record).name)
                              .arg(*no));
                    continue;
                }
                result.masters[record].assign[*no - 1] = e;
            } else {
                unnumbered[record].append({lineNo, e});
            }
        } else if (kind == kGroup || kind == kParallel) {
            const int t = TenkaiNo(c[ColCode]);
            // The code must map to a group record and also be spelled exactly as groupCode writes
            // it for that record.
            if (t == 0 || groupCode((t - 1) / 52 + 1, (t - 1) % 52 + 1) != c[ColCode]) {
                error(u"同時展開の組「%1」は正しくありません。"_s.arg(c[ColCode]));
                continue;
            }
            // g is filled in place even when a later check of the row fails. That does no harm:
            // any error makes plan return false without touching *out.
            TenkaiRec &g = result.groups[t];
            if (kind == kGroup) {
                if (!groupsGiven.insert(t).second) {
                    error(u"同時展開 [%1] が2回あります。"_s.arg(c[ColCode]));
                    continue;
                }
                const auto name = field(ColSubject, kGroupNameBytes, u"名称"_s);
                const auto periods = number(ColPeriods, 0, 9, u"単位"_s);
                const auto consecutive = number(ColConsecutive, 0, 9, u"連続"_s);
                const auto color = number(ColColor, 0, kListSize, u"背景色"_s);
                const auto memo = field(ColMemo, kGroupMemoBytes, u"メモ"_s);
                if (!name || !periods || !consecutive || !color || !memo)
                    continue;
                g.groupName = *name;
                g.periods = static_cast<int16_t>(*periods);
                g.consecutive = static_cast<int16_t>(*consecutive);
                g.colorIndex = static_cast<int16_t>(*color);
                g.memo = *memo;
                const int grade = (t - 1) / 52 + 1;
                bool ok = true;
                // Each class must be a number within the grade's class count; e.g. with 8 classes
                // in grade 1, "1,9" fails at 9.
                if (!c[ColClasses].isEmpty()) {
                    for (const QString &part : c[ColClasses].split(u',')) {
                        bool isNumber = false;
                        const int cls = part.trimmed().toInt(&isNumber);
                        if (!isNumber || cls < 1 || cls > settings.ClassCount[grade]) {
                            error(u"対象クラス「%1」は%2年にありません。"_s.arg(part.trimmed())
                                      .arg(grade));
                            ok = false;
                            break;
                        }
                        g.classFlags[cls] = 1;
                    }
                }
                const QStringList places =
                    c[ColPlaces].isEmpty() ? QStringList() : c[ColPlaces].split(u',');
                // More than 10 places is refused before parsing. Place i goes to slot i, so
                // positions follow the text.
                if (places.size() > 10) {
                    error(u"固定時間は10個までです。"_s);
                    ok = false;
                }
                for (int i = 0; ok && i < places.size(); ++i) {
                    if (!parsePlace(places[i], &g.placeDay[i], &g.placePeriod[i])) {
                        error(u"固定時間「%1」は「月1」のように書いて下さい。"_s.arg(places[i]));
                        ok = false;
                    }
                }
                if (!ok)
                    continue;
            } else {
                // emplace keeps only the first line at which the group's parallel rows appear;
                // that line is used in the missing-group message.
                firstParallelLine.emplace(t, lineNo);
                const auto pos = number(ColNumber, 0, kGroupLessons, u"番号"_s);
                // Staff number 0 is allowed here and means an empty lesson; a number above 0 must
                // belong to a registered teacher. Rooms are limited to 0..315 here, unlike the
                // 0..kMaxRoomCode of a 授業 row.
                const auto id = number(ColTeacher, 0, 100, u"教員番号"_s);
                const auto subject = field(ColSubject, kSubjectBytes, u"科目名"_s);
                const auto room = number(ColRoom, 0, 315, u"教室"_s);
                if (!pos || !id || !subject || !room)
                    continue;
                if (*id > 0 && !recordOfId.count(*id)) {
                    error(u"教員番号 %1 の職員は登録されていません。"_s.arg(*id));
                    continue;
                }
                // A numbered parallel lesson goes to position pos-1, and a repeated position
                // within a group is an error. Unnumbered ones wait like unnumbered entries.
                if (*pos > 0) {
                    if (!usedPositions[t].insert(*pos).second) {
                        error(u"同時展開 [%1] の番号 %2 が重複しています。"_s.arg(c[ColCode])
                                  .arg(*pos));
                        continue;
                    }
                    g.teacher[*pos - 1] = static_cast<int16_t>(*id);
                    g.subject[*pos - 1] = *subject;
                    g.room[*pos - 1] = static_cast<int16_t>(*room);
                } else {
                    parallelUnnumbered[t].append({lineNo, {*id, *subject, *room}});
                }
            }
        } else {
            error(u"種別「%1」は「授業」「同時展開」「展開授業」のどれかです。"_s.arg(kind));
        }
    }

    // Unnumbered entries fill, in line order, the lowest numbers not given explicitly, so explicit
    // numbers win wherever they appear. E.g. with 1 and 3 given, two unnumbered rows get 2 and 4.
    for (auto &[record, entries] : unnumbered) {
        MasterRec &rec = result.masters[record];
        for (const auto &[lineNo, e] : entries) {
            int free = -1;
            for (int i = 0; i < kEntriesPerTeacher && free < 0; ++i) {
                if (!usedNumbers[record].count(i + 1))
                    free = i;
            }
            if (free < 0) {
                bad.append(
                    u"%1行目: %2先生の授業担当は%3件までです。"_s.arg(lineNo).arg(rec.name).arg(
                        kEntriesPerTeacher));
                // Once a teacher is full, only the first row that does not fit is reported; that
                // teacher's remaining unnumbered rows get no message of their own.
                break;
            }
            usedNumbers[record].insert(free + 1);
            rec.assign[free] = e;
        }
    }
    // The same filling is done for unnumbered parallel lessons of each group, up to kGroupLessons
    // positions.
    for (auto &[t, lessons] : parallelUnnumbered) {
        for (const auto &[lineNo, lesson] : lessons) {
            int free = -1;
            for (int k = 0; k < kGroupLessons && free < 0; ++k) {
                if (!usedPositions[t].count(k + 1))
                    free = k;
            }
            if (free < 0) {
                bad.append(u"%1行目: 同時展開 [%2] の授業は%3件までです。"_s.arg(lineNo)
                               .arg(groupCode((t - 1) / 52 + 1, (t - 1) % 52 + 1))
                               .arg(kGroupLessons));
                break;
            }
            usedPositions[t].insert(free + 1);
            result.groups[t].teacher[free] = static_cast<int16_t>(std::get<0>(lesson));
            result.groups[t].subject[free] = std::get<1>(lesson);
            result.groups[t].room[free] = static_cast<int16_t>(std::get<2>(lesson));
        }
    }
    // 展開授業 rows for a group without a 同時展開 row are an error, reported at the first such line.
    for (const auto &[t, lineNo] : firstParallelLine) {
        if (!groupsGiven.count(t))
            bad.append(u"%1行目: 同時展開 [%2] の行がありません。"_s.arg(lineNo).arg(
                groupCode((t - 1) / 52 + 1, (t - 1) % 52 + 1)));
    }
    if (!bad.isEmpty()) {
        // Errors from the late filling and group checks come last, so all errors are sorted by the
        // number before 行. std::sort may reorder messages that share a line.
        std::sort(bad.begin(), bad.end(), [](const QString &a, const QString &b) {
            return a.section(u'行', 0, 0).toInt() < b.section(u'行', 0, 0).toInt();
        });
        if (errors)
            *errors = bad;
        return false;
    }

    // The change list is shown before apply. It has one line per teacher whose entries differ,
    // with non-blank counts before and after, and one line per group marked added, removed or
    // changed against the store.
    for (const auto &[record, rec] : result.masters) {
        const MasterRec now = store.master(record);
        int before = 0;
        int after = 0;
        bool differs = false;
        for (int i = 0; i < kEntriesPerTeacher; ++i) {
            before += isBlankEntry(now.assign[i]) ? 0 : 1;
            after += isBlankEntry(rec.assign[i]) ? 0 : 1;
            differs = differs || !sameEntry(now.assign[i], rec.assign[i]);
        }
        if (differs)
            result.changes.append(
                u"教員 %1 %2: 授業担当 %3件 → %4件"_s.arg(rec.id).arg(rec.name).arg(before).arg(
                    after));
    }
    for (const auto &[t, g] : result.groups) {
        const TenkaiRec now = store.tenkai(t);
        if (sameGroup(now, g))
            continue;
        const QString code = groupCode((t - 1) / 52 + 1, (t - 1) % 52 + 1);
        const bool wasBlank = sameGroup(now, blankGroup(t));
        const bool isBlank = sameGroup(g, blankGroup(t));
        result.changes.append(u"同時展開 %1: %2"_s.arg(code, wasBlank  ? u"追加"_s
                                                             : isBlank ? u"削除"_s
                                                                       : u"変更"_s));
    }
    *out = std::move(result);
    return true;
}

bool apply(Store &store, const Plan &plan, QString *error)
{
    // Entries are patched into the stored bytes of the record: the rest of a staff record
    // stays byte for byte as it is, even where a text would not survive decoding (a role
    // kept with a leading blank).
    constexpr int kFirstEntry = 41;
    constexpr int kEntryLength = 18;
    // The Transaction is labelled with the number of planned changes; any early return below skips
    // commit.
    Transaction action(u"授業の一覧の取り込み (%1件の変更)"_s.arg(plan.changes.size()));
    for (const auto &[r, rec] : plan.masters) {
        const MasterRec now = store.master(r);
        QByteArray bytes = store.masterFile().readBytes(r);
        bool differs = false;
        // Entry i is patched at byte 41 + i * 18 of the stored record, e.g. entry 2 at byte 77.
        // Only differing entries are replaced, and only records with a difference are written.
        for (int i = 0; i < kEntriesPerTeacher; ++i) {
            if (sameEntry(now.assign[i], rec.assign[i]))
                continue;
            differs = true;
            bytes.replace(kFirstEntry + i * kEntryLength, kEntryLength,
                          encodeRecord(rec.assign[i]));
        }
        if (differs && !store.masterFile().writeBytes(r, bytes, error))
            return false;
    }
    // Group records are written whole, and only when they differ from the store.
    for (const auto &[t, rec] : plan.groups) {
        if (sameGroup(store.tenkai(t), rec))
            continue;
        if (!store.writeTenkai(t, rec)) {
            if (error)
                *error = store.lastError();
            return false;
        }
    }
    // The plan is written as given; its contents are not validated again here.
    return action.commit(error);
}

} // namespace soranowa::LessonTransfer
