#pragma once

#include "dialogs/study/sheets/SheetAutoDecompose.h"
#include "ui/window/DialogBases.h"

#include <vector>

class NodeObject;
class Question;
class Setup;
class Sheet;

// "Décomposition automatique": a tree node split into two branches by the
// best candidate variable, then one of the new nodes again, for up to five
// levels, either by the most frequent category of each candidate or by the
// categories that over-represent a target category. The candidates are
// listed with their score; selected rows restrict them. Only OK changes the
// sheet.
class SheetAutoDecomposeDialog : public Dialog
{
public:
    SheetAutoDecomposeDialog(Sheet& sheet, NodeObject& node, const Setup& setup);

    enum : int
    {
        CandidatesId = 3,
        ClearId = 4,
        SelectAllId = 5,
        CountId = 6,
        StrataId = 7,
        TargetModeId = 8,
        TargetId = 10,
        CategoryId = 12,
        LevelsId = 13,
    };

    // Remembered for the run: the mode button (7 or 8) and the level count.
    static int& RememberedMode();
    static int& RememberedLevels();

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void OnOK() override;

private:
    int GetMode() const;
    void ApplyMode();
    void ReadTarget();
    void Rebuild();
    void UpdateCount();
    void SelectRows(bool selected);

    Sheet& sheet;
    NodeObject& node;
    const Setup& setup;
    SheetAutoDecomposer decomposer;
    std::vector<SheetAutoDecomposer::Candidate> candidates;
    // The closed questions of the target combo, in its order.
    std::vector<Question*> targets;
    Question* target = nullptr;
    int sortColumn = 1;
};
