// A sheet exported page by page as pictures and plain texts.
#include "sheets/Sheet.h"

#include "core/io/FileHandle.h"
#include "core/text/NumberText.h"
#include "objects/Object.h"
#include "objects/RenderFlags.h"
#include "objects/drawn/DrawnTexts.h"
#include "sheets/SheetPageImage.h"
#include "sheets/writers/SheetListPages.h"
#include "sheets/writers/PageWritingPass.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"

#include <string>

namespace
{
// Numbers pages from 1: a target that is out/form without its extension, prefix "_2_", page 0 and
// ".png" give out/form_2_1.png.
String ExportPagePath(const String& target, const String& prefix, int page, const char* extension)
{
    return File(target).GetPathWithoutExtension() + prefix + IntegerText(page + 1) + extension;
}

bool WriteExportText(const String& path, const String& text)
{
    FileHandle file;
    if (!file.Create(path))
        return false;
    static const unsigned char mark[] = {0xEF, 0xBB, 0xBF};
    const String utf8 = text.ToUTF8();
    // A short write counts as failure, and the text is not attempted when the mark fails. The file
    // is closed on both outcomes, and nothing here removes a partly written one.
    const bool written = file.Write(mark, 3) == 3 && file.Write(utf8.GetText(), utf8.GetLength()) == utf8.GetLength();
    file.Close();
    return written;
}

// Each page in turn; a page lists its file and caption only when written.
template <class WritePage>
bool ExportEachPage(Sheet& sheet, const String& target, const String& prefix, const String& captionPrefix, int page,
                    const char* extension, Strings& files, Strings& captions, WritePage write)
{
    // Declared before the recalculation and kept to the end of the function, so the pass spans
    // every page written.
    PageWritingPass pass(sheet);
    sheet.Recalculate(false);
    bool all = true;
    for (int p = 0; p < sheet.pageCount; ++p)
    {
        // Page -1 takes all pages. An index outside the sheet matches none, so nothing is written
        // and the result is still true.
        if (page != -1 && page != p)
            continue;
        const String path = ExportPagePath(target, prefix, p, extension);
        if (!write(path, p))
        {
            // One failed page makes the result false but does not stop the rest, so the lists may
            // hold entries even then.
            all = false;
            continue;
        }
        // Both lists grow together, so entries added here keep the same index in each. They are
        // not cleared first, which lets several sheets add to the same lists.
        files.AddString(path);
        captions.AddString(captionPrefix + sheet.GetName() + " | " + IntegerText(p + 1));
    }
    return all;
}
} // namespace

bool Sheet::DrawPageToPng(const String& path, int observation, int page)
{
    // The shared pointer holds the bitmap until SavePng, which gets only the raw pointer, has
    // returned. A null bitmap ends in false before that call.
    const std::shared_ptr<platform::Bitmap> bitmap = DrawPageBitmap(*this, observation, page);
    // File names built from program text reach the file system in UTF-8.
    const String systemPath = path.ToUTF8();
    return bitmap &&
           SavePng(bitmap.get(), std::string(systemPath.GetText(), static_cast<std::size_t>(systemPath.GetLength()))) ==
               platform::ImageError::None;
}

bool Sheet::ExportPagesAsPng(const String& target, const String& prefix, const String& captionPrefix, int observation,
                             int page, Strings& files, Strings& captions)
{
    return ExportEachPage(*this, target, prefix, captionPrefix, page, ".png", files, captions,
                          [&](const String& path, int p) { return DrawPageToPng(path, observation, p); });
}

bool Sheet::ExportPagesAsEmf(const String& target, const String& prefix, const String& captionPrefix, int observation,
                             int page, Strings& files, Strings& captions)
{
    return ExportEachPage(*this, target, prefix, captionPrefix, page, ".emf", files, captions,
                          [&](const String& path, int p) { return DrawPageToEmf(path, observation, p); });
}

bool Sheet::ExportPagesAsText(const String& target, const String& prefix, const String& captionPrefix,
                              int observation, int page, Strings& files, Strings& captions)
{
    return ExportEachPage(*this, target, prefix, captionPrefix, page, ".txt", files, captions,
                          [&](const String& path, int p) {
                              return WriteExportText(path, GetPageText(observation, p, false));
                          });
}

// Kind counts before position: a title low on the page beats a text box above it. Within a kind
// the first object in reading order with a non-empty heading is taken. If no object has one, the
// title is the word for a page and its number from 1, such as "Page 3" for index 2.
String Sheet::GetPageTitle(int page) const
{
    for (const unsigned kind : {unsigned(KindTitle), unsigned(KindTextBox), unsigned(KindVariableCard)})
    {
        ObjectList list;
        CollectPageObjects(kind, false, page, list);
        SortReadingOrder(list);
        for (const Object* object : list)
            if (const String text = object->GetHeadingText(); !text.IsEmpty())
                return text;
    }
    return DrawnText(33466, "Page") + " " + IntegerText(page + 1);
}

namespace
{
// Adds the sheet's number from 1 and "_" to the prefix. The sheets share one target, so without it
// page 1 of the second sheet would get the same path as page 1 of the first; with prefix "_" they
// become "_1_1" and "_2_1".
template <class Export>
bool ExportSheetList(const std::vector<Sheet*>& sheets, const String& prefix, Export exportSheet)
{
    bool all = true;
    // The export stands left of the && so that it runs for every sheet; the other way round, the
    // first failure would skip all later sheets.
    for (std::size_t k = 0; k < sheets.size(); ++k)
        all = exportSheet(*sheets[k], prefix + IntegerText(static_cast<int>(k) + 1) + "_") && all;
    return all;
}
} // namespace

bool ExportSheetsPagesAsPng(const std::vector<Sheet*>& sheets, const String& target, const String& prefix,
                            const String& captionPrefix, Strings& files, Strings& captions)
{
    return ExportSheetList(sheets, prefix, [&](Sheet& sheet, const String& name) {
        // The last -1 asks for all pages of each sheet.
        return sheet.ExportPagesAsPng(target, name, captionPrefix, -1, -1, files, captions);
    });
}

bool ExportSheetsPagesAsEmf(const std::vector<Sheet*>& sheets, const String& target, const String& prefix,
                            const String& captionPrefix, Strings& files, Strings& captions)
{
    return ExportSheetList(sheets, prefix, [&](Sheet& sheet, const String& name) {
        return sheet.ExportPagesAsEmf(target, name, captionPrefix, -1, -1, files, captions);
    });
}

// Uses the numbering of the picture exports, so with the same target and prefix a page's text and
// picture differ only in extension.
bool ExportSheetsPagesAsText(const std::vector<Sheet*>& sheets, const String& target, const String& prefix,
                             const String& captionPrefix, Strings& files, Strings& captions)
{
    return ExportSheetList(sheets, prefix, [&](Sheet& sheet, const String& name) {
        return sheet.ExportPagesAsText(target, name, captionPrefix, -1, -1, files, captions);
    });
}
