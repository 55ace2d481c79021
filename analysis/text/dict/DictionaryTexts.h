#pragma once

#include <string>

// The texts the dictionaries and the lexicon window show: a French literal
// of the sources in the screen language, "%0D" a line break.
namespace quorin
{

std::string LexiconScreenText(const char* utf8);

} // namespace quorin
