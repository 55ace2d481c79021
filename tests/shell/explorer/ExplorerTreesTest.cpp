/*
 * Tests the bar's trees of sheets and profiles against a real study document, with doubles for the
 * dialogs and the shell. A test adds sheets or profiles, refreshes the bar, and reads the tree
 * rows back through tree view messages as text, depth, bold state and image. For an action it
 * selects a row by its text and clicks a link by its tag, because the link works on the selected
 * row. The outcome is read from the study, the message box log and what the doubles recorded.
 */
#include "shell/explorer/ExplorerBar.h"

#include "ExplorerTestSupport.h"

#include "platform/controls/lists/ImageList.h"
#include "platform/controls/bars/TaskPanel.h"
#include "platform/win/Messages.h"
#include "script/study/StudyScriptHooks.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "sheets/SheetView.h"
#include "study/document/Document.h"
#include "study/document/DocumentDialogs.h"
#include "study/document/DocumentShell.h"
#include "study/StudyShellValues.h"
#include "study/LanguageTexts.h"
#include "study/profiles/Profile.h"
#include "core/text/StdString.h"
#include "survey/files/DBase.h"

#include <string>
#include <vector>

namespace
{

using namespace explorertest;

// The trees hold the program's texts in its code page.
std::string ExplorerCP(const char* utf8) { return ToStdString(Literal(utf8)); }

// The profile dialog answers as told and may rename the profile it edits.
class ExplorerDialogsDouble : public DocumentDialogs
{
public:
    // Answer of the wizards for new views and forms and of EditProfile: true stands for OK, false
    // for Cancel.
    bool ok = true;
    // Counts cancelled edits too, and supplies the number in the new name. A cancelled edit
    // followed by an accepted one therefore leaves a profile called "Strate 2".
    int edits = 0;
    bool RunNewViewWizard(Study&, Sheet&, const NewViewWizardPages&) override { return ok; }
    bool RunNewFormWizard(Study&, Sheet&) override { return ok; }
    bool RunComputationWizard(Study&, QuorinBasicVariables&, int&) override { return false; }
    void RunRecordComputation(Study&, QuorinBasicVariables&) override {}
    // The rename happens before the answer is given, so the caller gets a changed profile even on
    // Cancel and has to drop it itself.
    bool EditProfile(Study&, Profile& profile) override
    {
        ++edits;
        profile.SetName(String("Strate ") + String(std::to_string(edits).c_str()));
        return ok;
    }
    bool EditKeyQuestionProfile(Study&, Profile&, const String&) override { return false; }
    void ShowTip(const char*) override {}
    void ShowReports(Study&) override {}
    void ShowDownload(Study&) override {}
    void ShowProfiles(Study&) override {}
    // Pages asked for, in call order, so a test can check both the page and the number of calls.
    std::vector<int> databasePages;
    void ShowDatabaseProperties(Study&, int page, bool) override { databasePages.push_back(page); }
    void ShowDatabaseRelations(Study&) override {}
    void ShowReplaceAnswers(Study&) override {}
    void ShowSheets(Study&, bool) override {}
    void ShowSetupProperties(Study&, int) override {}
};

// The stages allow everything; no window is a study's.
class ExplorerShellDouble : public DocumentShell, public StudyShellValues
{
public:
    // One object serves as both interfaces, and the fixture registers it once under each service.
    int GetSurveyOpenMode() const override { return 0; }
    bool IsRecomputeAsked() const override { return false; }
    void ClearRecomputeAsked() override {}
    String GetOfficeSetting() const override { return String(); }
    void EnableEditing() override {}
    XMLAttributes GetLanguageAttributes(const String&) const override { return XMLAttributes(); }
    void ShowSheet(Study&, Sheet&) override {}

    String GetAllowedStages() const override { return String(); }
    bool IsInterviewMode() const override { return false; }
    int TakePendingStartStage() override { return 0; }
    bool IsImportAllowed() const override { return true; }
    void SetPendingFormAction(int, int, int) override {}
    void ActivateStudyWindow(Study&) override {}
    void CloseStudyWindow(Study&) override {}
    bool IsStudyWindowActive(const Study&) const override { return false; }
    // No sheet is reported as active here; the tests name the active sheet through the argument of
    // Refresh.
    Sheet* GetActiveSheet() const override { return nullptr; }
    // Tests show or hide a sheet by setting its view pointer; being the active sheet of the bar is
    // not enough.
    bool IsSheetShown(const Sheet& sheet) const override { return sheet.view != nullptr; }
    void CloseSheetView(Sheet&) override {}
    void EnableEditing(bool) override {}
    void SetRememberedSheetType(int) override {}
    void ExpandExplorerGroups(bool, bool) override {}
};

// A shown sheet is one with a view; this one stands for its window.
class ExplorerShownView : public SheetView
{
public:
    platform::Rect GetVisibleRect() const override { return platform::Rect{0, 0, 100, 100}; }
    void Redraw() override {}
};

// Copy of what one tree row displays, so that rows can still be compared after the tree has been
// refilled.
struct ExplorerTreeRow
{
    std::string text;
    int depth;
    bool bold;
    int image;
};

// Walks the tree in display order: a row, then everything below it, then its next sibling. It asks
// for child items directly, so rows under a folded parent are collected as well. A sheet in a
// folder of a kind comes out at depth 2, its folder at 1 and the kind at 0.
void CollectExplorerRows(platform::HWND tree, platform::HTREEITEM parent, int depth, std::vector<ExplorerTreeRow>& rows)
{
    // A null parent means the top level, which the control only gives out through the root
    // request; the child request needs an actual item.
    auto item = reinterpret_cast<platform::HTREEITEM>(platform::SendMessage(
        tree, platform::TVM_GETNEXTITEM, parent ? platform::TVGN_CHILD : platform::TVGN_ROOT,
        reinterpret_cast<platform::LPARAM>(parent)));
    for (; item; item = reinterpret_cast<platform::HTREEITEM>(platform::SendMessage(
                     tree, platform::TVM_GETNEXTITEM, platform::TVGN_NEXT, reinterpret_cast<platform::LPARAM>(item))))
    {
        char buffer[256] = {};
        platform::TVITEM info;
        info.mask = platform::TVIF_HANDLE | platform::TVIF_TEXT | platform::TVIF_STATE | platform::TVIF_IMAGE;
        info.hItem = item;
        info.pszText = buffer;
        // The size includes the closing zero, so at most 255 characters of a row's text are read.
        info.cchTextMax = sizeof buffer;
        // Limits the state asked for to the bold bit; the test of that bit further down ignores
        // whatever else is set.
        info.stateMask = platform::TVIS_BOLD;
        (void)platform::SendMessage(tree, platform::TVM_GETITEM, 0, reinterpret_cast<platform::LPARAM>(&info));
        rows.push_back({buffer, depth, (info.state & platform::TVIS_BOLD) != 0, info.iImage});
        // Recursing after the push keeps each parent ahead of its children in the list.
        CollectExplorerRows(tree, item, depth + 1, rows);
    }
}

std::vector<ExplorerTreeRow> ExplorerRows(platform::HWND tree)
{
    std::vector<ExplorerTreeRow> rows;
    CollectExplorerRows(tree, nullptr, 0, rows);
    return rows;
}

// Flattens the rows to one string each, with two spaces per level, so a whole tree can be compared
// with a list of literals. "Tableau" at depth 2 becomes four spaces and "Tableau".
std::vector<std::string> ExplorerTexts(platform::HWND tree)
{
    std::vector<std::string> texts;
    for (const ExplorerTreeRow& row : ExplorerRows(tree))
        texts.push_back(std::string(static_cast<std::size_t>(row.depth) * 2, ' ') + row.text);
    return texts;
}

// Selects the row of that text (depth first).
bool SelectExplorerRow(platform::HWND tree, const std::string& text, platform::HTREEITEM parent = nullptr)
{
    // Starts at the top level when no parent is given and otherwise at the parent's first child,
    // so the same function can search each subtree.
    auto item = reinterpret_cast<platform::HTREEITEM>(platform::SendMessage(
        tree, platform::TVM_GETNEXTITEM, parent ? platform::TVGN_CHILD : platform::TVGN_ROOT,
        reinterpret_cast<platform::LPARAM>(parent)));
    for (; item; item = reinterpret_cast<platform::HTREEITEM>(platform::SendMessage(
                     tree, platform::TVM_GETNEXTITEM, platform::TVGN_NEXT, reinterpret_cast<platform::LPARAM>(item))))
    {
        char buffer[256] = {};
        platform::TVITEM info;
        info.mask = platform::TVIF_HANDLE | platform::TVIF_TEXT;
        info.hItem = item;
        info.pszText = buffer;
        info.cchTextMax = sizeof buffer;
        (void)platform::SendMessage(tree, platform::TVM_GETITEM, 0, reinterpret_cast<platform::LPARAM>(&info));
        // The comparison is exact, including a trailing space or a count in brackets. The first
        // match in display order wins and ends the search, even when selecting it fails; of two
        // rows with the same text the later one cannot be reached.
        if (text == buffer)
            return platform::SendMessage(tree, platform::TVM_SELECTITEM, platform::TVGN_CARET,
                                         reinterpret_cast<platform::LPARAM>(item)) != 0;
        if (SelectExplorerRow(tree, text, item))
            return true;
    }
    return false;
}

// Adds a document with one question, an empty sheet list and the bar to the common base. The bar
// is created in SetUp but not refreshed there, so each test decides what the trees are first
// filled from.
class ExplorerTreesTest : public ExplorerTest
{
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        ASSERT_TRUE(bar.Create(host.GetHandle()));
        auto database = std::make_unique<DBase>(File("/tmp/explorertrees.que"), "explorertrees");
        AddExplorerQuestion(*database, TypeClosed, "V1");
        study.SetDatabase(std::move(database));
        // The list has to exist before AddSheet or List is used, as both go straight through this
        // pointer.
        study.sheets = std::make_unique<SheetList>(&study);
        // Clears any mark left by the preparation, so that a later IsModified tells about the
        // action under test.
        study.SetModified(false, nullptr);
    }
    // The study's list takes ownership, and the returned pointer stays usable only until the sheet
    // is deleted. The tests use kind 0 for "Hypothèses", 1 for "Tableaux de bord", 4 for "Papier"
    // and 5 for "Ecran". Without a folder the sheet sits directly under its kind.
    Sheet* AddSheet(int kind, const char* name, const char* folder = "")
    {
        auto sheet = std::make_unique<Sheet>(&study);
        sheet->kind = kind;
        SetLanguageText(sheet->names, Literal(name));
        sheet->folder = folder;
        return List().Add(std::move(sheet));
    }
    // The cast holds because SetUp stores a SheetList in the study; the study itself exposes it
    // under another type.
    SheetList& List() { return static_cast<SheetList&>(*study.sheets); }
    platform::TaskPanel& Panel() { return *platform::TaskPanelOf(bar.GetPanel()); }
    platform::HWND SheetsTree() { return bar.GetSheetsTree().GetHandle(); }
    platform::HWND ProfilesTree() { return bar.GetProfilesTree().GetHandle(); }
    // Returns all texts since the log was last cleared, so a test clears it before checking a
    // second box.
    std::vector<std::string> MessageTexts()
    {
        std::vector<std::string> texts;
        for (const auto& record : platform::GetMessageBoxLog())
            texts.push_back(record.text);
        return texts;
    }

    // Services and doubles come before the study and the bar, so they are still registered when
    // those two are destroyed. The bar is declared last and goes first.
    ScopedService<ScriptHooks> hooks{&GetStudyScriptHooks()};
    ExplorerDialogsDouble dialogs;
    ScopedService<DocumentDialogs> dialogsService{&dialogs};
    ExplorerShellDouble shell;
    ScopedService<DocumentShell> shellService{&shell};
    ScopedService<StudyShellValues> shellValuesService{&shell};
    Document study;
    ExplorerShownView shownView;
    ExplorerBar bar{setup};
};

TEST_F(ExplorerTreesTest, SheetsTreeListsKindsAndFoldersOfTheOneStudy)
{
    Sheet* page = AddSheet(0, "Page 1");
    AddSheet(1, "Tableau", "Analyses");
    AddSheet(1, "Autre tableau");
    Sheet* online = AddSheet(1, "En ligne");
    // This flag keeps the sheet out of the tree: its kind is listed below, but "En ligne" is not
    // among the rows.
    online->fromOnlineForms = true;
    AddSheet(5, "Saisie");
    // Only view kinds are listed while a view is active, so "Saisie" is absent too. The row of the
    // active sheet ends in a space, and a sheet without a folder comes before the folders even if
    // it was added later.
    bar.Refresh(page);
    // One study: no study row; the new item and the kinds at the root.
    const std::vector<std::string> expected = {"Nouvelle vue...", ExplorerCP("Hypothèses"), "  Page 1 ",     "Tableaux de bord",
                                               "  Autre tableau", "  Analyses", "    Tableau"};
    EXPECT_EQ(ExplorerTexts(SheetsTree()), expected);
    const auto rows = ExplorerRows(SheetsTree());
    EXPECT_TRUE(rows[2].bold);
    EXPECT_FALSE(rows[4].bold);
    EXPECT_EQ(Panel().GetGroup(ExplorerBar::SheetsGroup).caption, "Vues");
    EXPECT_FALSE(platform::IsWindowVisible(bar.GetFormsLink()));
    // Filling the tree selects no sheet, not even the active one.
    EXPECT_EQ(bar.GetSheetsTree().GetSelection().sheet, nullptr);

    // A screen form relabels the groups, shows the online forms' link and lists the forms.
    Sheet* form = List().GetAt(4);
    // List indexes follow the order of adding: "Saisie" is at 4 and this new sheet at 5.
    AddSheet(4, "Papier 1");
    bar.Refresh(form);
    EXPECT_EQ(Panel().GetGroup(ExplorerBar::VariablesGroup).caption, "Questions");
    EXPECT_EQ(Panel().GetGroup(ExplorerBar::SheetsGroup).caption, "Formulaires");
    EXPECT_TRUE(platform::IsWindowVisible(bar.GetFormsLink()));
    const std::vector<std::string> forms = {"Nouveau formulaire...", "Papier", "  Papier 1", "Ecran", "  Saisie "};
    EXPECT_EQ(ExplorerTexts(SheetsTree()), forms);

    // A sheet row maps back to its sheet, the first row to the new item.
    ASSERT_TRUE(SelectExplorerRow(SheetsTree(), "Papier 1"));
    EXPECT_EQ(bar.GetSheetsTree().GetSelection().sheet, List().GetAt(5));
    ASSERT_TRUE(SelectExplorerRow(SheetsTree(), "Nouveau formulaire..."));
    EXPECT_TRUE(bar.GetSheetsTree().GetSelection().firstChild);
}

TEST_F(ExplorerTreesTest, DeletingAViewNeedsAnotherShownView)
{
    // Neither sheet has a view yet, so neither counts as shown, although the first is about to be
    // made the active one.
    Sheet* first = AddSheet(1, "Un");
    Sheet* second = AddSheet(1, "Deux");
    bar.Refresh(first);
    ASSERT_TRUE(SelectExplorerRow(SheetsTree(), "Deux"));
    // No other view shown: refused, nothing deleted.
    EXPECT_TRUE(bar.OnLinkClick(ExplorerBar::DeleteSheetLink));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Afficher au moins une vue."});
    EXPECT_EQ(List().GetCount(), 2);
    // With another view shown it asks; Cancel keeps, OK deletes and marks the study.
    first->view = &shownView;
    // Drops the refusal logged above, so the next comparison sees only the question.
    platform::ClearMessageBoxLog();
    // The answer has to be queued before the click, because the box is answered while OnLinkClick
    // is still running.
    platform::QueueMessageBoxAnswer(platform::IDCANCEL);
    EXPECT_TRUE(bar.OnLinkClick(ExplorerBar::DeleteSheetLink));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Supprimer la vue \"Deux\" ?"});
    EXPECT_EQ(List().GetCount(), 2);
    EXPECT_FALSE(study.IsModified());
    // The row "Deux" is still selected after the cancelled attempt, so it is not selected again.
    platform::QueueMessageBoxAnswer(platform::IDOK);
    EXPECT_TRUE(bar.OnLinkClick(ExplorerBar::DeleteSheetLink));
    EXPECT_EQ(List().GetCount(), 1);
    // The sheet has been removed by now, so the pointer serves only as a value to look for and
    // must not be read through.
    EXPECT_FALSE(List().Contains(second));
    EXPECT_TRUE(study.IsModified());
    // The view belongs to the fixture and is destroyed before the study, so the sheet must not
    // keep pointing at it.
    first->view = nullptr;
    bar.Refresh(first);
    EXPECT_EQ(ExplorerTexts(SheetsTree()), (std::vector<std::string>{"Nouvelle vue...", "Tableaux de bord", "  Un "}));
}

TEST_F(ExplorerTreesTest, RenamingASheetKeepsNamesUniqueWithinTheKind)
{
    Sheet* first = AddSheet(1, "Un");
    Sheet* second = AddSheet(1, "Deux");
    bar.Refresh(first);
    ExplorerSheetsTree& tree = bar.GetSheetsTree();
    ASSERT_TRUE(SelectExplorerRow(SheetsTree(), "Deux"));
    // Label editing works on an item handle, so the row just selected is fetched back as the caret
    // item.
    const auto item = reinterpret_cast<platform::HTREEITEM>(
        platform::SendMessage(SheetsTree(), platform::TVM_GETNEXTITEM, platform::TVGN_CARET, 0));
    EXPECT_TRUE(tree.BeginLabelEdit(item));
    // "Un" is already taken by the first sheet of the same kind. The new name must keep that
    // beginning but differ from it; the exact ending is left open.
    tree.EndLabelEdit(item, "Un");
    EXPECT_NE(second->GetName(), "Un");
    EXPECT_EQ(second->GetName().Left(2), "Un");
    // Kind rows and the new item cannot be renamed.
    ASSERT_TRUE(SelectExplorerRow(SheetsTree(), "Tableaux de bord"));
    EXPECT_FALSE(tree.BeginLabelEdit(reinterpret_cast<platform::HTREEITEM>(
        platform::SendMessage(SheetsTree(), platform::TVM_GETNEXTITEM, platform::TVGN_CARET, 0))));
}

TEST_F(ExplorerTreesTest, ProfilesTreeShowsTheCurrentSampleAndItsActions)
{
    // The profiles tree also follows the study of the active sheet, so a sheet is needed even
    // though the test is about profiles.
    Sheet* page = AddSheet(1, "Un");
    bar.Refresh(page);
    std::vector<ExplorerTreeRow> rows = ExplorerRows(ProfilesTree());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "Nouvelle strate...");
    // The whole sample is current: bold, image 5, with the count of observations.
    EXPECT_EQ(rows[1].text, "Echantillon total (0)");
    EXPECT_TRUE(rows[1].bold);
    EXPECT_EQ(rows[1].image, 5);
    // The strip of the strata's pictures holds images 0 to 5.
    const auto images = reinterpret_cast<platform::HIMAGELIST>(
        platform::SendMessage(ProfilesTree(), platform::TVM_GETIMAGELIST, platform::TVSIL_NORMAL, 0));
    EXPECT_EQ(platform::ImageList_GetImageCount(images), 6);

    // Add with Cancel leaves no profile behind; with OK it becomes current.
    dialogs.ok = false;
    EXPECT_TRUE(bar.OnLinkClick(ExplorerBar::AddProfileLink));
    EXPECT_EQ(study.GetProfileCount(), 0);
    dialogs.ok = true;
    // This is the second edit the double has seen, so the profile it accepts is named "Strate 2".
    EXPECT_TRUE(bar.OnLinkClick(ExplorerBar::AddProfileLink));
    ASSERT_EQ(study.GetProfileCount(), 1);
    EXPECT_EQ(study.currentProfile, study.profiles.GetAt(0));
    // The rows are read after a refresh, which rebuilds them with the new current profile.
    bar.Refresh(page);
    rows = ExplorerRows(ProfilesTree());
    ASSERT_EQ(rows.size(), 3u);
    // Exactly one row is bold: the whole sample loses the bold type and changes from image 5 to
    // image 4 as soon as a profile is current.
    EXPECT_FALSE(rows[1].bold);
    EXPECT_EQ(rows[1].image, 4);
    EXPECT_EQ(rows[2].text, "Strate 2 (0)");
    EXPECT_TRUE(rows[2].bold);

    // Apply on the whole sample clears the current profile.
    ASSERT_TRUE(SelectExplorerRow(ProfilesTree(), "Echantillon total"));
    // The selection above succeeded with the bare text, which shows that the count in brackets is
    // gone from a row that is not current.
    EXPECT_TRUE(bar.OnLinkClick(ExplorerBar::ApplyProfileLink));
    EXPECT_EQ(study.currentProfile, nullptr);
    // Deleting the current profile clears it first, after asking.
    study.SetCurrentProfile(study.profiles.GetAt(0));
    // The profile was made current behind the bar's back, so only this refresh gives its row the
    // count that the next selection looks for.
    bar.Refresh(page);
    ASSERT_TRUE(SelectExplorerRow(ProfilesTree(), "Strate 2 (0)"));
    platform::ClearMessageBoxLog();
    platform::QueueMessageBoxAnswer(platform::IDOK);
    EXPECT_TRUE(bar.OnLinkClick(ExplorerBar::DeleteProfileLink));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Supprimer la strate \"Strate 2\" ?"});
    EXPECT_EQ(study.GetProfileCount(), 0);
    EXPECT_EQ(study.currentProfile, nullptr);
    EXPECT_TRUE(study.IsModified());
}

TEST_F(ExplorerTreesTest, SpreadsheetLinkOpensTheStudysDataTables)
{
    bar.Refresh(AddSheet(1, "Un"));
    EXPECT_TRUE(bar.OnLinkClick(ExplorerBar::DataBrowserLink));
    // One entry means one call, and its value means the dialog was opened on page 0.
    EXPECT_EQ(dialogs.databasePages, std::vector<int>{0});
}

TEST_F(ExplorerTreesTest, HeightsGoOnlyToExpandedTrees)
{
    Sheet* page = AddSheet(1, "Un");
    // The groups are folded before the first refresh, so the trees have never been filled and must
    // still be empty afterwards.
    for (int group : {ExplorerBar::VariablesGroup, ExplorerBar::SheetsGroup, ExplorerBar::ProfilesGroup})
        Panel().SetGroupExpanded(group, false);
    // Taken before the refresh, so the check does not depend on the height a new tree starts with.
    const int before = Panel().GetControlHeight(SheetsTree());
    bar.Refresh(page);
    EXPECT_EQ(Panel().GetControlHeight(SheetsTree()), before);
    // Folded groups are not refilled either.
    EXPECT_TRUE(ExplorerRows(SheetsTree()).empty());
    Panel().SetGroupExpanded(ExplorerBar::SheetsGroup, true);
    bar.Refresh(page);
    platform::Rect pane;
    (void)platform::GetWindowRect(bar.GetHandle(), &pane);
    // With one expanded tree nothing is shared: the pane loses 111 and one step of 33, so a pane
    // 500 high would leave 356. The lower limit of 0 covers a pane under 144.
    EXPECT_EQ(Panel().GetControlHeight(SheetsTree()), std::max(0, pane.Height() - 111 - 33));
    EXPECT_FALSE(ExplorerRows(SheetsTree()).empty());
}

} // namespace

namespace
{

TEST_F(ExplorerTreesTest, SeveralStudiesGetAStudyRowEach)
{
    Sheet* page = AddSheet(1, "Un");
    // This study is never handed to the bar. That it exists is enough for the tree to list it, and
    // the bar then puts a row for each study above the rest.
    Study other;
    // An empty list, so the second study adds no kind or sheet rows, only its own row and the new
    // item under it.
    other.sheets = std::make_unique<SheetList>(&other);
    bar.Refresh(page);
    const std::vector<ExplorerTreeRow> rows = ExplorerRows(SheetsTree());
    // The first study alone gives four rows: itself, the new item, the kind and the sheet.
    // Stopping here on fewer keeps the indexes below in range.
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0].depth, 0);
    EXPECT_EQ(rows[0].text, ToStdString(study.GetName()));
    EXPECT_EQ(rows[1].text, "Nouvelle vue...");
    EXPECT_EQ(rows[1].depth, 1);
    // The last row belongs to the second study, so its new item must be at depth 1 like that of
    // the first.
    EXPECT_EQ(rows.back().depth, 1);
    EXPECT_EQ(rows.back().text, "Nouvelle vue...");
    // A sheet row of the first study maps back to that study.
    ASSERT_TRUE(SelectExplorerRow(SheetsTree(), "Un "));
    // With several studies in the tree, the selection has to report the study as well as the
    // sheet.
    EXPECT_EQ(bar.GetSheetsTree().GetSelection().study, &study);
    EXPECT_EQ(bar.GetSheetsTree().GetSelection().sheet, page);
}

} // namespace
