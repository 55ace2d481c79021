/*
 * Runs two designer dialogs: one copies chosen characteristics from a model question to others,
 * the other edits the theme and sub-theme of the question template. For the copy, the current and
 * selected rows give the model and the first targets, the dialog can change both, and the copying
 * is done after it closes with OK. Targets are marks in the survey's runtime data, shared by the
 * list, the check against entered answers and the final loop, and they are cleared after the run.
 * Installing the dialogs sets the callbacks through which the designer opens them.
 */
#include "analysis/design/dialogs/CharacteristicsDialogs.h"

#include "analysis/design/library/QuestionLibrary.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/QuestionDefinition.h"
#include "analysis/design/view/QuestionLine.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

enum CopyControls : int
{
    TargetList = 3,
    ModelCombo = 5,
    CopyMessageLine = 9,
    SelectionCount = 10,
    ClearTargets = 11,
    CopyExplanation = 12,
    TypeAndCategoriesCheck = 31,
    EntryControlsCheck = 32,
    ConditionCheck = 33,
};

enum ThemeControls : int
{
    ThemeBox = 3,
    SubThemeBox = 4,
};

constexpr int ModelExclusion = 10; // left out of the list boxes
constexpr int ThemeTextLength = 19;

// Carries the choices into the copy dialog and back: the caller reads model and groups after OK.
// The two vectors turn positions in the combo and in the list into question numbers. A model of -1
// means none.
struct CopySession
{
    SurveyDocument* doc;
    int model = -1;
    int groups = 0;
    std::vector<int> comboQuestions;
    std::vector<int> listQuestions;
};

// n picks the text: 1 for entered answers, 2 for no target, 3 for no characteristic. It must stay
// within the four entries.
void ShowCopyMessage(HWND dialog, int n)
{
    static const char* const texts[] = {
        "", "Des réponses ont été saisies, l'opération doit être faite question par question.",
        "Sélectionner les questions dans la liste.", "Sélectionner les caractéristiques à recopier."};
    SetDlgItemString(dialog, CopyMessageLine, TranslateScreenText(FrenchText(texts[n])));
    (void)ShowDlgItem(dialog, CopyMessageLine);
}

void ShowSelectionCount(HWND dialog)
{
    SetDlgItemNumber(dialog, SelectionCount, GetListSelectedCount(dialog, TargetList));
}

// Called at the start and after each change of model, since the model must not appear among its
// own targets. The selection is taken from the target marks.
void FillTargetQuestionList(HWND dialog, CopySession& s)
{
    SurveyDocument& doc = *s.doc;
    // Changes a filter that outlives the dialog, which is why OpenCopyCharacteristicsDialog saves
    // and restores the filters around it.
    SetQuestionTypeFilter(0, 255);
    // Must come before ListedQuestions, which leaves out the question marked here. A former model
    // gets 0 again and so returns to the list.
    for (int q = 0; q < doc.QuestionCount(); q++)
        doc.Runtime(q).listExclusion = q == s.model ? ModelExclusion : 0;
    (void)ClearList(dialog, TargetList);
    // Rows and question numbers differ from the model on: with questions 0 to 4, model 2 and
    // nothing else left out, row 2 is question 3. Rows therefore have to be translated through
    // this vector.
    s.listQuestions = ListedQuestions(doc, 0);
    for (std::size_t i = 0; i < s.listQuestions.size(); i++)
    {
        (void)AddListString(dialog, TargetList, GetQuestionListLabel(doc, s.listQuestions[i]));
        (void)SelectListItems(dialog, TargetList, static_cast<int>(i), IsCopyTarget(doc, s.listQuestions[i]));
    }
    ShowSelectionCount(dialog);
    (void)HideDlgItem(dialog, CopyMessageLine);
}

void InitCopyDialog(HWND dialog, CopySession& s)
{
    TranslateDialog(dialog);
    SetQuestionTypeFilter(1, 255);
    // All questions go in, in order, so the model's number also serves as its position in the
    // combo.
    for (int q = 0; q < s.doc->QuestionCount(); q++)
        s.comboQuestions.push_back(q);
    (void)MakeQuestionCombo(*s.doc, dialog, ModelCombo, s.comboQuestions);
    (void)SetComboSelection(dialog, ModelCombo, s.model);
    FillTargetQuestionList(dialog, s);
}

// True when the dialog may end with OK.
bool ConfirmCopy(HWND dialog, CopySession& s)
{
    SurveyDocument& doc = *s.doc;
    bool any = false;
    // The marks are written before the checks because CheckCopyWithAnswers finds the targets
    // through them, not through the list.
    for (std::size_t i = 0; i < s.listQuestions.size(); i++)
    {
        const bool target = IsListItemSelected(dialog, TargetList, static_cast<int>(i)) != 0;
        SetCopyTarget(doc, s.listQuestions[i], target);
        any = any || target;
    }
    if (!any)
    {
        ShowCopyMessage(dialog, 2);
        return false;
    }
    // The ticked groups are added up as flags in one number, and 0 means that no box is ticked.
    s.groups = (IsDlgItemChecked(dialog, TypeAndCategoriesCheck) ? CopyGroupTypeAndCategories : 0) +
               (IsDlgItemChecked(dialog, EntryControlsCheck) ? CopyGroupEntryControls : 0) +
               (IsDlgItemChecked(dialog, ConditionCheck) ? CopyGroupCondition : 0);
    if (s.groups == 0)
    {
        ShowCopyMessage(dialog, 3);
        return false;
    }
    // Comes last because it needs both the marks and the groups. After a refusal the dialog stays
    // open, so the choice can be changed.
    if (CheckCopyWithAnswers(doc, s.model, s.groups) != 0)
    {
        ShowCopyMessage(dialog, 1);
        return false;
    }
    return true;
}

platform::INT_PTR CopyProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitCopyDialog(dialog, *reinterpret_cast<CopySession*>(lParam));
        return 1;
    }
    // Handled before the session is fetched, since the colours do not depend on it.
    if (message == platform::WM_CTLCOLORSTATIC)
    {
        // The explanation in the interface colour, the message line in the alert colour.
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {CopyExplanation}, GetPaletteColor(-1)))
            return static_cast<platform::INT_PTR>(brush);
        return static_cast<platform::INT_PTR>(
            platform::ColourStaticsText(wParam, lParam, {CopyMessageLine}, GetPaletteColor(-2)));
    }
    auto* s = reinterpret_cast<CopySession*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    const int code = platform::HIWORD(wParam);
    if (id == ModelCombo && code == platform::CBN_SELCHANGE)
    {
        const int chosen = GetComboSelection(dialog, ModelCombo);
        if (chosen >= 0 && chosen < static_cast<int>(s->comboQuestions.size()))
        {
            s->model = s->comboQuestions[static_cast<std::size_t>(chosen)];
            // The new model leaves the list, so ConfirmCopy would no longer clear its mark, and it
            // would come back selected once another model is chosen.
            SetCopyTarget(*s->doc, s->model, false);
            FillTargetQuestionList(dialog, *s);
        }
    }
    else if (id == TargetList && code == platform::LBN_SELCHANGE)
        ShowSelectionCount(dialog);
    else if (id == ClearTargets)
    {
        (void)SelectListItems(dialog, TargetList, -1, false);
        // Counted here because a selection changed by the program sends no LBN_SELCHANGE.
        ShowSelectionCount(dialog);
    }
    else if (id == platform::IDOK && ConfirmCopy(dialog, *s))
        platform::EndDialog(dialog, platform::IDOK);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

// ---- "Définir un thème/sous-thème"

void FillThemeCombos(HWND dialog, const SurveyDocument& doc)
{
    TranslateDialog(dialog);
    // Offers the themes and sub-themes already used in the survey, each text once.
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        (void)AddComboStringOnce(dialog, ThemeBox, ThemeListText(doc.Question(q).Theme.Get()));
        (void)AddComboStringOnce(dialog, SubThemeBox, ThemeListText(doc.Question(q).SousTheme.Get()));
    }
    if (const platform::HFONT fixed = GetSharedFont(SharedFont::Fixed))
        for (const int box : {ThemeBox, SubThemeBox})
            SetDlgItemFont(dialog, box, fixed);
    // The fields start with the texts of the question template, not with those of a selected
    // question.
    SetDlgItemString(dialog, ThemeBox, doc.questionTemplate.Theme.Get());
    SetDlgItemString(dialog, SubThemeBox, doc.questionTemplate.SousTheme.Get());
}

void ReadThemeCombos(HWND dialog, SurveyDocument& doc)
{
    std::string theme, subTheme;
    (void)GetDlgItemString(dialog, ThemeBox, &theme, ThemeTextLength + 1);
    (void)GetDlgItemString(dialog, SubThemeBox, &subTheme, ThemeTextLength + 1);
    // A theme of 25 characters keeps its first 19.
    doc.questionTemplate.Theme.Set(theme.substr(0, ThemeTextLength).c_str());
    doc.questionTemplate.SousTheme.Set(subTheme.substr(0, ThemeTextLength).c_str());
    (void)AddComboStringOnce(dialog, ThemeBox, theme);
    (void)AddComboStringOnce(dialog, SubThemeBox, subTheme);
}

platform::INT_PTR ThemeProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        FillThemeCombos(dialog, *reinterpret_cast<SurveyDocument*>(lParam));
        return 1;
    }
    auto* doc = reinterpret_cast<SurveyDocument*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || doc == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        ReadThemeCombos(dialog, *doc);
        // OpenThemeDialog takes 1 as accepted; the 2 of the cancel branch becomes 0 there.
        platform::EndDialog(dialog, 1);
    }
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, 2);
    return 1;
}

} // namespace

void SetCopyTarget(SurveyDocument& doc, int q, bool target) { doc.Runtime(q).marks[0] = target ? 1 : 0; }

// q must be a valid question number, as the runtime entry is indexed directly.
bool IsCopyTarget(const SurveyDocument& doc, int q)
{
    return doc.runtime[static_cast<std::size_t>(q)].marks[0] == 1;
}

// 1 refuses the copy because a marked target differs from the model in a way that matters for
// answers already entered. Without answers, without bit 1 in groups or without a valid model there
// is nothing to compare, and the result is 0.
int CheckCopyWithAnswers(const SurveyDocument& doc, int model, int groups)
{
    if (doc.observationCount <= 0 || (groups & 1) == 0 || doc.QuestionCount() == 0 || model < 0 ||
        model >= doc.QuestionCount())
        return 0;
    const QuestionRecord& m = doc.Question(model);
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        if (!IsCopyTarget(doc, q) || q == model)
            continue;
        const QuestionRecord& t = doc.Question(q);
        bool same;
        // Closed questions must agree in the number of categories and of answers allowed: a model
        // with 5 categories and a target with 4 refuse the copy. Two questions of type 4 must
        // share TypeNombre, and other pairs need the same type.
        if (IsClosedType(t.Type) && IsClosedType(m.Type))
            same = t.NbModalites == m.NbModalites && t.MaxReponses == m.MaxReponses;
        else if (t.Type == 4 && m.Type == 4)
            same = t.TypeNombre == m.TypeNombre;
        else
            same = t.Type == m.Type;
        if (!same)
            return 1;
    }
    return 0;
}

void OpenCopyCharacteristicsDialog(SurveyDocument& doc)
{
    DesignerState& designer = Designer();
    CopySession session{&doc, -1, 0, {}, {}};
    // The current row gives the model if it is a question row, otherwise the first selected
    // question row does. With questions 2, 5 and 7 selected and the current row on 5, the model is
    // 5 and the targets are 2 and 7.
    const int current = designer.currentRow;
    if (current >= 0 && current < static_cast<int>(designer.rows.size()) &&
        designer.rows[static_cast<std::size_t>(current)].kind == QuestionRowKind)
        session.model = designer.rows[static_cast<std::size_t>(current)].index;
    for (std::size_t row = 0; row < designer.rows.size(); row++)
        if (IsRowSelected(static_cast<int>(row)) && designer.rows[row].kind == QuestionRowKind)
        {
            const int q = designer.rows[row].index;
            if (session.model < 0)
                session.model = q;
            else if (q != session.model)
                SetCopyTarget(doc, q, true);
        }
    // Targets are marked only once a model is known, so this return leaves no marks behind.
    if (session.model < 0)
        return;
    SaveQuestionTypeFilters();
    const platform::INT_PTR end = RunModalDialog("IDD_128_HOMOQUES", CopyProc, reinterpret_cast<platform::LPARAM>(&session));
    RestoreQuestionTypeFilters();
    if (end == platform::IDOK && doc.QuestionCount() > 0)
    {
        // The model is read from the session because the user may have chosen another one in the
        // dialog.
        for (int q = 0; q < doc.QuestionCount(); q++)
            if (IsCopyTarget(doc, q) && q != session.model)
                CopyQuestionCharacteristics(doc.Question(session.model), doc.Question(q), session.groups);
        doc.modified = true;
    }
    // Done after a cancel too. A mark left behind would preselect its question in the next run,
    // and an exclusion would keep the model out of later lists.
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        SetCopyTarget(doc, q, false);
        doc.Runtime(q).listExclusion = 0;
    }
    if (designer.refreshView)
        designer.refreshView();
}

int OpenThemeDialog(SurveyDocument& doc)
{
    return RunModalDialog("IDD_128_THEME", ThemeProc, reinterpret_cast<platform::LPARAM>(&doc)) == 1 ? 1 : 0;
}

void InstallCharacteristicsDialogs()
{
    // OnQuestionnaireStageMenu enables item 398 only when copyCharacteristics is set. Both
    // callbacks ask for the survey when they are called, not when they are installed.
    DesignerNeighbours& n = Designer().neighbours;
    n.copyCharacteristics = [] { OpenCopyCharacteristicsDialog(TheSurvey()); };
    n.editQuestionTheme = [] { return OpenThemeDialog(TheSurvey()) == 1; };
}

} // namespace quorin
