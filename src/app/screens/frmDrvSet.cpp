/*
 * Builds a six-tab settings window over the AppContext's settings and sends each edit one of two
 * ways. Class counts, the subject count, code-list entries and subject colours are written into
 * m_ctx.settings at once. School fields, year, grade colours, periods, enrolments, passwords and
 * the data-folder path stay in the controls until "更新" collects them with form() and hands them to
 * storeSettingsForm. The constructor must build every tab before showForm, because the build
 * methods create the member widgets it fills. Combo boxes get their starting index before their
 * change signals are connected, so loading never writes back. An event filter adds focus
 * colouring, key navigation and click-to-pick colour swatches.
 */
#include "app/screens/frmDrvSet.h"

#include "core/AppContext.h"
#include "ui/screens/FolderSelect.h"
#include "ui/screens/SheetGrid.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

const QString kTitle = u"環境設定"_s;
// Background of a school or year box while it has focus; losing focus sets it back to white.
const QColor kFocusBack(0xFF, 0xFF, 0x00);

// Packed colours from settings and m_gradeColor pass through rgbFromWinColor here; toWinColor
// below is the reverse used when a dialog returns a colour.
QColor toQColor(int32_t win)
{
    const RgbColor c = rgbFromWinColor(win);
    return QColor(c.red, c.green, c.blue);
}

int32_t toWinColor(const QColor &color)
{
    return winColorFromRgb({color.red(), color.green(), color.blue()});
}

QString gradeCaption(int grade)
{
    // Counts up from the fullwidth zero, so grade 3 gives '３' followed by 年; only single-digit
    // grades map to one digit.
    return QString(QChar(u'０' + grade)) + u"年"_s;
}

// Sizes a grid to show every row and column without scrolling.
void fitGrid(SheetGrid *grid)
{
    // Sums the frame on both sides plus every column, e.g. frame 1 and columns 40 and 80 give 2 +
    // 120 = 122, then 123 with the extra pixel; the size is fixed, so layouts neither stretch nor
    // shrink the grid.
    int width = 2 * grid->frameWidth();
    for (int c = 0; c < grid->cols(); ++c)
        width += grid->colWidthPixels(c);
    int height = 2 * grid->frameWidth();
    for (int r = 0; r < grid->rows(); ++r)
        height += grid->rowHeightPixels(r);
    grid->setFixedSize(width + 1, height + 1);
}

void setBoxBackground(QLineEdit *box, const QColor &color)
{
    // Works on a copy of the palette and changes only Base, the edit area's background, so the
    // box's other colours stay.
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, color);
    box->setPalette(pal);
}

} // namespace

frmDrvSet::frmDrvSet(AppContext &ctx, QWidget *parent) : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setObjectName(u"frmDrvSet"_s);
    setWindowTitle(kTitle);

    // The order of addTab fixes the tab indexes; buildCodeTab also creates m_combo1, m_combo2 and
    // m_sheet, which the code below uses.
    m_ssTab1 = new QTabWidget(this);
    m_ssTab1->setObjectName(u"SSTab1"_s);
    m_ssTab1->addTab(buildSchoolTab(), u"学校情報"_s);
    m_ssTab1->addTab(buildCodeTab(), u"教務処理コード"_s);
    m_ssTab1->addTab(buildPeriodTab(), u"時間割"_s);
    m_ssTab1->addTab(buildEnrolTab(), u"在籍人数"_s);
    m_ssTab1->addTab(buildPasswordTab(), u"ﾊﾟｽﾜｰﾄﾞ"_s);
    m_ssTab1->addTab(buildFolderTab(), u"データの場所"_s);

    m_command4 = new QPushButton(u"更新"_s, this);
    m_command4->setObjectName(u"Command4"_s);
    m_command4->setAutoDefault(false);
    m_command2 = new QPushButton(u"終了"_s, this);
    m_command2->setObjectName(u"Command2"_s);
    m_command2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_command4);
    buttons->addWidget(m_command2);
    m_status = new QStatusBar(this);
    m_status->setObjectName(u"StatusBar1"_s);
    m_status->setSizeGripEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_ssTab1);
    layout->addLayout(buttons);
    layout->addWidget(m_status);

    // "終了" closes without storing; a window made by open() is then deleted.
    connect(m_command4, &QPushButton::clicked, this, &frmDrvSet::storeForm);
    connect(m_command2, &QPushButton::clicked, this, &frmDrvSet::close);

    // Opening: every control from the settings in memory.
    const SystemSettings &s = m_ctx.settings;
    showForm(settingsFormFrom(s));
    // Combo i (0-based) holds the class count of grade i + 1; clamp turns a stored 0 into index 0
    // (one class) and anything above kMaxClasses into the last item.
    for (int i = 0; i < 3; ++i) {
        m_cmbClass[size_t(i)]->setCurrentIndex(
            std::clamp(s.ClassCount[size_t(i + 1)], 1, kMaxClasses) - 1);
        connect(m_cmbClass[size_t(i)], &QComboBox::currentIndexChanged, this,
                [this, i](int index) { setClassCount(m_ctx.settings, i + 1, index + 1); });
    }
    // The subject count is stored at once, and the grid is rebuilt from the changed settings only
    // when the subject list is the one shown.
    m_combo1->setCurrentIndex(std::clamp(s.KyoukaCount, 1, kListSize) - 1);
    connect(m_combo1, &QComboBox::currentIndexChanged, this, [this](int index) {
        setKyoukaCount(m_ctx.settings, index + 1);
        if (currentList() == CodeList::Kyouka)
            fillList();
    });
    // Setting index 0 before connecting raises no fillList call, so the grid is filled explicitly
    // below.
    m_combo2->setCurrentIndex(0);
    connect(m_combo2, &QComboBox::currentIndexChanged, this, &frmDrvSet::fillList);
    fillList();
    m_ssTab1->setCurrentIndex(0);
}

frmDrvSet *frmDrvSet::open(AppContext &ctx, QWidget *parent)
{
    // With WA_DeleteOnClose the returned pointer is only valid until the window is closed.
    auto *screen = new frmDrvSet(ctx, parent);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    return screen;
}

QWidget *frmDrvSet::buildSchoolTab()
{
    auto *tab = new QWidget;
    // Must hold exactly FieldCount captions, one per SettingsForm::school entry in the same order.
    static const QString captions[SettingsForm::FieldCount] = {
        u"学校名"_s, u"住所"_s, u"電話番号"_s, u"校長名"_s, u"課程"_s, u"学科"_s};
    auto *texts = new QGridLayout;
    for (int i = 0; i < SettingsForm::FieldCount; ++i) {
        auto *box = new QLineEdit(tab);
        box->setObjectName(u"Text1(%1)"_s.arg(i));
        box->setMinimumWidth(fontMetrics().horizontalAdvance(u'あ') * 16);
        // eventFilter gives these boxes the focus colour and Enter/arrow navigation through
        // schoolBoxKey.
        box->installEventFilter(this);
        auto *label = new QLabel(captions[i], tab);
        label->setBuddy(box);
        texts->addWidget(label, i, 0);
        texts->addWidget(box, i, 1);
        m_text1[size_t(i)] = box;
    }
    m_nendo = new QLineEdit(tab);
    m_nendo->setObjectName(u"txtNendo"_s);
    // Four characters for the year; the tooltip says the year runs from April to March.
    m_nendo->setMaxLength(4);
    m_nendo->setMaximumWidth(fontMetrics().horizontalAdvance(u'0') * 8);
    m_nendo->setToolTip(u"印刷の表題の年度です。年度は4月に始まり、3月に終わります。"_s);
    m_nendo->installEventFilter(this);
    auto *nendoLabel = new QLabel(u"年度"_s, tab);
    nendoLabel->setBuddy(m_nendo);
    texts->addWidget(nendoLabel, SettingsForm::FieldCount, 0);
    texts->addWidget(m_nendo, SettingsForm::FieldCount, 1, Qt::AlignLeft);
    // The stretch row under the year keeps the rows packed at the top.
    texts->setRowStretch(SettingsForm::FieldCount + 1, 1);

    auto *classes = new QGroupBox(u"学級数"_s, tab);
    auto *classLayout = new QGridLayout(classes);
    auto *colors = new QGroupBox(u"学年色"_s, tab);
    auto *colorLayout = new QGridLayout(colors);
    // Grades run 1 to 3: m_cmbClass is indexed g - 1, while m_lblColor and m_gradeColor are
    // indexed by g itself and leave slot 0 unused.
    for (int g = 1; g <= 3; ++g) {
        auto *combo = new QComboBox(classes);
        combo->setObjectName(u"CmbClass(%1)"_s.arg(g - 1));
        combo->addItems(classCountItems());
        classLayout->addWidget(new QLabel(gradeCaption(g), classes), g - 1, 0);
        classLayout->addWidget(combo, g - 1, 1);
        m_cmbClass[size_t(g - 1)] = combo;

        auto *swatch = new QLabel(colors);
        swatch->setObjectName(u"LblColor(%1)"_s.arg(g));
        swatch->setFrameShape(QFrame::Box);
        // Needed so the Window colour set by setSwatchColor is actually painted.
        swatch->setAutoFillBackground(true);
        swatch->setFixedSize(fontMetrics().horizontalAdvance(u'あ') * 4,
                             fontMetrics().height() + 6);
        swatch->setCursor(Qt::PointingHandCursor);
        // A left-button release on the swatch opens the colour dialog through eventFilter.
        swatch->installEventFilter(this);
        colorLayout->addWidget(new QLabel(gradeCaption(g), colors), g - 1, 0);
        colorLayout->addWidget(swatch, g - 1, 1);
        m_lblColor[size_t(g)] = swatch;
    }
    auto *side = new QVBoxLayout;
    side->addWidget(classes);
    side->addWidget(colors);
    side->addStretch();

    auto *layout = new QHBoxLayout(tab);
    layout->addLayout(texts, 1);
    layout->addLayout(side);
    return tab;
}

QWidget *frmDrvSet::buildCodeTab()
{
    auto *tab = new QWidget;
    m_combo2 = new QComboBox(tab);
    m_combo2->setObjectName(u"Combo2"_s);
    // One item per CodeList value in enum order, so a combo index converts straight to a CodeList
    // in currentList.
    for (int i = 0; i < kCodeListCount; ++i)
        m_combo2->addItem(codeListCaption(CodeList(i)));

    m_combo1 = new QComboBox(tab);
    m_combo1->setObjectName(u"Combo1"_s);
    // Items for 1..kListSize, right-justified to two characters (" 1"), so index = count - 1.
    for (int n = 1; n <= kListSize; ++n)
        m_combo1->addItem(QString::number(n).rightJustified(2));
    m_subjectCountLabel = new QLabel(u"教科数"_s, tab);
    m_subjectCountLabel->setBuddy(m_combo1);

    // Row 0 holds headers and column 0 the row numbers; fillList resets the column count to 2 or 3
    // and the row count for each list.
    m_sheet = new SheetGrid(tab);
    m_sheet->setObjectName(u"Sheet"_s);
    m_sheet->setFixedRows(1);
    m_sheet->setFixedCols(1);
    m_sheet->setCols(3);
    m_sheet->setColWidth(0, 4);
    m_sheet->setColWidth(1, 24);
    m_sheet->setColWidth(2, 8);
    m_sheet->setColAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    m_sheet->setMergeMode(SheetGrid::MergeMode::Never);
    // The minimum width always allows for all three columns, even when a list without colours
    // shows only two, and the height for 16 rows.
    int width = 2 * m_sheet->frameWidth() + 24;
    for (int c = 0; c < 3; ++c)
        width += m_sheet->colWidthPixels(c);
    m_sheet->setMinimumSize(width, m_sheet->rowHeightPixels(0) * 16);

    auto *hint = new QLabel(u"編集したい項目をダブルクリックして下さい。（⇒）"_s, tab);
    hint->setWordWrap(true);
    hint->setFixedWidth(fontMetrics().horizontalAdvance(u"編集したい項目をダブルクリック"_s) + 4);

    auto *choice = new QHBoxLayout;
    choice->addWidget(m_combo2);
    choice->addStretch();
    auto *count = new QHBoxLayout;
    count->addWidget(m_subjectCountLabel);
    count->addWidget(m_combo1);
    count->addStretch();
    auto *side = new QVBoxLayout;
    side->addLayout(choice);
    side->addLayout(count);
    side->addWidget(hint);
    side->addStretch();
    auto *layout = new QHBoxLayout(tab);
    layout->addLayout(side);
    layout->addWidget(m_sheet, 1);

    // Double-clicking column 1 edits the name and column 2 the colour; column 0 and the header row
    // do nothing.
    connect(m_sheet, &SheetGrid::doubleClicked, this, [this](int row, int col) {
        if (col == 1)
            editListEntry(row);
        else if (col == 2)
            editListColor(row);
    });
    connect(m_sheet, &SheetGrid::keyTyped, this, [this](int key) {
        if (key == int(kKeyEnter) && m_sheet->col() == 1)
            editListEntry(m_sheet->row());
    });
    // Delete arrives as a key press, not a typed key; accepting it stops the grid's default
    // handling.
    connect(m_sheet, &SheetGrid::keyPressed, this, [this](QKeyEvent *event) {
        if (event->key() == Qt::Key_Delete) {
            clearListEntry(m_sheet->row());
            event->accept();
        }
    });
    return tab;
}

QWidget *frmDrvSet::buildPeriodTab()
{
    auto *tab = new QWidget;
    auto *frame = new QGroupBox(u"通常の時間割"_s, tab);
    m_grid3 = new SheetGrid(frame);
    m_grid3->setObjectName(u"Grid3"_s);
    m_grid3->setMergeMode(SheetGrid::MergeMode::Never);
    // One header row plus one row per weekday; days.mid(d, 1) takes character d of DayChars,
    // skipping character 0.
    m_grid3->setRows(7);
    m_grid3->setCols(2);
    m_grid3->setFixedRows(1);
    m_grid3->setFixedCols(1);
    m_grid3->setColWidth(0, 5);
    m_grid3->setColWidth(1, 11);
    m_grid3->setFixedAlignment(0, Qt::AlignCenter);
    m_grid3->setFixedAlignment(1, Qt::AlignCenter);
    m_grid3->setColAlignment(1, Qt::AlignCenter);
    m_grid3->setTextMatrix(0, 0, u"曜日"_s);
    m_grid3->setTextMatrix(0, 1, u"授業時間数"_s);
    const QString days = AppContext::DayChars();
    for (int d = 1; d <= 6; ++d)
        m_grid3->setTextMatrix(d, 0, days.mid(d, 1));
    // Starts on the first editable cell, Monday's count.
    m_grid3->setCurrentCell(1, 1);
    fitGrid(m_grid3);

    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(m_grid3);
    auto *notes = new QVBoxLayout;
    notes->addWidget(new QLabel(u"１日の授業時間数は８時間までです。"_s, frame));
    notes->addWidget(new QLabel(u"直接半角数字で入力をして下さい"_s, frame));
    notes->addStretch();
    frameLayout->addLayout(notes);

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(frame);
    layout->addStretch();

    // Every typed key goes to periodKey; Delete is turned into kKeyDelete so periodCellKey handles
    // both.
    connect(m_grid3, &SheetGrid::keyTyped, this, [this](int key) { periodKey(char32_t(key)); });
    connect(m_grid3, &SheetGrid::keyPressed, this, [this](QKeyEvent *event) {
        if (event->key() == Qt::Key_Delete) {
            periodKey(kKeyDelete);
            event->accept();
        }
    });
    return tab;
}

QWidget *frmDrvSet::buildEnrolTab()
{
    auto *tab = new QWidget;
    m_grid2 = new SheetGrid(tab);
    m_grid2->setObjectName(u"Grid2"_s);
    m_grid2->setMergeMode(SheetGrid::MergeMode::Never);
    // One header row plus classes 1 to 10, and a label column plus grades 1 to 3.
    m_grid2->setRows(11);
    m_grid2->setCols(4);
    m_grid2->setFixedRows(1);
    m_grid2->setFixedCols(1);
    const QStringList heads = {u"組"_s, u"1年"_s, u"2年"_s, u"3年"_s};
    for (int c = 0; c < 4; ++c) {
        m_grid2->setColWidth(c, 5);
        m_grid2->setTextMatrix(0, c, heads[c]);
        m_grid2->setFixedAlignment(c, Qt::AlignCenter);
        m_grid2->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int n = 1; n <= 10; ++n)
        m_grid2->setTextMatrix(n, 0, QString::number(n) + u"組"_s);
    m_grid2->setCurrentCell(1, 1);
    fitGrid(m_grid2);

    auto *layout = new QHBoxLayout(tab);
    layout->addWidget(m_grid2, 0, Qt::AlignTop);
    layout->addStretch();

    // Moving to another cell marks it fresh, so the next key there reaches enrolCellKey with fresh
    // set.
    connect(m_grid2, &SheetGrid::currentCellChanged, this, [this] { m_enrolFresh = true; });
    connect(m_grid2, &SheetGrid::keyTyped, this, [this](int key) { enrolKey(char32_t(key)); });
    connect(m_grid2, &SheetGrid::keyPressed, this, [this](QKeyEvent *event) {
        if (event->key() == Qt::Key_Delete) {
            enrolKey(kKeyDelete);
            event->accept();
        }
    });
    return tab;
}

QWidget *frmDrvSet::buildPasswordTab()
{
    auto *tab = new QWidget;
    auto *layout = new QGridLayout(tab);
    const auto addBox = [&](int row, const QString &caption, const QString &name,
                            const QString &placeholder) {
        auto *box = new QLineEdit(tab);
        box->setObjectName(name);
        // Never shown in clear; the second box catches a typing error instead.
        box->setEchoMode(QLineEdit::Password);
        box->setPlaceholderText(placeholder);
        box->setMinimumWidth(fontMetrics().horizontalAdvance(u'あ') * 20);
        auto *label = new QLabel(caption, tab);
        label->setBuddy(box);
        layout->addWidget(label, row, 0);
        layout->addWidget(box, row, 1);
        return box;
    };
    const QString change = u"変更するときだけ入力して下さい"_s;
    const QString again = u"確認のためもう一度入力して下さい"_s;
    m_text2 = addBox(0, u"管理者ﾊﾟｽﾜｰﾄﾞ"_s, u"Text2"_s, change);
    m_text2Again = addBox(1, u"管理者ﾊﾟｽﾜｰﾄﾞ(確認)"_s, u"Text2Again"_s, again);
    layout->setRowMinimumHeight(2, fontMetrics().height());
    m_text4 = addBox(3, u"一般ユーザーのﾊﾟｽﾜｰﾄﾞ"_s, u"Text4"_s, change);
    m_text4Again = addBox(4, u"一般ユーザーのﾊﾟｽﾜｰﾄﾞ(確認)"_s, u"Text4Again"_s, again);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(2, 1);
    return tab;
}

QWidget *frmDrvSet::buildFolderTab()
{
    auto *tab = new QWidget;
    // Typing here changes the folder only when "更新" stores it; "参照" changes it at once through
    // browse.
    m_text3 = new QLineEdit(tab);
    m_text3->setObjectName(u"Text3"_s);
    m_command1 = new QPushButton(u"参照"_s, tab);
    m_command1->setObjectName(u"Command1"_s);
    m_command1->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addWidget(m_text3, 1);
    row->addWidget(m_command1);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel(u"時間割りデータファイルの場所"_s, tab));
    layout->addLayout(row);
    layout->addStretch();
    connect(m_command1, &QPushButton::clicked, this, &frmDrvSet::browse);
    return tab;
}

SettingsForm frmDrvSet::form() const
{
    // Periods and enrolments are read into 1-based slots (day 1..6, class 1..10, grade 1..3); slot
    // 0 of each is not filled here.
    SettingsForm f;
    for (int i = 0; i < SettingsForm::FieldCount; ++i)
        f.school[size_t(i)] = m_text1[size_t(i)]->text();
    f.nendo = m_nendo->text();
    // Grade colours come from m_gradeColor, which setSwatchColor keeps in step with the swatches.
    f.gradeColor = m_gradeColor;
    for (int d = 1; d <= 6; ++d)
        f.periods[size_t(d)] = m_grid3->textMatrix(d, 1);
    for (int n = 1; n <= 10; ++n) {
        for (int g = 1; g <= 3; ++g)
            f.enrol[size_t(n)][size_t(g)] = m_grid2->textMatrix(n, g);
    }
    f.newAdminPass = m_text2->text();
    f.newUserPass = m_text4->text();
    f.confirmAdminPass = m_text2Again->text();
    f.confirmUserPass = m_text4Again->text();
    f.dataDir = m_text3->text();
    return f;
}

// The reverse of form(); it also marks the enrolment cell fresh, so the first key after reloading
// starts anew.
void frmDrvSet::showForm(const SettingsForm &form)
{
    for (int i = 0; i < SettingsForm::FieldCount; ++i)
        m_text1[size_t(i)]->setText(form.school[size_t(i)]);
    m_nendo->setText(form.nendo);
    for (int g = 1; g <= 3; ++g)
        setSwatchColor(g, form.gradeColor[size_t(g)]);
    for (int d = 1; d <= 6; ++d)
        m_grid3->setTextMatrix(d, 1, form.periods[size_t(d)]);
    for (int n = 1; n <= 10; ++n) {
        for (int g = 1; g <= 3; ++g)
            m_grid2->setTextMatrix(n, g, form.enrol[size_t(n)][size_t(g)]);
    }
    m_text2->setText(form.newAdminPass);
    m_text4->setText(form.newUserPass);
    m_text2Again->setText(form.confirmAdminPass);
    m_text4Again->setText(form.confirmUserPass);
    m_text3->setText(form.dataDir);
    m_enrolFresh = true;
}

void frmDrvSet::setSwatchColor(int grade, int32_t winColor)
{
    // m_gradeColor is where form() reads the value; the palette only shows it.
    m_gradeColor[size_t(grade)] = winColor;
    QLabel *swatch = m_lblColor[size_t(grade)];
    QPalette pal = swatch->palette();
    pal.setColor(QPalette::Window, toQColor(winColor));
    swatch->setPalette(pal);
}

CodeList frmDrvSet::currentList() const
{
    // An index of -1 (empty combo) becomes 0, and anything past the end the last list.
    return CodeList(std::clamp(m_combo2->currentIndex(), 0, kCodeListCount - 1));
}

void frmDrvSet::fillList()
{
    const CodeList list = currentList();
    const bool color = codeListHasColor(list);
    const int rows = codeListRows(m_ctx.settings, list);
    m_subjectCountLabel->setVisible(color);
    m_combo1->setVisible(color);

    // Redraw is off while the grid is cleared and refilled, and on again at the end.
    m_sheet->setRedraw(false);
    m_sheet->clear();
    m_sheet->setCols(color ? 3 : 2);
    // One more row than entries, for the header.
    m_sheet->setRows(rows + 1);
    m_sheet->setTextMatrix(0, 0, u"NO"_s);
    m_sheet->setTextMatrix(0, 1, u"登録名"_s);
    if (color)
        m_sheet->setTextMatrix(0, 2, u"背景色"_s);
    for (int n = 1; n <= rows; ++n) {
        m_sheet->setTextMatrix(n, 0, QString::number(n));
        m_sheet->setTextMatrix(n, 1, codeListEntry(m_ctx.settings, list, n));
        paintListRow(n);
    }
    // With an empty list this selects the header row 0, which editListEntry rejects.
    m_sheet->setCurrentCell(std::min(1, rows), 1);
    m_sheet->setRedraw(true);
}

void frmDrvSet::paintListRow(int row)
{
    if (!codeListHasColor(currentList()))
        return;
    // The row is clamped into 0..kListSize before indexing KyoukaColor; an unset colour gives an
    // invalid QColor so the grid's own colours apply.
    const int32_t win = m_ctx.settings.KyoukaColor[size_t(std::clamp(row, 0, kListSize))];
    const bool set = winColorIsSet(win);
    for (int c = 1; c <= 2; ++c) {
        m_sheet->setCellBackColor(row, c, set ? toQColor(win) : QColor());
        // Dark backgrounds get white text in both the name and colour cells.
        m_sheet->setCellForeColor(row, c, set && isDarkColor(win) ? QColor(Qt::white) : QColor());
    }
}

void frmDrvSet::editListEntry(int row)
{
    const CodeList list = currentList();
    // Rows outside 1..rows, including the header, are ignored.
    if (row < 1 || row > codeListRows(m_ctx.settings, list))
        return;
    QInputDialog box(this);
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(u"ﾕｰｻﾞｰ登録"_s);
    box.setLabelText(codeListPrompt(list));
    // Wide enough for the title bar to show the whole title next to its buttons.
    box.setMinimumWidth(fontMetrics().horizontalAdvance(box.windowTitle() + box.labelText()) + 160);
    box.setTextValue(codeListEntry(m_ctx.settings, list, row));
    if (box.exec() != QDialog::Accepted)
        return;
    // A non-empty return names the problem with the typed value.
    const QString problem = registerCodeListEntry(m_ctx.settings, list, row, box.textValue());
    if (!problem.isEmpty())
        warn(problem);
    // The cell is always read back from settings, so it shows what was stored whether the value
    // was accepted or not.
    m_sheet->setTextMatrix(row, 1, codeListEntry(m_ctx.settings, list, row));
}

void frmDrvSet::editListColor(int row)
{
    // Colours are stored by row in KyoukaColor, so the row must lie within the Kyouka list's rows.
    if (!codeListHasColor(currentList()) || row < 1 ||
        row > codeListRows(m_ctx.settings, CodeList::Kyouka))
        return;
    int32_t chosen = 0;
    // The dialog starts from the colour the cell shows now.
    if (!askColor(toWinColor(m_sheet->effectiveBackColor(row, 2)), &chosen))
        return;
    // Written to the settings at once, like the list entries.
    m_ctx.settings.KyoukaColor[size_t(row)] = chosen;
    paintListRow(row);
}

void frmDrvSet::clearListEntry(int row)
{
    // The cell is cleared only when setCodeListEntry reports success.
    if (setCodeListEntry(m_ctx.settings, currentList(), row, QString()))
        m_sheet->setTextMatrix(row, 1, QString());
}

void frmDrvSet::periodKey(char32_t key)
{
    const int row = m_grid3->row();
    // Only the hour column of a weekday row takes keys.
    if (row < 1 || m_grid3->col() != 1)
        return;
    if (key == kKeyEnter) {
        // Enter moves one row down.
        m_grid3->moveCurrent(1, 0);
        return;
    }
    // periodCellKey yields the new cell text, or nothing for a key it ignores.
    if (const std::optional<QString> text = periodCellKey(key))
        m_grid3->setTextMatrix(row, 1, *text);
}

void frmDrvSet::enrolKey(char32_t key)
{
    const int row = m_grid2->row();
    const int col = m_grid2->col();
    // The header row and label column take no keys.
    if (row < 1 || col < 1)
        return;
    if (key == kKeyEnter) {
        m_grid2->moveCurrent(1, 0);
        return;
    }
    // The current text and freshness go in; after a change, later keys in the same cell are passed
    // with fresh false until the cell changes.
    if (const std::optional<QString> text =
            enrolCellKey(m_grid2->textMatrix(row, col), key, m_enrolFresh)) {
        m_grid2->setTextMatrix(row, col, *text);
        m_enrolFresh = false;
    }
}

void frmDrvSet::chooseGradeColor(int grade)
{
    int32_t chosen = 0;
    // Cancelling leaves the grade's colour as it was.
    if (askColor(m_gradeColor[size_t(grade)], &chosen))
        setSwatchColor(grade, chosen);
}

bool frmDrvSet::askColor(int32_t start, int32_t *chosen)
{
    QColorDialog dialog(toQColor(start), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // An invalid selection counts as cancelled; *chosen is written only on success.
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return false;
    *chosen = toWinColor(dialog.selectedColor());
    return true;
}

bool frmDrvSet::schoolBoxKey(int index, int key)
{
    const int count = SettingsForm::FieldCount;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        // Wraps around: with 6 fields, Down from index 5 gives (5 + 1) % 6 = 0, and Up from 0
        // gives (0 + 6 - 1) % 6 = 5.
        m_text1[size_t((index + 1) % count)]->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Up:
        m_text1[size_t((index + count - 1) % count)]->setFocus(Qt::BacktabFocusReason);
        return true;
    case Qt::Key_Escape:
        close(); // without storing
        return true;
    default:
        // Any other key goes on to the box.
        return false;
    }
}

bool frmDrvSet::eventFilter(QObject *watched, QEvent *event)
{
    // Finds which school box the event is for; focus events are still passed on after colouring.
    for (int i = 0; i < SettingsForm::FieldCount; ++i) {
        QLineEdit *box = m_text1[size_t(i)];
        if (watched != box)
            continue;
        if (event->type() == QEvent::FocusIn)
            setBoxBackground(box, kFocusBack);
        else if (event->type() == QEvent::FocusOut)
            setBoxBackground(box, Qt::white);
        else if (event->type() == QEvent::KeyPress &&
                 static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier)
            return schoolBoxKey(i, static_cast<QKeyEvent *>(event)->key());
        return false;
    }
    // The year box gets the focus colour but no key navigation.
    if (watched == m_nendo && event->type() == QEvent::FocusIn)
        setBoxBackground(m_nendo, kFocusBack);
    else if (watched == m_nendo && event->type() == QEvent::FocusOut)
        setBoxBackground(m_nendo, Qt::white);
    // A left-button release on a swatch opens the dialog and is consumed.
    for (int g = 1; g <= 3; ++g) {
        if (watched == m_lblColor[size_t(g)] && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            chooseGradeColor(g);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmDrvSet::storeForm()
{
    // The edits are taken before storing, so the password checks below see what was typed.
    const SettingsForm edited = form();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SettingsStoreResult result = storeSettingsForm(m_ctx, edited);
    QApplication::restoreOverrideCursor();
    // On failure nothing is reloaded, so every edit stays on screen to be corrected.
    if (!result.stored) {
        m_status->showMessage(u"保存しませんでした。"_s);
        warn(result.errors.join(u'\n'));
        // Which of the two was mistyped cannot be told: both are typed again.
        for (const auto &[mismatch, first, second] :
             {std::tuple{adminPassMismatch(edited), m_text2, m_text2Again},
              std::tuple{userPassMismatch(edited), m_text4, m_text4Again}}) {
            if (mismatch) {
                first->clear();
                second->clear();
                m_ssTab1->setCurrentWidget(first->parentWidget());
                first->setFocus();
                break;
            }
        }
        return;
    }
    // Show what was stored, after the limits of reading it back.
    showForm(settingsFormFrom(m_ctx.settings));
    m_status->showMessage(result.status);
    if (!result.errors.isEmpty())
        warn(result.errors.join(u'\n'));
    // Values storeSettingsForm changed while storing are listed after the form has been reloaded
    // with them.
    if (!result.corrections.isEmpty())
        QMessageBox::information(
            this, kTitle, u"次の値を直して保存しました。\n"_s + result.corrections.join(u'\n'));
    emit settingsStored();
    // When the data folder changed, changeDataFolder is run and its result reported through
    // showFolderResult, which also emits dataFolderChanged.
    if (result.dataDirChanged) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const DataFolderResult opened = changeDataFolder(m_ctx, QString());
        QApplication::restoreOverrideCursor();
        showFolderResult(opened);
    }
}

void frmDrvSet::browse()
{
    // A chooser set by setFolderChooser is used instead of FolderSelect.
    const QString chosen =
        m_chooseFolder ? m_chooseFolder(this) : FolderSelect(this, m_ctx.dataDir());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DataFolderResult result = changeDataFolder(m_ctx, chosen);
    QApplication::restoreOverrideCursor();
    // The box is updated from DataDir, in native separators, only when a folder was taken.
    if (result.chosen)
        m_text3->setText(QDir::toNativeSeparators(m_ctx.settings.DataDir));
    showFolderResult(result);
}

void frmDrvSet::showFolderResult(const DataFolderResult &result)
{
    if (!result.messages.isEmpty())
        warn(result.messages.join(u'\n'));
    // Emitted whatever the messages, so listeners recount after every attempt.
    emit dataFolderChanged();
}

void frmDrvSet::warn(const QString &message)
{
    // Modal; returns when the user closes the message.
    QMessageBox::warning(this, kTitle, message);
}

} // namespace soranowa
