/*
 * Runs the options sheet modally and, after OK, spreads the new settings. The requested page id
 * picks one of two families of pages; its index in that family is the page the sheet opens on. The
 * pages store their own values as they are applied, so publishing and refreshing wait until the
 * sheet has closed.
 */
#include "shell/options/SetupProperties.h"

#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/options/SetupGeneralPages.h"
#include "shell/options/SetupStatisticsPages.h"
#include "shell/settings/Setup.h"
#include "study/Study.h"
#include "ui/texts/StringID.h"

#include <algorithm>
#include <array>

bool SetupProperties::OnInitDialog()
{
    const bool result = PropSheet::OnInitDialog();
    // The options take effect on OK only.
    (void)platform::ShowWindow(GetItem(platform::ID_APPLY_NOW).GetHandle(), platform::SW_HIDE);
    return result;
}

namespace
{

// The order must match the pages handed to SetupRunSheet, since the index found here is the start
// page: 33148 gives 2, the directories page.
constexpr std::array<int, 4> SetupGeneralPageIds = {33151, 33153, 33148, 33149};
constexpr std::array<int, 3> SetupStatisticsPageIds = {33154, 33152, 33150};

template <std::size_t N> int SetupPageIndex(const std::array<int, N>& ids, int pageId)
{
    const auto found = std::find(ids.begin(), ids.end(), pageId);
    return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

bool SetupRunSheet(const String& title, int start, const std::vector<PropPage*>& pages)
{
    SetupProperties sheet(title.GetText(), start);
    for (PropPage* page : pages)
        sheet.AddPage(page);
    return sheet.DoModal(nullptr) == platform::IDOK;
}

} // namespace

bool ShowSetupProperties(Setup& setup, Study* study, int pageId)
{
    bool accepted = false;
    if (const int general = SetupPageIndex(SetupGeneralPageIds, pageId); general >= 0)
    {
        // The sheet receives plain pointers, so the pages live in this block until DoModal has
        // returned.
        SetupNumbersPage numbers(setup, study);
        SetupTextPage text(setup);
        SetupDirectoriesPage directories(setup);
        SetupDisplayPage display(setup);
        accepted = SetupRunSheet(StringID(34333), general, {&numbers, &text, &directories, &display});
    }
    else if (const int statistics = SetupPageIndex(SetupStatisticsPageIds, pageId); statistics >= 0)
    {
        SetupThresholdsPage thresholds(setup, study);
        SetupStrictPage strict(setup, study);
        SetupMainItemsPage mainItems(setup, study);
        accepted = SetupRunSheet(StringID(34578), statistics, {&thresholds, &strict, &mainItems});
    }
    else
        return false;
    if (!accepted)
        return false;
    // Every study takes the settings again: decimals, thresholds, rules.
    setup.PublishSettings();
    // Comes after PublishSettings, so that the studies refresh from the published values.
    GetStudies().RefreshAll();
    return true;
}
