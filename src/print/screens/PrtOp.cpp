/*
 * The print settings dialog. buildUi creates the widgets and connects each one to a field of
 * ctx.print. prepare loads the settings into the widgets with m_loading set, so the handlers
 * neither write back nor redraw, then clears it and draws the preview once. A measuring
 * PrintTarget for the chosen printer (m_measure) lets updatePreview lay out the job with
 * GridPrinter and show the paper, the printed block, the page count and the width warning. The
 * print and Excel buttons set ctx.DlgOk to 1 or 2 and accept; every close passes through done,
 * which resets DlgOk unless the dialog was accepted and stores the title.
 */
#include "print/screens/PrtOp.h"

#include "core/AppContext.h"
#include "print/painter/PrintFonts.h"
#include "print/PrintJob.h"
#include "print/screens/PrintTarget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// A size between the listed ones (8.5) keeps the unit the list shows.
QString sizeWithUnit(double size)
{
    // A size from the list already carries the unit; any other size gets it appended, so a
    // computed or loaded size reads like the listed entries.
    const QString text = fontSizeText(size);
    return text.endsWith(u"ﾄﾞｯﾄ"_s) ? text : text + u"ﾄﾞｯﾄ"_s;
}

} // namespace

// The paper and the printed block of the first page, drawn at 1/15 of the preview units.
class PrintPreviewBox : public QWidget
{
public:
    // The box is fixed at 124 pixels square. With the 4-pixel origin and a 1/15 scale, a paper
    // 1740 units wide reaches to 4 pixels from the right edge (4 + 1740/15 = 120).
    explicit PrintPreviewBox(QWidget *parent) : QWidget(parent) { setFixedSize(124, 124); }

    void setShape(const PreviewShape &shape, bool valid)
    {
        m_shape = shape;
        m_valid = valid;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Mid));
        // Without a valid shape only the background is painted; no paper is drawn.
        if (!m_valid)
            return;
        constexpr double scale = 1.0 / 15.0;
        const QPointF origin(4, 4);
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(origin, m_shape.paper * scale));
        const QRectF &b = m_shape.block;
        p.setBrush(QColor(96, 96, 96));
        p.setPen(Qt::NoPen);
        // The printed block is a filled grey rectangle, offset by its top-left corner inside the
        // paper.
        p.drawRect(QRectF(origin + b.topLeft() * scale, b.size() * scale));
    }

private:
    PreviewShape m_shape;
    bool m_valid = false;
};

PrtOp::PrtOp(AppContext &ctx, PrintJob &job, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_job(job)
{
    setWindowTitle(u"印刷設定"_s);
    // prepare needs every widget and connection that buildUi creates, so the order is fixed.
    buildUi();
    prepare();
}

PrtOp::~PrtOp() = default;

void PrtOp::buildUi()
{
    auto *layout = new QVBoxLayout(this);

    auto *titleFrame = new QGroupBox(u"ﾀｲﾄﾙ名"_s, this);
    auto *titleLayout = new QGridLayout(titleFrame);
    m_title = new QComboBox(titleFrame);
    m_title->setObjectName(u"Combo5"_s);
    m_title->setEditable(true);
    // NoInsert keeps typed titles out of the list. The title history is kept in the settings
    // through rememberTitle in done.
    m_title->setInsertPolicy(QComboBox::NoInsert);
    m_title->setMinimumWidth(360);
    titleLayout->addWidget(m_title, 0, 0, 1, 4);
    titleLayout->addWidget(new QLabel(u"タイトルフォントの設定"_s, titleFrame), 1, 0);
    m_titleFont = new QComboBox(titleFrame);
    m_titleFont->setObjectName(u"Combo2"_s);
    titleLayout->addWidget(m_titleFont, 1, 1);
    m_titleSize = new QComboBox(titleFrame);
    m_titleSize->setObjectName(u"Combo4"_s);
    m_titleSize->addItems(fontSizeEntries());
    titleLayout->addWidget(m_titleSize, 1, 2);
    auto *clearHistory = new QPushButton(u"リスト項目削除"_s, titleFrame);
    clearHistory->setObjectName(u"Command3D7"_s);
    titleLayout->addWidget(clearHistory, 1, 3);
    layout->addWidget(titleFrame);

    auto *fontFrame = new QGroupBox(u"印刷文書のﾌｫﾝﾄ"_s, this);
    auto *fontLayout = new QHBoxLayout(fontFrame);
    m_tableFont = new QComboBox(fontFrame);
    m_tableFont->setObjectName(u"Combo1"_s);
    fontLayout->addWidget(m_tableFont);
    m_tableSize = new QComboBox(fontFrame);
    m_tableSize->setObjectName(u"Combo3"_s);
    // Editable so that sizes not in the list can be typed; the editTextChanged handler below
    // checks their range.
    m_tableSize->setEditable(true);
    m_tableSize->setInsertPolicy(QComboBox::NoInsert);
    m_tableSize->addItems(fontSizeEntries());
    fontLayout->addWidget(m_tableSize);
    m_sample = new QLabel(u"Aaあア亜"_s, fontFrame);
    m_sample->setObjectName(u"lblSample"_s);
    m_sample->setFixedSize(220, 48);
    m_sample->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fontLayout->addWidget(m_sample, 1);
    layout->addWidget(fontFrame);

    auto *middle = new QHBoxLayout;
    auto *marginFrame = new QGroupBox(u"余白"_s, this);
    auto *marginLayout = new QGridLayout(marginFrame);
    auto addMargin = [&](int row, const QString &caption, const QString &name) {
        auto *bar = new QScrollBar(Qt::Horizontal, marginFrame);
        bar->setObjectName(name);
        // The range matches the clamp in prepare, so a stored margin outside it is shown at the
        // nearest end.
        bar->setRange(kMinMargin, kMaxMargin);
        bar->setMinimumWidth(120);
        auto *value = new QLabel(marginFrame);
        value->setMinimumWidth(24);
        marginLayout->addWidget(new QLabel(caption, marginFrame), row, 0);
        marginLayout->addWidget(bar, row, 1);
        marginLayout->addWidget(value, row, 2);
        return std::pair{bar, value};
    };
    std::tie(m_leftMargin, m_leftValue) = addMargin(0, u"左"_s, u"HScroll1"_s);
    std::tie(m_topMargin, m_topValue) = addMargin(1, u"上"_s, u"HScroll3"_s);
    marginLayout->setRowStretch(2, 1);
    middle->addWidget(marginFrame);

    auto *pageFrame = new QGroupBox(u"印刷ｲﾒｰｼﾞ/用紙設定"_s, this);
    auto *pageLayout = new QGridLayout(pageFrame);
    m_printer = new QComboBox(pageFrame);
    m_printer->setObjectName(u"Combo9"_s);
    m_printer->setToolTip(u"印刷をするプリンタ"_s);
    m_printer->setMinimumWidth(180);
    pageLayout->addWidget(m_printer, 0, 0, 1, 2);
    m_paper = new QComboBox(pageFrame);
    m_paper->setObjectName(u"CmbFont"_s);
    m_paper->setToolTip(u"用紙サイズ"_s);
    pageLayout->addWidget(m_paper, 1, 0);
    m_orientation = new QComboBox(pageFrame);
    m_orientation->setObjectName(u"CmbOrient"_s);
    m_orientation->setToolTip(u"印刷の向き"_s);
    m_orientation->addItems({u"縦"_s, u"横"_s});
    pageLayout->addWidget(m_orientation, 1, 1);
    m_copies = new QComboBox(pageFrame);
    m_copies->setObjectName(u"Combo8"_s);
    m_copies->setToolTip(u"印刷をする部数"_s);
    m_copies->addItems(copiesEntries());
    pageLayout->addWidget(m_copies, 2, 0);
    auto *properties = new QPushButton(u"ﾌﾟﾛﾊﾟﾃｨ"_s, pageFrame);
    properties->setObjectName(u"Command1"_s);
    pageLayout->addWidget(properties, 2, 1);
    m_previewBox = new PrintPreviewBox(pageFrame);
    m_previewBox->setObjectName(u"picPreview"_s);
    pageLayout->addWidget(m_previewBox, 0, 2, 4, 1);
    auto *pagesRow = new QHBoxLayout;
    pagesRow->addWidget(new QLabel(u"印刷ページ数"_s, pageFrame));
    m_pages = new QLabel(pageFrame);
    m_pages->setObjectName(u"lblPages"_s);
    m_pages->setFrameShape(QFrame::Panel);
    m_pages->setFrameShadow(QFrame::Sunken);
    m_pages->setMinimumWidth(40);
    m_pages->setAlignment(Qt::AlignCenter);
    pagesRow->addWidget(m_pages);
    pagesRow->addStretch();
    pageLayout->addLayout(pagesRow, 3, 0, 1, 2);
    middle->addWidget(pageFrame, 1);
    layout->addLayout(middle);

    // Shown while the table is wider than the paper: nothing is cut off without a word.
    auto *widthRow = new QHBoxLayout;
    m_widthWarning =
        new QLabel(u"表が用紙の幅に収まりません。このまま印刷すると右側の列が切れます。"_s, this);
    m_widthWarning->setObjectName(u"lblWidthWarning"_s);
    m_widthWarning->setStyleSheet(u"color: #c00000;"_s);
    m_widthWarning->setWordWrap(true);
    widthRow->addWidget(m_widthWarning, 1);
    m_fitWidth = new QPushButton(u"用紙の幅に縮小"_s, this);
    m_fitWidth->setObjectName(u"cmdFitWidth"_s);
    m_fitWidth->setToolTip(u"表が用紙の幅に収まるまで印刷文書のフォントを小さくします"_s);
    widthRow->addWidget(m_fitWidth);
    layout->addLayout(widthRow);
    m_widthWarning->hide();
    m_fitWidth->hide();

    auto *bottom = new QHBoxLayout;
    m_dateInsert = new QCheckBox(u"日付の挿入"_s, this);
    m_dateInsert->setObjectName(u"Check1"_s);
    bottom->addWidget(m_dateInsert);
    m_date = new QLineEdit(this);
    m_date->setObjectName(u"Text1"_s);
    m_date->setMaximumWidth(110);
    bottom->addWidget(m_date);
    bottom->addStretch();
    auto *print = new QPushButton(u"印刷"_s, this);
    print->setObjectName(u"Command3D2"_s);
    bottom->addWidget(print);
    auto *excel = m_excel = new QPushButton(u"Excelに出力(&X)"_s, this);
    excel->setObjectName(u"ExcelOut"_s);
    excel->setToolTip(u"表を印刷と同じ形で Excel ファイル (.xlsx) に書き出します"_s);
    bottom->addWidget(excel);
    auto *cancel = new QPushButton(u"中止/終了"_s, this);
    cancel->setObjectName(u"Command3D3"_s);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    PrintSettings &s = m_ctx.print;
    connect(m_title, &QComboBox::editTextChanged, this,
            [this](const QString &text) { m_job.PrintTitle = text; });
    connect(m_titleFont, &QComboBox::currentTextChanged, this, [this, &s](const QString &font) {
        // An empty text occurs when the box is cleared or when prepare selects index -1 for a font
        // that is not offered; the stored font then stays.
        if (m_loading || font.isEmpty())
            return;
        s.TitleFont = font;
        m_title->setFont(QFont(font));
    });
    connect(m_titleSize, &QComboBox::currentTextChanged, this, [this, &s](const QString &text) {
        // leadingReal reads the number at the start of the entry; an entry without a positive
        // number is ignored.
        if (!m_loading && leadingReal(text) > 0)
            s.TitleFontSize = leadingReal(text);
    });
    connect(clearHistory, &QPushButton::clicked, this, [this, &s] {
        // Clears the saved history but keeps the current title, and then the list is rebuilt from
        // what remains.
        s.clearTitleHistory(m_title->currentText());
        fillTitleBox();
    });
    connect(m_tableFont, &QComboBox::currentTextChanged, this, [this, &s](const QString &font) {
        if (m_loading || font.isEmpty())
            return;
        s.PrintFont = font;
        updateSample();
        updatePreview();
    });
    connect(m_tableSize, &QComboBox::editTextChanged, this, [this, &s](const QString &text) {
        // A size may be typed; what is not a usable size yet is left alone.
        const double size = leadingReal(text);
        // Half-typed input such as an empty box or "0", and sizes above 100, leave the setting and
        // preview untouched until the text becomes a usable size.
        if (m_loading || size < 1 || size > 100)
            return;
        s.PrintFontSize = size;
        updateSample();
        updatePreview();
    });
    connect(m_leftMargin, &QScrollBar::valueChanged, this, [this, &s](int value) {
        // The value label follows the bar even while loading; the settings and preview change only
        // after loading.
        m_leftValue->setText(QString::number(value));
        if (m_loading)
            return;
        s.LeftMargin = value;
        updatePreview();
    });
    connect(m_topMargin, &QScrollBar::valueChanged, this, [this, &s](int value) {
        m_topValue->setText(QString::number(value));
        if (m_loading)
            return;
        s.TopMargin = value;
        updatePreview();
    });
    // activated fires only for user choices, so prepare's setCurrentIndex does not trigger this
    // handler; prepare calls choosePrinter itself.
    connect(m_printer, &QComboBox::activated, this,
            [this](int index) { choosePrinter(m_printer->itemText(index)); });
    connect(m_paper, &QComboBox::activated, this, [this](int index) { choosePaper(index); });
    connect(m_orientation, &QComboBox::currentIndexChanged, this, [this, &s](int index) {
        if (m_loading || index < 0)
            return;
        // Index 1 is "横" (landscape), stored as 2; index 0 is stored as 1.
        s.Orientation = index == 1 ? 2 : 1;
        updatePreview();
    });
    connect(m_copies, &QComboBox::currentIndexChanged, this, [this, &s](int index) {
        // The copy count is the entry's leading number, never less than 1.
        if (index >= 0)
            s.Copies = std::max(1, int(leadingReal(m_copies->itemText(index))));
    });
    connect(properties, &QPushButton::clicked, this, &PrtOp::openProperties);
    connect(m_fitWidth, &QPushButton::clicked, this, [this] { shrinkToWidth(); });
    connect(m_dateInsert, &QCheckBox::toggled, this, [this, &s](bool on) {
        // The date field is visible only while the date is to be inserted.
        s.DateInsert = on;
        m_date->setVisible(on);
    });
    connect(print, &QPushButton::clicked, this, &PrtOp::confirm);
    connect(excel, &QPushButton::clicked, this, &PrtOp::confirmExcel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PrtOp::prepare()
{
    PrintSettings &s = m_ctx.print;
    m_loading = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    // The printer of the run; a machine without printers prints to PDF.
    const QStringList printers = PrintTarget::printerNames();
    m_printer->addItems(printers);
    QString current = s.PrinterName;
    // Fallback order: the saved printer, then the system default, then the PDF entry when it is
    // the only entry. With no printers installed, the list is just the PDF entry (size 1), so PDF
    // is chosen.
    if (!printers.contains(current))
        current = PrintTarget::defaultPrinter();
    if (!printers.contains(current) && printers.size() == 1)
        current = PrintTarget::pdfEntry();
    const bool havePrinter = printers.contains(current);
    if (havePrinter) {
        m_printer->setCurrentIndex(int(printers.indexOf(current)));
        choosePrinter(current);
    } else {
        // With no current printer, m_measure stays null, the preview stays empty and the warning
        // below is shown.
        m_printer->setCurrentIndex(-1);
    }

    m_orientation->setCurrentIndex(s.Orientation == 2 ? 1 : 0);
    m_copies->setCurrentIndex(0);
    // The copy count is reset to 1 every time the dialog opens.
    s.Copies = 1;
    // The font list is built once and then kept in the settings for later dialogs.
    if (s.FontList.isEmpty())
        s.FontList = printFontFamilies();
    m_tableFont->addItems(s.FontList);
    m_titleFont->addItems(s.FontList);
    m_dateInsert->setChecked(s.DateInsert);
    m_date->setVisible(s.DateInsert);
    m_ctx.DlgOk = 0;

    // A saved font that is not in the list gives index -1: no current item, and the stored name is
    // kept.
    m_tableFont->setCurrentIndex(int(s.FontList.indexOf(s.PrintFont)));
    m_titleFont->setCurrentIndex(int(s.FontList.indexOf(s.TitleFont)));
    // Stored sizes are raised to the smallest listed size, so at least that size is looked up in
    // the lists.
    s.PrintFontSize = std::max(s.PrintFontSize, double(kMinListedFontSize));
    s.TitleFontSize = std::max(s.TitleFontSize, double(kMinListedFontSize));
    const int tableIndex = m_tableSize->findText(fontSizeText(s.PrintFontSize));
    m_tableSize->setCurrentIndex(tableIndex);
    // A size missing from the list is shown as typed text instead.
    if (tableIndex < 0)
        m_tableSize->setEditText(sizeWithUnit(s.PrintFontSize));
    m_titleSize->setCurrentIndex(m_titleSize->findText(fontSizeText(s.TitleFontSize)));
    m_title->setFont(QFont(s.TitleFont));
    fillTitleBox();

    m_leftMargin->setValue(std::clamp(s.LeftMargin, kMinMargin, kMaxMargin));
    m_topMargin->setValue(std::clamp(s.TopMargin, kMinMargin, kMaxMargin));
    m_leftValue->setText(QString::number(m_leftMargin->value()));
    m_topValue->setText(QString::number(m_topMargin->value()));
    updateSample();
    // m_loading is cleared first because updatePreview returns early while loading; this call
    // draws the first preview.
    m_loading = false;
    updatePreview();
    QGuiApplication::restoreOverrideCursor();

    // Runs after the first preview, which therefore measured the job as it was passed in; later
    // previews see the job after clearContent.
    m_job.clearContent();
    m_date->setText(QDate::currentDate().toString(u"yyyy/MM/dd"_s));

    if (!havePrinter) {
        // Told once the dialog is up; the user may still choose a printer or the PDF entry.
        QTimer::singleShot(0, this, [this] {
            message(u"プリンタの設定が正しく出来ていません。"_s, QMessageBox::Warning, false);
        });
    }
}

void PrtOp::fillTitleBox()
{
    const QString current = m_job.PrintTitle;
    // Blocking the signals keeps the clear and refill from writing intermediate text into
    // m_job.PrintTitle through editTextChanged.
    const QSignalBlocker block(m_title);
    m_title->clear();
    m_title->addItems(m_ctx.print.titleChoices(current));
    // The last choice is selected first, and then the edit text is set back to the job's title,
    // which may not be one of the choices.
    m_title->setCurrentIndex(m_title->count() - 1);
    m_title->setEditText(current);
}

void PrtOp::choosePrinter(const QString &name)
{
    PrintSettings &s = m_ctx.print;
    s.PrinterName = name;
    // Each printer choice replaces the measuring target and releases the previous one. No PDF file
    // is given, so it only measures.
    m_measure = std::make_unique<PrintTarget>(name);
    const QStringList papers = paperChoices(PrintTarget::paperNames(name));
    {
        const QSignalBlocker block(m_paper);
        m_paper->clear();
        m_paper->addItems(papers);
    }
    // The saved paper name is looked up in the new list. When it is missing, no paper is current
    // and updatePreview shows an empty box.
    const int index = paperIndexFor(papers, s.PaperName);
    m_paper->setCurrentIndex(index);
    if (index >= 0)
        choosePaper(index);
    else
        updatePreview();
}

void PrtOp::choosePaper(int index)
{
    PrintSettings &s = m_ctx.print;
    if (index < 0 || index >= m_paper->count())
        return;
    int code = paperCodeForName(m_paper->itemText(index));
    // Code 0 means paperCodeForName does not know the name. Code 9 is then used, together with the
    // first entry whose name starts with "A4".
    if (code == 0) {
        message(u"この用紙サイズは処理出来ません。『Ａ４』に修正します。"_s, QMessageBox::Warning,
                false);
        code = 9;
        // With no such entry the selection is cleared, and the stored paper name comes from
        // paperNameForCode.
        index = -1;
        for (int i = 0; i < m_paper->count(); ++i) {
            if (m_paper->itemText(i).startsWith(u"A4"_s)) {
                index = i;
                break;
            }
        }
        m_paper->setCurrentIndex(index);
    }
    s.PaperSize = code;
    s.PaperName = index >= 0 ? m_paper->itemText(index) : paperNameForCode(code);
    updatePreview();
}

void PrtOp::updateSample()
{
    const PrintSettings &s = m_ctx.print;
    QFont font(s.PrintFont);
    // The sample is drawn 5 points larger than the print size; for example, 10.5 shows at 15.5.
    font.setPointSizeF(s.PrintFontSize + 5);
    m_sample->setFont(font);
}

void PrtOp::updatePreview()
{
    // Nothing is measured while prepare is loading the widgets.
    if (m_loading)
        return;
    m_hasPreview = false;
    const PrintSettings &s = m_ctx.print;
    if (m_measure && m_measure->isValid() && m_paper->currentIndex() >= 0) {
        PrintSurface &surface = m_measure->surface();
        // Paper and orientation are applied to the measuring surface before each layout, since
        // either may have changed since the last call.
        surface.setPaperSize(s.PaperSize);
        surface.setOrientation(s.Orientation);
        GridPrinter printer(surface, s, m_job);
        const PageMetrics metrics = printer.PrintMetrics();
        m_preview = previewShape(metrics, s, m_job, surface.paperSize(), surface.printableArea());
        m_hasPreview = true;
    }
    m_previewBox->setShape(m_preview, m_hasPreview);
    m_pages->setText(m_hasPreview ? pageCountText(m_preview.pages) : QString());
    // The warning and the shrink button appear only when a preview exists and the table is wider
    // than the paper.
    const bool tooWide = m_hasPreview && !m_preview.widthFits;
    m_widthWarning->setVisible(tooWide);
    m_fitWidth->setVisible(tooWide);
}

bool PrtOp::shrinkToWidth()
{
    if (!m_measure || !m_measure->isValid())
        return false;
    PrintSurface &surface = m_measure->surface();
    surface.setPaperSize(m_ctx.print.PaperSize);
    surface.setOrientation(m_ctx.print.Orientation);
    // A result of zero or less means that no font size makes the table fit.
    const double size = fittingFontSize(surface, m_ctx.print, m_job);
    if (size <= 0) {
        message(u"フォントを小さくしても表が用紙の幅に収まりません。\n"
                u"用紙サイズ，印刷の向き，左の余白を確認して下さい"_s,
                QMessageBox::Warning, false);
        return false;
    }
    // Through the size box, so the box, the sample and the preview all show the new size.
    m_tableSize->setEditText(sizeWithUnit(size));
    return m_hasPreview && m_preview.widthFits;
}

void PrtOp::openProperties()
{
    PrintSettings &s = m_ctx.print;
    if (!m_measure || !m_measure->isValid())
        return;
    // For the PDF entry, m_measure has no QPrinter, so a temporary PDF printer gives the page
    // setup dialog a device.
    QPrinter pdfPrinter(QPrinter::HighResolution);
    QPrinter *printer = m_measure->printer();
    if (!printer) {
        pdfPrinter.setOutputFormat(QPrinter::PdfFormat);
        printer = &pdfPrinter;
    }
    // The device is preloaded with the current paper and orientation, so the page setup dialog
    // opens on them.
    printer->setPageSize(QPageSize(QPageSize::id(s.PaperSize)));
    printer->setPageOrientation(s.Orientation == 2 ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait);
    QPageSetupDialog dialog(printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Take back what was changed there.
    const QPageLayout layout = printer->pageLayout();
    // Changing the orientation box fires its handler, which stores the setting and redraws the
    // preview.
    m_orientation->setCurrentIndex(layout.orientation() == QPageLayout::Landscape ? 1 : 0);
    // The paper comes back through its Windows id and the program's name for it. A paper missing
    // from the list is ignored.
    const int index = m_paper->findText(paperNameForCode(layout.pageSize().windowsId()));
    if (index >= 0 && index != m_paper->currentIndex()) {
        m_paper->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, so choosePaper is called directly.
        choosePaper(index);
    }
}

void PrtOp::confirm()
{
    PrintSettings &s = m_ctx.print;
    // Printing needs a working measuring target and a preview built from it.
    if (!m_measure || !m_measure->isValid() || !m_hasPreview) {
        message(u"プリンタの設定が正しく出来ていません。"_s, QMessageBox::Warning, false);
        return;
    }
    // fits() guards the settings as a whole; only a too-wide table may still be printed, after the
    // question below.
    if (!m_preview.fits()) {
        message(u"設定が不正です。\nフォントサイズ，余白の設定を確認して下さい"_s,
                QMessageBox::Warning, false);
        return;
    }
    if (!m_preview.widthFits) {
        QMessageBox box(QMessageBox::Warning, u"ソラノワ"_s,
                        u"表が用紙の幅に収まりません。このまま印刷すると右側の列が切れます。\n"
                        u"用紙の幅に縮小して印刷しますか？"_s,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        box.button(QMessageBox::Yes)->setText(u"はい"_s);
        box.button(QMessageBox::No)->setText(u"いいえ"_s);
        box.button(QMessageBox::Cancel)->setText(u"ｷｬﾝｾﾙ"_s);
        box.setDefaultButton(QMessageBox::Yes);
        const int answer = box.exec();
        // "Yes" shrinks the font and prints only if the table then fits; "No" prints with the
        // right-hand columns cut off; "Cancel" or closing the box returns to the dialog.
        if (answer == QMessageBox::Yes) {
            if (!shrinkToWidth())
                return;
        } else if (answer != QMessageBox::No) {
            return;
        }
    }
    const QString title = m_title->currentText();
    const QString question =
        u"<"_s + title + u">\nの印刷をします。"_s + s.PaperName + u"用紙を挿入して下さい。"_s;
    // The final question defaults to Cancel, so pressing Enter does not start printing.
    if (message(question, QMessageBox::Warning, true) != QMessageBox::Ok)
        return;
    // The PDF file is chosen only after every other check has passed; cancelling the file dialog
    // keeps this dialog open.
    if (m_measure->isPdf() && !askPdfFile())
        return;
    m_job.PrintTitle = title;
    m_ctx.DlgOk = 1;
    s.PrintDate = m_date->text();
    // The thick rule goes under the heading row; printGridSeries repeats this for tables shaped
    // later.
    m_job.setRowRule(1, Rule::Thick);
    accept();
}

namespace {

// The file name a title suggests: its first line, without what a file name cannot hold.
QString fileNameOfTitle(const QString &title, const QString &fallback)
{
    QString name = title.section(u'\n', 0, 0).trimmed();
    static const QRegularExpression unsafe(u"[\\\\/:*?\"<>|]"_s);
    name.replace(unsafe, u"_"_s);
    return name.isEmpty() ? fallback : name;
}

} // namespace

bool PrtOp::askPdfFile()
{
    PrintSettings &s = m_ctx.print;
    // A preset file name skips the file dialog entirely.
    if (!s.PresetPdfFile.isEmpty()) {
        s.PdfFile = s.PresetPdfFile;
        return true;
    }
    const QString name = fileNameOfTitle(m_title->currentText(), u"印刷"_s);
    const QString folder =
        s.PdfFile.isEmpty() ? QDir::homePath() : QFileInfo(s.PdfFile).absolutePath();
    QString file = QFileDialog::getSaveFileName(
        this, PrintTarget::pdfEntry(), QDir(folder).filePath(name + u".pdf"_s), u"PDF (*.pdf)"_s);
    if (file.isEmpty())
        return false;
    // The extension check ignores case, so "a.PDF" is kept as it is, while "a" becomes "a.pdf".
    if (!file.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        file += u".pdf"_s;
    s.PdfFile = file;
    return true;
}

void PrtOp::setExcelOffered(bool offered)
{
    m_excel->setVisible(offered);
}

void PrtOp::confirmExcel()
{
    // Excel output skips the preview and width checks and the insert-paper question that printing
    // goes through.
    if (!askXlsxFile())
        return;
    m_job.PrintTitle = m_title->currentText();
    m_ctx.DlgOk = 2;
    accept();
}

bool PrtOp::askXlsxFile()
{
    PrintSettings &s = m_ctx.print;
    // A preset file name skips the file dialog entirely.
    if (!s.PresetXlsxFile.isEmpty()) {
        s.XlsxFile = s.PresetXlsxFile;
        return true;
    }
    const QString name = fileNameOfTitle(m_title->currentText(), u"一覧"_s);
    // The file dialog opens in the last xlsx file's folder, or in the home folder the first time.
    const QString folder =
        s.XlsxFile.isEmpty() ? QDir::homePath() : QFileInfo(s.XlsxFile).absolutePath();
    QString file = QFileDialog::getSaveFileName(this, u"Excelに出力"_s,
                                                QDir(folder).filePath(name + u".xlsx"_s),
                                                u"Excel ブック (*.xlsx)"_s);
    if (file.isEmpty())
        return false;
    if (!file.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        file += u".xlsx"_s;
    s.XlsxFile = file;
    return true;
}

QMessageBox::StandardButton PrtOp::message(const QString &text, QMessageBox::Icon icon,
                                           bool okCancel)
{
    QMessageBox box(icon, u"ソラノワ"_s, text,
                    okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, this);
    // With OK and Cancel, Cancel is the default button, so Enter leaves things as they are.
    box.setDefaultButton(okCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    return QMessageBox::StandardButton(box.exec());
}

void PrtOp::done(int result)
{
    // Any close other than accept (the cancel button, Esc or the window's close button) resets
    // DlgOk to 0, while accept keeps the 1 or 2 set by confirm or confirmExcel.
    if (result != QDialog::Accepted)
        m_ctx.DlgOk = 0;
    // The title is remembered on every close, cancelled ones included.
    m_ctx.print.rememberTitle(m_title->currentText());
    QDialog::done(result);
}

} // namespace soranowa
