/*
 * Turns the questions picked in a dialog into analysis cards on the sheet: cross tables, means,
 * characteristics, or the members of a questionnaire group. On OK a dialog gathers question names,
 * sets the statistic rules that decide whether scales and numbers count as values or as
 * categories, and has the sheet insert the cards. The sheet's earlier selection is captured before
 * the first insertion, the new cards are then selected alone for any display switches, and the
 * earlier ones are added back last. File-level variables carry some choices from one opening to
 * the next. In the first three dialogs a refused choice shows a message and leaves the dialog
 * open.
 */
#include "dialogs/study/insertion/InsertAnalysisDialogs.h"

#include "core/Service.h"
#include "core/text/Variant.h"
#include "core/que/QuestionnaireRecords.h"
#include "forms/pages/FormPageServices.h"
#include "objects/Object.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/controls/lists/ListView.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "script/language/BasicFormatter.h"
#include "sheets/Sheet.h"
#include "sheets/groups/GroupCardServices.h"
#include "shell/explorer/ExplorerVariablesList.h"
#include "stats/StatisticRules.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace
{

// Control numbers are only meaningful within one dialog, so the same value recurs: 13 is the
// question combo of the cross tables, the for-each box of the means and the by-variable button of
// the characteristics.
enum InsertAnalysisControl
{
    CrossCombo = 13,
    CrossComboColumnLabel = 14,
    CrossListRowLabel = 15,
    CrossComboRowLabel = 16,
    CrossListColumnLabel = 17,
    CrossSwap = 18,
    CrossOneTable = 19,
    MeansForEach = 13,
    MeansForEachCombo = 14,
    TraitsByVariable = 13,
    TraitsByCategories = 14,
    TraitsPivotCombo = 15,
    TraitsPivotList = 16,
    TraitsCharacteriseBy = 18,
    QuorinGroupCombo = 3,
    QuorinScalesAsNumbers = 4,
};

// Remembered until the program ends, not saved.
String insertCrossRemembered;
String insertMeansRemembered;
String insertTraitsPivot;
// Holds the last pivot count less one: 0 after a pivot variable, above 0 after a choice of
// categories.
int insertTraitsPivotMode = 0;

void InsertAnalysisNoVariable() { (void)ShowError(InterfaceText("Sélectionner une variable.")); }

// Takes the names without their numbers, whatever the dialog displays, as the sheet receives
// questions by name.
Strings InsertAnalysisNames(const std::vector<Question*>& questions)
{
    Strings names;
    for (const Question* question : questions)
        names.Add(question->GetName().GetText());
    return names;
}

// Compares pointers, so a question is removed only if both lists come from the same survey; a
// question that is not in the list changes nothing.
void InsertAnalysisDrop(std::vector<Question*>& questions, const Question* dropped)
{
    questions.erase(std::remove(questions.begin(), questions.end(), dropped), questions.end());
}

// The sheet's selection before an insertion, selected again with the new cards afterwards.
class InsertAnalysisSelection
{
public:
    // The selection is read on construction, so the object must be created before the first
    // insertion changes it.
    explicit InsertAnalysisSelection(Sheet& sheet) : sheet(sheet) { sheet.CollectObjectsInOrder(0, true, true, before); }

    // Each sheet insertion leaves only its own card selected: the cards made so far are kept here.
    void Add(Object* card)
    {
        // An insertion that gave no card is ignored, so the later loops need no null test.
        if (card)
            made.push_back(card);
    }
    // The new cards selected, then the chart form's switches on them only.
    void SelectMade(bool chartForm)
    {
        sheet.DeselectAll();
        for (Object* card : made)
            card->SetSelected(true);
        if (chartForm)
        {
            sheet.ShowCharts(true, 1);
            sheet.ShowTables(true, 2);
        }
    }
    // Adds to the current selection instead of replacing it. Call it after SelectMade and after
    // any display switch, otherwise that switch would reach the old cards too.
    void SelectBefore()
    {
        for (Object* object : before)
            object->SetSelected(true);
    }
    Object* First() const { return made.empty() ? nullptr : made.front(); }

private:
    Sheet& sheet;
    ObjectList before;
    ObjectList made;
};

} // namespace

// Cross tables.

InsertGroupXXDialog::InsertGroupXXDialog(Sheet& sheet, const Setup& setup)
    : InsertPanelDialog("IDD_INSERT_CROSS", sheet, setup, 0)
{
    OkOnDoubleClick();
    MapCommand(CrossSwap, [this] {
        // Only the flag and the labels change here; OnOK reads the flag to place the combo's
        // question.
        comboInColumn = !comboInColumn;
        ShowRoles();
    });
}

bool InsertGroupXXDialog::OnInitDialog()
{
    InsertPanelDialog::OnInitDialog();
    FillInsertQuestionCombo(*this, CrossCombo, GetSurvey(), NumberedQuestionNames(), insertCrossRemembered);
    comboInColumn = true;
    ShowRoles();
    // Called once by hand so that the one-table box starts in the state that fits the initial
    // selection.
    OnSelectionChanged();
    return true;
}

// The four labels work as two pairs, one for each role of the combo, and one flag drives them all
// so that exactly one pair shows.
void InsertGroupXXDialog::ShowRoles()
{
    ShowItem(CrossComboColumnLabel, comboInColumn);
    ShowItem(CrossListRowLabel, comboInColumn);
    ShowItem(CrossComboRowLabel, !comboInColumn);
    ShowItem(CrossListColumnLabel, !comboInColumn);
}

void InsertGroupXXDialog::OnSelectionChanged()
{
    InsertPanelDialog::OnSelectionChanged();
    // With a single listed question, one table or one table per question would come to the same,
    // so the box has no use.
    EnableItem(CrossOneTable, GetSelection().size() > 1);
}

void InsertGroupXXDialog::OnOK()
{
    Question* combo = GetInsertComboQuestion(*this, CrossCombo, GetSurvey());
    // Remembered before the checks, so the choice is kept even if OK is then refused.
    if (combo)
        insertCrossRemembered = combo->GetName();
    std::vector<Question*> listedChoice = GetSelection();
    const bool oneTable = listedChoice.size() > 1 && IsItemChecked(CrossOneTable);
    // Keeps a question from being crossed with itself. With A in the combo and A and B listed,
    // only B is left; the one-table choice was read before this, but a single question gives one
    // card either way.
    InsertAnalysisDrop(listedChoice, combo);
    if (!combo || listedChoice.empty())
    {
        InsertAnalysisNoVariable();
        return;
    }
    StatisticRules rules;
    // The sheet's own rules are the starting point; the two lines below then force categories for
    // scales and classes for numbers, since a cross table needs both sides in categories.
    sheet.GetVariableRules(rules);
    rules.scalesAsNumbers = 0;
    rules.numbersInClasses = 1;
    InsertAnalysisSelection selection(sheet);
    // Flag 0: the card keeps the order given (the combo first when it is the column variable).
    const auto crossed = [&](const std::vector<Question*>& others) {
        std::vector<Question*> ordered = others;
        // With C in the combo and A, B listed, the order is C, A, B when the combo is the column
        // variable and A, B, C otherwise.
        ordered.insert(comboInColumn ? ordered.begin() : ordered.end(), combo);
        selection.Add(sheet.InsertGroup(InsertAnalysisNames(ordered), String(), rules, 0, true));
    };
    // Three listed questions give one card of four questions when one table is asked for, and
    // three cards of two questions otherwise.
    if (oneTable)
        crossed(listedChoice);
    else
        for (Question* other : listedChoice)
            crossed({other});
    selection.SelectMade(false);
    selection.SelectBefore();
    ScrollToFirstSelected();
    Dialog::OnOK();
}

// Means and correlations.

InsertGroupFNDialog::InsertGroupFNDialog(Sheet& sheet, const Setup& setup)
    : InsertPanelDialog("IDD_INSERT_MEANS", sheet, setup, TypeScale | TypeNumeric)
{
    OkOnDoubleClick();
    MapCommand(MeansForEach, [this] { EnableForEach(); });
}

bool InsertGroupFNDialog::OnInitDialog()
{
    InsertPanelDialog::OnInitDialog();
    FillInsertQuestionCombo(*this, MeansForEachCombo, GetSurvey(), NumberedQuestionNames(), insertMeansRemembered);
    // Run after the combo is filled, so that it is enabled or greyed according to the box from the
    // start.
    EnableForEach();
    return true;
}

void InsertGroupFNDialog::EnableForEach() { EnableItem(MeansForEachCombo, IsItemChecked(MeansForEach)); }

void InsertGroupFNDialog::OnOK()
{
    Question* forEach = GetInsertComboQuestion(*this, MeansForEachCombo, GetSurvey());
    // Remembered even when the for-each box is unticked, so the combo opens on it next time.
    if (forEach)
        insertMeansRemembered = forEach->GetName();
    std::vector<Question*> chosen = GetSelection();
    if (chosen.empty())
    {
        InsertAnalysisNoVariable();
        return;
    }
    const bool byCategories = IsItemChecked(MeansForEach) && forEach != nullptr;
    // The for-each question has to be in the card as well; one already chosen keeps its place and
    // is not added twice.
    if (byCategories && std::find(chosen.begin(), chosen.end(), forEach) == chosen.end())
        chosen.push_back(forEach);
    StatisticRules rules;
    sheet.GetVariableRules(rules);
    // The reverse of the cross tables: scales and numbers stay values, without which no mean could
    // be computed.
    rules.scalesAsNumbers = 1;
    rules.numbersInClasses = 0;
    InsertAnalysisSelection selection(sheet);
    Object* card = sheet.InsertGroup(InsertAnalysisNames(chosen), String(), rules, 1, true);
    selection.Add(card);
    if (byCategories && card)
    {
        // The for-each question is analysed by its categories.
        StatisticRules byClasses = rules;
        // Changed on a copy, so the card's other questions keep their numeric rules while this one
        // is split into categories.
        byClasses.scalesAsNumbers = 0;
        byClasses.numbersInClasses = 1;
        Service<GroupCardServices>::Get().AddQuestion(*card, forEach->GetName(), byClasses);
    }
    selection.SelectMade(false);
    selection.SelectBefore();
    ScrollToFirstSelected();
    Dialog::OnOK();
}

// Characteristics.

InsertCharacteristicsDialog::InsertCharacteristicsDialog(Sheet& sheet, const Setup& setup, int form)
    : InsertPanelDialog("IDD_INSERT_CHARACTERISTICS", sheet, setup, 0), form(form)
{
    OkOnDoubleClick();
    MapCommand(TraitsByVariable, [this] { ShowPivotMode(); });
    MapCommand(TraitsByCategories, [this] { ShowPivotMode(); });
}

// The image list is created by the first FillPivotList; the handle is still null if the dialog was
// never initialised.
InsertCharacteristicsDialog::~InsertCharacteristicsDialog()
{
    if (pivotImages)
        (void)platform::ImageList_Destroy(pivotImages);
}

bool InsertCharacteristicsDialog::OnInitDialog()
{
    InsertPanelDialog::OnInitDialog();
    Survey* survey = GetSurvey();
    const bool numbered = NumberedQuestionNames();
    FillInsertQuestionCombo(*this, TraitsPivotCombo, survey, numbered, insertTraitsPivot);
    FillPivotList(numbered);
    Strings by;
    by.Add(InterfaceText("Modalités les plus citées").GetText());
    by.Add(InterfaceText("Modalités les plus spécifiques").GetText());
    FillComboBox(GetItem(TraitsCharacteriseBy).GetHandle(), by);
    // Only the value 1 picks the second entry; any other value falls back to the first.
    const int mode = sheet.GetObjectsProperty(KindCharacteristics, 181, true, false, false).ToInt();
    SetComboSelection(TraitsCharacteriseBy, mode == 1 ? 1 : 0);
    // Set before ShowPivotMode, which reads the button to decide which pivot control to show.
    CheckRadio(TraitsByVariable, TraitsByCategories, insertTraitsPivotMode > 0 ? TraitsByCategories : TraitsByVariable);
    ShowPivotMode();
    return true;
}

// The combo and the list are shown in turn, never together, and OnOK reads the one that matches
// the button.
void InsertCharacteristicsDialog::ShowPivotMode()
{
    const bool byCategories = IsItemChecked(TraitsByCategories);
    ShowItem(TraitsPivotCombo, !byCategories);
    ShowItem(TraitsPivotList, byCategories);
}

// One row per closed question (its name and type icon), then one per
// category (its label); each carries the question's index in its low 16
// bits and the category's number (0: the whole question) in the high ones.
void InsertCharacteristicsDialog::FillPivotList(bool numbered)
{
    const platform::HWND list = GetItem(TraitsPivotList).GetHandle();
    // Created once and reused if the list is filled again.
    if (!pivotImages)
        pivotImages = ExplorerVariablesList::CreateTypeImages();
    (void)platform::SendMessage(list, platform::LVM_SETIMAGELIST, static_cast<platform::WPARAM>(platform::LVSIL_SMALL),
                                reinterpret_cast<platform::LPARAM>(pivotImages));
    (void)platform::SendMessage(list, platform::LVM_DELETEALLITEMS, 0, 0);
    platform::Rect client;
    (void)platform::GetClientRect(list, &client);
    platform::LVCOLUMN column;
    column.mask = platform::LVCF_WIDTH;
    column.cx = client.Width() - 21;
    (void)platform::SendMessage(list, platform::LVM_INSERTCOLUMN, 0, reinterpret_cast<platform::LPARAM>(&column));
    Survey* survey = GetSurvey();
    int row = 0;
    const auto add = [&](const String& text, int image, int index, int category) {
        // The list view structure wants a writable buffer, so the text is copied; the copy lives
        // until the message has returned.
        std::string shown(text.GetText());
        platform::LVITEM item;
        item.mask = platform::LVIF_TEXT | platform::LVIF_IMAGE | platform::LVIF_PARAM;
        item.iItem = row++;
        item.pszText = shown.data();
        item.iImage = image;
        // Question 5 with category 2 gives 5 + 2 * 65536 = 131077. GetCategoryPivots undoes this
        // packing, so both must change together.
        item.lParam = static_cast<platform::LPARAM>(static_cast<unsigned>(index) | static_cast<unsigned>(category) << 16);
        (void)platform::SendMessage(list, platform::LVM_INSERTITEM, 0, reinterpret_cast<platform::LPARAM>(&item));
    };
    for (int i = 0; survey && i < survey->GetQuestionCount(); ++i)
    {
        const Question* question = survey->GetQuestion(i);
        // Skipped questions leave no row, yet i still counts them, so the stored index remains the
        // question's place in the survey.
        if (!question->IsClosed())
            continue;
        add(question->GetName(numbered), ExplorerVariablesList::TypeImage(*question), i, 0);
        const Strings& categories = question->GetOwnModalities();
        // Categories are stored from 1 because 0 already marks the whole question; -1 leaves their
        // rows without a type icon.
        for (int k = 0; k < categories.GetCount(); ++k)
            add(categories.GetAt(k), -1, i, k + 1);
    }
}

// Turns the selected rows into names made of the quoted question, a dot and the category's number.
// Without a survey the result is empty.
Strings InsertCharacteristicsDialog::GetCategoryPivots() const
{
    Strings names;
    Survey* survey = GetSurvey();
    const platform::HWND list = GetItem(TraitsPivotList).GetHandle();
    int row = -1;
    // The search starts from -1, before the first row, and continues from the last row found until
    // the list view answers -1.
    while (survey && (row = static_cast<int>(platform::SendMessage(list, platform::LVM_GETNEXTITEM,
                                                                    static_cast<platform::WPARAM>(row),
                                                                    platform::LVNI_SELECTED))) >= 0)
    {
        platform::LVITEM item;
        item.mask = platform::LVIF_PARAM;
        item.iItem = row;
        (void)platform::SendMessage(list, platform::LVM_GETITEM, 0, reinterpret_cast<platform::LPARAM>(&item));
        const auto data = static_cast<unsigned>(item.lParam);
        const int index = static_cast<int>(data & 0xFFFFu);
        const int category = static_cast<int>(data >> 16);
        // An index beyond the survey's questions is passed over instead of being looked up.
        if (index >= survey->GetQuestionCount())
            continue;
        const Question* question = survey->GetQuestion(index);
        const String quoted = QuoteScriptName(question->GetName());
        // A category row gives a range of one, while a question row covers all its categories:
        // with three of them it adds the names ending in .1, .2 and .3.
        const int first = category > 0 ? category : 1;
        const int last = category > 0 ? category : question->GetModalityCount();
        for (int k = first; k <= last; ++k)
            names.Add((quoted + "." + Variant(k).ToString()).GetText());
    }
    return names;
}

void InsertCharacteristicsDialog::OnOK()
{
    std::vector<Question*> chosen = GetSelection();
    Strings names;
    if (IsItemChecked(TraitsByCategories))
    {
        names = GetCategoryPivots();
        // At least two categories are required. This also keeps the pivot value below above 0,
        // which is how the two modes are told apart.
        if (names.GetCount() < 2)
        {
            (void)ShowError(InterfaceText("Sélectionner plusieurs modalités."));
            return;
        }
    }
    else
    {
        Question* pivot = GetInsertComboQuestion(*this, TraitsPivotCombo, GetSurvey());
        if (pivot)
            insertTraitsPivot = pivot->GetName();
        // The pivot cannot describe itself; if it was the only question chosen, the list becomes
        // empty and OK is refused.
        InsertAnalysisDrop(chosen, pivot);
        if (!pivot || chosen.empty())
        {
            InsertAnalysisNoVariable();
            return;
        }
        names.Add(pivot->GetName().GetText());
    }
    // Must be computed before the questions are appended, while names holds the pivots alone: one
    // variable gives 0, three categories give 2.
    const int pivotValue = names.GetCount() - 1;
    insertTraitsPivotMode = pivotValue;
    // Pivots come first and the describing questions after them, so the pivot value tells where
    // the first part ends.
    for (const Question* question : chosen)
        names.Add(question->GetName().GetText());
    // Unlike the two dialogs above, these rules do not start from the sheet's own.
    StatisticRules rules;
    rules.scalesAsNumbers = 0;
    rules.numbersInClasses = 1;
    rules.textMode = 1;
    rules.simplifyFlags = 8;
    rules.maxRows = 150;
    InsertAnalysisSelection selection(sheet);
    selection.Add(sheet.InsertCharacteristics(String(), pivotValue, names, rules,
                                              GetComboSelection(TraitsCharacteriseBy) == 1 ? 1 : 0, true));
    selection.SelectMade(form == 1);
    // Done while only the new card is selected, hence before SelectBefore.
    if (form != 1)
        sheet.ShowTables(true, 1);
    selection.SelectBefore();
    ScrollToFirstSelected();
    Dialog::OnOK();
}

// Groups of the questionnaire.

InsertGroupQuorinDialog::InsertGroupQuorinDialog(Sheet& sheet) : Dialog("IDD_INSERT_QUORIN_GROUP"), sheet(sheet) {}

bool InsertGroupQuorinDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    Strings lines;
    // One line per group in the survey's order, which lets OnOK use the combo's position as the
    // group's index.
    if (Survey* survey = sheet.GetSurvey())
        for (const grouperec& group : survey->GetHeader().groups)
            lines.Add((group.Nom.ToString() + " (" + survey->GetGroupLabel(group) + ")").GetText());
    FillComboBox(GetItem(QuorinGroupCombo).GetHandle(), lines);
    // Without a survey or groups nothing is selected, and OnOK then finds no members.
    SetComboSelection(QuorinGroupCombo, lines.GetCount() > 0 ? 0 : -1);
    // Only the branch for sheets that are not forms reads this box.
    ShowItem(QuorinScalesAsNumbers, !sheet.IsForm());
    return true;
}

void InsertGroupQuorinDialog::OnOK()
{
    Survey* survey = sheet.GetSurvey();
    const int chosen = GetComboSelection(QuorinGroupCombo);
    std::vector<Question*> members;
    // Covers a missing survey, no selection (-1) and a position past the last group.
    if (survey && chosen >= 0 && chosen < static_cast<int>(survey->GetHeader().groups.size()))
    {
        const grouperec& group = survey->GetHeader().groups[static_cast<std::size_t>(chosen)];
        // The stored count is limited to the range 0 to MaxGroupMembers before it serves as a loop
        // bound: a negative count gives no member.
        const int count = std::clamp(group.NbCriteres, 0, MaxGroupMembers);
        for (int i = 0; i < count; ++i)
            if (const int place = group.Criteres[static_cast<std::size_t>(i)];
                place >= 0 && place < survey->GetQuestionCount())
                members.push_back(survey->GetQuestion(place));
    }
    // With no usable member nothing is inserted, but the dialog still closes without a message.
    if (!members.empty())
    {
        if (sheet.IsForm())
        {
            // Measured before the questions are added; afterwards the new objects would count in
            // the rectangle and they could not be placed below the old ones.
            const int bottom = sheet.GetObjectsRect(0, false, true).bottom;
            sheet.AddQuestions(members, true, true, false);
            sheet.PlaceObjects(0, bottom, true); // from the page of the bottom: the method's number is no area
        }
        else
        {
            StatisticRules rules;
            rules.scalesAsNumbers = IsItemChecked(QuorinScalesAsNumbers) ? 1 : 0;
            InsertAnalysisSelection selection(sheet);
            // All members go into a single card, in the order the group stores them.
            selection.Add(sheet.InsertGroup(InsertAnalysisNames(members), String(), rules, 1, true));
            selection.SelectMade(false);
            selection.SelectBefore();
        }
        ScrollSheetToFirstSelected(sheet);
    }
    Dialog::OnOK();
}
