#include "study/Study.h"

#include "study/StudySettings.h"
#include "survey/files/DBase.h"
#include "ui/texts/Translation.h"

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
    if (GetFilePath().IsEmpty())
        return;
    for (int i = 0; i < settings.GetLanguageCount(); i++)
    {
        const String code = settings.GetLanguageCode(i);
        if (languages.IndexOf(code, false) < 0 && TranslationFile(*this, code).Exists())
            languages.AddString(code);
    }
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
