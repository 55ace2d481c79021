/*
 * Cuts a label at its first two colons, trims the pieces, and lets the non-empty ones and the
 * group kind decide which part each fills.
 */
#include "analysis/document/questionnaire/GroupedLabels.h"

#include "analysis/shell/util/TextEditing.h"

namespace quorin
{

namespace
{

std::string LabelPiece(std::string text)
{
    (void)TrimBlanks(text, 3);
    if (text.size() > 511)
        text.resize(511);
    return text;
}

} // namespace

LabelParts SplitGroupedLabel(const std::string& label, bool numericGroup)
{
    const std::size_t first = label.find(':');
    // A colon after the second is no separator and stays in the last piece.
    const std::size_t second = first == std::string::npos ? std::string::npos : label.find(':', first + 1);
    const std::string p0 = LabelPiece(label.substr(0, first));
    // Without a second colon the length wraps to a huge count, which substr limits to the end of
    // the label.
    const std::string p1 = first == std::string::npos ? "" : LabelPiece(label.substr(first + 1, second - first - 1));
    const std::string p2 = second == std::string::npos ? "" : LabelPiece(label.substr(second + 1));
    LabelParts parts;
    if (p1.empty())
        parts.item = p0;
    else if (!p2.empty())
        parts = {p0, p1, p2};
    else if (numericGroup)
        parts = {"", p0, p1};
    else
        parts = {p0, p1, ""};
    return parts;
}

} // namespace quorin
