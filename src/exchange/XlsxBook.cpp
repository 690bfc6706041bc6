/*
 * Turns printed tables into an .xlsx workbook through libxlsxwriter. addSheet keeps a copy of each
 * job with its options, gives it a tab name no other sheet has, and sets a thick rule under its
 * heading row. save opens a workbook on a ".part" file beside the target. For each sheet it builds
 * a Formats cache and a SheetWriter, which writes the title, column widths, rows, merges, frozen
 * panes and page setup. It then closes the book, which writes the file, and renames the part over
 * the target; on any failure the part file is removed and a message is returned.
 */
#include "exchange/XlsxBook.h"

#include "print/PrintJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <map>
#include <system_error>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

// The job is held by value, so addSheet can change its rules without touching the caller's job.
struct XlsxBook::Sheet
{
    PrintJob job;
    SheetOptions options;
};

namespace {

// Spreadsheet column widths count characters of the standard font; a "w" width of the print
// is a little wider than one.
constexpr double kWidthPerPrintUnit = 1.15;
// Row height in points per printed text line; writeRows adds 2 points of padding, so a two-line
// row is 2 × 13.5 + 2 = 29 points.
constexpr double kLinePoints = 13.5;

// BelowHeading, like every other value besides Thick and None, falls to the default and draws a
// thin border.
uint8_t borderOf(int rule)
{
    switch (rule) {
    case Rule::Thick:
        return LXW_BORDER_MEDIUM;
    case Rule::None:
        return LXW_BORDER_NONE;
    default:
        return LXW_BORDER_THIN;
    }
}

// Excel keeps colours as 0xRRGGBB; the settings keep Windows colours, 0x00BBGGRR.
lxw_color_t rgbOf(int32_t windowsColor)
{
    // The top byte is masked off first; then red and blue swap places, so 0x000000FF (red in
    // Windows order) becomes 0xFF0000 while green stays in the middle byte.
    const uint32_t c = uint32_t(windowsColor) & 0xFFFFFF;
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Paper codes of the spreadsheet's page setup.
uint8_t paperCode(const QString &paper)
{
    // Input is trimmed and upper-cased before lookup, so " a3" gives 8; an unknown or empty name
    // gives 9, the code the table lists for A4.
    static const std::map<QString, uint8_t> codes{
        {u"A3"_s, 8}, {u"A4"_s, 9}, {u"A5"_s, 11}, {u"B4"_s, 12}, {u"B5"_s, 13}};
    const auto it = codes.find(paper.trimmed().toUpper());
    return it == codes.end() ? 9 : it->second;
}

// Everything that can make one cell's format differ from another's; it is the key of the Formats
// cache, so cells that look alike share one format.
struct CellLook
{
    uint8_t left = LXW_BORDER_NONE;
    uint8_t top = LXW_BORDER_NONE;
    uint8_t right = LXW_BORDER_NONE;
    uint8_t bottom = LXW_BORDER_NONE;
    bool starred = false;
    bool heading = false;
    bool leftAligned = false;
    int32_t color = 0;

    // A tuple of all fields gives the lexicographic order that std::map needs, and two looks
    // compare equal only when every field matches.
    auto key() const
    {
        return std::tuple(left, top, right, bottom, starred, heading, leftAligned, color);
    }
    bool operator<(const CellLook &o) const { return key() < o.key(); }
};

// The formats of one book, made once per look: a book may hold only so many.
class Formats
{
public:
    // Holds a reference to the options, so they must outlive this object; in save they are the
    // options stored in m_sheets.
    Formats(lxw_workbook *book, const SheetOptions &options) : m_book(book), m_options(options) {}

    // Returns the cached format for a look, or builds one from base and stores it, so a sheet of
    // many cells with few distinct looks adds few formats to the book.
    lxw_format *get(const CellLook &look)
    {
        auto it = m_made.find(look);
        if (it != m_made.end())
            return it->second;
        lxw_format *f = base();
        format_set_left(f, look.left);
        format_set_top(f, look.top);
        format_set_right(f, look.right);
        format_set_bottom(f, look.bottom);
        // Every body cell wraps and is vertically centred, so multi-line lesson texts fill the
        // taller rows set in writeRows.
        format_set_text_wrap(f);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        format_set_align(f, look.leftAligned ? LXW_ALIGN_LEFT : LXW_ALIGN_CENTER);
        if (look.starred) {
            format_set_bold(f);
            format_set_italic(f);
        }
        // A colour of 0 means no fill, so such a cell keeps the default background.
        if (look.color != 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, rgbOf(look.color));
        }
        m_made.emplace(look, f);
        return f;
    }

    // Makes each of the two title formats once: the main line at 1.4 times the font size and bold,
    // the second line at 1.1 times; a size of 10 gives 14 and 11 points.
    lxw_format *title(bool main)
    {
        // A reference to the member pointer, so the format made below is stored in the right slot.
        lxw_format *&f = main ? m_title : m_subtitle;
        if (!f) {
            f = base();
            format_set_font_size(f, main ? m_options.fontSize * 1.4 : m_options.fontSize * 1.1);
            if (main)
                format_set_bold(f);
        }
        return f;
    }

private:
    // Each format starts from the sheet's font; the UTF-8 name lives in a member rather than a
    // temporary, so the buffer passed to format_set_font_name stays alive as long as this Formats.
    lxw_format *base()
    {
        lxw_format *f = workbook_add_format(m_book);
        m_fontName = m_options.fontName.toUtf8();
        format_set_font_name(f, m_fontName.constData());
        format_set_font_size(f, m_options.fontSize);
        return f;
    }

    lxw_workbook *m_book;
    const SheetOptions &m_options;
    QByteArray m_fontName;
    std::map<CellLook, lxw_format *> m_made;
    lxw_format *m_title = nullptr;
    lxw_format *m_subtitle = nullptr;
};

// A "*" in a printed cell prints it bold italic, its last character given way to a blank.
QString starless(const QString &text, bool *starred)
{
    *starred = text.contains(u'*');
    // The star may be anywhere in the text, but the last character is the one dropped: "国語 *"
    // becomes "国語 ", then "国語", with starred set.
    if (!*starred)
        return text;
    QString out = text;
    out.chop(1);
    return out.trimmed();
}

// "0" or a whole number without a leading zero that a spreadsheet shows as typed.
bool isPlainNumber(const QString &text)
{
    // At most nine digits and no sign or leading zero: "42" matches, "007", "-3" and "1.5" stay
    // text.
    static const QRegularExpression number(u"^(0|[1-9][0-9]{0,8})$"_s);
    return number.match(text).hasMatch();
}

// Header and footer texts give "&" a meaning of its own.
QByteArray headerText(const QString &title)
{
    // Newlines become spaces; "&" is doubled to print as itself, and the "&C" prefix puts the
    // title in the centre section. Example: "A&B" gives "&CA&&B".
    QString t = title;
    t.replace(u'\n', u' ');
    t.replace(u"&"_s, u"&&"_s);
    return (u"&C"_s + t.left(200)).toUtf8();
}

// Writes one PrintJob into one worksheet. Table rows sit m_top rows down: 0 without title rows, 2
// with a title, 3 with a title and a second line.
class SheetWriter
{
public:
    SheetWriter(lxw_worksheet *ws, const PrintJob &job, Formats &formats)
        : m_ws(ws), m_job(job), m_formats(formats)
    {
        // The rightmost column with a positive width is the one that gets the thick right edge.
        for (int c = 0; c <= job.LastCol; ++c) {
            if (job.colWidth(c) > 0)
                m_lastVisible = c;
        }
    }

    // The title comes first because it sets m_top, which columns, rows and merges all use. Merges
    // come after rows, so each merged range carries the text and format of its first cell.
    void write(const SheetOptions &options)
    {
        // Only a list without title rows writes whole numbers as numbers; a printed-looking sheet
        // keeps every cell as text.
        m_plainNumbers = !options.titleRows;
        const QStringList titleLines = m_job.PrintTitle.split(u'\n');
        const QString mainLine = titleLines.value(0).trimmed();
        const QString secondLine = titleLines.mid(1).join(u' ').trimmed();
        if (options.titleRows) {
            int row = 0;
            writeTitle(row++, mainLine, true);
            if (!secondLine.isEmpty())
                writeTitle(row++, secondLine, false);
            // Example: with a title only, the title is row 0, row 1 is blank, and the table starts
            // at m_top = 2.
            m_top = row + 1; // a blank row between title and table, as on paper
        }
        writeColumns();
        writeRows();
        writeMerges();

        // Clamped to the table's row count. With m_top = 3 and one frozen row, the panes freeze
        // below sheet row 4, and that heading row repeats on every printed page.
        const int frozenRows = std::clamp(options.frozenRows, 0, m_job.LastRow + 1);
        worksheet_freeze_panes(m_ws, lxw_row_t(m_top + frozenRows),
                               lxw_col_t(std::clamp(options.frozenCols, 0, m_job.LastCol + 1)));
        if (frozenRows > 0)
            worksheet_repeat_rows(m_ws, lxw_row_t(m_top), lxw_row_t(m_top + frozenRows - 1));
        const QByteArray header = headerText(m_job.PrintTitle);
        worksheet_set_header(m_ws, header.constData());
        // One page wide, any number of pages tall.
        worksheet_fit_to_pages(m_ws, 1, 0);
        worksheet_center_horizontally(m_ws);
    }

    // Sums the print widths, hidden zero-width columns adding nothing; save compares the total
    // with 90 to choose landscape.
    double tableWidth() const
    {
        double w = 0;
        for (int c = 0; c <= m_job.LastCol; ++c)
            w += m_job.colWidth(c);
        return w;
    }

private:
    void writeTitle(int row, const QString &text, bool main)
    {
        if (text.isEmpty())
            return;
        const QByteArray bytes = text.toUtf8();
        worksheet_write_string(m_ws, lxw_row_t(row), 0, bytes.constData(), m_formats.title(main));
    }

    // Columns of zero or negative width are hidden rather than dropped, so sheet columns keep the
    // job's indexes. A print width of 10 becomes 10 × 1.15 + 1 = 12.5 characters.
    void writeColumns()
    {
        for (int c = 0; c <= m_job.LastCol; ++c) {
            const double w = m_job.colWidth(c);
            if (w > 0) {
                worksheet_set_column(m_ws, lxw_col_t(c), lxw_col_t(c), w * kWidthPerPrintUnit + 1,
                                     nullptr);
            } else {
                lxw_row_col_options hidden{};
                hidden.hidden = 1;
                worksheet_set_column_opt(m_ws, lxw_col_t(c), lxw_col_t(c), 0, nullptr, &hidden);
            }
        }
    }

    // Column 0 always gets a thick left rule. A BelowHeading column has no left rule in the
    // heading and a thin one below it. The heading row gets a medium top. Other rows take their
    // row rule only from column RowLineSkip(r) onward, so the columns to its left have no top line
    // and can merge downward. The last visible column and the last row get medium outer edges.
    CellLook lookOf(int r, int c) const
    {
        CellLook look;
        look.heading = r == 0;
        const int colRule = c == 0 ? Rule::Thick : m_job.ColRule(c);
        look.left = colRule == Rule::BelowHeading ? borderOf(r == 0 ? Rule::None : Rule::Thin)
                                                  : borderOf(colRule);
        if (r == 0)
            look.top = LXW_BORDER_MEDIUM;
        else if (c >= m_job.RowLineSkip(r))
            look.top = borderOf(m_job.RowRule(r));
        if (c == m_lastVisible)
            look.right = LXW_BORDER_MEDIUM;
        if (r == m_job.LastRow)
            look.bottom = LXW_BORDER_MEDIUM;
        look.color = m_job.CellColor(r, c);
        // Names and lists read from the left; short codes sit in the middle as printed.
        look.leftAligned = r > 0 && m_job.colWidth(c) >= 10;
        return look;
    }

    void writeRows()
    {
        for (int r = 0; r <= m_job.LastRow; ++r) {
            // The heading uses HeadLines, the body RowLines, each at least one line.
            const int lines = std::max(1, r == 0 ? m_job.HeadLines : m_job.RowLines);
            worksheet_set_row(m_ws, lxw_row_t(m_top + r), lines * kLinePoints + 2, nullptr);
            for (int c = 0; c <= m_job.LastCol; ++c) {
                CellLook look = lookOf(r, c);
                const QString text = starless(m_job.PrintCell(r, c), &look.starred);
                lxw_format *format = m_formats.get(look);
                // Empty cells are still written as blanks, so their borders and fill show.
                if (text.isEmpty()) {
                    worksheet_write_blank(m_ws, lxw_row_t(m_top + r), lxw_col_t(c), format);
                } else if (m_plainNumbers && r > 0 && isPlainNumber(text)) {
                    // Numbers stay numbers for sorting and sums in a list that is edited.
                    worksheet_write_number(m_ws, lxw_row_t(m_top + r), lxw_col_t(c),
                                           text.toDouble(), format);
                } else {
                    const QByteArray bytes = text.toUtf8();
                    worksheet_write_string(m_ws, lxw_row_t(m_top + r), lxw_col_t(c),
                                           bytes.constData(), format);
                }
            }
        }
    }

    // What the print shows as one cell over several: a day heading over its periods (no rule
    // between them in the heading), a name over the rows whose top rule leaves its column out.
    void writeMerges()
    {
        // Heading pass. A non-empty heading cell spreads right over empty heading cells whose left
        // rule is BelowHeading or None. Example: "月" in column 1 with columns 2 to 6 empty and
        // BelowHeading is merged across 1 to 6.
        for (int c = 0; c <= m_job.LastCol;) {
            int end = c;
            if (!m_job.PrintCell(0, c).isEmpty()) {
                while (end + 1 <= m_job.LastCol && m_job.PrintCell(0, end + 1).isEmpty() &&
                       (m_job.ColRule(end + 1) == Rule::BelowHeading ||
                        m_job.ColRule(end + 1) == Rule::None))
                    ++end;
            }
            if (end > c)
                merge(0, c, 0, end);
            c = end + 1;
        }
        // Body pass, per column. A run grows down while the next row skips its top rule at this
        // column and has no text there. Example: a name in row 3 with row 4 empty and
        // RowLineSkip(4) > c merges rows 3 and 4.
        for (int c = 0; c <= m_job.LastCol; ++c) {
            for (int r = 1; r <= m_job.LastRow;) {
                int end = r;
                while (end + 1 <= m_job.LastRow && m_job.RowLineSkip(end + 1) > c &&
                       m_job.PrintCell(end + 1, c).isEmpty())
                    ++end;
                if (end > r)
                    merge(r, c, end, c);
                r = end + 1;
            }
        }
    }

    // Takes its format from the top-left cell, its right edge from the top-right cell and its
    // bottom from the bottom-left cell. For a horizontal merge, the right edge comes from the rule
    // of the column after the range, because the range's own rules fall inside it; a following
    // BelowHeading column adds no line, and the last visible column gets the thick edge.
    void merge(int r1, int c1, int r2, int c2)
    {
        CellLook look = lookOf(r1, c1);
        const QString text = starless(m_job.PrintCell(r1, c1), &look.starred);
        look.right = lookOf(r1, c2).right;
        look.bottom = lookOf(r2, c1).bottom;
        if (c2 > c1)
            look.right =
                borderOf(c2 == m_lastVisible                           ? Rule::Thick
                         : m_job.ColRule(c2 + 1) == Rule::BelowHeading ? Rule::None
                                                                       : m_job.ColRule(c2 + 1));
        const QByteArray bytes = text.toUtf8();
        worksheet_merge_range(m_ws, lxw_row_t(m_top + r1), lxw_col_t(c1), lxw_row_t(m_top + r2),
                              lxw_col_t(c2), bytes.constData(), m_formats.get(look));
    }

    lxw_worksheet *m_ws;
    const PrintJob &m_job;
    Formats &m_formats;
    int m_top = 0;
    int m_lastVisible = 0;
    bool m_plainNumbers = false;
};

// Turns a library error code into that library's own text for the message.
QString writeError(lxw_error code)
{
    return QString::fromUtf8(lxw_strerror(code));
}

} // namespace

// The sheets sit behind a pointer, so the header can leave Sheet undefined.
XlsxBook::XlsxBook() : m_sheets(std::make_unique<QList<Sheet>>()) {}

XlsxBook::~XlsxBook() = default;

// Collects the names already in use, then wants the given name or the first title line, and makes
// it unique with sheetName.
void XlsxBook::addSheet(const PrintJob &job, const SheetOptions &options)
{
    QStringList taken;
    for (const Sheet &s : *m_sheets)
        taken << s.options.name;
    Sheet sheet{job, options};
    const QString wanted =
        options.name.isEmpty() ? job.PrintTitle.section(u'\n', 0, 0) : options.name;
    sheet.options.name = sheetName(wanted, taken);
    // The print draws a thick rule under the heading once the dialog is confirmed.
    sheet.job.setRowRule(1, Rule::Thick);
    m_sheets->append(std::move(sheet));
}

int XlsxBook::sheetCount() const
{
    return int(m_sheets->size());
}

// Example: "1年/A組" becomes "1年_A組". Leading quotes go before the cut to 31 characters and trailing
// quotes after it; an empty result becomes "Sheet". Names compare without case. If "Sheet" is
// taken, the loop tries "Sheet (2)", then "Sheet (3)", cutting the base so each try stays within
// 31 characters.
QString XlsxBook::sheetName(const QString &wanted, const QStringList &taken)
{
    QString base;
    for (const QChar ch : wanted.simplified()) {
        static const QString forbidden = u"[]:*?/\\"_s;
        base += forbidden.contains(ch) ? u'_' : ch;
    }
    while (base.startsWith(u'\''))
        base.remove(0, 1);
    base = base.left(31);
    while (base.endsWith(u'\''))
        base.chop(1);
    if (base.isEmpty())
        base = u"Sheet"_s;
    const auto isTaken = [&taken](const QString &name) {
        return std::any_of(taken.begin(), taken.end(), [&name](const QString &t) {
            return t.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    QString name = base;
    for (int n = 2; isTaken(name); ++n) {
        const QString suffix = u" (%1)"_s.arg(n);
        name = base.left(31 - suffix.size()) + suffix;
    }
    return name;
}

// Checks come before any file is made. The book is written to path + ".part", and libxlsxwriter is
// given the system temp folder for its working files.
bool XlsxBook::save(const QString &path, QString *error) const
{
    const QFileInfo target(path);
    if (m_sheets->isEmpty()) {
        if (error)
            *error = u"書き出す表がありません。"_s;
        return false;
    }
    if (!target.absoluteDir().exists()) {
        if (error)
            *error = u"フォルダ %1 がありません。"_s.arg(
                QDir::toNativeSeparators(target.absolutePath()));
        return false;
    }
    const QString partial = target.absoluteFilePath() + u".part"_s;
    const QByteArray partialName = QFile::encodeName(partial);
    const QByteArray tempDir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options bookOptions{};
    bookOptions.tmpdir = const_cast<char *>(tempDir.constData());
    lxw_workbook *book = workbook_new_opt(partialName.constData(), &bookOptions);
    if (!book) {
        if (error)
            *error = u"ファイル %1 を作れません。"_s.arg(QDir::toNativeSeparators(path));
        return false;
    }
    // A list, so adding a Formats never moves earlier ones; each writer holds a reference, and
    // every Formats stays alive until the book is closed.
    std::list<Formats> formats;
    for (const Sheet &sheet : *m_sheets) {
        const QByteArray name = sheet.options.name.toUtf8();
        lxw_worksheet *ws = workbook_add_worksheet(book, name.constData());
        // A name the library refuses fails the whole save; the book is closed and the part file
        // removed, so nothing half-written remains.
        if (!ws) {
            workbook_close(book);
            QFile::remove(partial);
            if (error)
                *error = u"シート名 %1 は使えません。"_s.arg(sheet.options.name);
            return false;
        }
        formats.emplace_back(book, sheet.options);
        SheetWriter writer(ws, sheet.job, formats.back());
        writer.write(sheet.options);
        worksheet_set_paper(ws, paperCode(sheet.options.paper));
        // A table wider than a portrait A4 page reads better across.
        if (writer.tableWidth() > 90)
            worksheet_set_landscape(ws);
        else
            worksheet_set_portrait(ws);
    }
    // Closing is where the file is actually written, so write errors show up here and the part is
    // removed.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(partial);
        if (error)
            *error = u"ファイル %1 に書き込めません: %2"_s.arg(QDir::toNativeSeparators(path),
                                                               writeError(closed));
        return false;
    }
    std::error_code ec;
    // Renames with POSIX rename semantics, so a file already at the target is replaced in one
    // step.
    std::filesystem::rename(partialName.constData(),
                            QFile::encodeName(target.absoluteFilePath()).constData(), ec);
    if (ec) {
        QFile::remove(partial);
        if (error)
            *error = u"ファイル %1 に書き込めません: %2"_s.arg(
                QDir::toNativeSeparators(path), QString::fromLocal8Bit(ec.message().c_str()));
        return false;
    }
    return true;
}

} // namespace soranowa
