/*
 * Offers the observation and page choices, then turns them into range lists when OK is handled.
 * The radio identifiers are the values of FormPrintChoice's enums, so a checked button is stored
 * there directly.
 */
#include "forms/dialogs/printing/FormPrintDialog.h"

#include "platform/controls/Static.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "survey/Survey.h"

FormPrintDialog::FormPrintDialog(const Sheet& sheet, int current, int page)
    : Dialog(platform::MAKEINTRESOURCE(32818)), sheet(sheet), current(current), page(page)
{
}

bool FormPrintDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    // The member keeps this text for radio 7, while radio 6 reads field 8, which the user may have
    // edited since.
    selection = WriteNumberRuns(ListSelectedObservations(sheet));
    SetItemText(8, selection);
    const int remembered = RememberedPrintObservationChoice();
    CheckRadio(3, 7, current >= 0 && remembered >= 3 && remembered <= 7 ? remembered : 3);
    CheckRadio(10, 12, FormPrintChoice::AllPages);
    // With a single page, the current page and typed page choices are disabled and the choice
    // stays on all pages.
    const bool pages = sheet.GetPageCount() > 1;
    EnableItem(10, pages);
    EnableItem(12, pages);
    // Radio 3 was checked above for this case, so OnOK turns current -1 into (0, 0).
    if (current < 0)
        OnOK();
    return true;
}

void FormPrintDialog::OnOK()
{
    FormPrintChoice choice;
    choice.observations = GetCheckedButton(3, 7);
    if (choice.observations < 0)
        choice.observations = FormPrintChoice::CurrentQuestionnaire;
    choice.pages = GetCheckedButton(10, 12);
    choice.typedObservations = GetItemText(8);
    choice.selection = selection;
    choice.typedPages = GetItemText(13);
    RememberedPrintObservationChoice() = choice.observations;
    const Survey* survey = sheet.GetSurvey();
    // Without a survey the count is 0, so choosing all observations yields no range.
    observationRanges = choice.GetObservationRanges(current, survey ? survey->GetRecordCount() : 0);
    pageRanges = choice.GetPageRanges(page, sheet.GetPageCount());
    EndDialog(platform::IDOK);
}

// The hints on the numbers to type are drawn in blue.
platform::LRESULT FormPrintDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {9, 14}, 0xFF0000);
    return Dialog::WindowProc(message, wParam, lParam);
}
