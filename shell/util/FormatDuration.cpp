/*
 * Writes a duration as a count and a word for its largest non-zero unit, so 7300 seconds gives 2
 * hours and the rest is dropped.
 */
#include "shell/util/FormatDuration.h"

#include "ui/texts/StringID.h"

#include <string>

namespace
{

String CountWithUnit(std::int64_t count, int singular, int plural)
{
    return String(std::to_string(count).c_str()) + " " + StringID(count < 2 ? singular : plural);
}

} // namespace

String FormatDuration(std::int64_t seconds)
{
    if (seconds <= 0)
        return String();
    const std::int64_t days = seconds / 86400;
    const std::int64_t hours = seconds % 86400 / 3600;
    const std::int64_t minutes = seconds % 3600 / 60;
    std::int64_t rest = seconds % 60;
    if (days != 0)
        return CountWithUnit(days, IDS_DAY, IDS_DAYS);
    if (hours != 0)
        return CountWithUnit(hours, IDS_HOUR, IDS_HOURS);
    if (minutes != 0)
        return CountWithUnit(minutes, IDS_MINUTE, IDS_MINUTES);
    // Rounds up to a multiple of 5: 6 gives 5 / 5 * 5 + 5 = 10, 10 stays 10, and 56 to 59 give 60,
    // still counted in seconds.
    if (rest > 5)
        rest = (rest - 1) / 5 * 5 + 5;
    return CountWithUnit(rest, IDS_SECOND, IDS_SECONDS);
}
