#pragma once

#include <QList>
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

// A pick from a short list of texts, such as a popup menu of candidates.
struct Choice
{
    QString title;
    QStringList options;
};

class Interaction
{
public:
    virtual ~Interaction() = default;
    // An OK/Cancel question; true for OK.
    virtual bool confirm(const Question &question) = 0;
    // The index of the chosen option, or -1 when the user chose none.
    virtual int choose(const Choice &choice)
    {
        Q_UNUSED(choice);
        return -1;
    }
};

// Answers every question the same way and remembers what was asked.
class FixedAnswer : public Interaction
{
public:
    explicit FixedAnswer(bool ok, int choice = -1) : m_ok(ok), m_choice(choice) {}
    bool confirm(const Question &question) override
    {
        m_asked.append(question.text);
        return m_ok;
    }
    int choose(const Choice &choice) override
    {
        m_offered.append(choice.options);
        return m_choice < choice.options.size() ? m_choice : -1;
    }
    const QStringList &asked() const { return m_asked; }
    // The options of every choice offered, in order.
    const QList<QStringList> &offered() const { return m_offered; }

private:
    bool m_ok;
    int m_choice;
    QStringList m_asked;
    QList<QStringList> m_offered;
};

} // namespace soranowa
