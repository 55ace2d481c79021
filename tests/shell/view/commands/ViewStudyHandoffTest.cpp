/*
 * Drives view commands by number and checks which dialog, file question or export each one hands
 * over to. The dialogs and the file chooser are fakes installed through ScopedService, so a
 * command finds them in place of real windows and the tests read back what they recorded. Two
 * sheets are in play. The base fixture's sheet has no study and is used through Open and Run,
 * while studySheet is built on a Study, has its own window and is driven through RunViewCommand on
 * studyView.
 */
#include "tests/shell/view/commands/ViewCommandsTestSupport.h"

#include "objects/results/ProfileObject.h"
#include "shell/view/commands/ViewStudyCommands.h"
#include "study/document/DocumentDialogs.h"
#include "study/Study.h"
#include "ui/sys/FileQuestions.h"

#include <filesystem>

using namespace viewcmdtest;

namespace
{

// The profile dialog writes a condition and answers as told; the rest is unused here.
class HandoffDocumentDialogs : public DocumentDialogs
{
public:
    bool RunNewViewWizard(Study&, Sheet&, const NewViewWizardPages&) override { return false; }
    bool RunNewFormWizard(Study&, Sheet&) override { return false; }
    bool RunComputationWizard(Study&, QuorinBasicVariables&, int&) override { return false; }
    void RunRecordComputation(Study&, QuorinBasicVariables&) override {}
    // Counts each call, cancelled ones included, but writes the condition only when it accepts. A
    // count of 1 with an empty expression therefore means a cancelled dialog.
    bool EditProfile(Study&, Profile& profile) override
    {
        ++profileDialogs;
        if (accept)
            profile.expression = String("Q1 = 2");
        return accept;
    }
    bool EditKeyQuestionProfile(Study&, Profile&, const String&) override { return false; }
    void ShowTip(const char*) override {}
    void ShowReports(Study&) override {}
    void ShowDownload(Study&) override {}
    void ShowProfiles(Study&) override {}
    void ShowDatabaseProperties(Study&, int, bool) override {}
    void ShowDatabaseRelations(Study&) override {}
    void ShowReplaceAnswers(Study&) override {}
    void ShowSheets(Study&, bool) override {}
    void ShowSetupProperties(Study&, int) override {}

    int profileDialogs = 0;
    bool accept = true;
};

// Stands in for the file dialog. An empty answer acts as a cancel: Choose returns false and leaves
// the caller's file untouched.
class HandoffChooser : public FileChooser
{
public:
    bool Choose(const FileQuestion& question, File* chosen) override
    {
        // Kept before the cancel test, so the question can be checked after a cancelled run too.
        asked = question;
        if (answer.IsEmpty())
            return false;
        *chosen = answer;
        return true;
    }
    FileQuestion asked;
    File answer;
};

class ViewStudyHandoffTest : public ViewCommandsTest
{
protected:
    void SetUp() override
    {
        ViewCommandsTest::SetUp();
        // The sheet takes the study's address and the view a reference to the sheet, so they are
        // built in this order, once the base fixture is ready.
        studySheet = std::make_unique<Sheet>(&study);
        studyView = std::make_unique<View>(*studySheet);
        const platform::Rect area{0, 0, 800, 600};
        EXPECT_TRUE(studyView->CreateEx(0, nullptr, "", platform::WS_POPUP | platform::WS_VISIBLE, area, nullptr));
        studyView->UpdateScrollSizes();
    }
    void TearDown() override
    {
        // The view refers to the sheet and has to go first; both go before the base fixture is
        // torn down.
        studyView.reset();
        studySheet.reset();
        ViewCommandsTest::TearDown();
    }
    // Builds an object with the study sheet as its first constructor argument and moves its
    // ownership to that sheet. The returned pointer does not own the object and is good only while
    // the sheet keeps it.
    template <typename T, typename... Args>
    T* AttachToStudySheet(Args&&... args)
    {
        auto made = std::make_unique<T>(studySheet.get(), std::forward<Args>(args)...);
        // Taken before the move, after which made can no longer be relied on to hold the object.
        T* object = made.get();
        studySheet->AttachObject(std::move(made));
        return object;
    }

    HandoffDocumentDialogs dialogs;
    // Declared after the fake it points to, so it is destroyed before it.
    ScopedService<DocumentDialogs> dialogsService{&dialogs};
    Study study;
    // Members die in reverse order, so even without the resets in TearDown the view would go
    // before the sheet and the sheet before the study.
    std::unique_ptr<Sheet> studySheet;
    std::unique_ptr<View> studyView;
};

TEST_F(ViewStudyHandoffTest, TheContextCardsProfileDialogOpensOnlyForItsKind)
{
    VariableObject* variable = AttachToStudySheet<VariableObject>(String("Q1"));
    GroupObject* group = AttachToStudySheet<GroupObject>();
    // In each row, dialogs is the number of profile dialogs expected and expression the condition
    // the profile must hold afterwards.
    struct Case
    {
        unsigned id;
        ProfileObject* context;
        bool accept;
        int dialogs;
        const char* expression;
    } cases[] = {
        {35043, variable, true, 1, "Q1 = 2"}, // a variable card's own profile
        {35028, variable, true, 0, ""},       // the group command on a variable card: nothing
        {35043, group, true, 0, ""},          // and the reverse
        {35028, group, false, 1, ""},         // cancelled: the profile stays
        {35028, group, true, 1, "Q1 = 2"},
    };
    for (const Case& c : cases)
    {
        // The cards are shared between cases. Without this reset the "Q1 = 2" written by the first
        // case would still be on the variable card in the second, which expects an empty
        // condition.
        c.context->profile = Profile();
        dialogs.profileDialogs = 0;
        dialogs.accept = c.accept;
        studyView->contextObject = c.context;
        // The result is true in all five cases, also where no dialog opens, so only the count and
        // the expression tell whether the command acted.
        EXPECT_TRUE(RunViewCommand(*studyView, c.id));
        EXPECT_EQ(dialogs.profileDialogs, c.dialogs) << c.id;
        EXPECT_EQ(Text(c.context->profile.expression), c.expression) << c.id;
    }
}

TEST_F(ViewStudyHandoffTest, ACardProfileNeedsAStudyAndACard)
{
    // A card of a sheet without study, and an object that is no card, open nothing.
    Open();
    VariableObject* loose = Variable();
    EXPECT_FALSE(EditCardProfile(*loose));
    // This object sits on the sheet that has a study, so its kind alone can cause the refusal. The
    // card above is the opposite case: the right kind on a sheet without a study.
    LegendObject* text = AttachToStudySheet<LegendObject>(unsigned{KindTextBox});
    EXPECT_FALSE(EditCardProfile(*text));
    EXPECT_EQ(dialogs.profileDialogs, 0);
}

TEST_F(ViewStudyHandoffTest, PreparedPicturesAreOnePerPageNamedAfterTheChosenFile)
{
    HandoffChooser chooser;
    ScopedService<FileChooser> installed{&chooser};
    Open();
    sheet.pageCount = 2;
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "prepared-pictures";
    // Files left by an earlier run would break the emptiness check below and could make the later
    // existence checks pass without an export.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    Run(35159); // cancelled: nothing written
    EXPECT_TRUE(chooser.asked.save);
    EXPECT_EQ(Text(chooser.asked.title), Text(Literal("Préparer les images")));
    // Only the last four characters are compared, which leaves the stem of the proposed name open.
    EXPECT_EQ(Text(chooser.asked.proposedName).substr(Text(chooser.asked.proposedName).size() - 4), ".gif");
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    // The page number goes between stem and extension: with two pages, Pages.gif gives Pages1.gif
    // and Pages2.gif, and no third file.
    chooser.answer = File(String((folder / "Pages.gif").string().c_str()));
    Run(35159);
    EXPECT_TRUE(std::filesystem::exists(folder / "Pages1.gif"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Pages2.gif"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Pages3.gif"));
    EXPECT_EQ(Snapshots(), 0) << "an export takes no snapshot";

    // The extension of the chosen file carries over to the page files, so the same command now
    // writes Pages1.jpg.
    chooser.answer = File(String((folder / "Pages.jpg").string().c_str()));
    Run(35159);
    EXPECT_TRUE(std::filesystem::exists(folder / "Pages1.jpg"));
}

TEST_F(ViewStudyHandoffTest, GalleryMenuFormsAndExportsAreInTheTable)
{
    struct Case
    {
        unsigned id;
        ViewEditPolicy policy;
    } cases[] = {
        {33193, ViewEditPolicy::Snapshot}, {33190, ViewEditPolicy::Snapshot}, {33337, ViewEditPolicy::Snapshot},
        {33338, ViewEditPolicy::Snapshot}, {35100, ViewEditPolicy::Untouched}, {33315, ViewEditPolicy::Untouched},
        {35159, ViewEditPolicy::Untouched}, {35141, ViewEditPolicy::Snapshot},  {33204, ViewEditPolicy::Snapshot},
    };
    for (const Case& c : cases)
    {
        const ViewCommand* entry = FindViewCommand(c.id);
        // An assertion that stops the test, because the next lines read through the pointer.
        ASSERT_NE(entry, nullptr) << c.id;
        EXPECT_EQ(entry->policy, c.policy) << c.id;
        EXPECT_NE(entry->run, nullptr) << c.id;
    }
    Open();
    EXPECT_TRUE(Update(33193).IsEnabled());
    EXPECT_TRUE(Update(33190).IsEnabled());
}

TEST_F(ViewStudyHandoffTest, ExplorationOutsideADocumentDoesNothing)
{
    // A plain study has no new-view command: the sheet stays as it was.
    studySheet->kind = 1;
    // The call still answers true; that nothing happened shows only in the unchanged sheet kind
    // and the exploration mode staying 0.
    EXPECT_TRUE(RunViewCommand(*studyView, 33263));
    EXPECT_EQ(studySheet->kind, 1);
    EXPECT_EQ(GraphExplorationMode(), 0);
}

} // namespace
