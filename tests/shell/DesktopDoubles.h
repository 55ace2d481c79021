/*
 * Test doubles for the services the shell calls: a test sets public fields to choose the answers,
 * then reads counters and call lists to see what was asked. The number of open studies is kept in
 * the context double alone; the studies and forms doubles hold references that lead to it, so a
 * study opened or closed through either one is seen by whoever asks the context. DesktopDoubles
 * builds them in dependency order and installs them as services for as long as it lives.
 */
#pragma once

#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/win/MessageBox.h"
#include "shell/app/DesktopServices.h"
#include "shell/frame/DesktopContext.h"
#include "ui/sys/FileQuestions.h"
#include "SuiteResources.h"

#include <deque>
#include <string>
#include <vector>

// Doubles of the shell's neighbours: each records what it was asked.

class ContextDouble : public DesktopContext
{
public:
    // Shared with StudiesDouble and FormActionsDouble, which raise and lower it. A test may also
    // set it to 0 directly, as if the user had closed the last study.
    int openStudies = 0;
    // Independent of openStudies: opening a study through the doubles does not turn this on.
    bool activeStudy = false;
    int questions = 0;
    bool sheet = false;
    int kind = 0;
    int pages = 1;
    int relationObjects = 0;
    bool selection = false;
    platform::Rect selectionRect;
    // Pages stacked from y = 0, each this high with this left margin.
    int pageHeight = 1000;
    int pageLeft = 20;
    FontValues format;
    String sample;
    bool questionnaire = false;
    bool preview = false;
    bool inPlace = false;
    int endEdits = 0;
    // One entry per call, in order, so a hide followed by a show reads as {false, true}.
    std::vector<bool> shownWindows;

    int GetOpenStudyCount() const override { return openStudies; }
    bool HasActiveStudy() const override { return activeStudy; }
    int GetActiveStudyQuestionCount() const override { return questions; }
    bool HasActiveSheet() const override { return sheet; }
    int GetActiveSheetKind() const override { return kind; }
    int GetActiveSheetPageCount() const override { return pages; }
    int CountActiveSheetObjects(int) const override { return relationObjects; }
    bool GetSelectionRect(platform::Rect& rect) const override
    {
        // The rectangle is written even when the result is false, so the result alone tells
        // whether there is a selection.
        rect = selectionRect;
        return selection;
    }
    platform::Point GetPageTopLeft(int y) const override
    {
        // Integer division drops the offset inside the page: with a height of 1000, y = 2500 gives
        // 2 * 1000 = 2000. pageHeight must not be 0.
        return platform::Point{pageLeft, y / pageHeight * pageHeight};
    }
    FontValues GetCommonTextFormat() const override { return format; }
    String DescribeSample() const override { return sample; }
    String ExpandFields(const String& text) const override { return text; }
    bool IsQuestionnaireWindowActive() const override { return questionnaire; }
    bool IsPrintPreviewShowing() const override { return preview; }
    bool IsEditingInPlace() const override { return inPlace; }
    void EndEdit() override { ++endEdits; }
    void ShowStudyWindows(bool show) override { shownWindows.push_back(show); }
};

class StudiesDouble : public DesktopStudies
{
public:
    explicit StudiesDouble(ContextDouble& context) : context(context) {}
    // Not owned: the context has to outlive this object.
    ContextDouble& context;
    bool refuseClose = false;
    bool openFails = false;
    std::vector<std::string> opened;
    int closeAllCalls = 0;
    int newStudies = 0;
    int titleRefreshes = 0;

    int GetOpenCount() const override { return context.openStudies; }
    bool CloseAll() override
    {
        // Counted before the refusal is looked at, so an attempt that was refused shows up as
        // well.
        ++closeAllCalls;
        if (refuseClose)
            return false;
        context.openStudies = 0;
        return true;
    }
    bool CloseStudy(int index) override
    {
        // There is only a count behind this, so the index is checked for range but does not matter
        // otherwise: with 2 open, 0 and 1 both lower the count to 1.
        if (index < 0 || index >= context.openStudies || refuseClose)
            return false;
        --context.openStudies;
        return true;
    }
    bool OpenStudy(const String& path) override
    {
        // The path is recorded before the outcome is decided, so a failed opening is listed too
        // while the count of open studies stays as it was.
        opened.push_back(path.GetText());
        if (openFails)
            return false;
        ++context.openStudies;
        return true;
    }
    void NewStudy() override
    {
        ++newStudies;
        ++context.openStudies;
    }
    void RefreshWindowTitles() override { ++titleRefreshes; }
};

class StartDialogsDouble : public StartDialogs
{
public:
    std::deque<int> answers; // then Closed
    String recentPath;
    int startScreens = 0;
    int tipsAtStartup = 0;
    int abouts = 0;
    int ShowStartScreen(bool, String& path) override
    {
        ++startScreens;
        // An empty queue answers Closed and leaves the path alone. That also ends a caller's loop
        // that shows the screen again until something is settled.
        if (answers.empty())
            return Closed;
        const int answer = answers.front();
        answers.pop_front();
        // The path goes out with every queued answer, not just with the choice of a recent study.
        path = recentPath;
        return answer;
    }
    void ShowAbout() override { ++abouts; }
    void ShowTips() override {}
    void ShowTipsAtStartup() override { ++tipsAtStartup; }
};

class FormActionsDouble : public FormActions
{
public:
    explicit FormActionsDouble(StudiesDouble& studies) : studies(studies) {}
    StudiesDouble& studies;
    bool scannerForm = false;
    bool libraryLoads = false;
    bool keyAccess = false;
    bool keyOk = true;
    String typedKey;
    int keyRecord = -1;
    // Binding, forms and unbinding share one list, so a test can check that a form ran between
    // "bind" and "unbind".
    std::vector<std::string> shown;
    std::vector<int> stageCommands;

    bool IsScannerForm() const override { return scannerForm; }
    bool BindOpticalReader(const File& library) override
    {
        shown.push_back(std::string("bind ") + library.GetText());
        return libraryLoads;
    }
    void UnbindOpticalReader() override { shown.push_back("unbind"); }
    void ShowScannerForm() override { shown.push_back("scanner"); }
    void ShowAppendForm() override { shown.push_back("append"); }
    bool HasKeyAccess() const override { return keyAccess; }
    bool AskKey(String& key) override
    {
        shown.push_back("key");
        // The key is filled in even when keyOk makes the question count as cancelled.
        key = typedKey;
        return keyOk;
    }
    int FindRecordByKey(const String&) const override { return keyRecord; }
    void ShowRecordForm(int record) override { shown.push_back("record " + std::to_string(record)); }
    void ShowModifyForm() override { shown.push_back("modify"); }
    void ShowSheetDialog(int id) override { shown.push_back("sheet " + std::to_string(id)); }
    // Lowers the shared count without going through StudiesDouble::CloseStudy, but obeys the same
    // refuseClose flag. With no study open it returns false, so the count cannot drop below 0
    // here.
    bool CloseSheetStudy() override
    {
        if (studies.refuseClose || studies.context.openStudies == 0)
            return false;
        --studies.context.openStudies;
        return true;
    }
    void RunStageCommand(int command) override { stageCommands.push_back(command); }
};

class DataFilesDouble : public ProgramDataFiles
{
public:
    // Styles and scanner models write to the same list, which lets tests check the order of loads,
    // saves and the final release.
    std::vector<std::string> calls;
    bool styles = true;
    bool failSaves = false;
    void LoadStyleSheets(const File& file) override { calls.push_back(std::string("load styles ") + file.GetText()); }
    bool SaveStyleSheets(const File& file) override
    {
        // Recorded first, so a save that failSaves turns into a failure is still listed.
        calls.push_back(std::string("save styles ") + file.GetText());
        return !failSaves;
    }
    bool HasStyleSheets() const override { return styles; }
    void FreeStyleSheets() override { calls.push_back("free styles"); }
    void LoadScannerModels(const File& file) override { calls.push_back(std::string("load scanners ") + file.GetText()); }
    bool SaveScannerModels(const File& file) override
    {
        calls.push_back(std::string("save scanners ") + file.GetText());
        return !failSaves;
    }
};

class ScriptDouble : public ScriptFileRunner
{
public:
    std::vector<std::string> runs;
    void RunFile(const File& file) override { runs.push_back(file.GetText()); }
};

class OpenerDouble : public PageOpener
{
public:
    std::vector<std::string> opened;
    void Open(const File& file) override { opened.push_back(file.GetText()); }
};

class ChooserDouble : public FileChooser
{
public:
    std::deque<std::string> answers; // empty text: cancel
    int questions = 0;
    bool Choose(const FileQuestion&, File* chosen) override
    {
        ++questions;
        // An empty queue and an empty front both cancel and leave the chosen file alone. An empty
        // front is used up by it: {"", "/e/a.hyp"} cancels once and then gives /e/a.hyp.
        if (answers.empty() || answers.front().empty())
        {
            if (!answers.empty())
                answers.pop_front();
            return false;
        }
        *chosen = File(answers.front().c_str());
        answers.pop_front();
        return true;
    }
};

// Every double installed for one test.
struct DesktopDoubles
{
    // The order of these members matters. The context comes before the doubles that refer to it,
    // and all doubles come before the ScopedService members; destruction runs backwards, so the
    // installations end while the objects they point to still exist.
    ContextDouble context;
    StudiesDouble studies{context};
    StartDialogsDouble dialogs;
    FormActionsDouble forms{studies};
    DataFilesDouble files;
    ScriptDouble scripts;
    OpenerDouble opener;
    ChooserDouble chooser;
    ScopedService<DesktopContext> a{&context};
    ScopedService<DesktopStudies> b{&studies};
    ScopedService<StartDialogs> c{&dialogs};
    ScopedService<FormActions> d{&forms};
    ScopedService<ProgramDataFiles> e{&files};
    ScopedService<ScriptFileRunner> f{&scripts};
    ScopedService<PageOpener> g{&opener};
    ScopedService<FileChooser> h{&chooser};

    DesktopDoubles()
    {
        (void)platform::RegisterStandardControls();
        resources::RegisterSuiteResources();
        platform::SetMessageBoxEcho(false);
        // The log is global and outlives a test, so messages left by an earlier one would
        // otherwise be counted.
        platform::ClearMessageBoxLog();
    }
};
