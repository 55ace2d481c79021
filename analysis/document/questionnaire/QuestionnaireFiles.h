#pragma once

#include <string>
#include <vector>

class QuestionnaireDescription;

// The two families of questionnaire file (the keyed description of versions
// 3000 to 5999, the older text form below), the version a questionnaire needs
// and the one written, and the completion of a description just read.
namespace quorin
{

enum SurveyFileError : int
{
    SurveyFileRead = 0,
    SurveyFileNotQuestionnaire = 1,
    SurveyFileTooNew = 2,
    SurveyFileMissing = 3,
    SurveyFileAccessDenied = 5,
    SurveyFileUnreadable = 30,
};

// What a read description tells beyond its records.
struct DescriptionLayout
{
    int recordSize = 16;
    int textQuestionCount = 0;
    std::string answersPath;     // empty when the file is absent
    std::string openAnswersPath; // empty when the file is absent
    // The file was written in the other byte order (a version below 1000).
    bool byteSwapped = false;
    // The date mask kind or code format kind of each question.
    std::vector<int> formatKinds;
};

// The save flags that a conversion for an older program sets.
struct OlderSaveFlags
{
    bool firstOlderForm = false;  // the older text form, version 2000
    bool secondOlderForm = false; // the older text form, version 1010
    bool generation3000 = false;
    bool generation4000 = false;
};

// 0 refused, else 1000 or 2000; a number below 1000 sets byteSwapped.
int CheckOlderVersion(int number, bool& byteSwapped);

// Reads the description's file (filePath). quick 1 leaves it uncompleted.
[[nodiscard]] int ReadSurveyFile(QuestionnaireDescription& description, int quick, DescriptionLayout& layout);

// The lowest generation (1000 to 5000) able to hold the questionnaire; needs
// receives each question's own requirement (0 when none applies).
int RequiredVersion(const QuestionnaireDescription& description, std::vector<int>* needs = nullptr);

// The version WriteSurveyFile writes the description with.
int SurveyFileVersion(const QuestionnaireDescription& description, const OlderSaveFlags& flags, int programVersion);
// Writes the description's file: the older text form when a flag asks for
// it, else the keyed form with the version of the rules. Gives the version
// written and sets it in the description; 0 when the file was not written.
[[nodiscard]] int WriteSurveyFile(QuestionnaireDescription& description, const OlderSaveFlags& flags,
                                  int programVersion);

// 3 (single precision) when [QUORIN] VersionEnquete reads 4000, else 4.
int GetDefaultNumericFormat();

// Record layout, answers files and observation count of a description just read.
void CompleteDescription(QuestionnaireDescription& description, DescriptionLayout& layout);

// The title (the file name when empty) and two more header texts of a
// questionnaire file, without opening the survey; "???" each on failure.
int ReadSurveySummary(const std::string& path, std::string& title, std::string& second, std::string& third);

// The message of a read error, or null for errors that show nothing.
const char* SurveyFileErrorText(int error);

} // namespace quorin
