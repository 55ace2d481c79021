#pragma once

#include <string>

// The brief listing dialog "Caractériser des observations" over the group
// of TheBriefListingCriterion, and the services through which the
// tabulation, the browsers and the coding panel reach it.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* BriefListingTemplate = "IDD_333_LISTEBREVE";
enum BriefListingControl
{
    ListingPrevious = 4,
    ListingNext = 5,
    ListingProfile = 6,
    ListingNumbersMode = 8,
    ListingVariableMode = 10,
    ListingDistribution = 11,
    ListingQuestionCombo = 12,
    ListingDescribe = 13,
    ListingSpecificities = 15,
    ListingWholeMode = 16,
    ListingObservations = 17,
    ListingDetail = 18,
    ListingChart = 19,
    ListingText = 20,
    ListingHeaderLabel = 21,
};

// The dialog under the title; style 1 shows "&<--" and "--&>", style 2
// "Profil...". -1 "&<--", 1 "--&>" and "Profil...", 3 "Décrire...", else 0.
int ShowBriefListing(SurveyDocument& doc, const std::string& title, int style);
// The header and text of the listing as the dialog shows them now.
std::string CurrentListingText();
// The question the listing characterises (-1 the first that is not text, code or date).
int& CharacterisedQuestion();

// Installs the document's BriefListing and the coding panel's markCharacterised.
void InstallBriefListing();

} // namespace quorin
