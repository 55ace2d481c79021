#pragma once

#include "analysis/document/exchange/panels/Panels.h"

// The panel hub ("Utiliser un panel") and the choice of the panel and its
// key ("Choisir un panel").
namespace quorin
{

inline constexpr const char* PanelHubTemplate = "IDD_130_PANELPANNEAU";
inline constexpr const char* PanelChoiceTemplate = "IDD_130_PANELGERE";

// Hub controls.
inline constexpr int PanelHubChoose = 4;
inline constexpr int PanelHubSelect = 5;
inline constexpr int PanelHubComplete = 6;
inline constexpr int PanelHubUpdate = 7;
inline constexpr int PanelHubSummary = 8;
// Choice controls.
inline constexpr int PanelChoiceFile = 3;
inline constexpr int PanelChoiceChange = 4;
inline constexpr int PanelChoiceKey = 6;
inline constexpr int PanelChoiceError = 8;

// The variable names of a questionnaire file, empty when it cannot be read.
std::vector<std::string> ReadPanelVariableNames(const std::string& questionnairePath);
// 0 when the panel and key suit the open survey, else the message number
// (13092 no file, 13093 the open survey itself, 13094 a key it lacks).
int ValidatePanelChoice(const SurveyDocument& doc, const std::string& panelPath, const std::string& key);
// The choice dialog over the state; confirmed: the state and (outside merge
// mode) the survey's settings hold the new panel and key.
bool ChoosePanel(SurveyDocument& doc, PanelState& state);
// The hub and its loop (command 481 of the entry stage).
int ShowPanelHub(SurveyDocument& doc, PanelState& state);

} // namespace quorin
