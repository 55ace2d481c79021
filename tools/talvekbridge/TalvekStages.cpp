/*
 * Finds the main program near the calling program, starts it on a survey's study and blocks until
 * it ends. The questionnaire and the program are both checked before the start, so each failure
 * gets its own outcome and text. The argument vector is built from the request, and a file beside
 * the survey decides whether the study or the survey itself is opened.
 */
#include "tools/talvekbridge/TalvekStages.h"

#include "platform/sys/Process.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace talvekbridge
{

namespace
{

bool IsRegularFile(const std::string& path)
{
    struct stat info{};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The regular file test is needed because a folder usually passes the X_OK check as well.
bool IsProgramFile(const std::string& path) { return IsRegularFile(path) && ::access(path.c_str(), X_OK) == 0; }

} // namespace

std::vector<std::string> MainProgramCandidates(const std::string& programFolder)
{
    std::filesystem::path folder(programFolder.empty() ? std::string(".") : programFolder);
    // For /opt/app/ the path has no file name, and parent_path only drops the slash. Without this
    // step the second candidate would be /opt/app/talvek/talvek instead of /opt/talvek/talvek.
    if (!folder.has_filename()) // given with a trailing slash
        folder = folder.parent_path();
    return {(folder / MainProgramName).string(), (folder.parent_path() / MainProgramName / MainProgramName).string()};
}

std::string FindMainProgram(const std::string& programFolder)
{
    for (const std::string& candidate : MainProgramCandidates(programFolder))
        if (IsProgramFile(candidate))
            return candidate;
    return {};
}

std::string StudyToOpen(const std::string& questionnaire)
{
    // For /data/a.que this looks for /data/a.hyp.
    const std::string study = std::filesystem::path(questionnaire).replace_extension(".hyp").string();
    return IsRegularFile(study) ? study : questionnaire;
}

std::vector<std::string> StageArguments(const std::string& program, const StagesRequest& request)
{
    // Digits "235", stage 2 and language "fr" add -stades235, -stade2 and -langfr after the two
    // paths. A stage of 0 or below adds nothing.
    std::vector<std::string> arguments{program, StudyToOpen(request.questionnaire)};
    if (!request.stageDigits.empty())
        arguments.push_back("-stades" + request.stageDigits);
    if (request.stage > 0)
        arguments.push_back("-stade" + std::to_string(request.stage));
    if (!request.language.empty())
        arguments.push_back("-lang" + request.language);
    return arguments;
}

StagesOutcome RunMainProgramStages(const std::string& programFolder, const StagesRequest& request,
                                   std::string* message)
{
    std::string said;
    // Stays Ended unless a branch below replaces it, so a program that ran and returned a non-zero
    // status still counts as ended, with the status in the text.
    StagesOutcome outcome = StagesOutcome::Ended;
    const std::string program = FindMainProgram(programFolder);
    if (!IsRegularFile(request.questionnaire))
    {
        outcome = StagesOutcome::NoSurvey;
        said = "no questionnaire file '" + request.questionnaire + "'";
    }
    else if (program.empty())
    {
        outcome = StagesOutcome::NoProgram;
        said = "the program '" + std::string(MainProgramName) + "' is not installed (looked for as";
        for (const std::string& candidate : MainProgramCandidates(programFolder))
            said += " " + candidate;
        said += ")";
    }
    else
    {
        std::string error;
        // An absolute path: no PATH search picks another program of that name.
        platform::ProcessOptions options;
        options.searchPath = false;
        const int process = platform::StartProcess(StageArguments(program, request), options, &error);
        // Only a negative value means the start failed; any other is the process to wait for.
        if (process < 0)
        {
            outcome = StagesOutcome::NotStarted;
            said = error.empty() ? program + " could not be started" : error;
        }
        else if (const int status = platform::WaitProcess(process); status != 0)
            said = program + " ended with status " + std::to_string(status);
    }
    if (message != nullptr)
        *message = said;
    return outcome;
}

} // namespace talvekbridge
