// The second companion library, talvekstudy.so, which talvek.so loads beside
// itself when the analysis program's translation editor asks for the texts
// of the main program's study or sends their translations back. It carries
// the study, its sheets and their objects, with the main program's settings,
// so that a study reads and saves here as it does in the main program.
#include "tools/talvekbridge/QuietPrompts.h"

#include "core/Service.h"
#include "core/io/File.h"
#include "core/io/FileSystem.h"
#include "forms/StudyContents.h"
#include "script/ScriptServices.h"
#include "shell/settings/SettingsServices.h"
#include "shell/settings/Setup.h"
#include "study/Study.h"
#include "study/StudyShellValues.h"
#include "SuiteResources.h"
#include "ui/draw/PlatformObjects.h"

#include <memory>
#include <mutex>

namespace
{

// The main program's values, but for the lock a survey is opened with: the
// analysis program holds the survey open while its translation editor asks,
// so the study reads its questionnaire without a lock of its own.
class SharedSurveyValues : public StudyShellValues
{
public:
    explicit SharedSurveyValues(StudyShellValues& values) : values(values) {}
    int GetSurveyOpenMode() const override { return 0; }
    bool IsRecomputeAsked() const override { return values.IsRecomputeAsked(); }
    void ClearRecomputeAsked() override { values.ClearRecomputeAsked(); }
    String GetOfficeSetting() const override { return values.GetOfficeSetting(); }
    void EnableEditing() override { values.EnableEditing(); }
    XMLAttributes GetLanguageAttributes(const String& code) const override
    {
        return values.GetLanguageAttributes(code);
    }
    void ShowSheet(Study& study, Sheet& sheet) override { values.ShowSheet(study, sheet); }

private:
    StudyShellValues& values;
};

void InstallOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static talvekbridge::QuietPrompts prompts;
        Service<UserPrompts>::Install(&prompts);
        InstallScriptServices();
        resources::RegisterSuiteResources();
        StartDrawingObjects(96);
        InstallStudyContents();
        // The main program's settings, read as its start-up reads them: the
        // languages of the study's texts are the settings' list.
        static Setup setup;
        setup.Load();
        InstallSettingsServices(setup);
        static SharedSurveyValues values(Service<StudyShellValues>::Get());
        Service<StudyShellValues>::Install(&values);
    });
}

// The study of the file, read whole (its sheets made by the contents
// installed first); null when it cannot be.
std::unique_ptr<Study> LoadStudy(const char* file)
{
    InstallOnce();
    auto study = std::make_unique<Study>();
    if (file == nullptr || !study->Load(File(FromNativePath(file))))
        return nullptr;
    return study;
}

} // namespace

extern "C" {

// study: the study file (.hyp); reply: the file that gets a header line of
// the language codes, then one line per text of the study in every language
// of the settings' list, in the list's order. 1 when written, else 0.
__attribute__((visibility("default"))) int TalvekStudyGetTranslations(const char* study, const char* reply)
{
    const std::unique_ptr<Study> read = reply != nullptr ? LoadStudy(study) : nullptr;
    return read && read->ExportTranslations(FromNativePath(reply), false) ? 1 : 0;
}

// file: a header line of language codes, then one line per text with its
// translations in the header's columns. The study takes the translations of
// the texts it has and its study file is saved (the survey's files are the
// analysis program's). 1 when saved, else 0 (the study file as it was).
__attribute__((visibility("default"))) int TalvekStudySetTranslations(const char* study, const char* file)
{
    const std::unique_ptr<Study> read = file != nullptr ? LoadStudy(study) : nullptr;
    bool applied = false;
    if (!read || !read->ReadTranslations(FromNativePath(file), applied))
        return 0;
    // The analysis program holds the survey and saves it itself: the study file alone is written.
    return !applied || read->SaveStudyFile() ? 1 : 0;
}
}
