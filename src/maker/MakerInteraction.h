#pragma once

#include "board/Interaction.h"

#include <QMutex>
#include <QStringList>

namespace soranowa {

// How the maker talks to the user: OK/Cancel questions (Interaction::confirm) and plain
// messages with an OK button. The maker may run on a worker thread; the screen's
// implementation hands both over to the user-interface thread and waits for the answer.
class MakerInteraction : public Interaction
{
public:
    // A message box with an OK button.
    virtual void inform(const Question &message) = 0;
};

// Answers from options, for the command line and the tests: the step confirmations are
// accepted, "続行しますか。" gets continueRuns and the question whether to stop with
// unplaced lessons gets acceptUnplaced. Everything asked or told is kept, in order.
class ScriptedAnswers : public MakerInteraction
{
public:
    bool confirmSteps = true;
    bool continueRuns = false;
    bool acceptUnplaced = true;

    bool confirm(const Question &question) override;
    void inform(const Question &message) override;

    // Every text asked or told since the last take, in order.
    QStringList takeMessages();
    QStringList messages() const;

private:
    mutable QMutex m_mutex;
    QStringList m_messages;
};

} // namespace soranowa
