#pragma once

#include <string>
#include <vector>

// The computations of the variables that the text analysis creates: the
// variable pipeline calls them once per observation for their kinds. The
// text analysis installs the implementation; without it those variables
// stay empty.
namespace quorin
{

struct SurveyDocument;

// The pipeline's kinds of the text analysis's variables.
inline constexpr int LexicalComputationKind = 7;
inline constexpr int LexicalTextComputationKind = 21;
inline constexpr int ThematicComputationKind = 43;

// The value of one observation: a number (32767 none) for a numeric
// variable, the category numbers (from 1, in order) for a closed one.
struct TextComputedValue
{
    double number = 32767.0;
    std::vector<int> categories;
};

class TextVariableComputations
{
public:
    virtual ~TextVariableComputations() = default;
    // Kinds 7 and 43: the value of variable q (already in the table) for observation i.
    virtual void ComputeValue(SurveyDocument& doc, int kind, int q, int i, TextComputedValue& value) = 0;
    // Kind 21: the text of the open-text variable q for observation i.
    virtual void ComputeText(SurveyDocument& doc, int q, int i, std::string& text) = 0;
};

} // namespace quorin
