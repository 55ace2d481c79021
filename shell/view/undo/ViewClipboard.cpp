/*
 * Moves sheet objects to and from the clipboard as XML text, with a PNG picture of them beside it,
 * and also deletes the selection or copies the page text. Copy, cut, delete and paste are first
 * offered to the in-place text editor and stop there if it takes them. Copy resets the paste
 * anchor and offset, which each paste of objects then reads, advancing the offset so that repeated
 * pastes cascade. Paste prefers the XML, which gives objects again; a picture from elsewhere
 * becomes an image file and a media object.
 */
#include "shell/view/View.h"

#include "core/io/File.h"
#include "objects/Object.h"
#include "objects/RenderFlags.h"
#include "objects/media/MediaObject.h"
#include "platform/display/Clipboard.h"
#include "platform/display/ClipboardPictures.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/WinConstants.h"
#include "ui/sys/MessageBoxes.h"
#include "core/io/FileSystem.h"
#include "sheets/Sheet.h"
#include "shell/view/ViewStoredFile.h"
#include "shell/view/undo/PastePlacement.h"
#include "shell/view/undo/ViewClipboardFormats.h"
#include "study/Study.h"
#include "ui/draw/DC.h"

#include <span>
#include <string>

namespace
{

// The copied objects drawn as for print, cropped to their rectangle.
bool PutViewObjectsPicture(Sheet& sheet, bool selectedOnly)
{
    const platform::Rect area = sheet.GetObjectsRect(0, selectedOnly, false);
    if (area.IsEmpty())
        return false;
    DC dc(area.Width(), area.Height());
    dc.FillRectangle({0, 0, area.Width(), area.Height()}, 0xFFFFFF);
    // Shifts sheet coordinates so that the area's corner falls on pixel (0, 0): with area.left at
    // 120, an object at x 150 is drawn at 30.
    dc.SetOrigin(-area.left, -area.top);
    dc.SetGdiPlusMode(sheet.UsesAntiAliasing());
    {
        ScopedOutputRendering printing;
        sheet.PaintObjects(dc, area, -1, -1, selectedOnly);
    }
    const std::shared_ptr<platform::Bitmap> bitmap = dc.GetBitmap();
    std::vector<std::uint8_t> png;
    if (!bitmap || platform::EncodePng(*bitmap, png) != platform::ImageError::None)
        return false;
    return platform::SetClipboardPicture(platform::ClipboardPicture::Png,
                                         std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

} // namespace

bool View::Copy()
{
    if (ForwardToEditor(platform::WM_COPY))
        return true;
    EndEdit(false);
    platform::Clipboard::Empty();
    // With nothing selected the whole sheet is copied, both as XML and as picture.
    const bool selectedOnly = sheet->HasSelection();
    pasteAnchor = {0, 0};
    // One grid step from the start, so that the first paste does not cover the originals.
    pasteOffset = {GridStep, GridStep};
    String text;
    sheet->WriteToString(text, false, selectedOnly);
    // This result alone decides what Copy returns, and so whether Cut goes on to delete; a picture
    // that fails is ignored.
    const bool copied = platform::Clipboard::SetPrivate(
        ViewObjectsClipboardFormat, std::string_view(text.GetText(), static_cast<std::size_t>(text.GetLength())));
    (void)PutViewObjectsPicture(*sheet, selectedOnly);
    return copied;
}

bool View::CopyAsText()
{
    if (ForwardToEditor(platform::WM_COPY))
        return true;
    EndEdit(false);
    // The text follows the same choice as Copy: the selected objects if there are some, otherwise
    // the whole sheet.
    const String text = sheet->GetPageText(0, -1, sheet->HasSelection());
    const String utf8 = text.ToUTF8();
    platform::Clipboard::Empty();
    return platform::Clipboard::SetText(std::string_view(utf8.GetText(), static_cast<std::size_t>(utf8.GetLength())));
}

bool View::DeleteSelection()
{
    if (ForwardToEditor(platform::WM_CLEAR))
        return true;
    if (!sheet->HasSelection())
        return false;
    EndEdit(true);
    ObjectList gone;
    sheet->CollectObjects(0, true, true, gone);
    // The view lets go of its pointers while the objects still exist; after the sheet has deleted
    // them they would dangle.
    for (Object* object : gone)
        ForgetObject(object);
    sheet->DeleteSelection();
    // Catches what the view still holds of objects that went with the deletion without being in
    // the collected list.
    ForgetMissingObjects();
    (void)sheet->Recalculate(true);
    Invalidate(nullptr);
    return true;
}

bool View::Cut()
{
    if (ForwardToEditor(platform::WM_CUT))
        return true;
    // Copy comes first, so that nothing is deleted unless the objects reached the clipboard.
    if (!Copy())
        return false;
    return DeleteSelection();
}

bool View::PasteObjectsText(const String& xml)
{
    // PasteObjects reports nothing here, so an unchanged object count is the sign that the text
    // gave no objects.
    const int before = sheet->CountObjects(0, false, true);
    sheet->PasteObjects(xml, true);
    if (sheet->CountObjects(0, false, true) == before)
        return false;
    (void)sheet->Recalculate(true);
    PastePlacementInput input;
    // Measures the selected objects only, and the move below takes the selection too: both count
    // on the pasted objects being the selected ones.
    input.block = sheet->GetObjectsRect(0, true, true);
    input.anchor = pasteAnchor;
    input.offset = pasteOffset;
    const platform::Rect visible = GetVisibleRect();
    const int page = sheet->PageOfY(visible.top);
    // Only the part of the page body that is in view, so that the paste lands where the user is
    // looking.
    input.freeArea = platform::IntersectRects(sheet->GetBodyRect(page), visible);
    input.pageContentHeight = sheet->GetContentRect(page).Height();
    input.nextPageContent = sheet->GetContentRect(page + 1);
    const PastePlacementResult placed = PlacePastedBlock(input);
    sheet->MoveObjects(placed.move.x, placed.move.y, true);
    pasteOffset = placed.offset;
    Invalidate(nullptr);
    return true;
}

bool View::PastePicture(const std::string& bytes, bool png)
{
    std::shared_ptr<platform::Bitmap> image;
    const auto data = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // Decoding, folder and file all come before the sheet is touched; a failure in one of them
    // leaves the sheet and its selection unchanged.
    if (platform::LoadImageMemory(data, image) != platform::ImageError::None || !image)
        return false;
    (void)png;
    Study* study = sheet->GetStudy();
    if (!study)
        return false;
    File folder = study->GetFilePath().GetDirectory();
    folder.Append("multimedia", '/');
    if (!folder.CreateDirectories())
        return false;
    File target = folder;
    target.Append("Image1.jpg", '/');
    // A free name is taken, so earlier pasted pictures that other objects show are not
    // overwritten.
    target = target.MakeUnique();
    if (platform::SaveJpeg(*image, ToNativePath(target), 100) != platform::ImageError::None)
        return false;
    sheet->DeselectAll();
    // Selected, placed by best fit in the part of the sheet in view, and brought into sight.
    (void)sheet->AddObject(std::make_unique<MediaObject>(sheet, StudyStoredFile(study, target)), true, true);
    Invalidate(nullptr);
    return true;
}

bool View::Paste()
{
    if (ForwardToEditor(platform::WM_PASTE))
        return true;
    EndEdit(true);
    std::string bytes;
    // Tried before the pictures because Copy puts both on the clipboard. Once this format is found
    // its result is final, with no fallback to the picture.
    if (platform::Clipboard::GetPrivate(ViewObjectsClipboardFormat, &bytes))
        return PasteObjectsText(String::FromBytes(bytes.data(), static_cast<int>(bytes.size())));
    const bool png = platform::GetClipboardPicture(platform::ClipboardPicture::Png, &bytes);
    // BMP is asked for only when there is no PNG; either way the bytes end up in the same buffer.
    if (!png && !platform::GetClipboardPicture(platform::ClipboardPicture::Bmp, &bytes))
    {
        // A text or nothing: the page takes objects and pictures only, and the user is told so.
        (void)ShowInformation(Literal("Rien à coller : le presse-papiers ne contient ni objets de page ni image."));
        return false;
    }
    if (AskYesNo(Literal("Voulez-vous coller le contenu du presse-papiers en tant qu'image ?")) != platform::IDYES)
        return false;
    return PastePicture(bytes, png);
}
