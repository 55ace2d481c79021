#pragma once

// The data-entry window over the entry session: "IDD_130_REPDIRECTE" for
// new observations, "IDD_130_MODIFREP" for modifying existing ones. The
// window shows the session's page (title, category boxes, fields, counters,
// message line), hands its commands, clicks, keys and timer to the session,
// and ends when the session ends.
namespace quorin
{

struct SurveyDocument;

// Mode 0 direct entry, any other modify. 1 when the window ran, 0 when it
// did not open (modify without an observation to show, or no template).
int RunEntryWindow(SurveyDocument& doc, int mode);

// The timer of the digits typed for a category number.
inline constexpr unsigned EntryDigitTimerId = 1;
inline constexpr unsigned EntryDigitTimerMs = 700;

} // namespace quorin
