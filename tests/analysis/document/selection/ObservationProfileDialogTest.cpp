/*
 * Runs the dialog that edits observation profiles on a display without a screen, and checks what
 * it writes to strata, the active filter and presentation conditions. The edit functions return
 * only when the dialog ends, so a test first queues a step with Answer and then calls the edit
 * function. The step runs while the dialog is open: it works the controls through messages,
 * presses the closing button and copies what it saw into seen. The test then compares the return
 * value, the document and seen. A few checks call the matching and heading functions without a
 * dialog.
 */
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/EnglishPaperTable.h"

#include "analysis/document/selection/ObservationProfileDialog.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/exchange/ProfileEditor.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/help/Help.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <functional>
#include <memory>

using namespace quorin;
using platform::HWND;

namespace
{

// What the dialog showed when the test's step looked at it.
struct SeenProfile
{
    // The lines, caption, connector state and help fields are read before the closing button is
    // pressed; the message and stillOpen are read after it.
    std::vector<std::string> lines;
    std::string message;
    bool messageShown = false;
    bool stillOpen = false;
    std::string caption;
    // Taken from the "and" button alone.
    bool connectorsEnabled = false;
    bool helpForProfile = false;
    std::string helpTopic;
};

// WM_COMMAND carries the control's id in the low word and the notification code in the high word.
// Code 0 is a plain button click.
void PressProfile(HWND dialog, int id, unsigned code = 0)
{
    (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>((code << 16) | id), 0);
}

// Selecting a combo box entry from code sends no CBN_SELCHANGE, so it is sent by hand to make the
// dialog take up the question.
void PickQuestion(HWND dialog, int q)
{
    (void)SetComboSelection(dialog, ProfileQuestion, q);
    PressProfile(dialog, ProfileQuestion, platform::CBN_SELCHANGE);
}

// Adds the items to the selection and then notifies the dialog once. Item 0 is "Non réponse" and
// the labels start at 1, so {0, 3} on V picks "Non réponse" and "NSP".
void PickCategories(HWND dialog, std::initializer_list<int> items)
{
    for (int item : items)
        (void)SelectListItems(dialog, ProfileCategories, item, true);
    PressProfile(dialog, ProfileCategories, platform::LBN_SELCHANGE);
}

// The reset comes first, so the fields not given here keep their unset values. The connector is -1
// for a first condition; 1 stands for "ou" and 2 for "sauf".
FilterCondition OneCategoryCondition(int question, int category, int connector)
{
    FilterCondition c;
    ResetCondition(c);
    c.Variable = question;
    c.Operateur = connector;
    c.Modalites[static_cast<std::size_t>(category)] = 1;
    return c;
}

} // namespace

class ObservationProfileDialogTest : public DocumentFixture
{
protected:
    // AGE (double), V closed single of three labels, T text, D date.
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // The display, the control classes and the resources have to be in place before an edit
        // function can create the dialog.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        AddQuestion({.type = 4, .numberKind = 4, .name = "AGE"});
        AddQuestion({.type = 1, .name = "V", .categories = "Oui;Non;NSP", .categoryCount = 3});
        AddQuestion({.type = 6, .name = "T"});
        AddQuestion({.type = 8, .name = "D"});
        Open();
        auto stratum = std::make_unique<FilterRecord>();
        stratum->Nom.Set("Les oui");
        // Stratum 1 starts as V = "Oui": question 1, category 1, and no connector because the
        // condition is the first.
        stratum->conditions = {OneCategoryCondition(1, 1, -1)};
        doc.selection.strata.push_back(std::move(stratum));
    }
    // The cast holds because SetUp has installed a HeadlessDisplay.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

    // Acts on the dialog, ends it with the button, and reads it back.
    void Answer(int button, std::function<void(HWND)> act)
    {
        // The step runs later, inside the edit function, so act is copied into it. Anything act
        // itself captures by reference must live until that function returns.
        Display().QueueStep([this, button, act] {
            HWND dialog = platform::GetActiveWindow();
            act(dialog);
            // One test may answer several dialogs, and the lines of the one before must not
            // remain.
            seen.lines.clear();
            for (int i = 0; i < GetListCount(dialog, ProfileConditions); i++)
            {
                std::string line;
                GetListItemText(dialog, ProfileConditions, i, &line);
                seen.lines.push_back(line);
            }
            char caption[128] = {};
            (void)platform::GetWindowText(dialog, caption, sizeof caption);
            seen.caption = caption;
            seen.connectorsEnabled = IsDlgItemEnabled(dialog, ProfileConnectorAnd) == 1;
            seen.helpForProfile = Help().conditionForProfile;
            seen.helpTopic = HelpTopicName();
            if (button != 0)
                PressProfile(dialog, button);
            platform::INT_PTR ended = 0;
            // Ending a dialog only marks it as ended. Its window still exists during this step, so
            // the message can be read below in either case.
            seen.stillOpen = !platform::IsDialogEnded(dialog, &ended);
            seen.messageShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, ProfileMessage));
            (void)GetDlgItemString(dialog, ProfileMessage, &seen.message, 256);
            // A dialog that refused the button would keep the edit function waiting. Cancelling it
            // here is why the tests of refused input expect IDCANCEL.
            if (seen.stillOpen)
                PressProfile(dialog, platform::IDCANCEL);
        });
    }

    // Strata are numbered from 1, as in EditStratumProfile, so number 1 is strata[0].
    FilterRecord& Stratum(int n) { return *doc.selection.strata[static_cast<std::size_t>(n - 1)]; }

    SeenProfile seen;
};

TEST_F(ObservationProfileDialogTest, EditedConditionsAreWrittenToTheStratumAndShownInTheList)
{
    Answer(platform::IDOK, [](HWND d) {
        PickQuestion(d, 0);
        SetDlgItemString(d, ProfileLowerBound, "18");
        // The decimal comma is accepted: "65,5" is stored as 65.5 and listed with a point.
        SetDlgItemString(d, ProfileUpperBound, "65,5");
        PressProfile(d, ProfileAdd);
        PickQuestion(d, 1);
        PickCategories(d, {0, 3});
        // Turns the choice into its contrary, which is stored as Compris 2 and shown as # in the
        // list.
        PressProfile(d, ProfileContrary);
        PressProfile(d, ProfileConnectorOr);
        PressProfile(d, ProfileAdd);
        PickQuestion(d, 2);
        SetDlgItemString(d, ProfileListText, "ab*");
        // No ProfileAdd follows, so OK itself has to save the condition still being edited.
        PressProfile(d, ProfileConnectorExcept);
    });
    EXPECT_EQ(platform::IDOK, EditStratumProfile(doc, 1));
    EXPECT_FALSE(seen.stillOpen);
    const FilterRecord& r = Stratum(1);
    ASSERT_EQ(3u, r.conditions.size());
    EXPECT_EQ("Les oui", std::string(r.Nom.Get()));
    const FilterCondition& age = r.conditions[0];
    EXPECT_EQ(-1, age.Operateur);
    EXPECT_EQ(0, age.Variable);
    EXPECT_EQ(0, age.Numerique);
    EXPECT_EQ(18.0, age.BorneInf);
    EXPECT_EQ(65.5, age.BorneSup);
    const FilterCondition& v = r.conditions[1];
    EXPECT_EQ(1, v.Operateur);
    EXPECT_EQ(2, v.Compris);
    // Index 0 is the missing answer, followed by Oui, Non and NSP, so items 0 and 3 give 1, 0, 0,
    // 1.
    EXPECT_EQ((std::vector<int>{1, 0, 0, 1}), std::vector<int>(v.Modalites.begin(), v.Modalites.begin() + 4));
    const FilterCondition& t = r.conditions[2];
    EXPECT_EQ(2, t.Operateur);
    EXPECT_EQ("ab*", std::string(t.Parmi.Get()));
    ASSERT_EQ(3u, seen.lines.size());
    // Each line starts with five characters for the connector: blanks for the first condition,
    // then "  ou " and "sauf ".
    EXPECT_EQ("     18 <= AGE < 65.5", seen.lines[0]);
    EXPECT_EQ("  ou V # \"Non r\xE9ponse ; NSP\"", seen.lines[1]);
    EXPECT_EQ("sauf T comme 'ab*'", seen.lines[2]);
    // The literal is split because the f of "finir" is a hexadecimal digit and would otherwise be
    // read as part of \xE9.
    EXPECT_EQ("D\xE9""finir une strate", seen.caption);
    EXPECT_FALSE(seen.helpForProfile);
    EXPECT_EQ("300_DEFPROFIL_STRATE", seen.helpTopic);
}

TEST_F(ObservationProfileDialogTest, CancelLeavesTheStratumAsItWas)
{
    Answer(platform::IDCANCEL, [](HWND d) {
        PickQuestion(d, 0);
        SetDlgItemString(d, ProfileLowerBound, "3");
        PressProfile(d, ProfileAdd);
        PickQuestion(d, 2);
        // With a new bound, a second condition and another name, the cancel has several kinds of
        // change to drop.
        SetDlgItemString(d, ProfileName, "Autre nom");
    });
    EXPECT_EQ(platform::IDCANCEL, EditStratumProfile(doc, 1));
    const FilterRecord& r = Stratum(1);
    ASSERT_EQ(1u, r.conditions.size());
    EXPECT_EQ("Les oui", std::string(r.Nom.Get()));
    EXPECT_EQ(1, r.conditions[0].Variable);
    EXPECT_EQ(1, r.conditions[0].Modalites[1]);
    // The 3 typed as lower bound did not reach the stored condition.
    EXPECT_EQ(UnsetNumber, r.conditions[0].BorneInf);
    // A new stratum cancelled is not kept.
    Answer(platform::IDCANCEL, [](HWND d) { PickQuestion(d, 0); });
    // The number -1 asks for a new stratum.
    EXPECT_EQ(platform::IDCANCEL, EditStratumProfile(doc, -1));
    EXPECT_EQ(1u, doc.selection.strata.size());
}

TEST_F(ObservationProfileDialogTest, AnIncompleteConditionShowsTheMessageAndKeepsTheDialog)
{
    struct Case
    {
        const char* name;
        int button;
        std::function<void(HWND)> act;
    };
    // OK, Apply and Add are each tried, since all three must refuse to go on from an incomplete
    // condition.
    const Case cases[] = {
        {"closed without category", platform::IDOK, [](HWND d) { PickQuestion(d, 1); }},
        {"numeric without bound", ProfileApply, [](HWND d) { PickQuestion(d, 0); }},
        {"no question", platform::IDOK, [](HWND) {}},
        {"second of two incomplete", platform::IDOK,
         [](HWND d) {
             PickQuestion(d, 1);
             PickCategories(d, {2});
             // The first condition, V = "Non", is complete. Adding opens a second one without a
             // question, and that is the one OK refuses.
             PressProfile(d, ProfileAdd);
         }},
        {"adding after an incomplete one", ProfileAdd, [](HWND d) { PickQuestion(d, 0); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Answer(c.button, c.act);
        // This is the result of the cancel that Answer sends after the refusal, not of the button
        // under test.
        EXPECT_EQ(platform::IDCANCEL, EditStratumProfile(doc, -1));
        EXPECT_TRUE(seen.stillOpen);
        EXPECT_TRUE(seen.messageShown);
        EXPECT_EQ(IncompleteConditionText, seen.message);
        EXPECT_EQ(1u, doc.selection.strata.size());
    }
}

TEST_F(ObservationProfileDialogTest, ANewStratumIsNamedAfterItsShortSingleConditionOrByItsNumber)
{
    struct Case
    {
        const char* name;
        std::function<void(HWND)> act;
        const char* expected;
    };
    const Case cases[] = {
        {"one short condition", [](HWND d) {
             // Emptying the name makes the dialog find one itself.
             SetDlgItemString(d, ProfileName, "");
             PickQuestion(d, 1);
             PickCategories(d, {2});
         }, "V = \"Non\""},
        {"two conditions", [](HWND d) {
             SetDlgItemString(d, ProfileName, "");
             PickQuestion(d, 1);
             PickCategories(d, {2});
             PressProfile(d, ProfileAdd);
             // A text question without a text counts as complete, unlike V without a category or
             // AGE without a bound, so OK accepts this second condition.
             PickQuestion(d, 2);
         }, "Strate n\xB0 2"},
        {"a name given", [](HWND d) {
             SetDlgItemString(d, ProfileName, "Jeunes");
             PickQuestion(d, 2);
         }, "Jeunes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drops the stratum added by the previous case, so the new one is number 2 each time, as
        // the name "Strate n° 2" requires.
        doc.selection.strata.resize(1);
        Answer(platform::IDOK, c.act);
        EXPECT_EQ(platform::IDOK, EditStratumProfile(doc, -1));
        ASSERT_EQ(2u, doc.selection.strata.size());
        EXPECT_EQ(c.expected, std::string(Stratum(2).Nom.Get()));
    }
}

// The connector words of the lines and the default stratum name are paper texts.
TEST_F(ObservationProfileDialogTest, TheConnectorsAndTheDefaultNameFollowThePaperLanguage)
{
    // The # in the name stands for the stratum's number, so the second stratum becomes "Stratum
    // 2".
    const EnglishPaperTable english(folder, {{"et", "and"}, {"ou", "or"}, {"sauf", "but"}, {FrenchText("Strate n° #"), "Stratum #"}});
    doc.selection.strata.resize(1);
    Answer(platform::IDOK, [](HWND d) {
        SetDlgItemString(d, ProfileName, "");
        PickQuestion(d, 1);
        PickCategories(d, {2});
        PressProfile(d, ProfileAdd);
        PickQuestion(d, 1);
        PickCategories(d, {1});
        PressProfile(d, ProfileConnectorExcept);
    });
    EXPECT_EQ(platform::IDOK, EditStratumProfile(doc, -1));
    ASSERT_EQ(seen.lines.size(), 2u);
    EXPECT_EQ(seen.lines[0].substr(0, 5), "     ");
    // The connector is set to the right within four characters and a blank follows: "but" gives "
    // but ", while "sauf" fills all four.
    EXPECT_EQ(seen.lines[1].substr(0, 5), " but ");
    ASSERT_EQ(2u, doc.selection.strata.size());
    EXPECT_EQ(std::string(Stratum(2).Nom.Get()), "Stratum 2");
}

TEST_F(ObservationProfileDialogTest, DeletingTheFirstConditionMakesTheNextOneFirst)
{
    // The same reference is read again after the dialog, so OK must write into the existing record
    // and not put another in its place.
    FilterRecord& r = Stratum(1);
    // Categories 1, 2 and 3 tell the conditions apart once one of them is gone.
    r.conditions = {OneCategoryCondition(1, 1, -1), OneCategoryCondition(1, 2, 1), OneCategoryCondition(1, 3, 0)};
    Answer(platform::IDOK, [](HWND d) {
        (void)SetListSelection(d, ProfileConditions, 0);
        // Selecting the line from code does not notify the dialog; this message makes it take up
        // condition 0 before the deletion.
        PressProfile(d, ProfileConditions, platform::LBN_SELCHANGE);
        PressProfile(d, ProfileDelete);
    });
    EXPECT_EQ(platform::IDOK, EditStratumProfile(doc, 1));
    ASSERT_EQ(2u, r.conditions.size());
    // The former second condition loses its connector 1 for -1, because a first condition has
    // nothing before it to connect to. The one after it keeps its 0.
    EXPECT_EQ(-1, r.conditions[0].Operateur);
    EXPECT_EQ(1, r.conditions[0].Modalites[2]);
    EXPECT_EQ(0, r.conditions[1].Operateur);
    // For the same reason the connector buttons are disabled while the first condition is shown.
    EXPECT_FALSE(seen.connectorsEnabled);
    EXPECT_EQ("     V = \"Non\"", seen.lines[0]);
}

TEST_F(ObservationProfileDialogTest, TheInstalledEditorEditsThePanelistsProfileAndCancelRestoresIt)
{
    // Emptying the service first means that Find can only return the editor installed on the next
    // line. The previous one is put back at the end of the test.
    ObservationProfileEditor* previous = Service<ObservationProfileEditor>::Install(nullptr);
    InstallObservationProfileEditor();
    ObservationProfileEditor* editor = Service<ObservationProfileEditor>::Find();
    ASSERT_NE(nullptr, editor);
    Answer(platform::IDCANCEL, [](HWND d) { PickQuestion(d, 2); });
    // The result is false after a cancel and true after OK. The last argument selects the
    // panelists' profile, with its own caption and help topic.
    EXPECT_FALSE(editor->EditObservationProfile(doc, 1, true));
    EXPECT_EQ(1, Stratum(1).conditions[0].Variable);
    EXPECT_EQ("Profil des pan\xE9listes", seen.caption);
    EXPECT_TRUE(seen.helpForProfile);
    EXPECT_EQ("300_DEFPROFIL_PROFIL", seen.helpTopic); // F1 in the editor
    // The flag was set while the dialog was open, as seen shows, and must be cleared once it has
    // closed, or help would go on opening the profile topic.
    EXPECT_FALSE(Help().conditionForProfile);
    Answer(platform::IDOK, [](HWND d) { PickQuestion(d, 2); });
    EXPECT_TRUE(editor->EditObservationProfile(doc, 1, true));
    EXPECT_EQ(2, Stratum(1).conditions[0].Variable);
    (void)Service<ObservationProfileEditor>::Install(previous);
}

TEST_F(ObservationProfileDialogTest, WithTheStrataFullTheDialogDoesNotOpen)
{
    // With 255 strata a new one is refused. Empty records are enough to reach that number.
    while (doc.selection.strata.size() < 255)
        doc.selection.strata.push_back(std::make_unique<FilterRecord>());
    // The result 0 is neither IDOK nor IDCANCEL, since no dialog ran. No step is queued for the
    // same reason, and the user gets one message.
    EXPECT_EQ(0, EditStratumProfile(doc, -1));
    EXPECT_EQ(255u, doc.selection.strata.size());
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_NE(std::string::npos, messages.shown[0].find("limit"));
}

TEST_F(ObservationProfileDialogTest, TheSelectionProfileEditsTheActiveFilterAndADateStartsWithoutBounds)
{
    // Each starting value is the opposite of what is expected, so the checks fail if the step does
    // not run.
    std::string lower = "?", upper = "?";
    bool nameShown = true, headingShown = false;
    Answer(platform::IDOK, [&](HWND d) {
        PickQuestion(d, 3);
        (void)GetDlgItemString(d, ProfileLowerBound, &lower, 64);
        (void)GetDlgItemString(d, ProfileUpperBound, &upper, 64);
        nameShown = platform::IsWindowVisible(platform::GetDlgItem(d, ProfileName));
        headingShown = platform::IsWindowVisible(platform::GetDlgItem(d, ProfileHeading));
        // Typed only after both bounds were read, so the empty texts above are those the dialog
        // shows when a date question is picked.
        SetDlgItemString(d, ProfileLowerBound, "12/05/2020");
    });
    EXPECT_EQ(platform::IDOK, EditSelectionProfile(doc));
    EXPECT_EQ("D\xE9""finir un profil d'observation", seen.caption);
    EXPECT_EQ("", lower);
    EXPECT_EQ("", upper);
    EXPECT_FALSE(nameShown);
    EXPECT_TRUE(headingShown);
    ASSERT_TRUE(doc.selection.activeFilter);
    ASSERT_EQ(1u, doc.selection.activeFilter->conditions.size());
    const FilterCondition& c = doc.selection.activeFilter->conditions[0];
    EXPECT_EQ(3, c.Variable);
    EXPECT_GT(c.BorneInf, 0.0);
    // The upper bound left empty is stored as 0.0.
    EXPECT_EQ(0.0, c.BorneSup);
    // The profile went to the active filter and no stratum was added.
    EXPECT_EQ(1u, doc.selection.strata.size());
}

TEST_F(ObservationProfileDialogTest, AmongListsMatchValuesRangesAndDates)
{
    struct Case
    {
        const char* list;
        double value;
        int matches;
    };
    // Semicolons part the items, and a range is written with ":" or "-" with both ends included,
    // so 3:5 matches 3, 4 and 5. A "-" before a number is its sign: "-3--1" runs from -3 to -1 and
    // matches -2. An empty list matches nothing, not even 0.
    const Case numbers[] = {
        {"1;3:5;7-9", 1, 1}, {"1;3:5;7-9", 2, 0}, {"1;3:5;7-9", 3, 1}, {"1;3:5;7-9", 4, 1},
        {"1;3:5;7-9", 5, 1}, {"1;3:5;7-9", 6, 0}, {"1;3:5;7-9", 7, 1}, {"1;3:5;7-9", 9, 1},
        {"5", 5, 1},         {"5", 4, 0},         {"-5;-3--1", -5, 1}, {"-5;-3--1", -2, 1},
        {"", 0, 0},
    };
    for (const Case& c : numbers)
    {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.value));
        EXPECT_EQ(c.matches, IsValueInList(c.value, c.list));
    }
    double may12 = 0, june15 = 0, july1 = 0;
    ASSERT_EQ(0, ParseDateText("12/05/2020", 1, &may12));
    ASSERT_EQ(0, ParseDateText("15/06/2020", 1, &june15));
    ASSERT_EQ(0, ParseDateText("01/07/2020", 1, &july1));
    // One single date and one range: 15 June lies between 1 and 30 June, while 1 July is one day
    // past the end.
    const char* dates = "12/05/2020;01/06/2020:30/06/2020";
    EXPECT_EQ(1, IsDateInList(may12, 1, dates));
    EXPECT_EQ(1, IsDateInList(june15, 1, dates));
    EXPECT_EQ(0, IsDateInList(july1, 1, dates));
    // A date condition "Parmi" reads its list as dates of the question's mask.
    FilterCondition c;
    ResetCondition(c);
    c.Variable = 3;
    // The value 1 makes the condition use its list; a condition given by bounds has 0 here.
    c.Numerique = 1;
    c.Parmi.Set(dates);
    EXPECT_EQ(1, MatchDateCondition(june15, doc.Runtime(3).dateFormatKind, c));
    EXPECT_EQ(0, MatchDateCondition(july1, doc.Runtime(3).dateFormatKind, c));
}

TEST_F(ObservationProfileDialogTest, PresentationConditionsNameTheQuestionsAndAcceptOneEmptyCondition)
{
    struct Case
    {
        std::vector<int> questions;
        const char* start;
    };
    // One question is named alone and two are both listed; with three, only the first and the last
    // are named, with "..." between them.
    const Case headings[] = {
        {{1}, "La question V ne sera pr\xE9sent\xE9""e dans les \xE9""crans de saisie que si"},
        {{0, 2}, "Les 2 questions 'AGE, T' ne seront pr\xE9sent\xE9""es"},
        {{0, 1, 2}, "Les 3 questions 'AGE, ..., T' ne seront pr\xE9sent\xE9""es"},
    };
    for (const Case& c : headings)
    {
        SCOPED_TRACE(c.start);
        const std::string heading = PresentationConditionsHeading(doc, c.questions);
        EXPECT_EQ(0u, heading.find(c.start)) << heading;
        EXPECT_NE(std::string::npos, heading.find("le profil ci-dessous"));
    }
    FilterRecord record;
    record.conditions.resize(1);
    // After the reset the condition has no question, which shows as Variable -1.
    ResetCondition(record.conditions[0]);
    std::string heading;
    Answer(platform::IDOK, [&heading](HWND d) { (void)GetDlgItemString(d, ProfileHeading, &heading, 512); });
    // The same empty condition is refused when a stratum is edited. Here it is accepted and stays
    // in the record as it was.
    EXPECT_EQ(platform::IDOK, EditPresentationConditions(doc, record, {1}));
    EXPECT_EQ(PresentationConditionsHeading(doc, {1}), heading);
    EXPECT_EQ("D\xE9""finir des conditions de pr\xE9sentation", seen.caption);
    EXPECT_EQ(-1, record.conditions[0].Variable);
    // With two conditions the empty one blocks.
    Answer(platform::IDOK, [](HWND d) {
        PickQuestion(d, 1);
        PickCategories(d, {1});
        // The empty condition has now become V = "Oui", and adding opens a second one that is
        // still without a question.
        PressProfile(d, ProfileAdd);
    });
    EXPECT_EQ(platform::IDCANCEL, EditPresentationConditions(doc, record, {1}));
    EXPECT_TRUE(seen.stillOpen);
    EXPECT_EQ(IncompleteConditionText, seen.message);
    // The cancel that follows the refusal leaves the caller's record with its single empty
    // condition, so neither the choice of V nor the added condition reached it.
    ASSERT_EQ(1u, record.conditions.size());
    EXPECT_EQ(-1, record.conditions[0].Variable);
}

TEST_F(ObservationProfileDialogTest, ApplyMakesTheStratumCurrentAndOkOnANewOneDoesNot)
{
    Answer(platform::IDOK, [](HWND d) {
        PickQuestion(d, 1);
        PickCategories(d, {2});
    });
    EXPECT_EQ(platform::IDOK, EditStratumProfile(doc, -1));
    EXPECT_EQ(2u, doc.selection.strata.size());
    // Strata count from 1, so 0 means that none is current: OK created stratum 2 without selecting
    // it.
    EXPECT_EQ(0, doc.selection.currentStratum);
    Answer(ProfileApply, [](HWND) {});
    // Nothing was edited, yet Apply closes the dialog, returns its own id and makes stratum 2 the
    // current one.
    EXPECT_EQ(ProfileApply, EditStratumProfile(doc, 2));
    EXPECT_EQ(2, doc.selection.currentStratum);
    EXPECT_TRUE(doc.modified);
}
