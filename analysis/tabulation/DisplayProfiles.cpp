/*
 * Holds every display setting by position and kind in one static table that loading, saving and
 * resetting share. Loading copies one kind's column into a result table, and the first load of a
 * run fills the tables beforehand. Saving copies the result's settings back into its kind's column
 * and then rewrites the whole work-state block, so the block follows the tables. Defaults go
 * through the same saving path, so giving a kind its defaults changes the tables and the block as
 * well.
 */
#include "analysis/tabulation/DisplayProfiles.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/app/StartSequence.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"

#include <algorithm>
#include <climits>

namespace quorin
{

namespace
{

constexpr std::int32_t AnyLow = INT_MIN;
constexpr std::int32_t AnyHigh = INT_MAX;

// Positions 25 to 48 belong to the chart record and 49 to the table-layout
// record: they are kept as stored, by position, until those records name them.
const ProfileSettingInfo ProfileSettingTable[50] = {
    {"3D", 0, 1},
    {"chart title", 0, 1},
    {"chart frame", 0, 1},
    {"chart line spacing", 0, 100},
    {"bar width (second field)", 0, 10000},
    {"column width", 0, 2000},
    {"label-column width", 0, 2000},
    {"column header lines", 0, 20},
    {"lines per row", 0, 255},
    {"bar thickness", 0, 1000},
    {"chart height", 0, 10000},
    {"chart diameter", 0, 10000},
    {"marker size", 0, 100},
    {"one colour", 0, 1},
    {"CellContentMode", 0, 1024},
    {"PercentageBase", 1, 2},
    {"Cumulate", 0, 1},
    {"DisplayFlags", 0, 0xFFFF},
    {"StatisticsFlags", 0, 0xFFFF},
    {"NonResponsesAsZero", 0, 1},
    {"chart options", 0, AnyHigh},
    {"second chart options", 0, AnyHigh},
    {"fixed chart limit", AnyLow, AnyHigh},
    {"ChartType", 0, 20},
    {"bar width (first field)", 0, 10000},
    {"chart record 25", AnyLow, AnyHigh}, {"chart record 26", AnyLow, AnyHigh},
    {"chart record 27", AnyLow, AnyHigh}, {"chart record 28", AnyLow, AnyHigh},
    {"chart record 29", AnyLow, AnyHigh}, {"chart record 30", AnyLow, AnyHigh},
    {"chart record 31", AnyLow, AnyHigh}, {"chart record 32", AnyLow, AnyHigh},
    {"chart record 33", AnyLow, AnyHigh}, {"chart record 34", AnyLow, AnyHigh},
    {"chart record 35", AnyLow, AnyHigh}, {"chart record 36", AnyLow, AnyHigh},
    {"chart record 37", AnyLow, AnyHigh}, {"chart record 38", AnyLow, AnyHigh},
    {"chart record 39", AnyLow, AnyHigh}, {"chart record 40", AnyLow, AnyHigh},
    {"chart record 41", AnyLow, AnyHigh}, {"chart record 42", AnyLow, AnyHigh},
    {"chart record 43", AnyLow, AnyHigh}, {"chart record 44", AnyLow, AnyHigh},
    {"chart record 45", AnyLow, AnyHigh}, {"chart record 46", AnyLow, AnyHigh},
    {"chart record 47", AnyLow, AnyHigh}, {"chart record 48", AnyLow, AnyHigh},
    {"table layout 49", AnyLow, AnyHigh},
};

bool KindIn(int kind, std::initializer_list<int> kinds) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

// No open survey counts as small. At 200 observations setting 45 still defaults to 2, at 201 it
// becomes 1.
bool SmallOpenSurvey()
{
    const SurveyDocument& doc = EngineSurvey();
    return !doc.surveyOpen || doc.observationCount <= 200;
}

// The position is used as an index unchecked, so callers must pass 0 to 49.
std::int32_t Clamped(int position, std::int32_t value)
{
    const ProfileSettingInfo& info = ProfileSettingTable[position];
    return std::clamp(value, info.minimum, info.maximum);
}

// Any kind outside 0 to 24 shares column 0 instead of indexing past the tables.
int ValidKind(int kind) { return kind >= 0 && kind < ProfileKindCount ? kind : 0; }

// ResetDisplayProfiles raises this flag too, so after an explicit reset the next load does not
// fill the tables a second time.
bool& ProfilesReady()
{
    static bool ready = false;
    return ready;
}

// The first table of a run takes the block that the start-up read from the
// work-state file (all zero when there was none) over the defaults.
void EnsureDisplayProfiles()
{
    if (ProfilesReady())
        return;
    ResetDisplayProfiles(false);
    const WorkStateBlock& block = DisplayProfileBlock();
    if (std::any_of(block.begin(), block.end(), [](std::uint8_t b) { return b != 0; }))
        ReadProfileBlock(block.data());
}

} // namespace

const ProfileSettingInfo& ProfileSetting(int position) { return ProfileSettingTable[std::clamp(position, 0, 49)]; }

// The switch answers for the positions whose default depends on the kind or the survey, and the
// array for the others. A -1 in the array marks a position that the switch handles, so a new -1
// there needs its own case. For position 34, kind 8 passes the tests for 1 and 2 and for 3 to 7,
// and gets 45; kind 12 falls through to 1.
std::int32_t DefaultProfileValue(int position, int kind, bool smallSurvey)
{
    static const std::int32_t fixed[50] = {1,   1,  1, 3,  450, 80, 50, 0,  -1, 70, 200, 300, 3,  0,  -1, -1, 0,
                                           -1,  -1, 0, -1, 2145, 0, -1, 450, -1, -1, 70, 0,  9,  85, 70, 50, 10,
                                           -1,  -1, 1, 0,  0,  -1, 0, 0,  -1, -1, -1, -1, 30, 3,  0,  -1};
    switch (position)
    {
    case 8: return kind == 7 ? 3 : 1;
    case 14: return kind == 1 ? 16 : 1;
    case 15: return (kind >= 1 && kind <= 3) || (kind >= 7 && kind <= 14) ? 2 : 1;
    case 17: return kind >= 7 && kind <= 12 ? 138 : 0;
    case 18:
        if (kind >= 1 && kind <= 6)
            return 76;
        if (kind >= 7 && kind <= 19)
            return 4;
        return kind == 20 ? 1808 : 0;
    case 20: return kind == 1 ? 128 : 4224;
    case 23:
        if (KindIn(kind, {1, 2, 4, 13, 14, 15, 16, 17, 18}))
            return 6;
        if (KindIn(kind, {3, 20, 21, 22}))
            return 7;
        if (kind >= 5 && kind <= 12)
            return 1;
        if (kind == 19)
            return 5;
        return KindIn(kind, {23, 24}) ? 15 : 6;
    case 25:
        if (KindIn(kind, {2, 4, 5, 6, 15, 19, 21, 23}))
            return 100;
        return KindIn(kind, {3, 11}) ? 20 : 0;
    case 26: return kind == 11 ? 400 : 200;
    case 34:
        if (kind == 1 || kind == 2)
            return 0;
        if (kind >= 3 && kind <= 7)
            return 25;
        if (kind == 8)
            return 45;
        return kind == 9 || kind == 10 ? 21 : 1;
    case 35: return kind == 11 ? 1 : 3;
    case 39: return kind <= 7 ? 0 : 1;
    case 42:
    case 43: return -1;
    case 44:
        if (KindIn(kind, {2, 4, 5, 6, 15, 19}))
            return 100;
        return kind == 21 || kind == 23 ? 50 : 4;
    case 45: return smallSurvey ? 2 : 1;
    case 49: return kind == 1 || kind == 2 ? 0 : 1;
    default: return fixed[std::clamp(position, 0, 49)];
    }
}

// Callers get the tables themselves, so a write through this reference changes what the next load
// gives. They are all zero until a reset, a save or a block read fills them.
ProfileTables& DisplayProfileTables()
{
    static ProfileTables tables{};
    return tables;
}

void LoadDisplayProfile(ResultTable& table)
{
    EnsureDisplayProfiles();
    int kind = ValidKind(table.Kind);
    ProfileTables& tables = DisplayProfileTables();
    for (int s = 0; s < 50; s++)
        table.Profile[static_cast<std::size_t>(s)] = tables[static_cast<std::size_t>(s)][static_cast<std::size_t>(kind)];
    // The default content mode is 16 or 1, so a 0 means that this kind's column was not filled, as
    // for kind 0, which ResetDisplayProfiles leaves out of its loop. The whole profile then takes
    // the defaults, which are also saved for the kind.
    if (table.CellContentMode() == 0)
        SetDefaultDisplayProfile(table, kind);
}

void SaveDisplayProfile(const ResultTable& table)
{
    int kind = ValidKind(table.Kind);
    ProfileTables& tables = DisplayProfileTables();
    for (int s = 0; s < 50; s++)
    {
        auto& entries = tables[static_cast<std::size_t>(s)];
        std::int32_t value = table.Profile[static_cast<std::size_t>(s)];
        // The first four settings are common to all kinds: turning the chart title (position 1)
        // off in a table of kind 2 turns it off for the other 24 as well. The last table saved
        // decides.
        if (s <= 3)
            entries.fill(value);
        else
            entries[static_cast<std::size_t>(kind)] = value;
    }
    // The work-state file saves what the tables hold now.
    WriteProfileBlock(DisplayProfileBlock().data());
}

void SetDefaultDisplayProfile(ResultTable& table, int kind)
{
    bool small = SmallOpenSurvey();
    for (int s = 0; s < 50; s++)
        table.Profile[static_cast<std::size_t>(s)] = DefaultProfileValue(s, kind, small);
    int kept = table.Kind;
    // SaveDisplayProfile chooses the column from the table's own Kind, so the table takes the
    // requested kind for the length of the save and then gets its own back. The save also spreads
    // the defaults of settings 0 to 3 to every kind.
    table.Kind = kind;
    SaveDisplayProfile(table);
    table.Kind = kept;
}

void ResetDisplayProfiles(bool load)
{
    ProfilesReady() = true;
    ResultTable scratch;
    for (int kind = 1; kind < ProfileKindCount; kind++)
    {
        scratch.Kind = kind;
        SetDefaultDisplayProfile(scratch, kind);
    }
    // The file is loaded after the loop because each save in the loop rewrites the block from the
    // tables. Any answer but 1 leaves the defaults in place.
    if (load && LoadWorkState() == 1)
        ReadProfileBlock(DisplayProfileBlock().data());
}

void WriteProfileBlock(std::uint8_t* block)
{
    const ProfileTables& tables = DisplayProfileTables();
    for (int s = 0; s < 50; s++)
        for (int k = 0; k < ProfileKindCount; k++)
        {
            auto value = static_cast<std::uint32_t>(tables[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)]);
            // Setting 5 of kind 3 starts at byte (5 * 25 + 3) * 4 = 512. The caller's block must
            // hold ProfileBlockBytes, since no length is checked.
            std::uint8_t* at = block + (s * ProfileKindCount + k) * 4;
            // The low byte goes first whatever the machine's own order: 300 is stored as 44, 1, 0,
            // 0. Going through unsigned keeps negative values such as -1 intact both ways.
            for (int b = 0; b < 4; b++)
                at[b] = static_cast<std::uint8_t>(value >> (8 * b));
        }
}

void ReadProfileBlock(const std::uint8_t* block)
{
    ProfileTables& tables = DisplayProfileTables();
    for (int s = 0; s < 50; s++)
        for (int k = 0; k < ProfileKindCount; k++)
        {
            const std::uint8_t* at = block + (s * ProfileKindCount + k) * 4;
            std::uint32_t value = 0;
            for (int b = 0; b < 4; b++)
                value |= static_cast<std::uint32_t>(at[b]) << (8 * b);
            // Clamping here keeps a damaged block from putting values out of range into the
            // tables: a stored column width of 5000 becomes 2000.
            tables[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)] =
                Clamped(s, static_cast<std::int32_t>(value));
        }
}

} // namespace quorin
