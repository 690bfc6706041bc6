#pragma once

#include "cli/Command.h"

#include <optional>

namespace soranowa::cli {

// The integer value of --name within [low, high]. Missing: fallback, or, without one, an
// error. Prints a Japanese message naming the option and returns nullopt when unusable.
std::optional<int> intOption(const Invocation &inv, const QString &name, int low, int high,
                             std::optional<int> fallback = std::nullopt);

} // namespace soranowa::cli
