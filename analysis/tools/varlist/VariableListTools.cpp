/*
 * Works on a survey's variables as a whole: it imports labels, clears computed marks, runs formula
 * computations and opens the open answers in an outside editor. The label and mark tools change
 * questions in memory, set the document's modified flag and save only when something changed. The
 * formula path creates a variable through an installed callback, lets the formulas be defined,
 * then starts a companion action, with a selection file beside the survey when one stratum is
 * wanted. The editor path closes the survey while the outside program has the text file, then
 * reopens it.
 */
#include "analysis/tools/varlist/VariableListTools.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/menus/ToolPages.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"

#include "platform/win/WinConstants.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace quorin::tools
{

namespace
{

// CR and LF each end a line. The empty piece between the two characters of a CRLF pair is dropped,
// as blank lines are.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text)
    {
        if (c == '\r' || c == '\n')
        {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        }
        else
            line += c;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// A command line cut at blanks, double quotes grouping.
std::vector<std::string> SplitCommand(const std::string& command)
{
    std::vector<std::string> parts;
    std::string part;
    bool quoted = false;
    // Records that an argument has begun even if it has no characters yet, so that a pair of
    // quotes gives an empty argument. The command ed "my file" "" gives three parts: ed, my file
    // and an empty one.
    bool any = false;
    for (char c : command)
    {
        if (c == '"')
        {
            // The quote itself is not kept, and it may stand inside a word: a"b c"d becomes the
            // single part ab cd.
            quoted = !quoted;
            any = true;
        }
        else if ((c == ' ' || c == '\t') && !quoted)
        {
            if (any)
                parts.push_back(part);
            part.clear();
            any = false;
        }
        else
        {
            part += c;
            any = true;
        }
    }
    if (any)
        parts.push_back(part);
    return parts;
}

bool HasTextQuestion(const SurveyDocument& doc)
{
    for (const auto& q : doc.questions)
        if (q->Type == 6)
            return true;
    return false;
}

} // namespace

// Returns a reference to the switch that the question lists share, so assigning to it changes that
// shared switch.
bool& HideOption() { return ListSwitches().hideHiddenQuestions; }

int ImportLabelsText(SurveyDocument& doc, const std::string& text, int target)
{
    int changed = 0;
    for (const std::string& line : SplitLines(text))
    {
        // Only the first tab separates; later ones stay in the label. Without a tab, find gives
        // npos and substr takes the whole line as the name.
        const std::size_t tab = line.find('\t');
        const std::string name = line.substr(0, tab);
        const std::string label = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        const int q = FindQuestionByName(doc, name);
        if (q < 0)
            continue;
        if (target != 0)
            doc.Question(q).LibelleCourt.Set(label.c_str()); // cut to the field
        else
            doc.Question(q).Libelle.Set(label.c_str());
        // Counts lines, not distinct questions: a name given twice counts twice, and its last
        // label stays.
        changed++;
    }
    if (changed > 0)
        doc.modified = true;
    return changed;
}

int ImportLabels(SurveyDocument& doc, int target)
{
    std::string path;
    if (!Service<ShellMessages>::Get().ChooseFileToOpen("", "", "*.txt|*.txt|", doc.surveyFolder, &path))
        return 0;
    std::string text;
    if (!ReadWholeFile(path, text))
        return 0;
    // ImportLabelsText only marks the document modified; the saving is done here, after the count
    // has been shown, even a count of 0.
    const int changed = ImportLabelsText(doc, text, target);
    ShowShellMessage(0, FrenchText("# libellés modifiés").c_str(), {std::to_string(changed)});
    if (changed > 0)
        (void)SaveSurvey(doc);
    return changed;
}

void ClearComputedFlags(SurveyDocument& doc, int question)
{
    bool changed = false;
    // Any negative question number covers the whole survey. Only questions of type 4 whose mark is
    // set count as a change, so a call that finds none does not save.
    for (int q = 0; q < doc.QuestionCount(); q++)
        if ((question < 0 || q == question) && doc.Question(q).Type == 4 && doc.Question(q).Calculee != 0)
        {
            doc.Question(q).Calculee = 0;
            changed = true;
        }
    if (changed)
    {
        doc.modified = true;
        (void)SaveSurvey(doc);
    }
}

// The suffix is added after the full name, without replacing an extension: a.b gives a.b.sel.
std::string SelectionFilePath(const SurveyDocument& doc) { return doc.surveyFileName + ".sel"; }

bool WriteSelectionFile(SurveyDocument& doc)
{
    std::ofstream out(SelectionFilePath(doc), std::ios::binary | std::ios::trunc);
    std::string piece;
    // Characters are written in blocks of 1000, so 2500 observations give two full blocks and a
    // last one of 500. The stream is tested on each turn, which ends the loop early after a failed
    // open or write.
    for (int i = 0; out && i < doc.observationCount; i++)
    {
        piece += IsObservationSelected(doc, i) != 0 ? '1' : '0';
        if (piece.size() == 1000)
        {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            piece.clear();
        }
    }
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    return static_cast<bool>(out);
}

// Empty until a callback is installed, so callers must test it before calling it.
std::function<int(SurveyDocument&)>& FormulaDefinition()
{
    static std::function<int(SurveyDocument&)> definition;
    return definition;
}

std::function<bool(SurveyDocument&, QuestionRecord&)>& NewVariableFormula()
{
    static std::function<bool(SurveyDocument&, QuestionRecord&)> formula;
    return formula;
}

int CreateComputedVariable(SurveyDocument& doc)
{
    if (!NewVariableFormula())
        return -1;
    // The shared template is reset first, which clears what an earlier variable left; the type,
    // number format and starting name must be set after this copy.
    CopyQuestion(*InitQuestion(), doc.questionTemplate);
    QuestionRecord& t = doc.questionTemplate;
    t.Type = 4;
    t.TypeNombre = GetDefaultNumericFormat();
    t.Variable.Set("CALCUL");
    // The callback must both succeed and leave a formula in Basic. The test comes before the
    // append, so a refusal adds no variable.
    if (!NewVariableFormula()(doc, t) || !HasText(t.Basic))
        return -1;
    // Created empty: the formula's computation gives the answers.
    Pipeline().combinationKind = 5;
    return tools::AppendNewVariable(doc, ReformatWaitKind);
}

int RunFormulaComputation(SurveyDocument& doc)
{
    CloseActiveView();
    // Without an installed callback no variable is created and the computation goes on with the
    // existing formulas; with one, a negative result ends the command.
    if (NewVariableFormula() && CreateComputedVariable(doc) < 0)
        return 0;
    // The formulas are defined before they are computed: the command always opens something.
    if (FormulaDefinition())
    {
        // FormulaHandedOver counts as success without starting the companion action here, since
        // the assisted editor has taken over. A cancel also skips the action, but a variable
        // appended just before is not removed by this function.
        const int end = FormulaDefinition()(doc);
        if (end == FormulaHandedOver)
            return 1;
        if (end == platform::IDCANCEL)
            return 0;
    }
    bool selection = false;
    if (doc.selection.currentStratum != 0)
    {
        Pipeline().onlyCurrentStratum = Service<DocumentPrompts>::Get().AskYesNo(
            0, FrenchText("Effectuer l'opération sur la strate courante uniquement ?").c_str());
        // Becomes true only if the file was really written, so the removal below concerns only a
        // file made by this call. The file has to stay until the companion action has returned.
        selection = Pipeline().onlyCurrentStratum && WriteSelectionFile(doc);
    }
    const int done = RunCompanionAction(10);
    if (selection)
        (void)std::remove(SelectionFilePath(doc).c_str());
    return done;
}

std::string TextEditorCommand()
{
    // VISUAL goes before EDITOR, and a variable that is set but empty counts as missing.
    for (const char* variable : {"VISUAL", "EDITOR"})
        if (const char* value = std::getenv(variable); value != nullptr && *value != 0)
            return value;
    if (QuorinIni().empty())
        return {};
    return ReadIniString("OPTIONS", "EditeurTextes", "", QuorinIni());
}

int EditOpenAnswersText(SurveyDocument& doc)
{
    if (!HasTextQuestion(doc) || doc.openAnswersFileName.empty())
        return 0;
    if (!Service<DocumentPrompts>::Get().AskYesNo(
            0, FrenchText("Lancer le traitement de textes pour modifier facilement les textes ?\r\n Attention de ne pas "
                          "modifier les caractères '|' et '*' qui séparent les réponses et les observations.")
                   .c_str()))
        return 0;
    // The command may carry its own arguments. With ed -x, the program is ed and its arguments are
    // -x followed by the text file's path. It is checked before the survey is closed, so a missing
    // editor leaves the survey open.
    std::vector<std::string> command = SplitCommand(TextEditorCommand());
    if (command.empty())
        return 0; // no editor: nothing happens
    // Both names are copied before the survey is closed, because the editor needs the first and
    // the reopening needs the second.
    const std::string texts = doc.openAnswersFileName;
    const std::string questionnaire = doc.surveyFileName;
    if (doc.surveyOpen && CloseSurvey(doc) == 0)
        return 0;
    // The program name is copied out before erase removes it from the list, leaving only arguments
    // there.
    const std::string program = command.front();
    command.erase(command.begin());
    command.push_back(texts);
    const int process = StartProgram(program, command);
    if (process > 0)
        (void)WaitForProgram(process);
    // Done even when the editor failed to start, because the survey has been closed by then; the
    // result alone tells whether the program ran.
    doc.surveyFileName = questionnaire;
    ReopenSurvey(doc);
    return process > 0 ? 1 : 0;
}

} // namespace quorin::tools
