/*
 * Test doubles for the two services through which a document reaches its windows and its dialogs.
 * Each one installs itself for as long as it lives, so a command run on a document meanwhile ends
 * up here instead of in the real interface. A test sets the public fields that serve as answers,
 * runs a command, then compares the fields that serve as records. The records only grow, so a test
 * that checks several cases on one fixture clears them between cases.
 */
#pragma once

#include "core/Service.h"
#include "core/text/StdString.h"
#include "study/document/DocumentDialogs.h"
#include "study/document/DocumentShell.h"
#include "tests/study/StudyTestSupport.h"

#include <set>
#include <string>
#include <vector>

namespace studytest
{

// The shell's start-up values and windows as a test sets them; records what
// the stages do to the windows.
class FakeDocumentShell : public DocumentShell
{
public:
    FakeDocumentShell() : installed(this) {}
    String GetAllowedStages() const override { return String(allowed.c_str()); }
    bool IsInterviewMode() const override { return interview; }
    // Reading the stage uses it up: with startStage 5 the first call returns 5 and the next
    // returns 0.
    int TakePendingStartStage() override
    {
        const int stage = startStage;
        startStage = 0;
        return stage;
    }
    bool IsImportAllowed() const override { return importAllowed; }
    void SetPendingFormAction(int stage, int value, int returnStage) override
    {
        // One entry per call, as "stage,value,returnStage": (5, 1, 4) becomes "5,1,4".
        formActions.push_back(std::to_string(stage) + "," + std::to_string(value) + "," +
                              std::to_string(returnStage));
    }
    void ActivateStudyWindow(Study&) override { studyWindowActivated++; }
    void CloseStudyWindow(Study&) override { studyWindowClosed++; }
    bool IsStudyWindowActive(const Study&) const override { return studyWindowActive; }
    Sheet* GetActiveSheet() const override { return activeSheet; }
    // showAll: every sheet is on the screen until its view is closed.
    bool IsSheetShown(const Sheet& sheet) const override
    {
        // A sheet listed in shown counts as shown even if it is also in hidden; hidden only takes
        // effect through showAll.
        return (showAll && hidden.count(&sheet) == 0) || shown.count(&sheet) > 0;
    }
    void CloseSheetView(Sheet& sheet) override
    {
        // Both sets are updated so that the sheet is reported as closed whether the test uses
        // shown or showAll. The name is recorded in closing order, which tests compare.
        shown.erase(&sheet);
        hidden.insert(&sheet);
        closed.push_back(ToStdString(sheet.name));
    }
    void EnableEditing(bool enable) override { editing.push_back(enable); }
    void SetRememberedSheetType(int kind) override { rememberedType = kind; }
    void ExpandExplorerGroups(bool strata, bool languages) override
    {
        expandedStrata = strata;
        expandedLanguages = languages;
        explorerExpansions++;
    }
    bool expandedStrata = false;
    bool expandedLanguages = false;
    int explorerExpansions = 0;

    std::string allowed;
    bool interview = false;
    int startStage = 0;
    bool importAllowed = true;
    bool studyWindowActive = false;
    Sheet* activeSheet = nullptr;
    std::set<const Sheet*> shown;
    std::set<const Sheet*> hidden;
    bool showAll = false; // every sheet counts as shown
    std::vector<std::string> formActions;
    std::vector<std::string> closed;
    std::vector<bool> editing;
    int studyWindowActivated = 0;
    int studyWindowClosed = 0;
    // Stays -1 until a stage or a wizard stores a sheet kind.
    int rememberedType = -1;

private:
    // Declared after the answers and records, so it is built last and destroyed first: the fake is
    // installed only while its fields exist.
    ScopedService<DocumentShell> installed;
};

// The wizards answer as set and record the pages they were given.
class FakeDocumentDialogs : public DocumentDialogs
{
public:
    FakeDocumentDialogs() : installed(this) {}
    bool RunNewViewWizard(Study&, Sheet&, const NewViewWizardPages& p) override
    {
        // Each page adds its word and a space, except the last one, so a run without board pages
        // ends in a space: "view:style test ". The onlySheet flag shows up only together with
        // boardMode.
        std::string text;
        text += p.sheetType ? "type " : "";
        text += p.graphStyle ? "style " : "";
        text += p.sheetTest ? "test " : "";
        text += p.boardMode ? (p.onlySheet ? "board(only) " : "board ") : "";
        text += p.boardStyle ? "boardstyle" : "";
        wizards.push_back("view:" + text);
        return finish;
    }
    bool RunNewFormWizard(Study&, Sheet&) override
    {
        wizards.push_back("form");
        return finish;
    }
    bool RunComputationWizard(Study&, QuorinBasicVariables&, int& choice) override
    {
        wizards.push_back("computation");
        // The choice is written even when finish is false, so the caller has to test the returned
        // value before using it.
        choice = computationChoice;
        return finish;
    }
    void RunRecordComputation(Study&, QuorinBasicVariables&) override { calls.push_back("run"); }
    bool EditProfile(Study&, Profile&) override
    {
        calls.push_back("profile");
        return finish;
    }
    bool EditKeyQuestionProfile(Study&, Profile&, const String&) override
    {
        calls.push_back("key profile");
        return finish;
    }
    void ShowTip(const char* key) override { tips.push_back(key); }
    void ShowReports(Study&) override { calls.push_back("reports"); }
    void ShowDownload(Study&) override { calls.push_back("download"); }
    void ShowProfiles(Study&) override { calls.push_back("profiles"); }
    void ShowDatabaseProperties(Study&, int page, bool editable) override
    {
        // The page number follows the word directly: page 0 opened for editing gives
        // "database0+edit", read only "database0".
        calls.push_back("database" + std::to_string(page) + (editable ? "+edit" : ""));
    }
    void ShowDatabaseRelations(Study&) override { calls.push_back("relations"); }
    void ShowReplaceAnswers(Study&) override { calls.push_back("replace"); }
    void ShowSheets(Study&, bool forms) override { calls.push_back(forms ? "sheets:forms" : "sheets:views"); }
    void ShowSetupProperties(Study&, int page) override { calls.push_back("setup" + std::to_string(page)); }

    // One answer shared by the wizards and both profile editors: false makes each of them report a
    // cancel.
    bool finish = true;
    int computationChoice = 0;
    std::vector<std::string> wizards;
    std::vector<std::string> tips;
    std::vector<std::string> calls;

private:
    ScopedService<DocumentDialogs> installed;
};

} // namespace studytest
