#pragma once

#include <QtGlobal>

// A seam for tests: makes chosen writes to data files fail the way a full disk does, part of
// the bytes on disk and an error, so that the handling of failed writes can be exercised
// anywhere, also as root where permissions do not bind. Every writer of data files (record
// writes and whole-file saves) asks it before writing. Off unless a test arms it.
namespace soranowa::WriteFaults {

struct Plan
{
    int failAt = 0;       // the n-th write from arming fails (1-based); 0 = none
    bool sticky = false;  // every write after that one fails too
    qint64 keepBytes = 0; // bytes of a failing write that still reach the disk
    bool crash = false;   // the process ends at that write, before its bytes reach the disk,
                          // as it would when killed
};

void arm(const Plan &plan);
void disarm();
// Arms from the environment of a process run by a test: SORANOWA_FAIL_AT_WRITE=N fails the
// N-th write, SORANOWA_CRASH_AT_WRITE=N ends the process there.
void armFromEnvironment();
// Writes seen since arming.
int writesSeen();

// Called before a write of size bytes: how many of them may be written. Less than size
// means the write fails after that many bytes.
qint64 allowed(qint64 size);

// Arms for the lifetime of the object.
class Scope
{
public:
    explicit Scope(const Plan &plan) { arm(plan); }
    ~Scope() { disarm(); }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
};

} // namespace soranowa::WriteFaults
