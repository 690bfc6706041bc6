#pragma once

#include "print/PrintJob.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace soranowa {

struct TsvPrintOptions
{
    QString title;
    int headLines = 0;    // 0: as many as the headings have, 1..3
    int rowLines = 0;     // 0: as many as the cells have, 1..3
    QList<double> widths; // empty: from the longest text of each column
};

// Turns tab-separated UTF-8 text into a print job: the first row is the heading, "\n" in a
// cell a line feed ("\t", "\r" and "\\" as the dump writes them). The rules are those the
// print dialog leaves: thin everywhere, thick under the heading. False with a message when
// the text cannot be printed as a table.
bool jobFromTsv(const QByteArray &data, const TsvPrintOptions &options, PrintJob &job,
                QString *error);

} // namespace soranowa
