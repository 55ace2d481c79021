#pragma once

// The dialogs of the creation tools of "Combiner des variables"; each starts
// its tool when it ended with OK and returns the tool's result (the new
// variable's index, or -1), or -1 on Cancel.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

int ShowGatheredTextDialog(SurveyDocument& doc); // IDD_280_RECFERTEX
int ShowIdentifierDialog(SurveyDocument& doc);   // IDD_280_RECCODECREE
int ShowProfilesDialog(SurveyDocument& doc);     // IDD_280_RECSTRATE
int ShowMeanDialog(SurveyDocument& doc);         // IDD_280_RECMOY
int ShowQualityDialog(SurveyDocument& doc);      // IDD_280_QUALITE
int ShowTransposeDialog(SurveyDocument& doc);    // IDD_280_RECTRANSP
// IDD_280_FUSION on the last fusion type; multiple forces "Fusion multiple".
int ShowMergeVariables(SurveyDocument& doc, bool multiple);

// The chooser's tools and the numbering are registered by name, which
// enables their buttons.
void RegisterCombineTools();

} // namespace tools

} // namespace quorin
