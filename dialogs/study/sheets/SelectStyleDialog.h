#pragma once

#include "shell/view/commands/ViewStyleDialogs.h"
#include "ui/draw/Font.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Sheet;

// "Appliquer un style": the program's styles of the sheet's kind, the
// description of the chosen one, and whether the sheet's objects are placed
// again (or, on graph sheets, the graph organised), remembered for the run.
class SelectStyleDialog : public Dialog
{
public:
    explicit SelectStyleDialog(Sheet& sheet);

    // The chosen style; null when none (OK then ends as Cancel).
    Sheet* GetStyle() const { return chosen; }
    static bool& RememberedPlace();
    static bool& RememberedOrganise();

    // The index among the kind's styles of the one named as the sheet's
    // style; else 1 with two styles or more, 0 otherwise (-1 for none).
    static int CurrentStyleIndex(const Sheet& sheet);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnStyleChosen();

    Sheet& sheet;
    std::vector<Sheet*> styles;
    Sheet* chosen = nullptr;
    ::Font boldFont{String("MS Sans Serif"), 8, 1};
};

// The style dialogs the view's commands open.
class StudyViewStyleDialogs : public ViewStyleDialogs
{
public:
    Sheet* AskStyle(Sheet& sheet, bool& place, bool& organise) override;
    void DefineStyles(Sheet& sheet) override;
};
