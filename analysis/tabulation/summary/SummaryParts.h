#pragma once

#include <string>
#include <vector>

// The steps of the summary tables shared by their files.
namespace quorin
{

struct ResultTable;

// Kind 12: the layout over the text statistics and the cell texts.
void LayoutTexts(ResultTable& t, const std::vector<int>& questions);
std::string TextsCellText(const ResultTable& t, int row, int column);
// The comment of kind 12: the most frequent word of each question.
std::string TextsComment(const ResultTable& t);
// "\r\n" for the "%0D" of a heading.
std::string LineBreaks(std::string text);

} // namespace quorin
