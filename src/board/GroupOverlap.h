#pragma once

#include "data/Records.h"

#include <cstddef>

namespace soranowa {

// How two lesson groups may meet in one period: the slot rules and the maker's occupancy
// answer the same question with these.

// The group takes the class with this number in its grade.
inline bool takesPart(const TenkaiRec &group, int classNumber)
{
    return classNumber >= 0 && classNumber < static_cast<int>(group.classFlags.size()) &&
           group.classFlags[classNumber] == 1;
}

// Both groups take one class (of the same grade, which the caller checks).
inline bool shareAClass(const TenkaiRec &a, const TenkaiRec &b)
{
    for (std::size_t c = 0; c < a.classFlags.size(); ++c) {
        if (a.classFlags[c] == 1 && b.classFlags[c] == 1)
            return true;
    }
    return false;
}

// Both groups need one special room or one teacher.
inline bool shareRoomOrTeacher(const TenkaiRec &a, const TenkaiRec &b)
{
    for (std::size_t k = 0; k < a.room.size(); ++k) {
        for (std::size_t l = 0; l < b.room.size(); ++l) {
            if (a.room[k] > 0 && a.room[k] == b.room[l])
                return true;
            if (a.teacher[k] > 0 && a.teacher[k] == b.teacher[l])
                return true;
        }
    }
    return false;
}

} // namespace soranowa
