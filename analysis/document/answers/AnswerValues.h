#pragma once

#include <string>

// Readings of one question's answer in an answer record of the open survey:
// as a number, as a category code and as display text.
namespace quorin
{

struct SurveyDocument;

// The text written for an empty answer ([EXPORTIMPORT] CHAINENONREPONSE, "-").
std::string& NonResponseText();
// Category labels read "Non réponse" unless this is on.
bool& LabelNonResponseAsText();
// Decimals of the numbers shown in listings ([OPTIONS] NBDECNOMBRE, 2).
int& DisplayDecimals();

// The value of category i: its weight when category values are in use and
// on, else i; an index outside 0..count gives category 0's.
double GetCategoryValue(const SurveyDocument& doc, int question, int category);
double GetAnswerValue(const SurveyDocument& doc, int question, const unsigned char* record);
int GetAnswerCode(const SurveyDocument& doc, int question, int slot, const unsigned char* record, bool outOfRange);
// Record null: the observation's record is read through the page.
int IsQuestionAnswered(SurveyDocument& doc, int question, int observation, const unsigned char* record);
bool IsGivenTextAnswer(const std::string& text);

std::string GetCategoryLabel(const SurveyDocument& doc, int question, int category);
// The n-th entry (from 1) of a ';'-separated list; "???" outside it.
std::string GetListItemLabel(const char* list, int n);
// False (nothing written) unless a numeric question of storage 1 to 4.
bool FormatNumericAnswer(const SurveyDocument& doc, int question, const unsigned char* record, std::string& text);
std::string FormatCodedAnswer(const SurveyDocument& doc, int question, const unsigned char* record);
std::string FormatAnswer(SurveyDocument& doc, int question, int observation, const unsigned char* record,
                         int limit);

std::string CapHundredPercent(const std::string& text);
std::string ShowZeroAsBelowUnit(const std::string& text);
// Room for bytes more per observation on the answers file's drive.
int HasRoomForNewField(SurveyDocument& doc, long long bytesPerObservation, bool withOpenAnswers, bool report);

} // namespace quorin
