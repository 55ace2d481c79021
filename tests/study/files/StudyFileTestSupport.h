/*
 * Stands in for the services a study asks for while it loads and saves, so that tests run without
 * a user interface. The fakes answer from public fields and count the calls made to them. A scope
 * object installs its fake as the current service and puts the former one back when it ends, so
 * scopes must end in the reverse order of their creation, as local variables do.
 */
#pragma once

#include "core/Service.h"
#include "core/text/String.h"
#include "study/StudyDialogs.h"
#include "study/StudyShellValues.h"
#include "survey/files/DBase.h"
#include "survey/files/SurveyReadResult.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace studytest
{

// Binary mode keeps line ends as stored. A file that can't be opened gives an empty string, just
// like an empty file.
inline std::string ReadFileBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shell's values as a test sets them: surveys opened without a lock.
class FakeShellValues : public StudyShellValues
{
public:
    int GetSurveyOpenMode() const override { return openMode; }
    bool IsRecomputeAsked() const override { return recompute; }
    void ClearRecomputeAsked() override { recompute = false; }
    String GetOfficeSetting() const override { return String(office.c_str()); }
    void EnableEditing() override { editingEnabled++; }
    XMLAttributes GetLanguageAttributes(const String&) const override
    {
        XMLAttributes attributes;
        attributes.AddText("lang2", "xx");
        return attributes;
    }

    void ShowSheet(Study&, Sheet&) override { sheetsShown++; }

    int openMode = 0;
    int sheetsShown = 0;
    bool recompute = false;
    std::string office;
    int editingEnabled = 0;
};

// The study's dialogs: the password and stage dialogs answer as set, the
// import wizard reads the questionnaire file the database names.
class FakeDialogs : public StudyDialogs
{
public:
    bool AskSurveyPassword(const String&, Survey& survey) override
    {
        passwordsAsked++;
        // With passwordAnswer false the survey isn't consulted, as if the dialog were cancelled;
        // otherwise the password set by the test must still be the right one.
        return passwordAnswer && survey.CheckPassword(String(password.c_str()));
    }
    bool ShowStageDialog(Study&) override
    {
        stagesShown++;
        return stageAnswer;
    }
    bool RunImportWizard(DBase& database, const DBase*, bool, bool, bool) override
    {
        wizardRuns++;
        // The import source and the flags are ignored; only a full read counts as success.
        return database.ReadQuestionnaireFile(database.GetFile(), 0, false) == SurveyReadResult::Read;
    }
    std::unique_ptr<DBase> ChooseImportSource() override
    {
        sourcesAsked++;
        return nullptr;
    }

    bool passwordAnswer = true;
    std::string password;
    bool stageAnswer = true;
    int passwordsAsked = 0;
    int stagesShown = 0;
    int wizardRuns = 0;
    int sourcesAsked = 0;
};

// Installs the shell values for one test.
class ShellValuesScope
{
public:
    // Install returns the service it replaces, kept here for the destructor. The fake is declared
    // before previous, so it is already built when it is installed.
    ShellValuesScope() : previous(Service<StudyShellValues>::Install(&values)) {}
    ~ShellValuesScope() { Service<StudyShellValues>::Install(previous); }
    // A copy would put the former service back a second time, while its own fake was never
    // installed.
    ShellValuesScope(const ShellValuesScope&) = delete;
    ShellValuesScope& operator=(const ShellValuesScope&) = delete;

    FakeShellValues values;

private:
    StudyShellValues* previous;
};

// Does for the dialogs what ShellValuesScope does for the shell values; a test that needs both
// declares one of each.
class DialogsScope
{
public:
    DialogsScope() : previous(Service<StudyDialogs>::Install(&dialogs)) {}
    ~DialogsScope() { Service<StudyDialogs>::Install(previous); }
    DialogsScope(const DialogsScope&) = delete;
    DialogsScope& operator=(const DialogsScope&) = delete;

    FakeDialogs dialogs;

private:
    StudyDialogs* previous;
};

} // namespace studytest
