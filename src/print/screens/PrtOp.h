#pragma once

#include "print/GridPrinter.h"

#include <QDialog>
#include <QMessageBox>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace soranowa {

class AppContext;
class PrintJob;
class PrintTarget;
class PrintPreviewBox;

// "印刷設定": the print settings dialog every print command opens before printing. Edits the
// run's print settings and the job's title, previews where the table lands and how many pages
// it takes, and confirms. DlgOk is 1 when it ended with "印刷", 2 with "Excelに出力" (the
// table then goes to the spreadsheet file of the settings). Opening it empties the job's
// texts and rules; confirming sets the thick rule under the heading.
class PrtOp : public QDialog
{
    Q_OBJECT

public:
    PrtOp(AppContext &ctx, PrintJob &job, QWidget *parent = nullptr);
    ~PrtOp() override;

    // The preview as last computed; false when none could be (no printer, no paper).
    bool hasPreview() const { return m_hasPreview; }
    const PreviewShape &preview() const { return m_preview; }

    void done(int result) override;
    // For pages that are no table (answer-sheet covers): no "Excelに出力".
    void setExcelOffered(bool offered);

private:
    void buildUi();
    void prepare();
    void fillTitleBox();
    void choosePrinter(const QString &name);
    void choosePaper(int index);
    void updateSample();
    void updatePreview();
    void openProperties();
    void confirm();
    // Sets the table font to the largest size at which the table fits the paper's width;
    // false (and told) when it cannot.
    bool shrinkToWidth();
    bool askPdfFile();
    // "Excelに出力": the file asked for, the title taken, DlgOk 2.
    void confirmExcel();
    bool askXlsxFile();
    QMessageBox::StandardButton message(const QString &text, QMessageBox::Icon icon, bool okCancel);

    AppContext &m_ctx;
    PrintJob &m_job;
    std::unique_ptr<PrintTarget> m_measure;
    PreviewShape m_preview;
    bool m_hasPreview = false;
    bool m_loading = true;

    QComboBox *m_title = nullptr;     // Combo5
    QComboBox *m_titleFont = nullptr; // Combo2
    QComboBox *m_titleSize = nullptr; // Combo4
    QComboBox *m_tableFont = nullptr; // Combo1
    QComboBox *m_tableSize = nullptr; // Combo3
    QLabel *m_sample = nullptr;
    QScrollBar *m_leftMargin = nullptr; // HScroll1
    QScrollBar *m_topMargin = nullptr;  // HScroll3
    QLabel *m_leftValue = nullptr;
    QLabel *m_topValue = nullptr;
    QComboBox *m_printer = nullptr;     // Combo9
    QComboBox *m_paper = nullptr;       // CmbFont
    QComboBox *m_orientation = nullptr; // CmbOrient
    QComboBox *m_copies = nullptr;      // Combo8
    PrintPreviewBox *m_previewBox = nullptr;
    QLabel *m_pages = nullptr;
    QPushButton *m_excel = nullptr;
    QLabel *m_widthWarning = nullptr;
    QPushButton *m_fitWidth = nullptr;
    QCheckBox *m_dateInsert = nullptr; // Check1
    QLineEdit *m_date = nullptr;       // Text1
};

} // namespace soranowa
