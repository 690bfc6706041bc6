/*
 * Builds and prints answer-sheet covers: the cover table's rows come from the proctoring rooms of
 * one grade, teachers are filled in from the class-by-teacher list, and one marked row gives the
 * question setter. Each cover's texts, binding choice and notices go into a CoverPage, which
 * drawAnswerCover lays out in grid columns and rows through a private GridPrinter. Wording is
 * shaped on the way: toWide widens class and place text, and noticeLines cuts the notices into at
 * most five lines.
 */
#include "proctor/AnswerCover.h"

#include "board/TantouList.h"
#include "core/AppContext.h"
#include "core/PrintSettings.h"
#include "data/TextUtil.h"
#include "print/GridPrinter.h"
#include "print/PrintSurface.h"
#include "ui/WrapText.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

QList<CoverRow> coverRows(const Proctoring &book, const Proctoring::RoomView &view, int grade,
                          int day, int period)
{
    QList<CoverRow> rows;
    const SystemSettings &s = book.context().settings;
    const int k = slotOf(day, period);
    // Only rooms whose text starts with the grade's number are kept; "2-3" at grade 2 leaves rest
    // "3", so n is 3, enrolment is ClassEnrol[3][2] and the place is "2-3教室".
    for (int room = 1; room <= kExamRooms; ++room) {
        if (!book.exam().roomShown(room))
            continue;
        const QString t = book.roomText(room);
        if (t.isEmpty() || LeadingNumber(t) != grade)
            continue;
        QString rest = t.mid(1);
        if (rest.startsWith(u'-'))
            rest = rest.mid(1);
        const int n = LeadingNumber(rest);
        CoverRow row;
        row.cls = rest.trimmed();
        if (n > 0 && n <= 10)
            row.enrol = s.ClassEnrol[n][grade];
        // When rest has no number in front, the place is built from rest alone.
        row.place = (n > 0 ? t : rest) + u"教室"_s;
        // The slot index is range-checked, so a day or period outside the view leaves the proctor
        // empty and the row unprinted.
        if (k >= 0 && k < kExamSlots)
            row.proctor = CleanStr(view[room][k]);
        row.print = !row.proctor.isEmpty();
        rows << row;
    }
    return rows;
}

QString coverTeacherName(const QString &text)
{
    QString t = CleanStr(text);
    if (!t.isEmpty() && t[0] >= u'A' && t[0] <= u'Z')
        t = t.mid(1);
    return t;
}

QString mergeTeacher(const QString &cell, const QString &teacher, bool append)
{
    // Example: cell "A/B" with teacher "B" stays "A/B"; with "C" it becomes "A/B/C". Without
    // append the cell is always replaced, even by an empty name.
    if (!append || cell.isEmpty())
        return teacher;
    if (teacher.isEmpty() || cell.split(u'/').contains(teacher))
        return cell;
    return cell + u'/' + teacher;
}

QStringList coverSubjects(const TantouList &list)
{
    // A subject taught by several teachers has a row each; the list offers it once.
    QStringList subjects;
    for (const TantouListRow &row : list.rows()) {
        if (row.visible && !row.line.trimmed().isEmpty() && !subjects.contains(row.line))
            subjects << row.line;
    }
    return subjects;
}

void applySubjectTeachers(QList<CoverRow> &rows, const TantouList &list, const QString &subject,
                          bool append)
{
    QList<const TantouListRow *> found;
    for (const TantouListRow &row : list.rows()) {
        if (row.line == subject)
            found << &row;
    }
    if (found.isEmpty())
        return;
    for (CoverRow &row : rows) {
        // The setter mark is cleared on every row, including rows skipped below, since the new
        // subject's setter is chosen afresh.
        row.setter = false;
        const int n = LeadingNumber(row.cls);
        // The class number indexes the subject row's cells directly, so rows with no number in
        // front, or one past the cells, keep their teacher.
        if (n < 1 || n >= int(found.first()->cells.size()))
            continue;
        // Every teacher of the subject in the class is in charge, not only the first; the
        // name alone, as a group's letter is no part of who is in charge.
        QString teacher = append ? row.teacher : QString();
        for (const TantouListRow *subjectRow : std::as_const(found))
            teacher = mergeTeacher(teacher, CleanStr(subjectRow->cells[size_t(n)].name), true);
        row.teacher = teacher;
    }
}

QString toggleSetter(QList<CoverRow> &rows, int i)
{
    if (i < 0 || i >= rows.size())
        return {};
    // Only one row is ever the setter: all are cleared and row i gets the toggled value. An index
    // outside the rows changes nothing and returns an empty name.
    const bool set = !rows[i].setter;
    for (CoverRow &row : rows)
        row.setter = false;
    rows[i].setter = set;
    return set ? rows[i].teacher : QString();
}

QStringList bindingCorners()
{
    return {QString(), u"左上を"_s, u"右上を"_s, u"右下を"_s, u"左下を"_s};
}

QStringList bindingChoices()
{
    return {u"綴じて下さい"_s, u"綴じない"_s};
}

int bindingForCorner(int corner)
{
    // No corner (0) goes with 綴じない (1); any corner goes with 綴じて下さい (0).
    return corner == 0 ? 1 : 0;
}

int cornerForBinding(int binding, int corner)
{
    if (binding == 1)
        return 0;
    // 綴じない always clears the corner; 綴じて下さい with no corner picks 1 (左上を), otherwise keeps the
    // corner.
    return corner == 0 ? 1 : corner;
}

QString toWide(const QString &text)
{
    QString out;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u' ')
            out += u'　';
        else if (c >= 0x21 && c <= 0x7E)
            out += QChar(char16_t(c - 0x21 + 0xFF01));
        else if (c >= 0xFF61 && c <= 0xFF9F)
            out += QString(ch).normalized(QString::NormalizationForm_KC);
        else
            out += ch;
    }
    // A voiced mark after a kana joins it, as the narrow form writes it apart.
    return out.normalized(QString::NormalizationForm_C);
}

QStringList noticeLines(const QString &text)
{
    const QString wrapped = WrapText(text, 60);
    // Pieces are 1-based to match MidByte's positions; piece[0] stays unused.
    std::array<QString, 6> piece;
    for (int i = 1; i <= 5; ++i)
        piece[i] = MidByte(wrapped, (i - 1) * 60 + 1, 60);
    static const QString marks = u"．。、，.,｡､"_s;
    // A piece starting with a mark gives it to the end of the line before, then each later piece
    // shifts one character left, pulling one from the next, until a piece ending in a blank takes
    // up the gap or piece 5 is reached.
    for (int k = 2; k <= 5; ++k) {
        if (piece[k].isEmpty() || !marks.contains(piece[k][0]))
            continue;
        piece[k - 1] = piece[k - 1].trimmed() + piece[k][0];
        for (int i = k; i <= 5; ++i) {
            if (i == 5 || piece[i].endsWith(u' ')) {
                piece[i] = piece[i].mid(1);
                break;
            }
            piece[i] = piece[i].mid(1) + piece[i + 1].left(1);
        }
    }
    QStringList lines;
    for (int i = 1; i <= 5; ++i) {
        const QString line = CleanStr(piece[i]);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

namespace {

class CoverDrawer
{
public:
    // m_job is declared before m_printer, so it is built before the printer receives it; one
    // 60-wide column and 50 rows let point() place text by column and row on the page.
    CoverDrawer(PrintSurface &surface, const PrintSettings &settings)
        : m_surface(surface), m_settings(settings), m_printer(surface, settings, m_job)
    {
        m_job.LastCol = 1;
        m_job.LastRow = 50;
        m_job.PrintColWidth = {60, 0};
        m_printer.PrintMetrics();
    }

    void text(double c, double r, bool titleFont, double size, const QString &t, bool bold = false)
    {
        m_surface.setFont(
            {titleFont ? m_settings.TitleFont : m_settings.PrintFont, size, bold, false});
        m_surface.drawText(m_printer.point(c, r), t);
    }
    void line(double c1, double r1, double c2, double r2)
    {
        m_surface.drawLine(m_printer.point(c1, r1), m_printer.point(c2, r2));
    }
    void box(double c1, double r1, double c2, double r2)
    {
        m_surface.drawRect(QRectF(m_printer.point(c1, r1), m_printer.point(c2, r2)));
    }

private:
    PrintSurface &m_surface;
    const PrintSettings &m_settings;
    PrintJob m_job;
    GridPrinter m_printer;
};

} // namespace

void drawAnswerCover(PrintSurface &surface, const PrintSettings &settings, const CoverPage &p)
{
    // Copies, paper and orientation go onto the surface before the drawer is built.
    surface.setCopies(settings.Copies);
    surface.setPaperSize(settings.PaperSize);
    surface.setOrientation(settings.Orientation);
    CoverDrawer d(surface, settings);
    const double body = settings.PrintFontSize;
    d.text(15, 0, false, 20, p.title);
    d.text(1, 7, false, 16, u"科 目 名"_s);
    d.text(15, 6.5, true, 28, p.subject);
    d.text(41, 5.5, false, 16, u"出題者"_s);
    d.text(51, 5.5, false, 16, p.setter);
    d.text(41, 8, false, 16, u"担当者"_s);
    d.text(51, 8, false, 16, p.teacher);
    d.text(1, 11, false, 16,
           u"実施期日   "_s + p.dateText + u"  "_s + p.periodText + u" ("_s + p.duration +
               u"分)"_s);
    d.text(1, 14, false, 16,
           u"学年・組   "_s +
               toWide(QString(QString::number(p.grade) + u"年"_s + p.cls + u"組"_s).trimmed()));
    d.text(1, 17, false, 16, u"受験場所   "_s + toWide(p.place));
    // Counts are right-aligned in six places inside the brackets; absence and exam counts are left
    // blank to be written by hand.
    d.text(1, 25, false, body, u"在籍人数 [ "_s + RightByte(p.enrol, 6) + u" ] 名"_s);
    d.text(1, 27, false, body, u"休学人数 [ "_s + RightByte(p.leave, 6) + u" ] 名"_s);
    d.text(1, 29, false, body, u"欠席人数 [        ] 名"_s);
    d.text(1, 31, false, body, u"受験人数 [        ] 名"_s);
    d.text(1, 35, false, body, u"【問題訂正等および連絡事項】"_s);
    d.text(1, 46, false, 16, u"監督者    "_s + CleanStr(p.proctor) + u"  先生"_s);
    d.text(1, 49, false, body, u"答案は、"_s + p.corner + p.binding);
    for (double r : {24.5, 26.5, 28.5, 30.5, 32.5})
        d.text(35, r, false, body, u"番"_s);
    d.text(44, 22.5, false, body, u"欠 席 者 氏 名"_s);
    const QStringList notices = noticeLines(p.notices);
    // Up to five notice lines at 1.5-row spacing end at row 42.5, above the proctor box at row 45.
    for (int m = 0; m < notices.size(); ++m)
        d.text(1, 36.5 + 1.5 * m, true, body, notices[m], true);

    surface.setPen(kThinRulePt, LineStyle::Solid);
    d.box(0, 5, 65, 19);
    for (double r : {10.0, 13.0, 16.0})
        d.line(0, r, 65, r);
    d.line(40, 5, 40, 10);
    d.line(49.5, 5, 49.5, 10);
    d.line(40, 7.5, 65, 7.5);
    d.box(0, 45, 33, 51);
    d.line(0, 48, 33, 48);
    // The rule after 監督者 ends at its own row: below it, the binding line runs through.
    d.line(11, 45, 11, 48);
    // Column 13 divides the labels from their values in the top box.
    d.line(13, 5, 13, 19);
    d.box(30, 22, 65, 34);
    for (double r : {24.0, 26.0, 28.0, 30.0, 32.0})
        d.line(30, r, 65, r);
    // Column 38 divides the absence table into a number column and a name column.
    d.line(38, 22, 38, 34);
}

int drawAnswerCovers(PrintSurface &surface, const PrintSettings &settings,
                     const QList<CoverPage> &pages)
{
    for (int i = 0; i < pages.size(); ++i) {
        // A new page only comes between covers; an empty list draws nothing and returns 0.
        if (i > 0)
            surface.newPage();
        drawAnswerCover(surface, settings, pages[i]);
    }
    return int(pages.size());
}

void presetCoverSettings(PrintSettings &settings)
{
    // Only these fields are set; fonts, copies and the other settings keep their values.
    settings.PrintFontSize = 12;
    settings.LeftMargin = 8;
    settings.Orientation = 1;
    settings.PaperSize = 13;
    settings.PaperName = u"B5"_s;
}

} // namespace soranowa
