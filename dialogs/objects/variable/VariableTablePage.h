#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "study/profiles/Profile.h"
#include "ui/controls/SelectColor.h"

class ResultsFormatsDialog;
class ResultsNumbersDialog;
class VariableObject;

// "Tableau" of variable cards: totals, sort order, truncation, cumulation,
// cell contents, bar colouring, importance, confidence interval and the
// reference column; for a single card its reference data and profile and
// its conditional formats. "Décimales..." edits the number formats of the
// whole scope.
class VariableTablePage : public ObjectPage
{
public:
    enum Control : int
    {
        TotalsId = 3,
        TotalsPlaceId = 4,
        SortId = 5,
        SortOrderId = 6,
        TruncateId = 7,
        TruncateCountId = 8,
        CumulateId = 9,
        PercentBaseId = 10,
        CountsId = 11,
        PercentsId = 12,
        ColourId = 13,
        ColourPickerId = 14,
        ImportanceId = 15,
        IntervalId = 16,
        LevelId = 17,
        ReferenceId = 18,
        ReferenceKindId = 19,
        ReferencePercentId = 20,
        DataLabelId = 21,
        DataId = 22,
        DataHintId = 23,
        ProfileLabelId = 24,
        ProfileNameId = 25,
        ProfileDescriptionId = 26,
        ProfileButtonId = 27,
        FormatsId = 28,
        DecimalsId = 29,
    };
    // The reference entries "Profil d'observations", "Données externes" and
    // "Données complémentaires" (the value stored is the entry plus 1).
    static constexpr int ProfileReference = 2;
    static constexpr int ExternalReference = 3;
    static constexpr int ComplementReference = 4;
    static constexpr int FormatsTimer = 1;

    explicit VariableTablePage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    // The levels offered ("99,9%" ...); a stored level that is not among them
    // takes the last one's place.
    static std::vector<String> OfferedLevels();
    // Set by the view's conditional-formatting command: the next table page
    // made opens the conditional formats by itself, once.
    static bool& OpenFormatsRequest();
    SelectColor& GetColourPicker() { return colour; }
    const Profile& GetReferenceProfile() const { return profile; }

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    // The modal runs of the two dialogs (tests drive them).
    virtual int RunFormats(ResultsFormatsDialog& dialog);
    virtual int RunNumbers(ResultsNumbersDialog& dialog);
    // Selects the stored confidence level, or none when the cards disagree.
    void ShowLevel(const Variant& level) const;

private:
    void Refresh() const;
    void ShowProfile();
    void EditFormats();
    void EditNumbers();

    SelectColor colour;
    Profile profile;
    VariableObject* single = nullptr;
};
