#pragma once

#include <string>

// The study file of the main program follows a change of the questionnaire's
// language: its "Texte<code>" keys are renamed.
namespace quorin
{

enum class StudyRenameResult
{
    Renamed,  // written (also when no key was found: nothing to write)
    NoStudy,  // no study file beside the survey
    Locked,   // the main program holds the study: left alone
    Failed,   // the study could not be read or written
};

// In the text, every whole token "Texte" + oldCode (the code compared
// ignoring case, "Texte" exactly, no word character on either side) becomes
// "Texte" + newCode in lower case; the number replaced.
int RenameLanguageKeys(std::string& text, const std::string& oldCode, const std::string& newCode);
// The study file of the survey (its name with ".hyp"), through a temporary
// file and a rename; left alone while the lock file counts a user besides
// ours (ownUsers: 1 when this program counted itself in it).
StudyRenameResult RenameStudyLanguage(const std::string& surveyFile, const std::string& oldCode,
                                      const std::string& newCode, int ownUsers);

} // namespace quorin
