#pragma once

#include "dialogs/study/insertion/InsertPanelDialog.h"

// "Insérer un tableau à plat" (a card per variable on a view) or "Insérer
// des questions" (question objects on a form): the survey's questions to
// choose from and the sheet's part-titles and automatic-grouping options.
// OK adds the chosen questions to the sheet and places them below its
// objects; the questions already on the sheet are kept only when the user
// agrees.
class InsertVariablesDialog : public InsertPanelDialog
{
public:
    InsertVariablesDialog(Sheet& sheet, const Setup& setup, bool questions);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool IsPlaced(const Question& question) const;
};
