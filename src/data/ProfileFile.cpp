/*
 * Reads and edits an INI-style settings file while keeping every line it does not change. Parsing
 * splits the decoded text into sections, each holding its lines with their original text. Lines
 * before the first header go into an unnamed leading section that lookups skip. setValue rewrites
 * or inserts a single line, and toBytes writes every section back with CR LF line ends in code
 * page 932.
 */
#include "data/ProfileFile.h"

#include "data/SafeFile.h"
#include "data/Sjis.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Leading and trailing blanks are dropped and case is ignored, so " Name" and "NAME" count as the
// same name.
bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString unquote(QString v)
{
    v = v.trimmed();
    // A quote pair is removed only when both ends use the same quote mark and there are at least
    // two characters, so a lone `"` or a mixed pair like `"a'` stays as it is.
    if (v.size() >= 2 &&
        ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

ProfileFile ProfileFile::load(const QString &path)
{
    ProfileFile profile;
    // The error text is thrown away. The other overload resets the profile first, so any failure
    // gives an empty profile.
    load(path, &profile, nullptr);
    return profile;
}

bool ProfileFile::load(const QString &path, ProfileFile *profile, QString *error)
{
    *profile = ProfileFile();
    QByteArray bytes;
    QString reason;
    switch (readFileLimited(path, kSettingsFileLimit, &bytes, &reason)) {
    case ReadResult::Missing:
        return true;
    case ReadResult::Failed:
        if (error)
            *error = u"設定ファイルを読めません。\n%1"_s.arg(reason);
        return false;
    case ReadResult::Ok:
        break;
    }
    // A whitespace-only file counts as empty and is rejected instead of being read as a file with
    // no settings.
    if (bytes.trimmed().isEmpty()) {
        if (error)
            *error = u"設定ファイル %1 が空です。控えから戻すか、このファイルを削除して設定を"
                     u"やり直してください。"_s.arg(path);
        return false;
    }
    *profile = parse(bytes);
    return true;
}

ProfileFile ProfileFile::parse(const QByteArray &bytes)
{
    ProfileFile profile;
    // Index 0 is the leading unnamed section for lines before any header; findSection starts at 1
    // because of it.
    profile.m_sections.push_back(Section{});
    const QString text = sjis::decode(bytes);
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Text ending in a newline splits into a final empty element; for "a=1\r\n" that gives
        // ["a=1\r", ""]. Skipping it keeps each save from adding a blank line.
        if (i == lines.size() - 1 && line.isEmpty())
            break; // the newline that ends the last line
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            Section section;
            // The name is the text between '[' and the first ']'; "[Main] ;x" gives "Main".
            // Without a ']', the rest of the line is used.
            section.name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // The header keeps its original text, so toBytes writes it back unchanged.
            section.header = line;
            profile.m_sections.push_back(section);
            continue;
        }
        Line entry{line, {}, {}};
        const qsizetype eq = line.indexOf(u'=');
        // eq > 0 leaves a line that starts with '=' without a key, and a ';' comment never gets a
        // key. The value keeps its raw spacing and quotes; value() strips them on lookup.
        if (eq > 0 && !trimmed.startsWith(u';')) {
            entry.key = line.left(eq).trimmed();
            entry.value = line.mid(eq + 1);
        }
        profile.m_sections.back().lines.push_back(entry);
    }
    return profile;
}

ProfileFile::Section *ProfileFile::findSection(const QString &name)
{
    // The first section with a matching name wins; later duplicates are never found.
    for (std::size_t i = 1; i < m_sections.size(); ++i) {
        if (sameName(m_sections[i].name, name))
            return &m_sections[i];
    }
    return nullptr;
}

const ProfileFile::Section *ProfileFile::findSection(const QString &name) const
{
    // Uses the non-const lookup and returns its result as const.
    return const_cast<ProfileFile *>(this)->findSection(name);
}

bool ProfileFile::contains(const QString &section, const QString &key) const
{
    if (const Section *s = findSection(section)) {
        for (const Line &line : s->lines) {
            // A key with an empty value still counts as present.
            if (!line.key.isEmpty() && sameName(line.key, key))
                return true;
        }
    }
    return false;
}

QString ProfileFile::value(const QString &section, const QString &key) const
{
    if (const Section *s = findSection(section)) {
        for (const Line &line : s->lines) {
            if (!line.key.isEmpty() && sameName(line.key, key))
                return unquote(line.value);
        }
    }
    return {};
}

void ProfileFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // A default-built profile has no sections. Adding the unnamed one first keeps a new named
    // section off index 0, which findSection skips and would otherwise never find.
    if (m_sections.empty())
        m_sections.push_back(Section{});
    Section *s = findSection(section);
    if (!s) {
        m_sections.push_back(Section{section, u"["_s + section + u"]"_s, {}});
        s = &m_sections.back();
    }
    // A rewritten line loses its original spacing and quoting and uses the key spelled as passed
    // in.
    const QString text = key + u"="_s + value;
    for (Line &line : s->lines) {
        if (!line.key.isEmpty() && sameName(line.key, key)) {
            // Only the first matching line is rewritten; later duplicates stay as they are.
            line = Line{text, key, value};
            return;
        }
    }
    // New keys go after the last key of the section, before trailing blank lines.
    auto insertAt = s->lines.end();
    // For lines ["a=1", "", "  "], insertAt steps back past both blank lines, so the new key lands
    // right after "a=1".
    while (insertAt != s->lines.begin() && std::prev(insertAt)->text.trimmed().isEmpty())
        --insertAt;
    s->lines.insert(insertAt, Line{text, key, value});
}

QByteArray ProfileFile::toBytes() const
{
    QString text;
    for (const Section &section : m_sections) {
        // The leading section has no header, so only its lines are written.
        if (!section.header.isEmpty())
            text += section.header + u"\r\n"_s;
        for (const Line &line : section.lines)
            text += line.text + u"\r\n"_s;
    }
    // Each line ends with CR LF whatever it had when read, and the whole text is encoded to code
    // page 932.
    return sjis::encode(text);
}

bool ProfileFile::save(const QString &path, QString *error) const
{
    QString reason;
    if (!saveFileAtomically(path, toBytes(), &reason)) {
        if (error)
            *error = u"設定ファイルを書き込めません。\n%1"_s.arg(reason);
        return false;
    }
    return true;
}

} // namespace soranowa
