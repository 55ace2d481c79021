/*
 * Hands the survey to outside programs and to the companion library, then takes it back. A program
 * start finds the program, writes its request into a parameter file, a request file or its
 * arguments, saves or closes the survey as that start needs, waits for the program to end, and
 * opens the survey again where the program may have changed it. What has to be known of the
 * document comes through Companions() and Handlers(), so these must be filled beforehand: an unset
 * entry only gives a neutral answer. Where the survey is closed, its path is read first, because
 * reopening depends on it.
 */
#include "analysis/shell/companions/CompanionPrograms.h"

#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ListingRequest.h"
#include "analysis/shell/app/MainWindow.h"
#include "analysis/shell/app/ModuleLanguages.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/util/FileNames.h"
#include "analysis/shell/util/FileUtilities.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace quorin
{

namespace
{

// Result is named by the caller, so a fallback such as "" converts to the wanted type. The test
// comes before the call because calling an empty std::function throws.
template <typename Result, typename Function> Result CompanionAsk(const Function& function, Result fallback)
{
    return function ? static_cast<Result>(function()) : fallback;
}

std::string CompanionQuestionnaire() { return CompanionAsk<std::string>(Companions().questionnairePath, ""); }

bool CompanionSurveyOpen() { return CompanionAsk<bool>(Companions().isSurveyOpen, false); }

// The program's parameter file: its path with the extension ".ini".
std::string BesideProgram(const std::string& program, const char* extension)
{
    // A copy, because StripExtension changes its argument in place. "bin/QvnList.exe" gives
    // "bin/QvnList.ini".
    std::string path = program;
    StripExtension(path);
    return path + extension;
}

// Left, top, right, bottom: {10, 20, 300, 200} with " ; " gives "10 ; 20 ; 300 ; 200". The
// separator differs between the layout program's file and the listing's.
std::string RectText(const platform::Rect& r, const char* separator)
{
    return std::to_string(r.left) + separator + std::to_string(r.top) + separator + std::to_string(r.right) +
           separator + std::to_string(r.bottom);
}

// The client rectangle is relative to the window itself, so both corners are converted to screen
// coordinates before another program can use them. Without a main window the result is all zeros.
platform::Rect MainClientOnScreen()
{
    platform::Rect r{};
    if (MainWindow() == nullptr)
        return r;
    platform::GetClientRect(MainWindow(), &r);
    platform::Point topLeft{r.left, r.top};
    platform::Point bottomRight{r.right, r.bottom};
    platform::ClientToScreen(MainWindow(), &topLeft);
    platform::ClientToScreen(MainWindow(), &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Blocks until the program has ended, so the caller can read its results or reopen the survey
// right after. 1 says only that the program was started; how it ended is not passed on.
int RunAndWait(const std::string& program, const std::vector<std::string>& arguments)
{
    const int process = StartProgram(program, arguments);
    if (process < 0)
        return 0;
    (void)WaitForProgram(process);
    return 1;
}

// The path is handed to the document before the open request, so that both name the same file.
// That matters when a result or an imported survey takes the place of the former one.
void ReopenSurvey(const std::string& path)
{
    if (Companions().setQuestionnairePath)
        Companions().setQuestionnairePath(path);
    (void)CallIfSet(Handlers().survey.openSurvey, path);
}

// Filled by PrepareLayoutProgram and read by RunLayoutProgram, which does no search of its own.
// Empty means not found yet.
std::string& KnownLayoutProgram()
{
    static std::string path;
    return path;
}

// Expects a file already cleared by ResetMergeParameters, since only the keys of the chosen action
// are written here.
void WriteMergeAction(const std::string& file, int number, int action)
{
    auto write = [&file](const char* section, const char* key, const std::string& value) {
        (void)WriteProfileString(section, key, value.c_str(), file);
    };
    // The position in this table is the action number: 3 gives "TRIER", 13 gives "EXPORTER". The
    // null entries, 7 and 10, are numbers without a request.
    static const char* const names[] = {"CHOIX",    "RECODER",   "RASSEMBLER", "TRIER",     "COMPARER",
                                        "REGROUPER", "DEDOUBLONNER", nullptr,  "IMPORTER", "FUSIONNER",
                                        nullptr,    "CONVERTIR", "OUVRIR",     "EXPORTER"};
    // The range test must come first, as it guards the table access. A refused number writes
    // nothing, not even the action key.
    if (action < 0 || action > 13 || names[action] == nullptr)
        return;
    write("DEMARRAGE", "action", names[action]);
    const CompanionHooks& hooks = Companions();
    switch (action)
    {
    case 0: write("DEMARRAGE", "Macro", "2"); break;
    case 1:
        write("RECODER", "auto", std::to_string(number));
        // Ctrl or Shift held at this moment sets the expert key to 1.
        write("RECODER", "expert", IsKeyDown(platform::VK_CONTROL) || IsKeyDown(platform::VK_SHIFT) ? "1" : "0");
        write("RECODER", "MaxCarCode", "48");
        break;
    case 2:
        write("RASSEMBLER", "VariablesAuto", "0");
        write("RASSEMBLER", "Modeex", "2");
        break;
    case 8:
        write("IMPORTER", "D\xE9limiteur", "\"");
        write("IMPORTER", "Source", std::to_string(CompanionAsk<int>(hooks.importSourceKind, 0)));
        write("IMPORTER", "Fichier", CompanionAsk<std::string>(hooks.importFilePath, ""));
        write("IMPORTER", "Utiliserbar\xE8me", "0");
        break;
    case 11: write("CONVERTIR", "type", std::to_string(CompanionAsk<int>(hooks.conversionKind, 1))); break;
    case 12:
        write("OUVRIR", "Source", std::to_string(CompanionAsk<int>(hooks.importSourceKind, 0)));
        write("OUVRIR", "Fichier", CompanionAsk<std::string>(hooks.importFilePath, ""));
        break;
    // A null value deletes the key. ResetMergeParameters does not erase the EXPORTER section as a
    // whole, so a file name from an earlier export would otherwise remain.
    case 13: (void)WriteProfileString("EXPORTER", "Fichier", nullptr, file); break;
    default: break;
    }
}

// An outside program the user may not have: its absence is said, not left
// silent, and nothing is done.
bool FindCompanionOrSay(const char* name, std::string* program)
{
    if (FindProgramFile(name, "exe", program, false) == 1)
        return true;
    ShowShellMessage(0, "Le programme compl\xE9mentaire '#' n'est pas install\xE9 : rien n'a \xE9t\xE9 fait.", {name});
    return false;
}

// Actions whose outcome is a survey named by the program in its parameter file; RunMergeTool reads
// that name back and opens it.
bool MergeOpensResult(int action)
{
    return action == 2 || action == 5 || action == 6 || action == 9 || action == 11 || action == 12;
}

// Actions after which the same survey is closed and read again from its files. Those in neither
// list, 0, 4 and 13, go the way of a missing result in RunMergeTool.
bool MergeOpensSame(int action) { return action == 1 || action == 3 || action == 8; }

// The main program's stages through the library; when the library carries
// them but could not start the main program, that is said rather than the
// survey coming back without a word.
void OpenMainProgramStages(const std::string& questionnaire, const std::string& stages, int stage,
                           std::string& slot, int workStage)
{
    if (Quorin2TalvekStages(questionnaire, stages, stage, MainWindow(), slot, workStage) == 0 &&
        IsCompanionEntryBound("Quorin2TalvekStages") != 0)
        ShowShellMessage(0,
                         "Le programme 'talvek' n'a pas pu \xEAtre lanc\xE9 sur l'enqu\xEAte (il est cherch\xE9 "
                         "\xE0 c\xF4t\xE9 de ce programme) : rien n'a \xE9t\xE9 fait.",
                         {});
}

// The library's call for the action; the path of an imported survey when it gives one.
std::string CallCompanionLibrary(int action, const std::string& questionnaire, int stage)
{
    // A copy the library can write to; what it leaves there is not read back. Only the import
    // actions return a path.
    std::string slot = questionnaire;
    switch (action)
    {
    case 1: OpenMainProgramStages(questionnaire, "", 0, slot, stage); break;
    case 2:
        // Action 2 depends on the stage the user came from: 0 asks for stage 1, 1 for the stages
        // "235", 2 for stage 4. From another stage nothing is called.
        if (stage == 0)
            OpenMainProgramStages(questionnaire, "", 1, slot, stage);
        else if (stage == 1)
        {
            if (Handlers().survey.hideSidePanel)
                Handlers().survey.hideSidePanel();
            OpenMainProgramStages(questionnaire, "235", 0, slot, stage);
        }
        else if (stage == 2)
            OpenMainProgramStages(questionnaire, "", 4, slot, stage);
        break;
    case 3:
    case 4: OpenMainProgramStages(questionnaire, "", 4, slot, stage); break;
    case 5:
    case 6: OpenMainProgramStages(questionnaire, "235", 0, slot, stage); break;
    case 7: OpenMainProgramStages(questionnaire, "", 1, slot, stage); break;
    case 8: OpenMainProgramStages(questionnaire, "12345", 0, slot, stage); break;
    // An empty answer makes RunCompanionAction reopen the former survey.
    case 9:
    case 11:
    case 12: return Quorin2TalvekImport();
    case 10: (void)Quorin2TalvekBasic(questionnaire, 0, 0); break;
    // The library gets the question number plus one: question 4 is passed as 5, and an unset hook
    // gives 1.
    case 102:
        (void)Quorin2TalvekBasic(questionnaire, 2, CompanionAsk<int>(Companions().editedFormulaQuestion, 0) + 1);
        break;
    case 104: (void)Quorin2TalvekBasic(questionnaire, 4, 0); break;
    default: break;
    }
    return "";
}

} // namespace

CompanionHooks& Companions()
{
    static CompanionHooks hooks;
    return hooks;
}

// Must succeed before RunLayoutProgram is called: it finds the program, writes the settings the
// program reads at its start, and saves the survey so that its files are up to date.
int PrepareLayoutProgram(int observation)
{
    std::string& program = KnownLayoutProgram();
    if (program.empty() && FindProgramFile(LayoutProgram, "exe", &program, true) != 1)
    {
        // A failed search must leave the kept path empty, or the next call would take it for a
        // found program and skip the search.
        program.clear();
        ShowShellMessage(0, "Le fichier 'QvnPrSc.exe' est absent. Recommencez l'installation.", {});
        return 0;
    }
    // The section name below is written as two literals because the f after \xE9 is a hexadecimal
    // digit and would be read as part of the escape.
    const std::string ini = BesideProgram(program, ".ini");
    (void)WriteProfileString("Pr\xE9" "f\xE9rences", "Fen\xEAtre", RectText(MainClientOnScreen(), " ").c_str(), ini);
    (void)WriteProfileString("Pr\xE9" "f\xE9rences", "Observation", std::to_string(observation).c_str(), ini);
    (void)WriteProfileString("Langue", "Charset",
                             std::to_string(CompanionAsk<int>(Companions().screenCharset, 0)).c_str(), ini);
    (void)CallIfSet(Handlers().survey.saveSurvey);
    return 1;
}

// Relies on PrepareLayoutProgram for the program's path. The survey is opened again even when the
// program could not be started, so a failure does not leave the user without it.
int RunLayoutProgram(const std::string& option)
{
    const std::string questionnaire = CompanionQuestionnaire();
    std::vector<std::string> arguments;
    if (!option.empty())
        arguments.push_back(option);
    arguments.push_back(questionnaire);
    (void)CloseSurveyIfAny();
    const int ran = RunAndWait(KnownLayoutProgram(), arguments);
    ReopenSurvey(questionnaire);
    return ran;
}

// Searches into a local string, so that asking does not fill the kept path.
bool IsLayoutProgramInstalled()
{
    std::string program;
    return !KnownLayoutProgram().empty() || FindProgramFile(LayoutProgram, "exe", &program, false) == 1;
}

// In these three a failed preparation gives 0 before the survey is closed, so it stays open as it
// was.
int LayoutQuestionnaire() { return PrepareLayoutProgram(-2) ? RunLayoutProgram("") : 0; }
int PrintQuestionnaire(int observation) { return PrepareLayoutProgram(observation) ? RunLayoutProgram("") : 0; }
int PrintObservations() { return PrepareLayoutProgram(0) ? RunLayoutProgram("-i") : 0; }

// Closes the active view but not the survey, so nothing has to be opened again afterwards.
// ListObservations writes the request file before calling this.
int RunListProgram()
{
    std::string program;
    if (!FindCompanionOrSay(ListProgram, &program))
        return 0;
    const std::string ini = BesideProgram(program, ".ini");
    const CompanionHooks& hooks = Companions();
    (void)WriteProfileString("presenter", "police", CompanionAsk<std::string>(hooks.listFontFace, "").c_str(), ini);
    (void)WriteProfileString("presenter", "taille_police", std::to_string(CompanionAsk<int>(hooks.listFontSize, 0)).c_str(),
                             ini);
    platform::Rect window{};
    if (MainWindow() != nullptr)
        platform::GetWindowRect(MainWindow(), &window);
    (void)WriteProfileString("application", "position_fenetre", RectText(window, " ; ").c_str(), ini);
    (void)CallIfSet(Handlers().survey.closeActiveView, false);
    return RunAndWait(program, {CompanionQuestionnaire()});
}

int ListObservations()
{
    const CompanionHooks& hooks = Companions();
    const std::string request = ListingRequestPath(CompanionQuestionnaire());
    // Must stand before the file is written, so that a user's file of the same name is set aside
    // first. Being a local object, it ends after the removal below, when the name is free again.
    const KeptFile kept(request);
    const std::vector<int> selection = CompanionAsk<std::vector<int>>(hooks.questionSelection, std::vector<int>{});
    // Without the isObservationSelected hook the function answers false for each observation.
    const std::string text = ListingRequestText(
        selection, CompanionAsk<bool>(hooks.profileActive, false), CompanionAsk<int>(hooks.observationCount, 0),
        [&hooks](int observation) { return hooks.isObservationSelected && hooks.isObservationSelected(observation); });
    {
        // The inner block closes the stream, so the whole text is on disk before the listing
        // program starts.
        std::ofstream out(NativePath(request), std::ios::binary | std::ios::trunc);
        out << text;
    }
    const int ran = RunListProgram();
    std::error_code ignored;
    std::filesystem::remove(NativePath(request), ignored);
    return ran;
}

// Passing no key erases a whole section. EXPORTER is treated apart: only two of its keys go, and
// its other settings last from one run to the next.
void ResetMergeParameters(const std::string& file)
{
    (void)WriteProfileString("DEMARRAGE", nullptr, nullptr, file);
    (void)WriteProfileString("DEMARRAGE", "Mode", "1", file);
    for (const char* section : {"RECODER", "IMPORTER", "REGROUPER", "DEDOUBLONNER", "TRIER", "RASSEMBLER", "COMPARER",
                                "FUSIONNER", "CONVERTIR", "OUVRIR"})
        (void)WriteProfileString(section, nullptr, nullptr, file);
    (void)WriteProfileString("EXPORTER", "Echantillon", nullptr, file);
    (void)WriteProfileString("EXPORTER", "ModeObservations", nullptr, file);
}

// The clearing comes after the refresh, since a newly copied file would bring back whatever
// request the installed one holds.
std::string PrepareMergeParameters(const std::string& installedProgram)
{
    const std::string file = RefreshUserCopy(BesideProgram(installedProgram, ".ini"), "qvnmerge.ini");
    ResetMergeParameters(file);
    return file;
}

// The survey stays open while the program works and is closed only once there is a file to open in
// its place. 0 means that the program was not found; once it is found the answer is 1, whatever
// the run left.
int RunMergeTool(int number, int action, bool macro)
{
    std::string program;
    if (!FindCompanionOrSay(MergeProgram, &program))
        return 0;
    const CompanionHooks& hooks = Companions();
    // Marked before the save below, because a view's changes may not have reached the survey's
    // files yet.
    if (CompanionAsk<bool>(hooks.isOffHomeView, false) && hooks.markSurveyModified)
        hooks.markSurveyModified();
    if (CompanionSurveyOpen())
        (void)CallIfSet(Handlers().survey.saveSurvey);
    const std::string file = PrepareMergeParameters(program);
    const std::string questionnaire = CompanionQuestionnaire();
    (void)WriteProfileString("DEMARRAGE", "Enqu\xEAteSource", questionnaire.c_str(), file);
    (void)WriteProfileString("DEMARRAGE", "R\xE9pertoire", CurrentSettings().currentFolder.c_str(), file);
    // Written before WriteMergeAction, which for action 0 puts 2 in the same key.
    if (macro)
        (void)WriteProfileString("DEMARRAGE", "Macro", "26", file);
    WriteMergeAction(file, number, action);
    if (IsKeyDown(platform::VK_SHIFT) && hooks.editParameterFile)
        hooks.editParameterFile(file);
    (void)RunAndWait(program, {});
    // Read only after the program has ended. The section was erased before the start, so a name
    // found here belongs to this run.
    std::string reopen;
    if (MergeOpensSame(action))
        reopen = questionnaire;
    else if (MergeOpensResult(action))
        reopen = ReadProfileString("DEMARRAGE", "Enqu\xEAteR\xE9sultat", "", file);
    (void)WriteProfileString("DEMARRAGE", "action", "", file);
    if (!reopen.empty() && FileExists(reopen))
    {
        (void)CloseSurveyIfAny();
        ReopenSurvey(reopen);
        return 1;
    }
    // No result, or one that does not exist: the former survey is opened again.
    ReopenSurvey(questionnaire);
    return 1;
}

// With leaveSurvey the survey is neither saved before nor opened again after, which leaves both to
// the caller.
int RunMergeProgram(const std::vector<std::string>& arguments, bool leaveSurvey)
{
    std::string program;
    if (!FindCompanionOrSay(MergeProgram, &program))
        return 0;
    const std::string questionnaire = CompanionQuestionnaire();
    if (!leaveSurvey)
        (void)CallIfSet(Handlers().survey.saveSurvey);
    const int ran = RunAndWait(program, arguments);
    if (!leaveSurvey)
        ReopenSurvey(questionnaire);
    return ran;
}

// The survey itself stays open during the run; only its active view is closed.
int RunPublishProgram()
{
    std::string program;
    if (!FindCompanionOrSay(PublishProgram, &program))
        return 0;
    (void)CallIfSet(Handlers().survey.closeActiveView, false);
    return RunAndWait(program, {CompanionQuestionnaire()});
}

bool IsOffHomeView()
{
    const SurveyOperations& survey = Handlers().survey;
    const int stage = WorkStage();
    if (stage < 0 || !survey.getActiveView || survey.getActiveView() == nullptr)
        return false;
    // The questionnaire view comes first among the views: while open it is the one active.
    const std::function<bool()>& questionnaireView = DisplayServices().questionnaireViewOpen;
    return !(stage == 0 && questionnaireView && questionnaireView());
}

bool& SkipPasswordCheck()
{
    static bool skip = false;
    return skip;
}

// The order matters: save, close the view, close the survey, call the library, reopen, return to
// the stage. 0 is given before anything is closed when an open survey has no file even after the
// save.
int RunCompanionAction(int action)
{
    // Read before the closing, because the reopened survey may come up in another stage; the last
    // step switches back to this one.
    const int stage = WorkStage();
    const CompanionHooks& hooks = Companions();
    if (CompanionAsk<bool>(hooks.isOffHomeView, false) && hooks.markSurveyModified)
        hooks.markSurveyModified();
    if (CompanionSurveyOpen())
    {
        // A survey without a file is saved even when unmodified, since the library is given a path
        // and not the document.
        if (CompanionAsk<bool>(hooks.isSurveyModified, false) || !FileExists(CompanionQuestionnaire()))
            (void)CallIfSet(Handlers().survey.saveSurvey);
        if (!FileExists(CompanionQuestionnaire()))
            return 0; // a survey that cannot be saved to a file stays open
    }
    (void)CallIfSet(Handlers().survey.closeActiveView, false);
    const std::string questionnaire = CompanionQuestionnaire();
    PublishLanguages();
    (void)CloseSurveyIfAny();
    // Raised for the library call alone, a time when the survey is closed.
    MainState().companionActionRunning = true;
    const std::string imported = CallCompanionLibrary(action, questionnaire, stage);
    MainState().companionActionRunning = false;
    // Kept true just for the reopening and lowered at once, so that a later opening asks for the
    // password as usual.
    SkipPasswordCheck() = true;
    ReopenSurvey(imported.empty() ? questionnaire : imported);
    SkipPasswordCheck() = false;
    SwitchStage(WorkStage(), stage);
    return 1;
}

} // namespace quorin
