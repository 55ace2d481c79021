#pragma once

#include "dialogs/study/insertion/ViewStyleChoice.h"
#include "forms/pages/SheetStylePage.h"
#include "ui/draw/Font.h"

// "Tableau de bord": the variables, style, name and card content of a new
// dashboard. Finish puts a card (or a group card, when the sheet groups) on
// the sheet for each question chosen and places them from the top; built
// automatically, every question but texts and codes is chosen.
class BoardStylePage : public SheetStylePage
{
public:
    // automatic: the construction mode chosen on the page before; first: the
    // wizard's first page (no Back).
    BoardStylePage(Sheet& sheet, const Setup& setup, const bool& automatic, bool first);

    bool OnSetActive() override;
    bool OnWizardFinish() override;

protected:
    bool OnInitDialog() override;

private:
    // What the chosen style leaves on the page: the flags, the content
    // boxes and, in automatic mode, every question chosen.
    void RefreshFromStyle(int styleIndex);
    void OnStyleChosen();
    void OnContent(int id);
    void StoreFlags();
    void OnFormat();
    void OnPlacement();
    void OnPage();

    const bool& automatic;
    bool first;
    ViewStyleChoice styleChoice;
    ::Font commentaryFont{String("MS Sans Serif"), 8, 1};
};
