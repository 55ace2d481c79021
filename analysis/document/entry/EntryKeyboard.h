#pragma once

// The keys of the data-entry window as its key filter sees them before the
// focused control: digits choose categories, Enter and the page keys become
// commands, refused characters sound the warning.
namespace quorin
{

struct SurveyDocument;
struct EntryState;

struct EntryKeyResult
{
    bool eaten = false;
    int command = 0; // a command to post to the window, 0 none
};

// Virtual keys the filter reads.
inline constexpr unsigned EntryKeyBack = 0x08;
inline constexpr unsigned EntryKeyReturn = 0x0D;
inline constexpr unsigned EntryKeyEscape = 0x1B;
inline constexpr unsigned EntryKeyPageUp = 0x21;
inline constexpr unsigned EntryKeyPageDown = 0x22;

EntryKeyResult OnEntryChar(SurveyDocument& doc, EntryState& state, unsigned char c, bool focusInText);
EntryKeyResult OnEntryKeyDown(SurveyDocument& doc, EntryState& state, unsigned key, bool shift, bool focusInText);
// The 700 ms timer: the digits typed so far are forgotten.
void OnEntryDigitTimer(EntryState& state);
// Toggles box k of the page (k counts over the rows of a battery).
void ToggleCategory(SurveyDocument& doc, EntryState& state, int k);
// The error of state.error on the message line with the error alert; the number is cleared.
void ShowEntryError(EntryState& state);
void HideEntryMessage(EntryState& state);
// Rebuilds the Checked flags of the page from the slots.
void RebuildCheckedBoxes(SurveyDocument& doc, EntryState& state);
// Whether the page is a battery of scales (one row per question).
bool IsBatteryPage(const SurveyDocument& doc, int q);

} // namespace quorin
