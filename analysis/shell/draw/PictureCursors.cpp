/*
 * Supplies cursors made from picture resources, registering each picture with the display under
 * its resource id and then loading the cursor by that id.
 */
#include "analysis/shell/draw/PictureCursors.h"

#include "platform/image/Bitmap.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/WinConstants.h"
#include "ui/draw/Images.h"

#include <map>
#include <memory>
#include <mutex>

namespace quorin
{

platform::HCURSOR LoadPictureCursor(unsigned id, platform::Point hotSpot)
{
    // Each picture goes to the display once; the answer is kept with its id.
    static std::mutex lock;
    // Failures are remembered as well, so a missing picture is looked up once. For a known id the
    // hot spot of later calls is ignored.
    static std::map<unsigned, bool> handed;
    bool made = false;
    {
        // The lock spans the loading, so two threads cannot register the same picture twice.
        std::lock_guard guard(lock);
        const auto found = handed.find(id);
        if (found != handed.end())
            made = found->second;
        else
        {
            const std::shared_ptr<platform::Bitmap> image = LoadPngResource(id);
            if (image)
                platform::GetDisplay().SetCursorImage(id, *image, hotSpot);
            made = handed[id] = image != nullptr;
        }
    }
    return platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(made ? id : platform::IDC_ARROW));
}

} // namespace quorin
