#pragma once

#include <cadical.hpp>

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <vector>

namespace soranowa::completion {

// Every hard rule of the week as a satisfiability problem. Each clause may carry a guard
// literal: with the guard assumed the rule holds; the guards that take part in a proof of
// unsatisfiability name the culprits.
class Encoder
{
public:
    explicit Encoder(CaDiCaL::Solver &solver) : m_solver(solver) {}

    int newVar() { return ++m_vars; }

    // Clauses are gathered first and handed over at once: a solver told its variables in
    // advance does not grow its tables one variable at a time.
    void clause(std::initializer_list<int> lits, int guard = 0)
    {
        m_clauses.insert(m_clauses.end(), lits);
        if (guard)
            m_clauses.push_back(-guard);
        m_clauses.push_back(0);
    }
    void clause(const std::vector<int> &lits, int guard = 0)
    {
        m_clauses.insert(m_clauses.end(), lits.begin(), lits.end());
        if (guard)
            m_clauses.push_back(-guard);
        m_clauses.push_back(0);
    }
    // Hands the clauses to the solver; false when `abort` ends it first (the solver then holds
    // part of them and is of no further use). Handing them over is most of the time a search
    // takes to set up: a search that has lost its race stops here.
    bool flush(CaDiCaL::Terminator *abort = nullptr);

    // At most k of lits are true (sequential counter); a literal listed twice counts twice.
    void atMost(const std::vector<int> &lits, int k, int guard = 0);
    void atLeast(const std::vector<int> &lits, int k, int guard = 0);
    void exactly(const std::vector<int> &lits, int k, int guard = 0);

private:
    void counter(const std::vector<int> &lits, int k, bool atMostToo, int guard);

    CaDiCaL::Solver &m_solver;
    int m_vars = 0;
    // A deque: the clauses of a large school run to millions of literals, and a vector would
    // copy them each time it grows.
    std::deque<int> m_clauses;
};

} // namespace soranowa::completion
