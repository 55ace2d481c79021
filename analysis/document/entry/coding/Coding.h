#pragma once

#include <string>

struct QuestionRecord;

// Coding of observations: the coding variable, the checks of a coded value
// (held in CurrentAnswer) and its writing into one or many observations.
namespace quorin
{

struct SurveyDocument;

struct CodingState
{
    int target = -1;
    int scope = 1; // 1 current observation, 2 the selection, 3 the characterised observations
    int mergeMode = 1; // 0 "Remplacer", 1 "Compléter"
    bool changed = false;
    bool invalid = false;
    bool newVariable = false;
    bool onlyNonResponses = false;
    bool displayAsButtons = false;
    bool panelOpen = false;
    bool panelModeless = false;
    int lastButton = -1;
    int currentObservation = 0;
};

CodingState& TheCodingState();

// The new coding of the preparation dialog: radio 14 closed (a answers among
// n categories), 18 numeric, 17 code.
enum CodingKind : int
{
    CodingClosed = 14,
    CodingCode = 17,
    CodingNumeric = 18,
};
void BuildNewCodingQuestion(int kind, int answers, int categories, QuestionRecord& record);

// 0 or the entry error of CurrentAnswer against question q.
int CheckCodedValue(const SurveyDocument& doc, int q);
std::string LoadCodingMessage(int number);
// The coding variable's answer of observation i into CurrentAnswer.
void LoadCodedValue(SurveyDocument& doc, int observation);
// Writes CurrentAnswer into q's field of one answer record; complete merges
// a multiple answer into the categories already there.
void WriteCodedField(const SurveyDocument& doc, unsigned char* record, int q, bool complete);
// Writes CurrentAnswer into the coding variable of every observation of the
// scope. The number of observations written; -1 when the answers could not
// be read or written (the files are then as they were).
int ApplyCoding(SurveyDocument& doc);

} // namespace quorin
