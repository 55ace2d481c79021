/*
 * Drives the profile dialog, the profile menu, the forms' key-question editor and the new-view
 * wizard on a headless display, then compares the rule left in the profile, or the pages passed,
 * with what is expected. Typically a step acts on the controls while DoModal runs, and the checks
 * after it read the profile or locals the step filled. Where the menu, the forms' service or the
 * wizard opens the window itself, the action is queued on the display before the blocking call.
 * Changing a control mostly takes two moves: set its state, then send the notification its dialog
 * listens to.
 */
#include "tests/dialogs/DrivenDialog.h"

#include "dialogs/study/insertion/NewViewWizard.h"
#include "dialogs/study/ProfileDialog.h"
#include "dialogs/study/ProfileMenu.h"
#include "dialogs/study/StudyDocumentDialogs.h"
#include "platform/win/Input.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/framework/WindowBase.h"
#include "platform/win/Display.h"
#include "script/ScriptServices.h"
#include "shell/explorer/ExplorerVariablesList.h"
#include "shell/settings/Setup.h"
#include "sheets/Sheet.h"
#include "stats/Statistics.h"
#include "study/profiles/Profile.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "core/Service.h"
#include "forms/pages/FormPageServices.h"
#include "tests/dialogs/DialogsTestSupport.h"

#include <functional>
#include <string>

namespace {

using dialogtest::Driven;
using dialogtest::IsShown;

// Supplies a survey of three records with one numeric question, "Note", answered 20, 35 and 50.
// The rules in the tests are written against that name.
class DocumentDialogsTest : public ::testing::Test
{
protected:
    // Runs once for the suite, before its first test, since the script services are installed for
    // the process and not for one dialog.
    static void SetUpTestSuite() { InstallScriptServices(); }

    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        // The remembered filter is shared state that outlives a dialog. It is put back to the
        // whole list so that a test does not depend on the one run before it.
        ExplorerVariablesList::RememberedFilter() = ExplorerVariablesList::AllVariables;
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        // The record count comes first: the numbers set below are one answer for each of these
        // three records.
        db.SetRecordCount(3);
        age = studytest::AddQuestion(db, TypeNumeric, "Note");
        studytest::SetNumbers(*age, {20, 35, 50});
    }

    PlainStudySettings settings;
    // Declared after the settings it points to, so that it is destroyed before them.
    ScopedService<StudySettings> settingsService{&settings};
    DBase db{File("/tmp/profiledialog.que"), "profiledialog"};
    Statistics statistics;
    Question* age = nullptr;
};

// Calls the check directly, without opening the dialog. CheckExpression returns a message, and an
// empty one means the rule is accepted. The empty rule is valid, while a lone text, an unfinished
// comparison and an unknown name are refused.
TEST_F(DocumentDialogsTest, ProfileRulesAreCheckedByTheScriptEngine)
{
    Profile profile;
    ProfileDialog dialog(profile, &db, &statistics, nullptr);
    struct Case
    {
        const char* expression;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"Note > 30", true},
        {"(Note > 30) Et (Note < 60)", true},
        {"Note * 2 > 50", true},
        {"\"abc\"", false},
        {"Note >", false},
        {"Inconnue(3)", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(dialog.CheckExpression(Literal(c.expression)).IsEmpty(), c.valid)
            << dialog.CheckExpression(Literal(c.expression)).ToUTF8().GetText();
    }
}

// With numbered names chosen in the settings, the conditions' question list
// shows each question's place; the rule still names the question.
TEST_F(DocumentDialogsTest, ProfileQuestionsAreListedAsTheSettingsNameThem)
{
    dialogtest::NumberedPageSettings numbered;
    // Holds for this test alone. It is in place before the dialog is built, so the question list
    // is filled with numbered names.
    ScopedService<FormPageSettings> names(&numbered);
    Profile profile;
    profile.expression = "Note > 30";
    Driven<ProfileDialog> dialog(profile, &db, &statistics, nullptr);
    dialog.step = [](Window& w) {
        const platform::HWND combo = w.GetItem(8).GetHandle();
        // CB_GETLBTEXT is given no buffer size, so the array must be large enough for the entry
        // and its closing null. "1. Note" needs 8 of the 64 characters.
        char text[64] = {};
        (void)platform::SendMessage(combo, platform::CB_GETLBTEXT, 0, reinterpret_cast<platform::LPARAM>(text));
        EXPECT_STREQ(text, "1. Note");
        Driven<ProfileDialog>::Click(w, platform::IDOK);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    // The listed name "1. Note" must not leak into the rule: OK rebuilds it with the plain
    // question name, and the text comes out as it went in.
    EXPECT_STREQ(profile.expression.GetText(), "Note > 30");
}

TEST_F(DocumentDialogsTest, ProfileOkWritesNameAndRuleOnlyWhenValid)
{
    Profile profile;
    profile.expression = "Note > 30";
    Driven<ProfileDialog> dialog(profile, &db, &statistics, nullptr);
    dialog.step = [&](Window& w) {
        // The rule is typed as a free expression.
        w.SetComboSelection(4, ProfileDialog::Expression);
        // Sent by hand after the selection is set, so that the dialog switches its controls to the
        // free expression. The box then holds the rule the profile came with, as the next check
        // shows.
        Driven<ProfileDialog>::Click(w, 4, platform::CBN_SELCHANGE);
        EXPECT_STREQ(w.GetItemText(23).GetText(), "Note > 30");
        EXPECT_FALSE(IsShown(w, 24));
        // The name is changed along with a rule that will be refused, so the refusal is tried with
        // both fields edited.
        w.SetItemText(3, "Seniors");
        w.SetItemText(23, "\"texte\"");
        Driven<ProfileDialog>::Click(w, platform::IDOK);
        // Refused: the message shows and the profile is untouched.
        EXPECT_FALSE(platform::IsDialogEnded(w.GetHandle()));
        EXPECT_TRUE(IsShown(w, 24));
        EXPECT_FALSE(w.GetItemText(24).IsEmpty());
        EXPECT_STREQ(profile.expression.GetText(), "Note > 30");
        // Leaves a valid rule in the box and does not click. When a step returns with the dialog
        // open, the driver ends it with the press button, which is OK unless the test sets another
        // one.
        w.SetItemText(23, "Note >= 50");
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_STREQ(profile.expression.GetText(), "Note >= 50");
    EXPECT_STREQ(profile.GetDisplayName(&db, nullptr).GetText(), "Seniors");

    // Reopens the same profile, which now holds "Note >= 50". The edited rule is valid, so only
    // the Cancel button can be what keeps it out of the profile.
    Driven<ProfileDialog> cancelled(profile, &db, &statistics, nullptr);
    cancelled.press = platform::IDCANCEL;
    cancelled.step = [](Window& w) {
        w.SetComboSelection(4, ProfileDialog::Expression);
        Driven<ProfileDialog>::Click(w, 4, platform::CBN_SELCHANGE);
        w.SetItemText(23, "Note < 10");
    };
    EXPECT_EQ(cancelled.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_STREQ(profile.expression.GetText(), "Note >= 50");
}

// The profile dialog's criteria: how it opens, what each choice of question,
// operator and value writes, and what OK refuses.
class ProfileCriteriaTest : public DocumentDialogsTest
{
protected:
    // The base set-up runs first, so "Note" is question 0, followed by "Sexe" 1, "Avis" 2 and
    // "Loisirs" 3. The answers of "Sexe" are category codes starting at 1: Homme, Femme, Homme.
    void SetUp() override
    {
        DocumentDialogsTest::SetUp();
        studytest::SetCodes(*studytest::AddQuestion(db, TypeClosed, "Sexe", "Homme;Femme"), {1, 2, 1});
        studytest::AddQuestion(db, TypeText, "Avis");
        studytest::AddQuestion(db, TypeMultiple, "Loisirs", "Lecture;Sport;Cinema", 2);
    }
    // The question combo's entry of a question (the survey's order).
    int QuestionEntry(const char* name) const
    {
        // Works because the combo lists the questions in survey order with nothing before them, so
        // the index in the database is also the combo entry. A name that is not found gives -1,
        // which is no entry.
        for (int i = 0; i < db.GetQuestionCount(); ++i)
            if (db.GetQuestion(i)->GetName() == Literal(name))
                return i;
        return -1;
    }
    // Sets the entry and then sends CBN_SELCHANGE, so the dialog refreshes the controls that
    // depend on this combo. The order matters: the handler reads the new selection.
    static void Choose(Window& w, int combo, int entry)
    {
        w.SetComboSelection(combo, entry);
        Driven<ProfileDialog>::Click(w, combo, platform::CBN_SELCHANGE);
    }
    // The same two moves for a text box: the text first, then the EN_CHANGE that makes the dialog
    // read it.
    static void Type(Window& w, int edit, const char* text)
    {
        w.SetItemText(edit, Literal(text));
        Driven<ProfileDialog>::Click(w, edit, platform::EN_CHANGE);
    }
};

TEST_F(ProfileCriteriaTest, TheDialogOpensOnTheConditionsOrTheExpression)
{
    struct Case
    {
        const char* expression;
        int mode;
        int conditions; // in the list
    };
    // An empty rule opens with one condition ready to fill, not with an empty list. A rule made of
    // simple comparisons is split into its conditions, while a function call such as Abs(Note)
    // cannot be shown that way and opens as free text.
    const Case cases[] = {
        {"", ProfileDialog::MultiCriteria, 1},
        {"Note > 30", ProfileDialog::MultiCriteria, 1},
        {"(Note > 30) Et (Sexe = 1)", ProfileDialog::MultiCriteria, 2},
        {"Abs(Note) > 3", ProfileDialog::Expression, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        Profile profile;
        profile.expression = Literal(c.expression);
        Driven<ProfileDialog> dialog(profile, &db, &statistics, nullptr);
        dialog.press = platform::IDCANCEL;
        // Starts at a value that no case expects, so a step that did not run would make the checks
        // fail.
        int mode = -1;
        int listed = -1;
        bool expressionShown = false;
        dialog.step = [&](Window& w) {
            mode = w.GetComboSelection(4);
            listed = static_cast<int>(platform::SendMessage(w.GetItem(25).GetHandle(), platform::LB_GETCOUNT, 0, 0));
            expressionShown = IsShown(w, 23);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(expressionShown, c.mode == ProfileDialog::Expression);
        // The number of listed conditions has a meaning only while the conditions are in use, so
        // the free expression case does not check it.
        if (c.mode != ProfileDialog::Expression)
        {
            EXPECT_EQ(listed, c.conditions);
        }
        EXPECT_EQ(profile.expression, Literal(c.expression)) << "Annuler changes nothing";
    }
}

// A condition on a question's last category opens with that category chosen
// and listed by its label, as one on any other category.
TEST_F(ProfileCriteriaTest, TheLastCategoryIsShownAndChosenAsTheOthers)
{
    struct Case
    {
        const char* expression;
        int single;       // the single list's entry, -1 for none
        const char* text; // the conditions list's line
    };
    // In the single list the entry equals the category code: "Sexe = 2" selects entry 2, "Femme".
    // A category given by its label selects the same entry, and both are listed by label. "Loisirs
    // Parmi" with code 3 likewise gives entry 3, "Cinema", the last of its three labels.
    const Case cases[] = {
        {"Sexe = 1", 1, "Sexe = \"Homme\""},
        {"Sexe = 2", 2, "Sexe = \"Femme\""},
        {"Sexe = \"Femme\"", 2, "Sexe = \"Femme\""},
        {"Loisirs Parmi \"3\"", 3, "Loisirs Parmi \"Cinema\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        Profile profile;
        profile.expression = Literal(c.expression);
        Driven<ProfileDialog> dialog(profile, &db, &statistics, nullptr);
        dialog.press = platform::IDCANCEL;
        // Differs from -1, which the list returns when nothing is selected, so that a step that
        // never ran cannot be taken for an empty selection.
        int single = -2;
        std::string line;
        dialog.step = [&](Window& w) {
            single = w.GetListSelection(15);
            // LB_GETTEXT copies the line without knowing the size of the buffer, so it is kept far
            // longer than the lines expected here.
            char text[256] = {};
            (void)platform::SendMessage(w.GetItem(25).GetHandle(), platform::LB_GETTEXT, 0,
                                        reinterpret_cast<platform::LPARAM>(text));
            line = String(text).ToUTF8().GetText();
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
        EXPECT_EQ(line, c.text);
        if (c.single >= 0)
        {
            EXPECT_EQ(single, c.single);
        }
    }
}

// One condition built in the controls, and the rule OK writes or the message it gives.
TEST_F(ProfileCriteriaTest, EachConditionWritesItsRuleOrItsMessage)
{
    struct Case
    {
        const char* question;
        // The position in the operator combo, whose entries depend on the kind of question:
        // "Parmi" is entry 4 for the numeric "Note" but entry 1 for the closed "Sexe".
        int operatorEntry;
        // Fills the value controls once the question and operator are chosen. An empty function
        // leaves them as they are, to show how a missing value is treated.
        std::function<void(Window&)> value;
        const char* rule; // written on OK; empty: refused
        const char* message;
    };
    // A missing value is not always an error. With "=" it becomes a rule on the absence of an
    // answer: NonRéponse for a number, an empty text for "Avis". With "Parmi" on a number, or
    // entry 2 on a text, the condition is incomplete and refused. A list typed for a number is
    // kept as typed, while "[5]" is refused because a number is expected.
    const Case cases[] = {
        {"Note", 4, [](Window& w) { Type(w, 18, "3,14 ; 50-120 ; 360"); }, "Note Parmi \"3,14 ; 50-120 ; 360\"", ""},
        {"Note", 4, [](Window& w) { Type(w, 18, "[5]"); }, "", "Définition de filtre incorrect (nombre attendu)"},
        {"Note", 3, [](Window& w) { Type(w, 17, "18"); }, "Note >= 18", ""},
        {"Note", 0, [](Window&) {}, "Note = NonRéponse", ""},
        {"Note", 4, [](Window&) {}, "", "Définition de filtre incomplète"},
        {"Sexe", 0, [](Window& w) {
             // List 15 takes one category. Its entry 2 becomes code 2 in the rule, written as a
             // number and not as the label.
             w.SetListSelection(15, 2);
             Driven<ProfileDialog>::Click(w, 15, platform::LBN_SELCHANGE);
         }, "Sexe = 2", ""},
        {"Sexe", 1, [](Window& w) {
             // The entries are selected in the order 2, 1, yet the rule reads "1 ; 2": the codes
             // are written in list order, not in the order they were picked.
             for (int entry : {2, 1})
                 (void)platform::SendMessage(w.GetItem(16).GetHandle(), platform::LB_SETSEL, 1, entry);
             Driven<ProfileDialog>::Click(w, 16, platform::LBN_SELCHANGE);
         }, "Sexe Parmi \"1 ; 2\"", ""},
        {"Avis", 0, [](Window&) {}, "Avis = \"\"", ""},
        {"Avis", 2, [](Window& w) {
             Type(w, 18, "bien;super");
             // Box 12 changes the operator's word in the rule to AvecMots; the typed text stays
             // the same.
             w.CheckItem(12, true);
             Driven<ProfileDialog>::Click(w, 12);
         }, "Avis AvecMots \"bien;super\"", ""},
        {"Avis", 2, [](Window&) {}, "", "Définition de filtre incomplète"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.question) + " " + std::to_string(c.operatorEntry) + " " + c.rule + c.message);
        Profile profile;
        // A valid rule that matches no expected one, so a condition that failed to replace it
        // would show in the comparison.
        profile.expression = "Note > 99";
        Driven<ProfileDialog> dialog(profile, &db, &statistics, nullptr);
        std::string shownMessage;
        bool stayed = false;
        dialog.step = [&](Window& w) {
            // The question goes first because it decides what the operator combo holds; an
            // operator entry chosen earlier would belong to another question's list.
            Choose(w, 8, QuestionEntry(c.question));
            Choose(w, 11, c.operatorEntry);
            c.value(w);
            // OK is clicked inside the step, and not left to the driver, so that the test can see
            // whether the dialog refused it and read the message while the window exists.
            Driven<ProfileDialog>::Click(w, platform::IDOK);
            stayed = !platform::IsDialogEnded(w.GetHandle());
            if (stayed)
            {
                shownMessage = w.GetItemText(24).ToUTF8().GetText();
                EXPECT_TRUE(IsShown(w, 24));
                // After a refusal the condition still cannot be accepted, so the dialog is
                // switched to a valid free rule. The driver's final OK then ends it, and DoModal
                // returns IDOK in both kinds of case.
                w.SetComboSelection(4, ProfileDialog::Expression);
                Driven<ProfileDialog>::Click(w, 4, platform::CBN_SELCHANGE);
                w.SetItemText(23, "Note > 1");
            }
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
        if (c.rule[0] != '\0')
        {
            EXPECT_FALSE(stayed);
            EXPECT_EQ(std::string(profile.expression.ToUTF8().GetText()), c.rule);
        }
        else
        {
            EXPECT_TRUE(stayed);
            EXPECT_EQ(shownMessage, c.message);
        }
    }
}

// Several conditions are each written between parentheses, joined as chosen;
// "Supprimer" takes the chosen one away; "Mono-critère" keeps the first alone.
TEST_F(ProfileCriteriaTest, ConditionsAreJoinedAddedAndRemoved)
{
    Profile profile;
    profile.expression = "Note > 30";
    Driven<ProfileDialog> dialog(profile, &db, &statistics, nullptr);
    std::vector<std::string> rules;
    bool multipleShown = false;
    bool singleShownWithRank = false;
    dialog.step = [&](Window& w) {
        // Reaches the dialog object behind the window to read GetExpression, which gives the rule
        // as the controls stand now, without closing the dialog.
        auto* shown = static_cast<ProfileDialog*>(platform::WindowBase::FromHandle(w.GetHandle()));
        // Button 21 adds a condition and makes it the current one, so the choices below fill the
        // new condition and leave "Note > 30" as it is.
        Driven<ProfileDialog>::Click(w, 21);
        Choose(w, 8, QuestionEntry("Sexe"));
        // Of the two joiner buttons, 6 and 7, this checks 7, which gives "Ou" between the
        // conditions. The click that follows tells the dialog.
        w.CheckRadio(6, 7, 7);
        Driven<ProfileDialog>::Click(w, 7);
        (void)platform::SendMessage(w.GetItem(16).GetHandle(), platform::LB_SETSEL, 1, 1);
        Driven<ProfileDialog>::Click(w, 16, platform::LBN_SELCHANGE);
        rules.push_back(shown->GetExpression().ToUTF8().GetText());
        // A multiple question: "*" and "=" take several categories, a rank one.
        Driven<ProfileDialog>::Click(w, 21);
        Choose(w, 8, QuestionEntry("Loisirs"));
        Choose(w, 11, 0);
        // Lists 15 and 16 stand for one and for several categories and are never shown together,
        // so both are checked: one must appear and the other must go.
        multipleShown = IsShown(w, 16) && !IsShown(w, 15);
        Choose(w, 14, 1);
        singleShownWithRank = IsShown(w, 15) && !IsShown(w, 16);
        // Button 22 removes the current condition, which is the one on "Loisirs". The rule read
        // next must therefore equal the one recorded before it was added.
        Driven<ProfileDialog>::Click(w, 22);
        rules.push_back(shown->GetExpression().ToUTF8().GetText());
        // Only the first condition is left, and with nothing to join it the parentheses go too:
        // "(Note > 30) Ou ..." becomes "Note > 30".
        Choose(w, 4, ProfileDialog::SingleCriterion);
        rules.push_back(shown->GetExpression().ToUTF8().GetText());
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_TRUE(multipleShown);
    EXPECT_TRUE(singleShownWithRank);
    EXPECT_EQ(rules, (std::vector<std::string>{"(Note > 30) Ou (Sexe Parmi \"1\")", "(Note > 30) Ou (Sexe Parmi \"1\")",
                                               "Note > 30"}));
    EXPECT_EQ(std::string(profile.expression.ToUTF8().GetText()), "Note > 30");
}

// The profile menu's road for a question: the dialog opens on one condition
// for it, with its first operator, and the value typed makes the rule.
TEST_F(ProfileCriteriaTest, ADialogStartedOnAQuestionOpensOnItsCondition)
{
    Profile profile;
    // A rule on another question, to show that starting on "Note" puts it aside: the final rule
    // holds no trace of "Sexe".
    profile.expression = "Sexe = 1";
    Driven<ProfileDialog> dialog(profile, &db, &statistics, nullptr);
    // Called between construction and DoModal, since it decides what the dialog shows when it
    // opens.
    dialog.StartWithQuestion(*age);
    int mode = -1;
    int question = -1;
    int operatorEntry = -1;
    dialog.step = [&](Window& w) {
        mode = w.GetComboSelection(4);
        question = w.GetComboSelection(8);
        operatorEntry = w.GetComboSelection(11);
        // Only the value is given. The question and the operator come from the start, and the
        // driver's OK writes the rule from the three.
        Type(w, 18, "18-30");
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(mode, ProfileDialog::SingleCriterion);
    EXPECT_EQ(question, QuestionEntry("Note"));
    EXPECT_EQ(operatorEntry, 4) << "Parmi, the first operator of a numeric question";
    EXPECT_EQ(std::string(profile.expression.ToUTF8().GetText()), "Note Parmi \"18-30\"");
}

// The focus goes to the value control shown, a text box with all its text
// selected: on opening, in either layout, and after a change of question.
TEST_F(ProfileCriteriaTest, TheFocusGoesToTheValueControlShownWithItsTextSelected)
{
    struct Case
    {
        const char* expression;
        const char* question; // the dialog starts on it, or null
        int layout;
        // The control expected to have the focus: 17 is the box for a single value, 18 the box for
        // a list or words, 15 the list for one category and 16 the list for several.
        int focused;
        // Start and end of the selected text. A whole text is selected from 0 to its length: "50"
        // gives 0 to 2, "18-30" gives 0 to 5, and an empty box 0 to 0.
        std::pair<int, int> selection; // edits only
    };
    const Case cases[] = {
        {"Note >= 50", nullptr, ProfileDialog::FullLayout, 17, {0, 2}},
        {"Note Parmi \"18-30\"", nullptr, ProfileDialog::FullLayout, 18, {0, 5}},
        {"Sexe = 1", nullptr, ProfileDialog::FullLayout, 15, {}},
        {"", "Sexe", ProfileDialog::CompactLayout, 16, {}},
        {"", "Avis", ProfileDialog::CompactLayout, 18, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression + std::string(c.question ? c.question : ""));
        Profile profile;
        profile.expression = Literal(c.expression);
        Driven<ProfileDialog> dialog(profile, &db, &statistics, nullptr, c.layout);
        // A case with no question opens on its own rule. With one, its rule is empty and the
        // dialog opens on the question's first operator, hence list 16 for "Sexe" and box 18 for
        // "Avis".
        if (c.question != nullptr)
            dialog.StartWithQuestion(*db.GetQuestion(QuestionEntry(c.question)));
        dialog.press = platform::IDCANCEL;
        dialog.step = [&](Window& w) {
            const platform::HWND focus = platform::GetFocus();
            EXPECT_EQ(focus, w.GetItem(c.focused).GetHandle()) << platform::GetDlgCtrlID(focus);
            // EM_GETSEL is a message for edit controls, so the lists are checked for focus alone.
            if (c.focused == 17 || c.focused == 18)
            {
                // Both start at 9, which is in no expected pair, so a message that was not
                // answered cannot pass for a selection.
                platform::DWORD from = 9, to = 9;
                (void)platform::SendMessage(focus, platform::EM_GETSEL, reinterpret_cast<platform::WPARAM>(&from),
                                            reinterpret_cast<platform::LPARAM>(&to));
                EXPECT_EQ((std::pair<int, int>{static_cast<int>(from), static_cast<int>(to)}), c.selection);
            }
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    }
    // A question chosen afterwards takes the focus to its own value control.
    Profile profile;
    // Starts from an empty profile and changes the question twice, so the focus has to move from
    // the text box to the list when the value control changes.
    Driven<ProfileDialog> dialog(profile, &db, &statistics, nullptr);
    dialog.press = platform::IDCANCEL;
    dialog.step = [&](Window& w) {
        Choose(w, 8, QuestionEntry("Note"));
        EXPECT_EQ(platform::GetFocus(), w.GetItem(18).GetHandle()) << "Parmi: the text box";
        Choose(w, 8, QuestionEntry("Sexe"));
        EXPECT_EQ(platform::GetFocus(), w.GetItem(16).GetHandle()) << "Parmi: the list of several";
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
}

// The compact layout shows the question, operator, value and message line;
// the name, type, joiner, negation, list and expression controls are out of
// sight and disabled. OK writes the rule and keeps the profile's name.
TEST_F(ProfileCriteriaTest, TheCompactLayoutShowsOnlyTheConditionAndKeepsTheName)
{
    Profile profile;
    profile.expression = "Note >= 50";
    // The name is given through a first dialog, in the full layout where its box can be used. The
    // compact runs below then have a name that they could lose.
    Driven<ProfileDialog> naming(profile, &db, &statistics, nullptr);
    naming.step = [](Window& w) { w.SetItemText(3, "Jeunes"); };
    ASSERT_EQ(naming.DoModal(nullptr), platform::IDOK);

    // Identifiers of the controls that only the full layouts display. The compact ones still
    // create them, since the dialog's code goes on reading and setting them.
    const int hidden[] = {3, 4, 6, 7, 9, 10, 21, 22, 23, 25, 26, 27, 28};
    const int shown[] = {5, 8, 11, 18, platform::IDOK, platform::IDCANCEL};
    struct Case
    {
        int layout;
        bool compact;
    };
    // The same profile goes through the four layouts in turn, so the name has to survive each OK,
    // and starting on the question gives each run the same first state.
    for (const Case c : {Case{ProfileDialog::CompactLayout, true}, Case{ProfileDialog::FullLayout, false},
                         Case{ProfileDialog::FormCompactLayout, true}, Case{ProfileDialog::FormFullLayout, false}})
    {
        SCOPED_TRACE(c.layout);
        Driven<ProfileDialog> dialog(profile, &db, &statistics, nullptr, c.layout);
        dialog.StartWithQuestion(*age);
        dialog.step = [&](Window& w) {
            const platform::Rect client = w.GetClientRect();
            for (const int id : hidden)
            {
                SCOPED_TRACE(id);
                const platform::Rect r = w.GetItemRect(id);
                ASSERT_FALSE(r.IsEmpty()) << "the control is there for the dialog's code";
                // An empty intersection means that the control lies wholly outside the client
                // area. It is the position that is tested, because the control still exists and
                // has a size.
                EXPECT_EQ(platform::IntersectRects(r, client).IsEmpty(), c.compact);
                if (c.compact)
                {
                    EXPECT_FALSE(platform::IsWindowEnabled(w.GetItem(id).GetHandle()));
                }
            }
            // Unequal means that exactly one of the two holds: the name box is enabled in a full
            // layout and disabled in a compact one.
            EXPECT_TRUE(platform::IsWindowEnabled(w.GetItem(3).GetHandle()) != c.compact);
            for (const int id : shown)
            {
                SCOPED_TRACE(id);
                const platform::Rect r = w.GetItemRect(id);
                // The intersection equals the rectangle itself only when no part of the control is
                // cut off by the dialog's edge.
                EXPECT_EQ(platform::IntersectRects(r, client), r) << "inside the dialog";
                EXPECT_TRUE(IsShown(w, id));
                EXPECT_TRUE(platform::IsWindowEnabled(w.GetItem(id).GetHandle()));
            }
            EXPECT_STREQ(w.GetItemText(3).GetText(), "Jeunes");
            Type(w, 18, "18-30");
            Driven<ProfileDialog>::Click(w, platform::IDOK);
            // If OK was refused, the dialog's own message is printed, which tells why the rule was
            // not accepted.
            ASSERT_TRUE(platform::IsDialogEnded(w.GetHandle())) << w.GetItemText(24).ToUTF8().GetText();
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
        EXPECT_EQ(std::string(profile.expression.ToUTF8().GetText()), "Note Parmi \"18-30\"");
        EXPECT_STREQ(profile.GetDisplayName(&db, nullptr).GetText(), "Jeunes");
    }
}

// The profile menu's choice of a question that is not closed opens the
// compact dialog, its value box focused.
TEST_F(ProfileCriteriaTest, TheMenusQuestionOpensTheCompactDialog)
{
    // Replaces the menu's tracking with a fixed answer, so no menu has to be displayed or clicked.
    // Run then goes on as if the user had picked that entry.
    class ChosenQuestionMenu : public ProfileMenu
    {
    public:
        using ProfileMenu::ProfileMenu;

    protected:
        // The first numbered entry: the first question, "Note".
        unsigned Track(platform::HMENU, const platform::Point&) override { return FirstNumberedId; }
    };
    Profile profile;
    ChosenQuestionMenu menu(profile, &db, &statistics, nullptr, nullptr);
    bool compact = false;
    bool focused = false;
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // The menu builds the dialog itself, so there is no Driven object to hold a step. The action
    // waits on the display and must be queued before Run, which blocks until the dialog closes.
    screen.QueueStep([&] {
        // The dialog is found as the active window, since the test holds no pointer to it.
        Window w(platform::GetActiveWindow());
        compact = platform::IntersectRects(w.GetItemRect(3), w.GetClientRect()).IsEmpty();
        focused = platform::GetFocus() == w.GetItem(18).GetHandle();
        Type(w, 18, "20-30");
        Driven<ProfileDialog>::Click(w, platform::IDOK);
    });
    EXPECT_TRUE(menu.Run({10, 10}));
    EXPECT_TRUE(compact) << "the name lies out of sight";
    EXPECT_TRUE(focused);
    EXPECT_EQ(std::string(profile.expression.ToUTF8().GetText()), "Note Parmi \"20-30\"");
}

// The screen forms' profile choice on a key question opens their compact
// layout on a rule for it, its value box focused; a name the survey does not
// know opens their full layout on the name, to be completed.
TEST_F(ProfileCriteriaTest, TheFormsKeyQuestionOpensTheirCompactDialogOnIt)
{
    // The service takes a whole study, so this test builds one with its own database and does not
    // use the fixture's. "Note" and "Avis" are entries 0 and 1, as the cases expect.
    Study study;
    study.database = std::make_unique<DBase>(File(""), String(""));
    study.database->SetRecordCount(3);
    studytest::SetNumbers(*studytest::AddQuestion(*study.database, TypeNumeric, "Note"), {20, 35, 50});
    studytest::AddQuestion(*study.database, TypeText, "Avis");
    ::Setup setup;
    StudyDocumentDialogs dialogs(setup);
    struct Case
    {
        const char* question;
        int layout;
        int entry; // in the question list, or -1
        const char* typed;  // into the value box, or null to cancel
        const char* expression;
    };
    // The two known questions are completed by typing and OK, with the first operator of their
    // kind: "Parmi" for the number, "Avec" for the text. The unknown one cannot be turned into a
    // condition, so it appears as free text and is cancelled.
    const Case cases[] = {
        {"Note", ProfileDialog::FormCompactLayout, 0, "20-30", "Note Parmi \"20-30\""},
        {"Avis", ProfileDialog::FormCompactLayout, 1, "bien", "Avis Avec \"bien\""},
        {"Inconnue", ProfileDialog::FormFullLayout, -1, nullptr, "Inconnue "},
    };
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.question);
        Profile profile;
        // The profile arrives holding just the question's name and a space, the beginning of a
        // rule. For "Inconnue" this very text must still be there at the end.
        profile.expression = Literal(c.question) + String(" ");
        int layout = 0;
        bool compact = false;
        int chosen = -2;
        bool focused = false;
        std::string expressionBox;
        screen.QueueStep([&] {
            Window w(platform::GetActiveWindow());
            // A checked cast, because the window was found by being active: were it some other
            // window, the layout would read as 0.
            const auto* shown = dynamic_cast<ProfileDialog*>(platform::WindowBase::FromHandle(w.GetHandle()));
            layout = shown != nullptr ? shown->GetLayout() : 0;
            compact = platform::IntersectRects(w.GetItemRect(3), w.GetClientRect()).IsEmpty();
            chosen = w.GetComboSelection(8);
            focused = platform::GetFocus() == w.GetItem(18).GetHandle();
            expressionBox = w.GetItemText(23).ToUTF8().GetText();
            // Cancel ends the dialog here, and the return keeps the code below from typing into a
            // dialog that is already closed.
            if (c.typed == nullptr)
            {
                Driven<ProfileDialog>::Click(w, platform::IDCANCEL);
                return;
            }
            Type(w, 18, c.typed);
            Driven<ProfileDialog>::Click(w, platform::IDOK);
        });
        // The result tells whether the dialog was accepted, so it is true exactly for the cases
        // that type a value.
        EXPECT_EQ(dialogs.EditKeyQuestionProfile(study, profile, Literal(c.question)), c.typed != nullptr);
        EXPECT_EQ(layout, c.layout);
        EXPECT_EQ(compact, c.layout == ProfileDialog::FormCompactLayout);
        if (c.entry >= 0)
        {
            EXPECT_EQ(chosen, c.entry);
            EXPECT_TRUE(focused) << "the value box";
        }
        else
        {
            EXPECT_EQ(expressionBox, c.expression) << "the name left to be completed";
        }
        EXPECT_EQ(std::string(profile.expression.ToUTF8().GetText()), c.expression);
    }
}

// Runs the wizard's steps inside its modal loop.
class SteppedViewWizard : public NewViewWizard
{
public:
    using NewViewWizard::NewViewWizard;
    // One function for each page visited, run in order. Each is expected to press a button, which
    // moves the wizard on or closes it.
    std::vector<std::function<void(PropSheet&)>> steps;

protected:
    // Queues the steps first, because DoModal returns only when the wizard is closed. The queued
    // functions refer to the wizard and to the elements of the vector, so neither may change or go
    // away before DoModal returns.
    int RunWizard(PropSheet& wizard) override
    {
        auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        for (auto& step : steps)
            screen.QueueStep([&wizard, &step] { step(wizard); });
        return static_cast<int>(wizard.DoModal(nullptr));
    }
};

TEST_F(DocumentDialogsTest, ViewWizardFollowsTheRoadOfTheChosenKind)
{
    Study study;
    Sheet sheet(&study);
    NewViewWizardPages pages;
    // The optional pages are all switched on, so a page that is passed over is left out because of
    // the chosen kind and not because it was missing.
    pages.sheetType = pages.graphStyle = pages.sheetTest = pages.boardMode = pages.boardStyle = true;
    // The remembered kind outlives the wizard, so it is set to a known value. It differs from the
    // 2 expected after the first run, which shows that the run changed it.
    NewViewWizard::RememberedKind() = 1;
    std::vector<int> visited;
    ::Setup setup;
    SteppedViewWizard wizard(study, sheet, pages, setup);
    // Notes the page before pressing Next, since the active index changes with the press.
    auto next = [&](PropSheet& w) {
        visited.push_back(w.GetActiveIndex());
        w.PressButton(platform::ID_WIZNEXT);
    };
    wizard.steps = {[&](PropSheet& w) {
                        // The graph road: type, graph style, tests.
                        Window page(w.GetActivePage()->GetHandle());
                        // Within buttons 3 to 4, checking 4 chooses kind 2 and checking 3 chooses
                        // kind 1. The choice is made before Next, as it decides which page
                        // follows.
                        page.CheckRadio(3, 4, 4);
                        next(w);
                    },
                    next,
                    [&](PropSheet& w) {
                        visited.push_back(w.GetActiveIndex());
                        // Finish is pressed on the third page, so Run returns true and the pages
                        // visited are 0, 1 and 2.
                        w.PressButton(platform::ID_WIZFINISH);
                    }};
    EXPECT_TRUE(wizard.Run());
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(NewViewWizard::RememberedKind(), 2);

    // The dashboard road skips the graph pages; cancelling ends without a view.
    visited.clear();
    // The second run begins with kind 2 remembered. Button 3 has to be checked explicitly to take
    // the other road, which leads from page 0 straight to page 3.
    SteppedViewWizard board(study, sheet, pages, setup);
    board.steps = {[&](PropSheet& w) {
                       Window page(w.GetActivePage()->GetHandle());
                       page.CheckRadio(3, 4, 3);
                       next(w);
                   },
                   [&](PropSheet& w) {
                       visited.push_back(w.GetActiveIndex());
                       w.PressButton(platform::IDCANCEL);
                   }};
    EXPECT_FALSE(board.Run());
    EXPECT_EQ(visited, (std::vector<int>{0, 3}));
    // The kind is remembered once the first page is left, so cancelling later gives no view but
    // still keeps the choice.
    EXPECT_EQ(NewViewWizard::RememberedKind(), 1);
}

} // namespace
