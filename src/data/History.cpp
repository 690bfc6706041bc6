/*
 * Keeps each finished action as a numbered file "NNNNNN.act" in the history folder and tracks the
 * line of actions in "state.txt" as three numbers: current, top and last. Each entry holds the
 * action's description, the paths it touched and the compressed before and after content of those
 * files. It also holds the number of the action that was current when it was recorded, so line()
 * walks back from top through these links. record appends an entry and makes it both current and
 * top. undo and redo go through apply, which first checks that the files still hold what the entry
 * expects, then rewrites them and the state inside one Transaction.
 */
#include "data/History.h"

#include "data/SafeFile.h"
#include "data/Settings.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

constexpr quint32 kEntryMagic = 0x534E4831; // "SNH1"
// Upper bound given to readFileLimited when reading an entry's images or a data file for
// comparison.
constexpr qint64 kEntryLimit = 128LL * 1024 * 1024;

QString stateFileName()
{
    return u"state.txt"_s;
}

// A history file replaced whole by way of a file beside it, with no wait for the disk.
bool writeBeside(const QString &path, const QByteArray &bytes, QString *error)
{
    // The old file is removed before the rename because QFile::rename does not replace an existing
    // target; on any failure the temporary file is deleted and the message names the target path.
    const QString temporary = path + u".new"_s;
    QFile file(temporary);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (written && (!QFile::exists(path) || QFile::remove(path)) && QFile::rename(temporary, path))
        return true;
    QFile::remove(temporary);
    if (error)
        *error = u"変更履歴 %1 を書き込めません。"_s.arg(QDir::toNativeSeparators(path));
    return false;
}

// "000012.act" gives 12; a name without the suffix, a stem that is not a number, or a number of
// zero or below gives 0, which no entry uses.
int numberOf(const QString &fileName)
{
    if (!fileName.endsWith(u".act"_s))
        return 0;
    bool ok = false;
    const int n = fileName.chopped(4).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QString absoluteOf(const QString &dataDir, const QString &stored)
{
    return QDir::isAbsolutePath(stored) ? stored : QDir::cleanPath(dataDir + stored);
}

} // namespace

QString HistoryEntry::summary() const
{
    QString who = action.origin;
    if (!action.role.isEmpty())
        who += (who.isEmpty() ? QString() : u", "_s) + action.role;
    return u"%1  %2%3"_s.arg(action.when.toString(u"yyyy-MM-dd HH:mm:ss"_s),
                             action.description.isEmpty() ? u"(名前のない操作)"_s
                                                          : action.description,
                             who.isEmpty() ? QString() : u"  ("_s + who + u')');
}

QString History::folderName()
{
    return u"変更履歴"_s;
}

History::History(QString dataDir) : m_dataDir(withTrailingSlash(std::move(dataDir))) {}

QString History::folder() const
{
    return m_dataDir + folderName() + u'/';
}

QString History::entryPath(int number) const
{
    // Zero-padded to six digits: 12 gives "000012.act".
    return folder() + u"%1.act"_s.arg(number, 6, 10, QLatin1Char('0'));
}

History::State History::readState() const
{
    QByteArray bytes;
    State state;
    // A missing or unreadable state file gives all zeros: nothing applied and nothing on the line.
    if (readFileLimited(folder() + stateFileName(), 4096, &bytes) != ReadResult::Ok)
        return state;
    for (const QString &line : QString::fromUtf8(bytes).split(u'\n')) {
        if (line.startsWith(u"current="_s))
            state.current = line.mid(8).toInt();
        else if (line.startsWith(u"top="_s))
            state.top = line.mid(4).toInt();
        else if (line.startsWith(u"last="_s))
            state.last = line.mid(5).toInt();
    }
    return state;
}

bool History::writeState(const State &state, bool journalled, QString *error)
{
    // last is never written below top, so a number once given stays counted when an undo or redo
    // rewrites the state.
    const QByteArray text = u"current=%1\ntop=%2\nlast=%3\n"_s.arg(state.current)
                                .arg(state.top)
                                .arg(std::max(state.last, state.top))
                                .toUtf8();
    const QString path = folder() + stateFileName();
    return journalled ? saveFileAtomically(path, text, error) : writeBeside(path, text, error);
}

bool History::record(const ActionInfo &action, const std::vector<FileImages> &files, QString *error)
{
    if (!QDir().mkpath(folder())) {
        *error = u"変更履歴のフォルダ %1 を作れません。"_s.arg(QDir::toNativeSeparators(folder()));
        return false;
    }
    State state = readState();
    // Numbers are never used twice, also not those of undone actions a new one dropped.
    int number = std::max(state.top, state.last);
    if (number == 0) {
        for (const QString &name : QDir(folder()).entryList({u"*.act"_s}, QDir::Files))
            number = std::max(number, numberOf(name));
    }
    ++number;

    QByteArray images;
    {
        QDataStream s(&images, QIODevice::WriteOnly);
        // For each file, in order: path, whether it existed before, before bytes, whether it
        // exists after, after bytes; readImages reads them back in this order.
        s << quint32(files.size());
        for (const FileImages &f : files)
            s << f.path << f.existedBefore << f.before << f.existsAfter << f.after;
    }
    QStringList names;
    for (const FileImages &f : files)
        names << f.path;
    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        // previous is the current action at the time of recording, which links the new entry into
        // the line.
        s << kEntryMagic << qint32(number) << qint32(state.current) << action.description
          << action.origin << action.role << action.program
          << action.when.toString(Qt::ISODateWithMs) << names << qCompress(images, 1);
    }
    // Written after the action has finished, beside the journal's road: a crash before it
    // loses only the chance to undo that action (an undo of an earlier one then finds the
    // files changed since and refuses).
    if (!writeBeside(entryPath(number), bytes, error))
        return false;
    // current, top and last all become the new number, so any undone actions fall off the line and
    // can no longer be redone.
    return writeState({number, number, number}, false, error);
}

std::optional<HistoryEntry> History::readEntry(int number) const
{
    QFile file(entryPath(number));
    if (number <= 0 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream s(&file);
    quint32 magic = 0;
    qint32 n = 0;
    qint32 previous = 0;
    HistoryEntry e;
    QString when;
    // Only the header and the path list are read, not the compressed images, which keeps a walk
    // along the line cheap.
    s >> magic >> n >> previous >> e.action.description >> e.action.origin >> e.action.role >>
        e.action.program >> when >> e.files;
    // A number inside the file that differs from the one in its name makes the entry unreadable,
    // and any walk that reaches it stops there.
    if (s.status() != QDataStream::Ok || magic != kEntryMagic || n != number)
        return std::nullopt;
    e.number = n;
    e.previous = previous;
    e.action.when = QDateTime::fromString(when, Qt::ISODateWithMs);
    e.storedBytes = file.size();
    return e;
}

bool History::readImages(int number, std::vector<FileImages> *files) const
{
    QByteArray bytes;
    if (readFileLimited(entryPath(number), kEntryLimit, &bytes) != ReadResult::Ok)
        return false;
    QDataStream s(bytes);
    quint32 magic = 0;
    qint32 n = 0;
    qint32 previous = 0;
    QString text;
    QStringList names;
    QByteArray compressed;
    s >> magic >> n >> previous >> text >> text >> text >> text >> text >> names >> compressed;
    if (s.status() != QDataStream::Ok || magic != kEntryMagic)
        return false;
    const QByteArray images = qUncompress(compressed);
    QDataStream in(images);
    quint32 count = 0;
    in >> count;
    files->clear();
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        FileImages f;
        in >> f.path >> f.existedBefore >> f.before >> f.existsAfter >> f.after;
        files->push_back(std::move(f));
    }
    // A stream that ends early leaves fewer files than the stored count, so the read fails.
    return in.status() == QDataStream::Ok && files->size() == count;
}

std::vector<HistoryEntry> History::line(const State &state) const
{
    std::vector<HistoryEntry> result;
    // Entries met before reaching current are undone. Example: top 5, current 3, links 5→4→3→1
    // mark 5 and 4 undone and 3 and 1 applied. The walk stops after 10000 entries or at the first
    // unreadable one.
    bool applied = state.current == state.top;
    for (int n = state.top; n > 0 && result.size() < 10000;) {
        auto e = readEntry(n);
        if (!e)
            break;
        if (n == state.current)
            applied = true;
        e->applied = applied;
        n = e->previous;
        result.push_back(std::move(*e));
    }
    if (state.current == 0) {
        for (HistoryEntry &e : result)
            e.applied = false;
    }
    return result;
}

std::vector<HistoryEntry> History::entries() const
{
    return line(readState());
}

std::optional<HistoryEntry> History::nextUndo() const
{
    const State state = readState();
    if (state.current <= 0)
        return std::nullopt;
    auto e = readEntry(state.current);
    if (e)
        e->applied = true;
    return e;
}

std::optional<HistoryEntry> History::nextRedo() const
{
    const State state = readState();
    std::optional<HistoryEntry> next;
    // The line runs newest first, so the last undone entry before the first applied one is the
    // action right after current. With top 5 and current 3, that is 4.
    for (const HistoryEntry &e : line(state)) {
        if (e.applied)
            break;
        next = e;
    }
    return next;
}

void History::prune()
{
    // Cheap while within the bounds: the walk along the line reads every entry. Entries a new
    // action left off the line (undone ones) wait until then.
    qint64 stored = 0;
    const QFileInfoList files = QDir(folder()).entryInfoList({u"*.act"_s}, QDir::Files);
    for (const QFileInfo &f : files)
        stored += f.size();
    // Some slack past the bounds, so that the walk is not made at every action once full.
    if (files.size() <= kMostActions + 20 && stored <= kMostBytes + kMostBytes / 10)
        return;
    const State state = readState();
    const std::vector<HistoryEntry> kept = line(state);
    QSet<int> keep;
    qint64 bytes = 0;
    for (const HistoryEntry &e : kept) {
        bytes += e.storedBytes;
        // The newest entry is kept even when it alone passes the byte bound; after it, entries are
        // kept until 200 are kept or the running total passes 50 MB.
        if (!keep.isEmpty() && (keep.size() >= kMostActions || bytes > kMostBytes))
            break;
        keep.insert(e.number);
    }
    const QDir dir(folder());
    for (const QString &name : dir.entryList({u"*.act"_s}, QDir::Files)) {
        // Every .act file outside the kept part of the line is deleted, including the undone
        // actions that record left off the line.
        if (!keep.contains(numberOf(name)))
            QFile::remove(dir.filePath(name));
    }
}

bool History::apply(const HistoryEntry &entry, bool forward, QString *error)
{
    std::vector<FileImages> files;
    if (!readImages(entry.number, &files)) {
        *error = u"変更履歴の %1 番を読めません。"_s.arg(entry.number);
        return false;
    }
    const QString verb = forward ? u"やり直し"_s : u"元に戻す"_s;
    // Only what this action left may be replaced: a file changed since by something the
    // history does not know keeps that change, and the step is refused.
    for (const FileImages &f : files) {
        const QString path = absoluteOf(m_dataDir, f.path);
        // Undo expects each file to match its after state and redo its before state; a read
        // failure refuses the step, and a missing file matches only an image that records no file.
        const bool expectExists = forward ? f.existedBefore : f.existsAfter;
        const QByteArray &expected = forward ? f.before : f.after;
        QByteArray now;
        const ReadResult read = readFileLimited(path, kEntryLimit, &now);
        const bool exists = read == ReadResult::Ok;
        if (read == ReadResult::Failed || exists != expectExists || (exists && now != expected)) {
            *error = u"「%1」のあとで %2 が別に変更されているため、%3ことができません。"_s.arg(
                entry.action.description, f.path, forward ? u"やり直す"_s : u"元に戻す"_s);
            return false;
        }
    }
    Transaction tx(u"%1: %2"_s.arg(verb, entry.action.description), u"変更履歴"_s);
    tx.keepOutOfHistory();
    for (const FileImages &f : files) {
        const QString path = absoluteOf(m_dataDir, f.path);
        if (!Transaction::replaceFileContent(path, forward ? f.existsAfter : f.existedBefore,
                                             forward ? f.after : f.before, error))
            return false;
    }
    State state = readState();
    // top is left unchanged, so the actions that were undone stay on the line and can be redone.
    state.current = forward ? entry.number : entry.previous;
    if (!writeState(state, true, error))
        return false;
    return tx.commit(error);
}

bool History::undo(QString *done, QString *error)
{
    const auto entry = nextUndo();
    if (!entry) {
        *error = u"元に戻せる操作がありません。"_s;
        return false;
    }
    if (!apply(*entry, false, error))
        return false;
    if (done)
        *done = entry->action.description;
    return true;
}

bool History::redo(QString *done, QString *error)
{
    const auto entry = nextRedo();
    if (!entry) {
        *error = u"やり直せる操作がありません。"_s;
        return false;
    }
    if (!apply(*entry, true, error))
        return false;
    if (done)
        *done = entry->action.description;
    return true;
}

bool History::undoTo(int number, QStringList *done, QString *error)
{
    const std::vector<HistoryEntry> all = entries();
    // The only valid targets are 0 and an applied action on the line; the loop then undoes one
    // action at a time until current equals the target.
    const bool known = number == 0 || std::any_of(all.begin(), all.end(), [&](const auto &e) {
                           return e.number == number && e.applied;
                       });
    if (!known) {
        *error = u"変更履歴に %1 番の (元に戻していない) 操作はありません。"_s.arg(number);
        return false;
    }
    while (readState().current != number) {
        // If current names an entry that was pruned, nextUndo finds nothing and the loop ends with
        // success.
        if (number == 0 && !nextUndo())
            break; // the oldest actions kept go back no further
        QString what;
        if (!undo(&what, error))
            return false;
        if (done)
            *done << what;
    }
    return true;
}

} // namespace soranowa
