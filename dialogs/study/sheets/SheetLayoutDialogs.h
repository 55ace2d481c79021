#pragma once

#include "shell/view/commands/ViewLayoutDialogs.h"
#include "ui/window/DialogBases.h"

class Setup;

// "Mise en forme automatique": the colourings and marks of a graph or tree
// sheet, stored in the sheet at OK, every object then laid out again.
class SheetFormatDialog : public Dialog
{
public:
    explicit SheetFormatDialog(Sheet& sheet);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void EnableCombos();

    Sheet& sheet;
};

// "Grouper des variables proches": group cards made of the variables that
// the drawn relations link, in the whole graph, among or from the selected
// variables, or among the explanatory variables of one card.
class SheetGroupDialog : public Dialog
{
public:
    SheetGroupDialog(Sheet& sheet, Object* preset);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void EnableCard();

    Sheet& sheet;
    Object* preset;
};

// "Insérer / Supprimer une page": a page, a space or a page break inserted
// at a vertical position, or the empty pages removed.
class SheetInsertDialog : public Dialog
{
public:
    SheetInsertDialog(Sheet& sheet, int y);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void EnableChoice();

    Sheet& sheet;
    int y;
};

class StudyViewLayoutDialogs : public ViewLayoutDialogs
{
public:
    explicit StudyViewLayoutDialogs(Setup& setup) : setup(setup) {}
    bool RunAutoFormat(Sheet& sheet) override;
    bool RunGroupClose(Sheet& sheet, Object* preset) override;
    bool RunInsertPage(Sheet& sheet, int y) override;
    bool RunScale(Sheet& sheet) override;
    bool AskPlace(Sheet& sheet, int& frame, bool& selectedOnly) override;
    bool AskOrganise(Sheet& sheet, Object*& pivot, bool& selectedOnly) override;
    bool RunRelationStudy(Sheet& sheet, Object* card) override;

private:
    Setup& setup;
};
