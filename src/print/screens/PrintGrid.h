#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace soranowa {

class AppContext;
class PrintJob;
struct PrintSettings;

// What a print command does after its job's title and shape are set: the print settings
// dialog, then (when confirmed) fillCells puts the texts and rules into the job, the grid is
// printed and the document ended, or written as a spreadsheet when the dialog chose Excel. False
// when the user cancelled or printing failed; a failure has been shown to the user.
bool printGrid(AppContext &ctx, PrintJob &job, const std::function<void(PrintJob &)> &fillCells,
               QWidget *parent = nullptr);

// The filled jobs as the sheets of the spreadsheet file the print dialog chose ("Excelに
// 出力"). False when it could not be written; that has been shown to the user.
bool saveSpreadsheet(const AppContext &ctx, const QList<PrintJob> &jobs, QWidget *parent);

// Prints a filled job on the printer (or PDF file) of the settings and ends the document.
// False with a message when it could not be printed. *pages gets the number of pages.
bool printConfirmedJob(const PrintSettings &settings, const PrintJob &job, QString *error,
                       int *pages = nullptr);

} // namespace soranowa
