#pragma once

#include "objects/results/formats/ResultsFormat.h"
#include "ui/controls/SelectColor.h"
#include "ui/window/DialogBases.h"

class DC;
class ResultsObject;
class Study;

// "Mise en forme conditionnelle": the highlighting rules of one result card
// and its description, edited on a copy; OK gives the copy to the card,
// Cancel leaves the card as it was.
class ResultsFormatsDialog : public Dialog
{
public:
    static constexpr const char* TemplateName = "IDD_RESULTS_FORMATS";
    enum Control : int
    {
        ListId = 3,
        AddId = 4,
        RemoveId = 5,
        DescriptionLabelId = 6,
        DescriptionId = 7,
        ModeId = 9,
        SignificantId = 10,
        ThresholdsId = 11,
        CountLabelId = 12,
        CountId = 13,
        ScopeId = 14,
        MinimumOnId = 15,
        MinimumId = 16,
        MaximumOnId = 17,
        MaximumId = 18,
        ConditionLabelId = 19,
        ConditionId = 20,
        ConditionButtonId = 21,
        FillKindId = 24,
        FillColourId = 25,
        PictogramId = 26,
        PictogramButtonId = 27,
        TextColourOnId = 29,
        TextColourId = 30,
        FontOnId = 31,
        FontButtonId = 32,
        PreviewId = 34,
        FirstApplyId = 36,
        LastApplyId = 41,
    };
    // The look of a new rule: one greatest value over the whole table, in
    // blue on light yellow, on its cell.
    static constexpr int NewFillColour = 0xC0FFFF;
    static constexpr int NewTextColour = 0xFF0000;

    // The study (or none) finds pictograms and opens the thresholds' options.
    ResultsFormatsDialog(ResultsObject& card, Study* study);

    const ResultsFormats& GetWorkingFormats() const { return working; }
    ResultsFormat* GetCurrent() const { return current; }
    SelectColor& GetFillPicker() { return fillPicker; }
    SelectColor& GetTextPicker() { return textPicker; }
    // The two sample cells of the current rule ("14" and "3.14") in the area.
    void PaintPreview(DC& dc, const platform::Rect& area) const;

protected:
    bool OnInitDialog() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void OnOK() override;

private:
    void FillList(int select);
    void ShowSelected();
    void ShowMode() const;
    void ShowBounds() const;
    void ReadBound(int check, int edit, double& bound) const;
    void ApplyFillKind();
    void ApplyTextColour();
    void ApplyFont();
    void ReadApply();
    void AddRule();
    void RemoveRule();
    void EditFont();
    // "..." of the condition: the formula dialog on a card cell's variables.
    void EditCondition();
    void ChoosePictogram();
    void RepaintPreview() const;
    bool OnRuleCommand(int id, unsigned code);

    ResultsObject& card;
    Study* study;
    ResultsFormats working;
    ResultsFormat* current = nullptr;
    SelectColor fillPicker;
    SelectColor textPicker;
    bool descriptionChanged = false;
};
