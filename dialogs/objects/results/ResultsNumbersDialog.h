#pragma once

#include "core/text/Variant.h"
#include "ui/window/DialogBases.h"

class Sheet;
class Study;

// "Décimales" and "Format des nombres": the decimals of numbers (47) and of
// percentages (48), the thousands separator (49) and, with the second
// template, the custom number pattern (50) of the result cards in a sheet's
// scope. -1 stands for the study's default, so a choice equal to it follows
// later changes of the study; a group the cards disagree on shows nothing
// chosen and writes nothing.
class ResultsNumbersDialog : public Dialog
{
public:
    static constexpr const char* DecimalsTemplate = "IDD_RESULTS_DECIMALS";
    static constexpr const char* NumberFormatTemplate = "IDD_RESULTS_NUMBERFORMAT";
    static constexpr int FirstNumberId = 3;
    static constexpr int LastNumberId = 7;
    static constexpr int SeparatorId = 8;
    static constexpr int FirstPercentId = 9;
    static constexpr int LastPercentId = 12;
    static constexpr int CustomId = 13;
    static constexpr int PatternId = 14;
    static constexpr int HintId = 15;

    // The study's defaults (null: the study defaults of a new study).
    ResultsNumbersDialog(const char* templateName, const Study* study, Sheet& sheet, unsigned kind, bool defaultStyle,
                         bool selectionOnly);

    // The button of a number of decimals, counted from the group's first.
    static int NumberButtonOf(int decimals);
    static int PercentButtonOf(int decimals);

protected:
    bool OnInitDialog() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void OnOK() override;

private:
    bool HasPattern() const { return GetItem(CustomId).GetHandle() != nullptr; }
    Variant Read(int number) const;
    void Write(int number, const Variant& value) const;
    void EnableByPattern() const;
    // The chosen decimals, -1 when they are the default; empty without a choice.
    Variant Chosen(int first, int last, const int* decimals, int fallback) const;

    Sheet& sheet;
    unsigned kind;
    bool defaultStyle;
    bool selectionOnly;
    int defaultDecimals;
    int defaultPercentDecimals;
    int defaultSeparator;
};
