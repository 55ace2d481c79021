#pragma once

#include "core/text/String.h"

#include <cstdint>

// The progress of a web import's downloads and the user's say over them:
// cancel (no table at all), stop (keep the pages so far) and skip (abandon
// the page being downloaded). This base counts and keeps time; the wizard's
// dialog shows it and pumps the window messages (Refresh).
class ImportNetWait
{
public:
    ImportNetWait(const String& title, int total);
    virtual ~ImportNetWait() = default;
    ImportNetWait(const ImportNetWait&) = delete;
    ImportNetWait& operator=(const ImportNetWait&) = delete;

    // The current step (the download line hidden).
    virtual void ShowMessage(const String&) {}
    // The page being downloaded (the message hidden, "Ignorer" enabled).
    virtual void ShowDownload(const String&) {}
    // "Interrompre le téléchargement de %s ?": true abandons the page.
    virtual bool AskAbandon(const String&) { return true; }

    // False at once when cancelled; unless stopped, refreshes the counts and
    // lets the user act; true while neither cancelled nor stopped.
    [[nodiscard]] bool Update();
    bool IsRunning() const { return !cancelFlag && !stopFlag; }
    bool IsCancelled() const { return cancelFlag; }
    // True once after "Ignorer" was pressed.
    [[nodiscard]] bool TakeSkip();

    void Cancel() { cancelFlag = true; }
    void Stop() { stopFlag = true; }
    void Skip() { skipFlag = true; }

    // Whole seconds since the start, and the estimate of what remains (0
    // before any page was tried).
    std::int64_t GetElapsedSeconds() const;
    std::int64_t GetRemainingSeconds(std::int64_t elapsed) const;
    // "hh:mm:ss".
    static String FormatDuration(std::int64_t seconds);

    const String title;
    int total = 0;
    int downloaded = 0;
    int failed = 0;

protected:
    // Shows the counts and times and processes pending window messages.
    virtual void Refresh() {}
    virtual std::int64_t GetTickMilliseconds() const;

private:
    bool cancelFlag = false;
    bool stopFlag = false;
    bool skipFlag = false;
    mutable std::int64_t start = 0;
    mutable bool started = false;
};
