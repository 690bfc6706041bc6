#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The one road every write of a data file takes. One user action or one command is one
// transaction: before the first byte of a file changes, its whole previous content goes to a
// rollback journal in the data folder ("soranowa.journal") and is flushed; commit records the
// action in the history and removes the journal. A folder opened with a journal left behind
// (a crash, a kill) is put back to before that action first. A write that fails dooms the
// whole action: every file it touched gets its previous content back.
namespace soranowa {

// What an action was, for the journal, the history and the messages about them.
struct ActionInfo
{
    QString description; // in words: "授業の交換: 2-4 古典 月1 ⇄ 中島 月2"
    QString origin;      // the screen or command that did it
    QString role;        // 管理者 / 一般ユーザー / コマンド
    QString program;
    QDateTime when;
};

class Transaction
{
public:
    // Starts an action, or joins the one already under way (its description then names the
    // action only when the outer one has none).
    explicit Transaction(const QString &description = {}, const QString &origin = {});
    // Rolls the action back unless it was committed.
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Finishes the action: false, with every file as before, when a write of it failed or the
    // history could not be written. A joined transaction only reports how the action stands.
    bool commit(QString *error = nullptr);
    // Puts back every file the action has changed so far.
    void rollback();
    // A write of the action failed: it can only be rolled back.
    bool failed() const;
    QString failure() const;
    // Names the action in words once the details are known.
    void describe(const QString &description);
    // Undo and redo are actions too, but they move along the history instead of adding to it.
    void keepOutOfHistory();
    // A file the program makes for itself (a year's calendar) is journalled like any other,
    // but its making is no action of the user's to list or undo.
    static void leaveOutOfHistory(const QString &path);

    // The folder whose journal and history this process writes, set by the writer that holds
    // its lock. Its files take the road, and so do those directly in programDir (the settings
    // and password files); others, and every file while no folder is attached, are written as
    // they stand.
    static void attachFolder(const QString &dataDir, const QString &programDir = {});
    // The folder's writer or reader has closed it.
    static void detachFolder(const QString &dataDir);
    static QString attachedFolder();
    // A folder opened for reading only: every write under it is refused.
    static void setReadOnlyFolder(const QString &dataDir, const QString &reason);
    // Whether a write of path would be refused as the folder is open for reading only.
    static bool isReadOnly(const QString &path);
    // Who acts, for the history: the program and the role logged in.
    static void setActor(const QString &program, const QString &role);
    // Where an action that names no origin was taken: the desktop program names the window in
    // front. Asked on the main thread only.
    static void setOriginProvider(std::function<QString()> provider);

    // Why the action under way can no longer succeed (a write of it failed); empty otherwise.
    // Long work stops early on it.
    static QString currentFailure();

    static QString journalFileName(); // "soranowa.journal"
    static bool hasJournal(const QString &dataDir);

    // What the rollback of an unfinished action put back.
    struct Recovery
    {
        ActionInfo action;
        QStringList files;
        QString error; // the rollback could not be finished (the journal stays for next time)
        // "前回の操作「…」(2026-12-14 10:12、soranowa-cli) は終わらなかったため、…"
        QString message() const;
    };
    // Rolls back the unfinished action of dataDir's journal, when there is one. The caller
    // holds the folder's lock.
    static std::optional<Recovery> recoverFolder(const QString &dataDir);

    // Replaces a file's whole content within the current action (an undo, a redo), in place so
    // that programs holding the file open see it, and tells open record files to read it again.
    static bool replaceFileContent(const QString &path, bool exists, const QByteArray &bytes,
                                   QString *error);

private:
    bool m_outermost = false;
    bool m_finished = false;
};

// The file layer's side of the road: a writer of a data file brackets each write with one.
class JournalledWrite
{
public:
    // currentBytes: the file's content as the writer knows it (nullptr: read from disk).
    JournalledWrite(const QString &path, const QByteArray *currentBytes);
    ~JournalledWrite();
    JournalledWrite(const JournalledWrite &) = delete;
    JournalledWrite &operator=(const JournalledWrite &) = delete;

    // False when the write must not happen (the action failed already, the journal could not
    // be written, the folder is read-only); error() says why.
    bool allowed() const { return m_allowed; }
    QString error() const { return m_error; }
    // How the write went. A failed write dooms the action.
    void finish(bool ok, const QString &error = {});

private:
    bool m_allowed = true;
    bool m_implicit = false;
    bool m_finished = false;
    QString m_error;
};

// Open files that keep a copy of their content in memory register here, so that a rollback or
// an undo that changes the file on disk can have them read it again.
namespace OpenFiles {
void add(const void *key, const QString &path, std::function<void()> reload);
void remove(const void *key);
} // namespace OpenFiles

} // namespace soranowa
