#pragma once

#include <string>
#include <vector>

// The structured listing of observations: the text written for each
// observation in the six formats, and the pass that writes the listing file.
namespace quorin
{

struct SurveyDocument;

struct ListingSettings
{
    std::vector<int> questions;
    // 0 table of numbers, 1 table of labels, 2 list, 3 card, 4 card with
    // names, 5 custom template.
    int format = 3;
    std::string templateText; // format 5: '#' answer, '\xB5' name, '\xA4' label
    std::string fieldSeparator = "\r\n";
    std::string observationSeparator = "\r\n\r\n";
    int closedMode = 1; // 0 numbers, else labels
    bool onlyFiltered = false;
    bool grouped = false;
    int groupQuestion = -1;
    bool randomLimit = false;
    int limitCount = 0;
    bool showLabels = false;
    std::string file; // receives the listing text
};

struct ListingState
{
    int listedCount = 0;
    // Per observation: its rank in the listing, 32767 when not listed.
    std::vector<int> ranks;
};

// The default template: "# " once per listed question.
std::string DefaultListingTemplate(int questionCount);
std::string FormatListingAnswer(SurveyDocument& doc, const ListingSettings& settings, const unsigned char* record,
                                int observation, int k);
void AppendObservationListing(SurveyDocument& doc, const ListingSettings& settings, const unsigned char* record,
                              int observation, std::string& text);
// The inclusion test of group g (0 when not grouped): in the filter when only
// the filtered observations are listed, selected, and of category g of the
// group question (0: no answer).
bool IsObservationInGroup(SurveyDocument& doc, const ListingSettings& settings, int observation,
                          const unsigned char* record, int g);
int HasListedAnswer(SurveyDocument& doc, const ListingSettings& settings, int observation, const unsigned char* record);
// Appends the observations of group g to the listing file; false when the
// file could not be written.
bool WriteListing(SurveyDocument& doc, const ListingSettings& settings, ListingState& state, int g);
std::string BuildListingTitle(SurveyDocument& doc, const ListingSettings& settings, const ListingState& state);

} // namespace quorin
