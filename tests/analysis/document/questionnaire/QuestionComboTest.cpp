/*
 * Checks the combo box that lists a survey's questions: how many rows it drops, how it takes the
 * place of a placeholder control, and which style bits the list switches give it. The fixture puts
 * up a headless display and a popup parent, and Survey() fills the document with admitted and
 * refused questions before the production code runs on it. The switches behind ListSwitches() are
 * shared state, so the fixture saves them before a test and puts them back afterwards.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace quorin;

namespace
{

constexpr int PlaceholderId = 7;

class QuestionComboTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        // Kept as a copy, because TheSwitchesGiveTheStyle writes through ListSwitches() and its
        // last case would otherwise reach later tests.
        saved = ListSwitches();
        parent = platform::CreateWindow("Static", "", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0, 400, 300,
                                        nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override
    {
        platform::DestroyWindow(parent);
        ListSwitches() = saved;
        DocumentFixture::TearDown();
    }
    // closed questions admitted, numeric ones not (type filter of combos).
    void Survey(int closed, int numeric)
    {
        for (int i = 0; i < closed; i++)
            AddQuestion({.type = 1, .name = "C", .categories = "a;b", .categoryCount = 2});
        for (int i = 0; i < numeric; i++)
            AddQuestion({.type = 4, .name = "N"});
        SetQuestionTypeFilter(1, 1u);
    }
    platform::HWND Placeholder()
    {
        return platform::CreateWindow("ComboBox", "", platform::WS_CHILD | platform::WS_VISIBLE | 0x0003, 20, 30, 150,
                                      100, parent, reinterpret_cast<platform::HMENU>(std::intptr_t{PlaceholderId}),
                                      nullptr, nullptr);
    }

    QuestionListSwitches saved;
    platform::HWND parent = nullptr;
};

} // namespace

TEST_F(QuestionComboTest, TheRowsFollowTheAdmittedQuestionsAndTheSurveysSize)
{
    struct Case
    {
        int admitted;
        int others;
        int rows;
    };
    // Both counts matter: 10 admitted of 29 give 10 rows, while 12 of 35 give 15. In small surveys
    // 3 admitted give 4 rows and 6 give 7, but 2 give 5.
    const Case cases[] = {{12, 23, 15}, {2, 0, 5}, {6, 0, 7}, {15, 5, 10}, {3, 0, 4}, {25, 0, 15}, {10, 19, 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.admitted) + " of " + std::to_string(c.admitted + c.others));
        // AddQuestion appends, so both lists are emptied or the counts would add up from case to
        // case.
        doc.questions.clear();
        doc.runtime.clear();
        Survey(c.admitted, c.others);
        EXPECT_EQ(c.rows, QuestionComboRows(doc));
    }
}

TEST_F(QuestionComboTest, ThePlaceholderBecomesAFilledComboInItsPlace)
{
    Survey(3, 2);
    ASSERT_NE(Placeholder(), nullptr);
    ASSERT_GE(MakeQuestionCombo(doc, parent, PlaceholderId), 0);
    // Looked up by id again, so the test holds whether the placeholder was filled or replaced by a
    // new window.
    const platform::HWND combo = platform::GetDlgItem(parent, PlaceholderId);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(3, GetComboCount(parent, PlaceholderId));
    std::string first;
    GetComboItemText(parent, PlaceholderId, 0, &first);
    EXPECT_EQ(GetQuestionListLabel(doc, 0), first);
    platform::Rect r;
    ASSERT_TRUE(platform::GetWindowRect(combo, &r));
    // GetWindowRect answers in screen coordinates; the corner is converted to the parent's client
    // area to compare with the 20, 30 given at creation.
    platform::Point corner{r.left, r.top};
    (void)platform::ScreenToClient(parent, &corner);
    EXPECT_EQ(20, corner.x);
    EXPECT_EQ(30, corner.y);
    EXPECT_EQ(150, r.Width());
    const auto dropped = platform::SendMessage(combo, platform::CB_GETDROPPEDWIDTH, 0, 0);
    EXPECT_GT(dropped, 50);
    // No control has the id 99, and the result is -1 where a success gives 0 or more.
    EXPECT_EQ(-1, MakeQuestionCombo(doc, parent, 99));
}

TEST_F(QuestionComboTest, TheSwitchesGiveTheStyle)
{
    struct Case
    {
        bool editable;
        bool noTab;
        unsigned kind;
        bool tab;
    };
    const Case cases[] = {{false, false, platform::CBS_DROPDOWNLIST, true},
                          {true, false, platform::CBS_DROPDOWN, true},
                          {false, true, platform::CBS_DROPDOWNLIST, false},
                          {true, true, platform::CBS_DROPDOWN, false}};
    Survey(2, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.editable) + std::to_string(c.noTab));
        ListSwitches().editableCombos = c.editable;
        ListSwitches().combosWithoutTabStop = c.noTab;
        ASSERT_NE(Placeholder(), nullptr);
        ASSERT_GE(MakeQuestionCombo(doc, parent, PlaceholderId), 0);
        const auto style =
            static_cast<unsigned>(platform::GetWindowLong(platform::GetDlgItem(parent, PlaceholderId), platform::GWL_STYLE));
        // The two low bits hold the kind of combo, 2 for CBS_DROPDOWN and 3 for CBS_DROPDOWNLIST.
        EXPECT_EQ(c.kind, style & 0x0003u);
        EXPECT_EQ(c.tab, (style & platform::WS_TABSTOP) != 0);
        // Each case reuses the same id, so this combo must go before the next placeholder is made,
        // or GetDlgItem could find the old one.
        platform::DestroyWindow(platform::GetDlgItem(parent, PlaceholderId));
    }
}
