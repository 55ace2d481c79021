#pragma once

#include "dialogs/study/insertion/InsertPanelDialog.h"

#include "platform/controls/lists/ImageList.h"

// The dialogs that put analyses on a sheet from the survey's questions: each
// adds its cards on OK (the new cards selected, the objects selected before
// staying selected), shows "Sélectionner une variable." and stays open when
// the choice is incomplete, and changes nothing when cancelled.

// "Insérer un tableau croisé": the combo question crossed with each question
// of the list, or all of them in one table.
class InsertGroupXXDialog : public InsertPanelDialog
{
public:
    InsertGroupXXDialog(Sheet& sheet, const Setup& setup);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnSelectionChanged() override;

private:
    void ShowRoles();

    // Initially the combo question is the column variable.
    bool comboInColumn = true;
};

// "Insérer un tableau de moyennes, corrélations": scales and numeric
// questions in one group card, optionally for each category of a question.
class InsertGroupFNDialog : public InsertPanelDialog
{
public:
    InsertGroupFNDialog(Sheet& sheet, const Setup& setup);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void EnableForEach();
};

// "Insérer un tableau de caractéristiques": a pivot question or a list of
// pivot categories characterised by the chosen questions; form 0 shows the
// table, form 1 the chart.
class InsertCharacteristicsDialog : public InsertPanelDialog
{
public:
    InsertCharacteristicsDialog(Sheet& sheet, const Setup& setup, int form);
    ~InsertCharacteristicsDialog() override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ShowPivotMode();
    void FillPivotList(bool numbered);
    // The pivot names of the selected rows of the categories list.
    Strings GetCategoryPivots() const;

    int form;
    // The type icons of the categories list, owned.
    platform::HIMAGELIST pivotImages = nullptr;
};

// "Insérer un groupe de questions": a group of the questionnaire as one
// group card, or as question objects on a form.
class InsertGroupQuorinDialog : public Dialog
{
public:
    explicit InsertGroupQuorinDialog(Sheet& sheet);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    Sheet& sheet;
};
