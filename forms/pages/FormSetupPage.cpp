/*
 * Shows and stores a form's name, its use on paper or screen and its optical reading settings. The
 * display rules form a chain: the use governs all controls from the scanner box on, the scanner
 * box those after it, and the codes box the identification and numbering controls. Each rule shows
 * or hides a whole range and, when it shows it, runs the inner rules again, since these may have
 * to hide or disable part of it. OnInitDialog fills the controls before starting the chain.
 * OnApply reads the controls whether they are visible or not.
 */
#include "forms/pages/FormSetupPage.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "forms/pages/FormPageServices.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/texts/StringID.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

namespace {

// The rules walk through ranges of these numbers, including unnamed ones such as 6, 8 and 20, so
// renumbering a control can move it under another rule.
enum SetupControl
{
    SetupNameEdit = 3,
    SetupUseList = 4,
    SetupScannerCheck = 5,
    SetupMarginsCheck = 7,
    SetupLeftEdit = 9,
    SetupTopEdit = 11,
    SetupRightEdit = 13,
    SetupBottomEdit = 15,
    SetupCodesCheck = 17,
    SetupIdentificationCheck = 18,
    SetupIdentificationList = 19,
    SetupNumberingCheck = 21,
    SetupNumberEdit = 22,
};

} // namespace

FormSetupPage::FormSetupPage(Sheet& sheet) : FormPage(platform::MAKEINTRESOURCE(33095), sheet)
{
    MapControl(SetupUseList, platform::CBN_SELCHANGE, [this] {
        SetModified(true);
        OnKindRule();
    });
    MapCommand(SetupScannerCheck, [this] { OnScannerRule(); });
    MapCommand(SetupMarginsCheck, [this] { OnMarginsRule(); });
    MapCommand(SetupCodesCheck, [this] { OnCodesRule(); });
    MapCommand(SetupIdentificationCheck, [this] { OnIdentificationRule(); });
    MapCommand(SetupNumberingCheck, [this] { OnNumberingRule(); });
}

bool FormSetupPage::OnInitDialog()
{
    FormPage::OnInitDialog();
    SetItemText(SetupNameEdit, sheet.GetNameText());
    (void)platform::SendMessage(GetItem(SetupNameEdit).GetHandle(), platform::EM_SETSEL, 0, -1);
    Strings uses;
    uses.Add(InterfaceText("Papier").GetText());
    uses.Add(InterfaceText("Ecran").GetText());
    FillComboBox(GetItem(SetupUseList).GetHandle(), uses);
    // Any kind other than 5 appears as "Papier", and applying the page then stores 4.
    SetComboSelection(SetupUseList, sheet.kind == 5 ? 1 : 0);
    CheckItem(SetupScannerCheck, sheet.scanner);
    const platform::Rect& margins = sheet.scannerMargins;
    // There is no separate flag for margins: four zeros mean none, so one non-zero side is enough
    // to tick the box.
    CheckItem(SetupMarginsCheck, margins.left != 0 || margins.top != 0 || margins.right != 0 || margins.bottom != 0);
    SetItemText(SetupLeftEdit, FormatLength(margins.left));
    SetItemText(SetupTopEdit, FormatLength(margins.top));
    SetItemText(SetupRightEdit, FormatLength(margins.right));
    SetItemText(SetupBottomEdit, FormatLength(margins.bottom));
    CheckItem(SetupCodesCheck, sheet.scannerCodes);
    CheckItem(SetupIdentificationCheck, !sheet.scannerVariable.IsEmpty());
    Strings identifications;
    identifications.Add(InterfaceText("Numéro").GetText());
    // Item 0, "Numéro", is also the fallback when the stored name matches no numeric question.
    int shown = 0;
    const bool numbered = Service<FormPageSettings>::Get().UsesNumberedNames();
    if (Survey* survey = sheet.GetSurvey())
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
        {
            Question* question = survey->GetQuestion(i);
            if (question->GetType() != TypeNumeric)
                continue;
            numericQuestions.push_back(question);
            identifications.Add(question->GetName(numbered).GetText());
            // The size after the insertion is the question's place in the list, because "Numéro"
            // comes before the questions: the first one gives 1. The comparison uses the plain
            // name, as OnApply stores it, and not the name shown with its number.
            if (question->GetName().Equals(sheet.scannerVariable, false))
                shown = static_cast<int>(numericQuestions.size());
        }
    FillComboBox(GetItem(SetupIdentificationList).GetHandle(), identifications);
    SetComboSelection(SetupIdentificationList, shown);
    // Starts unticked, so the form number changes only when the user asks for it.
    CheckItem(SetupNumberingCheck, false);
    SetItemText(SetupNumberEdit, IntegerText(sheet.GetScannerFormNumber()));
    FocusItem(SetupNameEdit);
    OnKindRule();
    // False tells the dialog that the focus has already been set, here on the name.
    return false;
}

void FormSetupPage::OnKindRule()
{
    const bool paper = GetComboSelection(SetupUseList) == 0;
    for (int id = SetupScannerCheck; id <= SetupNumberEdit; ++id)
        ShowItem(id, paper);
    if (paper)
        OnScannerRule();
}

void FormSetupPage::OnScannerRule()
{
    const bool scanner = IsItemChecked(SetupScannerCheck);
    // Starts at 6, just after the scanner box, which must stay visible so that it can be ticked
    // again.
    for (int id = 6; id <= SetupNumberEdit; ++id)
        ShowItem(id, scanner);
    if (scanner)
    {
        OnMarginsRule();
        OnCodesRule();
    }
}

// Margins are only enabled or disabled and stay visible, unlike the ranges of the scanner and
// codes rules.
void FormSetupPage::OnMarginsRule()
{
    const bool margins = IsItemChecked(SetupMarginsCheck);
    for (int id = 8; id <= SetupBottomEdit; ++id)
        EnableItem(id, margins);
}

void FormSetupPage::OnCodesRule()
{
    const bool codes = IsItemChecked(SetupCodesCheck);
    // The range begins after the codes box itself and brings back both inner groups, whose enabled
    // state is then set again.
    for (int id = SetupIdentificationCheck; id <= SetupNumberEdit; ++id)
        ShowItem(id, codes);
    if (codes)
    {
        OnIdentificationRule();
        OnNumberingRule();
    }
}

void FormSetupPage::OnIdentificationRule() { EnableItem(SetupIdentificationList, IsItemChecked(SetupIdentificationCheck)); }

void FormSetupPage::OnNumberingRule() { EnableItem(SetupNumberEdit, IsItemChecked(SetupNumberingCheck)); }

bool FormSetupPage::OnApply()
{
    Study* study = GetStudy();
    // The cast gives null when the study has no sheets or they are of another type; the name is
    // then written straight into the sheet.
    if (auto* list = study ? dynamic_cast<SheetList*>(study->sheets.get()) : nullptr)
        list->SetUniqueName(&sheet, GetItemText(SetupNameEdit));
    else
        SetLanguageText(sheet.names, GetItemText(SetupNameEdit));
    sheet.kind = GetComboSelection(SetupUseList) == 1 ? 5 : 4;
    sheet.scanner = IsItemChecked(SetupScannerCheck);
    if (IsItemChecked(SetupMarginsCheck))
        sheet.scannerMargins = platform::Rect{ParseLength(GetItemText(SetupLeftEdit)), ParseLength(GetItemText(SetupTopEdit)),
                                              ParseLength(GetItemText(SetupRightEdit)),
                                              ParseLength(GetItemText(SetupBottomEdit))};
    else
        sheet.scannerMargins = platform::Rect{0, 0, 0, 0};
    sheet.scannerCodes = IsItemChecked(SetupCodesCheck);
    // An empty text means no identification, "#" the item "Numéro", and anything else is a
    // question's name. Item 3 takes numericQuestions[2], as item 0 is not a question.
    sheet.scannerVariable.Clear();
    if (IsItemChecked(SetupIdentificationCheck))
    {
        sheet.scannerVariable = "#";
        const int chosen = GetComboSelection(SetupIdentificationList);
        if (chosen >= 1 && chosen <= static_cast<int>(numericQuestions.size()))
            sheet.scannerVariable = numericQuestions[static_cast<std::size_t>(chosen - 1)]->GetName();
    }
    // The number goes both to this sheet and to the settings as the last one used; unticked, both
    // keep their values.
    if (IsItemChecked(SetupNumberingCheck))
    {
        const int number = ReadFormPageNumber(GetItemText(SetupNumberEdit));
        sheet.scannerId = number;
        Service<SheetSettings>::Get().SetLastFormNumber(number);
    }
    sheet.MarkObjectsForLayout();
    return FormPage::OnApply();
}

// The hints are drawn in blue.
platform::LRESULT FormSetupPage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // Windows colours hold blue in the high byte, so 0xFF0000 is blue and not red.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {6, 16, 20}, 0xFF0000);
    return FormPage::WindowProc(message, wParam, lParam);
}
