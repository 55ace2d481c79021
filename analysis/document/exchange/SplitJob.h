#pragma once

#include <array>
#include <string>

// The customer's split job behind the specific-functions command: the open
// survey copied into the job folder, recoded by two merge macros, then split
// into one survey per category of a question; the program ends after it.
namespace quorin
{

struct SurveyDocument;

// The job's fixed names, in one place (as the other customer jobs' are).
struct SplitJobNames
{
    const char* keyword = "Decoupage";    // [QUORIN] Fonction of specifique.ini
    const char* jobFolder = "decoupage";  // under the questionnaire folder
    const char* jobSurvey = "principale"; // the copy the job works on
    std::array<const char*, 2> macros{"decoupage1.txt", "decoupage2.txt"};
    std::array<const char*, 2> workFiles{"decoupage_travail1.txt", "decoupage_travail2.txt"};
};
inline constexpr SplitJobNames SplitJob{};

// What specifique.ini names for the job (read by ReadSplitJobSettings).
struct SplitJobSettings
{
    std::array<std::string, 3> surveys; // mit, selbst, vor: paths found
    int question = -1;                  // the splitting question (from 0)
    int recalculate = 1;                // param1
};

// 0, or the first failing check: 1 to 3 a named survey missing (as
// "<folder>/<name>.que" or "<folder>/<name>/<name>.que"), 4 and 5 a job macro
// missing from the questionnaire folder, 6 no question of the given name.
int ReadSplitJobSettings(const SurveyDocument& doc, SplitJobSettings* settings);

// A survey copy loaded as a document of its own: questionnaire, answers
// and open texts, the open survey left alone. False when it could not be read.
bool LoadSplitCopy(SurveyDocument& copy, const std::string& questionnaire);

// A category label as a folder name: each of < > ! : * ? / \ becomes '_'.
std::string SplitFolderLabel(const std::string& label);
// Mode 0: the survey's four files copied as "<folder>/<name>-<label>/<name>-<label>.*"
// and, in the copy, every observation whose answer to the question is not the
// category removed; the open survey is left as it was. The observations
// kept, or -1 when the copy could not be made.
int SplitSurveyByCategory(SurveyDocument& doc, int question, int category, int mode);

// Every question from position kept + 1 on deleted and the deletion
// committed to the answer files (the variables the job's macros added);
// true when nothing was to be deleted or the deletion was committed.
[[nodiscard]] bool DeleteQuestionsFrom(SurveyDocument& doc, int kept);

// The whole job; 1 when it ran (and the program is ending), 0 when a check
// stopped it before any file was written (its message shown).
int RunSplitJob(SurveyDocument& doc);

} // namespace quorin
