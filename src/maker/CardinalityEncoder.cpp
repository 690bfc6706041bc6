#include "maker/CardinalityEncoder.h"

#include <utility>

namespace soranowa::completion {

bool Encoder::flush(CaDiCaL::Terminator *abort)
{
    m_solver.reserve(m_vars);
    constexpr std::size_t kBetweenChecks = 1 << 14;
    std::size_t i = 0;
    // Taken from the front, the clauses free their memory as the solver's grows: the two do
    // not add up to the peak of a search.
    while (!m_clauses.empty()) {
        if (abort && i++ % kBetweenChecks == 0 && abort->terminate())
            return false;
        m_solver.add(m_clauses.front());
        m_clauses.pop_front();
    }
    m_clauses.shrink_to_fit();
    return true;
}

void Encoder::atMost(const std::vector<int> &lits, int k, int guard)
{
    const int n = static_cast<int>(lits.size());
    if (k >= n)
        return;
    if (k <= 0) {
        for (int l : lits)
            clause({-l}, guard);
        return;
    }
    if (k == 1 && n <= 6) {
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                clause({-lits[i], -lits[j]}, guard);
        return;
    }
    // s(i, j): at least j+1 of the first i+1 literals are true. The variables are numbered
    // row by row, i first.
    const int first = m_vars + 1;
    m_vars += (n - 1) * k;
    auto s = [first, k](int i, int j) { return first + i * k + j; };
    clause({-lits[0], s(0, 0)}, guard);
    for (int j = 1; j < k; ++j)
        clause({-s(0, j)}, guard);
    for (int i = 1; i < n - 1; ++i) {
        clause({-lits[i], s(i, 0)}, guard);
        clause({-s(i - 1, 0), s(i, 0)}, guard);
        for (int j = 1; j < k; ++j) {
            clause({-lits[i], -s(i - 1, j - 1), s(i, j)}, guard);
            clause({-s(i - 1, j), s(i, j)}, guard);
        }
        clause({-lits[i], -s(i - 1, k - 1)}, guard);
    }
    clause({-lits[n - 1], -s(n - 2, k - 1)}, guard);
}

void Encoder::atLeast(const std::vector<int> &lits, int k, int guard)
{
    if (k <= 0)
        return;
    if (k == 1)
        clause(lits, guard);
    else if (k > static_cast<int>(lits.size()))
        clause(std::vector<int>{}, guard);
    else
        counter(lits, k, false, guard);
}

void Encoder::exactly(const std::vector<int> &lits, int k, int guard)
{
    if (k <= 1 || k >= static_cast<int>(lits.size())) {
        atMost(lits, k, guard);
        atLeast(lits, k, guard);
    } else {
        counter(lits, k, true, guard);
    }
}

// At least k of lits true, and with atMostToo at most k, by a sequential counter that
// counts both ways: r[i][j] is true exactly when at least j+1 of lits[0..i] are. Its size
// grows with n * k, where an at-least rule written as at-most of the negations grows
// with n * (n - k).
void Encoder::counter(const std::vector<int> &lits, int k, bool atMostToo, int guard)
{
    const int n = static_cast<int>(lits.size());
    std::vector<int> prev(k, 0), cur(k, 0);
    for (int i = 0; i < n; ++i) {
        if (atMostToo && i >= k)
            clause({-lits[i], -prev[k - 1]}, guard);
        for (int j = 0; j < k && j <= i; ++j) {
            const int r = newVar();
            cur[j] = r;
            if (j == 0)
                clause({-lits[i], r}, guard);
            else
                clause({-lits[i], -prev[j - 1], r}, guard);
            if (j < i) {
                clause({-prev[j], r}, guard);
                clause({-r, lits[i], prev[j]}, guard);
            } else {
                clause({-r, lits[i]}, guard);
            }
            if (j > 0)
                clause({-r, prev[j - 1]}, guard);
        }
        std::swap(prev, cur);
    }
    clause({prev[k - 1]}, guard);
}

} // namespace soranowa::completion
