#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "study/profiles/Profile.h"
#include "ui/controls/SelectColor.h"

class GroupObject;

// "Tableau" of group cards: totals, sort order and truncation for every
// kind of group, then the options of one kind at a time (nominal, mixed or
// numeric questions); for a single card its reference profile and its
// conditional formats.
class GroupTablePage : public ObjectPage
{
public:
    enum Control : int
    {
        TotalsId = 3,
        TotalsKindId = 4,
        TotalsPlaceId = 5,
        SortId = 6,
        SortOrderId = 7,
        TruncateId = 8,
        TruncateCountId = 9,
        GroupKindId = 10,
        NominalFirstId = 11,
        LayoutId = 12,
        ColumnsId = 13,
        ColumnsLabelId = 14,
        CountsId = 15,
        PercentsId = 16,
        PercentBaseId = 17,
        ColourId = 18,
        ColourPickerId = 19,
        GapId = 20,
        GapKindId = 21,
        MixedFirstId = 22,
        NumericPlaceId = 23,
        ClosedPlaceId = 25,
        MixedStatisticsId = 26, // to 34
        NumericFirstId = 35,    // to 42
        ReferenceId = 43,
        ReferenceKindId = 44,
        ProfileLabelId = 45,
        ProfileNameId = 46,
        ProfileDescriptionId = 47,
        ProfileButtonId = 48,
        FormatsId = 49,
        DecimalsId = 50,
    };
    static constexpr int ProfileReference = 2;

    explicit GroupTablePage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    // The kind of group shown, kept for the whole run of the program.
    static int& KindShown();
    const Profile& GetReferenceProfile() const { return profile; }
    SelectColor& GetColourPicker() { return colour; }

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void Refresh() const;
    void ShowProfile();

    SelectColor colour;
    Profile profile;
    GroupObject* single = nullptr;
};
