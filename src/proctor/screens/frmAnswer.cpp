/*
 * The answer-cover window. The chosen day, period and grade select rows from the book's room view
 * through coverRows. Subjects and teachers come from a TantouList built for the grade and subject
 * area. The user marks rows, and printCovers turns the marked rows into CoverPage values and draws
 * them. m_rows is the one shared state: each handler changes it and then calls showRows, which
 * repaints the whole sheet from it.
 */
#include "proctor/screens/frmAnswer.h"

#include "board/SchoolRecords.h"
#include "board/TantouList.h"
#include "core/AppContext.h"
#include "data/TextUtil.h"
#include "print/painter/PrintFonts.h"
#include "print/PrintJob.h"
#include "print/screens/PrintTarget.h"
#include "print/screens/PrtOp.h"
#include "proctor/Proctoring.h"
#include "ui/screens/SheetGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {
const QString kCircle = u"○"_s;
// Column order of the sheet. The heading list in the constructor and the texts in showRows follow
// the same order, so all three must change together.
enum Col
{
    ColClass,
    ColEnrol,
    ColLeave,
    ColPlace,
    ColProctor,
    ColPrint,
    ColTeacher,
    ColSetter
};
} // namespace

frmAnswer::frmAnswer(AppContext &ctx, Proctoring &book, QWidget *parent)
    : QMainWindow(parent), m_ctx(ctx), m_book(book)
{
    setObjectName(u"frmAnswer"_s);
    setWindowTitle(u"答案表紙の印刷"_s);
    setWindowFlag(Qt::Window);
    // m_list is built on *m_school, so m_school is made first; declared before it, m_school also
    // outlives it.
    m_school = std::make_unique<SchoolRecords>(ctx);
    m_list = std::make_unique<TantouList>(*m_school);

    QToolBar *bar = addToolBar(u"Toolbar1"_s);
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto add = [&](const QString &key, const QString &caption, const QString &tip,
                   QStyle::StandardPixmap icon, auto slot) {
        QAction *a = bar->addAction(style()->standardIcon(icon), caption, this, slot);
        a->setObjectName(key);
        a->setToolTip(tip.isEmpty() ? caption : tip);
    };
    // Only the teacher column is cleared; the rows themselves stay.
    add(u"clear"_s, u"担当者クリア"_s, u"担当者欄を消去します"_s, QStyle::SP_DialogResetButton,
        [this] {
            for (CoverRow &row : m_rows)
                row.teacher.clear();
            showRows();
        });
    add(u"printall"_s, u"印刷ｸﾗｽ全指定"_s, QString(), QStyle::SP_DialogApplyButton, [this] {
        for (CoverRow &row : m_rows)
            row.print = true;
        showRows();
    });
    add(u"printclear"_s, u"印刷ｸﾗｽ全解除"_s, QString(), QStyle::SP_DialogCancelButton, [this] {
        for (CoverRow &row : m_rows)
            row.print = false;
        showRows();
    });
    add(u"print"_s, u"印刷"_s, u"答案表紙を印刷します"_s, QStyle::SP_DialogSaveButton,
        [this] { printCovers(); });
    add(u"end"_s, u"終了"_s, QString(), QStyle::SP_DialogCloseButton, &QWidget::close);

    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    auto *left = new QFormLayout;
    // The title starts as 答案 followed by the name of the book's current exam.
    m_title = new QLineEdit(u"答案"_s + m_book.examName(m_book.KousaCode()), central);
    m_title->setObjectName(u"txtTitle"_s);
    left->addRow(u"表題"_s, m_title);
    m_subject = new QLineEdit(central);
    m_subject->setObjectName(u"txtSubject"_s);
    QFont bold = m_subject->font();
    bold.setBold(true);
    m_subject->setFont(bold);
    left->addRow(u"科目名"_s, m_subject);
    m_setter = new QLineEdit(central);
    m_setter->setObjectName(u"txtSetter"_s);
    left->addRow(u"出題者"_s, m_setter);
    auto *durationRow = new QHBoxLayout;
    // The duration is plain text and goes onto each page as typed; it is never checked as a
    // number.
    m_duration = new QLineEdit(u"50"_s, central);
    m_duration->setObjectName(u"txtDuration"_s);
    m_duration->setMaximumWidth(60);
    durationRow->addWidget(m_duration);
    durationRow->addWidget(new QLabel(u"分"_s, central));
    durationRow->addStretch();
    left->addRow(u"所要時間"_s, durationRow);

    auto *when = new QGroupBox(u"実施期日"_s, central);
    auto *whenLayout = new QVBoxLayout(when);
    m_day = new QComboBox(when);
    m_day->setObjectName(u"cboDay"_s);
    // The day list has one entry per exam day, so currentIndex + 1 is the day 1..ExamDays used by
    // DataDisp and pages.
    for (int d = 1; d <= m_book.exam().ExamDays; ++d)
        m_day->addItem(u"第%1日"_s.arg(d));
    m_date = new QLabel(when);
    m_period = new QComboBox(when);
    m_period->setObjectName(u"cboPeriod"_s);
    for (int p = 1; p <= m_book.exam().ExamPeriods; ++p)
        m_period->addItem(u"第 %1 校時"_s.arg(p));
    m_grade = new QComboBox(when);
    m_grade->setObjectName(u"cboGrade"_s);
    for (int g = 1; g <= 3; ++g)
        m_grade->addItem(u"第%1学年"_s.arg(g));
    whenLayout->addWidget(m_day);
    whenLayout->addWidget(m_date);
    whenLayout->addWidget(m_period);
    whenLayout->addWidget(m_grade);
    left->addRow(when);

    m_area = new QComboBox(central);
    m_area->setObjectName(u"cboArea"_s);
    m_area->addItems(m_list->areaItems());
    m_subjects = new QComboBox(central);
    m_subjects->setObjectName(u"cboSubject"_s);
    m_append = new QCheckBox(u"追加登録"_s, central);
    m_append->setObjectName(u"chkAppend"_s);
    left->addRow(u"教科"_s, m_area);
    left->addRow(u"科目"_s, m_subjects);
    left->addRow(m_append);

    m_notices = new QPlainTextEdit(central);
    m_notices->setObjectName(u"txtNotice"_s);
    m_notices->setMaximumHeight(110);
    left->addRow(new QLabel(u"問題訂正等の連絡事項(5行まで)"_s, central));
    left->addRow(m_notices);
    auto *bindRow = new QHBoxLayout;
    m_corner = new QComboBox(central);
    m_corner->setObjectName(u"cboCorner"_s);
    m_corner->addItems(bindingCorners());
    // The pairing handlers are connected further down, so this starting choice does not move
    // m_binding.
    m_corner->setCurrentIndex(1);
    m_binding = new QComboBox(central);
    m_binding->setObjectName(u"cboBinding"_s);
    m_binding->addItems(bindingChoices());
    bindRow->addWidget(m_corner);
    bindRow->addWidget(m_binding);
    left->addRow(u"答案は、"_s, bindRow);
    layout->addLayout(left);

    m_sheet = new SheetGrid(central);
    m_sheet->setObjectName(u"Sheet"_s);
    // Eight columns, one per Col value; row 0 is the only fixed row, so the data row of m_rows[i]
    // is i + 1.
    m_sheet->setCols(8);
    m_sheet->setRows(1);
    m_sheet->setFixedRows(1);
    m_sheet->setFixedCols(0);
    const QStringList heads = {u"組"_s,     u"在籍"_s, u"休学"_s,   u"受験場所"_s,
                               u"監督者"_s, u"印刷"_s, u"担当者"_s, u"出題"_s};
    const double widths[] = {5, 5, 5, 8, 7, 5, 9, 5};
    for (int c = 0; c < 8; ++c) {
        m_sheet->setTextMatrix(0, c, heads[c]);
        m_sheet->setColWidth(c, widths[c]);
    }
    m_sheet->setColAlignment(ColPrint, Qt::AlignCenter);
    m_sheet->setColAlignment(ColSetter, Qt::AlignCenter);
    m_sheet->setDefaultRowHeight(1.5);
    layout->addWidget(m_sheet, 1);
    setCentralWidget(central);

    connect(m_sheet, &SheetGrid::clicked, this, &frmAnswer::cellClicked);
    connect(m_sheet, &SheetGrid::doubleClicked, this, &frmAnswer::cellDoubleClicked);
    connect(m_sheet, &SheetGrid::keyPressed, this, &frmAnswer::sheetKey);
    // After any move of the current cell, the next digit typed replaces the cell instead of
    // appending to it.
    connect(m_sheet, &SheetGrid::currentCellChanged, this, [this] { m_freshKey = true; });
    connect(m_day, &QComboBox::currentIndexChanged, this, [this] { DataDisp(); });
    connect(m_period, &QComboBox::currentIndexChanged, this, [this] { DataDisp(); });
    // The grade changes both the rooms shown and the subject list.
    connect(m_grade, &QComboBox::currentIndexChanged, this, [this] {
        DataDisp();
        fillSubjects();
    });
    connect(m_area, &QComboBox::currentIndexChanged, this, &frmAnswer::fillSubjects);
    connect(m_subjects, &QComboBox::textActivated, this, &frmAnswer::chooseSubject);
    // Setting the other box fires that box's own handler, which would set this box again.
    // m_pairing stops that handler from running, so one change moves each box once.
    connect(m_corner, &QComboBox::currentIndexChanged, this, [this](int corner) {
        if (m_pairing)
            return;
        m_pairing = true;
        m_binding->setCurrentIndex(bindingForCorner(corner));
        m_pairing = false;
    });
    connect(m_binding, &QComboBox::currentIndexChanged, this, [this](int binding) {
        if (m_pairing)
            return;
        m_pairing = true;
        m_corner->setCurrentIndex(cornerForBinding(binding, m_corner->currentIndex()));
        m_pairing = false;
    });

    // DataDisp must come first: fillSubjects clears the setter marks on m_rows, so the rows must
    // already exist.
    DataDisp();
    fillSubjects();
    resize(1000, 640);
}

frmAnswer::~frmAnswer() = default;

void frmAnswer::DataDisp()
{
    const int day = m_day->currentIndex() + 1;
    const int period = m_period->currentIndex() + 1;
    const int grade = m_grade->currentIndex() + 1;
    // An empty combo gives currentIndex -1, and 0 here, so nothing is read.
    if (day < 1 || period < 1 || grade < 1)
        return;
    m_date->setText(m_book.exam().dates[size_t(day)]);
    // The whole room view is computed, and coverRows picks the rooms of this grade, day and period
    // from it.
    m_rows = coverRows(m_book, m_book.roomView(), grade, day, period);
    showRows();
    // New rows carry no subject choice, so the subject and setter fields are emptied to match.
    m_subject->clear();
    m_setter->clear();
}

void frmAnswer::showRows()
{
    // Redraw is held off while every cell is rewritten and turned back on at the end.
    m_sheet->setRedraw(false);
    // The +1 is for the heading row; rows left over from a longer list are dropped.
    m_sheet->setRows(int(m_rows.size()) + 1);
    for (int i = 0; i < m_rows.size(); ++i) {
        const CoverRow &row = m_rows[i];
        const QStringList texts = {row.cls,     row.enrol,
                                   row.leave,   row.place,
                                   row.proctor, row.print ? kCircle : QString(),
                                   row.teacher, row.setter ? kCircle : QString()};
        for (int c = 0; c < 8; ++c)
            m_sheet->setTextMatrix(i + 1, c, texts[c]);
    }
    m_sheet->setRedraw(true);
}

void frmAnswer::fillSubjects()
{
    // An empty area list gives index -1, which is passed as 0.
    m_list->build(m_grade->currentIndex() + 1, std::max(0, m_area->currentIndex()));
    m_subjects->clear();
    m_subjects->addItems(coverSubjects(*m_list));
    // Nothing is chosen until the user chooses: a subject filled in by itself would print.
    m_subjects->setCurrentIndex(-1);
    m_subject->clear();
    // Setter marks belong to the old subject, so they go with it.
    for (CoverRow &row : m_rows)
        row.setter = false;
    m_setter->clear();
    showRows();
}

void frmAnswer::chooseSubject(const QString &subject)
{
    // The subject's teachers are written into the rows; with 追加登録 ticked they go in as
    // applySubjectTeachers handles its append flag.
    applySubjectTeachers(m_rows, *m_list, subject, m_append->isChecked());
    m_subject->setText(subject);
    m_setter->clear();
    showRows();
}

void frmAnswer::cellClicked(int row, int col)
{
    // Sheet row 0 is the heading, so clicks there and past the last row are ignored.
    const int i = row - 1;
    if (i < 0 || i >= m_rows.size())
        return;
    if (col == ColPrint) {
        m_rows[i].print = !m_rows[i].print;
        showRows();
    } else if (col == ColSetter) {
        // toggleSetter flips the row's mark and returns the text the 出題者 field should show.
        m_setter->setText(toggleSetter(m_rows, i));
        showRows();
    }
}

void frmAnswer::cellDoubleClicked(int row, int col)
{
    const int i = row - 1;
    if (i < 0 || i >= m_rows.size())
        return;
    // field points at the string of the clicked column; columns left out of the switch cannot be
    // edited this way.
    QString *field = nullptr;
    QString prompt;
    QString title;
    switch (col) {
    case ColClass:
        field = &m_rows[i].cls;
        prompt = u"組を登録して下さい。"_s;
        title = u"組の変更"_s;
        break;
    case ColPlace:
        field = &m_rows[i].place;
        prompt = u"試験場所の名称を登録して下さい。"_s;
        title = u"試験場所の変更"_s;
        break;
    case ColProctor:
        field = &m_rows[i].proctor;
        prompt = u"監督者の名前を登録して下さい。"_s;
        title = u"監督者の変更"_s;
        break;
    case ColTeacher:
        field = &m_rows[i].teacher;
        prompt = u"担当者の名前を登録して下さい。"_s;
        title = u"担当者の変更"_s;
        break;
    default:
        return;
    }
    const QString answer = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, *field);
    // A cancelled dialog or blank input leaves the field as it was; accepted text is stored
    // trimmed.
    if (!answer.trimmed().isEmpty()) {
        *field = answer.trimmed();
        showRows();
    }
}

void frmAnswer::sheetKey(QKeyEvent *event)
{
    const int col = m_sheet->col();
    const int i = m_sheet->row() - 1;
    // Enter moves down one row in every column and never edits.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        m_sheet->moveCurrent(1, 0);
        return;
    }
    // Only the 在籍 and 休学 columns take typed keys; other keys stay with the sheet.
    if ((col != ColEnrol && col != ColLeave) || i < 0 || i >= m_rows.size())
        return;
    QString &field = col == ColEnrol ? m_rows[i].enrol : m_rows[i].leave;
    const QString text = event->text();
    if (event->key() == Qt::Key_Delete) {
        event->accept();
        field.clear();
    } else if (text.size() == 1 && (text[0].isDigit() || text[0] == u'-' || text[0] == u'.')) {
        event->accept();
        field = m_freshKey ? text : field + text;
        m_freshKey = false;
    } else {
        // The event is not accepted, so the sheet handles the key itself and nothing is repainted.
        return;
    }
    showRows();
}

// One page per row marked for printing, in row order. The fields from the form are copied onto
// every page, and the room fields come from the row.
QList<CoverPage> frmAnswer::pages() const
{
    QList<CoverPage> pages;
    const int day = m_day->currentIndex() + 1;
    for (const CoverRow &row : m_rows) {
        if (!row.print)
            continue;
        CoverPage p;
        p.title = m_title->text();
        p.subject = m_subject->text();
        p.setter = m_setter->text();
        p.teacher = row.teacher;
        // dates holds days 1..5. An empty day list gives 0 here, and the clamp turns it into 1.
        p.dateText = m_book.exam().dates[size_t(std::clamp(day, 1, 5))];
        p.periodText = m_period->currentText();
        p.duration = m_duration->text();
        p.grade = m_grade->currentIndex() + 1;
        p.cls = row.cls;
        p.place = row.place;
        p.enrol = row.enrol;
        p.leave = row.leave;
        p.proctor = row.proctor;
        p.corner = m_corner->currentText();
        p.binding = m_binding->currentText();
        p.notices = m_notices->toPlainText();
        pages << p;
    }
    return pages;
}

bool frmAnswer::printCovers()
{
    // The subject and the setter are required before the print dialog opens.
    if (m_subject->text().trimmed().isEmpty()) {
        QMessageBox::information(this, windowTitle(), u"科目名を登録して下さい"_s);
        m_subject->setFocus();
        return false;
    }
    if (m_setter->text().trimmed().isEmpty()) {
        QMessageBox::information(this, windowTitle(), u"出題者を登録して下さい"_s);
        m_setter->setFocus();
        return false;
    }
    PrintSettings &settings = m_ctx.print;
    // The cover presets are written into the shared print settings first, so the dialog opens with
    // them.
    presetCoverSettings(settings);
    // This job only describes the print for the PrtOp dialog; the covers are drawn directly
    // further down.
    PrintJob preview;
    preview.PrintTitle = m_subject->text() + u"["_s + m_title->text() + u"]"_s;
    preview.HeadLines = 2;
    preview.RowLines = 1;
    preview.LastCol = 1;
    preview.LastRow = 50;
    preview.PrintColWidth = {60, 0};
    {
        PrtOp dialog(m_ctx, preview, this);
        dialog.setExcelOffered(false); // covers are pages, not a table
        dialog.exec();
    }
    // The dialog leaves 1 in DlgOk when printing should go ahead.
    if (m_ctx.DlgOk != 1)
        return false;
    const QList<CoverPage> covers = pages();
    // With no row marked, nothing is printed and no message is shown.
    if (covers.isEmpty())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    installPrintFontSubstitutes();
    QString error;
    bool ok = true;
    // For PDF output a single target takes every cover, one page each.
    if (settings.PrinterName == PrintTarget::pdfEntry()) {
        // One file holds every cover, a page each: separate jobs would overwrite each other.
        PrintTarget target(settings.PrinterName, settings.PdfFile, preview.PrintTitle);
        drawAnswerCovers(target.surface(), settings, covers);
        ok = target.finish(&error);
    } else {
        // For a printer each cover is its own job. An invalid target stops the loop. A failed
        // finish only records its error, so the remaining pages are still sent and the last error
        // is the one shown.
        for (const CoverPage &page : covers) {
            PrintTarget target(settings.PrinterName, QString(), preview.PrintTitle);
            if (!target.isValid()) {
                error = u"プリンタの設定が正しく出来ていません。"_s;
                ok = false;
                break;
            }
            drawAnswerCover(target.surface(), settings, page);
            QString pageError;
            if (!target.finish(&pageError)) {
                ok = false;
                error = pageError;
            }
        }
    }
    // The wait cursor is restored before any message box appears.
    QApplication::restoreOverrideCursor();
    if (!ok)
        QMessageBox::warning(this, windowTitle(), error);
    return ok;
}

} // namespace soranowa
