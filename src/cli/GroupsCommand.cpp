// groups: the simultaneous-expansion groups: list, show, put into and take out of the
// regular timetable.

#include "board/LessonCodes.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "board/SlotRules.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "core/AppContext.h"
#include "lessons/GroupEditor.h"
#include "lessons/Meetings.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runGroups(const Invocation &inv)
{
    const QStringList words = inv.positional({u"grade"_s});
    const QString sub = words.value(0);
    // Only the five subcommands are accepted. An empty or unknown word prints the usage line and
    // exits 2 before any file is opened.
    if (sub != u"list"_s && sub != u"show"_s && sub != u"place"_s && sub != u"unplace"_s &&
        sub != u"relabel"_s) {
        inv.err << u"groups list [--grade G] | show CODE | place CODE | unplace CODE | relabel\n"_s;
        return 2;
    }
    AppContext ctx;
    // Only list and show open the store read-only. place, unplace and relabel change the timetable
    // and so need write access.
    const bool reads = sub == u"list"_s || sub == u"show"_s;
    if (!openContext(ctx, inv, reads ? Store::Access::Read : Store::Access::Write))
        return 1;
    SchoolRecords records(ctx);
    RegularTimetable timetable(ctx);
    GroupEditor editor(records);
    if (sub == u"relabel"_s) {
        Meetings meetings(records);
        QString error;
        // renameGroupLabels returns how many lessons it relabelled, or a negative number with
        // error set when it fails.
        const int changed = meetings.renameGroupLabels(timetable, &error);
        if (changed < 0) {
            inv.err << error << u'\n';
            return 1;
        }
        inv.out << groupRelabelMessage(changed) << u'\n';
        return 0;
    }
    if (sub == u"list"_s) {
        // --grade takes 0..3 and defaults to 0, which the help text calls all grades. A value
        // outside the range makes intOption return no value, and the command exits 2.
        const auto grade = intOption(inv, u"grade"_s, 0, 3, 0);
        if (!grade)
            return 2;
        inv.out << GroupEditor::listHeadings().join(u'\t') << u'\n';
        for (const GroupListRow &row : editor.list(*grade, GroupScope::All)) {
            QStringList cells = row.cells;
            // Line breaks inside a cell become '/', so each group stays on one tab-separated line
            // under the headings.
            for (QString &c : cells)
                c.replace(u'\n', u'/');
            inv.out << cells.join(u'\t') << u'\n';
        }
        return 0;
    }
    // The code is trimmed and upper-cased before TenkaiNo looks it up, so " 2-#c" is read as 2-#C.
    // A result of 0 means the text is not a group code.
    const QString code = words.value(1).trimmed().toUpper();
    const int t = TenkaiNo(code);
    if (t == 0) {
        inv.err << u"同時展開の組（1-A、2-#C など）を指定して下さい。\n"_s;
        return 2;
    }
    // Group numbers run 52 per grade. For example, t = 53 gives grade 2, number 1, and t = 52
    // gives grade 1, number 52.
    const int grade = (t - 1) / 52 + 1;
    const int number = (t - 1) % 52 + 1;
    const GroupDraft d = editor.load(grade, number);
    if (sub == u"show"_s) {
        inv.out << u"組\t"_s << d.code() << u"\n名称\t"_s << d.name << u"\n単位\t"_s << d.periods
                << (d.consecutive ? u"★"_s : QString()) << u"\n対象クラス\t"_s;
        QStringList classes;
        // Class flags are read from index 1 to 12. The list prints their numbers, for example
        // 1,2,10.
        for (int c = 1; c <= 12; ++c)
            if (d.classes[c])
                classes << QString::number(c);
        inv.out << classes.join(u',') << u"\n固定時間\t"_s;
        QStringList places;
        // At most 9 fixed places are shown, even when the group has more periods. A place with a
        // negative day or period prints "-". The slot number is day × 8 + period + 1 with both
        // counted from 0, so day 2, period 3 gives slot 20.
        for (int i = 0; i < qMin(d.periods, 9); ++i) {
            places << ((d.placeDay[i] >= 0 && d.placePeriod[i] >= 0)
                           ? editor.slotCaption(timetable, d.placeDay[i] * 8 + d.placePeriod[i] + 1)
                           : u"-"_s);
        }
        inv.out << places.join(u',') << u"\nメモ\t"_s << d.memo << u'\n';
        // One line per lesson of the group: teacher id, the name found through IdIndex, subject,
        // and room name.
        for (const GroupLesson &lesson : d.lessons)
            inv.out << u"授業\t"_s << lesson.teacherId << u'\t'
                    << records.Name(records.IdIndex(lesson.teacherId)) << u'\t' << lesson.subject
                    << u'\t' << records.roomName(lesson.room) << u'\n';
        return 0;
    }
    QString message;
    if (sub == u"place"_s) {
        SlotRules rules(records, timetable);
        // komaIre either places the group or fails with message set. The help text says a conflict
        // leaves the timetable as it was.
        if (!editor.komaIre(rules, timetable, grade, number, &message)) {
            inv.err << message << u'\n';
            return 1;
        }
        inv.out << u"成功しました！\n"_s;
        return 0;
    }
    // Only unplace reaches this point. takeOut returns the number of slots it emptied, or a
    // negative number with message set.
    const int emptied = editor.takeOut(timetable, code, &message);
    if (emptied < 0) {
        inv.err << message << u'\n';
        return 1;
    }
    inv.out << u"時間割から [%1] を削除しました（%2コマ）\n"_s.arg(code).arg(emptied);
    return 0;
}

const Registrar groupsCommand(
    {u"groups"_s, u"simultaneous-expansion groups: list, show, place, unplace, relabel"_s,
     u"soranowa-cli [--prog-dir DIR] groups list [--grade G]\n"
     u"soranowa-cli [--prog-dir DIR] groups show CODE\n"
     u"soranowa-cli [--prog-dir DIR] groups place CODE\n"
     u"soranowa-cli [--prog-dir DIR] groups unplace CODE\n"
     u"soranowa-cli [--prog-dir DIR] groups relabel\n\n"
     u"list prints the groups with lessons (all grades, or grade G) as the group editor's list.\n"
     u"place is the editor's コマ入れ: the group is taken out of the regular timetable and put\n"
     u"in at its fixed days and periods for every teacher of the group, after every slot was\n"
     u"checked; a conflict is reported and the timetable is left as it was.\n"
     u"unplace is 時間割削除: every slot holding the group's code is emptied.\n"
     u"relabel is 同時展開コマの担当科目名の修正: every group lesson in the timetable gets the\n"
     u"subject of its teacher's entry for the group as its label."_s,
     runGroups});

} // namespace
} // namespace soranowa::cli
