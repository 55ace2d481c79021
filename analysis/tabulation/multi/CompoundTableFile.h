#pragma once

#include <cstddef>
#include <string>

// The compound-table file beside the questionnaire (its name with ".tc"):
// little-endian 32-bit numbers and 256-byte text fields, the mark 132, the
// table count, then each table's column question, line count, name and
// lines. A file that fails any check is refused whole: nothing past its end
// is read and the set stays empty.
namespace quorin
{

struct CompoundTableSet;

inline constexpr int CompoundFileMark = 132;
inline constexpr int CompoundTextBytes = 256;

enum class CompoundFileRead
{
    Read,
    Missing,
    Damaged,
};

std::string WriteCompoundTableBytes(const CompoundTableSet& set);
// Fills set (tables and current table, the first one) only when the whole
// content is sound; question indexes at or beyond questionCount read as -1.
CompoundFileRead ReadCompoundTableBytes(const unsigned char* bytes, std::size_t size, int questionCount,
                                        CompoundTableSet& set);

std::string CompoundTableFilePath(const std::string& questionnairePath);
// 1 when read; 0 when the file is missing or damaged ("Le fichier des tableaux
// composés est endommagé." shown for a damaged one), the set then empty.
int LoadCompoundTables(const std::string& path);
// The whole set replaces the file durably; false (message shown) when it
// could not be written. The current table stays current.
bool SaveCompoundTables(const std::string& path);
// Reads the open survey's file when the set was not read for it; whether a
// compound table exists.
bool EnsureCompoundTables();

} // namespace quorin
