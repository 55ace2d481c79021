#pragma once

#include "analysis/document/listing/ObservationListing.h"

#include <cstdint>
#include <string>
#include <vector>

// The observation listings of the analysis stage: the settings every listing
// of the run shares, the build of the listing file (group headings, the
// observation-by-observation and the variable-by-variable layouts), the text
// handed to the clipboard, the report and the transfer, and the variable that
// marks the listed observations.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

inline constexpr int MostListedVariables = 255;

struct ListingChoice
{
    // questions: the variables to list, in listing order (the run's selected
    // questions, shared with the tools that fill them); templateText: the
    // custom format; showLabels: headings by label.
    ListingSettings settings;
    bool skipPresentation = false; // "Choix de présentation par défaut"
    bool variableByVariable = false;
};
ListingChoice& Listing();
// The run's selected questions (the listed variables, the witnesses).
std::vector<int>& SelectedQuestions();

// The listing open from its build to the closing of its window.
struct OpenListingState
{
    bool open = false;
    std::string file;
    std::string title;
    ListingState state;
};
OpenListingState& CurrentListing();

// The six texts of the format combo; format 5 shows the custom format.
std::string ListingFormatText(int format, const std::string& customFormat);
// The field and observation separators and the closed answers' form of the format.
void SetListingSeparators(ListingSettings& settings);

// The heading of group g >= 1: CR LF CR LF NAME=<label g> : CR LF CR LF.
std::string GroupHeading(SurveyDocument& doc, const ListingSettings& settings, int g);
// The variable-by-variable lines of group g appended to the file; false when
// it could not be written.
bool ListVariableByVariable(SurveyDocument& doc, const ListingSettings& settings, int g, const std::string& file);
// Writes the listing file anew (a new temporary name, the old file deleted)
// with every group and sets the list positions. False when it failed.
bool BuildListing(SurveyDocument& doc);
// Opens the listing (its result record of kind 0), builds it and sets its
// title. 1, or 0 when the listing cannot be opened or written.
int RebuildListing(SurveyDocument& doc);
// Frees the result record, deletes the file, clears the selection-only flag.
void CloseListing();

// The title, CR LF, a space, CR LF, then the whole listing text into the
// destination file (the listing built first when it has no file). False when
// it could not be written.
bool WriteListingText(SurveyDocument& doc, const std::string& destination);
// The listing text through a temporary file onto the clipboard as text.
bool CopyListingTextToClipboard(SurveyDocument& doc);
// The listing's text as the window shows it; empty when it could not be made.
std::string ListingTextOf(SurveyDocument& doc);
// The listing text through a temporary file to the report (its first line
// the title). False when nothing could be written.
bool SendListingToReport(SurveyDocument& doc);
// The current listing file onto the clipboard as text.
void CopyListingFileToClipboard();

// The list positions the last observation-by-observation build gave (32767
// for the other observations; all 32767 after a variable-by-variable build).
std::vector<std::int32_t> ListedPositions(const SurveyDocument& doc);
// "&Recoder...": the numeric variable "Observations listées" (int32) of the
// list positions; its index, or -1.
int RecodeListedObservations(SurveyDocument& doc);

// Every open-text variable (at most 255), variable by variable, in format 3.
void PrepareTextAnswersListing(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
