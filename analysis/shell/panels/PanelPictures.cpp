/*
 * Paints the pictures that lie under the controls of the panels and dialogs, from the program's
 * resources or from image files. Pictures from files go through one process-wide cache, filled on
 * the first paint that needs them and emptied by the two Free functions. PaintPanelPictures serves
 * a whole WM_PAINT, while the Draw functions work on a device context the caller already has.
 */
#include "analysis/shell/panels/PanelPictures.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/ResourcePictures.h"
#include "analysis/shell/panels/CustomisedMode.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/Languages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"
#include "ui/draw/Images.h"

#include <memory>
#include <string>

namespace quorin
{
namespace
{

// Each flag records that the file was looked for, not that it was found, so a missing picture is
// not searched for again at every repaint.
struct LoadedPanelPictures
{
    std::shared_ptr<platform::Bitmap> background; // the customisation's "fond"
    bool backgroundLooked = false;
    std::shared_ptr<platform::Bitmap> productImage;
    bool imageLooked = false;
};

LoadedPanelPictures& PanelPictureCache()
{
    static LoadedPanelPictures cache;
    return cache;
}

platform::Rect ClientArea(platform::HWND window)
{
    platform::Rect client{};
    (void)platform::GetClientRect(window, &client);
    return client;
}

// The file comes from the customisation or from the program's files, never from one as a fallback
// for the other.
std::shared_ptr<platform::Bitmap> LoadProductImage()
{
    std::string path;
    if (CustomisedMode() != 0)
    {
        if (!FindCustomisedBitmap("image", &path))
            return nullptr;
    }
    else if (FindProgramFile("image", "bmp", &path, false) != 1)
        return nullptr;
    return LoadImageFile(path);
}

} // namespace

void DrawHomeLogo(platform::HWND window, platform::DeviceContext& dc, int variant)
{
    const int id = HomeLogoId(variant, Languages().screenLanguage);
    if (id == 0 || platform::GetDlgItem(window, LogoPlaceControl) == nullptr)
        return;
    platform::Rect place{};
    GetDlgItemRect(window, LogoPlaceControl, &place);
    (void)DrawResourceBitmap(dc, static_cast<unsigned>(id), place, 0);
}

void DrawPanelBackground(platform::HWND window, platform::DeviceContext& dc, int offset, int variant)
{
    const platform::Rect client = ClientArea(window);
    if (CustomisedMode() == 0)
    {
        (void)DrawResourceBitmap(dc, static_cast<unsigned>(6000 + 10 * variant), client, PictureStretch);
        return;
    }
    LoadedPanelPictures& cache = PanelPictureCache();
    if (!cache.backgroundLooked)
    {
        cache.backgroundLooked = true;
        // Only the first call after a free chooses a picture: its variant holds for later calls,
        // whatever variant they pass, until FreePanelBackground.
        const PanelBackground chosen = ChoosePanelBackground(variant);
        if (!chosen.picturePath.empty())
            cache.background = LoadImageFile(chosen.picturePath);
    }
    if (!cache.background)
    {
        (void)DrawResourceBitmap(dc, static_cast<unsigned>(3000 + offset), client, PictureStretchProportion);
        return;
    }
    DrawBitmapAt(dc, *cache.background, 0, 0);
}

void FreePanelBackground()
{
    PanelPictureCache().background.reset();
    PanelPictureCache().backgroundLooked = false;
}

void DrawCustomisedImage(platform::HWND, platform::DeviceContext& dc)
{
    LoadedPanelPictures& cache = PanelPictureCache();
    if (!cache.imageLooked)
    {
        cache.imageLooked = true;
        cache.productImage = LoadProductImage();
    }
    if (!cache.productImage)
        return;
    // The clip would stay on the caller's device context, so it is undone with RestoreDC. For a
    // 100 by 60 image it runs from (2, 2) to (100, 60), hiding the two top rows and two left
    // columns while the rest keeps its place.
    const int saved = dc.SaveDC();
    (void)dc.IntersectClipRect({2, 2, cache.productImage->Width(), cache.productImage->Height()});
    DrawBitmapAt(dc, *cache.productImage, 0, 0);
    (void)dc.RestoreDC(saved);
}

void FreeCustomisedImage()
{
    PanelPictureCache().productImage.reset();
    PanelPictureCache().imageLooked = false;
}

bool PaintPanelPictures(platform::HWND dialog, int offset, int backgroundVariant, int logoVariant)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(dialog, &paint);
    if (dc == nullptr)
        return false;
    // The background goes first because it would cover the logo. Once BeginPaint has succeeded,
    // each path reaches EndPaint.
    DrawPanelBackground(dialog, *dc, offset, backgroundVariant);
    if (logoVariant >= 0)
        DrawHomeLogo(dialog, *dc, logoVariant);
    (void)platform::EndPaint(dialog, &paint);
    return true;
}

} // namespace quorin
