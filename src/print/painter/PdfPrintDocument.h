#pragma once

#include "print/painter/PainterPrintSurface.h"

#include <QBuffer>
#include <QPdfWriter>

#include <memory>

namespace soranowa {

// A PDF file printed on like a printer: the PDF entry of the print dialog and the command line.
class PdfPrintDocument
{
public:
    // An empty file name gives a document that only measures (the dialog's preview).
    explicit PdfPrintDocument(const QString &fileName, const QString &title = {});

    PainterPrintSurface &surface() { return *m_surface; }
    // Writes the file. False with a message when it could not be written.
    bool finish(QString *error);

private:
    QString m_fileName;
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<PainterPrintSurface> m_surface;
};

} // namespace soranowa
