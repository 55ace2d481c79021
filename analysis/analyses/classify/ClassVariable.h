#pragma once

#include <functional>
#include <string>

// A closed variable made from a result (the classes of a classification,
// the classes of a numeric variable): appended at the end of the survey and
// given each observation's category in one rewrite of the answers file.
namespace quorin
{

struct SurveyDocument;

struct ClassVariableSpec
{
    std::string name;
    std::string label;
    std::string categories; // "a ; b ;"
    int categoryCount = 0;
    int type = 1;
};

// The category (0 none) of each observation, from its index and its record
// (in the new layout, the other questions' answers in place).
using ClassOfObservation = std::function<int(int observation, const unsigned char* record)>;

// The new question's index, or -1 when the answers could not be rewritten
// (the survey is then as it was).
int AppendClassVariable(SurveyDocument& doc, const ClassVariableSpec& spec, const ClassOfObservation& classOf);

} // namespace quorin
