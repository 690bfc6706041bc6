/*
 * Runs the command-line program through runCli against a TestSchool folder to test spreadsheet
 * exchange. Lessons and staff are exported to xlsx, then edited rows are written back with
 * XlsxBook and imported. The raw bytes of Master.Dat and Tenkai.Dat are compared to show that a
 * round trip reproduces the files, a rejected import leaves them untouched, and undo restores
 * them. The fixture builds three teachers and a group lesson and stores them on disk before each
 * test.
 */
#include "exchange/SheetTables.h"
#include "exchange/XlsxBook.h"
#include "exchange/XlsxReader.h"
#include "print/PrintJob.h"
#include "support/CliRun.h"
#include "support/TestFiles.h"
#include "support/TestSchool.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::fileBytes;
using soranowa::test::runCli;
using soranowa::test::TestSchool;

namespace {

class ExchangeCliTest : public ::testing::Test
{
protected:
    ExchangeCliTest()
    {
        school.teacher(1, u"青木"_s).assign(u"1-3"_s, u"数学"_s, 3, 103);
        school.teacher(2, u"井上"_s).assign(u"1-4"_s, u"国語"_s, 4, 104);
        school.teacher(3, u"上田"_s).assign(u"1-1"_s, u"英語"_s, 2);
        school.group(u"1-A"_s, u"選択"_s, 2)
            .classes({1, 2})
            .lesson(1, u"音楽"_s, 1)
            .lesson(3, u"美術"_s, 2);
        // Settings and records are written to disk because every command-line run reads them from
        // the folder.
        school.saveSettings();
        school.store();
    }
    // The folder string is joined directly with file names such as Master.Dat, so it already ends
    // in a separator.
    QString dir() const { return school.folder(); }
    QString out(const QString &name) const { return tmp.filePath(name); }

    // Writes a sheet of the given rows as a spreadsheet user would hand it in.
    void writeSheet(const QString &path, const QList<QStringList> &rows, const QString &name)
    {
        XlsxBook book;
        SheetOptions options;
        options.name = name;
        options.titleRows = false;
        book.addSheet(SheetTables::editableJob(rows, name), options);
        QString error;
        ASSERT_TRUE(book.save(path, &error)) << error.toStdString();
    }

    // Reads the rows of the book without naming a sheet. A failed open or read is reported through
    // EXPECT, and whatever rows were read are still returned.
    QList<QStringList> readSheet(const QString &path)
    {
        XlsxReader reader;
        SheetValues values;
        QString error;
        EXPECT_TRUE(reader.open(path, &error) && reader.read({}, &values, &error))
            << error.toStdString();
        return values.rows;
    }

    TestSchool school;
    QTemporaryDir tmp;
};

} // namespace

TEST_F(ExchangeCliTest, LessonListThroughASpreadsheetGivesTheSameFiles)
{
    const QByteArray master = fileBytes(dir() + u"Master.Dat"_s);
    const QByteArray tenkai = fileBytes(dir() + u"Tenkai.Dat"_s);
    ASSERT_EQ(runCli(dir(), {u"lessons"_s, u"export"_s, u"--out"_s, out(u"l.xlsx"_s)}).status, 0);

    // Everything goes, then the sheet brings it back.
    test::writeFile(out(u"empty.tsv"_s), "種別\n");
    const auto cleared = runCli(
        dir(), {u"lessons"_s, u"import"_s, u"--in"_s, out(u"empty.tsv"_s), u"--allow-empty"_s});
    ASSERT_EQ(cleared.status, 0) << cleared.err.toStdString();
    ASSERT_NE(fileBytes(dir() + u"Master.Dat"_s), master);

    // Importing the exported sheet must restore both files byte for byte.
    const auto back = runCli(dir(), {u"lessons"_s, u"import"_s, u"--in"_s, out(u"l.xlsx"_s)});
    ASSERT_EQ(back.status, 0) << back.err.toStdString();
    EXPECT_EQ(fileBytes(dir() + u"Master.Dat"_s), master);
    EXPECT_EQ(fileBytes(dir() + u"Tenkai.Dat"_s), tenkai);
}

TEST_F(ExchangeCliTest, EditedLessonSheetIsCheckedLikeTheTextAndNamesTheCell)
{
    ASSERT_EQ(runCli(dir(), {u"lessons"_s, u"export"_s, u"--out"_s, out(u"l.xlsx"_s)}).status, 0);
    const QList<QStringList> rows = readSheet(out(u"l.xlsx"_s));
    ASSERT_GE(rows.size(), 3);
    // Skips the header in row 0 and finds the first row whose column A is 授業.
    int lesson = 1;
    while (lesson < rows.size() && rows[lesson].value(0) != u"授業"_s)
        ++lesson;
    ASSERT_LT(lesson, rows.size());
    const QByteArray master = fileBytes(dir() + u"Master.Dat"_s);

    const struct
    {
        const char *what;
        int col;
        QString value;
        QStringList mentions;
    } cases[] = {
        {"unknown staff number", 1, u"9"_s, {u"%1行目"_s.arg(lesson + 1), u"教員番号 9"_s}},
        {"character the files lack", 5, u"数学😀"_s, {u"セル F%1"_s.arg(lesson + 1), u"😀"_s}},
        {"line feed in a cell", 5, u"数\n学"_s, {u"セル F%1"_s.arg(lesson + 1), u"改行"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QList<QStringList> edited = rows;
        edited[lesson][c.col] = c.value;
        writeSheet(out(u"e.xlsx"_s), edited, u"授業"_s);
        const auto run = runCli(dir(), {u"lessons"_s, u"import"_s, u"--in"_s, out(u"e.xlsx"_s)});
        EXPECT_EQ(run.status, 1);
        for (const QString &m : c.mentions)
            EXPECT_TRUE(run.err.contains(m)) << run.err.toStdString();
        // Every rejected import must leave Master.Dat exactly as it was.
        EXPECT_EQ(fileBytes(dir() + u"Master.Dat"_s), master);
    }

    // A real edit: another subject name, read from a second sheet chosen by name.
    QList<QStringList> edited = rows;
    // The new subject name ends in a full-width Ｂ.
    edited[lesson][5] = u"数学Ｂ"_s;
    XlsxBook book;
    SheetOptions first;
    first.name = u"メモ"_s;
    first.titleRows = false;
    book.addSheet(SheetTables::editableJob({{u"何か"_s}}, u"メモ"_s), first);
    // Copying first keeps titleRows off for the second sheet as well.
    SheetOptions second = first;
    second.name = u"編集後"_s;
    book.addSheet(SheetTables::editableJob(edited, u"編集後"_s), second);
    QString error;
    ASSERT_TRUE(book.save(out(u"two.xlsx"_s), &error));
    const auto run = runCli(dir(), {u"lessons"_s, u"import"_s, u"--in"_s, out(u"two.xlsx"_s),
                                    u"--sheet"_s, u"編集後"_s});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_NE(fileBytes(dir() + u"Master.Dat"_s), master);
    // When the named sheet does not exist, the error lists the sheets that do, joined by 、.
    const auto missing = runCli(
        dir(), {u"lessons"_s, u"import"_s, u"--in"_s, out(u"two.xlsx"_s), u"--sheet"_s, u"無い"_s});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(u"メモ、編集後"_s)) << missing.err.toStdString();
}

TEST_F(ExchangeCliTest, StaffTemplateEditedAndReadBackIsOneUndoableAction)
{
    // The staff template must list NO, ID and 氏名 in its first three header columns.
    ASSERT_EQ(runCli(dir(), {u"export"_s, u"--what"_s, u"staff-template"_s, u"--xlsx"_s,
                             out(u"staff.xlsx"_s)})
                  .status,
              0);
    QList<QStringList> rows = readSheet(out(u"staff.xlsx"_s));
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{u"NO"_s, u"ID"_s, u"氏名"_s}));
    const QByteArray master = fileBytes(dir() + u"Master.Dat"_s);

    // Unchanged: nothing to write.
    const auto same = runCli(dir(), {u"staff"_s, u"import"_s, u"--in"_s, out(u"staff.xlsx"_s)});
    EXPECT_EQ(same.status, 0) << same.err.toStdString();
    EXPECT_TRUE(same.out.contains(u"変更はありません"_s)) << same.out.toStdString();

    const struct
    {
        const char *what;
        int row, col;
        QString value;
        QString mentions;
    } bad[] = {
        {"NO beyond the rows", 1, 0, u"999"_s, u"セル A2"_s},
        {"sex", 1, 4, u"男性"_s, u"セル E2"_s},
        {"code", 1, 5, u"x"_s, u"セル F2"_s},
        {"character", 2, 2, u"井上😀"_s, u"😀"_s},
        {"duplicate staff number", 2, 1, u"1"_s, u"ID 1"_s},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.what);
        QList<QStringList> edited = rows;
        edited[c.row][c.col] = c.value;
        writeSheet(out(u"bad.xlsx"_s), edited, u"職員"_s);
        const auto run = runCli(dir(), {u"staff"_s, u"import"_s, u"--in"_s, out(u"bad.xlsx"_s)});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(c.mentions)) << run.err.toStdString();
        EXPECT_EQ(fileBytes(dir() + u"Master.Dat"_s), master);
    }

    // The new name contains a full-width space, which must survive the round trip.
    rows[1][2] = u"青木　一郎"_s;
    writeSheet(out(u"good.xlsx"_s), rows, u"職員"_s);
    // A dry run prints the new name but writes nothing.
    const auto dry =
        runCli(dir(), {u"staff"_s, u"import"_s, u"--in"_s, out(u"good.xlsx"_s), u"--dry-run"_s});
    EXPECT_EQ(dry.status, 0) << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains(u"青木　一郎"_s)) << dry.out.toStdString();
    EXPECT_EQ(fileBytes(dir() + u"Master.Dat"_s), master);

    const auto run = runCli(dir(), {u"staff"_s, u"import"_s, u"--in"_s, out(u"good.xlsx"_s)});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QByteArray changed = fileBytes(dir() + u"Master.Dat"_s);
    EXPECT_NE(changed, master);
    // A fresh export must show the new name at row 1, column 2.
    ASSERT_EQ(runCli(dir(), {u"export"_s, u"--what"_s, u"staff-template"_s, u"--xlsx"_s,
                             out(u"again.xlsx"_s)})
                  .status,
              0);
    EXPECT_EQ(readSheet(out(u"again.xlsx"_s)).value(1).value(2), u"青木　一郎"_s);

    // A single undo must bring Master.Dat back to its state before the import.
    const auto undo = runCli(dir(), {u"history"_s, u"undo"_s});
    EXPECT_EQ(undo.status, 0) << undo.err.toStdString();
    EXPECT_EQ(fileBytes(dir() + u"Master.Dat"_s), master);
}

TEST_F(ExchangeCliTest, ExportRefusesWhatItCannotDo)
{
    const struct
    {
        QStringList args;
        int status;
        QString mentions;
    } cases[] = {
        {{u"export"_s, u"--what"_s, u"menu"_s, u"--xlsx"_s, out(u"a.xlsx"_s)}, 2, u"board"_s},
        {{u"export"_s, u"--what"_s, u"board"_s, u"--xlsx"_s, out(u"a.txt"_s)}, 2, u".xlsx"_s},
        {{u"export"_s, u"--what"_s, u"teacher"_s, u"--id"_s, u"42"_s, u"--xlsx"_s,
          out(u"a.xlsx"_s)},
         1,
         u"42"_s},
        {{u"export"_s, u"--what"_s, u"board"_s, u"--xlsx"_s, out(u"no/a.xlsx"_s)}, 1, u"no"_s},
    };
    for (const auto &c : cases) {
        const auto run = runCli(dir(), c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.mentions)) << run.err.toStdString();
    }
    // None of the refused runs may leave a.xlsx behind.
    EXPECT_FALSE(QFile::exists(out(u"a.xlsx"_s)));
    const auto ok =
        runCli(dir(), {u"export"_s, u"--what"_s, u"classweek"_s, u"--xlsx"_s, out(u"c.xlsx"_s)});
    EXPECT_EQ(ok.status, 0) << ok.err.toStdString();
    // A successful export reports the sheets it wrote, mentioning シート.
    EXPECT_TRUE(ok.out.contains(u"シート"_s));
}
