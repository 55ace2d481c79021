#pragma once

#include <array>
#include <cstdint>

// The display preferences of result tables, kept per result kind: fifty
// settings by position, each with its default by kind and its valid range.
// Positions never change meaning: the work-state file keeps them as a block
// of 25 entries per setting, setting after setting (int32, little-endian).
namespace quorin
{

struct ResultTable;

inline constexpr int ProfileKindCount = 25;
inline constexpr int ProfileBlockBytes = 50 * ProfileKindCount * 4;

struct ProfileSettingInfo
{
    const char* name;
    std::int32_t minimum;
    std::int32_t maximum;
};

// The setting at a position (0 to 49).
const ProfileSettingInfo& ProfileSetting(int position);
// The default of a setting for a kind; setting 45 depends on whether the
// open survey has at most 200 observations.
std::int32_t DefaultProfileValue(int position, int kind, bool smallSurvey);

// The per-kind tables: entry [setting][kind].
using ProfileTables = std::array<std::array<std::int32_t, ProfileKindCount>, 50>;
ProfileTables& DisplayProfileTables();

void LoadDisplayProfile(ResultTable& table);
void SaveDisplayProfile(const ResultTable& table);
// The table takes the kind's defaults, then gives them back to the kind.
void SetDefaultDisplayProfile(ResultTable& table, int kind);
// Every kind's defaults; with load, then the block kept by the work-state
// file when one was read.
void ResetDisplayProfiles(bool load);

// The tables as the work-state block, and back (each value clamped to its
// setting's range).
void WriteProfileBlock(std::uint8_t* block);
void ReadProfileBlock(const std::uint8_t* block);

} // namespace quorin
