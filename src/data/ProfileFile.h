#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace soranowa {

// A settings file in the "[section]" / "key=value" format, code page 932 on disk.
// Lookups of sections and keys ignore case and surrounding blanks; values come back with
// surrounding blanks and one pair of enclosing quotes removed. Setting a key keeps the
// lines around it; a new key goes to the end of its section.
class ProfileFile
{
public:
    // Reads the file; a missing or unreadable file gives an empty profile.
    static ProfileFile load(const QString &path);
    // Reads the file. A missing file gives an empty profile and true; a file that exists but is
    // empty, unreadable or too large gives false with a message: its values are unknown, and
    // taking the defaults for them (the published passwords among them) would be wrong.
    static bool load(const QString &path, ProfileFile *profile, QString *error);
    static ProfileFile parse(const QByteArray &bytes);

    // The value, or nullptr-like empty optional when the key is absent.
    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);

    QByteArray toBytes() const;
    // Writes the whole file atomically. False with a message on failure.
    bool save(const QString &path, QString *error = nullptr) const;

private:
    struct Line
    {
        QString text; // the line as read or built
        QString key;  // empty for section headers, comments and blank lines
        QString value;
    };
    struct Section
    {
        QString name;
        QString header; // the header line, empty for lines before the first section
        std::vector<Line> lines;
    };
    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;

    std::vector<Section> m_sections;
};

} // namespace soranowa
