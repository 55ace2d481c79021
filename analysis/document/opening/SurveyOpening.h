#pragma once

#include <string>

class QuestionnaireDescription;

// The doors of the open survey: loading and saving its questionnaire,
// opening, copying under another name and closing. The program's commands
// call these; dialogs come through SurveyOpeningServices and
// SurveyPasswordDialogs, the user's questions through DocumentPrompts.
namespace quorin
{

struct SurveyDocument;
struct DescriptionLayout;

// Opening modes.
inline constexpr int OpenAsking = 1;    // the open dialog asks for the file
inline constexpr int OpenNamed = 0;     // surveyFileName, set by the caller
inline constexpr int OpenKeepStage = 2; // as 0, without restoring the saved stage

// SaveSurveyAs copy flags.
inline constexpr int CopyQuestionnaire = 1; // with the v50, hyp and tc companions
inline constexpr int CopyAnswers = 2;       // rep and ouv
inline constexpr int CopyStudyDocuments = 4;

// 1 loaded, 0 not (the reason was shown, or the password was refused).
int LoadSurvey(SurveyDocument& doc, const std::string& path);
// The same for a survey read beside the open one (a panel, a split's copy):
// under its lock, taken first (held until UnlockSurvey), so that what a save
// cut short left is settled, and the files read, while no other program
// writes them. A survey a live program holds is read as it stands, with
// nothing settled (that program's to do). Never asks.
int LoadSurveyLocked(SurveyDocument& doc, const std::string& path);
// 1, or 0 when closing the open survey was refused.
int DescriptionToSurvey(SurveyDocument& doc, QuestionnaireDescription& description, const DescriptionLayout& layout);
// The description's question table points at the survey's records.
void SurveyToDescription(SurveyDocument& doc, QuestionnaireDescription& description);
// 1 saved, 0 not (no name chosen, or the file could not be written).
int SaveSurvey(SurveyDocument& doc);
// The analysis history and the programmed cross tables written into the
// survey's file on disk, every other byte of it kept: the questions, their
// identifiers and the file's version stay as they are, the study file is not
// touched; the survey's other changes stay to save. 1 written; 0 when the
// survey has no file yet, not a keyed one, or it could not be written.
int SaveSurveyHistory(SurveyDocument& doc);
// A new survey's file: a name without extension becomes a folder holding
// "<name>.que". False when cancelled.
bool ChooseSurveyFileName(SurveyDocument& doc);
void AssignIdentifiers(SurveyDocument& doc);
void RenameVariablesInStudy(SurveyDocument& doc);
bool FindStudyFile(const SurveyDocument& doc, std::string& path);
std::string ReadStudyValue(const SurveyDocument& doc, const char* key, const char* tag);
// Whether the study has a published page beside the survey (the page's path
// in the document then); computed once per open survey.
int HasStudyPublication(SurveyDocument& doc);
// A key of section "quorin" of the survey's settings file (its name with the
// extension ".v50"); empty when the file or the key is missing.
std::string ReadSurveySetting(const SurveyDocument& doc, const char* key);
// A stage asked for from outside (the command line, the companion bridge):
// 10, 11, 20 or 30 replaces the survey's saved stage at the next opening, once.
void RequestOpeningStage(int stage);

void OpenSurvey(SurveyDocument& doc, int mode);
// Lines of a text file as questions (two fields: text, three or more: closed).
void TextToQuestionnaire(SurveyDocument& doc, const std::string& path);
// 1 done, 0 not.
int SaveSurveyAs(SurveyDocument& doc, int kind, bool reopen, int flags, bool asFolder);
int SaveCurrentStratum(SurveyDocument& doc);
// 1 closed, 0 refused.
int CloseSurvey(SurveyDocument& doc);

// The target name of the next SaveSurveyAs (ProposedSurveyName), and whether
// the save dialog asks even then.
std::string& ProposedSurveyName();
bool& AskForName();
// The questionnaire path of the last copy SaveSurveyAs made.
std::string& LastSavedCopy();

} // namespace quorin
