#include "platform/win/Display.h"

#include <mutex>

namespace platform {

namespace {

// Serves until a display is installed: windows exist, nothing is shown and no input arrives.
class PlainDisplay final : public Display
{
public:
    const char* GetName() const override { return "plain"; }
    bool IsHeadless() const override { return true; }
    Size GetScreenSize() const override { return Size{1280, 1024}; }
    bool PumpEvents() override { return false; }
};

std::unique_ptr<Display>& Installed()
{
    static std::unique_ptr<Display> display = std::make_unique<PlainDisplay>();
    return display;
}

} // namespace

Display& GetDisplay() { return *Installed(); }

void SetDisplay(std::unique_ptr<Display> display)
{
    Installed() = display ? std::move(display) : std::make_unique<PlainDisplay>();
}

} // namespace platform
