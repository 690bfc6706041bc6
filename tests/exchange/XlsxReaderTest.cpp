/*
 * Builds small workbook packages on disk with libzip from fixed XML parts and checks that
 * XlsxReader opens them, lists their sheets and reads cell text into SheetValues at zero-based row
 * and column positions. bookParts gives a valid package of seven parts, and zipOf writes any
 * variant of it into the fixture's temporary folder and returns the bytes. Each test calls open
 * before read. The later tests swap parts, corrupt bytes or lower XlsxReader::Limits, then expect
 * read to fail with a message. The Japanese message text is part of what is checked.
 */
#include "exchange/XlsxReader.h"

#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <map>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

const char *const kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/></Types>)";

// The package relationships point the office document at xl/workbook.xml, so the reader has to
// follow this link to find the workbook.
const char *const kPackageRels =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";

// Two sheets in this order, 授業 then メモ. sheetNames must keep that order, and each r:id is resolved
// through the workbook relationships below.
const char *const kWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="授業" sheetId="1" r:id="rId1"/><sheet name="メモ" sheetId="2" r:id="rId2"/></sheets></workbook>)";

// rId1 gives a target relative to xl/, and rId2 gives an absolute one that starts with a slash.
// Both forms have to resolve to the parts that bookParts stores.
const char *const kWorkbookRels =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/other.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";

// Shared strings as a Japanese spreadsheet keeps them: a plain one, one in rich-text runs, and
// one with its reading (<rPh>) beside it, which is not part of the value.
const char *const kShared =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3"><si><t>授業</t></si><si><r><t>数</t></r><r><rPr><b/></rPr><t xml:space="preserve">学 Ⅰ</t></r></si><si><t>青木</t><rPh sb="0" eb="2"><t>アオキ</t></rPh><phoneticPr fontId="1"/></si></sst>)";

// Row 1: shared strings and a number. Row 2 left out (blank). Row 3: an inline string, cells
// without references, a decimal, a boolean and a formula's last value; column C skipped.
const char *const kSheet1 =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>12</v></c><c r="C1" t="s"><v>1</v></c><c r="D1" t="s"><v>2</v></c></row><row r="3"><c r="A3" t="inlineStr"><is><t>1-3</t></is></c><c r="B3"><v>2.5</v></c><c r="D3" t="b"><v>1</v></c><c r="E3" t="str"><f>A3&amp;"x"</f><v>1-3x</v></c><c><v>3.0E+2</v></c></row></sheetData></worksheet>)";

// The second sheet has only B2, so reading it by name must give cell(1, 1) and leave A1 empty.
const char *const kSheet2 =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="2"><c r="B2" t="inlineStr"><is><t>二枚目</t></is></c></row></sheetData></worksheet>)";

// A workbook made of the given parts, written with libzip as a spreadsheet program would.
QByteArray zipOf(const std::map<std::string, std::string> &parts, const QString &path)
{
    int code = 0;
    // ZIP_TRUNCATE replaces any archive already at the path. The code from a failed open is not
    // reported beyond the EXPECT on the handle.
    zip_t *zip = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    EXPECT_NE(zip, nullptr);
    for (const auto &[name, text] : parts) {
        // The last argument 0 makes the source borrow the text without freeing it. The strings in
        // parts must therefore stay alive until zip_close writes the archive, and they do for the
        // whole call.
        zip_source_t *src = zip_source_buffer(zip, text.data(), text.size(), 0);
        zip_file_add(zip, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    }
    // The archive reaches the disk only in zip_close, so the bytes are read back after it.
    EXPECT_EQ(zip_close(zip), 0);
    return test::fileBytes(path);
}

std::map<std::string, std::string> bookParts()
{
    return {{"[Content_Types].xml", kContentTypes}, {"_rels/.rels", kPackageRels},
            {"xl/workbook.xml", kWorkbook},         {"xl/_rels/workbook.xml.rels", kWorkbookRels},
            {"xl/sharedStrings.xml", kShared},      {"xl/worksheets/sheet1.xml", kSheet1},
            {"xl/worksheets/other.xml", kSheet2}};
}

// Each test gets a fresh temporary folder, and the folder is removed with the fixture, so file
// names such as book.xlsx can repeat across tests.
class XlsxReaderTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(XlsxReaderTest, ReadsEveryKindOfCellAtItsPlace)
{
    zipOf(bookParts(), path(u"book.xlsx"_s));
    XlsxReader reader;
    QString error;
    ASSERT_TRUE(reader.open(path(u"book.xlsx"_s), &error)) << error.toStdString();
    EXPECT_EQ(reader.sheetNames(), (QStringList{u"授業"_s, u"メモ"_s}));
    SheetValues sheet;
    // An empty sheet name reads the first sheet in workbook order, as the sheet name check below
    // confirms.
    ASSERT_TRUE(reader.read({}, &sheet, &error)) << error.toStdString();
    EXPECT_EQ(sheet.name, u"授業"_s);
    // Worked cases: C1 joins two rich-text runs with the preserved space into "数学 Ⅰ". D1 drops the
    // reading アオキ. Row 2 and C3 are absent and read empty. D3 as boolean 1 reads "TRUE". E3 gives
    // the formula's cached value. The reference-less cell after E3 lands in column F, and 3.0E+2
    // reads as "300". (9, 9) lies past the data and gives an empty string rather than an error.
    const struct
    {
        int row, col;
        QString text;
    } cells[] = {
        {0, 0, u"授業"_s}, {0, 1, u"12"_s},   {0, 2, u"数学 Ⅰ"_s}, {0, 3, u"青木"_s},
        {1, 0, QString()}, {2, 0, u"1-3"_s},  {2, 1, u"2.5"_s},    {2, 2, QString()},
        {2, 3, u"TRUE"_s}, {2, 4, u"1-3x"_s}, {2, 5, u"300"_s},    {9, 9, QString()},
    };
    for (const auto &c : cells) {
        EXPECT_EQ(sheet.cell(c.row, c.col), c.text)
            << SheetValues::cellName(c.row, c.col).toStdString();
    }
}

TEST_F(XlsxReaderTest, ReadsANamedSheetAndNamesTheSheetsWhenOneIsMissing)
{
    zipOf(bookParts(), path(u"book.xlsx"_s));
    XlsxReader reader;
    QString error;
    ASSERT_TRUE(reader.open(path(u"book.xlsx"_s), &error));
    SheetValues sheet;
    ASSERT_TRUE(reader.read(u"メモ"_s, &sheet, &error)) << error.toStdString();
    EXPECT_EQ(sheet.cell(1, 1), u"二枚目"_s);
    EXPECT_EQ(sheet.cell(0, 0), QString());

    // An unknown sheet name fails, and the error must name the sheet asked for and list the
    // existing ones joined with "、".
    EXPECT_FALSE(reader.read(u"職員"_s, &sheet, &error));
    EXPECT_TRUE(error.contains(u"職員"_s) && error.contains(u"授業、メモ"_s))
        << error.toStdString();
}

// Columns count in bijective base 26 and rows from one. Column 25 is Z, 26 is AA, 701 = 26×26+25
// is ZZ, and 702 rolls over to AAA.
TEST_F(XlsxReaderTest, CellNamesAreTheSpreadsheetsOwn)
{
    const struct
    {
        int row, col;
        const char16_t *name;
    } cases[] = {{0, 0, u"A1"},   {4, 2, u"C5"},    {9, 25, u"Z10"},
                 {0, 26, u"AA1"}, {1, 701, u"ZZ2"}, {2, 702, u"AAA3"}};
    for (const auto &c : cases)
        EXPECT_EQ(SheetValues::cellName(c.row, c.col), QString::fromUtf16(c.name));
}

// Bytes that are no zip must already fail at open. Archives that open but hold a missing,
// out-of-range or unfinished part may open and must fail at read. Every case must mention 読めません.
TEST_F(XlsxReaderTest, RefusesWhatIsNoWorkbookWithAMessage)
{
    const QByteArray good = zipOf(bookParts(), path(u"good.xlsx"_s));
    auto noSheet = bookParts();
    noSheet.erase("xl/worksheets/sheet1.xml");
    auto badShared = bookParts();
    // Index 7 points past the three shared strings.
    badShared["xl/worksheets/sheet1.xml"] =
        R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>7</v></c></row></sheetData></worksheet>)";
    auto badXml = bookParts();
    badXml["xl/worksheets/sheet1.xml"] = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\">";
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        {"text file", "授業\t1\t青木\n"_ba, false},
        {"truncated zip", good.left(good.size() / 2), false},
        {"flipped bytes",
         [&] {
             QByteArray b = good;
             // Inverts 40 bytes starting a third of the way into a valid archive.
             for (qsizetype i = b.size() / 3; i < b.size() / 3 + 40; ++i)
                 b[i] = char(~b[i]);
             return b;
         }(),
         false},
        {"missing sheet part", zipOf(noSheet, path(u"a.xlsx"_s)), true},
        {"shared string out of range", zipOf(badShared, path(u"b.xlsx"_s)), true},
        {"unfinished XML", zipOf(badXml, path(u"c.xlsx"_s)), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case overwrites the same bad.xlsx, and each case gets a new reader, so no state
        // carries over.
        test::writeFile(path(u"bad.xlsx"_s), c.bytes);
        XlsxReader reader;
        QString error;
        SheetValues sheet;
        const bool opened = reader.open(path(u"bad.xlsx"_s), &error);
        // read is only tried when open succeeded, so error holds the message from whichever step
        // failed.
        const bool read = opened && reader.read({}, &sheet, &error);
        EXPECT_FALSE(read);
        if (!c.opens) {
            EXPECT_FALSE(opened);
        }
        EXPECT_TRUE(error.contains(u"読めません"_s)) << error.toStdString();
    }
}

TEST_F(XlsxReaderTest, RefusesAHugeSheet)
{
    auto parts = bookParts();
    std::string rows;
    // 300 rows of one cell each.
    for (int r = 1; r <= 300; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) +
                "\"><v>1</v></c></row>";
    parts["xl/worksheets/sheet1.xml"] =
        "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
    zipOf(parts, path(u"huge.xlsx"_s));

    const struct
    {
        const char *what;
        // Each case sets limits that the 300-row sheet exceeds in the way its label names. 64 <<
        // 20 is 67,108,864.
        XlsxReader::Limits limits;
    } cases[] = {
        {"too many rows", {64 << 20, 100, 500}},
        {"too many columns", {64 << 20, 20000, 0}},
        {"part too large", {1000, 20000, 500}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        XlsxReader reader;
        reader.setLimits(c.limits);
        QString error;
        SheetValues sheet;
        const bool read =
            reader.open(path(u"huge.xlsx"_s), &error) && reader.read({}, &sheet, &error);
        EXPECT_FALSE(read);
        EXPECT_TRUE(error.contains(u"大きすぎる"_s)) << error.toStdString();
    }
    XlsxReader plain;
    QString error;
    SheetValues sheet;
    // A reader left at its default limits reads the same file, so the refusals above come from the
    // limits and not from the file.
    ASSERT_TRUE(plain.open(path(u"huge.xlsx"_s), &error) && plain.read({}, &sheet, &error));
    // rows holds one entry per sheet row, 300 here.
    EXPECT_EQ(sheet.rows.size(), 300);
}
