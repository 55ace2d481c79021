#pragma once

#include <cstddef>
#include <string>

// The translation tables of the analysis program: one text file per language
// (prefix + language code + ".txt"), a header line, then lines of
// '"' French text '"' TAB translation, ended by CR LF. A text is looked up as
// written, then in an accent-folded copy of the table.
namespace quorin
{

// Languages 1 to 9 have a table slot; language 0 (French) never has one.
inline constexpr int TableSlotCount = 10;
// The longest text the program holds (its buffers hold 256 bytes).
inline constexpr std::size_t MaxTextLength = 255;

// The translation of source in the language, cut to capacity - 1 characters,
// with the line-break and tab escapes replaced (also for French).
std::string LookupTranslation(const std::string& source, int language, const std::string& prefix,
                              std::size_t capacity = MaxTextLength + 1);
// True when the table is in memory afterwards; a missing file leaves it absent
// (the next lookup tries again).
bool LoadTranslationTable(int language, const std::string& prefix);
void FreeTranslationTable(int language);
void FreeTranslationTables();
bool IsTranslationTableLoaded(int language);

// "§" and "%0D" become CR LF, "µ" and "%09" a tab, each kind replaced only
// when the text then still holds at most 255 characters.
void ReplaceTextEscapes(std::string& text);

} // namespace quorin
