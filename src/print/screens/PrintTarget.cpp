/*
 * Decides where a job goes. The "PDF ファイル" entry creates a PdfPrintDocument, while an installed
 * printer name creates a QPrinter wrapped in a surface that also takes copy counts. m_surface
 * points at whichever surface exists, and stays null (an invalid target) when the name matches
 * neither. The static helpers supply the printer and paper lists shown by the settings dialog.
 */
#include "print/screens/PrintTarget.h"

#include "core/PrintSettings.h"
#include "print/painter/PainterPrintSurface.h"
#include "print/painter/PdfPrintDocument.h"
#include "print/painter/PrintFonts.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// A printer also takes the number of copies.
class PrinterSurface : public PainterPrintSurface
{
public:
    // Keeps the QPrinter pointer next to the base class's device pointer so that setCopies can
    // reach printer-only settings.
    explicit PrinterSurface(QPrinter *printer) : PainterPrintSurface(printer), m_printer(printer) {}

    bool setCopies(int copies) override
    {
        // A count below 1 is refused and leaves the printer's copy count as it was.
        if (copies < 1)
            return false;
        m_printer->setCopyCount(copies);
        return true;
    }

private:
    QPrinter *m_printer;
};

// The paper codes offered for the PDF entry, in the order listed. Their names come from
// paperNameForCode.
constexpr int kPdfPaperCodes[] = {8, 9, 11, 70, 12, 13, 43, 69};

} // namespace

QString PrintTarget::pdfEntry()
{
    return u"PDF ファイル"_s;
}

QStringList PrintTarget::printerNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // The PDF entry is always appended last, so the list is never empty. The dialog relies on
    // this: a list of size 1 means there are no printers.
    names.append(pdfEntry());
    return names;
}

QString PrintTarget::defaultPrinter()
{
    return QPrinterInfo::defaultPrinterName();
}

QStringList PrintTarget::paperNames(const QString &printerName)
{
    QStringList names;
    if (printerName == pdfEntry()) {
        for (int code : kPdfPaperCodes)
            names.append(paperNameForCode(code));
        return names;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    for (const QPageSize &size : info.supportedPageSizes()) {
        // A paper the program knows by its Windows id gets the program's name; any other keeps the
        // system's name. Several sizes can map to one name, so duplicates are dropped.
        const QString known = paperNameForCode(size.windowsId());
        const QString name = known.isEmpty() ? size.name() : known;
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

PrintTarget::PrintTarget(const QString &printerName, const QString &pdfFile,
                         const QString &documentName)
{
    // Substitutes are installed before any surface exists, so the default Japanese font names
    // resolve on the first measurement.
    installPrintFontSubstitutes();
    if (printerName == pdfEntry()) {
        // pdfFile may be empty; the document then only measures and writes nothing to disk.
        m_pdf = std::make_unique<PdfPrintDocument>(pdfFile, documentName);
        m_surface = &m_pdf->surface();
        return;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    // An empty or unknown name leaves every member null, which makes isValid false.
    if (printerName.isEmpty() || info.isNull())
        return;
    // HighResolution gives the printer's own resolution, so the surface's point-to-pixel
    // conversion matches the device.
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // Only the first line of the document name becomes the job name.
    m_printer->setDocName(documentName.section(u'\n', 0, 0));
    m_printerSurface = std::make_unique<PrinterSurface>(m_printer.get());
    m_surface = m_printerSurface.get();
}

PrintTarget::~PrintTarget() = default;

PrintSurface &PrintTarget::surface()
{
    Q_ASSERT(m_surface);
    return *m_surface;
}

bool PrintTarget::finish(QString *error)
{
    // PDF targets report their own file-writing errors.
    if (m_pdf)
        return m_pdf->finish(error);
    if (!m_printerSurface) {
        if (error)
            *error = u"プリンタの設定が正しく出来ていません。"_s;
        return false;
    }
    // Finishing fails when the painter could not begin on the printer; the message then names that
    // printer.
    if (!m_printerSurface->finish()) {
        if (error)
            *error = u"プリンタに印刷出来ませんでした: "_s + m_printer->printerName();
        return false;
    }
    return true;
}

} // namespace soranowa
