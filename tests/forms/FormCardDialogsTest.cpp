// The dialogs the page viewer opens on one object: a card's profile with its
// variable or variables, and a text box's text.
#include "FormDialogTestSupport.h"
#include "InputObjectTestSupport.h"

#include "forms/dialogs/CardProfileDialogs.h"
#include "forms/dialogs/LegendEditDialog.h"
#include "forms/dialogs/ProfileModeDialog.h"
#include "forms/dialogs/sheet/SheetDialog.h"
#include "forms/pages/FormPageServices.h"

#include "objects/ObjectFactory.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/drawn/TextBox.h"
#include "platform/controls/StandardControls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/Question.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace platform;

using formstest::NotifyControl;
using formstest::PressButton;

// Checked once up; a dialog the check left open ends with Cancel.
template <class Base> using CardDriven = formstest::CheckedDialog<Base, IDCANCEL>;

// The profile menu writes a condition.
class CardDialogsMenu : public ConstraintProfileMenu
{
public:
    // Takes the place of the real menu: whatever the arguments, it stores a fixed condition and
    // returns true as if the user had accepted it. The counter lets a test see that the dialog's
    // button came through this service.
    bool EditConstraint(Profile& constraint, Survey*, Study&, Sheet&, const platform::Point&) override
    {
        ++opened;
        constraint.expression = String("q1 = 1");
        return true;
    }
    int opened = 0;
};

using CardDialogsViewer = formstest::CheckedDialog<SheetDialog>;

// A study's page sheet over the fixture's survey of q1, q2 and q3.
class FormCardDialogsTest : public inputtest::InputObjectTest
{
protected:
    void SetUp() override
    {
        RegisterResultCardKinds();
        RegisterDrawnObjectKinds();
        InputObjectTest::SetUp();
        (void)RegisterStandardControls();
        resources::RegisterSuiteResources();
        // The question lists of the dialogs follow this order: q1 is entry 0, q2 entry 1 and q3
        // entry 2. The tests below rely on these positions.
        q1 = AddClosed(TypeClosed, "q1", 3);
        q2 = AddClosed(TypeClosed, "q2", 2);
        q3 = AddClosed(TypeClosed, "q3", 2);
        study = std::make_unique<Study>();
        made = std::make_unique<Sheet>(study.get());
        made->kind = 0;
        made->pageCount = 1;
        ClearMessageBoxLog();
        SetMessageBoxEcho(false);
    }
    void TearDown() override
    {
        SetMessageBoxEcho(true);
        formstest::ForgetDialogAnswer();
        // The sheet goes before the study because it was built on a pointer to it, and before the
        // base fixture because its cards point to that fixture's survey.
        made.reset();
        study.reset();
        InputObjectTest::TearDown();
    }
    // Makes a card, hands it to the sheet and returns a plain pointer, valid as long as the sheet
    // keeps the card. The kind number must belong to the class given as Kind, since the cast gives
    // null otherwise and the EXPECT does not stop the function.
    template <class Kind> Kind* AddCard(unsigned kind)
    {
        std::unique_ptr<Object> object = MakeObject(kind, &Shown());
        EXPECT_TRUE(object);
        // Taken before the move below, after which object no longer gives access to the card.
        auto* card = dynamic_cast<Kind*>(object.get());
        EXPECT_NE(card, nullptr);
        Shown().AttachObject(std::move(object));
        card->survey = &survey;
        card->rect = {10, 10, 300, 200};
        return card;
    }
    // As in any such pair, the object comes before the ScopedService that points to it, so that it
    // is destroyed after it.
    formstest::PlainResultsSetup resultsSetup;
    ScopedService<ResultsSetup> installedResults{&resultsSetup};
    formstest::PlainResultSettings resultSettings;
    ScopedService<ResultSettings> installedSettings{&resultSettings};
    CardDialogsMenu menu;
    ScopedService<ConstraintProfileMenu> menuService{&menu};
    std::unique_ptr<Study> study;
    std::unique_ptr<Sheet> made;
    // Looks up made on each call, because the viewer test puts a new sheet there for each of its
    // cases.
    Sheet& Shown() { return *made; }
    Question* q1 = nullptr;
    Question* q2 = nullptr;
    Question* q3 = nullptr;
};

TEST_F(FormCardDialogsTest, VariableProfileRefusesAnEmptyConditionThenSetsProfileAndQuestion)
{
    auto* card = AddCard<VariableObject>(KindVariableCard);
    card->variableName = "q2";
    CardDriven<VariableProfileDialog> dialog(*card);
    // Stored here and run inside DoModal, so the checks after DoModal see the card as the closed
    // dialog left it.
    dialog.check = [&](Window& d) {
        EXPECT_EQ(d.GetComboSelection(8), 1) << "the card's question";
        EXPECT_FALSE(d.IsItemChecked(3));
        EXPECT_FALSE(IsWindowEnabled(d.GetItem(6).GetHandle()));
        // CheckItem sets the box and PressButton then plays the click on it; after both, button 6,
        // which opens the condition menu, is enabled.
        d.CheckItem(3, true);
        PressButton(d, 3);
        EXPECT_TRUE(IsWindowEnabled(d.GetItem(6).GetHandle()));
        // Ticked without a condition: refused, the dialog stays.
        PressButton(d, IDOK);
        EXPECT_FALSE(IsDialogEnded(d.GetHandle()));
        // Comparing the whole list also shows that there was exactly one message.
        EXPECT_EQ(formstest::MessageBoxTexts(), (std::vector<std::string>{formstest::Str(Literal("La définition du filtre est incomplète"))}));
        EXPECT_EQ(card->profile.active, 0);
        // Reaches CardDialogsMenu, which stores "q1 = 1", so the next OK finds a condition and
        // goes through.
        PressButton(d, 6);
        EXPECT_EQ(menu.opened, 1);
        d.SetItemText(4, String("Hommes"));
        d.SetComboSelection(8, 2);
        PressButton(d, IDOK);
        EXPECT_TRUE(IsDialogEnded(d.GetHandle()));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_EQ(card->profile.active, 1);
    EXPECT_EQ(formstest::Str(card->profile.expression), "q1 = 1");
    EXPECT_EQ(formstest::Str(GetLanguageText(card->profile.names, &survey)), "Hommes");
    EXPECT_EQ(formstest::Str(card->variableName), "q3");

    // Cancel changes nothing.
    CardDriven<VariableProfileDialog> again(*card);
    // Presses no button, so the dialog ends with Cancel, and both the unticked box and the choice
    // of q1 must be lost.
    again.check = [](Window& d) {
        d.CheckItem(3, false);
        d.SetComboSelection(8, 0);
    };
    EXPECT_EQ(again.DoModal(nullptr), IDCANCEL);
    EXPECT_EQ(card->profile.active, 1);
    EXPECT_EQ(formstest::Str(card->variableName), "q3");
}

TEST_F(FormCardDialogsTest, ProfileModeShowsTheModeAndGivesTheChoiceOnOkOnly)
{
    // Button and mode differ by 3: modes 0, 1 and 2 are buttons 3, 4 and 5, and an empty Variant
    // turns no button on. In the third case the dialog opens on button 3 for mode 0, button 5 is
    // chosen, and OK leaves mode 2.
    struct Case
    {
        Variant given;
        int shown; // the radio on, -1 for none
        int chosen; // the radio turned on, -1 for none
        int press;
        Variant kept;
    };
    const Case cases[] = {
        {Variant(), -1, -1, IDOK, Variant()},   // objects whose modes differ: no choice, no mode
        {Variant(), -1, 4, IDOK, Variant(1)},
        {Variant(0), 3, 5, IDOK, Variant(2)},
        {Variant(2), 5, -1, IDOK, Variant(2)},  // untouched
        {Variant(1), 4, 3, IDCANCEL, Variant(1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.given.GetString().GetText());
        // The dialog writes its result into the Variant it is given, so each case works on a copy
        // and the table stays as it is.
        Variant mode = c.given;
        CardDriven<ProfileModeDialog> dialog(mode);
        dialog.check = [&](Window& d) {
            EXPECT_EQ(formstest::Str(d.GetText()), formstest::Str(Literal("Application du profil")));
            EXPECT_EQ(d.GetCheckedButton(3, 5), c.shown);
            // With -1 the buttons are left alone, which checks that OK without a choice keeps the
            // given mode, or the lack of one.
            if (c.chosen >= 0)
                d.CheckRadio(3, 5, c.chosen);
            PressButton(d, c.press);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), c.press);
        EXPECT_EQ(mode.IsEmpty(), c.kept.IsEmpty());
        // Emptiness is compared first, and the number when one is expected, since an empty mode
        // has no number to compare.
        if (!c.kept.IsEmpty())
        {
            EXPECT_EQ(mode.ToInt(), c.kept.ToInt());
        }
    }
}

TEST_F(FormCardDialogsTest, TheModeButtonOfACardsProfileMarksItAbsoluteAndOkKeepsIt)
{
    auto* card = AddCard<VariableObject>(KindVariableCard);
    card->variableName = "q1";
    card->profile.active = 1;
    card->profile.expression = String("q1 = 1");
    const auto description = [](Window& d) { return formstest::Str(d.GetItemText(5)); };
    struct Case
    {
        int mode;
        int press;
        int kept;
    };
    // The card is shared, so each case starts from the mode the one before it left. Mode 1 with
    // Cancel leaves 0, mode 2 with OK gives 2, and the last case starts from 2 and returns to 0;
    // reordering them changes the expected values.
    for (const Case c : {Case{1, IDCANCEL, 0}, Case{2, IDOK, 2}, Case{0, IDOK, 0}})
    {
        SCOPED_TRACE(c.mode);
        const int before = card->profileMode;
        CardDriven<VariableProfileDialog> dialog(*card);
        dialog.check = [&](Window& d) {
            const std::string shown = description(d);
            // rfind from position 0 can match at the very start alone, so this tests for a prefix.
            // The prefix is expected for modes other than 0.
            EXPECT_EQ(shown.rfind("Absolu : ", 0) == 0, before != 0);
            // Set up before button 7 is pressed, because that press opens the mode dialog and
            // comes back once it is closed. The button expected on is 3 plus the card's mode, for
            // example 5 when the mode is 2.
            formstest::AnswerNextDialog([&](Window& modes) {
                EXPECT_EQ(modes.GetCheckedButton(3, 5), 3 + before);
                modes.CheckRadio(3, 5, 3 + c.mode);
                PressButton(modes, IDOK);
            });
            PressButton(d, 7);
            const std::string after = description(d);
            EXPECT_EQ(after.rfind("Absolu : ", 0) == 0, c.mode != 0) << after;
            // The description above already follows the new choice, while the card keeps its old
            // mode until OK: the dialog works on a value of its own.
            EXPECT_EQ(card->profileMode, before) << "nothing written before OK";
            PressButton(d, c.press);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), c.press);
        EXPECT_EQ(card->profileMode, c.kept);
    }
}

TEST_F(FormCardDialogsTest, GroupProfileMovesAndReplacesQuestionsWithTheirRules)
{
    auto* card = AddCard<GroupObject>(KindGroupCard);
    card->variables = {"q1", "q2", "ancienne"};
    // The counts 10, 11 and 12 mark the rules, so the checks at the end can tell which question
    // each set came with.
    card->rules.assign(3, StatisticRules());
    for (int i = 0; i < 3; ++i)
        card->rules[static_cast<std::size_t>(i)].classCount = 10 + i;
    CardDriven<GroupProfileDialog> dialog(*card);
    dialog.check = [&](Window& d) {
        // For a selected row, tells whether buttons 9 (up) and 10 (down) are enabled and which
        // entry combo 11 shows. Row 0 cannot go up; row 1 can go down although the name after it
        // belongs to no question; row 2 is that name, so it has no entry and gives -1.
        struct Case
        {
            int selected;
            bool up;
            bool down;
            int question;
        };
        // The stored name no question carries cannot move.
        for (const Case c : {Case{0, false, true, 0}, Case{1, true, true, 1}, Case{2, false, false, -1}})
        {
            SCOPED_TRACE(c.selected);
            d.SetListSelection(8, c.selected);
            // Selecting a list entry from code sends no LBN_SELCHANGE in Windows, so the test
            // sends it for the dialog to update its buttons and combo.
            NotifyControl(d, 8, LBN_SELCHANGE);
            EXPECT_EQ(IsWindowEnabled(d.GetItem(9).GetHandle()), c.up);
            EXPECT_EQ(IsWindowEnabled(d.GetItem(10).GetHandle()), c.down);
            EXPECT_EQ(d.GetComboSelection(11), c.question);
        }
        d.SetListSelection(8, 0);
        NotifyControl(d, 8, LBN_SELCHANGE);
        PressButton(d, 10);
        EXPECT_EQ(d.GetListSelection(8), 1) << "the moved entry stays selected";
        // The move down has made the list q2, q1, ancienne with row 1 selected. Entry 2 then
        // replaces q1 by q3, which gives the q2, q3, ancienne expected of the working names.
        d.SetComboSelection(11, 2);
        NotifyControl(d, 11, CBN_SELCHANGE);
        // Cancel first: the card keeps its lists.
    };
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
    EXPECT_EQ(card->variables, (std::vector<String>{"q1", "q2", "ancienne"}));
    // The working names belong to the dialog object and can still be read after DoModal, so the
    // test sees that the edits took place although the card did not get them.
    EXPECT_EQ(dialog.GetWorkingNames(), (std::vector<String>{"q2", "q3", "ancienne"}));

    // A second dialog starts again from the card's own lists, which the cancelled one left as q1,
    // q2, ancienne.
    CardDriven<GroupProfileDialog> accepted(*card);
    accepted.check = [&](Window& d) {
        d.SetListSelection(8, 1);
        NotifyControl(d, 8, LBN_SELCHANGE);
        // Moves q2 from row 1 to row 0, the same swap as before but made upwards.
        PressButton(d, 9);
        PressButton(d, IDOK);
    };
    EXPECT_EQ(accepted.DoModal(nullptr), IDOK);
    EXPECT_EQ(card->variables, (std::vector<String>{"q2", "q1", "ancienne"}));
    // An ASSERT, because the indexing below needs all three entries.
    ASSERT_EQ(card->rules.size(), 3u);
    // q2 came with 11 and now stands first, q1 follows with its 10, and the name that did not move
    // keeps 12.
    EXPECT_EQ(card->rules[0].classCount, 11) << "the rules move with their question";
    EXPECT_EQ(card->rules[1].classCount, 10);
    EXPECT_EQ(card->rules[2].classCount, 12);
}

TEST_F(FormCardDialogsTest, LegendEditSetsTheTextOnOkOnly)
{
    std::unique_ptr<Object> box = MakeObject(KindTextBox, &Shown());
    // Keeps a plain pointer, since the sheet takes the box over two lines further down.
    auto* legend = dynamic_cast<LegendObject*>(box.get());
    ASSERT_NE(legend, nullptr);
    Shown().AttachObject(std::move(box));
    legend->SetText(String("Bonjour"));
    struct Case
    {
        int press;
        const char* typed;
        const char* kept;
    };
    // The second text holds a line break, which must come back from the edit control unchanged.
    for (const Case c : {Case{IDCANCEL, "Autre", "Bonjour"}, Case{IDOK, "Deux\r\nlignes", "Deux\r\nlignes"}})
    {
        SCOPED_TRACE(c.typed);
        CardDriven<LegendEditDialog> dialog(*legend);
        dialog.check = [&](Window& d) {
            EXPECT_EQ(formstest::Str(d.GetItemText(3)), "Bonjour");
            d.SetItemText(3, String(c.typed));
            PressButton(d, c.press);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), c.press);
        EXPECT_EQ(formstest::Str(legend->GetText()), c.kept);
        // Restores the starting text, because the next case expects "Bonjour" when its dialog
        // opens.
        legend->SetText(String("Bonjour"));
    }
}

TEST_F(FormCardDialogsTest, TheViewerOpensTheDialogOfWhatIsClicked)
{
    struct Case
    {
        unsigned kind;
        const char* caption;
    };
    // (The group card's dialog opens from "Simuler", FormViewerCardsTest.)
    for (const Case c : {Case{KindVariableCard, "Variable et profil"}, Case{KindTextBox, "Modifier le texte"}})
    {
        SCOPED_TRACE(c.caption);
        // A new sheet per case leaves a single object to click. The assignment destroys the
        // previous sheet with its object, by which time the viewer of that case, local to the loop
        // body, is gone.
        made = std::make_unique<Sheet>(study.get());
        made->kind = 0;
        made->pageCount = 1;
        std::unique_ptr<Object> added = MakeObject(c.kind, &Shown());
        ASSERT_TRUE(added);
        Object* object = added.get();
        Shown().AttachObject(std::move(added));
        object->survey = &survey;
        object->rect = {10, 10, 300, 200};
        // Also serves as the switch between the cases below: set for the text box, null for the
        // card.
        auto* legend = c.kind == KindTextBox ? dynamic_cast<LegendObject*>(object) : nullptr;
        if (auto* variable = dynamic_cast<VariableObject*>(object))
            variable->variableName = "q1";
        if (auto* group = dynamic_cast<GroupObject*>(object))
        {
            group->variables = {"q1"};
            group->rules.assign(1, StatisticRules());
        }
        if (legend != nullptr)
        {
            legend->SetText(String("Texte"));
            legend->editable = 1;
        }
        CardDialogsViewer viewer(Shown(), 32883);
        viewer.SetArea({0, 0, 1000, 700});
        // Collects the caption of the dialog that opened. The final comparison with a one-entry
        // list fails if none opened as well as if it was the wrong one.
        std::vector<std::string> captions;
        viewer.check = [&](CardDialogsViewer& v) {
            // Must be in place before the click, because the click itself runs the dialog to its
            // end. The text box gets a new text and OK; the card's dialog is just cancelled, as
            // its caption is all that is checked.
            formstest::AnswerNextDialog([&](Window& d) {
                captions.push_back(formstest::Str(d.GetText()));
                if (legend != nullptr)
                    d.SetItemText(3, String("Nouveau"));
                PressButton(d, legend != nullptr ? IDOK : IDCANCEL);
            });
            // Laid out again when the viewer took the sheet over: its middle is clicked.
            v.OnSheetClick({(object->rect.left + object->rect.right) / 2, (object->rect.top + object->rect.bottom) / 2});
            // The click also makes the object the viewer's context object, whether its dialog
            // ended with OK or Cancel.
            EXPECT_EQ(v.GetContextObject(), object);
            if (legend != nullptr)
            {
                EXPECT_EQ(formstest::Str(legend->GetText()), "Nouveau");
            }
        };
        (void)viewer.DoModal(nullptr);
        EXPECT_EQ(captions, (std::vector<std::string>{formstest::Str(Literal(c.caption))}));
    }
}

} // namespace
