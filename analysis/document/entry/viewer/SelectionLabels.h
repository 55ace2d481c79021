#pragma once

#include <string>

// The names of the text analysis's observation selections, in the paper
// language: by marked words and by marked expressions.
namespace quorin
{

// Kinds 0 to 7; "" for any other kind.
std::string GetWordSelectionLabel(int kind);
// Kinds 0 to 2; "" for any other kind.
std::string GetExpressionSelectionLabel(int kind);

} // namespace quorin
