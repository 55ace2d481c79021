#include "tests/dialogs/objects/input/InputPageFixture.h"

#include "dialogs/objects/input/InputFormatPage.h"

#include <string>

namespace {

using inputpagetest::InputPageTest;
using Page = InputFormatPage;

// One font group of the question's page: the base of its ten controls (the
// text colour apart for the entry zone), and the question's properties of
// face, size, style and alignment.
struct FontGroupCase
{
    int group;
    int base;
    int face, size, style, alignment;
};
constexpr FontGroupCase Groups[] = {
    {Page::LabelGroup, Page::LabelBaseId, 14, 15, 16, 17},
    {Page::EntryGroup, Page::EntryBaseId, 20, 21, 22, 23},
    {Page::AnswersGroup, Page::AnswersBaseId, 27, 28, 29, 30},
    {Page::InstructionGroup, LegendFormatPage::FontBaseId, 5, 6, 7, 8},
};

class InputFormatPageTest : public InputPageTest
{
protected:
    void SetUp() override
    {
        InputPageTest::SetUp();
        Page::RememberedGroup() = Page::LabelGroup;
    }
    void TearDown() override
    {
        Page::RememberedGroup() = Page::LabelGroup;
        InputPageTest::TearDown();
    }
    int RunDisplay(const std::function<void(Window&)>& step, unsigned button = platform::IDOK)
    {
        return RunQuestionPage("Affichage", step, false, button);
    }
    // The face list's entry of that name, -1 when absent.
    static int FaceIndex(Window& page, int list, const char* face)
    {
        return static_cast<int>(platform::SendMessage(page.GetItem(list).GetHandle(), platform::CB_FINDSTRINGEXACT,
                                                      static_cast<platform::WPARAM>(-1),
                                                      reinterpret_cast<platform::LPARAM>(face)));
    }
};

// The list chooses which of the four font groups shows, over the same
// places; the entry zone's two backgrounds show with the entry zone and the
// answers, the answers' own background never; the choice is kept for the
// next sheet of the run.
TEST_F(InputFormatPageTest, TheListShowsOneFontGroupOfFourAndTheNextSheetOpensOnIt)
{
    AddQuestion(TypeClosed, "Q1", "a;b");
    AddInput({"Q1"});
    for (const FontGroupCase& shown : Groups)
    {
        SCOPED_TRACE(shown.group);
        EXPECT_EQ(RunDisplay([&](Window& page) {
                      ASSERT_EQ(static_cast<int>(platform::SendMessage(page.GetItem(Page::GroupId).GetHandle(),
                                                                       platform::CB_GETCOUNT, 0, 0)),
                                4);
                      Choose(page, Page::GroupId, shown.group);
                      for (const FontGroupCase& other : Groups)
                          for (const int offset : {0, 1, 2, 5})
                              EXPECT_EQ(dialogtest::IsShown(page, other.base + offset), other.group == shown.group)
                                  << "control " << other.base + offset;
                      const bool lines = shown.group == Page::EntryGroup || shown.group == Page::AnswersGroup;
                      EXPECT_EQ(dialogtest::IsShown(page, Page::EntryBackgroundId), lines);
                      EXPECT_EQ(dialogtest::IsShown(page, Page::SecondBackgroundId), lines);
                      EXPECT_EQ(dialogtest::IsShown(page, Page::EntryTextColourId), shown.group == Page::EntryGroup);
                      EXPECT_FALSE(dialogtest::IsShown(page, Page::AnswersBackgroundId));
                      EXPECT_TRUE(dialogtest::IsShown(page, ObjectFormatPage::StyleId)) << "the border";
                  }),
                  platform::IDOK);
        EXPECT_EQ(RunDisplay([&](Window& page) { EXPECT_EQ(page.GetComboSelection(Page::GroupId), shown.group); },
                             platform::IDCANCEL),
                  platform::IDCANCEL);
    }
}

// Each group's face, bold and centring go to its own properties of the
// question and to no other group's; its background colours stay as they
// were (the entry zone's second one included).
TEST_F(InputFormatPageTest, EachGroupWritesItsFontToItsOwnProperties)
{
    AddQuestion(TypeClosed, "Q1", "a;b");
    for (const FontGroupCase& chosen : Groups)
    {
        SCOPED_TRACE(chosen.group);
        InputObject* input = AddInput({"Q1"});
        for (const FontGroupCase& c : Groups)
        {
            input->SetProperty(c.face, Variant(String("Liberation Serif")));
            input->SetProperty(c.size, Variant(10));
            input->SetProperty(c.style, Variant(0));
            input->SetProperty(c.alignment, Variant(0));
        }
        input->SetProperty(26, Variant(0x00CCEE));
        input->SetProperty(25, Variant(0x112233));
        EXPECT_EQ(RunDisplay([&](Window& page) {
                      Choose(page, Page::GroupId, chosen.group);
                      const int face = FaceIndex(page, chosen.base, "Liberation Mono");
                      ASSERT_GE(face, 0);
                      Choose(page, chosen.base, face);
                      dialogtest::Driven<Dialog>::Click(page, chosen.base + 2); // bold
                      dialogtest::Driven<Dialog>::Click(page, chosen.base + 6); // centred
                  }),
                  platform::IDOK);
        for (const FontGroupCase& c : Groups)
        {
            SCOPED_TRACE(testing::Message() << "group " << c.group);
            const bool own = c.group == chosen.group;
            EXPECT_EQ(std::string(input->GetProperty(c.face).ToString().GetText()),
                      own ? "Liberation Mono" : "Liberation Serif");
            EXPECT_EQ(input->GetProperty(c.style).ToInt() & 1, own ? 1 : 0);
            EXPECT_EQ(input->GetProperty(c.alignment).ToInt(), own ? 1 : 0);
            EXPECT_EQ(input->GetProperty(c.size).ToInt(), 10);
        }
        EXPECT_EQ(input->GetProperty(26).ToInt(), 0x00CCEE);
        EXPECT_EQ(input->GetProperty(25).ToInt(), 0x112233);
        sheet.RemoveObject(input);
    }
}

} // namespace
