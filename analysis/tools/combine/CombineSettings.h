#pragma once

#include <string>
#include <vector>

// The choices of the combination tools, kept for the rest of the run (not
// saved): each dialog opens again on the last values.
namespace quorin::tools
{

struct IdentifierOptions
{
    bool prefixOn = false;   // "&Constante :"
    std::string prefix;      // at most 254 characters
    bool numberOn = false;   // "&Numéro de la réponse"
    bool initials = false;   // "&Initiales des modalités", else their numbers
    int initialsLength = 1;  // "caractères"
};

// The fusion types of "Fusionner plusieurs variables".
inline constexpr int CrossedFusion = 1;
inline constexpr int SimpleFusion = 2;
inline constexpr int ComposedFusion = 3;
inline constexpr int MultipleFusion = 4;

struct CombineSettings
{
    // The chosen questions (or strata for PROFILS), in list order; the
    // multi-selection dialogs fill it and the computations read it.
    std::vector<int> selected;
    // 1 non-responses are ignored, 0 they are taken into account.
    int ignoreNonResponses = 1;
    IdentifierOptions identifier;
    bool standardDeviation = false; // MOYENNE: "Ecart-type" rather than "Moyenne"
    int fusionType = CrossedFusion;
    int categoryNaming = 0; // multiple fusion: 0 the variable's name, 1 its label
    std::string valuesToMark;
};

CombineSettings& Combine();

} // namespace quorin::tools
