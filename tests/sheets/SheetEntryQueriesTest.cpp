/*
 * Checks what a form sheet answers during entry: which clickable object lies at a point, which
 * input items get marked, and which variable cards a combo box offers. The texts shown after
 * saving are checked as well. The sheet tests build a small page through the fixture and then
 * query it. The order in which objects are added matters, since a later one lies in front of an
 * earlier one.
 */
#include "tests/sheets/FormPageTestSupport.h"

#include "objects/cards/variable/VariableObject.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/writers/AfterSaveTexts.h"
#include "study/LanguageTexts.h"

using namespace formpagetest;

namespace
{
class SheetEntryQueriesTest : public FormPageTest
{
protected:
    // The action is what makes the object answer to a click. Objects made with AddMarked alone
    // stay without one, and the first test uses that for its inert object.
    FormPageObject* Clickable(unsigned kind, platform::Rect rect, const std::string& name, bool mask = false)
    {
        FormPageObject* object = AddMarked(kind, rect, name, mask);
        object->action = ActionPrint;
        return object;
    }
};
} // namespace

TEST_F(SheetEntryQueriesTest, TheFrontMostClickableObjectOfTheKindsAnswers)
{
    FormPageObject* back = Clickable(KindShape, {10, 10, 100, 100}, "back");
    FormPageObject* front = Clickable(KindTextBox, {50, 50, 150, 150}, "front");
    AddMarked(KindMedia, {60, 60, 70, 70}, "inert"); // no action: never answers
    struct Case
    {
        int x, y;
        unsigned mask;
        Object* expected;
    };
    // The point (60, 60) lies in both boxes: mask 0 accepts any kind and gives the front one,
    // while KindShape passes over it to reach the one behind. At (20, 20) only the back shape is
    // hit, so asking for a text box gives null.
    const Case cases[] = {
        {60, 60, 0, front}, {60, 60, KindShape, back}, {20, 20, 0, back}, {20, 20, KindTextBox, nullptr},
        {120, 120, KindShape | KindTextBox, front}, {200, 200, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " mask " + std::to_string(c.mask));
        EXPECT_EQ(form->FindActionObjectAt(c.x, c.y, c.mask, -1, 0), c.expected);
    }
}

TEST_F(SheetEntryQueriesTest, MaskObjectsAreTestedWhereTheyAreDrawnAndPutBack)
{
    FormPageObject* banner = Clickable(KindShape, {10, 10, 100, 40}, "banner", true);
    const platform::Rect before = banner->rect;
    const int h = form->GetPageHeight();
    // The banner is stored on page 0 with y from 10 to 40. Asked for page 2, it must answer at 2 *
    // h + 20, 20 pixels below the top of that page, and no longer at its stored place.
    EXPECT_EQ(form->FindActionObjectAt(20, 2 * h + 20, 0, -1, 2), banner);
    EXPECT_EQ(form->FindActionObjectAt(20, 20, 0, -1, 2), nullptr);
    // However the query places the banner for the test, its stored rectangle and page must read as
    // before, or later queries would start from a shifted object.
    EXPECT_EQ(banner->rect, before);
    EXPECT_EQ(banner->pageIndex, 0);
}

TEST_F(SheetEntryQueriesTest, RelationsAreTestedLastAndOnlyWhenAsked)
{
    FormPageObject* relation = Clickable(KindRelation, {0, 0, 300, 300}, "relation");
    FormPageObject* box = Clickable(KindTextBox, {10, 10, 50, 50}, "box");
    // The relation is front-most, but every other kind goes first.
    EXPECT_EQ(form->FindActionObjectAt(20, 20, 0, -1, 0), box);
    // This point is outside the box, so only the relation covers it. Mask 0 includes relations,
    // but a mask that names other kinds has to name KindRelation too.
    EXPECT_EQ(form->FindActionObjectAt(200, 200, 0, -1, 0), relation);
    EXPECT_EQ(form->FindActionObjectAt(200, 200, KindTextBox, -1, 0), nullptr);
    EXPECT_EQ(form->FindActionObjectAt(200, 200, KindTextBox | KindRelation, -1, 0), relation);
}

TEST_F(SheetEntryQueriesTest, ReadingItemsAreMarkedForTheListedQuestions)
{
    AddInput(0, 40, {sexe, age}, "first");
    FormPageObject* masked = AddInput(0, 120, {sexe}, "masked");
    masked->mask = 1;
    form->MarkInputItems({sexe}, 5);
    ASSERT_FALSE(inputs.empty());
    // The marks follow the order of the input's questions: sexe is in the list and gets 5, age is
    // not and gets -1.
    EXPECT_EQ(inputs[0]->marks, (std::vector<int>{5, -1}));
    // The second input also shows sexe, but being a mask object it is left without marks.
    EXPECT_TRUE(inputs[1]->marks.empty());
}

TEST_F(SheetEntryQueriesTest, VariableCardsInAComboBox)
{
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    ASSERT_TRUE(platform::RegisterStandardControls());
    const platform::HWND combo = platform::CreateWindowEx(0, "ComboBox", "", platform::CBS_DROPDOWNLIST, 0, 0, 200,
                                                          200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    // Cards are attached in call order, so the last one made is the front-most.
    auto make = [&](const char* name, bool mask) {
        auto card = std::make_unique<VariableObject>(target, name);
        VariableObject* added = card.get();
        card->mask = mask ? 1 : 0;
        target->AttachObject(std::move(card));
        return added;
    };
    VariableObject* back = make("age", false);
    make("sexe", true);
    VariableObject* front = make("loisirs", false);
    form->FillVariableCardCombo(combo);
    // Three cards were made, but the mask card is left out. The list runs from front to back:
    // index 0 is loisirs and index 1 is age.
    ASSERT_EQ(platform::SendMessage(combo, platform::CB_GETCOUNT, 0, 0), 2);
    char text[32] = {};
    (void)platform::SendMessage(combo, platform::CB_GETLBTEXT, 0, reinterpret_cast<platform::LPARAM>(text));
    EXPECT_STREQ(text, "loisirs");
    // Filling the list selects nothing, so there is no card to return yet.
    EXPECT_EQ(form->GetVariableCardFromCombo(combo), nullptr);
    form->SelectVariableCardInCombo(combo, back);
    EXPECT_EQ(platform::SendMessage(combo, platform::CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(form->GetVariableCardFromCombo(combo), back);
    form->SelectVariableCardInCombo(combo, front);
    EXPECT_EQ(form->GetVariableCardFromCombo(combo), front);
    // Passing null clears the selection made just before.
    form->SelectVariableCardInCombo(combo, nullptr);
    EXPECT_EQ(form->GetVariableCardFromCombo(combo), nullptr);
    (void)platform::DestroyWindow(combo);
}

TEST(AfterSaveTextsTest, DescriptionsOfTheActionKinds)
{
    struct Case
    {
        int action;
        const char* text;
    };
    // Kinds 5 and 6 share one text, whose final space is part of what is expected, and values on
    // either side of 0 to 6 get the fallback. The literals are split after \xe9 because a
    // following c or f would be read as another hex digit.
    const Case cases[] = {{0, "Confirmer l'enregistrement"},
                          {1, "Message de remerciement"},
                          {2, "Montrer une page"},
                          {3, "Activer un lien"},
                          {4, "Renvoyer un autre formulaire"},
                          {5, "Ex\xe9" "cuter un script "},
                          {6, "Ex\xe9" "cuter un script "},
                          {-1, "Action d\xe9" "finie \xe0 la publication"},
                          {7, "Action d\xe9" "finie \xe0 la publication"}};
    for (const Case& c : cases)
        EXPECT_EQ(Text(GetLinkActionDescription(c.action)), c.text) << c.action;
    // An empty message is replaced by the standard sentence; any other comes back unchanged.
    EXPECT_EQ(Text(GetSavedAnswersMessage(String())), "Les r\xe9ponses sont enregistr\xe9" "es.");
    EXPECT_EQ(Text(GetSavedAnswersMessage("Merci")), "Merci");
}

TEST_F(SheetEntryQueriesTest, TheThankYouMessageOfTheCurrentLanguage)
{
    LanguageTexts texts;
    EXPECT_EQ(Text(GetThankYouMessage(texts, form->GetSurvey())),
              "<h1>Merci d'avoir particip\xe9 \xe0 cette enqu\xeate</h1>");
    // Until a link text is set, the standard heading is returned. Once set, the text is used as it
    // is, with no heading tags around it.
    SetLinkText(texts, "Merci !");
    EXPECT_EQ(Text(GetThankYouMessage(texts, form->GetSurvey())), "Merci !");
}
