#pragma once

#include "dialogs/objects/ObjectPage.h"

// "Tests" of group cards: colouring the significant cells, the
// significance test and the commentary. A change ticks "Valeurs" on
// "Contenu".
class GroupValuesPage : public ObjectPage
{
public:
    enum Control : int
    {
        ColourSignificantId = 3,
        OptionsId = 4,
        TestId = 5,
        CommentId = 6,
        MoreOptionsId = 7,
    };

    explicit GroupValuesPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
};

// "Tableau" of characteristics cards: what characterises, the threshold,
// the minimum count, the maximum number of rows and the cells' contents.
class CharacteristicsTablePage : public ObjectPage
{
public:
    enum Control : int
    {
        MostCitedId = 3,
        MostSpecificId = 4,
        ThresholdId = 6,
        OverRepresentedId = 7,
        SignId = 8,
        MinimumId = 9,
        MinimumCountId = 10,
        MaximumId = 11,
        MaximumCountId = 12,
        CountsId = 13,
        PercentsId = 14,
        PValuesId = 15,
        SeparateId = 16,
    };

    explicit CharacteristicsTablePage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    void Refresh() const;
};
