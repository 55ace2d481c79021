#pragma once

#include "shell/app/DesktopServices.h"
#include "shell/frame/DesktopContext.h"

namespace platform {
class Application;
class DocumentTemplate;
}

// The open studies of the program's list (study/Study.h) and the framework's
// document template of studies; the context the frame reads of them and of
// the active sheet window.
class StudyDesktop : public DesktopStudies, public DesktopContext
{
public:
    // The application whose first document template makes the studies.
    explicit StudyDesktop(platform::Application& application) : application(application) {}

    // DesktopStudies
    int GetOpenCount() const override;
    bool CloseAll() override;
    bool CloseStudy(int index) override;
    bool OpenStudy(const String& path) override;
    void NewStudy() override;
    void RefreshWindowTitles() override {}

    // DesktopContext
    int GetOpenStudyCount() const override { return GetOpenCount(); }
    bool HasActiveStudy() const override { return GetOpenCount() > 0; }
    int GetActiveStudyQuestionCount() const override;
    bool HasActiveSheet() const override;
    int GetActiveSheetKind() const override;
    int GetActiveSheetPageCount() const override;
    int CountActiveSheetObjects(int kindMask) const override;
    bool GetSelectionRect(platform::Rect& rect) const override;
    platform::Point GetPageTopLeft(int y) const override;
    FontValues GetCommonTextFormat() const override { return FontValues(); }
    String DescribeSample() const override;
    String ExpandFields(const String& text) const override { return text; }
    bool IsQuestionnaireWindowActive() const override;
    bool IsPrintPreviewShowing() const override { return false; }
    bool IsEditingInPlace() const override;
    void EndEdit() override;
    void ShowStudyWindows(bool) override {}

private:
    platform::DocumentTemplate* GetTemplate() const;

    platform::Application& application;
};

// Script files run by the script engine, one new engine a run; a study or a
// questionnaire they open goes through the application's study template.
class ScriptBasicRunner : public ScriptFileRunner
{
public:
    explicit ScriptBasicRunner(platform::Application& application) : application(application) {}
    void RunFile(const File& file) override;

private:
    platform::Application& application;
};

// Opens help pages and files with the desktop's opener.
class DesktopPageOpener : public PageOpener
{
public:
    void Open(const File& file) override;
};

// Whether a name is a question of some open study (the help page's lists).
bool IsQuestionOfOpenStudy(const String& name);
