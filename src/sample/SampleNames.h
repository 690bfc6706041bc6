#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Word lists of the demo school: names with their readings (full-width katakana), clubs
// and town names. All invented combinations; no real person or school is meant.
namespace soranowa::sample {

using Reading = std::pair<QString, QString>; // written form, reading

const std::vector<Reading> &surnames();
const std::vector<Reading> &maleGivenNames();
const std::vector<Reading> &femaleGivenNames();
const QStringList &clubNames();
const QStringList &townNames();

} // namespace soranowa::sample
