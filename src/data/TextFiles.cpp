/*
 * Reads and writes small comma-separated Shift-JIS text files: club names from BUKATSU in the
 * program folder, and exam room names from 教室名.DAT in the data folder. Both readers pass the
 * decoded text through splitQuotedFields, which flattens all lines into one field list. When a
 * file is missing or unreadable, they return empty or generated names instead. ExamRoomNamesWrite
 * writes the room names in a form that this parser reads back slot for slot.
 */
#include "data/TextFiles.h"

#include "data/SafeFile.h"
#include "data/Sjis.h"
#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

// Quotes only switch quoting and are dropped, so commas and line ends inside them stay in the
// field, and "" adds nothing. A line end closes a started field, a blank line adds none, and CR LF
// counts once: "A",B CRLF CRLF C gives A, B, C, while the trailing comma in A, adds an empty
// field.
QStringList splitQuotedFields(const QString &text)
{
    QStringList fields;
    QString current;
    bool quoted = false;
    bool pending = false; // a field has started on this line
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"')
                quoted = false;
            else
                current += c;
            continue;
        }
        if (c == u'"') {
            quoted = true;
            pending = true;
        } else if (c == u',') {
            fields << current;
            current.clear();
            pending = true;
        } else if (c == u'\n' || c == u'\r') {
            if (pending || !current.isEmpty())
                fields << current;
            current.clear();
            pending = false;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            current += c;
            pending = true;
        }
    }
    if (pending || !current.isEmpty())
        fields << current;
    return fields;
}

QStringList BukatsuRead(const QString &progDir)
{
    // Index 0 stays unused so that club n sits at n. A missing file or a failed read returns all
    // empty names, and fields beyond kClubCount are ignored.
    QStringList clubs(kClubCount + 1);
    const QString path = joinPath(progDir, u"BUKATSU"_s);
    QByteArray bytes;
    if (!FileExists(path) || readFileLimited(path, kTextFileLimit, &bytes) != ReadResult::Ok)
        return clubs;
    const QStringList fields = splitQuotedFields(sjis::decode(bytes));
    for (int i = 0; i < kClubCount && i < fields.size(); ++i)
        clubs[i + 1] = CleanStr(fields[i]);
    return clubs;
}

std::array<QString, 61> ExamRoomNamesRead(const QString &dataDir, const SystemSettings &s)
{
    std::array<QString, 61> names;
    const QString path = joinPath(dataDir, u"教室名.DAT"_s);
    QByteArray bytes;
    if (FileExists(path) && readFileLimited(path, kTextFileLimit, &bytes) == ReadResult::Ok) {
        const QStringList fields = splitQuotedFields(sjis::decode(bytes));
        // With fewer than 60 fields, the later rooms stay empty; a file that exists and reads is
        // used as it is, with no generated names.
        for (int i = 1; i <= 60 && i <= fields.size(); ++i)
            names[i] = fields[i - 1];
        return names;
    }
    // Without a file, slots 1..60 are three grades of 20: slot 23 is grade 2, class 3, and is
    // named only when that grade has at least 3 classes.
    for (int i = 1; i <= 60; ++i) {
        const int grade = (i - 1) / 20 + 1;
        const int cls = (i - 1) % 20 + 1;
        if (cls <= s.ClassCount[grade])
            names[i] = QString::number(grade) + u'-' + RightByte(QString::number(cls), 2);
    }
    return names;
}

bool ExamRoomNamesWrite(const QString &dataDir, const std::array<QString, 61> &names,
                        QString *error)
{
    QString text;
    for (int i = 1; i <= 60; ++i) {
        QString name = names[i];
        name.remove(u'"'); // a quote would end the field early
        // Each name is quoted on its own CRLF line, so an empty name still reads back as an empty
        // field and every room keeps its slot.
        text += u'"' + name + u"\"\r\n"_s;
    }
    return saveFileAtomically(joinPath(dataDir, u"教室名.DAT"_s), sjis::encode(text), error);
}

} // namespace soranowa
