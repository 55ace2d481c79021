#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

// Jobs written for particular customers and for the program's own staff,
// behind the hidden specific-functions command: a quick-survey template's
// attributes, the choice of items per observation, the listing of the
// program's files, and a list of merge macros run over a copy of a fixed
// study file.
namespace quorin
{

struct SurveyDocument;

// What each customer's jobs are called, in one place.
struct CustomerJobNames
{
    const char* templateKeyword = "velmo";         // [QUORIN] Fonction of the template preparation
    const char* repeatedMacroKeyword = "Seminars"; // of the repeated-macro job
    const char* customerCodeUpper = "VELMO";       // looked for in the question labels
    const char* customerCodeLower = "velmo";
    const char* studyFile = "seminars.hyp";        // the fixed study file of the macro job
    const char* studyCopy = "tmp.hyp";
};
inline constexpr CustomerJobNames CustomerJobs{};

inline constexpr const char* TemplatePreparationTemplate = "IDD_001_PREPMODELE";
inline constexpr int TemplateAttributeList = 3;
inline constexpr int TemplateAdjustButton = 4;

// The question attributes of a quick-survey template, by their listing's columns.
inline constexpr int TemplateLabelBit = 0x200;    // LIB
inline constexpr int TemplateCategoriesBit = 0x400; // MOD
inline constexpr int TemplateVariableBit = 0x800; // VAR
inline constexpr int TemplateRemoveBit = 0x1000;  // SUP
inline constexpr int TemplateDefaultBit = 0x2000; // SDEF
inline constexpr int TemplateOptionalBit = 0x4000; // MOP

// The listing: a header line, then per question "x" or "-" for LIB, MOD,
// VAR, SUP, SDEF, MOP and its name, tab-separated, each line ended by CR LF.
std::string BuildTemplateAttributeText(const SurveyDocument& doc);
// In memory: false (and nothing changed) when no question label holds the
// customer's code.
bool AdjustTemplateAttributes(SurveyDocument& doc);
// The dialog; the adjustment saves the survey and refreshes the list.
int RunTemplatePreparation(SurveyDocument& doc);
// The jobs change the questions: the questionnaire view that lists them closes first.
void CloseQuestionnaireListing();

// Item selection over fixed question positions (from 1): item k's input at
// 17 + k, its output at 52 + k, the number chosen at 87.
inline constexpr int SelectionItemCount = 35;
inline constexpr int SelectionQuestionsNeeded = 87;
using SelectionDraw = std::function<int(int low, int high)>; // both ends included
// 0 to 34 in order, then 100 swaps of two drawn positions.
void ShuffleItemOrder(std::array<int, SelectionItemCount>& order, const SelectionDraw& draw);
// 1 when the outputs were written; 0 when the survey does not have the
// layout (fewer than 87 questions, or a non-numeric one at 17 to 87: the
// message says so) or the answers could not be rewritten.
int RunItemSelectionJob(SurveyDocument& doc, const SelectionDraw& draw = {});

// Whether a file name belongs in the listing: never "debug" names nor ".db",
// ".log", ".ilk"; the settings and survey files only when all are asked.
bool IsListedFile(const std::string& name, bool includeAll);
// "date\tpath\r\n" lines of the folder and its sub-folders (links not
// followed), newest first, the paths relative to the folder.
std::string BuildProgramFilesListing(const std::string& folder, bool includeAll);
// Asks whether to skip the settings and survey files, then shows the listing.
int ListProgramFiles();

// The [QUORIN] "message" asked, the survey closed, the fixed study file kept
// aside while the "macro1", "macro2" ... files run through the merge
// program, then put back. Nothing happens without the merge program.
int RunRepeatedMacroJob(SurveyDocument& doc);

// The per-language job: for each language the questionnaire holds, and for
// each other-script language with its "<questionnaire><code>.txt" beside it,
// a copy "serveur/etudes/modeles/<name>_<code>/<name>_<code>.que" under the
// questionnaire's folder, then each copy reduced to that one language and
// prepared as a quick-survey template. The survey open at the start is
// opened again.
inline constexpr int MaximumLanguageTemplates = 100;
struct LanguageTemplateCopy
{
    std::string path; // the copied questionnaire
    std::string code; // the language the copy keeps
};
// The folders and copies (existing ones replaced), in order.
std::vector<LanguageTemplateCopy> MakeLanguageTemplateCopies(const SurveyDocument& doc);
// Opened (the current texts switched to the copy's language when it is a
// translation), every translation dropped, the attributes adjusted and saved;
// false when the copy has no version in its language (left as copied).
bool PrepareLanguageTemplateCopy(SurveyDocument& doc, const LanguageTemplateCopy& copy);
int PrepareLanguageTemplates(SurveyDocument& doc);

// The job a specifique.ini keyword names; false when none.
bool RunCustomerJob(SurveyDocument& doc, const std::string& keyword);
// Fills the specific-functions command's hooks with these jobs.
void InstallCustomerJobs();

} // namespace quorin
