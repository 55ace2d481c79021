/*
 * Drives the chart page of characteristics tables. Loading takes the single card and the chart
 * position from the objects, applying writes the position back, and both leave the other options
 * to ResultsGraphicPage. The chart tick sits on another page of the same sheet, so it is requested
 * and read through CardQuestionsPage::Of on the owner.
 */
#include "dialogs/objects/results/CharacteristicsGraphicPage.h"

#include "dialogs/objects/cards/CardQuestionsPage.h"
#include "objects/Object.h"
#include "platform/win/WinConstants.h"

namespace {

constexpr int CharacteristicsPositionProperty = 60;

} // namespace

CharacteristicsGraphicPage::CharacteristicsGraphicPage(ObjectProperties& owner, bool linked)
    : ResultsGraphicPage(owner, "IDD_OBJPAGE_CHARGRAPHIC", linked)
{
    GetOptions().ShowMultipleSeries(false);
}

void CharacteristicsGraphicPage::TickChartBox()
{
    // Without a content page in the sheet there is nothing to tick, and the request is dropped.
    if (CardQuestionsPage* content = CardQuestionsPage::Of(GetOwner(), KindCharacteristics))
        content->RequestTick(CharacteristicsContentPage::ChartId);
}

Variant CharacteristicsGraphicPage::ReadChartBox() const
{
    const CardQuestionsPage* content = CardQuestionsPage::Of(GetOwner(), KindCharacteristics);
    return content != nullptr ? content->ReadTick(CharacteristicsContentPage::ChartId) : Variant();
}

void CharacteristicsGraphicPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    SetSingleCard(SingleObject(kind, defaultStyle, selectionOnly));
    BeginUpdate();
    SetRadioIndex(BesideId, BelowId, ReadProperty(kind, CharacteristicsPositionProperty, defaultStyle, selectionOnly));
    EndUpdate();
    ResultsGraphicPage::LoadFromObjects(kind, defaultStyle, selectionOnly);
}

bool CharacteristicsGraphicPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    WriteProperty(kind, CharacteristicsPositionProperty, GetRadioIndex(BesideId, BelowId), defaultStyle, selectionOnly);
    return ResultsGraphicPage::ApplyToObjects(kind, defaultStyle, selectionOnly);
}

void CharacteristicsGraphicPage::Refresh()
{
    ResultsGraphicPage::Refresh();
    // Comes after the base refresh so that the hiding has the last word.
    ShowItem(FilledId, false);
}

bool CharacteristicsGraphicPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // BN_CLICKED is 0, the code a menu command carries too, so the control handle is what tells a
    // real button click.
    if (control != nullptr && !IsUpdating() && code == platform::BN_CLICKED && static_cast<int>(id) == MapId)
    {
        RequestCardOptions();
        return true;
    }
    return ResultsGraphicPage::OnCommand(id, code, control);
}
