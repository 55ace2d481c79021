// The program data files that the settings object loads, and the lookups
// over its folders.
#include "shell/settings/Setup.h"

#include "core/io/FileSystem.h"
#include "core/io/InputStream.h"
#include "core/text/CodePages.h"
#include "core/text/NumberText.h"
#include "platform/sys/KnownFolders.h"
#include "ui/draw/Images.h"
#include "ui/sys/SettingsFiles.h"
#include "ui/texts/StringID.h"
#include "ui/texts/Translation.h"
#include "html/HtmlCharset.h"
#include "script/runtime/Basic.h"

#include <clocale>

namespace
{

File ProgramFolder()
{
    File folder = FromNativePath(platform::GetProgramFolder().c_str());
    // The empty test must come first, because the last character of an empty path would be at
    // index -1.
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '/')
        folder.AppendChar('/');
    return folder;
}

// The whole file; false when it does not open.
bool ReadWholeFile(const File& file, String& text)
{
    // Cleared first, so an empty file name leaves no text from an earlier read.
    text.Clear();
    return !file.IsEmpty() && ReadFileBytes(file, text);
}

char LocaleDecimalChar()
{
    const std::lconv* conventions = std::localeconv();
    return conventions && conventions->decimal_point && conventions->decimal_point[0] ? conventions->decimal_point[0]
                                                                                      : ',';
}

} // namespace

// The free lookup functions get this bundle instead of the Setup object. It is built anew for each
// lookup, so a changed interface code or media folder list counts from the next call.
DataFolders Setup::GetFolders() const
{
    DataFolders folders;
    folders.programFolder = ProgramFolder();
    folders.dataFolder = GetDataFolder();
    folders.interfaceCode = interfaceCode;
    folders.mediaFolders = mediaFolders;
    return folders;
}

File Setup::GetDataFolder() const
{
    String folder = GetSetting("Fichiers", "Fichiers");
    if (folder.IsEmpty())
        folder = "Fichiers";
    // A relative setting counts from the program folder: "Data" under "/app/" becomes
    // "/app/Data/". The closing slash is added when missing.
    File absolute = File(folder).MakeAbsolute(ProgramFolder());
    if (absolute.IsEmpty() || absolute[absolute.GetLength() - 1] != '/')
        absolute.AppendChar('/');
    return absolute;
}

// The leading :: reaches the free function; the bare name would find this member first.
File Setup::FindLanguageFile(const String& name) const { return ::FindLanguageFile(GetFolders(), name); }

File Setup::FindMediaFile(const String& name, const String& studyFolder) const
{
    return ::FindMediaFile(GetFolders(), name, studyFolder);
}

File Setup::GetModuleFile(const String& name) const
{
    File modules = FromNativePath((platform::GetProgramFolder() + "/Modules/").c_str());
    // Only the path is built here; whether the file exists is for the caller to test, as the
    // constructor does.
    return File(name).MakeAbsolute(modules);
}

File Setup::MakeMediaPathRelative(const String& path, const String& studyFolder) const
{
    return ::MakeMediaPathRelative(GetFolders(), path, studyFolder);
}

File Setup::MakeDataPathRelative(const String& path) const { return ::MakeDataPathRelative(GetFolders(), path); }

// mediaFolders is derived from the user's folders and the catalogue, so it must be rebuilt after
// either changes for FindMediaFile to see it.
void Setup::BuildMediaFolders()
{
    std::vector<String> catalogueFolders;
    for (const MediaPath& path : catalogue.mediaPaths)
        catalogueFolders.push_back(path.folder);
    mediaFolders = ::BuildMediaFolders(ProgramFolder(), userMediaFolders, catalogueFolders);
}

void Setup::LoadLanguages()
{
    String text;
    // An unreadable file still goes through ReadLanguageList, with empty text. The assignment
    // replaces all rows, so pointers from FindLanguage must not be kept across it.
    languages = ReadWholeFile(FindLanguageFile(LoadStringID(IDS_LANGUAGES_FILE)), text) ? ReadLanguageList(text)
                                                                                        : ReadLanguageList(String());
    LoadMainTranslation(FindLanguageFile(LoadStringID(IDS_ENGLISH_INTERFACE_FILE)));
    const String code = ReadSetting("Langue", "Ressources", Variant(String())).ToString();
    // New rows: what they give is applied again even for the same codes.
    appliedLanguages.reset();
    // The command-line language replaces only the data language; the interface stays with the
    // stored code. The rows must be loaded by now, since both codes are looked up in them.
    SetLanguages(code, commandLineLanguage.IsEmpty() ? code : commandLineLanguage);
}

// Works on the rows in languages, so it has to run after LoadLanguages, which replaces them.
void Setup::LoadCultures()
{
    String text;
    if (ReadWholeFile(FindLanguageFile("cultures.txt"), text))
        ApplyCultures(text, languages, cultureTitle);
    else
        cultureTitle.Clear();
}

void Setup::LoadContents()
{
    FileInputStream input;
    const File file = FindLanguageFile("contenus.xml");
    if (!file.Exists() || !input.Open(file))
        return;
    // A file that is not a catalogue leaves everything as it was.
    ContentsCatalogue read = catalogue;
    // Reading goes into a copy, because a failed read may have changed part of it. Without an
    // interface language, FR is used.
    if (ReadContentsCatalogue(input, interfaceCode.IsEmpty() ? String("FR") : interfaceCode, read))
    {
        // Pointers from FindFormSkin and FindPictos point into the old catalogue and must not be
        // used after this.
        catalogue = std::move(read);
        // The chart pickers and the cards read the models from the one catalogue.
        SetChartModels(catalogue.graphicModels);
    }
}

void Setup::SetLanguages(const String& interfaceWanted, const String& dataWanted)
{
    const LangParams* interfaceRow = FindLanguage(interfaceWanted);
    const LangParams* dataRow = FindLanguage(dataWanted);
    // A code without a row becomes empty here, and that empty code, not the one asked for, is what
    // gets compared and stored.
    const String interfaceFound = interfaceRow ? interfaceRow->code : String();
    const String dataFound = dataRow ? dataRow->code : String();
    // The study server asks for its study's language on every page, from
    // page workers side by side: the languages in force are only read.
    const std::pair<String, String> asked{interfaceFound, dataFound};
    // The codes are public members, so the remembered pair alone could still match after someone
    // changed them; both are compared as well. Returning before the first assignment is what keeps
    // repeated calls free of writes.
    if (appliedLanguages == asked && interfaceCode == interfaceFound && dataCode == dataFound)
        return;
    // Set before the translations load: FindLanguageFile passes interfaceCode on through
    // GetFolders, and the searches below would otherwise still use the previous language.
    interfaceCode = interfaceFound;
    dataCode = dataFound;
    // The interface file is named by the row's resourceCode, the data file by its code. Without a
    // row, an empty file name is passed.
    LoadInterfaceTranslation(interfaceCode,
                             interfaceRow ? String(FindLanguageFile("Talvek" + interfaceRow->resourceCode + ".txt"))
                                          : String());
    LoadSecondaryTranslation(dataCode, dataRow ? String(FindLanguageFile("Talvek" + dataRow->code + ".txt")) : String());
    // The data language decides code page, charset and decimal mark; the interface's row stands in
    // only when the data code is unknown.
    const LangParams* row = dataRow ? dataRow : interfaceRow;
    if (row)
    {
        // A row without a code page leaves the one in force, while charset and decimal mark are
        // taken in any case.
        if (!row->codePage.IsEmpty())
        {
            SetCodePage(row->codePage.GetText());
            SetHtmlCharset(row->codePage);
        }
        fontCharset = row->charset;
        languageDecimalChar = row->decimalChar;
    }
    else
    {
        fontCharset = 1;
        languageDecimalChar = LocaleDecimalChar();
    }
    const String direction = dataRow ? dataRow->resourceCode : interfaceRow ? interfaceRow->code : String();
    languageAttributes = RightToLeftAttributes(direction);
    // The leading blank lets the text follow a tag name directly, and the empty form adds nothing
    // to the tag.
    directionAttribute = languageAttributes.IsEmpty() ? String() : String(" dir=\"RTL\"");
    tagAttributes = languageAttributes.IsEmpty() ? String() : " " + languageAttributes;
    // languageDecimalChar has just been set, so the pair that PublishSettings hands over is handed
    // over again.
    SetDecimalChars(userDecimalChar, languageDecimalChar);
    // The script's words follow the interface: French, else English, the
    // reference of the languages without texts of their own. The tables are
    // rebuilt only on a real change.
    const ScriptTextLanguage script = interfaceCode.IsEmpty() || SameLanguageCode(interfaceCode, "FR")
                                          ? ScriptTextLanguage::French
                                          : ScriptTextLanguage::English;
    if (script != GetScriptTextLanguage())
        ResetScriptTables(script);
    // Recorded last: if a step above throws, the same request does the whole work again next time.
    appliedLanguages = asked;
}

const LangParams* Setup::FindLanguage(const String& code) const
{
    const int index = FindLanguageIndex(code);
    return index >= 0 ? &languages[static_cast<std::size_t>(index)] : nullptr;
}

int Setup::FindLanguageIndex(const String& code) const { return FindLanguageRow(languages, code); }

int Setup::GetLanguageIndex() const
{
    // The open study's language comes between these two once studies exist.
    const int index = FindLanguageIndex(dataCode);
    // The data language is tried first, then the interface's, then FR. The result is negative when
    // none has a row, so test it before indexing.
    return index >= 0 ? index : GetDefaultLanguageIndex();
}

int Setup::GetDefaultLanguageIndex() const
{
    const int index = FindLanguageIndex(interfaceCode);
    return index >= 0 ? index : FindLanguageIndex("FR");
}

String Setup::GetLanguageName(const String& code) const
{
    const LangParams* row = FindLanguage(code);
    // An unknown code is returned as it is, without a dash or name.
    if (!row)
        return code;
    const int interfaceIndex = GetDefaultLanguageIndex();
    const String interfaceRowCode =
        interfaceIndex >= 0 ? languages[static_cast<std::size_t>(interfaceIndex)].code : String();
    // The position here is the index into names, so the order must match its columns: an interface
    // in DE is at 2 and takes names[2]. An interface outside these five gives the code and dash
    // without a name.
    const char* order[] = {"FR", "EN", "DE", "PO", "ES"};
    for (std::size_t i = 0; i < 5; ++i)
        if (SameLanguageCode(interfaceRowCode, order[i]))
            return code + " - " + row->names[i];
    return code + " - ";
}

String Setup::GetLanguageTitle(const String& code) const
{
    const LangParams* row = FindLanguage(code);
    if (row && !row->culture.IsEmpty())
        return code + " - " + row->culture;
    return GetLanguageName(code);
}

const FormSkin* Setup::FindFormSkin(const String& name, const String& fallbackName)
{
    if (!name.IsEmpty())
    {
        // Names are compared without case and accents, and the first match wins. A catalogue skin
        // comes before an inline description.
        for (const FormSkin& skin : catalogue.skins)
            if (skin.name.ToLowerNoAccents() == name.ToLowerNoAccents())
                return &skin;
        // There is a single inlineSkin, so reading the next inline name changes what an earlier
        // returned pointer shows.
        if (IsInlineSkin(name) && inlineSkin.ReadInline(name))
            return &inlineSkin;
    }
    // The second search gets no fallback of its own, so the recursion ends after one step.
    return fallbackName.IsEmpty() ? nullptr : FindFormSkin(fallbackName);
}

const Pictos* Setup::FindPictos(const String& name) const
{
    for (const Pictos& picto : catalogue.pictos)
        if (picto.name.ToLowerNoAccents() == name.ToLowerNoAccents())
            return &picto;
    return nullptr;
}

std::shared_ptr<platform::Bitmap> Setup::GetFormSkinImage(const String& name)
{
    // The cast is there to store the loaded image in the skin itself, which belongs to this
    // object.
    FormSkin* skin = const_cast<FormSkin*>(FindFormSkin(name));
    if (!skin)
        return nullptr;
    if (!skin->imageTried)
    {
        // Marked before loading, so an image that fails to load is not tried again and the result
        // stays null.
        skin->imageTried = true;
        skin->loadedImage = LoadImageFile(ToNativePath(FindMediaFile(skin->image)));
    }
    return skin->loadedImage;
}

std::shared_ptr<platform::Bitmap> Setup::GetPictosImage(const String& name)
{
    Pictos* picto = const_cast<Pictos*>(FindPictos(name));
    if (!picto)
        return nullptr;
    // Same rule as for skins: one attempt for each entry, whatever its outcome.
    if (!picto->imageTried)
    {
        picto->imageTried = true;
        picto->loadedImage = LoadImageFile(ToNativePath(FindMediaFile(picto->image)));
    }
    return picto->loadedImage;
}

ColourValue Setup::GetTableColour(int index) const
{
    if (index >= 0 && index < static_cast<int>(colours.size()))
        return colours[static_cast<std::size_t>(index)];
    // A number outside the table is taken as the colour itself: with 16 entries, 3 gives the
    // fourth entry and 255 comes back as 255.
    return static_cast<ColourValue>(index);
}

ColourValue Setup::FindColourIndex(ColourValue colour) const
{
    // The reverse of GetTableColour: the first of several equal entries wins, and a colour not in
    // the table is returned unchanged, which GetTableColour passes through if it lies beyond the
    // table.
    for (std::size_t i = 0; i < colours.size(); ++i)
        if (colours[i] == colour)
            return static_cast<ColourValue>(i);
    return colour;
}

ColourValue Setup::GetPaletteColour(int palette, int index) const
{
    // A palette number out of range, such as -1, falls back to the settings' own colour table.
    if (palette < 0 || palette >= static_cast<int>(catalogue.palettes.size()))
        return GetCycledColour(index);
    return GetCycledEntry(catalogue.palettes[static_cast<std::size_t>(palette)].colours, index);
}
