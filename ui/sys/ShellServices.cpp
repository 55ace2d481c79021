#include "ui/sys/ShellServices.h"

#include "core/io/FileSystem.h"
#include "platform/gdi/FontSystem.h"
#include "platform/sys/Process.h"

namespace
{

// The setting as it was when the program switched it off, while it is off.
struct SmoothingState
{
    bool saved = true;
    bool switchedOff = false;
};

SmoothingState& Smoothing()
{
    static SmoothingState state;
    return state;
}

std::string& Opener()
{
    static std::string opener = "xdg-open";
    return opener;
}

} // namespace

void SetShellOpener(const String& program)
{
    Opener() = program.IsEmpty() ? std::string("xdg-open") : ToNativePath(program);
}

bool ShellOpen(const String& file)
{
    // Addresses are passed as they are; files in the system's form.
    const String text(file.GetText());
    const bool address = text.FindText("://") > 0 || text.Left(7).Compare("mailto:", false) == 0;
    const std::string target = address ? std::string(text.ToUTF8().GetText()) : ToNativePath(text);
    return platform::OpenDocument(target, Opener()) == platform::OpenResult::Opened;
}

void DisableFontSmoothing()
{
    // Switched off a second time, the setting to give back stays the first one.
    SmoothingState& state = Smoothing();
    if (!state.switchedOff)
        state.saved = platform::RasterTextSmoothing();
    state.switchedOff = true;
    platform::SetRasterTextSmoothing(false);
}

void RestoreFontSmoothing()
{
    SmoothingState& state = Smoothing();
    if (!state.switchedOff)
        return;
    state.switchedOff = false;
    platform::SetRasterTextSmoothing(state.saved);
}

bool IsFontSmoothingEnabled() { return platform::RasterTextSmoothing(); }
