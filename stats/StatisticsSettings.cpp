/*
 * Keeps one process-wide settings object, built with the default separators on first use, which
 * callers read by reference and replace as a whole.
 */
#include "stats/StatisticsSettings.h"

namespace
{
// Tab, CR, LF, blank and the punctuation of windows-1252.
const unsigned char DefaultWordSeparators[] = {
    '\t', '\r', '\n', ' ', ';', '"', '\'', '-', '=', '+', ',', '/', '(', ')', '{', '}', '[', ']', '<', '>',
    '.', '?', 0xBF, '!', ':', '~', '&', '#', '%', '^', 0xA7, '@', '~', 0x96, '`', 0x92, 0xBB, 0xAB, 0x85};

StatisticsSettings& Current()
{
    static StatisticsSettings settings;
    return settings;
}
} // namespace

// The separator table has no terminating zero, so its length comes from sizeof.
StatisticsSettings::StatisticsSettings()
    : wordSeparators(String::FromBytes(reinterpret_cast<const char*>(DefaultWordSeparators),
                                       static_cast<int>(sizeof DefaultWordSeparators))),
      answerSeparators("\t\r\n;")
{
}

const StatisticsSettings& GetStatisticsSettings()
{
    return Current();
}

void SetStatisticsSettings(const StatisticsSettings& settings)
{
    // Assigns into the same object, so references handed out earlier see the new values.
    Current() = settings;
}
