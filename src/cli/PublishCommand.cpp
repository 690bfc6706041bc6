// publish: the timetables as a static web site.

#include "cli/Command.h"
#include "core/AppContext.h"
#include "exchange/WebSite.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Only --out is checked before the data folder is opened, so a missing target fails with exit 2
// and no data is read.
int runPublish(const Invocation &inv)
{
    const QString out = inv.option(u"out"_s);
    if (out.isEmpty()) {
        inv.err << u"--out に公開用のフォルダを指定して下さい。\n"_s;
        return 2;
    }
    // The site is written outside the data folder: the data is only read.
    AppContext ctx;
    // The data folder is opened read-only; a failure to open it has already been reported when
    // this returns false.
    if (!openContext(ctx, inv, Store::Access::Read))
        return 1;
    WebSite site(ctx);
    WebSite::Result result;
    QString error;
    // The site is written only through WebSite::publish, and an error stops the command with exit
    // 1 before any summary is printed.
    if (!site.publish(out, &result, &error)) {
        inv.err << error << u'\n';
        return 1;
    }
    // Special timetables that could not be read do not fail the publish; each is named on standard
    // error and left out of the site.
    for (const QString &skipped : std::as_const(result.skipped))
        inv.err << u"特別時間割を読めないため載せていません: "_s << skipped << u'\n';
    // The summary line is built in three pieces: the folder and page count, then the special
    // timetables when any were published, then the closing parenthesis.
    inv.out << u"%1 に %2 ページを公開しました (通常時間割"_s.arg(QDir::toNativeSeparators(out))
                   .arg(result.pages);
    if (!result.specials.isEmpty())
        inv.out << u"、特別時間割 "_s << result.specials.join(u"、"_s);
    inv.out << u")\n"_s;
    return 0;
}

const Registrar publishCommand(
    {u"publish"_s, u"the timetables as a static web site"_s,
     u"soranowa-cli [--prog-dir DIR] publish --out DIR\n\n"
     u"Writes the regular timetable and every special timetable as web pages into DIR: an\n"
     u"index with the school's name and year, and a page per teacher, class and room, linked\n"
     u"to each other. UTF-8, no script, a style sheet for phones and for printing. The new\n"
     u"site is built beside DIR and renamed into place, so DIR holds the old site or the new\n"
     u"one, never half of one. DIR must be empty, new, or a site published before, and\n"
     u"outside the data folder."_s,
     runPublish});

} // namespace
} // namespace soranowa::cli
