/*
 * Runs a print command once its job has been shaped. The PrtOp dialog leaves ctx.DlgOk at 1 for
 * printing or 2 for a spreadsheet; the job is then filled by the caller's callback and either
 * written as an xlsx book or printed through a PrintTarget and a GridPrinter. Any failure is shown
 * in a warning box and reported as false.
 */
#include "print/screens/PrintGrid.h"

#include "core/AppContext.h"
#include "exchange/XlsxBook.h"
#include "print/GridPrinter.h"
#include "print/PrintJob.h"
#include "print/screens/PrintTarget.h"
#include "print/screens/PrtOp.h"

#include <QGuiApplication>
#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

bool printConfirmedJob(const PrintSettings &settings, const PrintJob &job, QString *error,
                       int *pages)
{
    // The target is built from the settings the dialog confirmed. A printer name that is no longer
    // installed leaves it invalid.
    PrintTarget target(settings.PrinterName, settings.PdfFile, job.PrintTitle);
    if (!target.isValid()) {
        if (error)
            *error = u"プリンタの設定が正しく出来ていません。"_s;
        return false;
    }
    GridPrinter printer(target.surface(), settings, job);
    // The value GridPrint returns is taken as the page count.
    const int printed = printer.GridPrint();
    if (pages)
        *pages = printed;
    // Ending the document can itself fail (for example, an unwritten PDF); its message is passed
    // on through error.
    return target.finish(error);
}

bool saveSpreadsheet(const AppContext &ctx, const QList<PrintJob> &jobs, QWidget *parent)
{
    // The wait cursor is restored before the warning box, so it never shows over the message.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    XlsxBook book;
    for (const PrintJob &job : jobs) {
        SheetOptions options;
        // Every sheet takes the paper name chosen in the dialog.
        options.paper = ctx.print.PaperName;
        book.addSheet(job, options);
    }
    QString error;
    const bool ok = book.save(ctx.print.XlsxFile, &error);
    QGuiApplication::restoreOverrideCursor();
    if (!ok)
        QMessageBox::warning(parent, u"ソラノワ"_s, error);
    return ok;
}

bool printGrid(AppContext &ctx, PrintJob &job, const std::function<void(PrintJob &)> &fillCells,
               QWidget *parent)
{
    {
        // The dialog lives in its own block, so it and its measuring target are destroyed before
        // any filling or printing starts.
        PrtOp dialog(ctx, job, parent);
        dialog.exec();
    }
    // Any other value, such as the 0 left by cancelling, ends the command without filling the job.
    if (ctx.DlgOk != 1 && ctx.DlgOk != 2)
        return false;
    // Filling happens only after the dialog, because the dialog's prepare step clears the job's
    // content.
    if (fillCells)
        fillCells(job);
    if (ctx.DlgOk == 2)
        return saveSpreadsheet(ctx, {job}, parent);

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool ok = printConfirmedJob(ctx.print, job, &error);
    QGuiApplication::restoreOverrideCursor();
    if (!ok)
        QMessageBox::warning(parent, u"ソラノワ"_s, error);
    return ok;
}

} // namespace soranowa
