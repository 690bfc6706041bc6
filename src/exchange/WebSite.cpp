/*
 * Publishes the regular timetable and each special timetable that opens as a static HTML site.
 * publish checks the output folder, then builds one TimetableSite per timetable, holding its
 * teacher, class and room pages and the name tables linkOf needs. A SiteWriter renders and writes
 * those pages into a staging folder next to the target, adds a main index, and only then is the
 * staging folder swapped in for the old site. The writer's first error stops all further writing,
 * and the marker file lets later runs recognise folders they may replace.
 */
#include "exchange/WebSite.h"

#include "board/PersonalTimetable.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"
#include "core/AppContext.h"
#include "data/Settings.h"
#include "exchange/LessonRooms.h"
#include "print/SchoolYear.h"
#include "special/SpecialTimetable.h"
#include "special/SpecialTimetableReader.h"
#include "special/SpecialTimetableStore.h"
#include "views/ClassOverview.h"
#include "views/ClassWeek.h"
#include "views/RoomOverview.h"
#include "views/ViewPrint.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <list>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

// Escapes the five characters HTML treats specially and drops control characters below U+0020,
// except line feed and tab.
QString htmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        case u'"':
            out += u"&quot;"_s;
            break;
        case u'\'':
            out += u"&#39;"_s;
            break;
        default:
            // Control characters have no place in a page (and break the XML form of it).
            if (ch.unicode() >= 0x20 || ch == u'\n' || ch == u'\t')
                out += ch;
        }
    }
    return out;
}

namespace {

// Marks a folder as a site published here: only such a folder is ever replaced.
const QString kMarker = u".soranowa-site"_s;

// The site's single style sheet, written as style.css at the root and linked by every page.
const QString kStyle =
    uR"(body { font-family: "IPAGothic", "Hiragino Kaku Gothic ProN", "Meiryo", sans-serif;
  margin: 0.6em; color: #222; line-height: 1.4; }
h1 { font-size: 1.25em; margin: 0.3em 0; }
h2 { font-size: 1.05em; margin: 1em 0 0.3em; border-bottom: 1px solid #888; }
nav, footer { font-size: 0.85em; color: #555; }
nav a, footer a { color: #235; }
ul.links { list-style: none; padding: 0; margin: 0; display: flex; flex-wrap: wrap; gap: 0.3em 0.8em; }
table.week { width: 100%; max-width: 60em; border-collapse: collapse; table-layout: fixed; }
table.week th, table.week td { border: 1px solid #777; padding: 2px 3px; vertical-align: top;
  font-size: 0.85em; overflow-wrap: anywhere; word-break: break-all; }
table.week thead th { background: #eee; }
table.week th.period { width: 1.8em; background: #eee; text-align: center; }
table.week td.closed { background: #e4e4e4; color: #666; }
table.week a { color: #124; }
@media (max-width: 480px) {
  body { margin: 0.25em; }
  table.week th, table.week td { font-size: 0.7em; padding: 1px; }
}
@media print {
  nav, footer.site { display: none; }
  body { margin: 0; color: #000; }
  a { color: inherit; text-decoration: none; }
  table.week { max-width: none; page-break-inside: avoid; }
  table.week td { background: none !important; }
}
)"_s;

// One table cell as the writer renders it: its text lines, rooms to append as extra lines, a
// background colour, and whether it is drawn closed.
struct Cell
{
    QStringList lines;
    QStringList extraRooms; // rooms of a teacher's lesson, to be linked
    int32_t color = 0;      // 0x00BBGGRR, 0 for none
    bool closed = false;
};

// One HTML page: file is relative to its timetable's folder, and days holds only the headings of
// the days that are shown.
struct Page
{
    QString file;
    QString title;
    QString subtitle;
    QStringList days;
    QList<QList<Cell>> rows; // [period - 1][shown day]
};

// The screen's colour, paled so that small text stays readable on a phone.
QString cssColor(int32_t windows)
{
    // Each of the three channels moves three fifths of the way to 255, then the bytes are
    // reordered from 0x00BBGGRR to RGB: 0x0000FF gives channels 255, 153, 153 and the text
    // "#ff9999".
    uint32_t c = uint32_t(windows) & 0xFFFFFF;
    uint32_t pale = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t part = c >> shift & 0xFF;
        pale |= (part + (255 - part) * 3 / 5) << shift;
    }
    c = pale;
    const uint rgb = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    return u"#"_s + QString::number(rgb, 16).rightJustified(6, u'0');
}

// One timetable (the regular one or a special one) as pages, linked among themselves.
class TimetableSite
{
public:
    // Keeps references to the records and the timetable, so both must outlive the site.
    TimetableSite(SchoolRecords &records, TimetableSource &timetable, QString folder,
                  QString caption)
        : m_records(records), m_timetable(timetable), m_folder(std::move(folder)),
          m_caption(std::move(caption))
    {
    }

    // Pages must be built before linkOf is used, because each builder fills the name-to-file table
    // for its kind.
    void build()
    {
        teacherPages();
        classPages();
        roomPages();
    }

    QList<Page> teachers, classes, rooms;

    QString folder() const { return m_folder; }
    QString caption() const { return m_caption; }

    // The link of a cell's line: a teacher, a class or a room of this timetable.
    QString linkOf(const QString &line) const
    {
        // Classes are looked up before teachers and rooms, so a name in more than one table links
        // to the class page.
        const QString k = looseKey(line);
        if (k.isEmpty())
            return {};
        if (const auto it = m_classFiles.find(k); it != m_classFiles.end())
            return *it;
        if (const auto it = m_teacherFiles.find(k); it != m_teacherFiles.end())
            return *it;
        if (const auto it = m_roomFiles.find(k); it != m_roomFiles.end())
            return *it;
        return {};
    }

private:
    // Makes one page per teacher the personal timetable shows, named t<staff id>.html, and
    // registers the teacher's name as a link key.
    void teacherPages()
    {
        PersonalTimetable personal(m_records, m_timetable);
        personal.listTeachers();
        for (const ListedTeacher &t : personal.teachers()) {
            if (!personal.showTeacher(t.staffId))
                continue;
            Page page;
            page.file = u"t%1.html"_s.arg(t.staffId);
            page.title = personal.Label1();
            page.subtitle = personal.Label2();
            QList<int> days;
            // Only days with at least one period become columns; days maps each shown column back
            // to its day number.
            for (int d = 1; d <= personal.dayCount(); ++d) {
                if (personal.periodCount(d) > 0) {
                    days << d;
                    page.days << personal.dayHeading(d);
                }
            }
            const LessonRooms lessonRooms(personal);
            for (int p = 1; p <= personal.rowCount(); ++p) {
                QList<Cell> cells;
                for (const int d : std::as_const(days)) {
                    const PersonalCell &pc = personal.cell(d, p);
                    Cell cell;
                    cell.lines = pc.text.split(u'\n');
                    // Light and dark grey cells are drawn closed; grade shading takes the
                    // settings' colour for grades 1 to 3, and any other grade stays uncoloured.
                    cell.closed =
                        pc.shade == CellShade::LightGrey || pc.shade == CellShade::DarkGrey;
                    if (pc.shade == CellShade::Grade && pc.grade >= 1 && pc.grade <= 3)
                        cell.color = m_records.settings().GradeColor[pc.grade];
                    // The cell's first line is used as the class code and its second as the
                    // subject for the room lookup.
                    const QString room = lessonRooms.room(cell.lines.value(0), cell.lines.value(1));
                    // A lesson in its class's own room says nothing new, nor a room the cell
                    // already names.
                    bool named = looseKey(room) == looseKey(cell.lines.value(0));
                    for (const QString &line : std::as_const(cell.lines))
                        named = named || looseKey(line) == looseKey(room);
                    if (!room.isEmpty() && !named)
                        cell.extraRooms << room;
                    cells << cell;
                }
                page.rows << cells;
            }
            m_teacherFiles.insert(looseKey(t.name), page.file);
            teachers << page;
        }
    }

    // Builds a page from a class or room week view: a day is shown when its column has width, and
    // a cell reading only "×" is drawn closed.
    template <typename Week> Page weekPage(const Week &week, const QString &file)
    {
        Page page;
        page.file = file;
        page.title = week.title();
        QList<int> days;
        for (int d = 1; d <= week.dayCount(); ++d) {
            if (week.columnWidth(d) > 0) {
                days << d;
                page.days << week.dayHeading(d);
            }
        }
        for (int p = 1; p <= week.rowCount(); ++p) {
            QList<Cell> cells;
            for (const int d : std::as_const(days)) {
                const SheetCell &sc = week.cell(p, d);
                Cell cell;
                cell.lines = sc.text.split(u'\n');
                cell.color = sc.color;
                cell.closed = sc.text.trimmed() == u"×"_s;
                cells << cell;
            }
            page.rows << cells;
        }
        return page;
    }

    // Class pages are numbered by position in the class code list, from c1.html, so hidden classes
    // leave gaps in the numbers.
    void classPages()
    {
        const ClassOverview view = ClassOverview::build(m_records, m_timetable);
        ClassWeek week(view);
        const QStringList codes = week.classCodes();
        for (int i = 0; i < codes.size(); ++i) {
            if (!week.show(i))
                continue;
            Page page = weekPage(week, u"c%1.html"_s.arg(i + 1));
            m_classFiles.insert(looseKey(codes[i]), page.file);
            classes << page;
        }
    }

    void roomPages()
    {
        const RoomOverview view = RoomOverview::build(m_records, m_timetable);
        RoomWeek week(view);
        for (const int row : ViewPrint::printedRoomRows(view)) {
            // Printed rows are one more than room numbers; row 1 and below, and rooms with a blank
            // name, get no page.
            const int room = row - 1;
            if (room < 1 || view.roomName(room).trimmed().isEmpty())
                continue;
            // show takes a 0-based index, so room n is shown as n - 1 while its page is r<n>.html.
            week.show(room - 1);
            Page page = weekPage(week, u"r%1.html"_s.arg(room));
            m_roomFiles.insert(looseKey(view.roomName(room)), page.file);
            rooms << page;
        }
    }

    SchoolRecords &m_records;
    TimetableSource &m_timetable;
    QString m_folder;
    QString m_caption;
    // Loose-key name to page file, one table per kind, filled by the page builders and read by
    // linkOf.
    QHash<QString, QString> m_teacherFiles, m_classFiles, m_roomFiles;
};

// Writes the site's files under one root folder. The first failure is kept in m_error, and after
// it every write and makeFolder returns false without touching the disk, so the caller checks only
// once at the end.
class SiteWriter
{
public:
    SiteWriter(QString root, QString school, QString year)
        : m_root(std::move(root)), m_school(std::move(school)), m_year(std::move(year)),
          m_stamp(QDateTime::currentDateTime().toString(u"yyyy/MM/dd HH:mm"_s))
    {
    }

    // Files are written as UTF-8; each successful write is counted, the marker and the style sheet
    // included.
    bool write(const QString &relative, const QString &text)
    {
        if (!m_error.isEmpty())
            return false;
        QFile file(m_root + u'/' + relative);
        const QByteArray bytes = text.toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.flush()) {
            m_error = u"ファイル %1 に書き込めません: %2"_s.arg(
                QDir::toNativeSeparators(file.fileName()), file.errorString());
            return false;
        }
        ++m_pages;
        return true;
    }

    bool makeFolder(const QString &relative)
    {
        if (!m_error.isEmpty())
            return false;
        if (!QDir(m_root).mkpath(relative)) {
            m_error = u"フォルダ %1 を作れません。"_s.arg(
                QDir::toNativeSeparators(m_root + u'/' + relative));
            return false;
        }
        return true;
    }

    // up is the path from the page to the root: "../" for pages inside a timetable folder, empty
    // for the main index.
    QString head(const QString &title, const QString &up) const
    {
        return u"<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\" />\n"
               u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n"
               u"<title>"_s +
               htmlEscaped(title) + u"</title>\n<link rel=\"stylesheet\" href=\""_s + up +
               u"style.css\" />\n</head>\n<body>\n"_s;
    }

    // The stamp is taken once, when the writer is made, so every page shows the same time.
    QString foot() const
    {
        return u"<footer class=\"site\"><p>"_s + htmlEscaped(m_year + m_school) + u" ・ "_s +
               htmlEscaped(m_stamp) + u" 更新</p></footer>\n</body>\n</html>\n"_s;
    }

    QString page(const TimetableSite &site, const Page &page) const
    {
        QString h = head(page.title + u" - "_s + site.caption(), u"../"_s);
        h += u"<nav><a href=\"../index.html\">目次</a> › <a href=\"index.html\">"_s +
             htmlEscaped(site.caption()) + u"</a></nav>\n"_s;
        h += u"<h1>"_s + htmlEscaped(page.title) + u"</h1>\n"_s;
        if (!page.subtitle.isEmpty())
            h += u"<p>"_s + htmlEscaped(page.subtitle) + u"</p>\n"_s;
        h += u"<table class=\"week\">\n<thead><tr><th class=\"period\">限</th>"_s;
        for (const QString &day : page.days)
            h += u"<th>"_s + htmlEscaped(day) + u"</th>"_s;
        h += u"</tr></thead>\n<tbody>\n"_s;
        for (int p = 0; p < page.rows.size(); ++p) {
            h += u"<tr><th class=\"period\">"_s + QString::number(p + 1) + u"</th>"_s;
            for (const Cell &cell : page.rows[p]) {
                // A closed cell stays grey even when it has a colour; a colour of 0 means no
                // background.
                h += cell.closed  ? u"<td class=\"closed\">"_s
                     : cell.color ? u"<td style=\"background:"_s + cssColor(cell.color) + u"\">"_s
                                  : u"<td>"_s;
                QStringList parts;
                for (const QString &line : cell.lines) {
                    // Blank lines are dropped; extra rooms follow the text lines, each on its own
                    // line and linked when a page exists for it.
                    if (line.trimmed().isEmpty())
                        continue;
                    parts << linked(site, line, page.file);
                }
                for (const QString &room : cell.extraRooms)
                    parts << linked(site, room, page.file);
                h += parts.join(u"<br />"_s) + u"</td>"_s;
            }
            h += u"</tr>\n"_s;
        }
        h += u"</tbody>\n</table>\n"_s + foot();
        return h;
    }

    QString siteIndex(const TimetableSite &site) const
    {
        QString h = head(site.caption(), u"../"_s);
        h += u"<nav><a href=\"../index.html\">目次</a></nav>\n<h1>"_s +
             htmlEscaped(site.caption()) + u"</h1>\n"_s;
        h += section(u"教員"_s, site.teachers) + section(u"クラス"_s, site.classes) +
             section(u"教室"_s, site.rooms);
        return h + foot();
    }

    // The root index lists each timetable with a link to its folder and its counts of teacher,
    // class and room pages.
    QString mainIndex(const QList<const TimetableSite *> &sites) const
    {
        QString h = head(m_school + u" 時間割"_s, QString());
        h += u"<h1>"_s + htmlEscaped(m_school) + u" 時間割</h1>\n<p>"_s + htmlEscaped(m_year) +
             u"</p>\n"_s;
        for (const TimetableSite *site : sites) {
            h += u"<h2><a href=\""_s + site->folder() + u"/index.html\">"_s +
                 htmlEscaped(site->caption()) + u"</a></h2>\n"_s;
            h += u"<p>教員 "_s + QString::number(site->teachers.size()) + u"人 ・ クラス "_s +
                 QString::number(site->classes.size()) + u" ・ 教室 "_s +
                 QString::number(site->rooms.size()) + u"</p>\n"_s;
        }
        return h + foot();
    }

    int pages() const { return m_pages; }
    QString error() const { return m_error; }

private:
    QString linked(const TimetableSite &site, const QString &line, const QString &self) const
    {
        const QString target = site.linkOf(line);
        // A line that names the page it is on, or that matches no page, stays plain text.
        if (target.isEmpty() || target == self)
            return htmlEscaped(line.trimmed());
        return u"<a href=\""_s + target + u"\">"_s + htmlEscaped(line.trimmed()) + u"</a>"_s;
    }

    static QString section(const QString &heading, const QList<Page> &pages)
    {
        QString h = u"<h2>"_s + htmlEscaped(heading) + u"</h2>\n<ul class=\"links\">\n"_s;
        for (const Page &p : pages) {
            // The link text is the title up to its second space: "A B C" gives "A B".
            h += u"<li><a href=\""_s + p.file + u"\">"_s +
                 htmlEscaped(p.title.section(u' ', 0, 1).trimmed()) + u"</a></li>\n"_s;
        }
        return h + u"</ul>\n"_s;
    }

    QString m_root;
    QString m_school;
    QString m_year;
    QString m_stamp;
    QString m_error;
    int m_pages = 0;
};

// The trailing slash keeps a sibling with a longer name apart, so /x/data2 is not inside /x/data,
// while a folder counts as inside itself.
bool isInside(const QString &path, const QString &folder)
{
    const QString p = QDir::cleanPath(path) + u'/';
    const QString f = QDir::cleanPath(folder) + u'/';
    return p.startsWith(f);
}

bool publishedHere(const QString &dir)
{
    return QFileInfo::exists(dir + u'/' + kMarker);
}

bool emptyFolder(const QString &dir)
{
    // Hidden and system entries count, so a folder holding only a dot file is not empty.
    return QDir(dir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

bool WebSite::publish(const QString &outDir, Result *result, QString *error,
                      const Progress &progress)
{
    // The output path is made absolute and clean first, so the overlap and existence checks
    // compare like with like.
    const QString out = QDir::cleanPath(QFileInfo(outDir).absoluteFilePath());
    const QString shown = QDir::toNativeSeparators(out);
    const QString dataDir = m_ctx.dataDir().isEmpty()
                                ? QString()
                                : QDir::cleanPath(QFileInfo(m_ctx.dataDir()).absoluteFilePath());
    // Refused when the site would land inside the data folder or contain it, because old site
    // folders are later deleted whole.
    if (!dataDir.isEmpty() && (isInside(out, dataDir) || isInside(dataDir, out))) {
        *error = u"出力先 %1 はデータフォルダと重なっています。データフォルダの外のフォルダを"
                 u"指定して下さい。"_s.arg(shown);
        return false;
    }
    // The parent folder must already exist.
    if (!QFileInfo(out).absoluteDir().exists()) {
        *error = u"フォルダ %1 がありません。"_s.arg(
            QDir::toNativeSeparators(QFileInfo(out).absolutePath()));
        return false;
    }
    if (QFileInfo::exists(out)) {
        if (!QFileInfo(out).isDir()) {
            *error = u"%1 はフォルダではありません。"_s.arg(shown);
            return false;
        }
        // An existing folder is replaced only when it is empty or carries the marker.
        if (!emptyFolder(out) && !publishedHere(out)) {
            *error = u"フォルダ %1 には公開用ページ以外のファイルがあります。空のフォルダか、"
                     u"前に公開したフォルダを指定して下さい。"_s.arg(shown);
            return false;
        }
    }
    // The new site is built in <out>.new, and the old one is parked in <out>.old beside it during
    // the swap.
    const QString staging = out + u".new"_s;
    const QString previous = out + u".old"_s;
    // Leftovers of an earlier run are removed, but only when they are empty or carry the marker.
    for (const QString &leftover : {staging, previous}) {
        if (!QFileInfo::exists(leftover))
            continue;
        if (!publishedHere(leftover) && !emptyFolder(leftover)) {
            *error =
                u"作業用のフォルダ %1 が既にあり、公開用ページ以外のファイルがあります。"
                u"片付けてからもう一度実行して下さい。"_s.arg(QDir::toNativeSeparators(leftover));
            return false;
        }
        QDir(leftover).removeRecursively();
    }

    ClassCodeSet(m_ctx.settings);
    SchoolRecords records(m_ctx);
    const QString school = m_ctx.settings.SchoolName.trimmed();
    SiteWriter writer(staging, school, NendoLabel(m_ctx.settings));
    if (!QDir().mkpath(staging)) {
        *error = u"フォルダ %1 を作れません。"_s.arg(QDir::toNativeSeparators(staging));
        return false;
    }
    // The marker goes into the staging folder, so the folder it becomes is accepted on the next
    // run.
    writer.write(kMarker, u"ソラノワが公開したページのフォルダです。\n"_s);
    writer.write(u"style.css"_s, kStyle);

    const SpecialTimetableStore store(m_ctx.dataDir());
    const QStringList specials = store.ListWaku();
    // One step for the regular timetable plus one per special timetable, reported after each site
    // is written.
    const int steps = 1 + int(specials.size());
    Result done;
    // Sites live in the std::list below, where elements never move, so the pointers collected here
    // stay valid as more sites are added.
    QList<const TimetableSite *> sites;
    std::list<TimetableSite> kept;
    // Builds first, because the pages' links need the filled tables; each site gets its own folder
    // with an index page.
    const auto writeSite = [&](TimetableSite &site) {
        site.build();
        writer.makeFolder(site.folder());
        for (const QList<Page> *pages : {&site.teachers, &site.classes, &site.rooms}) {
            for (const Page &p : *pages)
                writer.write(site.folder() + u'/' + p.file, writer.page(site, p));
        }
        writer.write(site.folder() + u"/index.html"_s, writer.siteIndex(site));
    };

    RegularTimetable regular(m_ctx);
    kept.emplace_back(records, regular, u"regular"_s, u"通常時間割"_s);
    writeSite(kept.back());
    sites << &kept.back();
    if (progress)
        progress(1, steps);

    // Each special timetable is read apart, leaving the one the screens have open alone; its
    // reader lives as long as the site that shows it.
    std::list<SpecialTimetableReader> readers;
    // The loop stops at the first write error.
    for (int i = 0; i < specials.size() && writer.error().isEmpty(); ++i) {
        const SpecialTimetableReader &special = readers.emplace_back(store.folderOf(specials[i]));
        // A special timetable that cannot be opened is listed in skipped and gets no site; folder
        // names keep their position numbers, so special2 can exist without special1.
        if (!special.isOpen()) {
            done.skipped << specials[i] + u": "_s + special.error();
            continue;
        }
        kept.emplace_back(records, *special.timetable(), u"special%1"_s.arg(i + 1),
                          u"特別時間割 "_s + specials[i]);
        writeSite(kept.back());
        // The pages are written: the site keeps only their counts and names from here on.
        sites << &kept.back();
        done.specials << specials[i];
        // Step numbers run on from the regular timetable's 1, so the first special timetable
        // reports 2.
        if (progress)
            progress(i + 2, steps);
    }

    writer.write(u"index.html"_s, writer.mainIndex(sites));
    // Any write failure removes the staging folder and leaves the published site as it was.
    if (!writer.error().isEmpty()) {
        QDir(staging).removeRecursively();
        *error = writer.error();
        return false;
    }

    // The swap: the old site steps aside, the new one takes its name, the old one goes.
    const bool hadSite = QFileInfo::exists(out);
    // If the old site cannot be moved aside, only the staging folder is removed and the old site
    // stays where it is.
    if (hadSite && !QDir().rename(out, previous)) {
        QDir(staging).removeRecursively();
        *error = u"フォルダ %1 を置き換えられません (使用中かもしれません)。"_s.arg(shown);
        return false;
    }
    if (!QDir().rename(staging, out)) {
        // Moving the new site in failed, so the parked old site is moved back to its name.
        if (hadSite)
            QDir().rename(previous, out);
        QDir(staging).removeRecursively();
        *error = u"フォルダ %1 を置き換えられません。"_s.arg(shown);
        return false;
    }
    // The old site is deleted only once the new one is in place.
    if (hadSite)
        QDir(previous).removeRecursively();
    done.pages = writer.pages() - 2; // the marker and the style sheet are no pages
    *result = done;
    return true;
}

} // namespace soranowa
