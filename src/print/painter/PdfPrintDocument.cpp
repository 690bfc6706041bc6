/*
 * Couples a QPdfWriter with a PainterPrintSurface drawing on it. With a file name the PDF is
 * written to that file; with none it goes into an in-memory buffer that serves only for measuring.
 * finish ends the surface and, for a real file, checks that something was actually written.
 */
#include "print/painter/PdfPrintDocument.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

PdfPrintDocument::PdfPrintDocument(const QString &fileName, const QString &title)
    : m_fileName(fileName)
{
    // m_buffer is declared before m_writer, so the buffer already exists when the writer is given
    // its address.
    m_writer = fileName.isEmpty() ? std::make_unique<QPdfWriter>(&m_buffer)
                                  : std::make_unique<QPdfWriter>(fileName);
    // At 1200 dpi, one point is about 16.7 pixels, so coordinates converted by the surface keep
    // fine detail.
    m_writer->setResolution(1200);
    m_writer->setCreator(u"ソラノワ"_s);
    // Only the first line of a multi-line title becomes the PDF's title.
    m_writer->setTitle(title.section(u'\n', 0, 0));
    // Like a printer's unprintable edge, so the page looks the same as on paper.
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
    m_surface = std::make_unique<PainterPrintSurface>(m_writer.get());
}

bool PdfPrintDocument::finish(QString *error)
{
    const bool ok = m_surface->finish();
    if (m_fileName.isEmpty())
        return ok;
    // Even when painting ended normally, a missing or empty file counts as a failure, since
    // QFileInfo reports size 0 for a file that does not exist.
    if (!ok || QFileInfo(m_fileName).size() <= 0) {
        if (error)
            *error = u"PDF ファイルを書き込めません: "_s + m_fileName;
        return false;
    }
    return true;
}

} // namespace soranowa
