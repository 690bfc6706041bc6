#pragma once

namespace soranowa::completion {

// Readies the heap of the calling thread for the solvers of the week's searches, which take
// tens of megabytes each and are built afresh several times in a run: blocks that big stay
// in the heap instead of being mapped and unmapped one by one, and the heap of a thread of
// its own is backed by large pages where the system gives them on request. Most of the time
// a search took to set up went into faulting in fresh memory a page at a time. Advice only:
// where the platform has no such means, nothing changes. Call it on each thread before it
// builds a solver.
void prepareSearchMemory();

} // namespace soranowa::completion
