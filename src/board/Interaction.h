#pragma once

#include <QString>
#include <QStringList>

namespace soranowa {

// A question an engine asks the user. The screen shows it as a message box; the command
// line and the tests answer it from their options.
struct Question
{
    enum class Icon
    {
        Information,
        Question,
        Exclamation,
        Critical
    };

    QString text;
    QString title; // empty: the program's name
    Icon icon = Icon::Information;
    bool okIsDefault = false; // destructive or forcing questions preselect Cancel
};

class Interaction
{
public:
    virtual ~Interaction() = default;
    // An OK/Cancel question; true for OK.
    virtual bool confirm(const Question &question) = 0;
};

// Answers every question the same way and remembers what was asked.
class FixedAnswer : public Interaction
{
public:
    explicit FixedAnswer(bool ok) : m_ok(ok) {}
    bool confirm(const Question &question) override
    {
        m_asked.append(question.text);
        return m_ok;
    }
    const QStringList &asked() const { return m_asked; }

private:
    bool m_ok;
    QStringList m_asked;
};

} // namespace soranowa
