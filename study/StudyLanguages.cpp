#include "study/Study.h"

#include "core/io/FileSystem.h"
#include "core/io/FolderListings.h"
#include "study/StudySettings.h"
#include "survey/files/DBase.h"
#include "ui/texts/Translation.h"

#include <sys/stat.h>

namespace
{

void AddLanguage(Strings& languages, const String& code)
{
    if (code.IsEmpty())
        return;
    for (const String* known : languages)
        if (known->Compare(code, false) == 0)
            return;
    languages.AddString(code);
}

// The translation file of a language: beside the study, named like it with
// the code and ".txt".
File TranslationFile(const Study& study, const String& code)
{
    return File(String(study.GetFilePath().GetPathWithoutExtension()) + code + ".txt");
}

// The codes of settings, not yet in languages, whose translation file lies
// beside the study (found as File::Exists finds it: whatever the case). The
// server refreshes the languages on every stored answer: the study's folder
// is looked at once, its listing kept while it does not change, instead of
// looking for each code's file on the disk.
void AddTranslationFiles(const Study& study, const StudySettings& settings, Strings& languages)
{
    const File stem = study.GetFilePath().GetPathWithoutExtension();
    const String directory = stem.GetDirectory();
    // A folder that is there as written needs no case-free look-up: one stat less.
    const String utf8Directory = directory.ToUTF8();
    std::string folder = directory.IsEmpty() ? std::string(".")
                                             : std::string(utf8Directory.GetText(), static_cast<std::size_t>(utf8Directory.GetLength()));
    struct stat info;
    const bool asWritten = folder.find('\\') == std::string::npos && stat(folder.c_str(), &info) == 0;
    if (!asWritten)
    {
        folder = ToNativePath(directory);
        if (stat(folder.c_str(), &info) != 0)
            return;
    }
    if (!S_ISDIR(info.st_mode))
        return;
    const String name = String(stem.GetName()).ToUTF8();
    const std::string prefix(name.GetText(), static_cast<std::size_t>(name.GetLength()));
    for (int i = 0; i < settings.GetLanguageCount(); i++)
    {
        const String code = settings.GetLanguageCode(i);
        if (languages.IndexOf(code, false) >= 0)
            continue;
        const String utf8 = code.ToUTF8();
        const std::string file = prefix + std::string(utf8.GetText(), static_cast<std::size_t>(utf8.GetLength())) + ".txt";
        const std::string found = folderlistings::FindIgnoringCase(folder, info, file);
        struct stat entry;
        if (!found.empty() && stat((folder + "/" + found).c_str(), &entry) == 0 && !S_ISDIR(entry.st_mode))
            languages.AddString(code);
    }
}

} // namespace

void Study::RefreshLanguages()
{
    languages.RemoveAll();
    const StudySettings& settings = GetStudySettings();
    if (database)
    {
        const QuestionnaireDescription& header = database->GetHeader();
        String main = header.Langue.ToString();
        languages.AddString(main.IsEmpty() ? settings.GetCurrentLanguageCode() : main);
        for (const LanguageEntry& entry : header.Traductions)
            if (entry.texts[SlotLanguage].has_value())
                AddLanguage(languages, *entry.texts[SlotLanguage]);
    }
    if (!GetFilePath().IsEmpty())
        AddTranslationFiles(*this, settings, languages);
}

void Study::SetLanguage(const String& code)
{
    StudySettings& settings = GetStudySettings();
    settings.SelectLanguages(code);
    if (code == languageCode)
        return;
    translation = nullptr;
    languageCode = code;
    const File file = TranslationFile(*this, code);
    if (!code.IsEmpty() && file.Exists())
    {
        const Translation* table = LoadTranslationTable(file);
        if (table && !table->IsEmpty())
        {
            translation = table;
            const String own = table->GetSecondLanguageName();
            settings.SetSurveyTextLanguage(own.IsEmpty() ? code : own);
        }
    }
    Refresh();
    InvalidateSheets(false);
}
