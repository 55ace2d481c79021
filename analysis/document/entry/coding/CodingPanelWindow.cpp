/*
 * Ties the coding dialog, modal or modeless, to the CodingPanel model. Commands reach
 * OnPanelCommand, which passes the user's choices to the model and shows its error or redraws
 * through RefreshPanelWindow. One CodingWindowData holds the document, model and window of the
 * panel, and the target and flags are in the shared CodingState. The document and the modeless
 * flag must be set before the dialog is created, because its initialisation builds the model from
 * them. Services of the surrounding workshop come in through hooks that may be unset.
 */
#include "analysis/document/entry/coding/CodingPanelWindow.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/entry/coding/CodeListFile.h"
#include "analysis/document/entry/coding/Coding.h"
#include "analysis/document/entry/coding/CodingPanel.h"
#include "analysis/document/entry/coding/CodingPreparation.h"
#include "analysis/document/entry/EntryTexts.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/settings/Settings.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int PanelTitle = 20;
constexpr int SingleList = 6;
constexpr int MultipleList = 7;
constexpr int CheckedCount = 17;
constexpr int ZeroButton = 18;
constexpr int ButtonFrame = 100;
// The three models are template controls that lend their looks: the single and multiple ones give
// the category buttons their window class and style.
constexpr int MultipleModel = 2001;
constexpr int TextSizeModel = 2002;
constexpr int SingleModel = 2003;
constexpr int NumberEdit = 8;
constexpr int SecondEdit = 5;
constexpr int CodeEdit = 4;
constexpr int CodeList = 9;
// Holds every line of the code list; FilterCodeListByLevel refills the shown list from it.
constexpr int AllCodesList = 10;
constexpr int LevelCombo = 11;
constexpr int ErrorLine = 12;
constexpr int ButtonsRadio = 31;
constexpr int ListRadio = 32;
constexpr int CodeAllButton = 21;
constexpr int MergeCombo = 22;
constexpr int RevertButton = 16;
constexpr int CategoriesButton = 13;
constexpr int OtherCodingButton = 14;
constexpr int AssociateButton = 15;
constexpr int NonResponsesCheck = 19;
constexpr int IllustrateButton = 23;
constexpr int CodingsCombo = 25;
// Highest id looked at when category buttons are destroyed or checked; category k has the id
// CodingButtonBase + k.
constexpr int LastCategoryButton = 355;
constexpr int IllustrateCommand = 38;
// Sideways shift that takes a button out of view without hiding it.
constexpr int OutOfSight = 2000;

struct CodingWindowData
{
    // Not owned; set by the functions that open the panel.
    SurveyDocument* doc = nullptr;
    // Exists from InitPanelWindow to ForgetPanel; commands arriving outside that time are ignored.
    std::unique_ptr<CodingPanel> model;
    // Null while no panel is open, which is how a second one is prevented.
    HWND window = nullptr;
    bool modeless = false;
    bool filling = false; // the controls are being set: their notifications are ours
    // Owned here, while the buttons merely use its handle, so it has to last as long as they are
    // drawn.
    platform::FontHandle buttonFont;
    bool placed = false;
    // In client coordinates of the owner, and meaningful only while placed is true.
    platform::Rect place;
};

// One instance is enough as there is at most one panel, and the dialog procedure finds its data
// here instead of through a creation parameter.
CodingWindowData& CodingWindow()
{
    static CodingWindowData panel;
    return panel;
}

// 0 stands for no document or no valid target; callers test it before using the question index.
int CodingTargetType()
{
    const CodingWindowData& p = CodingWindow();
    const int q = TheCodingState().target;
    return p.doc != nullptr && q >= 0 && q < p.doc->QuestionCount() ? p.doc->Question(q).Type : 0;
}

// A question of type 6 cannot be the target of a coding.
bool CodingTargetValid(const SurveyDocument& doc)
{
    const int q = TheCodingState().target;
    return q >= 0 && q < doc.QuestionCount() && doc.Question(q).Type != 6;
}

bool CodingClosedType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }
bool CodingMultipleType(int type) { return type == 2 || type == 3; }

// A hook that is not set counts as false here, and as 0 in CodingHookInt, so the panel works
// without a workshop.
bool CodingHookTrue(const std::function<bool()>& hook) { return hook && hook(); }
int CodingHookInt(const std::function<int()>& hook) { return hook ? hook() : 0; }

// Only the first '#' is replaced; a text without one comes back unchanged.
std::string CodingTextWith(std::string text, const std::string& value)
{
    if (const std::size_t at = text.find('#'); at != std::string::npos)
        text.replace(at, 1, value);
    return text;
}

// Windows font heights may be negative to mean the character height, while the button layout needs
// a positive size.
int ButtonFontHeight() { return std::abs(FontHeightFromPoints(CurrentSettings().analysisFont.size)); }

void MakeButtonFont()
{
    const FontSetting& font = CurrentSettings().analysisFont;
    CodingWindow().buttonFont = CreateStyledFont(font.face, FontHeightFromPoints(font.size), font.style, 0);
}

void HideCodingError(HWND dialog) { (void)HideDlgItem(dialog, ErrorLine); }

void ShowCodingError(HWND dialog, const std::string& text)
{
    SetDlgItemString(dialog, ErrorLine, text);
    (void)ShowDlgItem(dialog, ErrorLine);
}

// The commands that write or drop a change are available only while one is pending, so this must
// run after every edit.
void EnableCodingButtons(HWND dialog)
{
    const bool changed = TheCodingState().changed;
    for (int id : {CodeAllButton, MergeCombo, static_cast<int>(platform::IDOK), RevertButton})
        (void)EnableDlgItemIf(dialog, id, changed);
}

void UpdateCodeAllControls(HWND dialog)
{
    if (!CodingWindow().modeless)
        return;
    const CodingPanelHooks& hooks = CodingPanelServices();
    // Coding all needs words selected in the workshop and an open left pane. The merge choice has
    // a meaning for several answers only, so it appears with types 2 and 3.
    const bool words = CodingHookTrue(hooks.hasWordSelection) && CodingHookInt(hooks.leftPaneWidth) > 0;
    (void)ShowDlgItemIf(dialog, CodeAllButton, words);
    (void)ShowDlgItemIf(dialog, MergeCombo, words && CodingMultipleType(CodingTargetType()));
}

// Destroys the category buttons and makes n of them in frame 100 after the model.
void LayOutCategoryButtons(HWND dialog, int n)
{
    // The whole id range is swept rather than n ids, since the former variable may have had more
    // categories. Without this, two buttons could share one id. With n = 0 the function stops
    // after the sweep.
    for (int id = CodingButtonBase + 1; id <= LastCategoryButton; id++)
        if (HWND button = platform::GetDlgItem(dialog, id))
            platform::DestroyWindow(button);
    if (n <= 0)
        return;
    platform::Rect frame;
    GetDlgItemRect(dialog, ButtonFrame, &frame);
    const EntryRect area{frame.left, frame.top, frame.right, frame.bottom};
    const std::vector<EntryRect> places = LayoutCategoryButtons(area, ButtonFontHeight(), n);
    // The new buttons take the class and style of the model for one or several answers, so their
    // look is set in the dialog template.
    HWND model = platform::GetDlgItem(dialog, CodingMultipleType(CodingTargetType()) ? MultipleModel : SingleModel);
    char className[64] = {};
    platform::GetClassName(model, className, sizeof className);
    const auto style = static_cast<platform::DWORD>(platform::GetWindowLong(model, platform::GWL_STYLE)) |
                       platform::WS_CHILD | platform::WS_VISIBLE;
    const CodingWindowData& p = CodingWindow();
    const int q = TheCodingState().target;
    // The loop follows the places computed, which are none when the frame is too low for a single
    // row.
    for (int i = 1; i <= static_cast<int>(places.size()); i++)
    {
        const EntryRect& r = places[static_cast<std::size_t>(i - 1)];
        const std::string label = GetCategoryLabel(*p.doc, q, i);
        HWND button = platform::CreateWindowEx(
            0, className, label.c_str(), style, r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
            reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(CodingButtonBase + i)), nullptr, nullptr);
        (void)platform::SendMessage(button, platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(p.buttonFont.get()), 0);
    }
}

// Ids without a window are skipped, so the call is harmless when fewer buttons, or none, exist.
void ShowCheckedButtons(HWND dialog)
{
    const std::vector<int>& checked = CodingWindow().model->CheckedButtons();
    for (int id = CodingButtonBase + 1; id <= LastCategoryButton; id++)
        if (platform::GetDlgItem(dialog, id) != nullptr)
        {
            const int k = id - CodingButtonBase;
            const bool on = std::find(checked.begin(), checked.end(), k) != checked.end();
            (void)CheckDlgItem(dialog, id, on ? 1 : 0);
        }
}

void ShowCheckedCount(HWND dialog)
{
    const int count = static_cast<int>(CodingWindow().model->CheckedButtons().size());
    // The literal is split after \xE9 because the following "e" is a hexadecimal digit and would
    // be read as part of the escape.
    SetDlgItemString(dialog, CheckedCount, std::to_string(count) + " modalit\xE9s coch\xE9" "es");
}

void FillCategoryList(HWND dialog, int list)
{
    const CodingWindowData& p = CodingWindow();
    const int q = TheCodingState().target;
    (void)ClearList(dialog, list);
    // Category k lands on line k - 1; ShowClosedValue and SelectedCategories convert between the
    // two and depend on this order.
    for (int k = 1; k <= p.doc->Question(q).NbModalites; k++)
        (void)AddListString(dialog, list, GetCategoryLabel(*p.doc, q, k));
}

// Expects the value controls hidden and, in button mode, the buttons already made, as
// RefreshPanelWindow does.
void ShowClosedValue(HWND dialog, int type)
{
    const std::vector<int>& checked = CodingWindow().model->CheckedButtons();
    const bool list = !TheCodingState().displayAsButtons;
    if (!list)
    {
        (void)ShowDlgItem(dialog, ButtonFrame);
        ShowCheckedButtons(dialog);
        return;
    }
    const int id = CodingMultipleType(type) ? MultipleList : SingleList;
    (void)ShowDlgItem(dialog, ZeroButton);
    (void)ShowDlgItem(dialog, id);
    FillCategoryList(dialog, id);
    if (id == SingleList)
        (void)SetListSelection(dialog, id, checked.empty() ? -1 : checked.front() - 1);
    else
    {
        for (int k : checked)
            (void)SelectListItems(dialog, id, k - 1, true);
        (void)ShowDlgItem(dialog, CheckedCount);
        ShowCheckedCount(dialog);
    }
    (void)FocusDlgItem(dialog, id);
}

// The code list of the variable's codes file into lists 10 and 9 and combo 11;
// a file that cannot be read is named on the error line.
void LoadCodeListForTarget(HWND dialog)
{
    const std::string name = CodingWindow().doc->Question(TheCodingState().target).FichierCodes.Get();
    const CodeListStatus status = LoadCodeListFile(name, dialog, AllCodesList, CodeList, LevelCombo);
    // Just a refused file gives a message. A missing one, as for a variable without a code list,
    // leaves the list and the level combo hidden.
    if (status == CodeListStatus::Refused)
        ShowCodingError(dialog, CodingTextWith(EntryScreenText(10907), name));
    (void)ShowDlgItemIf(dialog, CodeList, status == CodeListStatus::Loaded);
    (void)ShowDlgItemIf(dialog, LevelCombo, status == CodeListStatus::Loaded);
}

// Shows only the controls of the given type and does not hide those of another, which the caller
// has done before.
void ShowValue(HWND dialog, int type)
{
    if (CodingClosedType(type))
        ShowClosedValue(dialog, type);
    else if (type == 4)
    {
        SetDlgItemString(dialog, NumberEdit, CodingWindow().model->NumberText());
        (void)ShowDlgItem(dialog, NumberEdit);
        (void)FocusDlgItem(dialog, NumberEdit);
    }
    else if (type == 7)
    {
        LoadCodeListForTarget(dialog);
        SetDlgItemString(dialog, CodeEdit, CodingWindow().model->CodeText());
        (void)ShowDlgItem(dialog, CodeEdit);
        (void)FocusDlgItem(dialog, CodeEdit);
    }
}

std::string ScopeText()
{
    const CodingState& s = TheCodingState();
    switch (s.scope)
    {
    case 2: return EntryScreenText(12133);
    case 3: return EntryScreenText(12132);
    // Observations are indexed from 0 but shown from 1, so index 0 reads as 1.
    default: return CodingTextWith(EntryScreenText(12131), std::to_string(s.currentObservation + 1));
    }
}

// Redraws the whole panel for the current target and observation. The steps depend on each other:
// hide the value controls, refresh the model, make the buttons, then show the value in them.
void RefreshPanelWindow(HWND dialog)
{
    CodingWindowData& p = CodingWindow();
    // Setting texts and selections sends the same notifications as the user does; without this
    // flag they would come back as edits and mark a change.
    p.filling = true;
    if (p.modeless)
    {
        // With fewer than 3 entries the combo holds at most one coding beside the closing "other"
        // entry, so a plain button does the same.
        const bool few = GetComboCount(dialog, CodingsCombo) < 3;
        (void)ShowDlgItemIf(dialog, OtherCodingButton, few);
        (void)ShowDlgItemIf(dialog, CodingsCombo, !few);
    }
    for (int id : {CheckedCount, MultipleList, SingleList, SecondEdit, NumberEdit, CodeEdit, CodeList, LevelCombo,
                   ZeroButton, ButtonFrame})
        (void)HideDlgItem(dialog, id);
    // Everything below reads the model, so it has to be brought up to date first.
    p.model->Refresh();
    const int type = CodingTargetType();
    (void)ShowDlgItemIf(dialog, ButtonsRadio, p.model->ShowsDisplayChoice());
    (void)ShowDlgItemIf(dialog, ListRadio, p.model->ShowsDisplayChoice());
    const int q = TheCodingState().target;
    // Type 0 means that q may not be a valid index, so the question is not touched.
    const std::string name = type != 0 ? std::string(p.doc->Question(q).Variable.Get()) : std::string();
    SetDlgItemString(dialog, PanelTitle, CodingTextWith(EntryScreenText(13269), name));
    (void)ShowDlgItemIf(dialog, CategoriesButton, CodingClosedType(type));
    (void)ShowDlgItemIf(dialog, AssociateButton, type == 7);
    const bool buttons = CodingClosedType(type) && TheCodingState().displayAsButtons;
    // Made before ShowValue, which checks them; 0 removes the buttons of the former variable.
    LayOutCategoryButtons(dialog, buttons ? p.doc->Question(q).NbModalites : 0);
    UpdateCodeAllControls(dialog);
    ShowValue(dialog, type);
    platform::SetWindowText(dialog, ScopeText().c_str());
    // The texts were put in by the program, so they must not count as modified by the user.
    for (int id : {CodeEdit, SecondEdit, NumberEdit})
        (void)SetEditModified(dialog, id, false);
    EnableCodingButtons(dialog);
    p.filling = false;
}

// The fonts come before the first layout, and the model before RefreshPanelWindow, which uses it
// without testing. The window is recorded at once so that calls from elsewhere can find the panel.
void InitPanelWindow(HWND dialog)
{
    CodingWindowData& p = CodingWindow();
    p.window = dialog;
    MakeButtonFont();
    for (int id : {MultipleModel, TextSizeModel, SingleModel})
        SetDlgItemFont(dialog, id, p.buttonFont.get());
    // The lists and boxes read like the program's other lists; before the
    // shared fonts exist they keep the template's.
    if (platform::HFONT list = GetSharedFont(SharedFont::Questionnaire); list != nullptr)
        for (int id : {CodeEdit, SecondEdit, SingleList, MultipleList, NumberEdit, CodeList, LevelCombo})
            SetDlgItemFont(dialog, id, list);
    // The constructor marks the panel as open and loads the current observation's answer.
    p.model = std::make_unique<CodingPanel>(*p.doc, p.modeless);
    if (p.modeless)
    {
        if (CodingTargetValid(*p.doc))
            AddComboString(dialog, CodingsCombo, FormatCodingEntry(*p.doc, TheCodingState().target));
        // The "other coding" entry borrows the text of the button it replaces. It has to stay
        // last, because ChooseCoding knows it by its position.
        std::string other;
        (void)GetDlgItemString(dialog, OtherCodingButton, &other, 256);
        AddComboString(dialog, CodingsCombo, other);
        (void)SetComboSelection(dialog, CodingsCombo, 0);
    }
    // The order of the two entries matters: their line numbers are the values of mergeMode, 0 to
    // replace and 1 to complete.
    AddComboString(dialog, MergeCombo, EntryScreenText(13270));
    AddComboString(dialog, MergeCombo, EntryScreenText(13271));
    (void)SetComboSelection(dialog, MergeCombo, TheCodingState().mergeMode);
    const CodingPanelHooks& hooks = CodingPanelServices();
    (void)EnableDlgItemIf(dialog, CategoriesButton, static_cast<bool>(hooks.editCategories));
    (void)EnableDlgItemIf(dialog, AssociateButton, static_cast<bool>(hooks.manageDictionaries));
    (void)EnableDlgItemIf(dialog, IllustrateButton, hooks.workshop != nullptr);
    if (p.modeless)
    {
        platform::Rect r;
        GetDlgItemRect(dialog, platform::IDOK, &r);
        // The button still exists and can receive its command. FitCodingPanel later moves it
        // relative to this place, so it stays out of view.
        r.Offset(OutOfSight, 0);
        MoveDlgItem(dialog, platform::IDOK, r);
        if (CodingHookTrue(hooks.contentAnalysisMode))
        {
            GetDlgItemRect(dialog, platform::IDCANCEL, &r);
            r.Offset(OutOfSight, 0);
            MoveDlgItem(dialog, platform::IDCANCEL, r);
        }
    }
    else
    {
        (void)HideDlgItem(dialog, CodeAllButton);
        (void)HideDlgItem(dialog, MergeCombo);
    }
    (void)CheckDlgItem(dialog, TheCodingState().displayAsButtons ? ButtonsRadio : ListRadio, 1);
    HideCodingError(dialog);
    RefreshPanelWindow(dialog);
}

// "Changer les modalités..." on the coding variable.
void EditTargetCategories(HWND dialog)
{
    const CodingPanelHooks& hooks = CodingPanelServices();
    // The hook returns true when the categories were changed; the buttons or list must then be
    // rebuilt.
    if (hooks.editCategories && hooks.editCategories(TheCodingState().target))
        RefreshPanelWindow(dialog);
}

// Gives the keyboard back to the workshop, when there is one, after a click in the panel took it.
void FocusWorkshop()
{
    if (HWND workshop = CodingPanelServices().workshop)
        (void)platform::SetFocus(workshop);
}

std::vector<int> SelectedCategories(HWND dialog, int list)
{
    std::vector<int> categories;
    if (list == SingleList)
    {
        if (const int line = GetListSelection(dialog, list); line >= 0)
            categories.push_back(line + 1);
        return categories;
    }
    for (int i = 0; i < GetListCount(dialog, list); i++)
        if (IsListItemSelected(dialog, list, i) > 0)
            categories.push_back(i + 1);
    return categories;
}

// "Coder": false when the value was refused (the error is shown).
bool CodeValue(HWND dialog)
{
    CodingPanel& model = *CodingWindow().model;
    if (TheCodingState().target < 0)
        return false;
    if (!model.Code() && model.ErrorShown())
    {
        ShowCodingError(dialog, model.ErrorText());
        return false;
    }
    return true;
}

// A pending change written first; false when it was refused.
bool WritePendingChange(HWND dialog) { return !TheCodingState().changed || CodeValue(dialog); }

// The modeless panel stays open and shows the new state, whereas the modal one ends with the code
// that RunCodingDialog returns.
void AfterCommand(HWND dialog, int endCode)
{
    if (CodingWindow().modeless)
        RefreshPanelWindow(dialog);
    else
        platform::EndDialog(dialog, endCode);
}

void CodeAllCommand(HWND dialog)
{
    CodingState& s = TheCodingState();
    if (s.target < 0)
        return;
    const int merge = GetComboSelection(dialog, MergeCombo);
    // The combo counts for several answers only. For other types it is hidden, and whatever it
    // holds is overridden by 0, replace.
    s.mergeMode = CodingMultipleType(CodingTargetType()) && merge >= 0 ? merge : 0;
    // The description and the question are appended to this buffer, so text left from an earlier
    // message would be shown with them.
    MessageBuffer().clear();
    CodingPanel& model = *CodingWindow().model;
    if (!model.CodeAll(CodingPanelServices().markCharacterised) && model.ErrorShown())
    {
        ShowCodingError(dialog, model.ErrorText());
        return;
    }
    // Also reached when the user answered no: the marks are cleared by then and the panel has to
    // be shown afresh.
    AfterCommand(dialog, CodeAllButton);
}

void AddCodingEntry(HWND dialog)
{
    const std::string entry = FormatCodingEntry(*CodingWindow().doc, TheCodingState().target);
    // Inserted at the top, which keeps the "other" entry last.
    if (FindComboString(dialog, CodingsCombo, entry) < 0)
        (void)platform::SendDlgItemMessage(dialog, CodingsCombo, platform::CB_INSERTSTRING, 0,
                                           reinterpret_cast<platform::LPARAM>(entry.c_str()));
    (void)SetComboSelection(dialog, CodingsCombo, 0);
}

void OtherCoding(HWND dialog)
{
    // The pending change belongs to the former target and must be written before PrepareCoding can
    // choose another. A refused value or an abandoned preparation leaves the panel as it is.
    if (!WritePendingChange(dialog) || PrepareCoding(*CodingWindow().doc) != 1)
        return;
    // Lets the refresh load the new variable's stored answer instead of keeping the former value.
    TheCodingState().changed = false;
    if (CodingWindow().modeless)
        AddCodingEntry(dialog);
    RefreshPanelWindow(dialog);
}

// Combo 25: the question index after the entry's last tab.
void ChooseCoding(HWND dialog)
{
    // Written before the target changes, otherwise the value would go into the newly chosen
    // variable.
    if (!WritePendingChange(dialog))
        return;
    const int line = GetComboSelection(dialog, CodingsCombo);
    if (line < 0)
        return;
    // The last line is the "other" entry and carries no question index.
    if (line == GetComboCount(dialog, CodingsCombo) - 1)
    {
        OtherCoding(dialog);
        return;
    }
    std::string entry;
    GetComboItemText(dialog, CodingsCombo, line, &entry);
    const std::size_t tab = entry.rfind('\t');
    // Reads the form made by FormatCodingEntry: an entry ending in "AGE", a tab and "12" gives
    // question 12. An entry without a tab gives -1 and is turned down below.
    const int q = tab == std::string::npos ? -1 : std::atoi(entry.c_str() + tab + 1);
    const SurveyDocument& doc = *CodingWindow().doc;
    if (q < 0 || q >= doc.QuestionCount() || doc.Question(q).Type == 6)
        return;
    TheCodingState().target = q;
    TheCodingState().changed = false;
    RefreshPanelWindow(dialog);
}

// An empty path from the hook leaves the variable untouched. Otherwise the new file name is saved
// with the survey, and the refresh loads its lines into the lists.
void AssociateCodeList(HWND dialog)
{
    const CodingPanelHooks& hooks = CodingPanelServices();
    SurveyDocument& doc = *CodingWindow().doc;
    const int q = TheCodingState().target;
    if (!hooks.manageDictionaries || q < 0 || q >= doc.QuestionCount())
        return;
    const std::string path = hooks.manageDictionaries(doc.Question(q).FichierCodes.Get());
    if (path.empty())
        return;
    doc.Question(q).FichierCodes.Set(path.c_str());
    (void)SaveSurvey(doc);
    RefreshPanelWindow(dialog);
}

// The code of a code-list line: its text up to the first ':', '=' or tab.
void TakeListedCode(HWND dialog)
{
    const int line = GetListSelection(dialog, CodeList);
    if (line < 0)
        return;
    std::string text;
    GetListItemText(dialog, CodeList, line, &text);
    // "12=Paris=75" gives "12". A line without a separator is taken whole, since substr accepts
    // npos as the length.
    text = text.substr(0, text.find_first_of(":=\t"));
    SetDlgItemString(dialog, CodeEdit, text);
    // The model keeps its own copy of the code, and that copy is what gets written, not the text
    // of the box.
    CodingWindow().model->EditCode(text);
    EnableCodingButtons(dialog);
}

void OnCategoryButton(HWND dialog, int k)
{
    CodingPanel& model = *CodingWindow().model;
    // The model decides what is checked, so the buttons are all set again afterwards: with a
    // single answer, a click also unchecks the former one.
    model.ClickButton(k);
    ShowCheckedButtons(dialog);
    if (model.ErrorShown())
        ShowCodingError(dialog, model.ErrorText());
    EnableCodingButtons(dialog);
    if (CodingWindow().modeless)
        FocusWorkshop();
}

void OnListCommand(HWND dialog, int id, unsigned code)
{
    if (code == platform::LBN_DBLCLK)
    {
        // A double-click codes the line and, in the modal dialog, ends it. The model already has
        // the selection from the LBN_SELCHANGE of the first click. In content analysis mode
        // double-clicks do nothing.
        if (!CodingHookTrue(CodingPanelServices().contentAnalysisMode) && CodeValue(dialog))
            AfterCommand(dialog, 1);
        return;
    }
    if (code != platform::LBN_SELCHANGE)
        return;
    CodingPanel& model = *CodingWindow().model;
    model.SelectInList(SelectedCategories(dialog, id));
    if (model.ErrorShown())
        ShowCodingError(dialog, model.ErrorText());
    EnableCodingButtons(dialog);
    ShowCheckedCount(dialog);
    if (CodingWindow().modeless && CodingHookTrue(CodingPanelServices().contentAnalysisMode))
        FocusWorkshop();
}

// Runs at each keystroke, so the model and the command buttons follow the text without waiting for
// the focus to leave the box.
void OnEditChange(HWND dialog, int id)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, 256);
    CodingPanel& model = *CodingWindow().model;
    if (id == NumberEdit)
        model.EditNumber(text);
    else
        model.EditCode(text);
    EnableCodingButtons(dialog);
}

// Clears both lists, whichever is shown. The empty selection still counts as a change, so it can
// be written as no answer.
void ClearChoice(HWND dialog)
{
    (void)SetListSelection(dialog, SingleList, -1);
    for (int i = 0; i < GetListCount(dialog, MultipleList); i++)
        (void)SelectListItems(dialog, MultipleList, i, false);
    CodingWindow().model->SelectInList({});
    ShowCheckedCount(dialog);
    EnableCodingButtons(dialog);
}

// Returns whether the id was one of its own. Most cases end in a refresh, since they change what
// the panel shows.
bool OnPanelSpecialCommand(HWND dialog, int id)
{
    switch (id)
    {
    case RevertButton:
        // The model has to drop the change first; the window is then redrawn from the stored
        // answer.
        CodingWindow().model->Revert();
        RefreshPanelWindow(dialog);
        return true;
    case ZeroButton: ClearChoice(dialog); return true;
    case CategoriesButton: EditTargetCategories(dialog); return true;
    case OtherCodingButton: OtherCoding(dialog); return true;
    case AssociateButton: AssociateCodeList(dialog); return true;
    case NonResponsesCheck:
        TheCodingState().onlyNonResponses = IsDlgItemChecked(dialog, NonResponsesCheck) == 1;
        return true;
    case IllustrateButton:
        if (HWND workshop = CodingPanelServices().workshop)
            SendCommand(workshop, IllustrateCommand);
        RefreshPanelWindow(dialog);
        return true;
    case ButtonsRadio:
    case ListRadio:
        TheCodingState().displayAsButtons = id == ButtonsRadio;
        RefreshPanelWindow(dialog);
        return true;
    default: return false;
    }
}

// Sorts the notifications by control, then by code. The order of the tests matters, since several
// of them return before the error line is hidden.
void OnPanelCommand(HWND dialog, int id, unsigned code)
{
    // Skips the notifications caused by RefreshPanelWindow, and those sent while the dialog is
    // being created, when there is no model yet.
    if (CodingWindow().filling || !CodingWindow().model)
        return;
    // Otherwise a notification from the error line itself would hide the message just shown.
    if (id == ErrorLine)
        return;
    // Edit boxes return before the error is hidden, so a message stays in view while the value is
    // being corrected.
    if (id == NumberEdit || id == CodeEdit || id == SecondEdit)
    {
        if (code == platform::EN_CHANGE)
            OnEditChange(dialog, id == SecondEdit ? CodeEdit : id);
        return;
    }
    // An old message goes before the command runs, because the handlers below may show a new one.
    HideCodingError(dialog);
    if (id == SingleList || id == MultipleList)
        OnListCommand(dialog, id, code);
    else if (id == CodeList)
    {
        if (code == platform::LBN_DBLCLK)
            TakeListedCode(dialog);
    }
    else if (id == CodingsCombo || id == MergeCombo || id == LevelCombo)
    {
        if (id == CodingsCombo && code == platform::CBN_SELCHANGE)
            ChooseCoding(dialog);
        else if (id == LevelCombo && code == platform::CBN_SELCHANGE)
            FilterCodeListByLevel(dialog, LevelCombo, AllCodesList, CodeList);
    }
    else if (code != platform::BN_CLICKED)
        return;
    else if (id > CodingButtonBase && id <= LastCategoryButton)
        OnCategoryButton(dialog, id - CodingButtonBase);
    else if (id == platform::IDOK)
    {
        // Coding by this button replaces the answer; completing is offered by the "code all"
        // command only.
        TheCodingState().mergeMode = 0;
        if (CodeValue(dialog))
            AfterCommand(dialog, 1);
    }
    else if (id == CodeAllButton)
        CodeAllCommand(dialog);
    else if (id == platform::IDCANCEL)
    {
        if (CodingWindow().modeless)
            CloseCodingPanel();
        else
            platform::EndDialog(dialog, 2);
    }
    else
        (void)OnPanelSpecialCommand(dialog, id);
}

// Ends the use of the shared data, after which a new panel may be opened. The target and scope
// stay for the next one.
void ForgetPanel()
{
    CodingWindowData& p = CodingWindow();
    p.window = nullptr;
    p.model.reset();
    p.buttonFont.reset();
    TheCodingState().panelOpen = false;
    TheCodingState().panelModeless = false;
}

// With grow, only the right and bottom edges move; without it, the whole control does. For dx =
// 40, a control from 10 to 50 becomes 10 to 90 when grown and 50 to 90 when moved.
void MovePanelControls(HWND dialog, std::initializer_list<int> ids, int dx, int dy, bool grow)
{
    for (int id : ids)
    {
        platform::Rect r;
        GetDlgItemRect(dialog, id, &r);
        r.right += dx;
        r.bottom += dy;
        if (!grow)
        {
            r.left += dx;
            r.top += dy;
        }
        MoveDlgItem(dialog, id, r);
    }
}

} // namespace

// The hooks start unset and outlive the panel; each use here tests them first.
CodingPanelHooks& CodingPanelServices()
{
    static CodingPanelHooks hooks;
    return hooks;
}

// The name is padded to 100 characters, then follow a tab, the name, a tab and the index. A longer
// name is not cut. ChooseCoding reads the index after the last tab, so it must stay the final
// part.
std::string FormatCodingEntry(const SurveyDocument& doc, int q)
{
    std::string name = q >= 0 && q < doc.QuestionCount() ? std::string(doc.Question(q).Variable.Get()) : std::string();
    std::string entry = name;
    entry.resize(std::max<std::size_t>(entry.size(), 100), ' ');
    return entry + "\t" + name + "\t" + std::to_string(q);
}

platform::HWND CodingPanelWindow() { return CodingWindow().window; }

// Does nothing while no panel is open, so callers need not test for one.
void RefreshCodingPanel()
{
    if (CodingWindow().window != nullptr && CodingWindow().model)
        RefreshPanelWindow(CodingWindow().window);
}

// Returns 0 if nothing was opened, else the code the dialog ended with: 1 after a coding, 2 when
// cancelled, 21 after "code all". Only 1 sets LastDialogOk.
int RunCodingDialog(SurveyDocument& doc, int scope)
{
    if (CodingWindow().window != nullptr)
        return 0; // one panel at most
    CloseActiveView();
    if (PrepareCoding(doc) != 1)
        return 0;
    TheCodingState().scope = scope;
    CodingWindowData& p = CodingWindow();
    p.doc = &doc;
    p.modeless = false;
    const auto end = static_cast<int>(RunModalDialog(CodingPanelTemplate, CodingPanelDialogProc));
    // The modal dialog does not go through CloseCodingPanel, so its data is released here.
    ForgetPanel();
    LastDialogOk() = end == 1;
    return end;
}

// A panel already open gets the focus and is returned, whatever document or place was asked for.
// The preparation dialog appears only when the present target is not usable.
platform::HWND OpenCodingPanel(SurveyDocument& doc, platform::HWND owner, const platform::Rect* rect)
{
    CodingWindowData& p = CodingWindow();
    if (p.window != nullptr)
    {
        (void)platform::SetFocus(p.window);
        return p.window;
    }
    if (!CodingTargetValid(doc) && PrepareCoding(doc) != 1)
        return nullptr;
    p.placed = rect != nullptr;
    if (rect != nullptr)
    {
        p.place = *rect;
        // A null source window means that the rectangle comes in screen coordinates. It is
        // converted as two points, its top-left and bottom-right corners.
        platform::MapWindowPoints(nullptr, owner, reinterpret_cast<platform::Point*>(&p.place), 2);
    }
    SetQuestionTypeFilter(1, AllButTextQuestionTypes); // the question combos
    // Set before the creation, because WM_INITDIALOG is handled inside that call and
    // InitPanelWindow reads both.
    p.doc = &doc;
    p.modeless = true;
    HWND panel = CreateModelessDialog(CodingPanelModelessTemplate, CodingPanelDialogProc, 0, owner);
    if (panel == nullptr)
    {
        ForgetPanel();
        return nullptr;
    }
    if (p.placed)
        platform::MoveWindow(panel, p.place.left, p.place.top, p.place.Width(), p.place.Height(), true);
    if (const auto& layOut = CodingPanelServices().layOutWorkshop)
        layOut();
    // Shown after the placing and the workshop's layout, so it appears at its final size.
    platform::ShowWindow(panel, platform::SW_SHOW);
    return panel;
}

void CloseCodingPanel()
{
    CodingWindowData& p = CodingWindow();
    HWND panel = p.window;
    // A modal dialog is left alone, as it must end through EndDialog.
    if (panel == nullptr || !p.modeless)
        return;
    if (p.model)
        p.model->Close(); // a pending change is written first
    // Forgetting comes before DestroyWindow: WM_DESTROY is sent during that call, and with the
    // window still recorded it would enter this function again.
    ForgetPanel();
    platform::DestroyWindow(panel);
    TheCodingState().onlyNonResponses = false;
    if (const auto& layOut = CodingPanelServices().layOutWorkshop)
        layOut();
}

// Places the panel just above control 13 of the workshop, between the left pane and the right edge
// of control 14. With below.top at 500, a kept height of 200 and a left pane of 150, it runs from
// 303 to 496 and starts at 154.
void FitCodingPanel()
{
    CodingWindowData& p = CodingWindow();
    const CodingPanelHooks& hooks = CodingPanelServices();
    if (p.window == nullptr || !p.modeless || hooks.workshop == nullptr)
        return;
    platform::Rect below;
    platform::Rect beside;
    GetDlgItemRect(hooks.workshop, 13, &below);
    GetDlgItemRect(hooks.workshop, 14, &beside);
    platform::Rect before;
    // Measured before the move: the controls shift by the difference in client size, so repeated
    // calls stay consistent.
    platform::GetClientRect(p.window, &before);
    const int left = CodingHookInt(hooks.leftPaneWidth) + 4;
    const int top = below.top - CodingHookInt(hooks.keptPanelHeight) + 3;
    const int bottom = below.top - 4;
    platform::MoveWindow(p.window, left, top, beside.right - left, bottom - top, true);
    platform::Rect after;
    platform::GetClientRect(p.window, &after);
    const int dx = after.Width() - before.Width();
    const int dy = after.Height() - before.Height();
    // The command buttons follow the right edge, the lists and the button frame grow both ways,
    // and the bottom row follows the lower edge.
    MovePanelControls(p.window, {platform::IDOK, platform::IDCANCEL, RevertButton, CodeAllButton, MergeCombo}, dx, 0, false);
    MovePanelControls(p.window, {SingleList, MultipleList, CodeList, ButtonFrame}, dx, dy, true);
    MovePanelControls(p.window, {ErrorLine, CheckedCount, ZeroButton, ButtonsRadio, ListRadio}, 0, dy, false);
    // The category buttons were laid out for the former frame and are made again for the new size.
    RefreshCodingPanel();
}

platform::INT_PTR CodingPanelDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_INITDIALOG:
        InitPanelWindow(dialog);
        if (TheCodingState().newVariable)
        {
            // Cleared before the editor opens, so a new variable has its categories offered for
            // editing just once.
            TheCodingState().newVariable = false;
            EditTargetCategories(dialog);
        }
        return 1;
    case platform::WM_CTLCOLORSTATIC:
        return platform::ColourStaticsText(wParam, lParam, {ErrorLine}, GetPaletteColor(-2));
    case platform::WM_COMMAND:
        OnPanelCommand(dialog, platform::LOWORD(wParam), platform::HIWORD(wParam));
        return 1;
    case platform::WM_DESTROY:
        // The window is still recorded here when the panel is destroyed other than through
        // CloseCodingPanel, as when its owner goes. Closing then still writes a pending change.
        if (CodingWindow().window == dialog && CodingWindow().modeless)
            CloseCodingPanel();
        CodingWindow().buttonFont.reset();
        return 0;
    default: return 0;
    }
}

} // namespace quorin
