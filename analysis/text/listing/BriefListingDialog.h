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
    ListingChartStyle = 22,
    ListingCorrect = 14,
    ListingTransfer = 3,
    ListingOptions = 100,
};

inline constexpr const char* ListingOptionsTemplate = "IDD_333_OPTLB";
enum ListingOptionsControl
{
    OptionIndicator = 15,
    OptionObservations = 18,
    OptionCitations = 19,
    OptionSort = 20,
    OptionNumbers = 21,
    OptionSymbols = 22,
    OptionIgnoreNoAnswer = 23,
    OptionIgnoreEmpty = 24,
};

// The dialog under the title; style 1 shows "&<--" and "--&>", style 2
// "Profil...". -1 "&<--", 1 "--&>" and "Profil...", 3 "Décrire..." and
// "&Corriger..." (after the entry window on the first observation), else 0.
// "&Détailler..." browses the group's observations in the viewer.
int ShowBriefListing(SurveyDocument& doc, const std::string& title, int style);
// Every observation of the current stratum under "Toutes les observations
// de la strate courante", as the distribution of the characterised question
// (the first that is not text, code or date when none is chosen); the mode
// and display chosen before are kept.
int ShowStratumListing(SurveyDocument& doc);
// The header and text of the listing as the dialog shows them now.
std::string CurrentListingText();
// The description "Décrire..." made of the characterised question in the group.
std::string LastGroupDescription();
// "Options de caractérisation" for the characterised question; true for OK.
bool EditListingOptions(SurveyDocument& doc);
// The question the listing characterises (-1 the first that is not text, code or date).
int& CharacterisedQuestion();

// Installs the document's BriefListing and the coding panel's markCharacterised.
void InstallBriefListing();

} // namespace quorin
