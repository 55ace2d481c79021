/*
 * Runs the lemmatiser on the studied text question through two levels of modal dialogs, and can
 * turn the result into a new variable. The options dialog keeps the lemmatiser's state in step
 * with its checks; LemmatiseAndShow writes the input, runs the program and opens a view on the
 * output, and that view may create the variable. The dialog procedures share one static
 * OptionsRun, which LemmatiseStudiedQuestion resets for each run, so only one such dialog can be
 * open at a time. The temporary files are deleted once the options dialog has closed, since the
 * views read them.
 */
#include "analysis/text/lemma/LemmatiserDialog.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/text/dict/DictionaryKinds.h"
#include "analysis/text/dict/DictionaryManager.h"
#include "analysis/text/dict/DictionaryText.h"
#include "analysis/text/lemma/LemmatiserExchange.h"
#include "analysis/text/lemma/MainVariables.h"
#include "analysis/text/variables/LexicalNames.h"
#include "analysis/text/variables/LexicalVariables.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>

namespace quorin
{

namespace
{

using platform::HWND;

struct OptionsRun
{
    SurveyDocument* doc = nullptr;
    int question = -1;
    // The option bits as the dialog found them, put back on leaving without a lemmatised text
    // because each click on a check rewrites the live ones.
    int savedOptions = 0;
    // True until a run succeeds, and again after an option, the corrections or the fragment
    // change. A view opens only when it is false.
    bool changed = true;
    std::string label;     // the views' label: "question : lemmatised text"
    int created = -1;      // the variable made from the result view
    bool preview = false;  // the view shows a fragment
};

OptionsRun& Run()
{
    static OptionsRun run;
    return run;
}

// The question studied before the last switch to a lemmatised variable; -1 until there has been
// one.
int& Previous()
{
    static int question = -1;
    return question;
}

// The option bits of the checks, each control with its bit.
constexpr std::pair<int, int> OptionChecks[] = {
    {LemmaGrammaticalCheck, LemmaFilterGrammatical}, {LemmaCompoundCheck, LemmaCompoundWords},
    {LemmaCategoriesCheck, LemmaCategories},         {LemmaTraitsCheck, LemmaTraits},
    {LemmaPrefixesCheck, LemmaFilterPrefixes},
};

// The traits' checks in the order of LemmatiserState::traits (Mode, Temps, Genre, Nombre, Personne).
constexpr int TraitChecks[5] = {LemmaFirstTrait, LemmaFirstTrait + 1, LemmaFirstTrait + 3, LemmaFirstTrait + 4,
                                LemmaFirstTrait + 2};

// Brings state and controls into line: the language falls back from English to French when only
// French is available, the option bits are rebuilt from the checks, and the trait checks and both
// examples follow from them. The checks are the source of the bits, so they must be set before
// this is called.
void RefreshOptions(HWND dialog)
{
    LemmatiserState& s = Lemmatiser();
    const bool french = LemmatiserLanguageAvailable(6);
    const bool english = LemmatiserLanguageAvailable(5);
    if (s.language == 5 && !english && french)
        s.language = 6;
    EnableDlgItemIf(dialog, LemmaFrench, french);
    EnableDlgItemIf(dialog, LemmaEnglish, english);
    CheckDlgItem(dialog, LemmaFrench, french && s.language == 6 ? 1 : 0);
    CheckDlgItem(dialog, LemmaEnglish, english && s.language == 5 ? 1 : 0);
    s.options = 0;
    for (const auto& [id, bit] : OptionChecks)
        if (IsDlgItemChecked(dialog, id) != 0)
            s.options |= bit;
    // The five trait controls have consecutive numbers, so their order does not matter here;
    // TraitChecks is needed only where a control is paired with its trait.
    for (int id = LemmaFirstTrait; id < LemmaFirstTrait + 5; id++)
        ShowDlgItemIf(dialog, id, (s.options & LemmaTraits) != 0);
    SetDlgItemString(dialog, LemmaBefore, LemmatiserExample(s.language, s.options, false));
    SetDlgItemString(dialog, LemmaAfter, LemmatiserExample(s.language, s.options, true));
}

void ReadTraits(HWND dialog)
{
    for (int k = 0; k < 5; k++)
        Lemmatiser().traits[k] = IsDlgItemChecked(dialog, TraitChecks[k]) != 0 ? 1 : 0;
}

// Serves both templates, with run.preview telling them apart: a preview shows its label and a
// notice when the text was cut, while a full result indexes the records.
platform::INT_PTR ViewProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    OptionsRun& run = Run();
    const LemmatiserState& s = Lemmatiser();
    if (message == platform::WM_INITDIALOG)
    {
        const std::string text = ReadLemmatiserOutput();
        // Only the display is cut to the limit of the edit control; the transfer and save commands
        // work on the output file itself.
        SetDlgItemString(dialog, LemmaViewText, text.substr(0, EditTextLimit));
        if (run.preview)
        {
            SetDlgItemString(dialog, LemmaViewLabel, run.label);
            ShowDlgItemIf(dialog, LemmaViewTooLong, text.size() > EditTextLimit);
        }
        else
        {
            // The index of the records is what the lemmatised variable reads.
            EnableDlgItemIf(dialog, LemmaViewStudy, IndexLemmatiserOutput(run.doc->observationCount) == 0);
        }
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    switch (static_cast<int>(wParam & 0xFFFF))
    {
    case LemmaViewTransfer:
        (void)TransferTextFile(s.output, run.preview ? TransferClipboard : TransferAsk);
        return 1;
    case LemmaViewSave:
        if (TextFileTargets* targets = Service<TextFileTargets>::Find(); targets != nullptr)
            targets->SaveTextFileAs(s.output);
        return 1;
    case LemmaViewStudy:
        // The variable is made only from a full run with exactly one record per observation.
        // Otherwise run.created keeps its value, yet the view still closes with LemmaViewStudy.
        if (!run.preview && Lemmatiser().records.size() == static_cast<std::size_t>(run.doc->observationCount))
            run.created = CreateLemmatisedVariable(*run.doc, run.question, s.options);
        platform::EndDialog(dialog, LemmaViewStudy);
        return 1;
    case LemmaViewClose:
    case platform::IDCANCEL: platform::EndDialog(dialog, LemmaViewClose); return 1;
    default: return 0;
    }
}

// "Corrections...": the dictionary manager on the corrections file, made
// empty when there is none yet so that it can be written; true when the
// manager changed something.
bool EditLemmatiserCorrections()
{
    if (!FindLemmatiser(true))
        return false;
    // A reference, so the assignment below also changes the name kept for this kind of dictionary.
    std::string& name = DictionaryName(LemmaGrammarDictionary);
    name = LemmatiserCorrectionsPath();
    if (name.empty())
        return false;
    if (!std::filesystem::exists(name) && !WriteDictionaryFile(name, ""))
        return false;
    (void)ManageDictionaries(LemmaGrammarDictionary, name);
    return DictionariesChanged();
}

// "Le&mmatiser..." and "&Aperçu...": the run, then its view; true when the
// options dialog is to end (the lemmatised text is to be studied).
bool LemmatiseAndShow(HWND dialog, bool preview)
{
    OptionsRun& run = Run();
    // The trait checks have no case in OptionsProc, so a run is the moment when they reach the
    // state.
    ReadTraits(dialog);
    if (!FindLemmatiser(false))
        return false;
    RefreshOptions(dialog);
    LemmatiserState& s = Lemmatiser();
    // A preview and a full run use the same input path, so each overwrites the input of the other;
    // only the text written there differs.
    const std::string input = LemmatiserInputPath(*run.doc);
    bool written = false;
    if (preview)
    {
        std::string fragment;
        (void)GetDlgItemString(dialog, LemmaFragment, &fragment, static_cast<int>(EditTextLimit));
        written = WriteLemmatiserFragment(fragment, input);
    }
    else
    {
        written = WriteLemmatiserInput(*run.doc, run.question, input);
    }
    if (written && RunLemmatiser(input))
        run.changed = false;
    std::string name;
    // Built before the view opens, because the preview shows the label while it initialises.
    BuildLexicalVariableName(*run.doc, run.question, NameLemmatised, "", &name, &run.label);
    if (run.changed)
        return false;
    run.preview = preview;
    const platform::INT_PTR end =
        RunModalDialog(preview ? LemmatiserPreviewTemplate : LemmatiserResultTemplate, ViewProc);
    if (end != LemmaViewStudy)
        return false;
    // The workshop moves to the new variable, and the question it comes from is remembered for
    // PreviousStudiedQuestion.
    if (run.created >= 0)
    {
        Previous() = run.question;
        Workshop().lexicon.studiedQuestion = run.created;
    }
    // The indexed records and the output text have served once the variable is made, so they are
    // released here.
    s.records.clear();
    s.outputText.clear();
    return true;
}

platform::INT_PTR OptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    OptionsRun& run = Run();
    LemmatiserState& s = Lemmatiser();
    if (message == platform::WM_INITDIALOG)
    {
        // The fragment to preview starts as the answer of the workshop's current observation; with
        // no valid observation it is left alone.
        const int observation = Workshop().currentObservation;
        if (observation >= 0 && observation < run.doc->observationCount)
            SetDlgItemString(dialog, LemmaFragment, ReadAnswerText(*run.doc, run.question, observation));
        run.savedOptions = s.options;
        // The checks must show the saved bits before RefreshOptions runs, since it rebuilds
        // s.options from them and would otherwise store the dialog's blank checks.
        for (const auto& [id, bit] : OptionChecks)
            CheckDlgItem(dialog, id, (s.options & bit) != 0 ? 1 : 0);
        for (int k = 0; k < 5; k++)
            CheckDlgItem(dialog, TraitChecks[k], s.traits[k] != 0 ? 1 : 0);
        RefreshOptions(dialog);
        return 1;
    }
    // The two examples in the program's interface colour.
    if (message == platform::WM_CTLCOLOREDIT)
        return platform::ColourStaticsText(wParam, lParam, {LemmaBefore, LemmaAfter}, GetPaletteColor(-1));
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    const int notification = static_cast<int>((wParam >> 16) & 0xFFFF);
    switch (id)
    {
    case LemmaFrench:
    case LemmaEnglish:
        if (!FindLemmatiser(true))
            return 1;
        s.language = IsDlgItemChecked(dialog, LemmaFrench) != 0 && id == LemmaFrench ? 6 : 5;
        RefreshOptions(dialog);
        return 1;
    case LemmaCategoriesCheck:
    case LemmaTraitsCheck:
    case LemmaGrammaticalCheck:
    case LemmaPrefixesCheck:
    case LemmaCompoundCheck:
        RefreshOptions(dialog);
        run.changed = true;
        return 1;
    case LemmaCorrections:
        if (EditLemmatiserCorrections())
            run.changed = true;
        RefreshOptions(dialog);
        return 1;
    case LemmaFragment:
        // An edit control also notifies focus changes and the like; only a change of its text
        // calls for a new run.
        if (notification == platform::EN_CHANGE)
            run.changed = true;
        return 1;
    case LemmaRun:
    case LemmaPreview:
        // Both buttons end the dialog with LemmaRun, and only when the view was left to study the
        // text; after any other outcome the options stay open.
        if (LemmatiseAndShow(dialog, id == LemmaPreview))
            platform::EndDialog(dialog, LemmaRun);
        return 1;
    case LemmaCancel: // also Escape's IDCANCEL
    case LemmaCreateMain:
        s.options = run.savedOptions;
        platform::EndDialog(dialog, id == LemmaCreateMain ? LemmaCreateMain : LemmaCancel);
        return 1;
    default: return 0;
    }
}

} // namespace

// Returns the number of the variable created, or -1 when no valid question is studied or none was
// made.
int LemmatiseStudiedQuestion(SurveyDocument& doc)
{
    const int question = Workshop().lexicon.studiedQuestion;
    if (question < 0 || question >= doc.QuestionCount())
        return -1;
    OptionsRun& run = Run();
    // Clears the label, the created variable and the other traces of the previous run before the
    // dialog procedures read them.
    run = OptionsRun{};
    run.doc = &doc;
    run.question = question;
    (void)FindLemmatiser(false);
    const platform::INT_PTR end = RunModalDialog(LemmatiserOptionsTemplate, OptionsProc);
    // Runs however the dialog ended, so a cancelled run leaves no files or records behind either.
    DeleteLemmatiserFiles();
    Lemmatiser().records.clear();
    Lemmatiser().outputText.clear();
    // The main variables are created here, after the dialog has closed, and on the question
    // studied at the start.
    if (end == LemmaCreateMain)
        CreateMainLexicalVariables(doc, question);
    return run.created;
}

void LemmatiseFromWorkshop(SurveyDocument& doc)
{
    if (!FindLemmatiser(true))
        return;
    const int created = LemmatiseStudiedQuestion(doc);
    const platform::HWND frame = TextWorkshopWindow();
    // The title and the word list are updated only when the lexicon of the new variable is ready.
    // Without a variable, a workshop window or a prepared lexicon they stay as they are.
    if (created < 0 || frame == nullptr || !PrepareWorkshopLexicon(DocumentWorkshopSource(doc, created), false))
        return;
    Workshop().lexicon.studiedQuestion = created;
    (void)platform::SetWindowText(frame, WorkshopTitle().c_str());
    RefreshLexiconPane();
}

int PreviousStudiedQuestion() { return Previous(); }

} // namespace quorin
