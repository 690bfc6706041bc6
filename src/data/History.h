#pragma once

#include "data/Transaction.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The finished actions of a data folder, kept on disk in its folder "変更履歴" so that they
// survive a restart: what each action was and the whole content of every file it changed,
// before and after. Undo puts the before content back, redo the after content; both are
// actions of their own on the one write road. The newest 200 actions are kept, within 50 MB.
namespace soranowa {

struct FileImages
{
    QString path; // relative to the data folder where it lies inside it
    bool existedBefore = false;
    QByteArray before;
    bool existsAfter = false;
    QByteArray after;
};

struct HistoryEntry
{
    int number = 0;
    int previous = 0; // the action before it on the history's line, 0 none
    ActionInfo action;
    QStringList files;
    qint64 storedBytes = 0;
    bool applied = true; // false: undone, can be redone

    // "2026-12-14 10:12  授業の交換: …  (時間割表, 管理者)"
    QString summary() const;
};

class History
{
public:
    static QString folderName(); // "変更履歴"
    static constexpr int kMostActions = 200;
    static constexpr qint64 kMostBytes = 50LL * 1024 * 1024;

    explicit History(QString dataDir);

    // Adds a finished action; called by the transaction that did it, once it has finished.
    bool record(const ActionInfo &action, const std::vector<FileImages> &files, QString *error);
    // Drops what the line no longer reaches and what is beyond the bounds.
    void prune();

    // The actions on the line, newest first: undone ones (which redo takes back) before the
    // applied ones.
    std::vector<HistoryEntry> entries() const;
    std::optional<HistoryEntry> nextUndo() const;
    std::optional<HistoryEntry> nextRedo() const;

    // Takes back the newest applied action. Refused, naming the file, when a file it changed
    // has been changed since by something the history does not know.
    bool undo(QString *done, QString *error);
    bool redo(QString *done, QString *error);
    // Undoes until the action numbered `number` is the newest applied one (0: before every
    // action kept); stops at the first refusal.
    bool undoTo(int number, QStringList *done, QString *error);

    QString dataDir() const { return m_dataDir; }

private:
    struct State
    {
        int current = 0; // the newest applied action
        int top = 0;     // the newest action on the line
        int last = 0;    // the highest number ever given
    };
    State readState() const;
    // journalled: as part of the action under way (an undo, a redo); otherwise beside it.
    bool writeState(const State &state, bool journalled, QString *error);
    QString folder() const;
    QString entryPath(int number) const;
    std::optional<HistoryEntry> readEntry(int number) const;
    bool readImages(int number, std::vector<FileImages> *files) const;
    std::vector<HistoryEntry> line(const State &state) const;
    bool apply(const HistoryEntry &entry, bool forward, QString *error);

    QString m_dataDir;
};

} // namespace soranowa
