#include "survey/controls/SurveyControls.h"

#include "platform/controls/lists/ComboBox.h"
#include "platform/controls/lists/ListBox.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/MessagePump.h"
#include "ui/window/ControlFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace platform;

namespace
{

Question* Add(Survey& survey, unsigned type, const char* name, const char* modalities = "")
{
    auto* q = new Question(&survey);
    q->SetNameText(name);
    q->SetType(type);
    if (*modalities)
        q->SetModalities(SplitDistinctTokens(modalities));
    survey.InsertQuestion(q, -1);
    return q;
}

class SurveyControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        while (HWND top = GetTopWindow(nullptr))
            DestroyWindow(top);
        SetDisplay(std::make_unique<HeadlessDisplay>());
        ASSERT_TRUE(RegisterStandardControls());
        parent = CreateWindowEx(0, "Static", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
        combo = Make(ComboBoxClassName, CBS_DROPDOWNLIST | WS_VSCROLL);
        list = Make(ListBoxClassName, WS_VSCROLL);
        sex = Add(survey, TypeClosed, "Sexe", "Homme;Femme");
        age = Add(survey, TypeNumeric, "Age");
        brands = Add(survey, TypeMultiple, "Marques", "A;B;C");
        comment = Add(survey, TypeText, "Avis");
    }
    void TearDown() override
    {
        DestroyWindow(parent);
        testsupport::PumpPending();
    }
    HWND Make(const char* className, DWORD style)
    {
        return CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 150, 120, parent, nullptr,
                              nullptr, nullptr);
    }

    Survey survey;
    HWND parent = nullptr;
    HWND combo = nullptr;
    HWND list = nullptr;
    Question* sex = nullptr;
    Question* age = nullptr;
    Question* brands = nullptr;
    Question* comment = nullptr;
};

TEST_F(SurveyControlsTest, BoxesHoldTheQuestionsOfTheMaskInOrder)
{
    struct Case
    {
        unsigned mask;
        bool numbered;
        std::vector<std::string> names;
    } cases[] = {
        {0, false, {"Sexe", "Age", "Marques", "Avis"}},
        {ClosedTypes, false, {"Sexe", "Marques"}},
        {TypeNumeric | TypeText, true, {"2. Age", "4. Avis"}},
        {TypeDate, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mask);
        FillComboBox(survey, combo, c.mask, c.numbered);
        FillListBox(survey, list, c.mask, c.numbered);
        ASSERT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(c.names.size()));
        ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(c.names.size()));
        for (size_t i = 0; i < c.names.size(); i++)
        {
            EXPECT_EQ(std::string(GetComboBoxText(combo, static_cast<int>(i)).GetText()), c.names[i]);
            EXPECT_EQ(std::string(GetListBoxText(list, static_cast<int>(i)).GetText()), c.names[i]);
        }
    }
}

TEST_F(SurveyControlsTest, SelectionsGiveTheirQuestions)
{
    FillComboBox(survey, combo, ClosedTypes);
    EXPECT_EQ(GetSelectedQuestion(survey, combo, ClosedTypes), nullptr) << "nothing selected yet";
    SelectQuestionInComboBox(survey, combo, ClosedTypes, brands);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(GetSelectedQuestion(survey, combo, ClosedTypes), brands);
    // A question outside the mask selects nothing.
    SelectQuestionInComboBox(survey, combo, ClosedTypes, age);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(GetSelectedQuestion(survey, combo, ClosedTypes), nullptr);

    FillListBox(survey, list, 0);
    EXPECT_EQ(GetSelectedListQuestion(survey, list, 0), nullptr);
    SendMessage(list, LB_SETCURSEL, 3, 0);
    EXPECT_EQ(GetSelectedListQuestion(survey, list, 0), comment);
    // Questions removed since the box was filled read as no question.
    survey.DeleteQuestion(3);
    comment = nullptr;
    EXPECT_EQ(GetSelectedListQuestion(survey, list, 0), nullptr);
    EXPECT_EQ(GetSelectedQuestion(survey, nullptr, 0), nullptr);
}

TEST_F(SurveyControlsTest, MenusOfQuestionsAndTheirCategories)
{
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 5, "Avant");
    unsigned nextId = 1000;
    EXPECT_TRUE(AppendQuestionMenus(survey, menu, 0, nextId));
    ASSERT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_EQ(nextId, 1000u + 2 + 1 + 3 + 1);
    EXPECT_STREQ(GetMenuText(menu, 1).GetText(), "Sexe");
    HMENU sexes = GetSubMenu(menu, 1);
    ASSERT_NE(sexes, nullptr);
    EXPECT_STREQ(GetMenuText(sexes, 1).GetText(), "Femme");
    EXPECT_STREQ(GetMenuText(menu, 2).GetText(), "Age...");
    EXPECT_STREQ(GetMenuText(menu, 4).GetText(), "Avis...");

    struct Case
    {
        unsigned command;
        Question* question;
        int modality;
    } cases[] = {
        {1000, sex, 1}, {1001, sex, 2}, {1002, age, 0}, {1003, brands, 1},
        {1005, brands, 3}, {1006, comment, 0}, {1007, nullptr, 0}, {5, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        int modality = -1;
        EXPECT_EQ(FindMenuQuestion(survey, menu, c.command, 0, 1, &modality), c.question);
        EXPECT_EQ(modality, c.modality);
    }
    DestroyMenu(menu);
}

TEST_F(SurveyControlsTest, MenusTakeTwentyQuestionsAtATime)
{
    for (int i = 0; i < 21; i++)
        Add(survey, TypeNumeric, ("N" + std::to_string(i)).c_str());
    HMENU first = CreatePopupMenu();
    HMENU second = CreatePopupMenu();
    unsigned nextId = 1;
    EXPECT_FALSE(AppendQuestionMenus(survey, first, 0, nextId));
    EXPECT_EQ(GetMenuItemCount(first), QuestionsPerMenu);
    EXPECT_TRUE(AppendQuestionMenus(survey, second, QuestionsPerMenu, nextId));
    EXPECT_EQ(GetMenuItemCount(second), survey.GetQuestionCount() - QuestionsPerMenu);
    int modality = -1;
    // The 21st question is the first item of the second menu.
    const unsigned id = GetMenuItemID(second, 0);
    EXPECT_EQ(FindMenuQuestion(survey, second, id, QuestionsPerMenu, 0, &modality),
              survey.GetQuestion(QuestionsPerMenu));
    EXPECT_EQ(modality, 0);
    DestroyMenu(first);
    DestroyMenu(second);
}

} // namespace
