/*
 * Prints count tables as one document, with shape and fill callbacks called by table index. Only
 * the first table is shaped before the settings dialog, which previews it and edits its title. For
 * Excel, every table becomes a sheet of one book; for printing, a single PrintTarget takes all the
 * tables, each after a page break, and the pages of the GridPrinter runs are summed.
 */
#include "print/screens/PrintSeries.h"

#include "core/AppContext.h"
#include "print/GridPrinter.h"
#include "print/PrintJob.h"
#include "print/screens/PrintGrid.h"
#include "print/screens/PrintTarget.h"
#include "print/screens/PrtOp.h"

#include <QGuiApplication>
#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

bool printGridSeries(AppContext &ctx, int count, const std::function<void(int, PrintJob &)> &shape,
                     const std::function<void(int, PrintJob &)> &fill, QWidget *parent, int *pages)
{
    if (pages)
        *pages = 0;
    // With no tables, false is returned before the dialog is shown; *pages has already been set to
    // 0.
    if (count <= 0)
        return false;
    PrintJob first;
    shape(0, first);
    {
        PrtOp dialog(ctx, first, parent);
        dialog.exec();
    }
    if (ctx.DlgOk == 2) {
        // A sheet per table in one book.
        QList<PrintJob> jobs;
        for (int i = 0; i < count; ++i) {
            PrintJob job;
            // Table 0 reuses the job the dialog saw, keeping its edited title. Every other table
            // is shaped fresh by the callback.
            if (i == 0)
                job = first;
            else
                shape(i, job);
            // Filling follows shaping for every table, table 0 included, since the dialog cleared
            // the first job's content.
            fill(i, job);
            jobs << job;
        }
        return saveSpreadsheet(ctx, jobs, parent);
    }
    if (ctx.DlgOk != 1)
        return false;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    bool ok = true;
    {
        // The target sits in a block, so the document is closed and released before the cursor is
        // restored and any warning is shown.
        PrintTarget target(ctx.print.PrinterName, ctx.print.PdfFile, first.PrintTitle);
        if (!target.isValid()) {
            error = u"プリンタの設定が正しく出来ていません。"_s;
            ok = false;
        } else {
            int printed = 0;
            for (int i = 0; i < count; ++i) {
                PrintJob job;
                if (i == 0) {
                    job = first; // the title as the dialog left it
                } else {
                    shape(i, job);
                    // The dialog's confirm step sets the thick heading rule only on the job it
                    // saw, so each later table gets the same rule here.
                    job.setRowRule(1, Rule::Thick);
                    // Tables after the first start with a page break; the first table begins on
                    // the first page.
                    target.surface().newPage();
                }
                fill(i, job);
                GridPrinter printer(target.surface(), ctx.print, job);
                printed += printer.GridPrint();
            }
            // finish runs once, after every table, so a PDF file holds the whole series.
            ok = target.finish(&error);
            if (pages)
                *pages = printed;
        }
    }
    QGuiApplication::restoreOverrideCursor();
    if (!ok)
        QMessageBox::warning(parent, u"ソラノワ"_s, error);
    return ok;
}

} // namespace soranowa
