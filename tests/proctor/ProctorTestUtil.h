#pragma once

#include "proctor/Proctoring.h"
#include "support/TestSchool.h"

#include <memory>

namespace soranowa::test {

// A small school for the proctoring tests: staff with grade duties and an open exam.
class ProctorSchool
{
public:
    ProctorSchool() { m_school.classes(3, 3, 2); }

    TestSchool &school() { return m_school; }

    // A member of staff number id serving the grades of duty ("12 ", "  3"...).
    void member(int id, const QString &duty, int kyouka = 1)
    {
        auto t = m_school.teacher(id, QStringLiteral("職員%1").arg(id), kyouka);
        MasterRec rec = m_school.store().master(t.record());
        rec.gradeDuty = duty;
        m_school.store().writeMaster(t.record(), rec);
    }

    // The book on exam `code`, opened as the screen opens it.
    Proctoring &book(int code = 0)
    {
        m_school.store().refreshIndexes();
        if (!m_book) {
            m_book = std::make_unique<Proctoring>(m_school.ctx());
            m_book->RoomOpen();
        }
        if (m_book->KousaCode() != code)
            m_book->ExamOpen(code);
        return *m_book;
    }

private:
    TestSchool m_school;
    std::unique_ptr<Proctoring> m_book;
};

} // namespace soranowa::test
