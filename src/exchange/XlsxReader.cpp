/*
 * Reads the cell texts of an .xlsx package with libzip and QXmlStreamReader. open follows the
 * package relations to the workbook part, lists each sheet's name and part, and loads the shared
 * string table into a Book that later reads reuse. read then parses one sheet part into rows of
 * texts. Every part goes through readPart with the size limit in m_limits, and every failure
 * becomes a message for the user. open must succeed before read; a failed open leaves no book.
 */
#include "exchange/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// The namespace of the r:id attribute by which a sheet element names its part.
const QString kRelNs = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s;

// "C5" -> column index 2 (row part ignored); -1 when there is no column letter.
int columnOfReference(QStringView ref)
{
    // Bijective base 26, stopping at the first character that is not a letter. Example: "AB12"
    // gives 1, then 1 × 26 + 2 = 28, and 28 − 1 = 27. A fifth letter returns -1.
    int col = 0;
    int letters = 0;
    for (const QChar ch : ref) {
        const char16_t u = ch.unicode();
        if (u >= u'A' && u <= u'Z')
            col = col * 26 + (u - u'A' + 1);
        else if (u >= u'a' && u <= u'z')
            col = col * 26 + (u - u'a' + 1);
        else
            break;
        if (++letters > 4)
            return -1;
    }
    return letters == 0 ? -1 : col - 1;
}

// A number as the user typed it: 3 rather than 3.0, no exponent for ordinary values.
QString numberText(const QString &raw)
{
    // Text that is not a number is returned unchanged. Whole values under 1e15 print as integers,
    // so "3" and "3.0" both give "3". Other values print with 15 significant digits, so
    // 0.30000000000000004 gives "0.3".
    bool ok = false;
    const double d = raw.toDouble(&ok);
    if (!ok)
        return raw;
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

// The text of a string item (<si> or <is>): its runs, without the phonetic reading that a
// Japanese spreadsheet keeps beside the text (<rPh>).
QString readStringItem(QXmlStreamReader &xml)
{
    // Called with the reader on the <si> or <is> start tag; it stops at the matching end tag. The
    // counter handles nested phonetic runs, and only <t> elements outside them are kept.
    const QString end = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh"_s)
                ++phonetic;
            else if (xml.name() == u"t"_s && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh"_s)
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

} // namespace

// Example: col 27 starts with c = 28; (28 − 1) % 26 = 1 gives "B", then c = 1 gives "A", so row 0
// becomes "AB1".
QString SheetValues::cellName(int row, int col)
{
    QString letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

// Owns the open archive; zip_discard closes it without writing anything back.
struct XlsxReader::Book
{
    zip_t *zip = nullptr;
    QString path;
    QStringList sheetNames;
    QStringList sheetParts;
    QStringList sharedStrings;

    ~Book()
    {
        if (zip)
            zip_discard(zip);
    }
};

XlsxReader::XlsxReader() = default;
XlsxReader::~XlsxReader() = default;

namespace {

QString damaged(const QString &path)
{
    return u"ファイル %1 は Excel ブック (.xlsx) として読めません。ファイルが壊れているか、"
           u"別の形式です。Excel で開いて .xlsx 形式で保存し直して下さい。"_s.arg(
               QDir::toNativeSeparators(path));
}

enum class PartRead
{
    Ok,
    Missing,
    TooLarge,
    Damaged
};

// A stat failure means the entry does not exist. An unknown size counts as damage, and the size is
// checked against the limit before any memory is allocated. A short read returns Damaged.
PartRead readPart(zip_t *zip, const QString &name, qint64 limit, QByteArray *out)
{
    const QByteArray entry = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip, entry.constData(), 0, &st) != 0)
        return PartRead::Missing;
    if (!(st.valid & ZIP_STAT_SIZE))
        return PartRead::Damaged;
    if (st.size > zip_uint64_t(limit))
        return PartRead::TooLarge;
    zip_file_t *file = zip_fopen(zip, entry.constData(), 0);
    if (!file)
        return PartRead::Damaged;
    out->resize(qsizetype(st.size));
    zip_int64_t total = 0;
    while (total < zip_int64_t(st.size)) {
        const zip_int64_t n = zip_fread(file, out->data() + total, st.size - zip_uint64_t(total));
        if (n <= 0)
            break;
        total += n;
    }
    // Reading one byte more shows the checksum (and a size that lied).
    char extra = 0;
    const zip_int64_t more = zip_fread(file, &extra, 1);
    zip_fclose(file);
    if (total != zip_int64_t(st.size) || more != 0)
        return PartRead::Damaged;
    return PartRead::Ok;
}

// Relationship ids to part names, resolved against the folder of the part that owns them.
QHash<QString, QString> readRelations(const QByteArray &xml, const QString &folder)
{
    QHash<QString, QString> targets;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"Relationship"_s) {
            const auto a = reader.attributes();
            QString target = a.value(u"Target"_s).toString();
            if (target.startsWith(u'/'))
                target.remove(0, 1);
            else
                target = folder + target;
            targets.insert(a.value(u"Id"_s).toString(), QDir::cleanPath(target));
        }
    }
    return targets;
}

} // namespace

// The old book is dropped first, so a failed open leaves none; the new book is stored only once
// every part has been read.
bool XlsxReader::open(const QString &path, QString *error)
{
    m_book.reset();
    if (!QFile::exists(path)) {
        *error = u"ファイル %1 がありません。"_s.arg(QDir::toNativeSeparators(path));
        return false;
    }
    auto book = std::make_unique<Book>();
    book->path = path;
    int code = 0;
    // ZIP_CHECKCONS asks libzip to check the archive's consistency on open.
    book->zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!book->zip) {
        *error = damaged(path);
        return false;
    }

    // An optional part that is missing yields empty bytes and success. A required missing part, or
    // any damaged one, gives the damage message; an oversized one gives the size message.
    auto part = [&](const QString &name, QByteArray *bytes, bool required) {
        switch (readPart(book->zip, name, m_limits.partBytes, bytes)) {
        case PartRead::Ok:
            return true;
        case PartRead::Missing:
            if (!required) {
                bytes->clear();
                return true;
            }
            *error = damaged(path);
            return false;
        case PartRead::TooLarge:
            *error = u"ファイル %1 は大きすぎるため読み込めません。"_s.arg(
                QDir::toNativeSeparators(path));
            return false;
        case PartRead::Damaged:
            break;
        }
        *error = damaged(path);
        return false;
    };

    // The workbook part is named by the package's relations; nearly always xl/workbook.xml.
    QString workbookPart = u"xl/workbook.xml"_s;
    QByteArray bytes;
    // The package relations are optional; without them the default workbook path above stays. If
    // several officeDocument relations exist, the last one wins.
    if (!part(u"_rels/.rels"_s, &bytes, false))
        return false;
    {
        QXmlStreamReader reader(bytes);
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == u"Relationship"_s &&
                reader.attributes().value(u"Type"_s).endsWith(u"/officeDocument"_s)) {
                QString target = reader.attributes().value(u"Target"_s).toString();
                if (target.startsWith(u'/'))
                    target.remove(0, 1);
                workbookPart = QDir::cleanPath(target);
            }
        }
    }
    const QString folder = workbookPart.left(workbookPart.lastIndexOf(u'/') + 1);
    // Example: "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
    const QString relsPart =
        folder + u"_rels/"_s + workbookPart.mid(workbookPart.lastIndexOf(u'/') + 1) + u".rels"_s;
    QByteArray workbook;
    QByteArray rels;
    if (!part(workbookPart, &workbook, true) || !part(relsPart, &rels, true))
        return false;
    const QHash<QString, QString> targets = readRelations(rels, folder);

    QXmlStreamReader reader(workbook);
    QString sharedPart;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"sheet"_s) {
            const auto a = reader.attributes();
            // A sheet whose id resolves to no part is skipped, so names and parts stay paired by
            // index.
            const QString target = targets.value(a.value(kRelNs, u"id"_s).toString());
            if (target.isEmpty())
                continue;
            book->sheetNames << a.value(u"name"_s).toString();
            book->sheetParts << target;
        }
    }
    // A workbook that fails to parse, or lists no readable sheet, counts as damaged.
    if (reader.hasError() || book->sheetNames.isEmpty()) {
        *error = damaged(path);
        return false;
    }
    {
        QXmlStreamReader relReader(rels);
        while (!relReader.atEnd()) {
            relReader.readNext();
            if (relReader.isStartElement() && relReader.name() == u"Relationship"_s &&
                relReader.attributes().value(u"Type"_s).endsWith(u"/sharedStrings"_s))
                sharedPart = targets.value(relReader.attributes().value(u"Id"_s).toString());
        }
    }
    // Shared strings are optional; when listed they are read whole here, so each later read only
    // indexes them.
    if (!sharedPart.isEmpty()) {
        QByteArray shared;
        if (!part(sharedPart, &shared, true))
            return false;
        QXmlStreamReader s(shared);
        while (!s.atEnd()) {
            s.readNext();
            if (s.isStartElement() && s.name() == u"si"_s)
                book->sharedStrings << readStringItem(s);
        }
        if (s.hasError()) {
            *error = damaged(path);
            return false;
        }
    }
    m_book = std::move(book);
    return true;
}

QStringList XlsxReader::sheetNames() const
{
    return m_book ? m_book->sheetNames : QStringList();
}

// An empty sheet name means the first sheet.
bool XlsxReader::read(const QString &sheet, SheetValues *values, QString *error)
{
    if (!m_book) {
        *error = u"ファイルが開かれていません。"_s;
        return false;
    }
    const int index = sheet.isEmpty() ? 0 : int(m_book->sheetNames.indexOf(sheet));
    if (index < 0) {
        *error = u"シート「%1」がありません。このファイルのシート: %2"_s.arg(
            sheet, m_book->sheetNames.join(u"、"_s));
        return false;
    }
    QByteArray bytes;
    switch (readPart(m_book->zip, m_book->sheetParts[index], m_limits.partBytes, &bytes)) {
    case PartRead::Ok:
        break;
    case PartRead::TooLarge:
        *error = u"シート「%1」は大きすぎるため読み込めません。"_s.arg(m_book->sheetNames[index]);
        return false;
    default:
        *error = damaged(m_book->path);
        return false;
    }

    SheetValues result;
    result.name = m_book->sheetNames[index];
    const auto tooLarge = [&] {
        *error = u"シート「%1」は大きすぎるため読み込めません (%2行、%3列まで)。"_s.arg(result.name)
                     .arg(m_limits.rows)
                     .arg(m_limits.columns);
        return false;
    };
    QXmlStreamReader xml(bytes);
    int row = -1;
    int col = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row"_s) {
            bool ok = false;
            const int r = xml.attributes().value(u"r"_s).toInt(&ok);
            // The r attribute is 1-based; when it is absent or invalid, the row follows the
            // previous one. Cells below do the same with their column letters.
            row = ok && r > 0 ? r - 1 : row + 1;
            col = -1;
            // Limits are checked before anything is stored, so an oversized sheet fails without
            // filling memory.
            if (row >= m_limits.rows)
                return tooLarge();
        } else if (xml.name() == u"c"_s && row >= 0) {
            const auto a = xml.attributes();
            const int c = columnOfReference(a.value(u"r"_s));
            col = c >= 0 ? c : col + 1;
            if (col >= m_limits.columns)
                return tooLarge();
            const QString type = a.value(u"t"_s).toString();
            QString text;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == u"c"_s)
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == u"v"_s) {
                    const QString v = xml.readElementText();
                    if (type == u"s"_s) {
                        bool ok = false;
                        const int i = v.toInt(&ok);
                        // A shared-string index outside the table means the file is damaged.
                        if (!ok || i < 0 || i >= m_book->sharedStrings.size()) {
                            *error = damaged(m_book->path);
                            return false;
                        }
                        text = m_book->sharedStrings[i];
                    } else if (type == u"b"_s) {
                        text = v.trimmed() == u"1"_s ? u"TRUE"_s : u"FALSE"_s;
                    } else if (type == u"str"_s || type == u"e"_s || type == u"inlineStr"_s) {
                        text = v;
                    } else {
                        // Any other type, including none, is taken as a number and shown as typed.
                        text = numberText(v.trimmed());
                    }
                } else if (xml.name() == u"is"_s) {
                    text = readStringItem(xml);
                }
            }
            // Empty cells are skipped, so rows and cells only grow up to the last text, and the
            // gaps before it are empty strings.
            if (text.isEmpty())
                continue;
            if (result.rows.size() <= row)
                result.rows.resize(row + 1);
            QStringList &cells = result.rows[row];
            if (cells.size() <= col)
                cells.resize(col + 1);
            cells[col] = text;
        }
    }
    if (xml.hasError()) {
        *error = damaged(m_book->path);
        return false;
    }
    *values = std::move(result);
    return true;
}

} // namespace soranowa
