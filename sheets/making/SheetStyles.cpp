/*
 * Loads and saves the list of model sheets, in an XML or a keyed property format. Load settles
 * which file to use, has ReadFile recognise the format from the content, and then fills in a
 * standard sheet for each kind left without one. Three members carry state from loading to saving:
 * the path, whether it lies in the program data, and whether reading failed. Save uses them to
 * choose its target or to refuse, and SaveTo resets them before calling it.
 */
#include "sheets/making/SheetStyles.h"

#include "core/io/DurableFile.h"
#include "core/io/FileSystem.h"
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "platform/sys/KnownFolders.h"
#include "sheets/Sheet.h"
#include "study/StudySettings.h"

#include <filesystem>
#include <system_error>

namespace
{

const char* const StyleSheetsFileName = "Styles.hys";

// Empty when the platform gives no settings folder; Load then turns to the program data and Save
// returns false.
String StyleSheetsSettingsFile()
{
    const std::string folder = platform::GetSettingsFolder();
    return folder.empty() ? String() : FromNativePath((folder + "/" + StyleSheetsFileName).c_str());
}

} // namespace

SheetStyles& GetSheetStyles()
{
    // Never destroyed: a sheet's destructor reads the settings, which are
    // gone when static objects are destroyed at exit.
    static SheetStyles* styles = new SheetStyles;
    return *styles;
}

void SheetStyles::Load()
{
    DeleteAll();
    unreadable = false;
    fromProgramData = false;
    // A path that exists is kept. Only the fallback to the program data sets fromProgramData,
    // which later sends Save to the user's folder.
    if (path.IsEmpty() || !path.Exists())
    {
        const String own = StyleSheetsSettingsFile();
        if (!own.IsEmpty() && File(own).Exists())
            path = File(own);
        else
        {
            path = File(GetStudySettings().FindLanguageFile(StyleSheetsFileName));
            fromProgramData = true;
        }
    }
    if (!path.IsEmpty() && path.Exists())
    {
        String bytes;
        // Failing to get the bytes and failing to parse them both count as unreadable. A file that
        // does not exist leaves the flag false, so Save may create it.
        unreadable = !ReadFileBytes(path, bytes) || !ReadFile(bytes);
    }
    // Runs after a failed read too, so that each of the kinds 0 to 5 has at least one style to
    // offer.
    for (int kind = 0; kind < 6; ++kind)
        if (CountOfType(kind, kind) == 0)
        {
            auto sheet = std::make_unique<Sheet>(nullptr);
            sheet->kind = kind;
            SetUniqueName(Add(std::move(sheet)), Literal("Style standard"));
        }
}

bool SheetStyles::ReadFile(const String& bytes)
{
    BufferInputStream input(bytes);
    XMLPropertyReader reader(input);
    if (reader.ReadDeclaration() != 0)
    {
        while (reader.ReadNode() && reader.GetStartName().IsEmpty())
            ;
        String version;
        if (reader.GetStartName().Compare("talvek", false) != 0 || !reader.ReadVersion(version) ||
            !reader.EnterElement("talvek"))
            return false;
        while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
        {
            (void)ReadListXML(reader);
            // Moves past the rest of the element whether or not ReadListXML recognised it.
            reader.SkipElement();
        }
        return true;
    }
    // The XML attempt has consumed its own stream, so the keyed format starts again from the same
    // bytes.
    BufferInputStream keyedInput(bytes);
    PropertyInputStream stream(keyedInput);
    String version;
    if (!stream.ReadVersion(version))
        return false;
    for (;;)
    {
        const bool ended = stream.NextLine();
        // The end of the input stops the loop only when it brings no key.
        if (ended && stream.GetKey().IsEmpty())
            break;
        if (!ended && !stream.HasValue() && !ReadListProperties(stream))
            stream.SkipSection();
    }
    return true;
}

void SheetStyles::LoadFrom(const File& file)
{
    path = file;
    Load();
}

bool SheetStyles::SaveTo(const File& file)
{
    // The protection of an unreadable file holds for that file only.
    if (unreadable && file == path)
        return false;
    path = file;
    fromProgramData = false;
    unreadable = false;
    return Save();
}

bool SheetStyles::Save()
{
    // A file that could not be read may be a newer program's: it stays as it is.
    if (unreadable)
        return false;
    const String target = fromProgramData || path.IsEmpty() ? StyleSheetsSettingsFile() : String(path);
    if (target.IsEmpty())
        return false;
    // The error is dropped because a folder that could not be made shows up as a failed write
    // below.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(ToNativePath(target)).parent_path(), ignored);
    String text;
    {
        // The block closes the writer and the buffer before text is written to disk.
        BufferOutputStream buffer(text);
        if (GetStudySettings().UsesXMLFormat())
        {
            XMLPropertyWriter writer(buffer, true);
            String version;
            writer.WriteVersion(version);
            writer.BeginElement("talvek");
            WriteXML(writer, true, true);
            WriteXML(writer, true, false);
            writer.EndElement();
        }
        else
        {
            PropertyOutputStream stream(buffer);
            String version;
            stream.WriteVersion(version);
            WriteProperties(stream, true);
        }
    }
    if (!WriteFileDurably(target, text.GetText(), static_cast<std::size_t>(text.GetLength())))
        return false;
    // Later saves go straight to the file just written, even if the list first came from the
    // program data.
    path = File(target);
    fromProgramData = false;
    return true;
}
