#pragma once

#include "platform/win/WinTypes.h"

// The verbatim selections of the text workshop: the full selection
// ("IDD_200_VERBAT1"), the selection from the environment of a word
// ("IDD_200_VERBAT2") and the characteristic answers ("IDD_200_VERBAT4").
// One procedure serves the three; each control stands for one bit of the
// verbatim flags, and a template reads back only the bits of the controls
// it holds. The similarity rules ("IDD_200_SIMI") are asked from it.
namespace quorin
{

inline constexpr const char* FullSelectionTemplate = "IDD_200_VERBAT1";
inline constexpr const char* EnvironmentSelectionTemplate = "IDD_200_VERBAT2";
inline constexpr const char* CharacteristicSelectionTemplate = "IDD_200_VERBAT4";
inline constexpr const char* SimilarityRulesTemplate = "IDD_200_SIMI";

enum VerbatimSelectionContext : int
{
    FullSelectionContext = 1,
    EnvironmentSelectionContext = 2,
    CharacteristicSelectionContext = 4,
};

// What the dialog needs of the workshop: its mode and its marked elements.
struct VerbatimSelectionFacts
{
    bool expressionMode = false;
    int markedCount = 0;
    int expressionCount = 0;
};

// The template of the context; true when confirmed (the settings then hold the choices).
bool AskVerbatimSelection(int context, const VerbatimSelectionFacts& facts);
// "Réponses similaires": the four rules; true on OK.
bool AskSimilarityRules(bool fromResultsWindow);
platform::INT_PTR VerbatimSelectionProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

} // namespace quorin
