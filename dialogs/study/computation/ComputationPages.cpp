/*
 * The pages of the computation wizard share one ComputationWizardState and pass their work through
 * it. The first page sets the kind of computation, and the source page edits the script, then on
 * Next runs it once as a check and again over the observations, leaving the values in the state's
 * table. The results page lists that table and, for a recomputed question, stores it on Finish.
 * For a new variable a last page settles name, type and categories, creates the question and
 * stores the values in it. Later pages rely on the table filled by the source page, so the order
 * in which the pages are added matters.
 */
#include "dialogs/study/computation/ComputationPages.h"

#include "core/BusyCursor.h"
#include "core/Service.h"
#include "core/io/DurableFile.h"
#include "core/io/InputStream.h"
#include "core/text/Variant.h"
#include "dialogs/study/computation/BasicModelsDialog.h"
#include "dialogs/study/computation/ComputationWizard.h"
#include "dialogs/database/DatabaseExportFile.h"
#include "dialogs/study/start/StudyIconButtons.h"
#include "dialogs/study/computation/ScriptSyntaxCatalogue.h"
#include "dialogs/study/computation/ShownQuestionName.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ListView.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/controls/Static.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/sys/SystemInfo.h"
#include "script/runtime/Basic.h"
#include "script/language/BasicFormatter.h"
#include "script/study/QuorinBasic.h"
#include "script/study/QuorinBasicVariables.h"
#include "stats/hooks/Sample.h"
#include "study/document/DocumentDialogs.h"
#include "study/Study.h"
#include "survey/NewQuestion.h"
#include "survey/Survey.h"
#include "survey/hooks/ProgressDialogs.h"
#include "ui/draw/Font.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/sys/RichTextPrinter.h"
#include "ui/sys/ShellServices.h"
#include "shell/settings/Setup.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/DialogBases.h"

#include <algorithm>

namespace {

// Kind page: the radios and their descriptions, in the kinds' order.
constexpr int KindRadios[] = {3, 4, 5, 6};
constexpr int KindTexts[] = {7, 8, 9, 10};
// The three arrays are read with one index: entry 1 joins radio 4, text 8 and
// ComputationRecompute. A change of order has to be made in all of them, and the radio ids must
// stay consecutive because they are checked as a range.
constexpr int KindOrder[] = {ComputationNewVariable, ComputationRecompute, ComputationRun, ComputationRecomputeAll};

enum SourceControl
{
    SourceQuestionLabel = 3,
    SourceQuestion = 4,
    SourceAllQuestions = 5,
    SourceComputedQuestions = 6,
    SourceChooseNote = 7,
    SourceEdit = 8,
    SourceOptions = 9,
    SourceSyntax = 10,
    SourceDelete = 11,
    SourceOpen = 12,
    SourceSave = 13,
    SourceAutomatic = 14,
    SourceMessage = 15,
    SourceMode = 16,
    SourceCalculatorList = 17,
    SourceCategories = 18,
    SourceItems = 19,
    SourceItemCategories = 20,
    SourceSyntaxText = 21,
    SourceHelpText = 22,
    SourceInsert = 23,
    SourceHelp = 24,
    SourceModels = 25,
    SourceFirstKey = 40,
};

// The calculator's keys, from SourceFirstKey on; each inserts its caption.
constexpr const char* ComputationKeys[] = {"7", "4", "1", "0", "8", "5", "2", ".", "9",
                                           "6", "3", "(", ")", " / ", " * ", " - ", " + "};
// There are seventeen captions, so the keys take the control ids 40 to 56. A key added to the
// array needs a control with the next id in the dialog.
constexpr int ComputationKeyCount = static_cast<int>(std::size(ComputationKeys));

// The values are also the row numbers of the mode combo box, which is filled in this order; the
// chosen row is stored as the mode without any translation.
enum ComputationEditorMode
{
    ComputationCalculator = 0,
    ComputationAssisted = 1,
    ComputationPlain = 2,
};

enum ResultsControl
{
    ResultsList = 3,
    ResultsNote = 4,
    ResultsTransfer = 5,
};

enum QuestionControl
{
    QuestionLabel = 4,
    QuestionName = 6,
    QuestionType = 8,
    QuestionCategoriesLabel = 9,
    QuestionCategoriesList = 10,
    QuestionCategoriesEdit = 11,
    QuestionList = 12,
    QuestionEdit = 13,
};

// The 32,768 first bytes of a script file are read.
constexpr std::size_t ComputationScriptFileLimit = 32768;
// The one error of Basic::Execute that the check run in RunSource lets pass.
constexpr int ComputationDivisionByZero = 11;

bool ComputationHasFormula(const Question& q) { return HasText(q.GetRecord().Basic); }

// Stops at the first question with a formula; a null survey counts as having none.
bool ComputationAnyFormula(const Survey* survey)
{
    for (int i = 0; survey && i < survey->GetQuestionCount(); i++)
        if (ComputationHasFormula(*survey->GetQuestion(i)))
            return true;
    return false;
}

// Sets the wizard's buttons and gives the sheet the title of the kind, which replaces the title
// set by the first page.
void ComputationButtons(PropPage& page, platform::DWORD buttons, int kind)
{
    page.GetSheet()->SetWizardButtons(buttons);
    Window(page.GetSheet()->platform::WindowBase::GetHandle()).SetText(ComputationWizardState::KindTitle(kind));
}

constexpr const char* KindPageTitle = "Choix du type de calcul";

// Chooses the kind of computation. The radios are the source of truth while the page is shown, and
// ApplyKind copies them to the state, from which the texts and buttons follow.
class BasicSelectionPage : public PropPage
{
public:
    explicit BasicSelectionPage(ComputationWizardState& state) : PropPage("IDD_STUDY_BASICKIND"), state(state) {}

protected:
    bool OnInitDialog() override
    {
        PropPage::OnInitDialog();
        // With no formula in the survey there is nothing to recompute as a whole, so that radio is
        // hidden. A state still set to that kind falls back to ComputationRecompute, otherwise the
        // checked radio would be an invisible one.
        if (!ComputationAnyFormula(state.study.GetSurvey()))
        {
            ShowItem(KindRadios[3], false);
            if (state.kind == ComputationRecomputeAll)
                state.kind = ComputationRecompute;
        }
        for (int i = 0; i < 4; i++)
            if (KindOrder[i] == state.kind)
                CheckRadio(KindRadios[0], KindRadios[3], KindRadios[i]);
        return true;
    }

    // Runs again when the user comes back from a later page, so title and buttons are set anew for
    // the kind that is still checked.
    bool OnSetActive() override
    {
        // The kind page has its own title; the later pages show the kind's.
        Window(GetSheet()->platform::WindowBase::GetHandle()).SetText(Literal(KindPageTitle));
        ApplyKind();
        return true;
    }

    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override
    {
        // A control handle is present when the command comes from a control, so menu and
        // accelerator commands that share an id are left out. The kind is applied before the base
        // class handles the command.
        if (control != nullptr && static_cast<int>(id) >= KindRadios[0] && static_cast<int>(id) <= KindRadios[3])
            ApplyKind();
        return PropPage::OnCommand(id, code, control);
    }

    // Finish is offered on this page for ComputationRecomputeAll alone; the other kinds go on with
    // Next.
    bool OnWizardFinish() override { return state.kind == ComputationRecomputeAll; }

    // Windows colours hold blue in the high byte, so 0xFF0000 is blue here and 0x0000FF is red on
    // the source page. A zero result means the control is not one of those listed, and the message
    // goes on to the base class.
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        // The descriptions are blue.
        if (message == platform::WM_CTLCOLORSTATIC)
            if (const platform::LRESULT brush = platform::ColourStaticsText(
                    wParam, lParam, {KindTexts[0], KindTexts[1], KindTexts[2], KindTexts[3]}, 0xFF0000))
                return brush;
        return PropPage::WindowProc(message, wParam, lParam);
    }

private:
    void ApplyKind()
    {
        // The kind is settled before any description is shown or hidden, so
        // that the previous kind's text does not stay beside the new one.
        const int checked = GetCheckedButton(KindRadios[0], KindRadios[3]);
        // If no radio is checked the loop finds no match and the kind stays as it was.
        for (int i = 0; i < 4; i++)
            if (checked == KindRadios[i])
                state.kind = KindOrder[i];
        for (int i = 0; i < 4; i++)
            ShowItem(KindTexts[i], KindOrder[i] == state.kind);
        // Recomputing everything needs no further page, so Finish takes the place of Next.
        GetSheet()->SetWizardButtons(state.kind == ComputationRecomputeAll ? platform::PSWIZB_FINISH
                                                                           : platform::PSWIZB_NEXT);
    }

    ComputationWizardState& state;
};

// Edits and runs the script. The text box and state.CurrentSource() must hold the same text:
// typing reaches the state through EN_CHANGE, while code that fills the box writes the state
// itself and raises the filling flag for that time. What is visible follows from the kind, the
// chosen question and the editor mode, and is worked out in ApplyLayout.
class BasicSourcePage : public PropPage
{
public:
    explicit BasicSourcePage(ComputationWizardState& shared) : PropPage("IDD_STUDY_BASICSOURCE"), state(shared)
    {
        MapControl(SourceQuestion, platform::CBN_SELCHANGE, [this] { OnQuestionChosen(); });
        // Text put into the box by the page is not taken for typing; those callers have already
        // set the source.
        MapControl(SourceEdit, platform::EN_CHANGE, [this] {
            if (!filling)
                state.CurrentSource() = GetItemText(SourceEdit);
        });
        // Both list buttons choose the first row of the new list, so the question shown may change
        // with the list.
        MapCommand(SourceAllQuestions, [this] { Refill(true, 0); });
        MapCommand(SourceComputedQuestions, [this] { Refill(false, 0); });
        MapCommand(SourceOptions, [this] {
            HideMessage();
            BasicOptionsDialog options(state.table, state.question);
            (void)options.DoModal(Window::GetHandle());
        });
        MapCommand(SourceModels, [this] { RunModels(); });
        MapCommand(SourceSyntax, [this] {
            HideMessage();
            (void)RunSource(true);
        });
        MapCommand(SourceDelete, [this] { DeleteFormula(); });
        MapCommand(SourceOpen, [this] { OpenFile(); });
        MapCommand(SourceSave, [this] { SaveFile(); });
        MapCommand(SourceHelp, [this] {
            HideMessage();
            // The scripts' help page of the program's data, in the desktop's viewer.
            if (state.setup)
            {
                const File page = state.setup->FindLanguageFile("AideBasic.htm");
                if (!page.IsEmpty())
                    (void)ShellOpen(page);
            }
        });
        MapCommand(SourceAutomatic, [this] { state.automatic = IsItemChecked(SourceAutomatic); });
        MapControl(SourceMode, platform::CBN_SELCHANGE, [this] {
            const int mode = GetComboSelection(SourceMode);
            // The mode is written through a static accessor of the wizard, so it is not tied to
            // this page object. A missing selection, -1, or a value above 2 becomes 0, the
            // calculator.
            ComputationWizard::EditorMode() = mode >= 0 && mode <= ComputationPlain ? mode : 0;
            ApplyLayout();
        });
        MapControl(SourceCategories, platform::LBN_SELCHANGE, [this] { OnCategory(); });
        MapControl(SourceItems, platform::LBN_SELCHANGE, [this] { OnItem(); });
        MapControl(SourceItemCategories, platform::LBN_SELCHANGE, [this] { OnItem(); });
        MapControl(SourceCalculatorList, platform::LBN_SELCHANGE, [this] { OnCalculatorVariable(); });
        // A double click inserts what was clicked: here the item itself even if a category is
        // selected beside it, in the categories list the quoted category.
        MapControl(SourceItems, platform::LBN_DBLCLK, [this] { InsertText(ChosenItemText(false)); });
        MapControl(SourceItemCategories, platform::LBN_DBLCLK, [this] { InsertText(ChosenItemText(true)); });
        MapControl(SourceCalculatorList, platform::LBN_DBLCLK, [this] { InsertText(CalculatorText()); });
        // One Insert button serves two modes. With the calculator it takes the chosen variable;
        // otherwise a selected category goes before the item.
        MapCommand(SourceInsert, [this] {
            HideMessage();
            if (ComputationWizard::EditorMode() == ComputationCalculator)
                InsertText(CalculatorText());
            else
                InsertText(ChosenItemText(true));
        });
        // The index is captured by value, so each key keeps its own caption after the loop has
        // ended.
        for (int i = 0; i < ComputationKeyCount; i++)
            MapCommand(SourceFirstKey + i, [this, i] {
                HideMessage();
                InsertText(ComputationKeys[i]);
            });
    }

    // Compiles and runs the current source once (check) or over the
    // observations; the formatted program replaces the source.
    bool RunSource(bool checkOnly);

protected:
    bool OnInitDialog() override
    {
        PropPage::OnInitDialog();
        (void)icons.Attach(*this, SourceAllQuestions, StudyIconButtons::AllQuestionsIcon,
                           Literal("Toutes les variables"));
        (void)icons.Attach(*this, SourceComputedQuestions, StudyIconButtons::ComputedQuestionsIcon,
                           Literal("Uniquement les variables calculées"));
        SetItemFont(SourceEdit, editFont);
        Strings numeric;
        if (Survey* survey = state.study.GetSurvey())
            for (int i = 0; i < survey->GetQuestionCount(); i++)
            {
                Question* q = survey->GetQuestion(i);
                // The calculator offers scale and numeric questions only. The vector and the list
                // box are filled side by side, because CalculatorText uses the selected row as an
                // index into the vector.
                if ((q->GetType() & (TypeScale | TypeNumeric)) != 0)
                {
                    calculatorQuestions.push_back(q);
                    numeric.Add(ShownQuestionName(*q).GetText());
                }
            }
        FillListBox(GetItem(SourceCalculatorList).GetHandle(), numeric);
        Strings modes;
        for (const char* mode : {"Calculette", "Editeur assisté", "Editeur simple"})
            modes.AddString(Literal(mode));
        FillComboBox(GetItem(SourceMode).GetHandle(), modes);
        SetComboSelection(SourceMode, ComputationWizard::EditorMode());
        FillListBox(GetItem(SourceCategories).GetHandle(), ScriptCatalogueCategories(true));
        SetListSelection(SourceCategories, 0);
        if (platform::HWND syntax = GetItem(SourceSyntaxText).GetHandle())
        {
            // WM_SETFONT does not hand the font over to the control, so the handle is kept in a
            // member for as long as the control may draw with it.
            syntaxFont = platform::CreateBoldFont(platform::controls::ControlFont(syntax));
            (void)platform::SendMessage(syntax, platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(syntaxFont.get()),
                                        1);
        }
        // Both rectangles are taken before ApplyLayout first moves the box. The enlarged one keeps
        // top and sides and reaches down to the bottom of the categories list, so a box ending at
        // 150 above a list ending at 260 is enlarged to 260.
        normalEdit = GetItemRect(SourceEdit);
        enlargedEdit = normalEdit;
        enlargedEdit.bottom = GetItemRect(SourceCategories).bottom;
        return true;
    }

    // A selection of -1 asks Refill to find the current question again, so going back and forth
    // keeps the choice. The warning comes last and first removes any message left by an earlier
    // run.
    bool OnSetActive() override
    {
        ComputationButtons(*this, platform::PSWIZB_BACK | platform::PSWIZB_NEXT, state.kind);
        ShowItem(SourceQuestionLabel, state.kind == ComputationRecompute);
        ShowItem(SourceQuestion, state.kind == ComputationRecompute);
        Refill(true, -1);
        ShowStratumWarning();
        return true;
    }

    // The full run starts only after the check has passed. An error or a cancelled run returns -1,
    // which keeps the wizard on this page.
    int OnWizardNext() override
    {
        HideMessage();
        if (!RunSource(true) || !RunSource(false))
            return -1;
        if (state.question)
        {
            // System kind 0 stands for automatic recomputation. Clearing the box turns 0 into -1
            // but leaves another value alone: a question of kind 2 stays 2.
            if (state.automatic)
                state.question->SetSystemKind(0);
            else if (state.question->GetSystemKind() == 0)
                state.question->SetSystemKind(-1);
        }
        return 0;
    }

    bool PreTranslateMessage(platform::MSG& msg) override
    {
        icons.RelayMouse(msg);
        return PropPage::PreTranslateMessage(msg);
    }

    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        if (message == platform::WM_CTLCOLORSTATIC)
        {
            if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {SourceMessage}, 0x0000FF))
                return brush;
            if (const platform::LRESULT brush = platform::ColourStaticsText(
                    wParam, lParam, {SourceChooseNote, SourceSyntaxText, SourceHelpText}, 0xFF0000))
                return brush;
        }
        return PropPage::WindowProc(message, wParam, lParam);
    }

private:
    // Rebuilds the question list with all questions or those with a formula. Rows of the combo box
    // and entries of listed correspond one to one, which OnQuestionChosen depends on.
    void Refill(bool all, int select)
    {
        allListed = all;
        listed.clear();
        Strings names;
        if (Survey* survey = state.study.GetSurvey())
            for (int i = 0; i < survey->GetQuestionCount(); i++)
            {
                Question* q = survey->GetQuestion(i);
                if (all || ComputationHasFormula(*q))
                {
                    listed.push_back(q);
                    names.Add(ShownQuestionName(*q).GetText());
                }
            }
        FillComboBox(GetItem(SourceQuestion).Window::GetHandle(), names);
        if (select < 0)
        {
            // The current question is searched before OnQuestionChosen clears it. If the new list
            // does not hold it, the selection becomes -1 and the note asking for a choice appears.
            const auto found = std::find(listed.begin(), listed.end(), state.question);
            select = found == listed.end() ? -1 : static_cast<int>(found - listed.begin());
        }
        SetComboSelection(SourceQuestion, select);
        // Setting a combo box selection from code sends no CBN_SELCHANGE, so the handler has to be
        // called by hand.
        OnQuestionChosen();
    }

    void OnQuestionChosen()
    {
        ShowItem(SourceChooseNote, false);
        ShowItem(SourceEdit, true);
        // The question is set again only when recomputing. For a new variable or a run it stays
        // null, and the rest of the page tests for that.
        state.question = nullptr;
        if (state.kind == ComputationRecompute)
        {
            const int chosen = GetComboSelection(SourceQuestion);
            if (chosen >= 0 && chosen < static_cast<int>(listed.size()))
                state.question = listed[static_cast<size_t>(chosen)];
            else
            {
                ShowItem(SourceChooseNote, true);
                ShowItem(SourceEdit, false);
            }
        }
        filling = true;
        SetItemText(SourceEdit, state.CurrentSource());
        filling = false;
        // The caret goes behind the last character, so inserted text continues the script instead
        // of replacing a selection.
        const int end = state.CurrentSource().GetLength();
        (void)platform::SendMessage(GetItem(SourceEdit).Window::GetHandle(), platform::EM_SETSEL, end, end);
        if (state.kind != ComputationRecompute || state.question)
        {
            // On activation the sheet gives the focus once the page is shown.
            SetFocusAfterActivation(GetItem(SourceEdit).Window::GetHandle());
            FocusItem(SourceEdit);
        }
        if (state.question)
        {
            CheckItem(SourceAutomatic, state.question->GetSystemKind() == 0);
            // The stored number packs two settings: its last digit is the mode for missing values,
            // and ten or more means scales are not read as numbers. So 12 gives mode 2 with
            // scalesAsNumbers false, and 1 gives mode 1 with it true.
            const int options = state.question->GetRecord().OptionsBasic;
            state.table.missingMode = options % 10;
            state.table.rules.scalesAsNumbers = options < 10;
        }
        else
            CheckItem(SourceAutomatic, state.automatic);
        ApplyLayout();
        // Read back from the box, so that OnWizardNext sees the setting of the question just
        // chosen even if the user never clicks it.
        state.automatic = IsItemChecked(SourceAutomatic);
    }

    // Decides what is visible from kind, question and mode. It must run after a change of any of
    // these, which is why both the mode box and OnQuestionChosen end with it.
    void ApplyLayout()
    {
        const int mode = ComputationWizard::EditorMode();
        // When recomputing, the tools wait until a question is chosen; a new variable and a run
        // have no question and can be edited straight away.
        const bool available = state.question || state.kind == ComputationNewVariable || state.kind == ComputationRun;
        const bool tools = available && mode != ComputationPlain;
        ShowItem(SourceOptions, tools);
        ShowItem(SourceModels, tools);
        ShowItem(SourceSyntax, tools);
        ShowItem(SourceInsert, tools);
        ShowItem(SourceHelp, tools && state.setup != nullptr);
        ShowItem(SourceDelete, tools && state.kind == ComputationRecompute);
        ShowItem(SourceOpen, tools && state.kind == ComputationRun);
        ShowItem(SourceSave, tools && state.kind == ComputationRun);
        ShowItem(SourceAutomatic, tools && state.kind != ComputationRun);
        // At most one of the two list buttons is visible, the one that leads to the list not shown
        // at present.
        ShowItem(SourceAllQuestions, state.kind == ComputationRecompute && !allListed);
        ShowItem(SourceComputedQuestions, state.kind == ComputationRecompute && allListed);
        const bool calculator = available && mode == ComputationCalculator;
        for (int i = 0; i < ComputationKeyCount; i++)
            ShowItem(SourceFirstKey + i, calculator);
        ShowItem(SourceCalculatorList, calculator);
        const bool assisted = available && mode == ComputationAssisted;
        for (int id : {SourceCategories, SourceItems, SourceItemCategories, SourceSyntaxText, SourceHelpText})
            ShowItem(id, assisted);
        MoveItem(SourceEdit, mode == ComputationPlain ? enlargedEdit : normalEdit);
        // The lists and the Insert button may date from another mode, so the handler of the
        // visible mode brings them up to date.
        if (calculator)
            OnCalculatorVariable();
        else if (assisted)
            OnCategory();
    }

    void OnCalculatorVariable()
    {
        // Insert is shared with the assisted mode, where OnItem decides whether it is enabled, so
        // other modes are left alone here.
        if (ComputationWizard::EditorMode() == ComputationCalculator)
            EnableItem(SourceInsert, GetListSelection(SourceCalculatorList) >= 0);
    }

    void OnCategory()
    {
        // With nothing selected, -1 becomes 0 and the first category is shown.
        category = std::max(0, GetListSelection(SourceCategories));
        // The items are replaced together with the list box rows, since ChosenItem uses the
        // selected row as an index into them.
        items = ScriptCatalogueItems(category, state.study.GetSurvey());
        Strings texts;
        for (const ScriptCatalogueItem& item : items)
            texts.AddString(item.text);
        FillListBox(GetItem(SourceItems).GetHandle(), texts);
        OnItem();
    }

    // The pointer leads into the items vector and is valid until OnCategory next replaces it. It
    // is null when no row is selected.
    const ScriptCatalogueItem* ChosenItem() const
    {
        const int chosen = GetListSelection(SourceItems);
        return chosen >= 0 && chosen < static_cast<int>(items.size()) ? &items[static_cast<size_t>(chosen)] : nullptr;
    }

    void OnItem()
    {
        const ScriptCatalogueItem* item = ChosenItem();
        const bool variables = category == ScriptCatalogueVariables;
        ShowItem(SourceItemCategories, variables);
        if (variables && GetListSelection(SourceItemCategories) < 0)
            FillListBox(GetItem(SourceItemCategories).GetHandle(),
                        item && item->question && item->question->IsClosed() ? item->question->GetModalities()
                                                                              : Strings());
        // Variables have no syntax or help text to show; their list of categories appears instead.
        const bool described = !variables && item;
        ShowItem(SourceSyntaxText, described);
        ShowItem(SourceHelpText, described);
        if (described)
        {
            SetItemText(SourceSyntaxText, item->syntax);
            SetItemText(SourceHelpText, item->help);
        }
        EnableItem(SourceInsert, item != nullptr);
    }

    // The chosen item's text; in the variables category the chosen category
    // of the variable between double quotes, when asked and there is one.
    String ChosenItemText(bool categoryFirst) const
    {
        const int label = GetListSelection(SourceItemCategories);
        if (category == ScriptCatalogueVariables && label >= 0 && categoryFirst)
            return "\"" + GetListBoxText(GetItem(SourceItemCategories).GetHandle(), label) + "\"";
        const ScriptCatalogueItem* item = ChosenItem();
        // No item gives an empty text, which InsertText ignores.
        return item ? item->insertion : String();
    }

    String CalculatorText() const
    {
        const int chosen = GetListSelection(SourceCalculatorList);
        if (chosen < 0 || chosen >= static_cast<int>(calculatorQuestions.size()))
            return String();
        // The list shows ShownQuestionName, but the script receives the name from GetName, put
        // through QuoteScriptName.
        return QuoteScriptName(calculatorQuestions[static_cast<size_t>(chosen)]->GetName());
    }

    // Replaces the edit box's selection, which the current source follows.
    void InsertText(const String& text)
    {
        if (text.IsEmpty())
            return;
        // The 1 sent with EM_REPLACESEL lets the user undo the insertion. With no selection the
        // text goes in at the caret.
        const platform::HWND edit = GetItem(SourceEdit).GetHandle();
        (void)platform::SendMessage(edit, platform::EM_REPLACESEL, 1, reinterpret_cast<platform::LPARAM>(text.GetText()));
        state.CurrentSource() = GetItemText(SourceEdit);
        FocusItem(SourceEdit);
    }

    void HideMessage() { ShowItem(SourceMessage, false); }

    // The chosen model's text, on OK, becomes the source.
    void RunModels()
    {
        HideMessage();
        // Without a setup the dialog is given an empty File for the models.
        const File models = state.setup ? state.setup->FindLanguageFile("Basic.txt") : File();
        BasicModelsDialog dialog(state.study.GetSurvey(), models);
        if (dialog.DoModal(Window::GetHandle()) != platform::IDOK)
            return;
        state.CurrentSource() = dialog.GetText();
        filling = true;
        SetItemText(SourceEdit, dialog.GetText());
        filling = false;
    }

    void ShowMessage(const String& text)
    {
        SetItemText(SourceMessage, text);
        ShowItem(SourceMessage, true);
    }

    // A new variable on a stratum is computed on its observations only.
    void ShowStratumWarning()
    {
        HideMessage();
        Survey* survey = state.study.GetSurvey();
        Sample* sample = state.study.activeSample;
        // Equal counts mean that the sample leaves nothing out. A sample of 120 in a survey of 500
        // brings the warning; one of 500 does not.
        if (state.kind == ComputationNewVariable && survey && sample &&
            sample->CountRecords() != survey->GetRecordCount())
            ShowMessage(Literal("Attention les calculs ne seront effectués que sur la strate courante"));
    }

    void DeleteFormula()
    {
        HideMessage();
        if (!state.question || AskOkCancel(Literal("Supprimer la formule ?")) != platform::IDOK)
            return;
        // The formula is removed from the question's record at once, and an automatic question
        // loses that state because it has nothing left to compute. The wizard is then closed by
        // its own Cancel button.
        state.question->GetRecord().Basic.reset();
        if (state.question->GetSystemKind() == 0)
            state.question->SetSystemKind(-1);
        GetSheet()->PressButton(platform::IDCANCEL);
    }

    // Serves both opening and saving. A file to open must exist, while only a saved one is given
    // the extension txt by default.
    FileQuestion ScriptFileQuestion(bool save) const
    {
        FileQuestion question;
        question.save = save;
        question.title = Literal(save ? "Enregistrer" : "Ouvrir");
        question.filter = Literal("Fichiers texte (*.txt)|*.txt|Fichiers Basic (*.bas)|*.bas|Tous fichiers (*.*)|*.*||");
        question.defaultExtension = save ? "txt" : "";
        question.fileMustExist = !save;
        return question;
    }

    void OpenFile()
    {
        HideMessage();
        FileChooser* chooser = Service<FileChooser>::Find();
        File chosen;
        String bytes;
        // A missing chooser, a cancelled choice or a failed read ends here, before the current
        // source has been touched.
        if (!chooser || !chooser->Choose(ScriptFileQuestion(false), &chosen) || !ReadFileBytes(chosen, bytes))
            return;
        if (static_cast<std::size_t>(bytes.GetLength()) > ComputationScriptFileLimit)
            bytes = bytes.Left(static_cast<int>(ComputationScriptFileLimit));
        // The source is set directly because the change handler is silent while filling is true.
        state.CurrentSource() = bytes;
        filling = true;
        SetItemText(SourceEdit, bytes);
        filling = false;
    }

    void SaveFile()
    {
        HideMessage();
        FileChooser* chooser = Service<FileChooser>::Find();
        File chosen;
        if (!chooser || !chooser->Choose(ScriptFileQuestion(true), &chosen))
            return;
        const String& text = state.CurrentSource();
        if (!WriteFileDurably(chosen, text.GetText(), static_cast<std::size_t>(text.GetLength())))
            (void)ShowError(InterfaceText("Impossible d'enregistrer le fichier."));
    }

    // Puts the formatted program into both the source and the box. With a stop the caret goes to
    // the place where the check failed, otherwise to the end.
    void ShowFormatted(const Basic& program, const String& prefix, const BasicCode* stop)
    {
        String text = program.ToText();
        // RunSource adds a line end before loading, so the last two characters are taken off
        // again; otherwise the text could grow by an empty line at each run.
        if (text.GetLength() >= 2)
            text = text.Left(text.GetLength() - 2);
        // The prefix reported by LoadFormula is not meant for display and is cut only where it
        // stands at the very start.
        if (!prefix.IsEmpty() && text.FindText(prefix) == 0)
            text = text.Right(text.GetLength() - prefix.GetLength());
        state.CurrentSource() = text;
        filling = true;
        SetItemText(SourceEdit, text);
        filling = false;
        int caret = text.GetLength();
        // The formatted text up to the stop still includes the prefix, so its length is
        // subtracted: 45 characters with a prefix of 12 put the caret at 33. The clamp handles a
        // stop inside the prefix, where 8 minus 12 becomes 0, and one beyond the shortened text.
        if (stop)
            caret = std::clamp(program.ToText(stop).GetLength() - prefix.GetLength(), 0, caret);
        (void)platform::SendMessage(GetItem(SourceEdit).Window::GetHandle(), platform::EM_SETSEL, caret, caret);
    }

    ComputationWizardState& state;
    // Questions in the order of the combo box rows. The page does not free these pointers, nor
    // those of calculatorQuestions.
    std::vector<Question*> listed;
    std::vector<Question*> calculatorQuestions;
    std::vector<ScriptCatalogueItem> items;
    int category = 0;
    platform::Rect normalEdit;
    platform::Rect enlargedEdit;
    platform::FontHandle syntaxFont;
    Font editFont{String("Courier New"), 10, 0};
    StudyIconButtons icons;
    bool allListed = true;
    // True while the page itself writes to the text box, so that its change handler leaves the
    // source alone.
    bool filling = false;
};

bool BasicSourcePage::RunSource(bool checkOnly)
{
    QuorinBasic program;
    String prefix;
    // The added line end closes the last statement, and ShowFormatted takes it off again. The
    // prefix comes back separately for the display and the caret.
    Basic::LoadFormula(program, state.CurrentSource() + "\r\n", &prefix);
    program.InsertThen();
    QuorinBasicVariables& table = state.table;
    // Reset comes before both the check and the full run. Only a recomputation names a question
    // here, and only a run on the observations lets the script write to any question.
    table.Reset(state.kind == ComputationRecompute ? state.question : nullptr, -1);
    table.anyQuestionWritable = state.kind == ComputationRun;
    const BasicCode* stop = nullptr;
    int error = 0;
    bool cancelled = false;
    if (checkOnly)
    {
        error = Basic::Execute(program, table, -1, &stop);
        // A division by zero depends on the values met, not on how the script is written, so it
        // does not make the check fail.
        if (error == ComputationDivisionByZero)
            error = 0;
    }
    else
    {
        Survey* survey = state.study.GetSurvey();
        Sample* sample = state.study.activeSample;
        if (survey && sample && sample->CountRecords() != survey->GetRecordCount())
            if (DocumentDialogs* dialogs = Service<DocumentDialogs>::Find()) // optional: tests run the page alone
                dialogs->ShowTip("CalculStrate");
        // Counted without a window where the program installs no wait dialog.
        ProgressDialogs* dialogs = Service<ProgressDialogs>::Find();
        // Without a progress service the pointer stays null and the run goes on with no window and
        // no way to cancel.
        std::unique_ptr<ProgressSteps> wait =
            dialogs ? dialogs->Open(ComputationWizardState::KindTitle(state.kind),
                                    survey ? survey->GetRecordCount() : 0, true)
                    : nullptr;
        // Errors of single observations are not reported by the full run.
        while (table.WriteBack(false))
        {
            // One step is taken per record before the sample is asked, so the bar counts skipped
            // records too and matches the survey's record count given to Open.
            if (wait && wait->Step())
            {
                cancelled = true;
                break;
            }
            // A record outside the sample is not computed, yet the loop still passes over it.
            // Without a sample all records are computed.
            if (!sample || sample->Accepts(table.currentRecord))
                (void)Basic::Execute(program, table, -1);
        }
    }
    // The formatted text is shown after a cancelled run as well. The full run leaves error at 0,
    // so a caret at a stop can come only from the check.
    ShowFormatted(program, prefix, error != 0 ? stop : nullptr);
    if (error == 0)
        return !cancelled;
    ShowMessage(Basic::GetErrorText(error));
    platform::Beep();
    return false;
}

// Shows the values left in the state's table by the full run and offers them for saving, printing
// or copying. Its columns are worked out in Fill and used again for the transfer, so both show the
// same questions.
class BasicResultsPage : public PropPage
{
public:
    explicit BasicResultsPage(ComputationWizardState& shared) : PropPage("IDD_STUDY_BASICRESULTS"), state(shared)
    {
        MapCommand(ResultsTransfer, [this] { Transfer(); });
    }

protected:
    bool OnSetActive() override
    {
        // A new variable still needs the page that creates its question; the other kinds end here.
        const platform::DWORD next = state.kind == ComputationNewVariable ? platform::PSWIZB_NEXT : platform::PSWIZB_FINISH;
        ComputationButtons(*this, platform::PSWIZB_BACK | next, state.kind);
        Fill();
        return true;
    }

    bool OnWizardFinish() override
    {
        // A recomputation writes into its existing question: the shape of the result is inferred
        // first, then values and source text are stored together.
        if (state.kind == ComputationRecompute && state.question)
        {
            NewQuestion made;
            state.table.InferResultQuestion(made, state.question);
            const String source = state.CurrentSource();
            state.table.StoreResults(made, *state.question, &source);
        }
        // A run on the observations is written by the document once the
        // wizard has ended (RunRecordComputation).
        return true;
    }

private:
    void Fill()
    {
        const ScopedBusyCursor busy;
        const platform::HWND list = GetItem(ResultsList).Window::GetHandle();
        (void)platform::SendMessage(list, platform::LVM_DELETEALLITEMS, 0, 0);
        // The columns depend on the last run, so the old ones are removed from the front until
        // none is left.
        while (platform::SendMessage(list, platform::LVM_DELETECOLUMN, 0, 0) != 0)
        {
        }
        columns = ComputationColumns(state.table);
        AddColumn(0, Literal("Observation"), 75, false);
        // The room beside the 75 wide number column and a margin of 21 is divided evenly: a width
        // of 696 with three columns gives (696 - 96) / 3 = 200. The test for no columns prevents a
        // division by zero.
        const int share = columns.empty() ? 0
                                          : (GetItem(ResultsList).GetClientRect().Width() - 21 - 75) /
                                                static_cast<int>(columns.size());
        const int unchangedWidth = MeasureInterfaceTextWidth(Literal("(non modifiée)")) + 12;
        for (size_t c = 0; c < columns.size(); c++)
        {
            // A null entry is a column without a question, headed "Valeurs".
            const String header = columns[c] ? ShownQuestionName(*columns[c]) : Literal("Valeurs");
            // The even share is only a minimum. With a share of 40, a header needing 90 and a
            // "(non modifiée)" needing 97, the column is 97 wide, and the list may become wider
            // than its window.
            const int width = std::max({share, MeasureInterfaceTextWidth(header) + 12, unchangedWidth});
            AddColumn(static_cast<int>(c) + 1, header, width, true);
        }
        const int rows = static_cast<int>(state.table.results.size());
        // At most ComputationListedRows rows are filled in, and the note appears if the table
        // holds more.
        for (int row = 0; row < std::min(rows, ComputationListedRows); row++)
        {
            // Observations are numbered from 1. The row has to be inserted before its other
            // columns can be set.
            InsertRow(row, Variant(row + 1).ToString());
            for (size_t c = 0; c < columns.size(); c++)
                (void)SetListViewItem(list, row, static_cast<int>(c) + 1,
                                      ComputationRowValue(state.table, row, columns[c]), -1);
        }
        ShowItem(ResultsNote, rows > ComputationListedRows);
    }

    void InsertRow(int row, const String& number)
    {
        std::string text = number.GetText();
        platform::LVITEM item;
        item.mask = platform::LVIF_TEXT;
        item.iItem = row;
        item.pszText = text.data();
        (void)platform::SendMessage(GetItem(ResultsList).GetHandle(), platform::LVM_INSERTITEM, 0,
                                    reinterpret_cast<platform::LPARAM>(&item));
    }

    // The index is both the position of the column and the subitem it shows, so column 0 holds the
    // number and question c stands in column c + 1.
    void AddColumn(int index, const String& header, int width, bool centred)
    {
        platform::LVCOLUMN column;
        column.mask = platform::LVCF_WIDTH | platform::LVCF_SUBITEM | platform::LVCF_TEXT | platform::LVCF_FMT;
        column.fmt = centred ? platform::LVCFMT_CENTER : 0;
        column.cx = width;
        column.iSubItem = index;
        std::string text = header.GetText();
        column.pszText = text.data();
        (void)platform::SendMessage(GetItem(ResultsList).Window::GetHandle(), platform::LVM_INSERTCOLUMN,
                                    static_cast<platform::WPARAM>(index), reinterpret_cast<platform::LPARAM>(&column));
    }

    void Transfer()
    {
        // The ids start at 1 because TrackPopupMenu returns 0 when the menu is dismissed, and that
        // must differ from a choice.
        enum { TransferSave = 1, TransferPrint = 2, TransferCopy = 3 };
        const platform::HMENU menu = platform::CreatePopupMenu();
        (void)platform::AppendMenu(menu, platform::MF_STRING, TransferSave, Literal("Enregistrer...").GetText());
        (void)platform::AppendMenu(menu, platform::MF_STRING, TransferPrint, Literal("Imprimer...").GetText());
        (void)platform::AppendMenu(menu, platform::MF_STRING, TransferCopy, Literal("Copier").GetText());
        // The menu is placed in screen coordinates, hence the window rectangle and not the client
        // one; it opens 22 below the top of the button.
        const platform::Rect button = GetItem(ResultsTransfer).GetWindowRect();
        const int chosen = platform::TrackPopupMenu(menu, platform::TPM_RETURNCMD | platform::TPM_LEFTALIGN, button.left,
                                                    button.top + 22, 0, Window::GetHandle(), nullptr);
        (void)platform::DestroyMenu(menu);
        if (chosen < TransferSave || chosen > TransferCopy)
            return;
        ProgressDialogs* dialogs = Service<ProgressDialogs>::Find();
        // Without a progress service the callback below answers false each time, so the
        // preparation runs to its end.
        std::unique_ptr<ProgressSteps> wait =
            dialogs ? dialogs->Open(Literal("Préparation"), static_cast<int>(state.table.results.size()), true)
                    : nullptr;
        String text;
        // A cancelled preparation transfers nothing.
        if (!ComputationTransferText(state.table, columns, text, [&wait] { return wait && wait->Step(); }))
            return;
        if (chosen == TransferSave)
            SaveText(text);
        else if (chosen == TransferPrint)
            (void)PrintRichText(text, ComputationWizardState::KindTitle(state.kind), "Arial", 11, 0, nullptr,
                                Window::GetHandle());
        else
            (void)CopyTextToClipboard(text, true);
    }

    // The same question and write as the database sheet's exports: a file
    // that stands there is replaced only when the user says so, and a write
    // that fails is said.
    void SaveText(const String& text)
    {
        SaveDatabaseExport(state.study, "Fichiers texte (*.txt)|*.txt|Tous fichiers (*.*)|*.*||", "txt",
                           [&text](String& out) {
                               out = text;
                               return true;
                           });
    }

    ComputationWizardState& state;
    // Null stands for the column without a question. Filled at each activation, before Transfer
    // can be used.
    std::vector<const Question*> columns;
};

// The types of the new question's list, by their names.
struct ComputationTypeName
{
    const char* name;
    int type;
};

constexpr ComputationTypeName ComputationTypeNames[] = {
    {"Fermée", TypeClosed},        {"Fermée multiple", TypeMultiple}, {"Fermée ordonnée", TypeOrdered},
    {"Echelle", TypeScale},        {"Numérique", TypeNumeric},        {"Texte", TypeText},
    {"Code", TypeCode},            {"Date", TypeDate},
};

// The types that have categories; OnType enables the category controls by this answer.
bool ComputationIsClosedType(int type)
{
    return type == TypeClosed || type == TypeMultiple || type == TypeOrdered || type == TypeScale;
}

// Describes and creates the question that receives a new variable. The NewQuestion in made is
// inferred from the results, changed by the type and category controls, and turned into a question
// of the survey only on Finish, so leaving the wizard earlier adds nothing.
class BasicQuestionPage : public PropPage
{
public:
    explicit BasicQuestionPage(ComputationWizardState& shared) : PropPage("IDD_STUDY_BASICQUESTION"), state(shared)
    {
        MapControl(QuestionType, platform::CBN_SELCHANGE, [this] { OnType(); });
        MapControl(QuestionCategoriesEdit, platform::EN_CHANGE, [this] { OnCategories(); });
        MapCommand(QuestionList, [this] { ShowListing(true); });
        MapCommand(QuestionEdit, [this] {
            ShowListing(false);
            FocusItem(QuestionCategoriesEdit);
        });
    }

protected:
    bool OnInitDialog() override
    {
        PropPage::OnInitDialog();
        ShowListing(true);
        return true;
    }

    bool OnSetActive() override
    {
        const ScopedBusyCursor busy;
        ComputationButtons(*this, platform::PSWIZB_BACK | platform::PSWIZB_FINISH, state.kind);
        // The inference is repeated at each activation, because the script may have been changed
        // and run again. Name, label, type and categories are then filled in anew and replace what
        // was typed before going back.
        state.table.InferResultQuestion(made, nullptr);
        Survey* survey = state.study.GetSurvey();
        const String& source = state.CurrentSource();
        // A script of one line serves as the label itself. A longer one gets a number, the next in
        // the survey: with 12 questions it reads "Question n°13".
        SetItemText(QuestionLabel, source.FindText("\r\n") < 0
                                       ? source
                                       : Literal("Question n°") +
                                             Variant((survey ? survey->GetQuestionCount() : 0) + 1).ToString());
        SetItemText(QuestionName, survey ? survey->MakeUniqueQuestionName(String(), 1, nullptr) : String());
        // The offered types depend on the categories and positions just inferred, so this has to
        // follow the inference.
        FillTypes(survey);
        Strings labels = made.GetModalities();
        String joined;
        for (int i = 0; i < labels.GetCount(); i++)
            joined += (i > 0 ? " ; " : "") + labels.GetAt(i);
        filling = true;
        SetItemText(QuestionCategoriesEdit, joined);
        filling = false;
        OnType();
        // The change handler was silent while the box was filled, so it is called once here to
        // carry the categories into made and the list.
        OnCategories();
        return true;
    }

    bool OnWizardFinish() override
    {
        Survey* survey = state.study.GetSurvey();
        // With no survey there is nothing to add to, and the wizard still ends.
        if (!survey)
            return true;
        Question* created = made.CreateQuestion(*survey);
        String name = GetItemText(QuestionName);
        name.Trim();
        // Trimming and replacing come before the search for a free name, so the spelling tested is
        // the one stored: " Q.1 " is tested as "Q-1".
        name.ReplaceChar('.', '-');
        created->SetNameText(survey->MakeUniqueQuestionName(name, 1, nullptr));
        created->SetLabel(GetItemText(QuestionLabel));
        created->SetSystemKind(state.automatic ? 0 : -1);
        // The question is appended at the end of the survey before the values are stored in it.
        survey->InsertQuestion(created, survey->GetQuestionCount());
        const String source = state.CurrentSource();
        state.table.StoreResults(made, *created, &source);
        return true;
    }

private:
    // Offers only types that suit the results, so types runs parallel to the combo box rows and
    // not to ComputationTypeNames.
    void FillTypes(Survey* survey)
    {
        types.clear();
        if (made.GetModalities().GetCount() > 0)
        {
            // At most one position per observation allows a single closed question or a scale;
            // with more than one, as when a row holds three categories, only the multiple type can
            // keep them.
            if (made.GetPositions() <= 1)
                types.insert(types.end(), {TypeClosed, TypeScale});
            else
                types.push_back(TypeMultiple);
        }
        types.insert(types.end(), {TypeNumeric, TypeText, TypeCode});
        if (survey && survey->DecideDataVersion() >= 3000)
            types.push_back(TypeDate);
        Strings names;
        int selected = -1;
        for (size_t i = 0; i < types.size(); i++)
        {
            names.Add(Literal(TypeName(types[i])).GetText());
            // If the inferred type is not among those offered, the selection stays -1 and OnType
            // then leaves the type of made unchanged.
            if (static_cast<unsigned>(types[i]) == made.GetType())
                selected = static_cast<int>(i);
        }
        FillComboBox(GetItem(QuestionType).Window::GetHandle(), names);
        SetComboSelection(QuestionType, selected);
    }

    static const char* TypeName(int type)
    {
        for (const ComputationTypeName& entry : ComputationTypeNames)
            if (entry.type == type)
                return entry.name;
        return "";
    }

    // Also called by OnSetActive, since selecting a row from code sends no notification. The
    // category controls are greyed for types without categories, but their text is kept.
    void OnType()
    {
        const int chosen = GetComboSelection(QuestionType);
        if (chosen >= 0 && chosen < static_cast<int>(types.size()))
            made.SetType(static_cast<unsigned>(types[static_cast<size_t>(chosen)]));
        const bool closed = ComputationIsClosedType(static_cast<int>(made.GetType()));
        for (int id : {QuestionCategoriesLabel, QuestionCategoriesList, QuestionCategoriesEdit, QuestionList, QuestionEdit})
            EnableItem(id, closed);
    }

    void OnCategories()
    {
        if (filling)
            return;
        Strings labels;
        // Spaces around a label, empty parts and repetitions are dropped: "Oui ; Non;; Oui" gives
        // the two categories Oui and Non, in the order of their first appearance.
        for (const String* token : StringTokens(GetItemText(QuestionCategoriesEdit).GetText(), ';'))
        {
            String label = *token;
            label.Trim();
            if (!label.IsEmpty() && labels.IndexOf(label, true) < 0)
                labels.AddString(label);
        }
        // The question and the visible list receive the same labels, so the list shows what Finish
        // will create.
        made.SetModalities(labels);
        FillListBox(GetItem(QuestionCategoriesList).Window::GetHandle(), labels);
    }

    // Switches between the list of categories and the text box to edit them. The button shown is
    // the one leading to the other view, so QuestionEdit goes with the list.
    void ShowListing(bool listing)
    {
        ShowItem(QuestionCategoriesList, listing);
        ShowItem(QuestionEdit, listing);
        ShowItem(QuestionCategoriesEdit, !listing);
        ShowItem(QuestionList, !listing);
    }

    ComputationWizardState& state;
    NewQuestion made;
    std::vector<int> types;
    bool filling = false;
};

} // namespace

// The pages keep a reference to the state, which must therefore outlive them.
ComputationPages::ComputationPages(ComputationWizardState& state)
{
    pages[KindPage] = std::make_unique<BasicSelectionPage>(state);
    pages[SourcePage] = std::make_unique<BasicSourcePage>(state);
    pages[ResultsPage] = std::make_unique<BasicResultsPage>(state);
    pages[QuestionPage] = std::make_unique<BasicQuestionPage>(state);
}

ComputationPages::~ComputationPages() = default;

// The order of the array becomes the order of the wizard. The sheet receives plain pointers while
// ownership stays here, so this object must live for as long as the wizard uses its pages.
void ComputationPages::AddTo(PropSheet& wizard)
{
    for (auto& page : pages)
        wizard.AddPage(page.get());
}
