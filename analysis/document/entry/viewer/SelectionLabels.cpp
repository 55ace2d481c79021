#include "analysis/document/entry/viewer/SelectionLabels.h"

#include "analysis/shell/texts/ScreenTexts.h"

#include <array>

namespace quorin
{

namespace
{

// Paper texts by kind: the word selections are not numbered in kind order.
constexpr std::array<int, 8> WordSelectionTexts = {54, 55, 57, 58, 59, 56, 60, 923};
constexpr std::array<int, 3> ExpressionSelectionTexts = {63, 61, 62};

template <std::size_t N> std::string PaperTextOfKind(const std::array<int, N>& texts, int kind)
{
    if (kind < 0 || kind >= static_cast<int>(N))
        return {};
    return LoadPaperString(texts[static_cast<std::size_t>(kind)]);
}

} // namespace

std::string GetWordSelectionLabel(int kind) { return PaperTextOfKind(WordSelectionTexts, kind); }

std::string GetExpressionSelectionLabel(int kind) { return PaperTextOfKind(ExpressionSelectionTexts, kind); }

} // namespace quorin
