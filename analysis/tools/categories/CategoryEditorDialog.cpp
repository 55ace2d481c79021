/*
 * Runs the modal dialog that edits the categories of one closed question. EditQuestionCategories
 * keeps an EditorDialog on its stack, whose pointer reaches EditorProc through lParam and then
 * stays in the window's user slot. Edits go straight into the shared CategoryEditing().lines:
 * TakeEdits writes the selected line, while AddCategoryLine, DeleteCategoryLine and
 * MoveCategoryLine change the list. The list boxes are rebuilt from those lines after such a
 * change. ApplyCategoryEdit runs on the document only after OK.
 */
#include "analysis/tools/categories/CategoryEditor.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int CountEdit = 9;
constexpr int CategoryList = 8;
constexpr int TranslationList = 18;
constexpr int LabelEdit = 5;
constexpr int ExclusiveCheck = 101;
constexpr int FixedCheck = 102;
constexpr int AddButton = 6;
constexpr int DeleteButton = 10;
constexpr int UpButton = 11;
constexpr int DownButton = 12;

// What the dialog procedure needs between messages; it lives on the stack of
// EditQuestionCategories, which outlasts the modal dialog.
struct EditorDialog
{
    SurveyDocument* doc = nullptr;
    int question = -1;
    // True while ShowSelected writes the controls, so that the EN_CHANGE this raises is not taken
    // for typing.
    bool filling = false;
};

// Rebuilds both lists in the same order, so one index names the same category in each.
void FillList(HWND dialog, int selected)
{
    (void)ClearList(dialog, CategoryList);
    (void)ClearList(dialog, TranslationList);
    for (const CategoryLine& line : CategoryEditing().lines)
    {
        (void)AddListString(dialog, CategoryList, CategoryLineText(line));
        (void)AddListString(dialog, TranslationList, TranslatedLineText(line));
    }
    (void)SetListSelection(dialog, CategoryList, selected);
    (void)SetListSelection(dialog, TranslationList, selected);
}

void ShowSelected(HWND dialog, EditorDialog& s)
{
    const int line = GetListSelection(dialog, CategoryList);
    const auto& lines = CategoryEditing().lines;
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return;
    const CategoryLine& l = lines[static_cast<std::size_t>(line)];
    (void)SetListSelection(dialog, TranslationList, line);
    // Without the flag, setting the label would call TakeEdits before the boxes are updated, and
    // this line would get the marks of the line shown before.
    s.filling = true;
    SetDlgItemString(dialog, LabelEdit, l.label);
    (void)CheckDlgItem(dialog, ExclusiveCheck, l.exclusive ? 1 : 0);
    (void)CheckDlgItem(dialog, FixedCheck, l.fixed ? 1 : 0);
    s.filling = false;
}

// The selected line takes the label of edit 5 and the marks of the two boxes.
void TakeEdits(HWND dialog)
{
    const int line = GetListSelection(dialog, CategoryList);
    auto& lines = CategoryEditing().lines;
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return;
    std::string label;
    (void)GetDlgItemString(dialog, LabelEdit, &label, 512);
    // An empty edit stops here, so the line keeps its former label and both marks, even when a box
    // was the control clicked.
    if (label.empty())
        return;
    CategoryLine& l = lines[static_cast<std::size_t>(line)];
    l.label = label;
    l.exclusive = IsDlgItemChecked(dialog, ExclusiveCheck) == 1;
    l.fixed = IsDlgItemChecked(dialog, FixedCheck) == 1;
    // The line is selected again after its text is replaced, because the next keystroke finds its
    // line through the list selection.
    ReplaceListItem(dialog, CategoryList, line, CategoryLineText(l));
    (void)SetListSelection(dialog, CategoryList, line);
}

void Init(HWND dialog, EditorDialog& s)
{
    const QuestionRecord& r = s.doc->Question(s.question);
    std::string caption = FrenchText("Modalités de réponse de '#'");
    // The text must contain a '#': replace throws when find returns npos.
    caption.replace(caption.find('#'), 1, r.Variable.Get());
    platform::SetWindowText(dialog, caption.c_str());
    OpenCategoryLines(*s.doc, s.question);
    SetDlgItemNumber(dialog, CountEdit, r.MaxReponses);
    ShowListInFixedFont(dialog, CategoryList, 800);
    // The other languages' labels, shown instead of the list only with Ctrl held at opening.
    const bool languages = !r.Traductions.empty() && platform::GetKeyState(static_cast<int>(platform::VK_CONTROL)) < 0;
    (void)ShowDlgItemIf(dialog, TranslationList, languages);
    FillList(dialog, 0);
    ShowSelected(dialog, s);
}

void Command(HWND dialog, EditorDialog& s, int id, unsigned code)
{
    const int line = GetListSelection(dialog, CategoryList);
    switch (id)
    {
    case CategoryList: ShowSelected(dialog, s); break;
    case LabelEdit:
        if (code == platform::EN_CHANGE && !s.filling)
            TakeEdits(dialog);
        break;
    case ExclusiveCheck:
    case FixedCheck: TakeEdits(dialog); break;
    case AddButton:
        if (AddCategoryLine())
        {
            FillList(dialog, static_cast<int>(CategoryEditing().lines.size()) - 1);
            ShowSelected(dialog, s);
        }
        break;
    case DeleteButton:
        if (DeleteCategoryLine(line))
        {
            // The size is already the new one here. Deleting index 4 of five lines gives min(4, 3)
            // = 3, the new last line; deleting index 1 keeps 1, now the following line.
            FillList(dialog, std::min(line, static_cast<int>(CategoryEditing().lines.size()) - 1));
            ShowSelected(dialog, s);
        }
        break;
    case UpButton:
    case DownButton:
        // The moved line stays selected, and the edit and boxes already show it, so ShowSelected
        // is not needed.
        if (MoveCategoryLine(line, id == UpButton ? -1 : 1))
            FillList(dialog, line + (id == UpButton ? -1 : 1));
        break;
    case platform::IDOK:
        CategoryEditing().answerCount = ReadDlgItemCount(dialog, CountEdit);
        platform::EndDialog(dialog, platform::IDOK);
        break;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); break;
    default: break;
    }
}

platform::INT_PTR EditorProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before Init, since filling the controls can send WM_COMMAND at once and the code
        // below takes the state from this slot.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        Init(dialog, *reinterpret_cast<EditorDialog*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<EditorDialog*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    Command(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

} // namespace

bool EditQuestionCategories(SurveyDocument& doc, int q)
{
    Pipeline().nameConfirmed = false;
    if (q < 0 || q >= doc.QuestionCount())
        return false;
    const int type = doc.Question(q).Type;
    if (type != 1 && type != 2 && type != 3 && type != 5)
        return false;
    EditorDialog state;
    state.doc = &doc;
    state.question = q;
    if (RunModalDialog("IDD_300_DECMOD", EditorProc, reinterpret_cast<platform::LPARAM>(&state)) != platform::IDOK)
        return false;
    return ApplyCategoryEdit(doc, q);
}

} // namespace quorin::tools
