/*
 * Runs the dialog that recodes the studied question from the lexicon or the expression list. The
 * radios are turned into a recoding kind, and the variable is created while the dialog is open.
 * Splitting the answers and making the main variables wait until it has closed, because the
 * workshop must be closed first. The dialog procedure and its caller exchange their data through
 * one static run record, and the options and warnings go through the shared recoding state.
 */
#include "analysis/text/variables/RecodingDialog.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/lemma/LemmatiserExchange.h"
#include "analysis/text/lemma/MainVariables.h"
#include "analysis/text/navigation/NavigationFilter.h"
#include "analysis/text/variables/LexicalValues.h"
#include "analysis/text/variables/LexicalVariables.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <initializer_list>

namespace quorin
{

namespace
{

using platform::HWND;

// RecodeByLexicon sets the survey and the question before the dialog opens; the procedure leaves
// here the index created or the split asked, which RecodeByLexicon acts on once the dialog has
// closed.
struct RecodingRun
{
    SurveyDocument* doc = nullptr;
    int question = -1;
    int created = -1;
    bool split = false;
    std::string separators; // of the split, parsed
    int wordCount = 0;      // of the split by words
};

// The five choices exclude one another, although the two splits lead to a new survey and not to a
// variable.
constexpr std::initializer_list<int> TextRadios = {RecodeReducedRadio, RecodeLinkedRadio, RecodeMainWordsRadio,
                                                   RecodeSplitSeparatorsRadio, RecodeSplitWordsRadio};

RecodingRun& Run()
{
    static RecodingRun run;
    return run;
}

bool Checked(HWND dialog, int id) { return IsDlgItemChecked(dialog, id) != 0; }

void Choose(HWND dialog, std::initializer_list<int> group, int chosen)
{
    for (int id : group)
        CheckDlgItem(dialog, id, id == chosen ? 1 : 0);
}

bool ExpressionMode() { return Workshop().expressionMode; }

// Works out what is shown and enabled from the radios, the mode and the marks alone, so it can run
// after any command, but only once the radios are set.
void Refresh(HWND dialog)
{
    const bool expressions = ExpressionMode();
    // The elements recoded: the marked words, or in expression mode the list's expressions.
    const bool marked = expressions ? ExpressionCount() > 0 : ComputationLexicon().markedCount > 0;
    ShowDlgItemIf(dialog, RecodeNoMarkNote, !marked);
    const bool closed = Checked(dialog, RecodeClosedRadio);
    const bool text = Checked(dialog, RecodeTextRadio);
    const bool measures = Checked(dialog, RecodeMeasuresRadio);
    for (int id : {RecodeYesNoRadio, RecodeMarkedRadio, RecodeFilterText})
        ShowDlgItemIf(dialog, id, closed);
    for (int id : {RecodeReducedRadio, RecodeLinkedRadio})
        ShowDlgItemIf(dialog, id, text);
    // The main words and the splits are the word mode's.
    for (int id : {RecodeMainWordsRadio, RecodeImportantCount, RecodeImportantCounts, RecodeImportantLabel,
                   RecodeSplitSeparatorsRadio, RecodeSeparatorsEdit, RecodeSplitWordsRadio, RecodeSplitCountEdit,
                   RecodeSplitWordsLabel})
        ShowDlgItemIf(dialog, id, text && !expressions);
    for (int id : {RecodeOccurrencesRadio, RecodeIntensityRadio, RecodeBanalityRadio, RecodeLengthRadio,
                   RecodeRichnessRadio, RecodeEachWordCombo})
        ShowDlgItemIf(dialog, id, measures);
    // Linking is offered only when there are marked words, or expressions in the list.
    EnableDlgItemIf(dialog, RecodeLinkedRadio, marked);
    const bool important = Checked(dialog, RecodeMainWordsRadio);
    EnableDlgItemIf(dialog, RecodeImportantCount, important);
    EnableDlgItemIf(dialog, RecodeImportantCounts, important);
    EnableDlgItemIf(dialog, RecodeEachWordCombo, Checked(dialog, RecodeOccurrencesRadio) || Checked(dialog, RecodeIntensityRadio));
    EnableDlgItemIf(dialog, RecodeSeparatorsEdit, Checked(dialog, RecodeSplitSeparatorsRadio));
    const bool byWords = Checked(dialog, RecodeSplitWordsRadio);
    EnableDlgItemIf(dialog, RecodeSplitCountEdit, byWords);
    EnableDlgItemIf(dialog, RecodeSplitWordsLabel, byWords);
}

void SetText(HWND dialog, int id, const char* text)
{
    // An id of 0 stands for the dialog itself, whose title is then set; a control that is not
    // found is skipped.
    if (const HWND item = id == 0 ? dialog : platform::GetDlgItem(dialog, id))
        platform::SetWindowText(item, text);
}

void Initialise(HWND dialog)
{
    const bool expressions = ExpressionMode();
    Choose(dialog, {RecodeClosedRadio, RecodeTextRadio, RecodeMeasuresRadio}, RecodeClosedRadio);
    Choose(dialog, {RecodeYesNoRadio, RecodeMarkedRadio}, RecodeYesNoRadio);
    Choose(dialog, TextRadios, expressions ? RecodeLinkedRadio : RecodeReducedRadio);
    if (expressions)
    {
        SetText(dialog, 0, "Recodage \xE0 partir de la liste des expressions");
        SetText(dialog, RecodeReducedRadio, "Texte r\xE9" "duit aux expressions");
        SetText(dialog, RecodeLinkedRadio, "Relier les mots de chaque expression marqu\xE9" "e");
        SetText(dialog, RecodeMarkedRadio, "Ferm\xE9" "e sur les expressions cit\xE9" "es");
        EnableDlgItemIf(dialog, RecodeMeasuresRadio, false);
    }
    SetDlgItemString(dialog, RecodeSeparatorsEdit, "^p");
    SetDlgItemIntOrBlank(dialog, RecodeSplitCountEdit, Recoding().splitWordCount);
    Choose(dialog, {RecodeOccurrencesRadio, RecodeIntensityRadio, RecodeBanalityRadio, RecodeLengthRadio, RecodeRichnessRadio},
           RecodeOccurrencesRadio);
    ClearCombo(dialog, RecodeEachWordCombo);
    AddComboString(dialog, RecodeEachWordCombo, "Pour chaque mot");
    AddComboString(dialog, RecodeEachWordCombo, "Pour l'ensemble des mots");
    // The position in the list carries the meaning: ChosenKind reads index 0 as one variable per
    // word, so the order of the two lines above must stay.
    SetComboSelection(dialog, RecodeEachWordCombo, 1);
    SetDlgItemString(dialog, RecodeFilterText, CurrentFilterText(expressions));
    SetDlgItemIntOrBlank(dialog, RecodeImportantCount, Recoding().importantWordCount);
    CheckDlgItem(dialog, RecodeImportantCounts, Recoding().importantWordCounts ? 1 : 0);
    const TextLexicon& lexicon = ComputationLexicon();
    // A first estimate of the number of categories, capped at 255: 12 marked words give 12, none
    // marked among 400 listed gives 255. MakeClosed replaces it when a closed variable is made.
    Recoding().maxCategories = std::min(255, expressions              ? ExpressionCount()
                                             : lexicon.markedCount > 0 ? lexicon.markedCount
                                                                       : lexicon.listedCount);
    // Comes last, because it reads the checks set above.
    Refresh(dialog);
}

// The kind the radios choose; 0 none. Each word: the one-variable-per-word kinds.
int ChosenKind(HWND dialog, bool& eachWord)
{
    // Set for any choice, but it only changes the kind for occurrences and intensity.
    eachWord = GetComboSelection(dialog, RecodeEachWordCombo) == 0;
    if (Checked(dialog, RecodeClosedRadio))
        return Checked(dialog, RecodeMarkedRadio) ? RecodeMarkedCategories : RecodeYesNo;
    // A split radio would end up as the reduced text here, so RecodingProc must test for the
    // splits before it calls Create.
    if (Checked(dialog, RecodeTextRadio))
        return Checked(dialog, RecodeLinkedRadio)      ? RecodeLinkedText
               : Checked(dialog, RecodeMainWordsRadio) ? RecodeMainWordsText
                                                       : RecodeReducedText;
    if (Checked(dialog, RecodeOccurrencesRadio))
        return eachWord ? RecodeWordOccurrences : RecodeOccurrences;
    if (Checked(dialog, RecodeIntensityRadio))
        return eachWord ? RecodeWordIntensity : RecodeIntensity;
    if (Checked(dialog, RecodeBanalityRadio))
        return RecodeBanality;
    if (Checked(dialog, RecodeLengthRadio))
        return RecodeLength;
    return Checked(dialog, RecodeRichnessRadio) ? RecodeRichness : 0;
}

// Reports what the creation left in the recoding state, so it must run before another append
// clears the flags. Of the two messages about limits only one is shown, the excess of chosen words
// first.
void ShowWarnings(SurveyDocument& doc, int q)
{
    const RecodingState& r = Recoding();
    std::string lines;
    if (r.tooManyCategories)
        lines += "\r\n- Le nombre de mots s\xE9lectionn\xE9s dans le lexique est sup\xE9rieur au nombre maximum de "
                 "modalit\xE9s (255)";
    else if (r.categoriesOverflow)
        lines += "\r\n- le nombre de r\xE9ponses possibles est inf\xE9rieur au nombre de mots dans certaines r\xE9ponses";
    if (r.repeatedWords)
        lines += "\r\n- Il y a des r\xE9p\xE9titions de mots qui ne peuvent pas \xEAtre prises en compte";
    if (!lines.empty())
        ShowShellMessage(0, ("Ce recodage ne prend pas en compte certaines occurrences , en effet :" + lines).c_str(), {});
    // When no answer used as many categories as the question allows, for example 4 of 30, the
    // question is passed on to be simplified.
    if (r.mostCategoriesUsed < doc.Question(q).MaxReponses)
        (void)SimplifyMultipleQuestions(doc, q);
}

void Create(HWND dialog)
{
    RecodingRun& run = Run();
    // Stored before anything is created; Initialise also takes these values from here the next
    // time the dialog opens.
    Recoding().importantWordCount = ReadDlgItemCount(dialog, RecodeImportantCount);
    Recoding().importantWordCounts = Checked(dialog, RecodeImportantCounts);
    bool eachWord = false;
    const int kind = ChosenKind(dialog, eachWord);
    // The word-by-word kinds go apart because CreateRecodedVariable has no case for them. Several
    // variables may be appended, and the last one is reported; when there is none, created keeps
    // its -1.
    if (kind == RecodeWordOccurrences || kind == RecodeWordIntensity)
    {
        if (CreateWordVariables(*run.doc, run.question, kind) > 0)
            run.created = run.doc->QuestionCount() - 1;
        return;
    }
    run.created = kind != 0 ? CreateRecodedVariable(*run.doc, run.question, kind) : -1;
    if (run.created >= 0 && kind == RecodeMarkedCategories)
        ShowWarnings(*run.doc, run.created);
}

// The split asked: its separators (a notation of at most 10 characters) or its count of words.
void ReadSplit(HWND dialog)
{
    // Both parameters are cleared first, so that only the chosen one is filled: a split by words
    // has no separators, one by separators a word count of 0.
    RecodingRun& run = Run();
    run.split = true;
    run.separators.clear();
    run.wordCount = 0;
    if (Checked(dialog, RecodeSplitWordsRadio))
    {
        // A count of 0 is raised to 1, and the value is kept for the next opening.
        Recoding().splitWordCount = std::max(1, ReadDlgItemCount(dialog, RecodeSplitCountEdit));
        run.wordCount = Recoding().splitWordCount;
        return;
    }
    std::string notation;
    (void)GetDlgItemString(dialog, RecodeSeparatorsEdit, &notation, 10);
    run.separators = ParseSeparatorNotation(notation);
}

platform::INT_PTR RecodingProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        Initialise(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    // The low word holds the control's id. The notification code in the high word is ignored, so a
    // change in an edit field also ends in a Refresh.
    const int id = static_cast<int>(wParam & 0xFFFF);
    switch (id)
    {
    case platform::IDOK:
        // A split is only noted here and runs after the dialog has closed; a variable is created
        // at once, while it is still open.
        if (Checked(dialog, RecodeTextRadio) &&
            (Checked(dialog, RecodeSplitSeparatorsRadio) || Checked(dialog, RecodeSplitWordsRadio)))
            ReadSplit(dialog);
        else
            Create(dialog);
        platform::EndDialog(dialog, platform::IDOK);
        return 1;
    // These close with their own id, which RecodeByLexicon receives as the result of the dialog.
    case RecodeMainVariablesButton:
    case RecodeThemesButton:
    case platform::IDCANCEL: platform::EndDialog(dialog, id); return 1;
    case RecodeClosedRadio:
    case RecodeTextRadio:
    case RecodeMeasuresRadio: Choose(dialog, {RecodeClosedRadio, RecodeTextRadio, RecodeMeasuresRadio}, id); break;
    case RecodeYesNoRadio:
    case RecodeMarkedRadio: Choose(dialog, {RecodeYesNoRadio, RecodeMarkedRadio}, id); break;
    case RecodeReducedRadio:
    case RecodeLinkedRadio:
    case RecodeMainWordsRadio:
    case RecodeSplitSeparatorsRadio:
    case RecodeSplitWordsRadio: Choose(dialog, TextRadios, id); break;
    case RecodeOccurrencesRadio:
    case RecodeIntensityRadio:
    case RecodeBanalityRadio:
    case RecodeLengthRadio:
    case RecodeRichnessRadio:
        Choose(dialog, {RecodeOccurrencesRadio, RecodeIntensityRadio, RecodeBanalityRadio, RecodeLengthRadio, RecodeRichnessRadio},
               id);
        break;
    default: break;
    }
    Refresh(dialog);
    return 1;
}

} // namespace

// The result is the index of the variable created, the last one when there are several, and -1 for
// a cancel, a failed append, a split or either of the two other buttons.
int RecodeByLexicon(SurveyDocument& doc)
{
    RecodingRun& run = Run();
    run.doc = &doc;
    run.question = ComputationLexicon().studiedQuestion;
    // The run outlives the call, so what the last one left is cleared.
    run.created = -1;
    run.split = false;
    if (run.question < 0 || run.question >= doc.QuestionCount())
        return -1;
    // The expression mode recodes the selected expressions: all of them when none is.
    if (ExpressionMode() && SelectedExpressionCount() == 0)
        Expressions().selected.assign(Expressions().items.size(), 1);
    const platform::INT_PTR end = RunModalDialog(RecodingTemplate, RecodingProc);
    DeleteLemmatiserFiles();
    if (end == platform::IDOK && run.split)
    {
        const int question = run.question;
        // The workshop studies the survey the split replaces.
        CloseTextWorkshop();
        (void)SplitAnswersIntoSurvey(doc, question, run.separators, run.wordCount);
    }
    else if (end == RecodeMainVariablesButton)
    {
        const int question = run.question;
        CloseTextWorkshop();
        CreateMainLexicalVariables(doc, question);
    }
    else if (end == RecodeThemesButton)
        ExplainThematicAnalysis();
    return run.created;
}

AnswerSplitter& TextAnswerSplitter()
{
    // Empty until a splitter is assigned through the reference returned; until then
    // SplitAnswersIntoSurvey returns false.
    static AnswerSplitter splitter;
    return splitter;
}

bool SplitAnswersIntoSurvey(SurveyDocument& doc, int question, const std::string& separators, int wordCount)
{
    AnswerSplitter& split = TextAnswerSplitter();
    // Tested before the user is asked, so that nobody confirms a split that could not start. A
    // refusal gives false as well.
    if (!split || question < 0 || question >= doc.QuestionCount())
        return false;
    if (!Service<DocumentPrompts>::Get().AskYesNo(0, SplitQuestionText))
        return false;
    return split(doc, question, separators, wordCount);
}

} // namespace quorin
