#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The progress dialog of the print jobs ("IDD_100_IMPENCOURS"): its text
// says what the job does, its "Stop" button or Escape asks the job to stop.
// While it is open it has the mouse; the job polls it between its steps.
namespace quorin
{

inline constexpr const char* PrintProgressTemplate = "IDD_100_IMPENCOURS";
inline constexpr int PrintProgressStopButton = 1;
inline constexpr int PrintProgressTextControl = 2;

class PrintProgress
{
public:
    // Opens the dialog with the text (the template's "Préparation de
    // l'impression" when empty); without the "Stop" button when told.
    explicit PrintProgress(const std::string& text = std::string(), bool withStop = true);
    ~PrintProgress();
    PrintProgress(const PrintProgress&) = delete;
    PrintProgress& operator=(const PrintProgress&) = delete;

    void SetText(const std::string& text);
    // Handles the messages waiting (those of the dialog first); true once
    // "Stop" or Escape was used.
    bool StopRequested();

private:
    platform::HWND window = nullptr;
};

// The open progress dialog, null when no job runs.
platform::HWND PrintProgressWindow();

} // namespace quorin
