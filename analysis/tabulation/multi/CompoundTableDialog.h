#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// The dialog "IDD_163_PROGTC" that edits the open survey's compound tables
// in place: the tables (new, delete, rename, flat or crossed by a column
// question) and the lines of the current one (kind, title, bold and the
// kind's fields; add, delete, move, duplicate). OK needs every line complete.
namespace quorin
{

inline constexpr const char* CompoundTableTemplate = "IDD_163_PROGTC";

enum CompoundTableControl : int
{
    CtTableCombo = 101,
    CtNewTable = 102,
    CtDeleteTable = 103,
    CtRenameTable = 104,
    CtFlat = 105,
    CtCrossed = 106,
    CtColumnCombo = 107,
    CtLineList = 110,
    CtIncomplete = 111,
    CtAddLine = 112,
    CtDeleteLine = 113,
    CtLineUp = 114,
    CtLineDown = 115,
    CtDuplicateLine = 116,
    CtKindCombo = 120,
    CtKindDescription = 121,
    CtTitleLabel = 122,
    CtTitle = 123,
    CtBold = 124,
    CtQuestionCombo = 125,
    CtCategoryCombo = 126,
    CtStratumCombo = 127,
    CtQuestionList = 128,
    CtValues = 129,
    CtProfileText = 130,
    CtDefineProfile = 131,
    CtPath = 132,
    CtBrowse = 133,
};

// The copy "Dupliquer" inserts after a line of kind 0 or 7: the next
// category, past a kind-0 question's last category the category 1 of the
// next closed question (when there is one).
struct CompoundLine;
struct SurveyDocument;
CompoundLine DuplicatedLine(const SurveyDocument& doc, const CompoundLine& line);
// The values of a kind-9 line typed as text: split at blanks, ';' and tabs.
std::vector<int> ParseFixedValues(const std::string& text);

platform::INT_PTR RunCompoundTableDialog();
platform::INT_PTR CompoundTableProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam);

} // namespace quorin
