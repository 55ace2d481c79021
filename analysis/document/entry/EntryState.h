#pragma once

#include "analysis/document/entry/EntrySlots.h"

#include <map>
#include <string>
#include <vector>

// The state of the data-entry window while it is open, shared by its
// validation, keyboard, routing and command steps.
namespace quorin
{

struct SurveyDocument;

// Entry error numbers (screen texts 112 + number).
enum EntryError : int
{
    EntryNoError = 0,
    EntryBadCategory = 1,
    EntryRepeatedCategory = 2,
    EntryTooSmall = 3,
    EntryTooLarge = 4,
    EntryMandatory = 5,
    EntryBadCode = 7,
    EntryBadDate = 8,
    EntryGapInRanks = 11,
    EntryTooManyChecked = 13,
    EntryBadNumber = 14,
    EntryDateTooOld = 15,
    EntryDateTooRecent = 16,
};

// Edit controls of a page.
inline constexpr int RankFieldId = 5000;
inline constexpr int NumberFieldId = 5050;
inline constexpr int TextFieldId = 5500;

struct EntryState
{
    EntrySlots entry;
    bool modifyMode = false;
    int currentObservation = 0;
    int currentQuestion = 0;
    bool observationChanged = false;
    bool observationDone = false;
    bool saveWhenDone = false;
    bool endEntry = false;
    bool switchToFastEntry = false;
    bool openDataTableAfter = false;
    std::string typedDigits;
    int batteryRow = 0;
    int error = EntryNoError;
    // Set by a deletion: the next validation passes without checking.
    bool passNextValidation = false;
    bool textChanged = false;
    // The text of every edit control of the page, by id.
    std::map<int, std::string> fields;
    bool specifyFieldShown = false;
    // The message line (control 4).
    bool messageShown = false;
    std::string message;
    double startTime = 0;
    double endTime = 0;
};

// The text of an entry error.
std::string EntryErrorText(int number);

// Questions and pages.
bool IsQuestionMandatory(const SurveyDocument& doc, int q);
bool HasSpecifyText(const SurveyDocument& doc, int q);
// The questionnaire part q belongs to (-1 none).
int QuestionPart(const SurveyDocument& doc, int q);
// The group of q (-1 none) and its code: family x 1000 + group index.
int QuestionGroup(const SurveyDocument& doc, int q);
int QuestionGroupCode(const SurveyDocument& doc, int q);
int FirstQuestionOfPage(const SurveyDocument& doc, int q);
int LastQuestionOfPage(const SurveyDocument& doc, int q);
// The questions the page starting at q covers.
std::vector<int> PageQuestions(const SurveyDocument& doc, int q);

// Moves the fields and boxes of the page into the slots; 1 valid, 0 with
// state.error set.
int ValidateCurrentEntry(SurveyDocument& doc, EntryState& state);
// 0, 3 or 4 (the bounds of a numeric or date question).
int CheckNumericBound(const SurveyDocument& doc, double value, int q);
// A bound is set when it is not 32767 (and, for dates, not 0).
bool IsBoundSet(double bound, bool date = false);

} // namespace quorin
