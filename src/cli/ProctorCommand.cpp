// proctor: the proctor tables of the exams: list, show, check, assign, grade duties, covers.

#include "board/SchoolRecords.h"
#include "board/TantouList.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "core/AppContext.h"
#include "core/PrintSettings.h"
#include "data/TextUtil.h"
#include "print/painter/PdfPrintDocument.h"
#include "print/painter/PrintFonts.h"
#include "proctor/AnswerCover.h"
#include "proctor/GradeDuties.h"
#include "proctor/ProctorAssign.h"
#include "proctor/Proctoring.h"

#include <QFileInfo>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// The exam of --exam (default: the current exam of the settings), opened.
bool openExam(Proctoring &book, const Invocation &inv)
{
    // Exam codes run from 0 to kExamCount - 1. Without --exam the current exam of the settings is
    // used.
    const auto code =
        intOption(inv, u"exam"_s, 0, kExamCount - 1, book.context().settings.KousaCode);
    if (!code)
        return false;
    book.RoomOpen();
    QString error;
    if (!book.ExamOpen(*code, &error)) {
        inv.err << error << u'\n';
        return false;
    }
    // Problems found while opening the exam are printed as warnings only. The command goes on with
    // exit status unaffected.
    for (const QString &p : book.problems())
        inv.err << p << u'\n';
    return true;
}

int runExams(Proctoring &book, const Invocation &inv)
{
    const SystemSettings &s = book.context().settings;
    // Every exam slot gets one line, even when its file does not exist. Exam names in the settings
    // start at index 1, hence KousaName[e + 1].
    for (int e = 0; e < kExamCount; ++e) {
        QString problem;
        const QString path = book.examFilePath(e, &problem);
        inv.out << e << u'\t' << s.KousaName[e + 1] << u'\t'
                << (e == s.KousaCode ? u"現在"_s : QString()) << u'\t';
        // An empty path means the exam's name cannot be turned into a file name, and problem is
        // not printed.
        if (path.isEmpty())
            inv.out << u"ファイル名に使えません"_s;
        else if (!FileExists(path))
            inv.out << u"未作成"_s;
        else {
            // Each existing exam is opened in its own Proctoring, so the book passed in is left as
            // it was.
            Proctoring other(book.context());
            other.ExamOpen(e);
            const ExamLayout &l = other.exam();
            // RoomCount is indexed by grade 1 to 3.
            inv.out << u"教室 %1/%2/%3, %4日 x %5時間"_s.arg(l.RoomCount[1])
                           .arg(l.RoomCount[2])
                           .arg(l.RoomCount[3])
                           .arg(l.ExamDays)
                           .arg(l.ExamPeriods);
        }
        inv.out << u'\n';
    }
    return 0;
}

int runShow(Proctoring &book, const Invocation &inv)
{
    const ExamLayout &l = book.exam();
    QStringList head{u"氏名"_s};
    QList<int> shown;
    // Only slots the layout shows become columns. shown keeps their indices so each row prints
    // cells in the same order as the heading.
    for (int k = 0; k < kExamSlots; ++k) {
        if (l.slotShown(k)) {
            shown << k;
            head << examSlotHeading(k);
        }
    }
    head << u"計"_s << u"累計"_s;
    inv.out << head.join(u'\t') << u'\n';
    for (int r : book.proctorRecords()) {
        const KantokuRec rec = book.record(book.staffIdOfRecord(r));
        QStringList row{book.nameOfRecord(r)};
        for (int k : shown)
            row << rec.exam[book.KousaCode()].cell[k];
        // 計 is the count for the current exam and 累計 is the record's overall total.
        row << QString::number(rec.exam[book.KousaCode()].count) << QString::number(rec.total);
        inv.out << row.join(u'\t') << u'\n';
    }
    return 0;
}

int runCheck(Proctoring &book, const Invocation &inv)
{
    const QStringList problems = book.checkTable();
    for (const QString &p : problems)
        inv.out << p << u'\n';
    inv.out << book.examName(book.KousaCode()) << u": 問題 "_s << problems.size() << u" 件\n"_s;
    // The summary line is printed even when there are no problems. The exit status is 1 whenever
    // any problem is listed.
    return problems.isEmpty() ? 0 : 1;
}

int runAssign(Proctoring &book, const Invocation &inv)
{
    const QString seedText = inv.option(u"seed"_s);
    std::unique_ptr<ProctorRandom> random;
    // Without --seed the generator is default-constructed. With --seed, the same seed on the same
    // data gives the same assignment.
    if (seedText.isEmpty())
        random = std::make_unique<ProctorRandom>();
    else {
        bool ok = false;
        // toULongLong refuses negative and non-numeric text, so "-1" gives exit 2.
        const qulonglong seed = seedText.toULongLong(&ok);
        if (!ok) {
            inv.err << u"--seed は 0 以上の整数です: "_s << seedText << u'\n';
            return 2;
        }
        random = std::make_unique<ProctorRandom>(seed);
    }
    AssignOptions options;
    options.fresh = inv.flag(u"fresh"_s);
    // Same-class assignment is avoided unless --allow-same-class is given.
    options.sameClass = !inv.flag(u"allow-same-class"_s);
    const AssignResult result = KantokuAssign(book, options, *random);
    // A write error is checked before a shortage, and either one ends with exit 1.
    if (!result.writeError.isEmpty()) {
        inv.err << result.writeError << u'\n';
        return 1;
    }
    if (result.shortage) {
        inv.err << result.message << u'\n';
        const auto counts = KantokuNinzu(book.context().store);
        // On a shortage, each grade's proctor count is printed next to its room count so the gap
        // can be seen.
        for (int g = 1; g <= 3; ++g)
            inv.err << g << u"年 監督者 "_s << counts[g] << u" 人, 教室 "_s
                    << book.exam().RoomCount[g] << u'\n';
        return 1;
    }
    for (const UnfilledRoom &u : result.unfilled)
        inv.out << u.message.split(u'\n').join(u' ') << u": "_s << u.reason << u'\n';
    inv.out << book.examName(book.KousaCode()) << u": "_s << result.assigned
            << u" 件の監督を決めました。未定 "_s << result.unfilled.size() << u" 件\n"_s;
    return 0;
}

int runDuties(Proctoring &book, const Invocation &inv)
{
    Store &store = book.context().store;
    QList<GradeDutyRow> rows = BuntanLoad(store);
    if (inv.flag(u"auto"_s)) {
        // --auto recomputes the rows and saves them before listing. A save failure exits with 1,
        // and then nothing is listed.
        BuntanAuto(store, rows);
        if (!BuntanSave(store, rows)) {
            inv.err << store.lastError() << u'\n';
            return 1;
        }
    }
    for (const GradeDutyRow &row : rows) {
        // Rows marked not shown are skipped in the listing but still counted by NinzuKeisan below.
        if (!row.shown)
            continue;
        inv.out << row.record << u'\t' << row.name;
        for (int g = 1; g <= 3; ++g)
            inv.out << u'\t' << (row.grades[g] ? u"○"_s : QString());
        inv.out << u'\n';
    }
    const auto counts = NinzuKeisan(rows);
    for (int g = 1; g <= 3; ++g)
        inv.out << g << u"年監督数\t"_s << counts[g] << u'\n';
    return 0;
}

int runCovers(Proctoring &book, const Invocation &inv)
{
    // --pdf is checked first, before any option parsing or loading.
    const QString pdf = inv.option(u"pdf"_s);
    if (pdf.isEmpty()) {
        inv.err << u"covers には --pdf FILE が要ります。\n"_s;
        return 2;
    }
    const ExamLayout &l = book.exam();
    const auto grade = intOption(inv, u"grade"_s, 1, 3, 1);
    // The upper limits for day and period come from the opened exam, so the allowed range differs
    // from exam to exam.
    const auto day = intOption(inv, u"day"_s, 1, l.ExamDays, 1);
    const auto period = intOption(inv, u"period"_s, 1, l.ExamPeriods, 1);
    if (!grade || !day || !period)
        return 2;
    QList<CoverRow> rows = coverRows(book, book.roomView(), *grade, *day, *period);
    SchoolRecords school(book.context());
    TantouList list(school);
    // The class-by-teacher list is built for the chosen grade only. The default subject is its
    // first one, and an empty list leaves the subject empty.
    list.build(*grade, 0);
    const QStringList subjects = coverSubjects(list);
    const QString subject = inv.option(u"subject"_s, subjects.value(0));
    if (subject.isEmpty()) {
        inv.err << u"科目名を登録して下さい\n"_s;
        return 2;
    }
    applySubjectTeachers(rows, list, subject, false);
    QString setter = inv.option(u"setter"_s);
    if (setter.isEmpty()) {
        // Without --setter, the setter is the teacher of the first row that has one after
        // applySubjectTeachers.
        for (const CoverRow &row : rows) {
            if (!row.teacher.isEmpty()) {
                setter = row.teacher;
                break;
            }
        }
    }
    if (setter.isEmpty()) {
        inv.err << u"出題者を登録して下さい\n"_s;
        return 2;
    }
    PrintSettings settings;
    presetCoverSettings(settings);
    QList<CoverPage> pages;
    // Only rows marked for printing become pages, one per room. With none, the command exits with
    // 1 and writes no PDF.
    for (const CoverRow &row : rows) {
        if (!row.print)
            continue;
        CoverPage p;
        p.title = inv.option(u"title"_s, u"答案"_s + book.examName(book.KousaCode()));
        p.subject = subject;
        p.setter = setter;
        p.teacher = row.teacher;
        p.dateText = l.dates[*day];
        p.periodText = u"第 %1 校時"_s.arg(*period);
        p.duration = inv.option(u"duration"_s, u"50"_s);
        p.grade = *grade;
        p.cls = row.cls;
        p.place = row.place;
        p.enrol = row.enrol;
        p.leave = row.leave;
        p.proctor = row.proctor;
        // QList::value returns an empty value instead of failing when the choice lists are shorter
        // than the index.
        p.corner = bindingCorners().value(1);
        p.binding = bindingChoices().value(0);
        p.notices = inv.option(u"notice"_s);
        pages << p;
    }
    if (pages.isEmpty()) {
        inv.err << u"監督者の決まった教室がありません。\n"_s;
        return 1;
    }
    installPrintFontSubstitutes();
    // The document title is the subject followed by the first page's title in brackets.
    PdfPrintDocument document(pdf, subject + u"["_s + pages.front().title + u"]"_s);
    drawAnswerCovers(document.surface(), settings, pages);
    QString error;
    if (!document.finish(&error)) {
        inv.err << error << u'\n';
        return 1;
    }
    inv.out << pdf << u": "_s << pages.size() << u" ページ\n"_s;
    return 0;
}

int runProctor(const Invocation &inv)
{
    // Exactly one word must remain; it selects the subcommand.
    const QStringList what =
        inv.positional({u"exam"_s, u"seed"_s, u"pdf"_s, u"grade"_s, u"day"_s, u"period"_s,
                        u"subject"_s, u"setter"_s, u"title"_s, u"duration"_s, u"notice"_s});
    static const QStringList kinds = {u"exams"_s,  u"show"_s,   u"check"_s,
                                      u"assign"_s, u"duties"_s, u"covers"_s};
    if (what.size() != 1 || !kinds.contains(what[0])) {
        inv.err
            << u"proctor には exams, show, check, assign, duties, covers のどれかを付けて下さい。\n"_s;
        return 2;
    }
    AppContext ctx;
    const bool writes = what[0] == u"assign"_s;
    // Only assign opens the store for writing. duties --auto saves through the store too, but it
    // is opened read-only here.
    if (!openContext(ctx, inv, writes ? Store::Access::Write : Store::Access::Read))
        return 1;
    // The store's indexes are refreshed before Proctoring is built on it.
    ctx.store.refreshIndexes();
    Proctoring book(ctx);
    // exams and duties work without opening an exam, so --exam does not affect them.
    if (what[0] == u"exams"_s)
        return runExams(book, inv);
    if (what[0] == u"duties"_s)
        return runDuties(book, inv);
    if (!openExam(book, inv))
        return 1;
    if (what[0] == u"show"_s)
        return runShow(book, inv);
    if (what[0] == u"check"_s)
        return runCheck(book, inv);
    if (what[0] == u"assign"_s)
        return runAssign(book, inv);
    // The word was checked against kinds above, so anything left here is covers.
    return runCovers(book, inv);
}

const Registrar proctorCommand(
    {u"proctor"_s, u"exam proctor tables: list, show, check, assign, duties, covers"_s,
     u"soranowa-cli [--prog-dir DIR] proctor exams\n"
     u"soranowa-cli proctor show|check [--exam N]\n"
     u"soranowa-cli proctor assign [--exam N] [--fresh] [--seed N] [--allow-same-class]\n"
     u"soranowa-cli proctor duties [--auto]\n"
     u"soranowa-cli proctor covers --pdf FILE [--exam N] [--grade G] [--day D] [--period P] "
     u"[--subject S] [--setter NAME] [--title T] [--duration MIN] [--notice TEXT]\n\n"
     u"Works on the proctor tables of the exams (exam N = 0..9 in the order of the exam names "
     u"of the settings; default the current exam). exams lists the exams with their rooms, "
     u"days and periods. show prints the current table as tab-separated text (name, the "
     u"periods in use, 計, 累計). check lists counts that do not add up, rooms proctored twice "
     u"in one period, unregistered rooms and rooms in use without a proctor, and exits with 1 "
     u"when there are any. assign fills the rooms without a proctor (with --fresh it first "
     u"removes every room entry of the exam, keeping leave, trips and other marks) and lists "
     u"the rooms it could not fill; with --seed the run can be repeated exactly. duties lists "
     u"the grades each member proctors; --auto sets them from the grades each member teaches "
     u"and saves them. covers prints the answer-sheet covers of one grade for one exam period, "
     u"one B5 page per room with a proctor, into a PDF file; the subject (default the first of "
     u"the grade's class-by-teacher list) gives each class's teacher, and the setter defaults "
     u"to the first of them."_s,
     runProctor, true});

} // namespace
} // namespace soranowa::cli
