/*
 * Checks the popup menu that sets a profile from a survey's questions, their categories or the
 * profiles already used on a sheet. Most tests replace the tracking of the menu with a queue of
 * commands and record the texts shown, so they can follow Run from one menu to the next without a
 * user. Run returns true when a choice or a dialog has settled the profile, and false when nothing
 * is chosen. The last test goes through the real tracking on a headless display.
 */
#include <gtest/gtest.h>

#include "core/Service.h"
#include "dialogs/study/ProfileMenu.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/drawn/TextBox.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "study/profiles/Profile.h"
#include "SuiteResources.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/PlatformObjects.h"

#include <string>
#include <vector>

namespace {

// Reads an item by position and not by command, which also works for separators and submenus. The
// zeroed buffer gives an empty text when nothing is written to it.
std::string MenuText(platform::HMENU menu, int position)
{
    char buffer[256] = {};
    (void)platform::GetMenuString(menu, static_cast<unsigned>(position), buffer, sizeof buffer,
                                  platform::MF_BYPOSITION);
    return buffer;
}

std::vector<std::string> MenuTexts(platform::HMENU menu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < platform::GetMenuItemCount(menu); ++i)
        texts.push_back(MenuText(menu, i));
    return texts;
}

// Records each menu it is shown and answers with the queued commands.
class RecordedProfileMenu : public ProfileMenu
{
public:
    using ProfileMenu::ProfileMenu;
    // Used from the front, one for each menu shown. Once they run out the menu is answered with 0,
    // as if it had been dismissed.
    std::vector<unsigned> answers;
    std::vector<std::vector<std::string>> shown;
    std::vector<platform::HMENU> submenus;
    int dialogs = 0;

protected:
    // Stands in for the popup. The texts are copied at once, so the record does not depend on the
    // menu still existing after Run.
    unsigned Track(platform::HMENU menu, const platform::Point&) override
    {
        shown.push_back(MenuTexts(menu));
        if (answers.empty())
            return 0;
        const unsigned answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    // Counts the call and answers true, as though the dialog had been accepted.
    bool EditInDialog() override
    {
        ++dialogs;
        return true;
    }
    bool EditQuestionInDialog(const Question& question) override
    {
        questionDialogs.push_back(question.GetName().GetText());
        return true;
    }

public:
    std::vector<std::string> questionDialogs;
};

class ProfileMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    }

    // Adds numeric questions named Q1, Q2 and so on. They have no categories, so each is a single
    // menu item.
    void AddQuestions(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const std::string name = "Q" + std::to_string(i + 1);
            (void)studytest::AddQuestion(survey, TypeNumeric, name.c_str());
        }
    }

    // The settings come before the service that points to them, and the survey after both, so that
    // it is built and destroyed while the service is in place.
    PlainStudySettings settings;
    ScopedService<StudySettings> settingsService{&settings};
    DBase survey{File(""), String("")};
    Profile profile;
};

TEST_F(ProfileMenuTest, QuestionsComeTwentyAPageWithPagingItems)
{
    AddQuestions(45);
    RecordedProfileMenu menu(profile, &survey, nullptr, nullptr, nullptr);
    // Each paging command brings up the menu again, so three of them and the closing 0 give four
    // menus: forward twice, back once, then dismissed.
    menu.answers = {ProfileMenu::NextQuestionsId, ProfileMenu::NextQuestionsId, ProfileMenu::PreviousQuestionsId,
                    0};
    EXPECT_FALSE(menu.Run({0, 0}));
    ASSERT_EQ(menu.shown.size(), 4u);
    struct Page
    {
        const char* first;
        const char* last;
        bool previous;
        bool next;
    };
    // At twenty a page, 45 questions make pages of 20, 20 and 5. The fourth menu is the second
    // page again, reached by going back.
    const Page pages[] = {{"Q1...", "Q20...", false, true},
                          {"Q21...", "Q40...", true, true},
                          {"Q41...", "Q45...", true, false},
                          {"Q21...", "Q40...", true, true}};
    for (std::size_t p = 0; p < 4; ++p)
    {
        SCOPED_TRACE(p);
        const std::vector<std::string>& texts = menu.shown[p];
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts[0], Literal("Définir un autre profil...").GetText());
        // The dialog item and a separator come first, and the item for the previous questions,
        // when there is one, pushes the first question from position 2 to 3.
        const std::size_t first = pages[p].previous ? 3 : 2;
        EXPECT_EQ(texts[first], pages[p].first);
        // The item for the next questions comes last when present. On the first page that makes 23
        // items, with Q20 at 23 - 2 = 21.
        const std::size_t last = texts.size() - (pages[p].next ? 2 : 1);
        EXPECT_EQ(texts[last], pages[p].last);
        EXPECT_EQ(texts[2] == Literal("Questions précédentes...").GetText(), pages[p].previous);
        EXPECT_EQ(texts.back() == "Questions suivantes...", pages[p].next);
    }
}

TEST_F(ProfileMenuTest, ACategoryGivesItsOneConditionProfileAndTheFirstItemTheDialog)
{
    Question* colour = studytest::AddQuestion(survey, TypeClosed, "Couleur", "Rouge;Vert;Bleu");
    ASSERT_NE(colour, nullptr);
    RecordedProfileMenu menu(profile, &survey, nullptr, nullptr, nullptr);
    // Numbered after the fixed commands: the three categories of the only question.
    menu.answers = {ProfileMenu::FirstNumberedId + 1};
    EXPECT_TRUE(menu.Run({0, 0}));
    ASSERT_EQ(menu.shown.size(), 1u);
    // A question with categories appears under its bare name, without the dots of those that lead
    // to a dialog.
    EXPECT_EQ(menu.shown[0].back(), "Couleur");
    Profile expected;
    expected.SetCodeCondition(*colour, 2, false);
    // Checked first, since two empty expressions would also compare equal.
    EXPECT_FALSE(profile.expression.IsEmpty());
    EXPECT_EQ(profile.expression, expected.expression);
    EXPECT_EQ(menu.dialogs, 0);

    RecordedProfileMenu other(profile, &survey, nullptr, nullptr, nullptr);
    // The first item goes to the general dialog, and Run passes on its true.
    other.answers = {ProfileMenu::OtherProfileId};
    EXPECT_TRUE(other.Run({0, 0}));
    EXPECT_EQ(other.dialogs, 1);
}

TEST_F(ProfileMenuTest, UsedProfilesAreOfferedWithLongDescriptionsCut)
{
    StartDrawingObjects(96);
    // The drawing set-up and the object kinds come before the text box is created.
    RegisterDrawnObjectKinds();
    Sheet sheet(nullptr);
    auto made = std::make_unique<LegendObject>(&sheet, KindTextBox);
    // Kept because ownership passes to the sheet on the next line, while the box still has to be
    // filled in.
    LegendObject* box = made.get();
    sheet.AttachObject(std::move(made));
    const std::string sixty(60, 'a');
    // A visibility profile on an object of the sheet is what makes it a used profile for the menu
    // to offer.
    box->visibility.active = 1;
    box->visibility.expression = "AGE>20";
    box->visibility.SetName(sixty.c_str());
    AddQuestions(1);
    RecordedProfileMenu menu(profile, &survey, nullptr, nullptr, &sheet);
    // Used profiles are numbered before the questions, so the first number is the profile even
    // though a question is listed too.
    menu.answers = {ProfileMenu::FirstNumberedId};
    EXPECT_TRUE(menu.Run({0, 0}));
    ASSERT_EQ(menu.shown.size(), 1u);
    ASSERT_GE(menu.shown[0].size(), 4u);
    EXPECT_EQ(menu.shown[0][2], Literal("Profils utilisés").GetText());
    EXPECT_EQ(profile.expression, String("AGE>20"));
    EXPECT_EQ(profile.active, 1);

    // The submenu's item, as the menu builds it.
    platform::HMENU built = menu.Build();
    // Position 2 follows the dialog item and the separator. The submenu belongs to the built menu
    // and is destroyed with it.
    platform::HMENU used = platform::GetSubMenu(built, 2);
    ASSERT_NE(used, nullptr);
    // A name of 60 characters is cut to its first 50 and marked with three dots.
    EXPECT_EQ(MenuText(used, 0), std::string(50, 'a') + "...");
    (void)platform::DestroyMenu(built);
}

TEST_F(ProfileMenuTest, WithoutUsedProfilesThereIsNoSubmenuNorSecondSeparator)
{
    AddQuestions(2);
    RecordedProfileMenu menu(profile, &survey, nullptr, nullptr, nullptr);
    // No answer is queued, so the menu counts as dismissed and Run gives false.
    EXPECT_FALSE(menu.Run({0, 0}));
    ASSERT_EQ(menu.shown.size(), 1u);
    EXPECT_EQ(menu.shown[0].size(), 4u); // the dialog item, one separator, two questions
}

} // namespace

namespace {

// A question that is not closed gets its rule in the profile dialog, opened
// on a condition for that question.
TEST_F(ProfileMenuTest, AnotherQuestionOpensTheDialogOnACondition)
{
    AddQuestions(2);
    RecordedProfileMenu menu(profile, &survey, nullptr, nullptr, nullptr);
    // Both questions are numeric and take one number each, so the second number is Q2.
    menu.answers = {ProfileMenu::FirstNumberedId + 1};
    EXPECT_TRUE(menu.Run({0, 0}));
    EXPECT_EQ(menu.questionDialogs, (std::vector<std::string>{"Q2"}));
    EXPECT_EQ(menu.dialogs, 0);
}

// The menu itself, tracked over the window in front (the card's profile
// dialog, the viewer): the category chosen there becomes the profile.
TEST_F(ProfileMenuTest, TheMenuIsTrackedOverTheActiveWindowAndGivesTheChosenCategory)
{
    Question* colour = studytest::AddQuestion(survey, TypeClosed, "Couleur", "Rouge;Vert;Bleu");
    ASSERT_NE(colour, nullptr);
    const platform::HWND front = platform::CreateWindowEx(0, "STATIC", "Variable et profil", platform::WS_POPUP, 0, 0,
                                                          200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(front, nullptr);
    (void)platform::ShowWindow(front, platform::SW_SHOW);
    (void)platform::SetActiveWindow(front);
    // The count runs on from earlier popups, so it is compared with its value before the call.
    const int tracked = platform::GetTrackedPopupCount();
    // Queued before the menu opens, because tracking returns once a choice is made. The third
    // number is "Bleu", code 3.
    platform::QueuePopupMenuChoice(ProfileMenu::FirstNumberedId + 2);
    EXPECT_TRUE(ShowProfileMenu(profile, &survey, nullptr, nullptr, 10, 10));
    EXPECT_EQ(platform::GetTrackedPopupCount(), tracked + 1);
    Profile expected;
    expected.SetCodeCondition(*colour, 3, false);
    EXPECT_FALSE(profile.expression.IsEmpty());
    EXPECT_EQ(profile.expression, expected.expression);
    (void)platform::DestroyWindow(front);
}

} // namespace
