#pragma once

#include "ui/window/DialogBases.h"

#include <vector>

class Question;
class Sheet;
class Study;

// "Sélectionner des variables": the survey's questions of the ticked types,
// optionally only those with few non-responses under the sheet's samples
// (the study's without a sheet). The criteria last for the run.
class SelectVariableTypesDialog : public Dialog
{
public:
    struct Criteria
    {
        bool closed = true;
        bool scales = true;
        bool numbers = true;
        bool texts = false;
        bool fewMissing = false;
        double threshold = 100;
    };

    SelectVariableTypesDialog(Study& study, Sheet* sheet);

    static Criteria& StoredCriteria();
    // Whether the criteria's types take a question of these type bits.
    static bool TypeIsTicked(const Criteria& criteria, unsigned typeBits);
    // The share of non-responses in percent; 100 without any weight.
    static double MissingPercent(double missingWeight, double totalWeight);

    // The selected questions, read after OK.
    const std::vector<Question*>& GetSelection() const { return selection; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    // False when the user stopped the counting.
    bool Select(const Criteria& criteria);

    Study& study;
    Sheet* sheet;
    std::vector<Question*> selection;
};
