#pragma once

// The dialogs of the relative lexicons: "Lexiques relatifs" (number of
// lexicons, the positions of each, the values shown) and "Classer les
// lexiques relatifs", reached by "Compter" and "Classer" of the concordance
// pane in its relative-lexicon mode.
#include <string>

namespace quorin
{

class RelativeLexicons;

inline constexpr const char* RelativeSettingsTemplate = "IDD_200_CPTCONCOR";
inline constexpr const char* RelativeOrderTemplate = "IDD_200_CLALEXREL";
inline constexpr const char* WordEnvironmentTemplate = "IDD_205_LEXREL";

enum RelativeDialogControl
{
    RelativeOneList = 3,
    RelativeTwoLists = 4,
    RelativeFourLists = 5,
    RelativeFromEdit = 20, // + slot
    RelativeToEdit = 30,   // + slot
    RelativeCountCheck = 10,
    RelativePercentCheck = 11,
    RelativeTotalCheck = 12,
    RelativeOrderCount = 3,
    RelativeOrderAlphabet = 4,
    RelativeOrderAppearance = 5,
    RelativeKeyNote = 8888,
};

// The settings dialog: on OK the layout, the bounds of the shown slots
// (clamped to -10..10), the display options and the largest distance are
// stored; bounds is set when a bound edit was changed (the lexicons must be
// counted again). False when cancelled.
bool EditRelativeLexicons(RelativeLexicons& relative, bool* boundsChanged);
// The order dialog; false when cancelled.
bool ChooseRelativeOrder(RelativeLexicons& relative);
// "Compter" and "Classer" of the concordance pane: the dialog, then the
// lexicons counted again or re-sorted and shown.
void RelativeSettingsCommand();
void RelativeOrderCommand();

// "Environnement d'un mot" of the text panel: the word (at most 255
// characters) and whether its relative lexicons or its concordance are shown,
// kept for the run.
struct WordEnvironmentChoice
{
    std::string word;
    bool relative = true;
};
WordEnvironmentChoice& WordEnvironment();
// The dialog over WordEnvironment(); false when cancelled.
bool AskWordEnvironment();

} // namespace quorin
