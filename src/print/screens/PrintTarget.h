#pragma once

#include "print/PrintSurface.h"

#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;

namespace soranowa {

class PainterPrintSurface;
class PdfPrintDocument;

// Where a job goes: an installed printer or, through the "PDF ファイル" entry, a PDF file.
// Nothing is sent before the first drawing, so a target also serves to measure the page.
class PrintTarget
{
public:
    // The entry of the printer list that writes a PDF file.
    static QString pdfEntry();
    // Installed printers, then the PDF entry.
    static QStringList printerNames();
    // The system's default printer, empty when there is none.
    static QString defaultPrinter();
    // Names of the papers the printer takes. Papers the program knows by code get the
    // program's names ("A4", "B5", "はがき"), others the name the system gives them.
    static QStringList paperNames(const QString &printerName);

    // pdfFile is the output of the PDF entry; empty to measure only.
    explicit PrintTarget(const QString &printerName, const QString &pdfFile = {},
                         const QString &documentName = {});
    ~PrintTarget();

    // False when the printer is not installed (any more).
    bool isValid() const { return m_surface != nullptr; }
    bool isPdf() const { return m_pdf != nullptr; }
    PrintSurface &surface();
    // The printer of an installed-printer target, null for the PDF entry.
    QPrinter *printer() const { return m_printer.get(); }

    // Ends the document. False with a message when it could not be printed or written.
    bool finish(QString *error);

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<PainterPrintSurface> m_printerSurface;
    std::unique_ptr<PdfPrintDocument> m_pdf;
    PrintSurface *m_surface = nullptr;
};

} // namespace soranowa
