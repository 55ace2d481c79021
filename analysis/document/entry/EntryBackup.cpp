/*
 * Copies the survey's existing files into the backup folder. BackUpSurveyFiles resolves the
 * folder, creates it if needed, and copies only after the checks on folder and disk space have
 * passed.
 */
#include "analysis/document/entry/EntryBackup.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/util/FileUtilities.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace quorin
{

namespace
{

namespace fs = std::filesystem;

std::vector<std::string> BackupSourceFiles(const SurveyDocument& doc)
{
    std::vector<std::string> files;
    // A file with no name or a negative length is left out, so a survey without open answers can
    // still be backed up.
    for (const std::string* path : {&doc.surveyFileName, &doc.answersFileName, &doc.openAnswersFileName})
        if (!path->empty() && GetFileLength(*path) >= 0)
            files.push_back(*path);
    return files;
}

bool BackupIsSurveyFolder(const fs::path& folder, const std::string& surveyFile)
{
    std::error_code error;
    const fs::path own = fs::path(NativePath(surveyFile)).parent_path();
    // Compares the folders themselves rather than their spelling. A survey name without a folder
    // means the current one, and a failed comparison counts as different.
    return fs::equivalent(folder, own.empty() ? fs::path(".") : own, error);
}

} // namespace

std::string ResolveBackupFolder(const std::string& setting)
{
    if (setting.empty())
        return {};
    fs::path folder(NativePath(setting));
    if (folder.is_relative() && !Paths().appDataFolder.empty())
        folder = fs::path(Paths().appDataFolder) / folder;
    return folder.string();
}

int BackUpSurveyFiles(const SurveyDocument& doc, const std::string& folderSetting)
{
    const std::string resolved = ResolveBackupFolder(folderSetting);
    if (resolved.empty() || doc.surveyFileName.empty())
        return 0;
    const fs::path folder(resolved);
    std::error_code error;
    fs::create_directories(folder, error);
    // The test is on the folder, not on the result of create_directories, which is also false when
    // the folder already exists.
    if (!fs::is_directory(folder, error) || BackupIsSurveyFolder(folder, doc.surveyFileName))
        return 0;
    const std::vector<std::string> files = BackupSourceFiles(doc);
    long long needed = 0;
    for (const std::string& file : files)
        needed += GetFileLength(file);
    if (GetFreeDiskSpace(folder.string()) < needed)
        return 0;
    // One failed copy turns the result to 0 for good, but the remaining files are still tried.
    int copied = 1;
    for (const std::string& file : files)
    {
        const fs::path target = folder / fs::path(NativePath(file)).filename();
        copied &= CopyFileOver(target.string(), file);
    }
    return copied;
}

} // namespace quorin
