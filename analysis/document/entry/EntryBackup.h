#pragma once

#include <string>

// The backup copy made after observations were added in data entry: the
// questionnaire, answers and open-answers files copied into the backup folder.
namespace quorin
{

struct SurveyDocument;

// The folder the setting names; a relative one lies in the user's settings folder.
std::string ResolveBackupFolder(const std::string& setting);

// Copies the survey's files into the folder (created when missing). Nothing
// is copied when the folder cannot be created, is the survey's own folder,
// or lacks the room the files need. 1 when the copies were made.
int BackUpSurveyFiles(const SurveyDocument& doc, const std::string& folderSetting);

} // namespace quorin
