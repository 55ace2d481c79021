/*
 * Lets the user pick one kind of multi-question table in a modal dialog and gathers the questions
 * that kind needs. Editing happens on a private copy of the shared multiple tables' state, held in
 * a DialogState that the dialog procedure reaches through the window's user data. A kind button
 * saves the list selections into that copy and lays the controls out again, which may refill the
 * lists from it. OK checks the copy and writes it back only when no error is found, so a cancelled
 * dialog leaves the shared choices as they were.
 */
#include "analysis/tabulation/multi/MultipleTablesDialog.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/multi/MultipleCommands.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "core/que/QuestionnaireRecords.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::HWND;

// The kind of each button 41 to 52.
constexpr int ButtonKinds[] = {1000, 2000, 4, 5, 6, 15, 22, 19, 7, 18, 13, 23};

// Whether the listing companion was found when the dialog opened (looked
// for once, not at every change of kind).
bool& ListingCompanionFound()
{
    // The flag outlives the dialog and starts false, so IsBuiltKind refuses kind 18 until Init has
    // stored the answer for this opening.
    static bool found = false;
    return found;
}

// Kinds whose table this program builds from the dialog (23 once the
// analyses have installed its command, 18 while the listing companion that
// makes it is installed).
bool IsBuiltKind(int kind)
{
    if (kind == MultipleTwoEvaluations)
        return TwoEvaluationsHandler() != nullptr;
    if (kind == MultipleSpecificCategories)
        return ListingCompanionFound();
    return kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 13 || kind == 15 || kind == 19 || kind == 22 ||
           kind == 1000 || kind == 2000;
}

// The group tables need groups, and the groups switched on.
bool GroupsOffered()
{
    const SurveyDocument& doc = EngineSurvey();
    return doc.questionnaire.GroupesActifs != 0 && !doc.questionnaire.groups.empty();
}

// Combo 33 holds the question-type lists, combo 34 the groups, each by name.
int SeriesCombo(int kind) { return kind == 1000 ? MtTypeCombo : MtGroupCombo; }

// The combo is filled in the order of SummaryDefinitions, so a combo position is also an index
// into that vector. ShowScaleOption relies on this.
void FillSeriesCombo(HWND dialog, int kind, int choice)
{
    const int combo = SeriesCombo(kind);
    ClearCombo(dialog, combo);
    const std::vector<grouperec> entries = SummaryDefinitions(kind == 1000 ? TypeListSeries : GroupSeries);
    for (const grouperec& g : entries)
        AddComboString(dialog, combo, g.Nom.Get());
    const int count = static_cast<int>(entries.size());
    (void)SetComboSelection(dialog, combo, count == 0 ? -1 : std::clamp(choice, 0, count - 1));
}

const char* KindDescription(int kind)
{
    switch (kind)
    {
    case 13: return "Sélectionner des questions numériques pour voir les résultats dans un même tableau.";
    case 4: return "Sélectionner des questions fermées pour voir les résultats dans un même tableau.";
    case 5:
        return "Sélectionner dans le menu une variable puis dans la liste les variables à croiser dans le même tableau.";
    case 6: return "Sélectionner dans le menu une variable puis construire la liste des colonnes (variable + modalité).";
    case 7: return "Tableau de caractéristiques. Cliquer OK pour faire apparaître le dialogue de définition.";
    case 18:
        return "Tableau des éléments les plus spécifiques pour toutes les modalités d'une question pivot. Cliquer OK "
               "pour faire apparaître le dialogue de définition.";
    case 19:
        return "Tableau croisé dont les lignes sont une modalité, une strate, un profil, une référence, ... Cliquer OK "
               "pour faire apparaître le dialogue de définition.";
    case 22:
        return "Tableau combinant des variables de type quelconque, ouvertes et fermées. Cliquer OK pour faire "
               "apparaître le dialogue de définition.";
    case 15:
        return "Un tableau dans lequel les effectifs de chaque case sont tapés au clavier ou lus dans un fichier. "
               "Cliquer OK pour faire apparaître le dialogue de définition.";
    case 23:
        return "Tableau comparant deux évaluations d'une batterie de critères, ... Cliquer OK pour faire apparaître le "
               "dialogue de définition.";
    case 1000: return "Choisir le type de questions dans la liste déroulante.";
    case 2000: return "Choisir le groupe dans la liste déroulante.";
    default: return "x";
    }
}

// The flag of "Rendre disponible dans un article de menu" of a kind, or -1.
int MenuFlagOf(int kind)
{
    // The position found here indexes menuFlags, so this order must stay the same as that of
    // MenuSwitches in TableMenuEntries.cpp. Kind 18, for example, is flag 2 in both.
    const int kinds[] = {7, 15, 18, 19, 22, 23};
    for (int i = 0; i < 6; i++)
        if (kinds[i] == kind)
            return i;
    return -1;
}

struct DialogState
{
    // The working copy: the handlers change this one, and Confirm copies it to the shared state.
    MultipleTablesState edit;
    // The question of each line of lists 5 and 10 and of combos 4 and 9.
    std::vector<int> rowQuestions;
    // One vector serves list 10 and combos 4 and 9, because FillLists gives the three of them the
    // same lines in the same order.
    std::vector<int> closedQuestions;
    // Opened from the plan dialog: only the tables a plan runs are offered.
    bool forPlan = false;
};

// The kinds a plan can hold: buttons 43, 44, 45 and 51.
bool PlanKind(int kind) { return kind == 4 || kind == 5 || kind == 6 || kind == 13; }

// Gives null until WM_INITDIALOG has stored the pointer, and a dialog receives some messages
// before that one, so callers test the result.
DialogState* StateOf(HWND dialog)
{
    return reinterpret_cast<DialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

// Bit (type - 1) of the mask admits a question type: 23 is binary 10111 and admits types 1, 2, 3
// and 5, while 24 is 11000 and admits types 4 and 5. The range test comes first because type 0
// would shift by -1, which is undefined.
bool Admits(const SurveyDocument& doc, int q, unsigned mask)
{
    const int type = doc.Question(q).Type;
    return type >= 1 && type <= 8 && (mask & (1u << (type - 1))) != 0;
}

// Error 0 hides the message line, so the same call both reports an error and clears the previous
// one.
void ShowMultipleError(HWND dialog, int error)
{
    SetDlgItemString(dialog, MtMessage, MultipleTablesErrorText(error));
    (void)ShowDlgItemIf(dialog, MtMessage, error != 0);
}

// Builds "name (category)" followed by 20 spaces, tabs and the question and category numbers. Code
// 0 is a column not yet defined and gives a blank line; a code that no longer decodes gives
// MissingText.
std::string DefinitionLine(const SurveyDocument& doc, int code)
{
    int q = -1;
    int v = -1;
    if (code == 0)
        return "";
    if (!DecodeColumnDefinition(doc, code, q, v))
        return MissingText;
    return FillPlaceholders("# (#)#\t\t\t#\t#", {GetQuestionName(doc, q), GetCategoryLabel(doc, q, v), std::string(20, ' '),
                                                 std::to_string(q), std::to_string(v)});
}

void FillDefinitions(HWND dialog, const DialogState& s)
{
    const SurveyDocument& doc = EngineSurvey();
    (void)ClearList(dialog, MtDefinitionList);
    // With no definition at all, one blank line is still shown so that there is something to
    // select. It has no entry behind it until RewriteDefinition or AddDefinition creates one, so
    // list lines must be checked against the vector's size.
    if (s.edit.columnDefinitions.empty())
        (void)AddListString(dialog, MtDefinitionList, "");
    for (int code : s.edit.columnDefinitions)
        (void)AddListString(dialog, MtDefinitionList, DefinitionLine(doc, code));
}

int SelectedDefinition(HWND dialog) { return GetListSelection(dialog, MtDefinitionList); }

// Combos 9 and 8 show the selected definition's question and category.
void ShowDefinition(HWND dialog, const DialogState& s)
{
    const SurveyDocument& doc = EngineSurvey();
    const int line = SelectedDefinition(dialog);
    int q = -1;
    int v = -1;
    // On the blank line that stands for an empty vector nothing is decoded and q stays -1: the
    // question combo loses its selection and the category combo stays empty.
    if (line >= 0 && line < static_cast<int>(s.edit.columnDefinitions.size()))
        (void)DecodeColumnDefinition(doc, s.edit.columnDefinitions[static_cast<std::size_t>(line)], q, v);
    const auto at = std::find(s.closedQuestions.begin(), s.closedQuestions.end(), q);
    (void)SetComboSelection(dialog, MtQuestionCombo,
                            at == s.closedQuestions.end() ? -1 : static_cast<int>(at - s.closedQuestions.begin()));
    ClearCombo(dialog, MtCategoryCombo);
    if (q < 0)
        return;
    // Categories run from 0 to NbModalites inclusive, so the combo position equals the category
    // number and can be used directly as v, both here and in RewriteDefinition.
    for (int k = 0; k <= doc.Question(q).NbModalites; k++)
        AddComboString(dialog, MtCategoryCombo, GetCategoryLabel(doc, q, k));
    (void)SetComboSelection(dialog, MtCategoryCombo, v);
}

std::vector<int> SelectedQuestions(HWND dialog, int list, const std::vector<int>& questions);

// The selected counts; a selection past a limit says so at once.
void ShowCounts(HWND dialog, const DialogState& s)
{
    const int rows = GetListSelectedCount(dialog, MtRowList);
    SetDlgItemString(dialog, MtRowCount, SelectionCountText(rows));
    SetDlgItemString(dialog, MtColumnCount, SelectionCountText(GetListSelectedCount(dialog, MtColumnList)));
    const int kind = s.edit.kind;
    // The limit itself is already too many. Kinds 4 and 13 count selected questions, whereas kind
    // 5 counts the cells its questions produce together, so a few questions with many categories
    // can exceed it. An older message needs no clearing here, since the procedure hides it before
    // it handles the command.
    if ((kind == 4 || kind == 13) && rows >= MultipleLimit)
        ShowMultipleError(dialog, MultipleTooManyRows);
    else if (kind == 5 && JuxtaposedColumnCells(EngineSurvey(), SelectedQuestions(dialog, MtColumnList,
                                                                                   s.closedQuestions)) >= MultipleLimit)
        ShowMultipleError(dialog, MultipleTooManyColumns);
}

// Turns selected lines into question indexes, in list order and not in the order of the clicks.
// The vector must be the one filled together with that list, otherwise lines would name the wrong
// questions.
std::vector<int> SelectedQuestions(HWND dialog, int list, const std::vector<int>& questions)
{
    std::vector<int> chosen;
    for (int i = 0; i < GetListCount(dialog, list) && i < static_cast<int>(questions.size()); i++)
        if (IsListItemSelected(dialog, list, i))
            chosen.push_back(questions[static_cast<std::size_t>(i)]);
    return chosen;
}

// Sets each line explicitly, on or off, so that a selection left from before cannot survive.
// Chosen questions that are absent from the list are ignored.
void SelectQuestions(HWND dialog, int list, const std::vector<int>& questions, const std::vector<int>& chosen)
{
    for (int i = 0; i < static_cast<int>(questions.size()); i++)
        (void)SelectListItems(dialog, list, i,
                              std::find(chosen.begin(), chosen.end(), questions[static_cast<std::size_t>(i)]) !=
                                  chosen.end());
}

// Rebuilds the lists, the combos and the two vectors in the same pass, which is what keeps line
// numbers and vector indexes in step. Selections are then restored from s.edit, so a caller that
// wants to keep what is on screen must save it there first.
void FillLists(HWND dialog, DialogState& s)
{
    const SurveyDocument& doc = EngineSurvey();
    // Kind 13 offers types 4 and 5 as rows, the other kinds types 1, 2, 3 and 5. On a change from
    // kind 4 to kind 13 only the selected questions of type 5 therefore stay selected.
    const unsigned rowMask = s.edit.kind == 13 ? 24u : 23u;
    s.rowQuestions.clear();
    s.closedQuestions.clear();
    (void)ClearList(dialog, MtRowList);
    (void)ClearList(dialog, MtColumnList);
    ClearCombo(dialog, MtRowCombo);
    ClearCombo(dialog, MtQuestionCombo);
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const std::string label = GetQuestionListLabel(doc, q);
        if (Admits(doc, q, rowMask))
        {
            s.rowQuestions.push_back(q);
            (void)AddListString(dialog, MtRowList, label);
        }
        if (Admits(doc, q, 23u))
        {
            s.closedQuestions.push_back(q);
            (void)AddListString(dialog, MtColumnList, label);
            AddComboString(dialog, MtRowCombo, label);
            AddComboString(dialog, MtQuestionCombo, label);
        }
    }
    SelectQuestions(dialog, MtRowList, s.rowQuestions, s.edit.rowVariables);
    SelectQuestions(dialog, MtColumnList, s.closedQuestions, s.edit.columnVariables);
    const auto row = std::find(s.closedQuestions.begin(), s.closedQuestions.end(), s.edit.rowVariable);
    (void)SetComboSelection(dialog, MtRowCombo,
                            row == s.closedQuestions.end() ? -1 : static_cast<int>(row - s.closedQuestions.begin()));
    // The definitions come after closedQuestions is complete, because ShowDefinition looks the
    // question up in that vector to place the combo. The last definition is the one selected.
    FillDefinitions(dialog, s);
    (void)SetListSelection(dialog, MtDefinitionList, GetListCount(dialog, MtDefinitionList) - 1);
    ShowDefinition(dialog, s);
    ShowCounts(dialog, s);
}

// "Echelle=nombre" serves the group tables of a battery of scales: shown
// while such a group is chosen.
void ShowScaleOption(HWND dialog, const DialogState& s)
{
    bool battery = false;
    // The group combo must already be filled for the current kind, which is why LayOut calls this
    // function last. A missing selection gives a negative position and hides the option.
    if (s.edit.kind == 2000 && !s.forPlan)
    {
        const std::vector<grouperec> groups = SummaryDefinitions(GroupSeries);
        const int chosen = GetComboSelection(dialog, MtGroupCombo);
        battery = chosen >= 0 && chosen < static_cast<int>(groups.size()) &&
                  groups[static_cast<std::size_t>(chosen)].Type == 2000;
    }
    (void)ShowDlgItemIf(dialog, MtScaleAsNumber, battery);
}

// Visibility is worked out afresh from the current kind, so nothing done for the previous kind has
// to be undone separately.
void LayOut(HWND dialog, DialogState& s)
{
    const int kind = s.edit.kind;
    SetDlgItemString(dialog, MtDescription, TranslateScreenText(FrenchText(KindDescription(kind)), 512));
    const int flag = MenuFlagOf(kind);
    (void)ShowDlgItemIf(dialog, MtMenuEntry, flag >= 0);
    // Kinds with a menu flag take no questions from this dialog, so only their check box is set.
    // The lists, though hidden, keep their lines and selections for a later change of kind.
    if (flag >= 0)
        (void)CheckDlgItem(dialog, MtMenuEntry, s.edit.menuFlags[static_cast<std::size_t>(flag)] ? 1 : 0);
    else
        FillLists(dialog, s);
    const bool rows = kind == 4 || kind == 13;
    const bool crossed = kind == 5 || kind == 6;
    for (int id : {MtRowList, MtRowCount, MtRowsNone})
        (void)ShowDlgItemIf(dialog, id, rows);
    for (int id : {MtRowCombo, MtLabelColumns})
        (void)ShowDlgItemIf(dialog, id, crossed);
    (void)ShowDlgItemIf(dialog, MtLabelRows, rows || crossed);
    for (int id : {MtColumnList, MtColumnCount, MtColumnsNone})
        (void)ShowDlgItemIf(dialog, id, kind == 5);
    for (int id : {MtDefinitionList, MtQuestionCombo, MtCategoryCombo, MtAddDefinition, MtRemoveDefinition})
        (void)ShowDlgItemIf(dialog, id, kind == 6);
    (void)ShowDlgItemIf(dialog, MtTypeCombo, kind == 1000);
    (void)ShowDlgItemIf(dialog, MtGroupCombo, kind == 2000);
    // Kinds 1000 and 2000 share groupChoice although they index different series. A position kept
    // from one is merely clamped to the length of the other.
    if (kind == 1000 || kind == 2000)
        FillSeriesCombo(dialog, kind, s.edit.groupChoice);
    SetDlgItemString(dialog, MtLabelRows,
                     TranslateScreenText(FrenchText(rows ? "Variables en ligne" : "Variable en ligne")));
    SetDlgItemString(dialog, MtLabelColumns,
                     TranslateScreenText(FrenchText(kind == 5 ? "Variables en colonnes" : "Modalités en colonne")));
    // Two separate rules apply to the buttons: a plan hides the kinds it cannot hold, while a kind
    // that cannot be built now stays visible but disabled. Kind 2000 is also disabled when groups
    // are absent or switched off.
    for (int id = MtFirstKindButton; id <= MtLastKindButton; id++)
    {
        const int button = KindOfButton(id);
        (void)ShowDlgItemIf(dialog, id, !s.forPlan || PlanKind(button));
        (void)EnableDlgItemIf(dialog, id, IsBuiltKind(button) && (button != 2000 || GroupsOffered()));
    }
    ShowScaleOption(dialog, s);
}

// Combos 9 and 8 rewrite the selected definition.
void RewriteDefinition(HWND dialog, DialogState& s, bool questionChanged)
{
    const SurveyDocument& doc = EngineSurvey();
    if (s.edit.columnDefinitions.empty())
        s.edit.columnDefinitions.push_back(0);
    // With no line selected, the first definition is the one rewritten.
    const int line = std::max(0, SelectedDefinition(dialog));
    const int at = GetComboSelection(dialog, MtQuestionCombo);
    if (line >= static_cast<int>(s.edit.columnDefinitions.size()) || at < 0 ||
        at >= static_cast<int>(s.closedQuestions.size()))
        return;
    const int q = s.closedQuestions[static_cast<std::size_t>(at)];
    // After a change of question the category combo still holds the old question's categories, so
    // its position is not read and category 1 is taken. The clamp then lowers it to 0 for a
    // question without categories.
    int v = questionChanged ? 1 : GetComboSelection(dialog, MtCategoryCombo);
    v = std::clamp(v, 0, doc.Question(q).NbModalites);
    s.edit.columnDefinitions[static_cast<std::size_t>(line)] = EncodeColumnDefinition(q, v);
    // Refilling empties the list and with it the selection, so the line is selected again before
    // ShowDefinition, which reads the selected line.
    FillDefinitions(dialog, s);
    (void)SetListSelection(dialog, MtDefinitionList, line);
    ShowDefinition(dialog, s);
}

// Proposes the category after the selected one, so repeated use walks through a question. From
// category 2 of 5 it adds category 3; from category 5 it adds category 5 again. Without a usable
// selected definition it adds a blank one.
void AddDefinition(HWND dialog, DialogState& s)
{
    const SurveyDocument& doc = EngineSurvey();
    std::vector<int>& d = s.edit.columnDefinitions;
    if (static_cast<int>(d.size()) >= MultipleLimit)
    {
        ShowMultipleError(dialog, MultipleTooManyColumns);
        return;
    }
    const int line = SelectedDefinition(dialog);
    int q = -1;
    int v = -1;
    if (line >= 0 && line < static_cast<int>(d.size()) && DecodeColumnDefinition(doc, d[static_cast<std::size_t>(line)], q, v))
        d.push_back(EncodeColumnDefinition(q, std::min(v + 1, doc.Question(q).NbModalites)));
    else
        d.push_back(0);
    FillDefinitions(dialog, s);
    (void)SetListSelection(dialog, MtDefinitionList, static_cast<int>(d.size()) - 1);
    ShowDefinition(dialog, s);
}

void RemoveDefinition(HWND dialog, DialogState& s)
{
    std::vector<int>& d = s.edit.columnDefinitions;
    const int line = SelectedDefinition(dialog);
    // The last remaining definition cannot be removed; the alert sound answers instead.
    if (d.size() <= 1 || line < 0 || line >= static_cast<int>(d.size()))
    {
        PlayAlertSound(1);
        return;
    }
    d.erase(d.begin() + line);
    FillDefinitions(dialog, s);
    (void)SetListSelection(dialog, MtDefinitionList, std::min(line, static_cast<int>(d.size()) - 1));
    ShowDefinition(dialog, s);
}

// Reads the controls into s.edit, then returns the first error found for the current kind. Some
// fields are already stored when an error is returned, which affects only the working copy.
int CheckAndStore(HWND dialog, DialogState& s)
{
    const SurveyDocument& doc = EngineSurvey();
    MultipleTablesState& e = s.edit;
    e.scaleAsNumber = IsDlgItemChecked(dialog, MtScaleAsNumber) != 0;
    const int row = GetComboSelection(dialog, MtRowCombo);
    e.rowVariable = row >= 0 && row < static_cast<int>(s.closedQuestions.size())
                        ? s.closedQuestions[static_cast<std::size_t>(row)]
                        : -1;
    if (const int flag = MenuFlagOf(e.kind); flag >= 0)
    {
        const bool on = IsDlgItemChecked(dialog, MtMenuEntry) != 0;
        // The comparison must precede the assignment below it. Once set, menuFlagChanged stays
        // set, even if a later check finds the box unchanged.
        e.menuFlagChanged = e.menuFlagChanged || on != e.menuFlags[static_cast<std::size_t>(flag)];
        e.menuFlags[static_cast<std::size_t>(flag)] = on;
    }
    const std::vector<int> rows = SelectedQuestions(dialog, MtRowList, s.rowQuestions);
    const std::vector<int> columns = SelectedQuestions(dialog, MtColumnList, s.closedQuestions);
    switch (e.kind)
    {
    case 1000:
    case 2000:
        e.groupChoice = GetComboSelection(dialog, SeriesCombo(e.kind));
        if (e.groupChoice < 0)
            return MultipleNothingChosen;
        break;
    case 6:
    {
        if (e.rowVariable < 0)
            return MultipleNoRowVariable;
        int q = -1;
        int v = -1;
        if (e.columnDefinitions.empty())
            return MultipleIncompleteDefinition;
        for (int code : e.columnDefinitions)
            if (!DecodeColumnDefinition(doc, code, q, v) || v < 0)
                return MultipleIncompleteDefinition;
        break;
    }
    case 4:
    case 13:
        if (rows.empty())
            return MultipleNoRowVariable;
        // The limit is exclusive, as in ShowCounts: at most MultipleLimit - 1 questions pass.
        if (static_cast<int>(rows.size()) >= MultipleLimit)
            return MultipleTooManyRows;
        e.rowVariables = rows;
        break;
    case 5:
        if (e.rowVariable < 0)
            return MultipleNoRowVariable;
        if (columns.empty())
            return MultipleNoColumnVariables;
        if (JuxtaposedColumnCells(doc, columns) >= MultipleLimit)
            return MultipleTooManyColumns;
        e.columnVariables = columns;
        break;
    default: break;
    }
    if (e.kind == 4)
    {
        // ChooseJuxtaposedKind takes no argument and works on the shared state, so the edited copy
        // is put there for the call. The resulting kind is read back before the shared state is
        // restored; after the restore it would be lost. Confirm stores the whole copy later, if
        // there was no error.
        MultipleTablesState kept = MultipleTables();
        MultipleTables() = e;
        const int error = ChooseJuxtaposedKind();
        e.kind = MultipleTables().kind;
        MultipleTables() = kept;
        return error;
    }
    return MultipleNoError;
}

void Confirm(HWND dialog, DialogState& s)
{
    const int error = CheckAndStore(dialog, s);
    // Called for error 0 as well, which hides the message of an earlier attempt. On an error the
    // dialog stays open with its contents.
    ShowMultipleError(dialog, error);
    if (error != 0)
        return;
    MultipleTables() = s.edit;
    platform::EndDialog(dialog, platform::IDOK);
}

void Init(HWND dialog, DialogState& s)
{
    TranslateDialog(dialog);
    // Must come before the first IsBuiltKind call below, which reads this flag for kind 18.
    ListingCompanionFound() = IsListingCompanionInstalled();
    s.edit = MultipleTables();
    // The corrections run in this order on purpose: no kind yet becomes 1000, a kind that cannot
    // be built now becomes 4, and a plan overrides either with the broken-down kind.
    if (s.edit.kind == 0)
        s.edit.kind = 1000;
    if (!IsBuiltKind(s.edit.kind) || (s.edit.kind == 2000 && !GroupsOffered()))
        s.edit.kind = 4;
    if (s.forPlan)
        s.edit.kind = MultipleBrokenDown;
    s.edit.error = 0;
    (void)CheckDlgItem(dialog, MtScaleAsNumber, s.edit.scaleAsNumber ? 1 : 0);
    ShowMultipleError(dialog, 0);
    // LayOut fills the lists only for kinds without a menu flag. Opened on kind 15, say, the lists
    // would stay empty, and the next kind button would save empty selections over the stored
    // questions.
    FillLists(dialog, s);
    LayOut(dialog, s);
}

} // namespace

int KindOfButton(int id)
{
    // Id 43 is index 2 of ButtonKinds and gives kind 4. No kind is 0, so the procedure can use 0
    // to mean that the id is not a kind button.
    return id >= MtFirstKindButton && id <= MtLastKindButton ? ButtonKinds[id - MtFirstKindButton] : 0;
}

platform::INT_PTR MultipleTablesProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The pointer passed through lParam is stored before Init, and later messages find the
        // state through it. Returning 1 leaves the initial focus to the system.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        if (DialogState* s = StateOf(dialog))
            Init(dialog, *s);
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
    {
        // A zero result means the static is not the description, and it is then tried as the
        // message line, which has its own colour.
        const platform::INT_PTR described =
            platform::ColourStaticsText(wParam, lParam, {MtDescription}, GetPaletteColor(-1));
        return described != 0 ? described : platform::ColourStaticsText(wParam, lParam, {MtMessage}, GetPaletteColor(-2));
    }
    DialogState* s = StateOf(dialog);
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    const unsigned code = platform::HIWORD(wParam);
    // Any other command makes the last message outdated. OK is left out because Confirm sets or
    // hides the message itself.
    if (id != MtMessage && id != platform::IDOK)
        ShowMultipleError(dialog, 0);
    if (const int kind = KindOfButton(id); kind != 0)
    {
        // The selections are read while the lists still match their vectors and before LayOut
        // refills them; otherwise a change of kind would lose them.
        s->edit.rowVariables = SelectedQuestions(dialog, MtRowList, s->rowQuestions);
        s->edit.columnVariables = SelectedQuestions(dialog, MtColumnList, s->closedQuestions);
        s->edit.kind = kind;
        LayOut(dialog, *s);
        return 1;
    }
    switch (id)
    {
    case MtRowList:
    case MtColumnList:
        if (code == platform::LBN_SELCHANGE)
            ShowCounts(dialog, *s);
        return 1;
    case MtRowsNone:
    case MtColumnsNone:
        (void)SelectListItems(dialog, id == MtRowsNone ? MtRowList : MtColumnList, -1, false);
        ShowCounts(dialog, *s);
        return 1;
    case MtDefinitionList:
        if (code == platform::LBN_SELCHANGE)
            ShowDefinition(dialog, *s);
        return 1;
    case MtGroupCombo:
        if (code == platform::CBN_SELCHANGE)
            ShowScaleOption(dialog, *s);
        return 1;
    case MtQuestionCombo:
    case MtCategoryCombo:
        if (code == platform::CBN_SELCHANGE)
            RewriteDefinition(dialog, *s, id == MtQuestionCombo);
        return 1;
    case MtAddDefinition: AddDefinition(dialog, *s); return 1;
    case MtRemoveDefinition: RemoveDefinition(dialog, *s); return 1;
    case platform::IDOK: Confirm(dialog, *s); return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    default: return 0;
    }
}

platform::INT_PTR RunMultipleTablesDialog(bool forPlan)
{
    // The dialog holds a pointer to this local, which is valid because the modal call returns only
    // after the dialog has ended.
    DialogState state;
    state.forPlan = forPlan;
    return RunModalDialog(MultipleTablesTemplate, MultipleTablesProc, reinterpret_cast<platform::LPARAM>(&state));
}

} // namespace quorin
