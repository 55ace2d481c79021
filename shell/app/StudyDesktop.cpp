#include "shell/app/StudyDesktop.h"

#include "core/Service.h"
#include "platform/framework/Application.h"
#include "platform/framework/DocumentTemplate.h"
#include "script/ScriptBasic.h"
#include "study/Document.h"
#include "study/StudyScriptOpener.h"
#include "study/Study.h"
#include "study/StudyTemplate.h"
#include "survey/Survey.h"
#include "ui/sys/ShellServices.h"

platform::DocumentTemplate* StudyDesktop::GetTemplate() const
{
    const auto& templates = application.GetDocumentTemplates();
    return templates.empty() ? nullptr : templates.front().get();
}

void ScriptBasicRunner::RunFile(const File& file)
{
    const auto& templates = application.GetDocumentTemplates();
    if (templates.empty())
        return;
    StudyScriptOpener opener(*templates.front());
    ScopedService<ScriptDocumentOpener> opening(&opener);
    // The engine reports its own errors in a message box.
    (void)ScriptBasic().RunFile(file);
}

int StudyDesktop::GetOpenCount() const { return GetStudies().GetCount(); }

bool StudyDesktop::CloseAll() { return GetStudies().CloseAll(); }

bool StudyDesktop::CloseStudy(int index)
{
    Studies& studies = GetStudies();
    if (index < 0 || index >= studies.GetCount())
        return false;
    return studies.GetAt(index)->CloseIfAllowed();
}

bool StudyDesktop::OpenStudy(const String& path)
{
    platform::DocumentTemplate* documents = GetTemplate();
    return documents != nullptr && OpenStudyDocument(*documents, File(path)) != nullptr;
}

void StudyDesktop::NewStudy()
{
    if (platform::DocumentTemplate* documents = GetTemplate())
        (void)OpenStudyDocument(*documents, File());
}

int StudyDesktop::GetActiveStudyQuestionCount() const
{
    Studies& studies = GetStudies();
    if (studies.GetCount() == 0)
        return 0;
    const Survey* survey = studies.GetAt(studies.GetCount() - 1)->GetSurvey();
    return survey != nullptr ? survey->GetQuestionCount() : 0;
}

void DesktopPageOpener::Open(const File& file) { (void)ShellOpen(file); }

bool IsQuestionOfOpenStudy(const String& name)
{
    Studies& studies = GetStudies();
    for (int i = 0; i < studies.GetCount(); ++i)
        if (const Survey* survey = studies.GetAt(i)->GetSurvey())
            if (survey->FindQuestion(name) != nullptr)
                return true;
    return false;
}
