#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// The verbatim window ("Verbatim (extraits)") over the result file of a
// listing of the text workshop, and the entries through which the copy,
// report and save commands reach the workshop's text results.
namespace quorin
{

inline constexpr const char* VerbatimTemplate = "IDD_201_VISUVERB";
inline constexpr int VerbatimText = 108;
inline constexpr int VerbatimTooLong = 7;
inline constexpr int VerbatimCount = 10;
inline constexpr int VerbatimOptions = 3;
inline constexpr int VerbatimTransfer = 5;
inline constexpr int VerbatimRecode = 11; // "&Recoder", the characteristic answers only

struct SurveyDocument;
struct VerbatimListing;

// The file the window shows, the number of answers listed in it and their
// ranks by observation; whether it lists the characteristic answers.
struct VerbatimWindowState
{
    std::string file;
    int listed = 0;
    std::vector<int> ranks;
    bool characteristic = false;
    bool environment = false; // the listing of a word's environment
    bool cut = false;         // the file was too long to be shown whole
    SurveyDocument* document = nullptr;
    platform::HWND window = nullptr;
};

VerbatimWindowState& VerbatimWindowData();
platform::INT_PTR VerbatimWindowProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

// The workshop's listing of its studied question in the survey, with the
// current settings, in a new result file; its path, empty when nothing could
// be written.
std::string WriteWorkshopListing(SurveyDocument& doc, VerbatimListing& listing);
// The modal window over the file of the listing; the button that closed it.
// "&Options..." may write the listing again: file and listing then hold the
// new one (the former file is deleted).
int ShowVerbatimWindow(SurveyDocument& doc, std::string& file, VerbatimListing& listing);

// Writes the workshop's listing with the current settings: choice 0 shows it
// in the window, another choice transfers it (4 clipboard, 3 report, 5 file);
// the result file is deleted afterwards. 0 when nothing could be written.
// While the workshop shows its concordance, the listing is that of the
// word's environment (its own selection, its relative lexicons and lines);
// a transfer while it shows a table or the index takes that text.
int RunVerbatim(int choice);
// While the window is open its file is transferred; else a new listing is.
void CopyVerbatimToClipboard();
// The workshop's text as its transfers take it: the verbatim window's, the
// table or index shown, else the listing of the answers chosen.
std::string WorkshopTransferText();
void PutVerbatimInReport();
void SaveVerbatim();

} // namespace quorin
