/*
 * Edits the name and the kind of an existing form sheet: 5 is the screen form and 4 the printed
 * one. Opening shows both, and OK writes them through the study's sheet list.
 */
#include "dialogs/study/insertion/NewFormDialog.h"

#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "study/Study.h"

namespace {

constexpr int NewFormPrintedId = 3;
constexpr int NewFormScreenId = 4;
constexpr int NewFormNameId = 5;

} // namespace

NewFormDialog::NewFormDialog(Study& study, Sheet& sheet) : Dialog("IDD_STUDY_NEWFORM"), study(study), sheet(sheet) {}

bool NewFormDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    // Any kind other than 5 shows as printed, and OK then sets it to 4.
    CheckRadio(NewFormPrintedId, NewFormScreenId, sheet.kind == 5 ? NewFormScreenId : NewFormPrintedId);
    if (study.sheets)
        SetItemText(NewFormNameId, study.sheets->GetName(&sheet));
    return true;
}

void NewFormDialog::OnOK()
{
    const int kind = IsItemChecked(NewFormScreenId) ? 5 : 4;
    String name = GetItemText(NewFormNameId);
    name.Trim();
    if (study.sheets)
    {
        if (sheet.kind != kind)
            study.sheets->SetKind(sheet, kind);
        // SetUniqueName is reached through SheetList, hence the cast. A name left blank after
        // trimming keeps the current one.
        if (auto* list = dynamic_cast<SheetList*>(study.sheets.get()); list != nullptr && !name.IsEmpty())
            list->SetUniqueName(&sheet, name);
    }
    EndDialog(platform::IDOK);
}
