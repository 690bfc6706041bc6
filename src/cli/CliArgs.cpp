/*
 * Reads an integer option value for the commands, checks it against an inclusive range and prints
 * a Japanese message when the value is missing or unusable.
 */
#include "cli/CliArgs.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {

std::optional<int> intOption(const Invocation &inv, const QString &name, int low, int high,
                             std::optional<int> fallback)
{
    const QString text = inv.option(name);
    // A fallback is returned as it is, without being checked against the range.
    if (text.isEmpty()) {
        if (fallback)
            return fallback;
        inv.err << u"--%1 を指定してください (%2..%3)。\n"_s.arg(name).arg(low).arg(high);
        return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    // For example, --rule 7 with the range 0..4, or --rule x, prints the message and gives
    // nullopt.
    if (!ok || value < low || value > high) {
        inv.err << u"--%1 の値 \"%2\" が正しくありません (%3..%4)。\n"_s.arg(name, text)
                       .arg(low)
                       .arg(high);
        return std::nullopt;
    }
    return value;
}

} // namespace soranowa::cli
