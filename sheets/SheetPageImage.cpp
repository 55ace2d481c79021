// Pages drawn into picture files: the page writers' picture in the sheet's
// format, and the page as an enhanced metafile.
#include "sheets/SheetPageImage.h"

#include "core/ServerMode.h"
#include "core/Service.h"
#include "core/text/NumberText.h"
#include "objects/RenderFlags.h"
#include "objects/media/WebPictures.h"
#include "platform/gdi/Metafile.h"
#include "sheets/Sheet.h"
#include "study/document/DocumentDialogs.h"
#include "ui/draw/DC.h"

#include <algorithm>
#include <string>

std::shared_ptr<platform::Bitmap> DrawPageBitmap(Sheet& sheet, int observation, int page)
{
    const platform::Rect content = sheet.GetContentRect(page);
    DC dc(std::max(content.Width(), 1), std::max(content.Height(), 1));
    dc.SetGdiPlusMode(sheet.UsesAntiAliasing());
    dc.SetOrigin(-content.left, -content.top);
    {
        ScopedOutputRendering output;
        Sheet::FillWindowColour(dc, content);
        sheet.PaintReadingFrame(dc, observation, page);
        sheet.PaintBackground(dc, page);
        sheet.PaintMaskObjects(dc, observation, page, false);
        sheet.PaintObjects(dc, content, observation, -1, false);
    }
    return dc.GetBitmap();
}

String Sheet::DrawPageImage(const String& path, int observation, int page)
{
    const std::shared_ptr<platform::Bitmap> bitmap = DrawPageBitmap(*this, observation, page);
    if (!bitmap)
        return String();
    const String written = SaveImageForWeb(path, *bitmap, imageFormat, GetImageQuality(), -1);
    const File file(written);
    if (!file.Exists())
        return String();
    // The tips dialog is optional: a server or an export without the desktop shows no tip.
    if (file.GetSize() > LargePagePictureBytes && !IsServerMode())
        if (DocumentDialogs* dialogs = Service<DocumentDialogs>::Find())
            dialogs->ShowTip("ImageTropGrande");
    return written;
}

bool Sheet::DrawPageToEmf(const String& path, int observation, int page)
{
    // Plain EMF through the platform's metafile surface. The frame is the
    // page's content rectangle, and only this page's objects are drawn.
    const platform::Rect content = GetContentRect(page);
    const std::shared_ptr<platform::Metafile> metafile =
        platform::Metafile::Create(std::max(content.Width(), 1), std::max(content.Height(), 1));
    if (!metafile)
        return false;
    {
        DC dc(metafile);
        dc.SetGdiPlusMode(UsesAntiAliasing());
        dc.SetOrigin(-content.left, -content.top);
        dc.SetClipRect(content);
        ScopedOutputRendering output;
        PaintReadingFrame(dc, observation, page);
        PaintBackground(dc, page);
        PaintMaskObjects(dc, observation, page, false);
        PaintObjects(dc, content, observation, page, false);
    }
    // File names built from program text reach the file system in UTF-8.
    const String systemPath = path.ToUTF8();
    return metafile->SaveEmf(std::string(systemPath.GetText(), static_cast<std::size_t>(systemPath.GetLength())));
}
