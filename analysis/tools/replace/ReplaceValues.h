#pragma once

#include <string>

// "Remplacer des valeurs": every occurrence of a value replaced by another in
// the answers of one variable or of every variable of a kind, for the
// observations of the current stratum, of a profile or of a range of
// numbers. An empty value stands for the non-response, "*" for any value.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

inline constexpr int NoRangeBound = 32767;

enum ReplaceKind : int
{
    NumericKind = 0,
    TextKind = 1,
    CodeKind = 2,
    DateKind = 3,
    ClosedKind = 4,
};

struct ReplaceSettings
{
    std::string search;      // at most 255 characters
    std::string replacement; // at most 255 characters
    bool allVariables = false;
    int variable = 0;
    int kind = NumericKind;
    int scope = 0; // 0 the current stratum, 1 the active filter, 2 a range of numbers
    int rangeFrom = NoRangeBound;
    int rangeTo = NoRangeBound;
    bool wholeWord = false;
    bool matchCase = false;
};
ReplaceSettings& Replacing();

// The value kind of a question type: closed 4, numeric 0, text 1, code 2, date 3 (-1 other).
int ReplaceKindOfType(int type);

// Whether question q is one the settings replace in: the variable, or with
// all variables one of the kind that carries no selection mark.
bool IsReplaceTarget(const SurveyDocument& doc, const ReplaceSettings& s, int q);

// The checks of OK on the stored texts (the date search rewritten in the
// normal form): empty when they pass, else the message.
std::string CheckReplaceTexts(SurveyDocument& doc, ReplaceSettings& s);
// "Remplacer '...' par '...' dans ..." with the irreversibility warning.
std::string ReplaceConfirmation(const SurveyDocument& doc, const ReplaceSettings& s);
// Replaces in the answers file (rewritten whole, durably) or, for the text
// kind, in the open answers; the count, or -1 when the files could not be
// rewritten (they are then as they were).
int ReplaceInAnswers(SurveyDocument& doc, const ReplaceSettings& s);

// IDD_131_REMPLACE with the range blank; NameConfirmed tells the OK.
int ShowReplaceDialog(SurveyDocument& doc);
// The command: the dialog, the confirmation, the replacement and its count.
int ReplaceValues(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
