#pragma once

#include <string>

// The options of the barometer chart (which categories go to the left bar,
// the right bar, the separate column or nowhere, and how the chart looks),
// process-wide, kept in the settings file's section "BAROMETRE".
namespace quorin
{

struct ResultTable;

struct BarometerOptions
{
    std::string left = "1";
    std::string right = "3;4";
    std::string separate = "0";
    std::string ignored;
    std::string indexLabel = "indice";
    int numbersAreCategories = 1;
    int valuesShown = 2; // 0 none, 1 counts, 2 percentages
    int lighten = 2;     // 0 none, 1 the left bar, 2 the right bar
    int hatching = 1;
    int fullLabel = 0;
    int showDifference = 1;
    int leftMinusRight = 1;
    int distribution = 1;
    int distributionVariable = 0;
    int ignoreNonResponses = 1;
    int separatorLines = 1;
    int omitWholeLine = 1;
    int lineTotals = 0;
    int numbering = 1;
};

BarometerOptions& Barometer();

// "OPTIONS" holds lighten, full label, values shown, hatching, numbers are
// categories, show difference and left minus right; "OPTIONSACCOLES" the
// distribution variable, distribution, ignore non-responses, separator
// lines, omit whole line, line totals, numbering, show difference and left
// minus right. Each value is read in its own place, reading stops at the
// first missing one; a five-value "OPTIONS" of older files takes the last
// two from "OPTIONSACCOLES".
void LoadBarometerOptions(const std::string& iniPath);
void SaveBarometerOptions(const std::string& iniPath);
// The program's settings are read after its start-up installs the charts:
// the options are read from its settings file the first time a chart needs
// them (nothing while no settings file is known, or once they were loaded).
void EnsureBarometerOptionsLoaded();

// The layout keys of barometers and profile bars: 1 switches counts and
// percentages, 2 narrows the title zone and the bars zone by the step (1
// small, else 5) each down to 20, 3 widens both. Returns 1.
int AdjustBarometerLayout(ResultTable& t, int command, bool small);

} // namespace quorin
