/*
 * Turns tab-separated UTF-8 text into a PrintJob: the first line is the heading row and each
 * further line a body row, and backslash escapes can put line feeds into a cell. The text is
 * decoded, split and unescaped, the options are checked, and line counts and widths are measured
 * from the cells. Only after all that is job replaced, so a failure leaves it as it was. Failures
 * return false with a message through error when error is given.
 */
#include "print/TsvPrintJob.h"

#include "data/TextUtil.h"

#include <QStringDecoder>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

constexpr int kMaxHeadLines = 9;
constexpr int kMaxRowLines = 3;

QString unescape(QStringView field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == u'\\' && i + 1 < field.size()) {
            const QChar next = field[i + 1];
            if (next == u'n' || next == u't' || next == u'r' || next == u'\\') {
                out += next == u'n' ? u'\n' : next == u't' ? u'\t' : next == u'r' ? u'\r' : u'\\';
                ++i;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

bool jobFromTsv(const QByteArray &data, const TsvPrintOptions &options, PrintJob &job,
                QString *error)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(data);
    // hasError reports any invalid UTF-8 in the data.
    if (decoder.hasError())
        return fail(error, u"UTF-8 のテキストとして読めません。"_s);
    // A leading byte order mark is dropped so it does not become part of the first heading.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QStringList lines = text.split(u'\n');
    // Trailing empty lines, whether bare or only CR, do not become empty body rows.
    while (!lines.isEmpty() && (lines.last().isEmpty() || lines.last() == u"\r"_s))
        lines.removeLast();
    if (lines.isEmpty())
        return fail(error, u"表が空です。"_s);

    QList<QStringList> rows;
    int columns = 0;
    for (QString line : std::as_const(lines)) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        QStringList cells;
        // Tabs are split before unescaping, so an escaped \t stays inside its cell.
        for (const QString &field : line.split(u'\t'))
            cells.append(unescape(field));
        // Rows may have different cell counts: the longest sets the column count, and shorter rows
        // leave their last cells empty.
        columns = std::max(columns, int(cells.size()));
        rows.append(cells);
    }

    // 0 asks for the count to be measured; any other value must be within range.
    if (options.headLines != 0 && (options.headLines < 1 || options.headLines > kMaxHeadLines))
        return fail(error, u"見出しの行数は 1 から %1 までです。"_s.arg(kMaxHeadLines));
    if (options.rowLines != 0 && (options.rowLines < 1 || options.rowLines > kMaxRowLines))
        return fail(error, u"行の行数は 1 から %1 までです。"_s.arg(kMaxRowLines));
    if (!options.widths.isEmpty() && options.widths.size() != columns) {
        return fail(error,
                    u"列の幅の数 (%1) が表の列の数 (%2) と合いません。"_s.arg(options.widths.size())
                        .arg(columns));
    }
    for (double w : options.widths) {
        // The negated test also rejects NaN.
        if (!(w > 0 && w <= 200))
            return fail(error, u"列の幅は 0 より大きく 200 以下の数で指定して下さい。"_s);
    }

    int headLines = 1;
    int rowLines = 1;
    QList<double> widths(columns, 0.0);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QStringList cellLines = rows[r][c].split(u'\n');
            if (r == 0)
                headLines = std::max(headLines, int(cellLines.size()));
            else
                rowLines = std::max(rowLines, int(cellLines.size()));
            for (const QString &l : cellLines)
                widths[c] = std::max(widths[c], double(ByteLen(l) + 2));
        }
    }

    job = PrintJob();
    job.PrintTitle = options.title;
    // A measured heading count is capped at kMaxRowLines, 3, though an explicit count may go up to
    // 9.
    job.HeadLines = options.headLines ? options.headLines : std::min(headLines, kMaxRowLines);
    job.RowLines = options.rowLines ? options.rowLines : std::min(rowLines, kMaxRowLines);
    job.LastCol = columns - 1;
    // Row 0 is the heading, so a one-line file gives LastRow 0 and no body.
    job.LastRow = int(rows.size()) - 1;
    job.PrintColWidth = options.widths.isEmpty() ? widths : options.widths;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            job.setPrintCell(int(r), int(c), rows[r][c]);
    }
    // A thick rule at the top of row 1 separates the heading from the body.
    job.setRowRule(1, Rule::Thick);
    return true;
}

} // namespace soranowa
