#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FilterRecord;

// "Sélectionner des panélistes..." of the panel hub: panelists of a stratum
// of the panel, changed by hand and optionally reduced at random, become new
// observations of the open survey filled with the panel's values.
namespace quorin
{

struct SurveyDocument;
struct PanelState;
struct PanelSide;

inline constexpr const char* PanelSelectTemplate = "IDD_130_PANELSELECT";
inline constexpr int PanelSelectEditStratum = 3;
inline constexpr int PanelSelectSearch = 4;
inline constexpr int PanelSelectNumber = 5;
inline constexpr int PanelSelectConditions = 6;
inline constexpr int PanelSelectStratum = 7;
inline constexpr int PanelSelectRestrict = 8;
inline constexpr int PanelSelectRemove = 21;
inline constexpr int PanelSelectPut = 22;
inline constexpr int PanelSelectList = 23;
inline constexpr int PanelSelectShowAll = 24;
inline constexpr int PanelSelectShowRetained = 25;
inline constexpr int PanelSelectTransfer = 26;
inline constexpr int PanelSelectEditVariables = 27;
inline constexpr int PanelSelectCount = 28;
inline constexpr int PanelSelectMode = 31;

// Kept for the whole run of the program.
struct PanelSelectionSettings
{
    int mode = 0; // 0 add to the observations, 1 replace them
    bool restrict = false;
    int number = 10;
    bool showAll = false;
    int stratum = 0; // of the panel, from 1; 0 none
    int alreadyPresent = 0;
};
PanelSelectionSettings& PanelSelection();

// "x  key ; value ...\t<index>" ('x' for a retained panelist), the values of
// the shown questions cut to 50 characters, blanks collapsed, padded to 500.
std::string BuildPanelistLine(PanelSide& panel, int keyQuestion, const std::vector<int>& shown, int i, bool retained);
// "Rechercher": the stratum evaluated into the retained flags, the panelists
// already present dropped in mode 0, the restriction applied. The dropped
// count is in the settings; true when message 13089 is to be shown.
bool SearchPanelists(PanelSide& panel, const PanelSide& survey, const std::string& key, FilterRecord& stratum,
                     std::vector<std::int32_t>& retained, PanelSelectionSettings& settings);
// The whole operation; 1 when observations were created.
int SelectPanelists(SurveyDocument& doc, PanelState& state);

} // namespace quorin
