/*
 * Tests WebSite::publish, which writes a static HTML site of the timetables into a folder, and the
 * htmlEscaped function. The fixture names teacher 1 "<&>" so that escaping can be checked on the
 * pages. publish() stores the page count from the Result, so it can be compared with the files
 * found on disk. The tests check well-formed markup, links between teacher, class and room pages,
 * full replacement when publishing again, and refusal of unsuitable target folders.
 */
#include "exchange/WebSite.h"

#include "support/TestFiles.h"
#include "support/TestSchool.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::fileBytes;
using soranowa::test::TestSchool;

namespace {

class WebSiteTest : public ::testing::Test
{
protected:
    WebSiteTest()
    {
        school.roomName(3, u"化学室"_s);
        school.teacher(1, u"<&>"_s).assign(u"1-3"_s, u"化学"_s, 2, 3);
        school.teacher(2, u"井上"_s).assign(u"1-3"_s, u"国語"_s, 3, 103);
        school.place(1, 1, 2, u"1-3"_s);
        school.place(2, 2, 1, u"1-3"_s);
        school.saveSettings();
    }

    // Copies the message into error when one is given. It stores result.pages whether or not
    // publishing succeeded.
    bool publish(const QString &out, QString *error = nullptr)
    {
        WebSite site(school.ctx());
        WebSite::Result result;
        QString message;
        const bool ok = site.publish(out, &result, &message);
        if (error)
            *error = message;
        pages = result.pages;
        return ok;
    }

    QString page(const QString &relative) const
    {
        return QString::fromUtf8(fileBytes(site() + u'/' + relative));
    }
    // The target folder does not exist until the first publish creates it.
    QString site() const { return tmp.filePath(u"site"_s); }

    TestSchool school;
    QTemporaryDir tmp;
    int pages = 0;
};

} // namespace

TEST_F(WebSiteTest, EveryPageIsWellFormedAndEscapesNames)
{
    QString error;
    ASSERT_TRUE(publish(site(), &error)) << error.toStdString();
    int checked = 0;
    // Every HTML page is read as XML, so pages must be well-formed markup, with void elements
    // closed as in the meta tag checked below.
    QDirIterator it(site(), {u"*.html"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QXmlStreamReader xml(fileBytes(path));
        while (!xml.atEnd())
            xml.readNext();
        EXPECT_FALSE(xml.hasError())
            << path.toStdString() << ": " << xml.errorString().toStdString();
        EXPECT_FALSE(fileBytes(path).contains("<script")) << path.toStdString();
        ++checked;
    }
    // The pages counted on disk must match the count that publish reported.
    EXPECT_EQ(checked, pages);
    EXPECT_GE(checked, 6); // index, the timetable's index, two teachers, a class, a room

    const QString teacher = page(u"regular/t1.html"_s);
    EXPECT_TRUE(teacher.contains(u"&lt;&amp;&gt;"_s)) << teacher.toStdString();
    EXPECT_FALSE(teacher.contains(u"<&>"_s));
    EXPECT_TRUE(page(u"regular/index.html"_s).contains(u"&lt;&amp;&gt;"_s));
    EXPECT_TRUE(teacher.contains(u"<meta charset=\"utf-8\" />"_s));
}

TEST_F(WebSiteTest, LessonsLinkToTheirClassRoomAndTeacher)
{
    ASSERT_TRUE(publish(site()));
    const QString teacher = page(u"regular/t1.html"_s);
    // Class 1-3 is the third class of the first grade.
    EXPECT_TRUE(teacher.contains(u"<a href=\"c3.html\">1-3</a>"_s)) << teacher.toStdString();
    // The room link goes to r3.html because the room is room 3.
    EXPECT_TRUE(teacher.contains(u"<a href=\"r3.html\">化学室</a>"_s)) << teacher.toStdString();
    const QString classPage = page(u"regular/c3.html"_s);
    EXPECT_TRUE(classPage.contains(u"<a href=\"t2.html\">井上</a>"_s)) << classPage.toStdString();
    EXPECT_TRUE(page(u"index.html"_s).contains(u"href=\"regular/index.html\""_s));
    EXPECT_TRUE(page(u"style.css"_s).contains(u"@media print"_s));
}

TEST_F(WebSiteTest, PublishingAgainReplacesTheWholeSite)
{
    ASSERT_TRUE(publish(site()));
    // A file that publish did not write must disappear when the site is published again.
    test::writeFile(site() + u"/regular/t99.html"_s, "stale");
    school.place(2, 3, 3, u"1-3"_s);
    ASSERT_TRUE(publish(site()));
    EXPECT_FALSE(QFile::exists(site() + u"/regular/t99.html"_s));
    // The site.new and site.old folders beside the target must not remain after the replacement.
    EXPECT_FALSE(QFile::exists(site() + u".new"_s));
    EXPECT_FALSE(QFile::exists(site() + u".old"_s));
    EXPECT_TRUE(QFile::exists(site() + u"/regular/t2.html"_s));
}

TEST_F(WebSiteTest, RefusesAFolderItDidNotMake)
{
    const struct
    {
        const char *what;
        QString out;
        QString mentions;
    } cases[] = {
        {"a folder with other files", tmp.filePath(u"docs"_s), u"以外のファイル"_s},
        {"the data folder", school.folder(), u"データフォルダ"_s},
        {"inside the data folder", school.folder() + u"web"_s, u"データフォルダ"_s},
        {"a missing parent", tmp.filePath(u"no/site"_s), u"ありません"_s},
    };
    QDir().mkpath(tmp.filePath(u"docs"_s));
    test::writeFile(tmp.filePath(u"docs/report.txt"_s), "keep me");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(publish(c.out, &error));
        EXPECT_TRUE(error.contains(c.mentions)) << error.toStdString();
    }
    // The refused publishes must leave the user's file intact and create nothing in the data
    // folder.
    EXPECT_EQ(fileBytes(tmp.filePath(u"docs/report.txt"_s)), "keep me");
    EXPECT_FALSE(QFile::exists(school.folder() + u"web"_s));
}

// The five markup characters become entities, control characters are dropped, and the full-width
// space passes through unchanged.
TEST(HtmlEscapeTest, EscapesMarkupAndDropsControlCharacters)
{
    const struct
    {
        QString in, out;
    } cases[] = {
        {u"<&>"_s, u"&lt;&amp;&gt;"_s},
        {u"\"a\" 'b'"_s, u"&quot;a&quot; &#39;b&#39;"_s},
        {u"a\u0001b"_s, u"ab"_s},
        {u"山田　花子"_s, u"山田　花子"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(htmlEscaped(c.in), c.out);
}
