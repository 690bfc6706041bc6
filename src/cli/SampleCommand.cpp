// sample: a synthetic demo school in the program folder, for trying the program out.

#include "cli/Command.h"
#include "core/AppContext.h"
#include "sample/SampleSchool.h"
#include "sample/SampleWriter.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runSample(const Invocation &inv)
{
    // Options that take a value; any of them may be given as "--seed=5" or as "--seed 5".
    const QStringList withValue{u"preset"_s, u"seed"_s, u"solution"_s};
    // All arguments are checked before anything is generated, so a typo never leaves a
    // half-written school. Only --force and --tight pass without a value. A bare word gives an
    // empty name, which no rule allows, so it is rejected too.
    for (qsizetype i = 0; i < inv.args.size(); ++i) {
        const QString &a = inv.args[i];
        const QString name = a.startsWith(u"--"_s) ? a.mid(2).section(u'=', 0, 0) : QString();
        if (withValue.contains(name)) {
            // With no '=' the value is the next argument, and i is advanced past it so it is not
            // checked as an option. For example, "--seed" as the last argument runs past the end
            // and fails with exit 2.
            if (!a.contains(u'=') && ++i >= inv.args.size()) {
                inv.err << a << u" に値がありません。(--"_s << name << u" VALUE)\n"_s;
                return 2;
            }
        } else if (name != u"force"_s && name != u"tight"_s) {
            inv.err << u"sample: 不明な引数です: "_s << a
                    << u"\nsoranowa-cli sample --help で使い方を表示します。\n"_s;
            return 2;
        }
    }

    SampleOptions options;
    // The preset falls back to "medium" when the option is absent; an unknown name fails here
    // before any generation.
    const QString presetName = inv.option(u"preset"_s, u"medium"_s);
    const auto preset = samplePresetFromName(presetName);
    if (!preset) {
        inv.err << u"--preset は small, medium, large, hard のどれかです: "_s << presetName
                << u'\n';
        return 2;
    }
    options.preset = *preset;
    options.tight = inv.flag(u"tight"_s);
    // The seed defaults to 1, and text that is not a number stops the command with exit 2. The
    // same preset and seed give the same school, per the help text.
    const QString seedText = inv.option(u"seed"_s, u"1"_s);
    bool seedOk = false;
    options.seed = seedText.toULongLong(&seedOk);
    if (!seedOk) {
        inv.err << u"--seed は 0 以上の整数です: "_s << seedText << u'\n';
        return 2;
    }
    const QString solutionPath = inv.option(u"solution"_s);

    SampleSchool school;
    QString error;
    // The whole school is generated in memory first, so a failure here writes nothing to disk.
    if (!generateSampleSchool(options, &school, &error)) {
        inv.err << error << u'\n';
        return 1;
    }
    AppContext ctx;
    // Only ProgDir is set on the context; writeSampleSchool works from it, and the summary below
    // reads ctx.settings and ctx.dataDir() after that call.
    ctx.ProgDir = inv.progDir;
    if (!writeSampleSchool(ctx, school, inv.flag(u"force"_s), &error)) {
        inv.err << error << u'\n';
        // The hint about --force is added only when folderWithStaff reports a folder that already
        // holds staff, that is, when the refusal came from existing data.
        if (!folderWithStaff(inv.progDir).isEmpty())
            inv.err << u"上書きしてよい場合は --force を付けて下さい。\n"_s;
        return 1;
    }
    // The solution file is written after the school. A failure here exits 1 with the school
    // already in place.
    if (!solutionPath.isEmpty() && !writeTimetableFile(solutionPath, school.solution, &error)) {
        inv.err << error << u'\n';
        return 1;
    }

    int teachers = 0;
    int lecturers = 0;
    // "Teachers" are staff with at least one assignment that is not free. Lecturers are counted by
    // job code 8 whether or not they teach, so one person can count in both.
    for (const MasterRec &rec : school.staff) {
        const bool teaches = std::any_of(rec.assign.begin(), rec.assign.end(),
                                         [](const TantouEntry &e) { return !e.isFree(); });
        teachers += teaches ? 1 : 0;
        lecturers += rec.jobCode == 8 ? 1 : 0;
    }
    const SystemSettings &s = ctx.settings;
    QStringList week;
    // Days 1 to 6 each become the day character followed by its period count. For example,
    // PeriodCount[1] = 6 gives day 1's character and "6".
    for (int d = 1; d <= 6; ++d)
        week << AppContext::DayChars().at(d) + QString::number(s.PeriodCount[d]);
    // Only grade 1's class count is printed, under the label for every grade.
    inv.out << u"見本の学校を作成しました: "_s << s.SchoolName << u" ("_s
            << samplePresetName(options.preset) << u", seed "_s << options.seed << u")\n"_s
            << u"  学級    各学年 "_s << s.ClassCount[1] << u" クラス, 時限 "_s << week.join(u' ')
            << u'\n' << u"  職員    "_s << school.staff.size() << u" 人 (授業担当 "_s << teachers
            << u", うち時間講師 "_s << lecturers << u")\n"_s << u"  同時展開 "_s
            << school.groups.size() << u" 群, 部活動 "_s << school.clubs.size() << u'\n'
            << u"  データフォルダ "_s << QDir::toNativeSeparators(ctx.dataDir()) << u'\n';
    if (!solutionPath.isEmpty())
        inv.out << u"  作成に使った時間割 "_s << QDir::toNativeSeparators(solutionPath) << u'\n';
    return 0;
}

const Registrar sampleCommand(
    {u"sample"_s, u"write a synthetic demo school into the program folder"_s,
     u"soranowa-cli [--prog-dir DIR] sample [--preset small|medium|large|hard] [--seed N]\n"
     u"                                     [--solution FILE] [--tight] [--force]\n\n"
     u"Writes an invented senior high school into the program folder: the settings file "
     u"(ケルノバ.ini, with the program folder as data folder; the passwords are kept), the club "
     u"list BUKATSU, and Master.Dat, Table.Dat, Tenkai.Dat and an empty Kantoku.Dat.\n\n"
     u"The school has three grades, Monday to Friday lessons (6 or 7 periods, no Saturday), "
     u"full-time teachers, temporary and part-time lecturers (job code 8), grade teams with "
     u"their homeroom classes, school duties and clubs. Every class's weekly lessons are "
     u"written as lesson assignments, with special rooms for arts, labs, cooking and "
     u"computing and home rooms otherwise, some as consecutive pairs. Simultaneous-expansion "
     u"groups cover arts (music / art / calligraphy), PE (boys / girls), electives and the "
     u"integrated studies, which are fixed at one period of each grade. Table.Dat holds what "
     u"a school has before the automatic maker runs: the LHR of each homeroom teacher and "
     u"the closed LHR period of everybody else, the fixed groups, the closed days of the "
     u"part-time lecturers, a few closed periods and one duty meeting.\n\n"
     u"The lesson data is read off a timetable planted first without any conflict and "
     u"keeping the maker's day rules (a teacher meets a class once a day, at most five "
     u"lessons a day, the two lessons of a two-lesson subject two or three days apart), so "
     u"the data can always be timetabled.\n\n"
     u"Options:\n"
     u"  --preset NAME    small (3 grades x 4 classes, about 35 staff), medium (3 x 8, about "
     u"60-70 staff, the default), large (3 x 12, at most 100 staff) or hard (as large, with "
     u"the main English subject of each pair of classes taught by level in groups, "
     u"more part-time lecturers and a third of the full-time teachers with 4-12 closed "
     u"periods)\n"
     u"  --seed N         a number from 0 up; the same preset and seed give the same school "
     u"(default 1)\n"
     u"  --solution FILE  also write the planted timetable in Table.Dat format (492-byte "
     u"records by staff number)\n"
     u"  --tight          close most free periods of the full-time teachers (each keeps one "
     u"free period in five): a tight school, still with its planted timetable\n"
     u"  --force          overwrite a school that already has staff; without it, a program "
     u"folder or data folder with staff is left untouched and the command fails"_s,
     runSample});

} // namespace
} // namespace soranowa::cli
