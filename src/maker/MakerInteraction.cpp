/*
 * Implements ScriptedAnswers. confirm and inform each append the text to a mutex-guarded list, and
 * confirm then chooses its answer by matching the question text.
 */
#include "maker/MakerInteraction.h"

#include "maker/MakerTexts.h"

namespace soranowa {

bool ScriptedAnswers::confirm(const Question &question)
{
    {
        QMutexLocker lock(&m_mutex);
        m_messages.append(question.text);
    }
    // The continue question is matched exactly and the accept-unplaced question by its ending; any
    // other text is answered as a step confirmation.
    if (question.text == MakerTexts::ContinueQuestion())
        return continueRuns;
    if (question.text.endsWith(MakerTexts::AcceptQuestionTail()))
        return acceptUnplaced;
    return confirmSteps;
}

void ScriptedAnswers::inform(const Question &message)
{
    QMutexLocker lock(&m_mutex);
    m_messages.append(message.text);
}

QStringList ScriptedAnswers::takeMessages()
{
    QMutexLocker lock(&m_mutex);
    // The list is returned and emptied under one lock.
    return std::exchange(m_messages, {});
}

QStringList ScriptedAnswers::messages() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

} // namespace soranowa
