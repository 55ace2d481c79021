#pragma once

#include <string>
#include <vector>

// "Décrire des images": the images named by a code variable shown one
// observation after the other, each described by clicking the categories of
// a closed coding variable (a new one, created empty, or one whose coding
// goes on).
namespace quorin
{

struct SurveyDocument;

namespace tools
{

inline constexpr int ImageCodingKind = 5;
inline constexpr int ImageCodingCommand = 58;

struct ImageCodingState
{
    int imageVariable = -1;
    int codingVariable = -1;
    bool continueCoding = false;
};
ImageCodingState& ImageCoding();

// "" when q is a code variable associated with images, else the refusal.
std::string CheckImageVariable(const SurveyDocument& doc, int q);
// The new coding variable in the template: "<IMG>_C", single (2 categories)
// or multiple (the typed number of answers, 255 outside 1..254).
void PrepareCodingVariable(SurveyDocument& doc, bool multiple, int typedAnswers);
// Appends the prepared variable empty (kind 5): its index, or -1.
int AppendCodingVariable(SurveyDocument& doc);

// The category boxes of one observation.
struct CategoryBoxes
{
    std::vector<bool> checked; // by category, from 1
    int maxAnswers = 1;
    bool clicked = false; // a box was clicked in this run: observations are stored
    int CheckedCount() const;
    bool TooMany() const { return CheckedCount() > maxAnswers; }
};
// The boxes of the coding variable for observation i's stored answer.
CategoryBoxes LoadBoxes(SurveyDocument& doc, int observation);
// A click on category c (from 1): toggled; with one answer allowed every
// other box unchecked.
void ToggleBox(CategoryBoxes& boxes, int c);
// The field rebuilt from the checked boxes in increasing order, written in
// place into the answers file; false when it could not be written.
bool StoreBoxes(SurveyDocument& doc, int observation, const CategoryBoxes& boxes);
// The picture file named by the observation's image variable (relative names
// are in the survey's image folder); empty when none.
std::string ImageFileOf(SurveyDocument& doc, int observation);

// The command: the choice dialog, then the post-coding window.
int DescribeImages(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
