/*
 * Offers question-type filters in a combo and tests a type against the one picked, the combo's
 * line number serving as index into the two parallel tables.
 */
#include "analysis/tabulation/generalised/TypeFilters.h"

#include "analysis/shell/dialogs/ControlWrappers.h"

#include <iterator>

namespace quorin
{

namespace
{

// Same order as FilterNames. 23 is 1 + 2 + 4 + 16, so it admits types 1, 2, 3 and 5.
constexpr int Filters[] = {AllTypesFilter, 23, 16, 64, 128, 32};
const char* const FilterNames[] = {"Tous les types",
                                   "Variables ferm\xE9"
                                   "es",
                                   "Echelles",
                                   "Codes",
                                   "Dates",
                                   "Textes"};
constexpr int FilterCount = static_cast<int>(std::size(Filters));

} // namespace

bool PassesTypeFilter(int type, int filter)
{
    // The range test keeps the shift within bits 0 to 7.
    return type >= 1 && type <= 8 && (filter & (1 << (type - 1))) != 0;
}

void FillTypeFilterCombo(platform::HWND dialog, int comboId, int filter)
{
    for (int k = 0; k < FilterCount; k++)
    {
        AddComboString(dialog, comboId, FilterNames[k]);
        if (Filters[k] == filter)
            (void)SetComboSelection(dialog, comboId, k);
    }
}

int ReadTypeFilterCombo(platform::HWND dialog, int comboId, int current)
{
    const int k = GetComboSelection(dialog, comboId);
    return k >= 0 && k < FilterCount ? Filters[k] : current;
}

} // namespace quorin
