/*
 * Holds the one set of barometer options, reads and writes it in the ini file, and applies the
 * layout commands. The options are loaded on first need through EnsureBarometerOptionsLoaded, and
 * other code then reads them through Barometer(). Loading and saving depend on the same order of
 * numbers within each key.
 */
#include "analysis/analyses/charts/BarometerOptions.h"

#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/tabulation/ResultTable.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace quorin
{

namespace
{

constexpr const char* Section = "BAROMETRE";

// Stops at the first piece that is not a number; an empty text gives an empty list.
std::vector<int> ReadNumbers(const std::string& text)
{
    std::istringstream in(text);
    std::vector<int> values;
    int v = 0;
    while (in >> v)
        values.push_back(v);
    return values;
}

// Each value the line holds, in its place; the others keep their values.
void Assign(const std::vector<int>& values, std::initializer_list<int*> targets)
{
    std::size_t k = 0;
    for (int* target : targets)
    {
        if (k >= values.size())
            return;
        *target = values[k++];
    }
}

std::string Join(std::initializer_list<int> values)
{
    std::string text;
    for (int v : values)
        text += (text.empty() ? "" : " ") + std::to_string(v);
    return text;
}

bool& BarometerOptionsLoaded()
{
    static bool loaded = false;
    return loaded;
}

} // namespace

// Returns the shared object itself, so a change made through it shows at the next drawing.
BarometerOptions& Barometer()
{
    static BarometerOptions options;
    return options;
}

// With no ini path yet the flag stays unset, and a later call tries again.
void EnsureBarometerOptionsLoaded()
{
    if (!BarometerOptionsLoaded() && !QuorinIni().empty())
        LoadBarometerOptions(QuorinIni());
}

void LoadBarometerOptions(const std::string& iniPath)
{
    // Set by a direct load too, so a later Ensure call does not read the file over changed
    // options.
    BarometerOptionsLoaded() = true;
    BarometerOptions& o = Barometer();
    o.indexLabel = ReadIniString(Section, "INDICE", "indice", iniPath);
    o.left = ReadIniString(Section, "GAUCHE", "1", iniPath);
    o.right = ReadIniString(Section, "DROITE", "3;4", iniPath);
    o.separate = ReadIniString(Section, "NSP", "0", iniPath);
    o.ignored = ReadIniString(Section, "IGN", "", iniPath);
    // Without the key, the older reading gave full labels (any second value set them): "1 1 2 0" keeps that while a
    // stored second value is read in its place.
    const std::vector<int> options = ReadNumbers(ReadIniString(Section, "OPTIONS", "1 1 2 0", iniPath));
    Assign(options, {&o.lighten, &o.fullLabel, &o.valuesShown, &o.hatching, &o.numbersAreCategories, &o.showDifference,
                     &o.leftMinusRight});
    const std::vector<int> joined = ReadNumbers(ReadIniString(Section, "OPTIONSACCOLES", "", iniPath));
    Assign(joined, {&o.distributionVariable, &o.distribution, &o.ignoreNonResponses, &o.separatorLines, &o.omitWholeLine,
                    &o.lineTotals, &o.numbering});
    // Five numbers in OPTIONS lack the last two options, which are then taken from places 8 and 9
    // of the other key: "3 1 0 1 0 0 1 1 0" sets showDifference to 1 and leftMinusRight to 0.
    if (options.size() == 5 && joined.size() >= 8)
    {
        std::vector<int> rest(joined.begin() + 7, joined.end());
        Assign(rest, {&o.showDifference, &o.leftMinusRight});
    }
}

// The numbers must keep the order of the target lists in LoadBarometerOptions. The difference
// options go into both keys, and as OPTIONS gets seven numbers, a reload takes them from there.
void SaveBarometerOptions(const std::string& iniPath)
{
    const BarometerOptions& o = Barometer();
    (void)WriteIniString(Section, "OPTIONSACCOLES",
                         Join({o.distributionVariable, o.distribution, o.ignoreNonResponses, o.separatorLines, o.omitWholeLine,
                               o.lineTotals, o.numbering, o.showDifference, o.leftMinusRight})
                             .c_str(),
                         iniPath);
    (void)WriteIniString(Section, "OPTIONS",
                         Join({o.lighten, o.fullLabel, o.valuesShown, o.hatching, o.numbersAreCategories, o.showDifference,
                               o.leftMinusRight})
                             .c_str(),
                         iniPath);
    (void)WriteIniString(Section, "GAUCHE", o.left.c_str(), iniPath);
    (void)WriteIniString(Section, "DROITE", o.right.c_str(), iniPath);
    (void)WriteIniString(Section, "NSP", o.separate.c_str(), iniPath);
    (void)WriteIniString(Section, "IGN", o.ignored.c_str(), iniPath);
    (void)WriteIniString(Section, "INDICE", o.indexLabel.c_str(), iniPath);
}

// Changes the options in memory and the table's widths without saving or redrawing. It returns 1
// for an unknown command as well.
int AdjustBarometerLayout(ResultTable& t, int command, bool small)
{
    EnsureBarometerOptionsLoaded();
    const int step = small ? 1 : 5;
    std::int32_t* widths[] = {&t.Profile[6], &t.BarWidth2()};
    switch (command)
    {
    // Switches between counts and shares; hidden values (0) become counts.
    case 1: Barometer().valuesShown = Barometer().valuesShown == 1 ? 2 : 1; break;
    case 2:
        for (std::int32_t* w : widths)
            if (*w > 20)
                *w = std::max(20, *w - step);
        break;
    case 3:
        for (std::int32_t* w : widths)
            *w += step;
        break;
    default: break;
    }
    return 1;
}

} // namespace quorin
