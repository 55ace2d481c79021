/*
 * Derives a family of variables from one open text question: lemmatised and category texts, closed
 * variables on the main words, lexical measures and themes. The lemmatiser runs once, giving a
 * categorised text from which the other texts are drawn; the later steps build the shared
 * computation lexicon on one of these texts and append variables from it. Variables are recognised
 * by names built from the question and a kind, so earlier ones of the same name are deleted before
 * new ones are made. The lexicon is shared with the workshop, hence the saving and restoring of
 * its options and studied question.
 */
#include "analysis/text/lemma/MainVariables.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/exchange/TextComputations.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/textpanel/TextPanel.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/text/lemma/LemmatiserExchange.h"
#include "analysis/text/lexicon/LexiconBuild.h"
#include "analysis/text/results/DocumentSources.h"
#include "analysis/text/segments/RepeatedSegments.h"
#include "analysis/text/themes/ThematicVariables.h"
#include "analysis/text/themes/ThemeDialogs.h"
#include "analysis/text/themes/ThemeList.h"
#include "analysis/text/variables/LexicalNames.h"
#include "analysis/text/variables/LexicalValues.h"
#include "analysis/text/variables/LexicalVariables.h"
#include "analysis/text/variables/LinkedSegments.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <sys/stat.h>

#include <algorithm>

namespace quorin
{

namespace
{

using platform::HWND;

// The name a variable of this kind has for the question. Deleting old variables and finding
// sources both rest on it, so it must be built exactly as at creation, here with the same empty
// fourth argument.
std::string NameOf(SurveyDocument& doc, int question, int kind)
{
    std::string name;
    BuildLexicalVariableName(doc, question, kind, "", &name, nullptr);
    return name;
}


bool IsFile(const std::string& path)
{
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void Announce(const std::string& text)
{
    // Does nothing without an announcement window, so a step can announce itself wherever it is
    // called from.
    if (AnnouncementWindow() != nullptr)
        SetAnnouncementText(text);
}

// The numbers are those of the controls in the dialog's template and must change together with it.
enum MainVariablesControl
{
    MakeLemmatised = 11,
    MakeCategories = 12,
    MakeMeasures = 13,
    MakeClosed = 14,
    MakeReduced = 15,
    MakeThemes = 16,
    ChooseThemes = 36,
    ThemeListPath = 46,
};

// The survey whose question the options dialog is for (its folder for the theme manager).
SurveyDocument*& OptionsSurvey()
{
    // Set by CreateMainLexicalVariables just for the time of the dialog and null otherwise; the
    // dialog procedure has no other way to the survey and tests it before use.
    static SurveyDocument* survey = nullptr;
    return survey;
}

void RefreshThemeControls(HWND dialog)
{
    const bool themes = IsDlgItemChecked(dialog, MakeThemes) != 0;
    EnableDlgItemIf(dialog, ChooseThemes, themes);
    EnableDlgItemIf(dialog, ThemeListPath, themes);
    // The path is read afresh, since the theme manager may have changed the current list; it is
    // shown even while the control is disabled.
    SetDlgItemString(dialog, ThemeListPath, CurrentThemeListPath());
}

platform::INT_PTR MainVariablesProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // These are the shared options themselves, not a copy: they are written on OK alone, so Cancel
    // leaves the former choices.
    MainVariableOptions& o = TheMainVariableOptions();
    if (message == platform::WM_INITDIALOG)
    {
        CheckDlgItem(dialog, MakeLemmatised, o.lemmatisedText ? 1 : 0);
        CheckDlgItem(dialog, MakeCategories, o.categoryTexts ? 1 : 0);
        CheckDlgItem(dialog, MakeMeasures, o.lexicalMeasures ? 1 : 0);
        CheckDlgItem(dialog, MakeClosed, o.mainWordVariables ? 1 : 0);
        CheckDlgItem(dialog, MakeReduced, o.reducedText ? 1 : 0);
        CheckDlgItem(dialog, MakeThemes, o.thematicVariables ? 1 : 0);
        RefreshThemeControls(dialog);
        return 1;
    }
    // The explanations in the program's interface colour.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {3, 21, 22, 23, 24, 25, 26}, GetPaletteColor(-1));
    if (message != platform::WM_COMMAND)
        return 0;
    // The low word is the control; the notification code in the high word is not looked at.
    const int id = static_cast<int>(wParam & 0xFFFF);
    switch (id)
    {
    case MakeThemes: RefreshThemeControls(dialog); return 1;
    case ChooseThemes:
        if (OptionsSurvey() != nullptr)
            (void)ManageThemes(*OptionsSurvey(), 0);
        RefreshThemeControls(dialog);
        return 1;
    case MakeReduced:
        // The reduced text brings the lemmatised one with it. Unticking the lemmatised text
        // afterwards remains possible here, which is why OK applies the rule again.
        if (IsDlgItemChecked(dialog, MakeReduced) != 0)
            CheckDlgItem(dialog, MakeLemmatised, 1);
        return 1;
    case platform::IDOK:
        o.lemmatisedText = IsDlgItemChecked(dialog, MakeLemmatised) != 0;
        o.categoryTexts = IsDlgItemChecked(dialog, MakeCategories) != 0;
        o.lexicalMeasures = IsDlgItemChecked(dialog, MakeMeasures) != 0;
        o.mainWordVariables = IsDlgItemChecked(dialog, MakeClosed) != 0;
        o.reducedText = IsDlgItemChecked(dialog, MakeReduced) != 0;
        o.thematicVariables = IsDlgItemChecked(dialog, MakeThemes) != 0;
        if (o.reducedText)
            o.lemmatisedText = true;
        platform::EndDialog(dialog, platform::IDOK);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    default: return 0;
    }
}

// A closed variable on the first main words of question source (its lexicon built).
bool AppendMainWordVariable(SurveyDocument& doc, int question, int source, int nameKind)
{
    if (!PrepareComputationLexicon(doc, source, true))
        return false;
    TextLexicon& lexicon = ComputationLexicon();
    // The flags are cleared for the whole lexicon first, so that a word outside the main ones
    // keeps 0 and belongs to no category.
    for (LexiconWord& w : lexicon.words)
        w.answerFlags = 0;
    const int count = MainWordCount();
    NewTextVariable v;
    v.type = 2;
    v.source = RecodeMainWordCategories;
    v.sourceQuestion = source;
    // The main words are the first of the display order that PrepareComputationLexicon sorted, at
    // most MainWordCount of them and fewer when the lexicon lists fewer.
    for (int k = 0; k < lexicon.listedCount && k < count; k++)
    {
        const int n = lexicon.displayOrder[static_cast<std::size_t>(k)];
        // The flag is the word's category number, counted from 1 in the order of the labels: the
        // word at k = 0 gets 1 and the first label.
        lexicon.words[static_cast<std::size_t>(n)].answerFlags = k + 1;
        std::string label = lexicon.DisplayText(n);
        // The semicolon separates the categories, so one inside a word would split its label:
        // "a;b" is written "a,b ; ".
        std::replace(label.begin(), label.end(), ';', ',');
        v.categories += label + " ; ";
        v.categoryCount++;
    }
    // A text without listed words is no failure: true is returned though no variable exists. The
    // caller therefore looks the name up before reporting it as created.
    if (v.categoryCount == 0)
        return true;
    // An answer may hold all of the main words at once, so as many answers as categories are
    // allowed.
    v.maxAnswers = v.categoryCount;
    RecodingState& r = Recoding();
    r.maxCategories = count;
    BuildLexicalVariableName(doc, question, nameKind, "", &v.name, &v.label);
    const int q = AppendTextVariable(doc, v);
    if (q < 0)
        return false;
    (void)SimplifyMultipleQuestions(doc, q);
    return true;
}

// The computations switch the lexicon's filters for their own counts; the
// workshop's choices come back when they end.
class KeptLexiconOptions
{
public:
    // Keeps a copy of the options alone. The words of the lexicon and its studied question are not
    // restored; CreateMainLexicalVariables puts the latter back itself.
    KeptLexiconOptions() : kept_(ComputationLexicon().options) {}
    // Runs on every way out of the function holding the object, early returns included. Copying is
    // ruled out so that the options are restored once.
    ~KeptLexiconOptions() { ComputationLexicon().options = kept_; }
    KeptLexiconOptions(const KeptLexiconOptions&) = delete;
    KeptLexiconOptions& operator=(const KeptLexiconOptions&) = delete;

private:
    LexiconOptions kept_;
};

} // namespace

MainVariableOptions& TheMainVariableOptions()
{
    // The choices last as long as the program and are the ones the dialog shows next time.
    static MainVariableOptions options;
    return options;
}

bool AskMainVariableOptions()
{
    return RunModalDialog(MainVariablesTemplate, MainVariablesProc) == platform::IDOK;
}

// Rebuilds the one computation lexicon on question q, replacing what it held. Filtered leaves out
// short words, words with digits and tool words; unfiltered keeps them all. The options and the
// studied question are changed even when the build fails, so callers restore what they need.
bool PrepareComputationLexicon(SurveyDocument& doc, int q, bool filtered)
{
    TextLexicon& lexicon = ComputationLexicon();
    lexicon.options.ignoreShortWords = filtered;
    lexicon.options.ignoreWordsWithDigits = filtered;
    // Tool words can be left out only when a dictionary of them is loaded.
    lexicon.options.ignoreToolWords = filtered && !lexicon.toolWordDictionary.empty();
    lexicon.studiedQuestion = q;
    // The observations must be loaded before the build, which reads the answers through them.
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    if (!BuildLexicon(lexicon, doc.observationCount, DocumentAnswerReader(doc, q)))
        return false;
    lexicon.Sort(1);
    return true;
}

int CreateLemmatisedVariable(SurveyDocument& doc, int question, int options)
{
    // The first option that applies decides the name: categories before the grammatical filter.
    // Options 5 give the categorised name, 2 the reduced one, and 4 alone the lemmatised one.
    const int kind = (options & LemmaCategories) != 0        ? NameCategorised
                     : (options & LemmaFilterGrammatical) != 0 ? NameReduced
                                                               : NameLemmatised;
    NewTextVariable v;
    v.type = 6;
    v.source = RecodeLemmatisedText;
    v.sourceQuestion = question;
    v.computation = LexicalTextComputationKind;
    BuildLexicalVariableName(doc, question, kind, "", &v.name, &v.label);
    return AppendTextVariable(doc, v);
}

namespace
{

// The reduced text's repeated segments, searched on its own lexicon with the
// tool words kept (the search's lengths and frequency as last chosen, no
// word required or excluded: those belong to another lexicon), linked with
// '_' in its answers. A text without segments stays as it is.
bool LinkReducedTextSegments(SurveyDocument& doc, int reduced)
{
    if (!PrepareComputationLexicon(doc, reduced, false))
        return false;
    const SegmentSettings& chosen = SegmentOptions();
    // A fresh set of settings takes over four of the chosen values; the rest keep their defaults,
    // so nothing tied to the words of another lexicon slips in.
    SegmentSettings settings;
    settings.minLength = chosen.minLength;
    settings.maxLength = chosen.maxLength;
    settings.minFrequency = chosen.minFrequency;
    settings.noToolWordAtEnds = chosen.noToolWordAtEnds;
    const SegmentSearchResult result =
        SearchRepeatedSegments(ComputationLexicon(), DocumentSegmentSource(doc, reduced, 2), settings);
    // The segments are linked only when the search listed some. The result file is deleted after
    // that step, which still needs it, and in the other cases too.
    const bool linked = result.Listed() && !result.segments.empty() &&
                        LinkSegmentsInAnswers(doc, reduced, result.resultFile);
    if (!result.resultFile.empty())
        (void)DeleteNamedFile(result.resultFile);
    return linked;
}

} // namespace

int LemmatiseQuestion(SurveyDocument& doc, int question, int options)
{
    if (!FindLemmatiser(true))
        return -1;
    LemmatiserState& s = Lemmatiser();
    // Unlike LemmatiseFile, this leaves the options in the shared state after the run.
    s.options = options;
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    const std::string input = LemmatiserInputPath(doc);
    int created = -1;
    // Each step needs the one before, and the first failure ends the chain with created still -1.
    // An output with a wrong number of records makes no variable, since its texts would fall on
    // the wrong observations.
    if (WriteLemmatiserInput(doc, question, input) && RunLemmatiser(input) &&
        IndexLemmatiserOutput(doc.observationCount) == 0)
        created = CreateLemmatisedVariable(doc, question, options);
    // Done after success and failure alike, and after the variable is made: the files, the index
    // and the text it points into go together.
    DeleteLemmatiserFiles();
    s.records.clear();
    s.outputText.clear();
    return created;
}

std::vector<std::string> CreateMainLexicalVariablesWith(SurveyDocument& doc, int question,
                                                        const MainVariableOptions& given)
{
    // Several returns and a series of lexicon builds follow; the workshop's filters come back at
    // the end of the function in all cases.
    const KeptLexiconOptions kept;
    MainVariableOptions o = given;
    // Applied here as well as in the dialog, because the options may come from another caller.
    if (o.reducedText)
        o.lemmatisedText = true;
    std::vector<std::string> created;
    if (!FindLemmatiser(true))
        return created;
    OpenAnnouncement(false);
    Announce("Pr\xE9paration du fichier");
    // These three texts are deleted whatever was asked. The four category texts go only when they
    // are to be made again; otherwise earlier ones stay and can still serve as sources for the
    // closed variables below.
    std::vector<std::string> old = {NameOf(doc, question, NameLemmatised), NameOf(doc, question, NameCategorised),
                                    NameOf(doc, question, NameReduced)};
    if (o.categoryTexts)
        for (int kind : {NameVerbs, NameNouns, NameAdjectives, NameUnknown})
            old.push_back(NameOf(doc, question, kind));
    // From here a failure clears ok and the later steps are skipped without a return, so that the
    // announcement window is closed at the end. Variables already made stay in the survey and in
    // the returned list.
    bool ok = DeleteVariablesNamed(doc, old);
    int categorised = -1;
    if (ok && (o.categoryTexts || o.lemmatisedText))
    {
        Announce("Analyse syntaxique en cours...");
        // The only run of the lemmatiser. Its options, 1 and 4, make CreateLemmatisedVariable give
        // the categorised name.
        categorised = LemmatiseQuestion(doc, question, LemmaCategories | LemmaCompoundWords);
        ok = categorised >= 0;
        if (ok)
            created.push_back(doc.Question(categorised).Variable.Get());
    }
    std::vector<int> kinds;
    if (o.lemmatisedText)
        kinds.push_back(NameLemmatised);
    if (o.categoryTexts)
        kinds.insert(kinds.end(), {NameVerbs, NameNouns, NameAdjectives, NameUnknown});
    if (o.reducedText)
        kinds.push_back(NameReduced);
    Announce("Modification des textes...");
    int reduced = -1;
    // Runs only with a categorised text from this call. The kind goes into v.number and tells the
    // recoding which text to draw, while the name is still built on the original question.
    for (std::size_t k = 0; ok && categorised >= 0 && k < kinds.size(); k++)
    {
        NewTextVariable v;
        v.type = 6;
        v.source = RecodeCategoryText;
        v.number = kinds[k];
        v.sourceQuestion = categorised;
        v.computation = LexicalTextComputationKind;
        BuildLexicalVariableName(doc, question, kinds[k], "", &v.name, &v.label);
        const int q = AppendTextVariable(doc, v);
        ok = q >= 0;
        if (ok)
            created.push_back(doc.Question(q).Variable.Get());
        if (ok && kinds[k] == NameReduced)
            reduced = q;
    }
    if (ok && reduced >= 0)
    {
        // The outcome is ignored: a reduced text without repeated segments is complete as it
        // stands.
        Announce("D\xE9termination et liaison des segments r\xE9p\xE9t\xE9s");
        (void)LinkReducedTextSegments(doc, reduced);
    }
    if (ok && o.mainWordVariables)
    {
        const int n = MainWordCount();
        Announce("Calcul des variables ferm\xE9" "es (" + std::to_string(n) + " verbes, " + std::to_string(n) +
                 " substantifs, " + std::to_string(n) + " adjectifs)");
        std::vector<std::string> closed;
        for (int kind : {NameMainVerbs, NameMainNouns, NameMainAdjectives, NameMainWords, NameMainSegments})
            closed.push_back(NameOf(doc, question, kind));
        ok = DeleteVariablesNamed(doc, closed);
        const std::pair<int, int> sources[] = {{NameVerbs, NameMainVerbs}, {NameNouns, NameMainNouns},
                                               {NameAdjectives, NameMainAdjectives}, {NameLemmatised, NameMainWords}};
        for (const auto& [textKind, closedKind] : sources)
        {
            // The source is found by name, so it may come from this call or an earlier one. A
            // missing source is passed over without failing the rest.
            const int source = FindQuestionByName(doc, NameOf(doc, question, textKind));
            if (ok && source >= 0)
            {
                ok = AppendMainWordVariable(doc, question, source, closedKind);
                if (ok && FindQuestionByName(doc, NameOf(doc, question, closedKind)) >= 0)
                    created.push_back(NameOf(doc, question, closedKind));
            }
        }
    }
    const int lemmatised = FindQuestionByName(doc, NameOf(doc, question, NameLemmatised));
    // The measures and themes are worked out on the lemmatised text when there is one, else on the
    // question itself.
    const int studied = lemmatised >= 0 ? lemmatised : question;
    if (ok && o.lexicalMeasures)
    {
        Announce("Calculs des mesures lexicales");
        // The old measures are deleted and the lexicon built once; the three measures then share
        // it.
        ok = DeleteVariablesNamed(doc, {NameOf(doc, question, NameLength), NameOf(doc, question, NameRichness),
                                        NameOf(doc, question, NameBanality)}) &&
             PrepareComputationLexicon(doc, studied, true);
        for (int kind : {NameLength, NameRichness, NameBanality})
        {
            if (!ok)
                break;
            NewTextVariable v;
            v.source = RecodeMainMeasures;
            v.number = kind;
            v.sourceQuestion = studied;
            v.typeNombre = kind == NameBanality ? 4 : 2;
            BuildLexicalVariableName(doc, question, kind, "", &v.name, &v.label);
            const int q = AppendTextVariable(doc, v);
            ok = q >= 0;
            if (ok)
                created.push_back(doc.Question(q).Variable.Get());
        }
    }
    if (ok && o.thematicVariables)
    {
        const std::vector<std::string> themes = ReadThemeList(CurrentThemeListPath(), FolderOf(doc.surveyFileName));
        Announce("Calcul sur les dictionnaires...");
        // The lexicon is built again on the studied text, since the closed variables may have left
        // it on another source. An empty list or a failing step just makes no theme variables.
        if (!themes.empty() && DeleteThematicVariables(doc, studied, themes) &&
            PrepareComputationLexicon(doc, studied, true))
            for (const std::string& name : CreateThematicVariables(doc, studied, themes))
                created.push_back(name);
    }
    CloseAnnouncement();
    return created;
}

void CreateMainLexicalVariables(SurveyDocument& doc, int question)
{
    // Takes questions of type 6 alone, the type this code gives to the texts it makes; an index
    // out of range returns at once.
    if (question < 0 || question >= doc.QuestionCount() || doc.Question(question).Type != 6)
        return;
    OptionsSurvey() = &doc;
    const bool confirmed = AskMainVariableOptions();
    OptionsSurvey() = nullptr;
    if (!confirmed)
        return;
    // Read before the computations, because PrepareComputationLexicon overwrites it each time.
    const int studied = ComputationLexicon().studiedQuestion;
    const std::vector<std::string> created = CreateMainLexicalVariablesWith(doc, question, TheMainVariableOptions());
    // The lexicon reflects the last variable studied; the studied question is the question again.
    ComputationLexicon().studiedQuestion = studied;
    // Nothing is shown when nothing was made; a lemmatiser that was not found has already given
    // its own message.
    if (!created.empty())
        ShowShellMessage(0, CreatedVariablesMessage(doc, created).c_str(), {});
}

std::string CreatedVariablesMessage(const SurveyDocument& doc, const std::vector<std::string>& names)
{
    std::string text = "les variables suivantes ont \xE9t\xE9 cr\xE9\xE9" "es :\r\n";
    for (const std::string& name : names)
    {
        if (text.size() > 500)
        {
            text += "\r\n...";
            break;
        }
        // Named as the question lists name it: with its number when they number.
        const int q = FindQuestionByName(doc, name);
        text += "   - " + (q >= 0 ? GetQuestionListLabel(doc, q) : name) + "\r\n";
    }
    return text;
}

void ExplainThematicAnalysis()
{
    ShowShellMessage(0,
                     "Une 'th\xE9matique' est un ensemble de dictionnaires compos\xE9s chacun de mots relevant "
                     "d'un m\xEAme th\xE8me. Des variables seront cr\xE9\xE9" "es pour identifier les th\xE8mes "
                     "dans chaque observation.\r\n\r\nCliquer sur 'Analyse th\xE9matique' dans le panneau lexical.",
                     {});
}

void RunThematicAnalysis(SurveyDocument& doc, int question)
{
    if (question < 0 || question >= doc.QuestionCount() || doc.Question(question).Type != 6)
        return;
    if (ManageThemes(doc, 1) != ThemeRecode)
        return;
    // Read after the theme manager has closed, as the list may have been changed there.
    const std::string list = CurrentThemeListPath();
    // AskThemeOptions is not reached when the list file is missing, nor when the path is empty.
    if (!IsFile(list) || !AskThemeOptions())
        return;
    const std::vector<std::string> themes = ReadThemeList(list, FolderOf(doc.surveyFileName));
    const KeptLexiconOptions kept;
    // The earlier variables of these themes go before the lexicon is built. It is built
    // unfiltered, so short words and tool words count here, unlike in
    // CreateMainLexicalVariablesWith.
    if (themes.empty() || !DeleteThematicVariables(doc, question, themes) ||
        !PrepareComputationLexicon(doc, question, false))
        return;
    const std::vector<std::string> created = CreateThematicVariables(doc, question, themes);
    if (!created.empty())
        ShowShellMessage(0, CreatedVariablesMessage(doc, created).c_str(), {});
}

// Connects the text panel's two commands to this code. TheSurvey is called when a command runs and
// not now, so the hooks follow the survey open at that moment.
void InstallMainVariables()
{
    TextPanelHooks& panel = TextPanelServices();
    panel.createWordVariables = [](int question) { CreateMainLexicalVariables(TheSurvey(), question); };
    panel.thematicAnalysis = [](int question) { RunThematicAnalysis(TheSurvey(), question); };
}

} // namespace quorin
