/*
 * Measures the soft qualities of a timetable and turns them into figures, tables and a weighted
 * score. measureQuality walks each staff record's week day by day, collecting lecturers' idle
 * periods and needed days, over-long runs of lessons and the spread of lessons over working days.
 * It then uses subjectDays, which gathers the days each class subject or group meets, to find
 * lessons on neighbouring days. QualityFigures reduces each rule to one figure by rule index, and
 * QualityWeights::score weighs those figures with the values QualitySettings::load reads.
 * ruleTitle, headers and rows give each rule's table in the same rule order.
 */
#include "board/TimetableQuality.h"

#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"
#include "data/ProfileFile.h"
#include "data/TextUtil.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Job code compared with MasterRec::jobCode to decide whose idle periods and extra days are
// measured.
constexpr int kLecturerJob = 8;

const TableSlot &slotOf(const Week &week, int day, int period)
{
    static const TableSlot blank;
    // Slots are numbered from 1, eight per day whatever the day's period count: day 2, period 3 is
    // slot 11. An index outside the week's vector reads as a static blank slot, so callers can
    // index without checking.
    const int s = (day - 1) * 8 + period;
    return s >= 1 && s < static_cast<int>(week.slot.size()) ? week.slot[s] : blank;
}

bool isLesson(const TableSlot &slot)
{
    return isLessonCode(CleanStr(slot.code));
}

bool isClosed(const TableSlot &slot)
{
    return codeKind(CleanStr(slot.code)) == CodeKind::Closed;
}

// A period the teacher could be given a lesson in: free, or holding one already.
bool isOpen(const TableSlot &slot)
{
    // A slot with a code that is not a lesson, or with only a label, is not open.
    return isLesson(slot) || (CleanStr(slot.code).isEmpty() && CleanStr(slot.label).isEmpty());
}

// The fewest days whose open periods take the lessons, a day holding at most perDay.
int daysNeeded(std::vector<int> capacities, int lessons)
{
    // Fills the largest days first, so the count is the least possible: 9 lessons over capacities
    // 5, 3, 5 take 5, then 5, giving 2 days. When all days together cannot take the lessons, every
    // day is counted.
    std::sort(capacities.rbegin(), capacities.rend());
    int days = 0;
    for (const int c : capacities) {
        if (lessons <= 0)
            break;
        lessons -= c;
        ++days;
    }
    return days;
}

QString dayText(const TimetableSource &timetable, int day)
{
    return timetable.dayHeading(day);
}

} // namespace

int QualityFigures::idleTotal() const
{
    int n = 0;
    for (const LecturerQuality &l : lecturers)
        n += l.idle;
    return n;
}

const LecturerQuality *QualityFigures::worstIdle() const
{
    const LecturerQuality *worst = nullptr;
    for (const LecturerQuality &l : lecturers) {
        // The strict comparison keeps the first of equally idle lecturers, in list order.
        if (l.idle > 0 && (!worst || l.idle > worst->idle))
            worst = &l;
    }
    return worst;
}

int QualityFigures::extraDaysTotal() const
{
    int n = 0;
    for (const LecturerQuality &l : lecturers)
        n += l.extraDays();
    return n;
}

int QualityFigures::loadExcessTotal() const
{
    int n = 0;
    for (const LoadSpread &l : loads)
        n += l.excess();
    return n;
}

int QualityFigures::ruleFigure(int rule) const
{
    // Sums for idle periods, extra days and load excess; plain breach counts for runs and spreads.
    // An unknown index gives 0, which lets total and score loop over 0..RuleCount.
    switch (rule) {
    case LecturerIdle:
        return idleTotal();
    case LecturerDays:
        return extraDaysTotal();
    case LongRuns:
        return static_cast<int>(runs.size());
    case SubjectSpread:
        return static_cast<int>(spreads.size());
    case DailyLoad:
        return loadExcessTotal();
    default:
        return 0;
    }
}

int QualityFigures::total() const
{
    int n = 0;
    // Unweighted sum of every rule's figure; the weighted comparison is QualityWeights::score.
    for (int rule = 0; rule < RuleCount; ++rule)
        n += ruleFigure(rule);
    return n;
}

int QualityWeights::weight(int rule) const
{
    switch (rule) {
    case QualityFigures::LecturerIdle:
        return lecturerIdle;
    case QualityFigures::LecturerDays:
        return lecturerDays;
    case QualityFigures::LongRuns:
        return longRuns;
    case QualityFigures::SubjectSpread:
        return subjectSpread;
    case QualityFigures::DailyLoad:
        return dailyLoad;
    default:
        return 0;
    }
}

long QualityWeights::score(const QualityFigures &figures, int keptLessons) const
{
    long sum = 0;
    for (int rule = 0; rule < QualityFigures::RuleCount; ++rule)
        sum += static_cast<long>(weight(rule)) * figures.ruleFigure(rule);
    // Each kept lesson lowers the score by kept. With default weights, 3 idle periods (30) and 2
    // kept lessons give 28.
    return sum - static_cast<long>(kept) * keptLessons;
}

QualitySettings QualitySettings::load(const QString &settingsPath)
{
    QualitySettings settings;
    const ProfileFile ini = ProfileFile::load(settingsPath);
    const QString section = u"最適化"_s;
    // A missing key keeps the default. A value that is not an integer or lies outside low..high
    // also keeps the default and adds one message naming the key, the written text and the range.
    auto read = [&](const QString &key, int low, int high, int *value) {
        if (!ini.contains(section, key))
            return;
        bool ok = false;
        const int n = ini.value(section, key).trimmed().toInt(&ok);
        if (!ok || n < low || n > high) {
            settings.problems.append(u"[最適化] %1=%2 は %3～%4 の整数で書いて下さい。"_s.arg(
                key, ini.value(section, key), QString::number(low), QString::number(high)));
            return;
        }
        *value = n;
    };
    QualityWeights &w = settings.weights;
    read(u"講師の空き時限"_s, 0, 1000, &w.lecturerIdle);
    read(u"講師の余分な出勤日"_s, 0, 1000, &w.lecturerDays);
    read(u"連続授業"_s, 0, 1000, &w.longRuns);
    read(u"科目の連日"_s, 0, 1000, &w.subjectSpread);
    read(u"授業数の偏り"_s, 0, 1000, &w.dailyLoad);
    read(u"元の配置"_s, 0, 1000, &w.kept);
    // The limits have narrower ranges than the weights: a run limit of 2..8 periods and a spread
    // count of 2..5 lessons a week.
    read(u"連続の上限"_s, 2, 8, &settings.limits.runLimit);
    read(u"連日を避ける週コマ数"_s, 2, 5, &settings.limits.spreadMaxCount);
    return settings;
}

QString QualityFigures::ruleTitle(int rule, const QualityLimits &limits)
{
    switch (rule) {
    case LecturerIdle:
        return u"時間講師の空き時限"_s;
    case LecturerDays:
        return u"時間講師の余分な出勤日"_s;
    case LongRuns:
        return u"%1時限を超える連続授業"_s.arg(limits.runLimit);
    case SubjectSpread:
        // With the default limit 3 the title names the range 2 to 3; at 2 it names the single
        // count.
        return limits.spreadMaxCount > 2
                   ? u"週2～%1コマの科目の連日授業"_s.arg(limits.spreadMaxCount)
                   : u"週2コマの科目の連日授業"_s;
    case DailyLoad:
        return u"1日の授業数の偏り"_s;
    default:
        return {};
    }
}

QStringList QualityFigures::headers(int rule) const
{
    switch (rule) {
    case LecturerIdle:
        return {u"教員"_s, u"授業数"_s, u"空き時限"_s, u"出勤日数"_s};
    case LecturerDays:
        return {u"教員"_s, u"授業数"_s, u"出勤日数"_s, u"必要日数"_s, u"余分な日数"_s};
    case LongRuns:
        return {u"教員"_s, u"曜"_s, u"時限"_s, u"連続"_s};
    case SubjectSpread:
        return {u"ｸﾗｽ"_s, u"科目"_s, u"週コマ数"_s, u"曜"_s};
    case DailyLoad:
        return {u"教員"_s, u"授業数"_s, u"勤務日数"_s, u"最少"_s, u"最多"_s, u"差"_s, u"超過"_s};
    default:
        return {};
    }
}

QList<QStringList> QualityFigures::rows(int rule, const TimetableSource &timetable) const
{
    const auto n = [](int v) { return QString::number(v); };
    QList<QStringList> out;
    switch (rule) {
    case LecturerIdle:
        for (const LecturerQuality &l : lecturers)
            out.append({l.name, n(l.lessons), n(l.idle), n(l.days)});
        break;
    case LecturerDays:
        for (const LecturerQuality &l : lecturers)
            out.append({l.name, n(l.lessons), n(l.days), n(l.neededDays), n(l.extraDays())});
        break;
    case LongRuns:
        for (const RunBreach &r : runs) {
            out.append({r.name, dayText(timetable, r.day),
                        u"%1-%2"_s.arg(r.firstPeriod).arg(r.firstPeriod + r.length - 1),
                        n(r.length)});
        }
        break;
    case SubjectSpread:
        for (const SpreadBreach &s : spreads) {
            out.append({s.classCode, s.subject, n(s.weekly),
                        dayText(timetable, s.firstDay) + dayText(timetable, s.secondDay)});
        }
        break;
    case DailyLoad:
        for (const LoadSpread &l : loads) {
            out.append({l.name, n(l.lessons), n(l.workingDays), n(l.fewest), n(l.most),
                        n(l.spread()), n(l.excess())});
        }
        break;
    default:
        break;
    }
    return out;
}

std::map<std::pair<QString, QString>, SubjectDays> subjectDays(const SchoolRecords &school,
                                                               const TimetableSource &timetable)
{
    const int dayCount = timetable.dayCount();
    // Each teacher's week is read once and shared between the class pass and the group pass.
    std::map<int, Week> weeks; // by staff number
    std::map<std::pair<QString, QString>, SubjectDays> subjects;
    // Staff records 1..100; a record whose Id is not positive is skipped.
    for (int r = 1; r <= 100; ++r) {
        const int staffId = school.Id(r);
        if (staffId <= 0)
            continue;
        const StaffMember &staff = school.staff(r);
        const Week &week = weeks.emplace(staffId, timetable.week(staffId)).first->second;
        // Each of the 20 assignment entries for a single class with at least one period adds to
        // the subject's weekly count. Two teachers giving the same class and subject therefore add
        // their periods together.
        for (int k = 0; k < 20; ++k) {
            const TantouEntry &e = staff.rec.assign[k];
            const QString code = CleanStr(e.classCode);
            if (codeKind(code) != CodeKind::SingleClass || e.periods < 1)
                continue;
            SubjectDays &subject = subjects[{code, CleanStr(e.subject)}];
            subject.weekly += e.periods;
            for (int d = 1; d <= dayCount; ++d) {
                for (int p = 1; p <= timetable.periodCount(d); ++p) {
                    const TableSlot &slot = slotOf(week, d, p);
                    // A day counts only when the slot's code is the class, staff.labelNames
                    // accepts its label for entry k, and the label holds no LHR in any letter
                    // case.
                    if (CleanStr(slot.code) == code && staff.labelNames(k, slot.label) &&
                        !containsLhrAnyCase(slot.label))
                        subject.days.insert(d);
                }
            }
        }
    }
    // Group records 1..156 with 2..9 periods a week and a letter. Their code is the grade, a
    // hyphen and the letter.
    for (int t = 1; t <= 156; ++t) {
        const TenkaiRec &group = school.group(t);
        if (group.periods < 2 || group.periods > 9 || group.letter.trimmed().isEmpty())
            continue;
        const QString code = QString::number(group.grade) + u'-' + group.letter.trimmed();
        int teacher = 0;
        // Only the first teacher id in 1..100 that IdIndex knows is used, so the group's days come
        // from that one week.
        for (const int16_t id : group.teacher) {
            if (id >= 1 && id <= 100 && school.IdIndex(id) > 0) {
                teacher = id;
                break;
            }
        }
        if (teacher == 0)
            continue;
        // emplace leaves an already-read week in place, so weeks[teacher] below never reads the
        // timetable again.
        if (!weeks.count(teacher))
            weeks.emplace(teacher, timetable.week(teacher));
        SubjectDays &subject = subjects[{code, CleanStr(group.groupName)}];
        // Assigned, not added: the group's weekly count is its own period count, even if the class
        // pass also filled this key.
        subject.weekly = group.periods;
        for (int d = 1; d <= dayCount; ++d) {
            for (int p = 1; p <= timetable.periodCount(d); ++p) {
                if (CleanStr(slotOf(weeks[teacher], d, p).code) == code)
                    subject.days.insert(d);
            }
        }
    }
    return subjects;
}

QualityFigures measureQuality(const SchoolRecords &school, const TimetableSource &timetable,
                              const QualityLimits &limits)
{
    QualityFigures figures;
    figures.limits = limits;
    const int dayCount = timetable.dayCount();
    std::map<int, Week> weeks; // by staff number

    for (int r = 1; r <= 100; ++r) {
        const int staffId = school.Id(r);
        if (staffId <= 0)
            continue;
        const Week &week = weeks.emplace(staffId, timetable.week(staffId)).first->second;
        const MasterRec &rec = school.master(r);
        const QString name = CleanStr(rec.name);
        const bool lecturer = rec.jobCode == kLecturerJob;

        int lessons = 0;
        int idle = 0;
        int daysTaught = 0;
        std::vector<int> capacities;
        std::vector<int> perDay; // lessons of each working day
        // Days with no periods are skipped entirely, so they add neither capacity nor a working
        // day.
        for (int d = 1; d <= dayCount; ++d) {
            const int periods = timetable.periodCount(d);
            if (periods < 1)
                continue;
            int dayLessons = 0;
            int first = 0;
            int last = 0;
            int open = 0;
            int closed = 0;
            int run = 0;
            // Runs to periods + 1, and the extra step reads as a non-lesson, so a run reaching the
            // last period is still checked. With 6 periods and lessons in 2..6, the step at 7
            // finds a run of 5 above the default limit 4 and records a breach from period 7 - 5 =
            // 2.
            for (int p = 1; p <= periods + 1; ++p) {
                const TableSlot &slot = p <= periods ? slotOf(week, d, p) : TableSlot{};
                const bool lesson = p <= periods && isLesson(slot);
                if (p <= periods) {
                    open += isOpen(slot) ? 1 : 0;
                    closed += isClosed(slot) ? 1 : 0;
                }
                if (lesson) {
                    ++dayLessons;
                    first = first ? first : p;
                    last = p;
                    ++run;
                    continue;
                }
                if (run > limits.runLimit)
                    figures.runs.append({r, name, d, p - run, run});
                run = 0;
            }
            lessons += dayLessons;
            if (dayLessons > 0) {
                ++daysTaught;
                // Idle periods are the gaps between the first and last lesson: lessons at 2, 3, 5
                // and 6 give 6 - 2 + 1 - 4 = 1.
                idle += last - first + 1 - dayLessons;
            }
            if (open > 0)
                capacities.push_back(std::min(open, limits.lessonsPerDay));
            // A lecturer works on the days they teach; a full-time teacher on every day that is
            // not closed from first to last period.
            if (lecturer ? dayLessons > 0 : closed < periods)
                perDay.push_back(dayLessons);
        }
        // A teacher with no lesson in the week appears in neither list.
        if (lessons == 0)
            continue;
        if (lecturer) {
            LecturerQuality l;
            l.record = r;
            l.name = name;
            l.lessons = lessons;
            l.idle = idle;
            l.days = daysTaught;
            // Needed days come from open periods, so a lecturer with 9 lessons on 3 days, where
            // two days of capacity 5 would take them, has 1 extra day.
            l.neededDays = daysNeeded(capacities, lessons);
            figures.lecturers.append(l);
        }
        if (!perDay.empty()) {
            LoadSpread load;
            load.record = r;
            load.name = name;
            load.lessons = lessons;
            load.workingDays = static_cast<int>(perDay.size());
            // fewest and most come from working days only, so a day off does not count as a day
            // with zero lessons.
            load.fewest = *std::min_element(perDay.begin(), perDay.end());
            load.most = *std::max_element(perDay.begin(), perDay.end());
            figures.loads.append(load);
        }
    }

    const std::map<std::pair<QString, QString>, SubjectDays> subjects =
        subjectDays(school, timetable);
    for (const auto &[key, subject] : subjects) {
        // Only subjects with 2..spreadMaxCount lessons a week are checked. A subject on days 1, 2
        // and 3 gives two breaches, 1-2 and 2-3. The map's key order puts spreads in order of
        // class code, then subject.
        if (subject.weekly < 2 || subject.weekly > limits.spreadMaxCount)
            continue;
        for (const int d : subject.days) {
            if (subject.days.count(d + 1))
                figures.spreads.append({key.first, key.second, subject.weekly, d, d + 1});
        }
    }
    return figures;
}

} // namespace soranowa
