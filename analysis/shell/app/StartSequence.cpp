/*
 * Turns the command line into a start request and keeps a block of display state from one run to
 * the next. ProcessCommandLine strips the known options, resolves the rest to a file and records
 * both in the request shared through Start; RunTelephoneRequests reads its flags, so it has to
 * come later. SaveWorkState and LoadWorkState exchange DisplayProfileBlock with a stamped file,
 * and both do nothing when the user's setting says not to keep options.
 */
#include "analysis/shell/app/StartSequence.h"

#include "analysis/shell/app/CommonCommands.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "core/io/DurableFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

namespace quorin
{

namespace
{

// An entry with a flag sets that member of the request; one with a null flag sets the requested
// stage instead.
struct CommandOption
{
    const char* text;
    int stage;
    bool StartRequest::*flag;
};

// In this order, so that " -stade10" and " -stade11" are taken before " -stade2" and " -stade3".
const CommandOption Options[] = {
    {" -stade10", 10, nullptr},
    {" -stade11", 11, nullptr},
    {" -stade2", 20, nullptr},
    {" -stade3", 30, nullptr},
    {" -importcati", 0, &StartRequest::importAnswers},
    {" -supprimecati", 0, &StartRequest::deleteObservations},
    {" -exportcati", 0, &StartRequest::exportAnswers},
};

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string LowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    // tolower is undefined for negative values, which a plain char can hold for accented letters,
    // hence the cast to unsigned char.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool IsFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A missing key reads as "1", so options are kept unless the setting says otherwise.
bool KeepOptions() { return ReadIniString("OPTIONS", "CONSERVER LES OPTIONS", "1", QuorinIni()) == "1"; }

} // namespace

void RunTelephoneRequests()
{
    const StartRequest& start = Start();
    const StageHooks& stages = StageServices();
    if (!stages.hasQuestionnairePath || !stages.hasQuestionnairePath())
        return;
    // The order is fixed whatever the command line's was: import, then deletion, then export.
    const std::pair<bool, int> requests[] = {
        {start.importAnswers, 50}, {start.deleteObservations, 46}, {start.exportAnswers, 4}};
    for (const auto& [asked, command] : requests)
    {
        if (!asked)
            continue;
        // The entry stage is asked for before each command, in case the previous one left another
        // stage active.
        SwitchStage(WorkStage(), static_cast<int>(Stage::Entry));
        // The import goes through its own hook when one is installed, and otherwise through the
        // stage's dispatch like the others.
        if (command == 50 && TelephoneAnswersImport())
            (void)TelephoneAnswersImport()();
        else
            (void)DispatchStageCommand(command);
    }
}

std::function<int()>& TelephoneAnswersImport()
{
    static std::function<int()> import;
    return import;
}

StartRequest& Start()
{
    static StartRequest request;
    return request;
}

void ProcessCommandLine(const std::string& commandLine)
{
    StartRequest& start = Start();
    std::string rest = commandLine;
    // The table's order decides, not the command line's: with both " -stade10" and " -stade3"
    // present, the requested stage ends as 30.
    for (const CommandOption& option : Options)
    {
        const std::size_t found = rest.find(option.text);
        if (found == std::string::npos)
            continue;
        rest.erase(found, std::char_traits<char>::length(option.text));
        if (option.flag != nullptr)
            start.*option.flag = true;
        else
            start.requestedStage = option.stage;
    }
    rest = Trim(rest);
    std::string name = rest;
    if (const std::size_t open = rest.find('"'); open != std::string::npos)
    {
        const std::size_t close = rest.find('"', open + 1);
        // For "my survey.que" in quotes, open is 0 and close is 14, giving the 13 characters
        // between them. Without a closing quote the name runs to the end.
        name = rest.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    std::filesystem::path path(name);
    // Options found above stay recorded even when no file is named.
    if (name.empty() || !IsFile(path))
        return;
    if (name.find('~') != std::string::npos)
    {
        std::error_code error;
        // On failure canonical returns an empty path, whose extension matches neither list below,
        // so no file is requested.
        path = std::filesystem::canonical(path, error);
    }
    const std::string extension = LowerExtension(path);
    if (extension == ".hyp" || extension == ".que" || extension == ".rep" || extension == ".ouv")
    {
        // Each of these extensions leads to the questionnaire beside the file: study.rep opens
        // study.que if that exists, and otherwise the request is left as it was.
        std::filesystem::path questionnaire = path;
        questionnaire.replace_extension(".que");
        if (IsFile(questionnaire))
        {
            start.surveyFileName = questionnaire.string();
            start.startAction = StartOpenSurvey;
        }
    }
    else if (extension == ".txt" || extension == ".dat")
    {
        start.externalDataFile = path.string();
        start.startAction = StartImportData;
    }
}

WorkStateBlock& DisplayProfileBlock()
{
    static WorkStateBlock block{};
    return block;
}

std::string WorkStatePath() { return Paths().appDataFolder + "/quorin.tra"; }

void SaveWorkState()
{
    if (!KeepOptions())
        return;
    // The stamp is stored low byte first, so 0x01020304 would be written as 04 03 02 01 whatever
    // the machine's byte order. LoadWorkState rebuilds it the same way.
    const std::uint8_t stamp[4] = {WorkStateStamp & 0xFF, (WorkStateStamp >> 8) & 0xFF, (WorkStateStamp >> 16) & 0xFF,
                                   (WorkStateStamp >> 24) & 0xFF};
    std::string bytes(reinterpret_cast<const char*>(stamp), sizeof stamp);
    bytes.append(reinterpret_cast<const char*>(DisplayProfileBlock().data()), WorkStateBlockSize);
    (void)WriteNativeFileDurably(WorkStatePath(), bytes.data(), bytes.size());
}

int LoadWorkState()
{
    if (!KeepOptions())
        return 0;
    const std::string path = WorkStatePath();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    std::uint8_t stamp[4] = {};
    // Reading goes into a local block, so a short or foreign file never leaves DisplayProfileBlock
    // half filled.
    WorkStateBlock block{};
    // The size must match exactly, which rejects longer files as well as cut ones before anything
    // is read.
    const bool ok = !error && size == 4 + WorkStateBlockSize &&
                    in.read(reinterpret_cast<char*>(stamp), sizeof stamp) &&
                    (stamp[0] | stamp[1] << 8 | stamp[2] << 16 | static_cast<std::uint32_t>(stamp[3]) << 24) ==
                        WorkStateStamp &&
                    in.read(reinterpret_cast<char*>(block.data()), WorkStateBlockSize);
    in.close();
    if (!ok)
    {
        // A rejected file is removed, so the next start does not meet it again.
        DeleteWorkState();
        return 0;
    }
    DisplayProfileBlock() = block;
    return 1;
}

void DeleteWorkState()
{
    std::error_code error;
    // A file that is already gone is not an error, and other failures are ignored instead of
    // thrown.
    std::filesystem::remove(WorkStatePath(), error);
}

} // namespace quorin
