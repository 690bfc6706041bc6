// print-tsv: a tab-separated table printed as paged tables into a PDF file.

#include "cli/Command.h"
#include "core/PrintSettings.h"
#include "data/SafeFile.h"
#include "print/GridPrinter.h"
#include "print/painter/PdfPrintDocument.h"
#include "print/painter/PrintFonts.h"
#include "print/TsvPrintJob.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// A whole number option, or fallback when absent. False when present but not a number.
bool intOption(const Invocation &inv, const QString &name, int fallback, int *value)
{
    // An option given with no value sets the flag but leaves the text empty. toInt then fails on
    // "", so "--head-lines" alone is reported as not a whole number rather than falling back.
    const QString text = inv.option(name);
    if (text.isEmpty() && !inv.flag(name)) {
        *value = fallback;
        return true;
    }
    bool ok = false;
    *value = text.toInt(&ok);
    if (!ok)
        inv.err << u"--"_s << name << u" には整数を指定して下さい: "_s << text << u'\n';
    return ok;
}

int runPrintTsv(const Invocation &inv)
{
    const QString in = inv.option(u"in"_s);
    const QString out = inv.option(u"pdf"_s);
    if (in.isEmpty() || out.isEmpty()) {
        inv.err << u"--in FILE.tsv と --pdf OUT.pdf を指定して下さい。\n"_s;
        return 2;
    }

    TsvPrintOptions options;
    options.title = inv.option(u"title"_s, QFileInfo(in).completeBaseName());
    options.title.replace(u"\\n"_s, u"\n"_s);
    if (!intOption(inv, u"head-lines"_s, 0, &options.headLines) ||
        !intOption(inv, u"row-lines"_s, 0, &options.rowLines))
        return 2;
    // An absent option stays 0 and so means the default. Only a 0 that was actually given becomes
    // -1, so jobFromTsv can refuse it.
    if (inv.flag(u"head-lines"_s) && options.headLines == 0)
        options.headLines = -1; // an explicit 0 is out of range, not "automatic"
    if (inv.flag(u"row-lines"_s) && options.rowLines == 0)
        options.rowLines = -1;
    const QString widths = inv.option(u"widths"_s);
    if (!widths.isEmpty()) {
        for (const QString &w : widths.split(u',')) {
            bool ok = false;
            const double value = w.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(value)) {
                inv.err << u"--widths の値が数ではありません: "_s << w << u'\n';
                return 2;
            }
            options.widths.append(value);
        }
    }

    PrintSettings settings;
    const QString font = inv.option(u"font"_s);
    if (!font.isEmpty())
        settings.PrintFont = font;
    const QString size = inv.option(u"size"_s);
    if (!size.isEmpty()) {
        bool ok = false;
        settings.PrintFontSize = size.toDouble(&ok);
        // The range test is written negated so that a NaN fails it too, since every comparison
        // with NaN is false.
        if (!ok || !(settings.PrintFontSize >= 1 && settings.PrintFontSize <= 100)) {
            inv.err << u"--size には 1 から 100 までの数を指定して下さい: "_s << size << u'\n';
            return 2;
        }
    }
    // The orientation is changed only with --landscape. Otherwise it keeps the value PrintSettings
    // starts with.
    if (inv.flag(u"landscape"_s))
        settings.Orientation = 2;
    const QString paper = inv.option(u"paper"_s, u"A4"_s);
    // The name must map to a non-zero code, and that code must map back to the very same spelling.
    // A name that paperCodeForName accepts in some other spelling is therefore refused.
    settings.PaperSize = paperCodeForName(paper);
    if (settings.PaperSize == 0 || paperNameForCode(settings.PaperSize) != paper) {
        inv.err << u"この用紙サイズは処理出来ません: "_s << paper
                << u" (A3, A4, A5, A6, B4, B5, はがき, 往復はがき)\n"_s;
        return 2;
    }
    settings.PaperName = paper;
    settings.DateInsert = !inv.flag(u"no-date"_s);
    // The default date is today as yyyy/MM/dd. --no-date only turns DateInsert off and still fills
    // PrintDate.
    settings.PrintDate = inv.option(u"date"_s, QDate::currentDate().toString(u"yyyy/MM/dd"_s));

    QByteArray input;
    QString error;
    // The input is read with the kUserFileLimit size limit. A missing file gets its own message;
    // any other read failure prints the error that readFileLimited returned.
    switch (readFileLimited(in, kUserFileLimit, &input, &error)) {
    case ReadResult::Missing:
        inv.err << u"ファイルがありません: "_s << in << u'\n';
        return 1;
    case ReadResult::Failed:
        inv.err << error << u'\n';
        return 1;
    case ReadResult::Ok:
        break;
    }
    PrintJob job;
    // Parse errors are prefixed with the input path so the user can tell which file failed.
    if (!jobFromTsv(input, options, job, &error)) {
        inv.err << in << u": "_s << error << u'\n';
        return 1;
    }

    // Font substitutes are installed before any measuring, so the width check and the printing
    // both use the same fonts.
    installPrintFontSubstitutes();
    PdfPrintDocument document(out, job.PrintTitle);
    // A table wider than the paper is never cut without a word: shrunk on request, told
    // otherwise.
    PrintSurface &surface = document.surface();
    // Paper size and orientation go onto the surface before the width check, because the page
    // width depends on both.
    surface.setPaperSize(settings.PaperSize);
    surface.setOrientation(settings.Orientation);
    // A temporary GridPrinter measures the table at the requested font. fittingFontSize returns a
    // positive size when some smaller font fits and 0 or less when none does.
    if (!fitsPageWidth(GridPrinter(surface, settings, job).PrintMetrics(), settings)) {
        const double fitting = fittingFontSize(surface, settings, job);
        if (inv.flag(u"fit-width"_s) && fitting > 0) {
            settings.PrintFontSize = fitting;
            inv.err << u"表を用紙の幅に縮小しました (フォント "_s << fitting << u" ポイント)。\n"_s;
        } else if (inv.flag(u"fit-width"_s)) {
            inv.err
                << u"フォントを小さくしても表が用紙の幅に収まりません。右側の列が切れています。\n"_s;
        } else {
            inv.err << u"表が用紙の幅に収まりません。右側の列が切れています"_s
                    << u" (--fit-width で用紙の幅に縮小します)。\n"_s;
        }
    }
    // The printer is built only after the width check, so it picks up a font size shrunk by
    // --fit-width.
    GridPrinter printer(surface, settings, job);
    const int pages = printer.GridPrint();
    // If finish fails, the page count is not reported and the command exits with 1.
    if (!document.finish(&error)) {
        inv.err << error << u'\n';
        return 1;
    }
    inv.out << out << u": "_s << pages << u" ページ\n"_s;
    return 0;
}

const Registrar
    printTsvCommand({u"print-tsv"_s, u"print a tab-separated table into a PDF file"_s,
                     u"soranowa-cli print-tsv --in FILE.tsv --pdf OUT.pdf [--title T] "
                     u"[--head-lines N] [--row-lines N] [--widths w0,w1,...] [--font F] "
                     u"[--size S] [--landscape] [--paper A4|B4|A3|B5|A5|A6|はがき|往復はがき] "
                     u"[--date TEXT | --no-date] [--fit-width]\n\n"
                     u"Prints a tab-separated UTF-8 table the way the program prints its lists: "
                     u"the first row is the heading, repeated on every page; \\n in a cell "
                     u"starts a new line in it (\\t, \\r and \\\\ stand for a tab, a carriage "
                     u"return and a backslash). The title (default: the file name; \\n starts "
                     u"its second line) is printed at the top, the page number on tables of "
                     u"more than one page, and the date (default today) at the top right. "
                     u"Column widths are in character widths (default: the longest text of "
                     u"each column and two more); heading and row lines default to the most "
                     u"lines a heading or a cell has (at most 3). A cell containing * prints "
                     u"bold italic. The table font defaults to ＭＳ 明朝 10 points, on A4 "
                     u"portrait with the margins of the print dialog's defaults. A table wider "
                     u"than the paper is reported; --fit-width shrinks its font until it fits."_s,
                     runPrintTsv, true});

} // namespace
} // namespace soranowa::cli
