/*
 * Drives the property sheets of objects headless and checks what their pages show and what they
 * write to the objects and the style object. Most tests put objects on a sheet, give a step to a
 * SteppedPropertySheet and call Run, which opens it, runs the step and closes it with the chosen
 * button; what reached the objects is checked after Run. The sheet classes defined here are modal
 * without a step of their own, so their step is queued on the display before DoModal. The
 * remembered pages and position, the message box log and the approved libraries outlive a sheet,
 * so tests set or clear them around a run.
 */
#include "tests/dialogs/objects/ObjectPageFixture.h"

#include "dialogs/objects/ExternObjectPage.h"
#include "dialogs/objects/ObjectProfilePage.h"
#include "dialogs/objects/ObjectPropertyPages.h"
#include "dialogs/objects/ObjectVisibilityPage.h"
#include "dialogs/objects/content/DrawnContentPages.h"
#include "dialogs/objects/format/ObjectFormatPages.h"
#include "ui/window/ControlFunctions.h"
#include "dialogs/study/insertion/ViewCommandDialogs.h"
#include "platform/win/Input.h"
#include "objects/drawn/TextBox.h"
#include "objects/external/ExternLibrary.h"
#include "objects/external/ExternObject.h"
#include "platform/win/MessageBox.h"
#include "core/Service.h"
#include "shell/view/insert/ViewInsertDialogs.h"
#include "shell/view/insert/ViewInsertState.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using objectsheettest::PageWindow;
using objectsheettest::SteppedPropertySheet;

// The face and size lists have consecutive ids; in the tests below they go with the text boxes'
// properties 5 and 6.
constexpr int TextFaceId = LegendFormatPage::FontBaseId;
constexpr int TextSizeId = LegendFormatPage::FontBaseId + 1;

// The entry shown by a list, empty when none is selected.
String ShownEntry(Window& page, int list)
{
    // A negative index means no selection, which is how a list looks when the objects disagree, so
    // it must not be used to fetch a text.
    const int selected = page.GetComboSelection(list);
    return selected < 0 ? String() : GetComboBoxText(page.GetItem(list).GetHandle(), selected);
}

// Chooses the list entry of that text as the user does.
void ChooseEntry(Window& page, int list, const String& text)
{
    // A failed assertion leaves only this helper: the click is skipped, but the calling step goes
    // on.
    ASSERT_GE(SelectComboString(page.GetItem(list).GetHandle(), text), 0) << text.GetText();
    // The selection above is made by code, so the change notification is sent by hand for the page
    // to take the new entry.
    dialogtest::Driven<Dialog>::Click(page, list, platform::CBN_SELCHANGE);
}

class ObjectPropertiesTest : public objectsheettest::ObjectPageFixture<>
{
protected:
    // The base SetUp puts the remembered page of the kinds listed here back to 0. The card kinds
    // are not among them, so a test that uses those sets their page itself.
    ObjectPropertiesTest()
        : ObjectPageFixture({.mediaKinds = true}, {KindTextBox, KindShape, KindRelation, KindTitle, KindExternal})
    {
    }

    void SetUp() override
    {
        ObjectPageFixture::SetUp();
        // A failed assertion in the base SetUp returns only from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        // Boxes logged by earlier tests would otherwise be counted in this one.
        platform::ClearMessageBoxLog();
    }

    // Counts the logged boxes with exactly this text since the log was last cleared, so a test
    // with several rounds clears it before each.
    static int WarningCount(const char* text)
    {
        int count = 0;
        for (const platform::MessageBoxRecord& record : platform::GetMessageBoxLog())
            count += record.text == Literal(text).GetText() ? 1 : 0;
        return count;
    }
};

// Only the start page is worked out here; no sheet is opened. A caption that matches a tab wins
// over the remembered page: KindGroupCard with "Valeurs" or "Tests" opens on 1 although 4 is
// remembered. With no match the remembered index is used, limited to the last tab, so 5 becomes 1
// for KindTitle.
TEST_F(ObjectPropertiesTest, OpensOnTheNamedPageElseTheRememberedOne)
{
    struct Case
    {
        unsigned kind;
        const char* page;
        const char* second;
        int remembered;
        int expected;
    };
    const Case cases[] = {
        {KindTextBox, "Fonctionnement", "", 0, 1}, {KindTextBox, "", "", 2, 2},
        {KindGroupCard, "Valeurs", "Tests", 4, 1}, {KindVariableCard, "Valeurs", "Tests", 0, 1},
        // No tab of that caption: the remembered page stays.
        {KindGroupCard, "Zones", "", 4, 4},        {KindVariableCard, "Graphique", "", 0, 4},
        // A remembered page beyond the last one opens the last one.
        {KindTitle, "", "", 5, 1},                 {KindTitle, "Contenu", "", 5, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        // This slot is shared by all sheets of the kind, so each case sets it before building its
        // sheet.
        ObjectPropertySheet::RememberedPage(c.kind) = c.remembered;
        ObjectPropertySheet propertySheet(sheet, c.kind, Literal(c.page), Literal(c.second));
        EXPECT_EQ(propertySheet.GetStartPage(), c.expected);
    }
    // Six tabs are indexes 0 to 5, so the remembered 4 in the cases above is a real page and is
    // not cut down.
    EXPECT_EQ(ObjectPageCaptions(KindGroupCard).size(), 6u);
    EXPECT_EQ(ObjectSheetTitle(KindTextBox), Literal("Propriétés des légendes"));
}

TEST_F(ObjectPropertiesTest, TheTitleSheetOpensOnItsLastPageWhenTheRememberedOneIsBeyondIt)
{
    // The title sheet has tabs 0 and 1, so 5 lies beyond its end.
    ObjectPropertySheet::RememberedPage(KindTitle) = 5;
    SteppedPropertySheet propertySheet(sheet, KindTitle, String());
    propertySheet.button = platform::IDCANCEL;
    // Starting at -1 tells a step that never ran from a sheet opened on page 0.
    int shown = -1;
    propertySheet.step = [&](PropSheet& run) { shown = run.GetActiveIndex(); };
    EXPECT_EQ(propertySheet.Run(), platform::IDCANCEL);
    EXPECT_EQ(shown, 1);
    // Closing stores the tab that was really shown, even on Cancel, so the 5 is replaced by 1.
    EXPECT_EQ(ObjectPropertySheet::RememberedPage(KindTitle), 1);
}

// The remembered tab is kept per kind and is stored on Cancel too. After the shapes' sheet is left
// on tab 1, a new sheet for shapes starts on 1, while relations still start on the 0 set by the
// fixture.
TEST_F(ObjectPropertiesTest, EachKindRemembersTheTabItWasClosedOn)
{
    SteppedPropertySheet shapes(sheet, KindShape, String());
    shapes.button = platform::IDCANCEL;
    shapes.step = [&](PropSheet& run) { ASSERT_TRUE(run.SetActivePage(1)); };
    EXPECT_EQ(shapes.Run(), platform::IDCANCEL);
    ObjectPropertySheet again(sheet, KindShape, String());
    EXPECT_EQ(again.GetStartPage(), 1);
    ObjectPropertySheet relations(sheet, KindRelation, String());
    EXPECT_EQ(relations.GetStartPage(), 0);
}

// Entry 1 of the scope box limits the sheet to the selected objects, entry 0 does not. With
// nothing selected there is no choice to offer, so the box shows 0 and is disabled.
TEST_F(ObjectPropertiesTest, TheScopeBoxFollowsTheSelection)
{
    struct Case
    {
        bool selectFirst;
        int shown;
        bool enabled;
    };
    for (const Case c : {Case{false, 0, false}, Case{true, 1, true}})
    {
        SCOPED_TRACE(c.selectFirst);
        // Each round has a sheet of its own, so the object of one round cannot count in the scope
        // of the next.
        Sheet own(nullptr);
        auto made = std::make_unique<LegendObject>(&own, KindTextBox);
        made->SetSelected(c.selectFirst);
        own.AttachObject(std::move(made));
        SteppedPropertySheet propertySheet(own, KindTextBox, Literal("Affichage"));
        EXPECT_EQ(propertySheet.IsSelectionOnly(), c.selectFirst);
        propertySheet.step = [&](PropSheet& run) {
            Window scope = run.GetItem(ObjectProperties::ScopeComboId);
            ASSERT_NE(scope.GetHandle(), nullptr);
            EXPECT_EQ(run.GetComboSelection(ObjectProperties::ScopeComboId), c.shown);
            EXPECT_EQ(platform::IsWindowEnabled(scope.GetHandle()), c.enabled);
            EXPECT_TRUE(dialogtest::IsShown(run, ObjectProperties::ScopeComboId));
            // The Apply button stays hidden.
            EXPECT_FALSE(dialogtest::IsShown(run, static_cast<int>(platform::ID_APPLY_NOW)));
        };
        EXPECT_EQ(propertySheet.Run(), platform::IDOK);
    }
}

// A sheet on the kind's default-style object, with the visibility page.
class StyleSheet : public ObjectProperties
{
public:
    // The page is a member built after the base it refers to, so it can only be added in the body.
    // Compared with ModeSheet below, the first flag is on and the last one off: the default-style
    // object is edited and there is no mode button.
    StyleSheet(Sheet& sheet) : ObjectProperties(sheet, KindTextBox, true, true, false, Literal("Style")), page(*this, "IDD_OBJPAGE_RULES")
    {
        AddPage(&page);
    }
    ObjectVisibilityPage page;
};

TEST_F(ObjectPropertiesTest, InStyleModeTheScopeAndTheVisibilityAreHiddenAndNothingIsWritten)
{
    Object* style = sheet.GetDefaultObject(KindTextBox);
    ASSERT_NE(style, nullptr);
    // Property 3 is the visibility flag; from a known 0, a wrongly written tick would show as 1.
    style->SetProperty(3, Variant(0));
    StyleSheet styleSheet(sheet);
    // DoModal returns only when the sheet closes, so the step has to be queued before the call.
    static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&] {
        EXPECT_FALSE(dialogtest::IsShown(styleSheet, ObjectProperties::ScopeComboId));
        Window page(styleSheet.page.Window::GetHandle());
        for (int id : {3, 4, 5})
            EXPECT_FALSE(dialogtest::IsShown(page, id));
        // The box is ticked by code although it is hidden, so that OK would have a change to write
        // if style mode did not hold it back.
        page.SetCheckState(ObjectVisibilityPage::ConditionalId, platform::BST_CHECKED);
        styleSheet.PressButton(platform::IDOK);
    });
    EXPECT_EQ(styleSheet.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(style->GetProperty(3).ToInt(), 0);
}

// A card-like sheet with the mode button, over the text boxes.
class ModeSheet : public ObjectProperties
{
public:
    // With the first flag off, the page edits the text boxes themselves, so its changes can reach
    // them.
    explicit ModeSheet(Sheet& sheet)
        : ObjectProperties(sheet, KindTextBox, false, true, true, Literal("Cartes")), page(*this, "IDD_OBJPAGE_RULES")
    {
        AddPage(&page);
    }
    ObjectVisibilityPage page;
};

// The mode button ends the sheet as OK does: DoModal answers IDOK, the pages write their changes,
// and the simple setting is turned on as well.
TEST_F(ObjectPropertiesTest, TheModeButtonAsksForTheSimpleDialogsAndKeepsThePagesChanges)
{
    LegendObject* box = AddText("Un");
    box->SetProperty(3, Variant(0));
    // The condition has to be there: ticking the box without one brings a warning and writes
    // nothing, so the flag checked at the end would stay 0.
    box->SetProperty(4, Variant("AGE>20"));
    ModeSheet modeSheet(sheet);
    static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&] {
        ASSERT_NE(modeSheet.GetItem(ObjectProperties::ModeButtonId).GetHandle(), nullptr);
        const platform::Rect ok = modeSheet.GetItemRect(platform::IDOK);
        const platform::Rect mode = modeSheet.GetItemRect(ObjectProperties::ModeButtonId);
        // The button's place and width follow from OK's: with OK starting at 200 and 23 high, it
        // ends at 195 and is 25 wide.
        EXPECT_EQ(mode.right, ok.left - 5) << "just left of OK";
        EXPECT_EQ(mode.Width(), ok.Height() + 2);
        Window(modeSheet.page.Window::GetHandle()).SetCheckState(ObjectVisibilityPage::ConditionalId,
                                                                 platform::BST_CHECKED);
        // This click closes the sheet, so the step presses no OK.
        dialogtest::Driven<Dialog>::Click(modeSheet, ObjectProperties::ModeButtonId);
    });
    EXPECT_EQ(modeSheet.DoModal(nullptr), platform::IDOK);
    EXPECT_TRUE(sheetSettings.simple);
    EXPECT_EQ(box->GetProperty(3).ToInt(), 1) << "the page's change is kept, as on OK";
}

// Before any sheet closed there is no place to come back to: the first opens
// centred, not over the menu bar in the screen's corner.
TEST_F(ObjectPropertiesTest, TheFirstSheetOpensCentred)
{
    // The position is shared by all sheets; the empty value stands for none remembered, whatever
    // an earlier test left.
    ObjectProperties::RememberedPosition() = {};
    AddText("Un");
    SteppedPropertySheet propertySheet(sheet, KindTextBox, String());
    propertySheet.button = platform::IDCANCEL;
    platform::Rect opened;
    propertySheet.step = [&](PropSheet& run) { opened = run.Window::GetWindowRect(); };
    EXPECT_EQ(propertySheet.Run(), platform::IDCANCEL);
    const platform::Rect work = platform::GetDisplay().GetWorkArea();
    EXPECT_GT(opened.left, work.left);
    EXPECT_GT(opened.top, work.top);
    // The left and right margins are compared. One pixel of difference is allowed because an odd
    // remainder cannot be halved: 401 free pixels give 200 and 201.
    EXPECT_LE(std::abs((opened.left - work.left) - (work.right - opened.right)), 1) << "centred across";
    EXPECT_LE(std::abs((opened.top - work.top) - (work.bottom - opened.bottom)), 1) << "centred down";
    // Cleared again so that what this sheet left does not place the sheets of later tests.
    ObjectProperties::RememberedPosition() = {};
}

TEST_F(ObjectPropertiesTest, TheNextSheetOpensWhereTheLastOneClosed)
{
    // Set by hand, in place of an earlier sheet closed at that point.
    ObjectProperties::RememberedPosition() = {40, 30};
    AddText("Un");
    SteppedPropertySheet propertySheet(sheet, KindTextBox, String());
    propertySheet.button = platform::IDCANCEL;
    platform::Rect opened;
    propertySheet.step = [&](PropSheet& run) { opened = run.Window::GetWindowRect(); };
    EXPECT_EQ(propertySheet.Run(), platform::IDCANCEL);
    EXPECT_EQ(opened.left, 40);
    EXPECT_EQ(opened.top, 30);
    // The sheet was not moved, so closing it must leave the same point; any difference would make
    // sheets drift from one opening to the next.
    EXPECT_EQ(ObjectProperties::RememberedPosition(), (platform::Point{40, 30}));
    ObjectProperties::RememberedPosition() = {};
}

// Only the first text is selected, so the sheet opens on the selection and shows its size, 10.
// Changing the scope to both texts loads the page again, and the 36 chosen before is lost.
TEST_F(ObjectPropertiesTest, SwitchingTheScopeReloadsTheShownPagesAndDropsTheirEdits)
{
    LegendObject* first = AddText("Un");
    LegendObject* second = AddText("Deux");
    first->SetProperty(6, Variant(10));
    second->SetProperty(6, Variant(12));
    first->SetSelected(true);
    SteppedPropertySheet propertySheet(sheet, KindTextBox, Literal("Affichage"));
    propertySheet.step = [&](PropSheet& run) {
        Window page = PageWindow(propertySheet, 2);
        EXPECT_EQ(ShownEntry(page, TextSizeId), String("10"));
        ChooseEntry(page, TextSizeId, String("36"));
        run.SetComboSelection(ObjectProperties::ScopeComboId, 0);
        dialogtest::Driven<Dialog>::Click(run, ObjectProperties::ScopeComboId, platform::CBN_SELCHANGE);
        EXPECT_FALSE(propertySheet.IsSelectionOnly());
        // Sizes 10 and 12 disagree, so the list has no common entry to show.
        EXPECT_TRUE(ShownEntry(page, TextSizeId).IsEmpty());
    };
    EXPECT_EQ(propertySheet.Run(), platform::IDOK);
    // OK finds the size list empty and untouched, so it writes no size: neither the dropped 36 nor
    // one object's value over the other's.
    EXPECT_EQ(first->GetProperty(6).ToInt(), 10);
    EXPECT_EQ(second->GetProperty(6).ToInt(), 12);
}

// A list left empty by differing values is not written, while a changed one goes to both selected
// texts. The style object takes the change only in the round where the copies setting is on.
TEST_F(ObjectPropertiesTest, DisagreeingValuesStayWhileAChangedOneGoesToEveryObjectAndTheStyle)
{
    LegendObject* first = AddText("Un");
    LegendObject* second = AddText("Deux");
    first->SetProperty(6, Variant(10));
    second->SetProperty(6, Variant(12));
    first->SetSelected(true);
    second->SetSelected(true);
    Object* style = sheet.GetDefaultObject(KindTextBox);
    ASSERT_NE(style, nullptr);
    // Kept to show that the untouched size does not reach the style either, even when copies are
    // on.
    const int styleSize = style->GetProperty(6).ToInt();
    for (bool copies : {false, true})
    {
        SCOPED_TRACE(copies);
        sheetSettings.copies = copies;
        String face;
        SteppedPropertySheet propertySheet(sheet, KindTextBox, Literal("Affichage"));
        propertySheet.step = [&](PropSheet&) {
            Window page = PageWindow(propertySheet, 2);
            EXPECT_TRUE(ShownEntry(page, TextSizeId).IsEmpty());
            // Two installed faces, one per round.
            face = GetComboBoxText(page.GetItem(TextFaceId).GetHandle(), copies ? 1 : 0);
            // Entry 0 is taken in the first round and entry 1 in the second. With one face for
            // both rounds, the objects would already hold it in the second and the check would
            // prove nothing.
            ASSERT_FALSE(face.IsEmpty());
            ChooseEntry(page, TextFaceId, face);
        };
        EXPECT_EQ(propertySheet.Run(), platform::IDOK);
        EXPECT_EQ(first->GetProperty(6).ToInt(), 10);
        EXPECT_EQ(second->GetProperty(6).ToInt(), 12);
        EXPECT_EQ(first->GetProperty(5).ToString(), face);
        EXPECT_EQ(second->GetProperty(5).ToString(), face);
        // Without copies the style must still have another face than the chosen one; with copies
        // it must have the same.
        EXPECT_EQ(style->GetProperty(5).ToString() == face, copies);
        EXPECT_EQ(style->GetProperty(6).ToInt(), styleSize);
    }
}

TEST_F(ObjectPropertiesTest, CancelChangesNothingAndEmptyTextBoxesGoWhenTheSheetCloses)
{
    LegendObject* kept = AddText("Un");
    // This box has no text, so it is the one to disappear when the sheet closes.
    AddText("");
    SteppedPropertySheet cancelled(sheet, KindTextBox, Literal("Contenu"));
    cancelled.button = platform::IDCANCEL;
    cancelled.step = [&](PropSheet&) { PageWindow(cancelled, 0).SetItemText(LegendContentPage::TextId, "Autre"); };
    EXPECT_EQ(cancelled.Run(), platform::IDCANCEL);
    EXPECT_STREQ(kept->GetText().GetText(), "Un");
    // The empty box is removed although the sheet was cancelled: of two text boxes one is left.
    EXPECT_EQ(sheet.CountObjects(KindTextBox, false, true), 1);
}

// Property 3 holds the flag and property 4 the condition. The page writes the flag from its tick
// box and leaves the condition alone, so unticking turns 1 into 0 and keeps "AGE>20" for later.
TEST_F(ObjectPropertiesTest, TheVisibilityPageWritesTheFlagWithTheKeptCondition)
{
    struct Case
    {
        int active;
        const char* condition;
        int ticked;
        int expectedActive;
        const char* expectedCondition;
        int warnings;
    };
    const Case cases[] = {
        // Unticked: the condition stays for a later use.
        {1, "AGE>20", platform::BST_UNCHECKED, 0, "AGE>20", 0},
        // Ticked without a condition: told, nothing written, the sheet still closes.
        {0, "", platform::BST_CHECKED, 0, "", 1},
        {0, "AGE>20", platform::BST_CHECKED, 1, "AGE>20", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.condition);
        // Cleared in each round, because the warning count expected below is for one case alone.
        platform::ClearMessageBoxLog();
        Sheet own(nullptr);
        auto made = std::make_unique<LegendObject>(&own, KindTextBox);
        LegendObject* object = made.get();
        own.AttachObject(std::move(made));
        object->SetText("Un");
        object->SetProperty(3, Variant(c.active));
        object->SetProperty(4, Variant(c.condition));
        SteppedPropertySheet propertySheet(own, KindTextBox, Literal("Fonctionnement"));
        propertySheet.step = [&](PropSheet&) {
            Window page = PageWindow(propertySheet, 1);
            // The flag can be compared with the check state directly, since 0 and 1 are also the
            // values of unticked and ticked. The last case shows that a condition with the flag
            // off does not tick the box.
            EXPECT_EQ(page.GetCheckState(ObjectVisibilityPage::ConditionalId), c.active);
            page.SetCheckState(ObjectVisibilityPage::ConditionalId, c.ticked);
        };
        EXPECT_EQ(propertySheet.Run(), platform::IDOK);
        EXPECT_EQ(object->GetProperty(3).ToInt(), c.expectedActive);
        EXPECT_EQ(object->GetProperty(4).ToString(), String(c.expectedCondition));
        EXPECT_EQ(WarningCount("La définition du filtre est incomplète"), c.warnings);
    }
}

// Both texts are active but under different conditions, so the box can show neither state for the
// pair. Left indeterminate, it makes OK write nothing, and no condition is copied from one text to
// the other.
TEST_F(ObjectPropertiesTest, DifferentConditionsShowIndeterminateAndOkKeepsEach)
{
    LegendObject* first = AddText("Un");
    LegendObject* second = AddText("Deux");
    for (LegendObject* object : {first, second})
        object->SetProperty(3, Variant(1));
    first->SetProperty(4, Variant("AGE>20"));
    second->SetProperty(4, Variant("AGE<20"));
    SteppedPropertySheet propertySheet(sheet, KindTextBox, Literal("Fonctionnement"));
    propertySheet.step = [&](PropSheet&) {
        EXPECT_EQ(PageWindow(propertySheet, 1).GetCheckState(ObjectVisibilityPage::ConditionalId),
                  static_cast<int>(platform::BST_INDETERMINATE));
    };
    EXPECT_EQ(propertySheet.Run(), platform::IDOK);
    EXPECT_EQ(first->GetProperty(4).ToString(), String("AGE>20"));
    EXPECT_EQ(second->GetProperty(4).ToString(), String("AGE<20"));
}

class ExternObjectsTest : public ObjectPropertiesTest
{
protected:
    // Fills the profile of a new external object: 14 is the active flag, 15 the name, 16 the
    // condition and 17 the mode. The sheet owns the object, and the pointer is only borrowed.
    ExternObject* AddExtern(int mode, const char* condition)
    {
        ExternObject* object = Add<ExternObject>(File("Carte.so"));
        object->SetProperty(14, Variant(1));
        object->SetProperty(15, Variant("Jeunes"));
        object->SetProperty(16, Variant(condition));
        object->SetProperty(17, Variant(mode));
        return object;
    }
};

// The two conditions differ, so the profile's box is indeterminate and each object keeps its own
// condition. The mode is handled apart from that box and must come out as 2 on both objects.
TEST_F(ExternObjectsTest, TheProfilePageWritesTheModeEvenWhenItsBoxIsIndeterminate)
{
    ExternObject* first = AddExtern(0, "AGE<30");
    ExternObject* second = AddExtern(0, "AGE<25");
    SteppedPropertySheet propertySheet(sheet, KindExternal, Literal("Calcul"));
    // "Calcul" is tab 1 of the external objects' sheet, the index the step uses to find the page.
    ASSERT_EQ(propertySheet.GetStartPage(), 1);
    propertySheet.step = [&](PropSheet&) {
        Window page = PageWindow(propertySheet, 1);
        EXPECT_EQ(page.GetCheckState(ObjectProfilePage::ActiveId), static_cast<int>(platform::BST_INDETERMINATE));
        // Only a real tick counts as checked; the indeterminate state does not.
        EXPECT_FALSE(page.IsItemChecked(ObjectProfilePage::ActiveId));
    };
    // The mode dialog's choice, as the "..." button leaves it.
    first->SetProperty(17, Variant(2));
    second->SetProperty(17, Variant(2));
    EXPECT_EQ(propertySheet.Run(), platform::IDOK);
    EXPECT_EQ(first->GetProperty(16).ToString(), String("AGE<30"));
    EXPECT_EQ(second->GetProperty(16).ToString(), String("AGE<25"));
    // The mode went from 0 to 2 after the sheet was built but before it ran. A page that wrote
    // back a mode read at construction would leave 0 here.
    EXPECT_EQ(first->GetProperty(17).ToInt(), 2);
    EXPECT_EQ(second->GetProperty(17).ToInt(), 2);
}

// With a single object every value is common, so the box is ticked and the name is shown. Only the
// name is typed over, and the active flag must come through OK as 1.
TEST_F(ExternObjectsTest, TheProfilePageShowsTheCommonProfileAndWritesTheTypedName)
{
    ExternObject* object = AddExtern(0, "AGE<30");
    SteppedPropertySheet propertySheet(sheet, KindExternal, Literal("Calcul"));
    propertySheet.step = [&](PropSheet&) {
        Window page = PageWindow(propertySheet, 1);
        EXPECT_EQ(page.GetCheckState(ObjectProfilePage::ActiveId), static_cast<int>(platform::BST_CHECKED));
        EXPECT_STREQ(page.GetItemText(ObjectProfilePage::NameId).GetText(), "Jeunes");
        page.SetItemText(ObjectProfilePage::NameId, "Moins de 30 ans");
    };
    EXPECT_EQ(propertySheet.Run(), platform::IDOK);
    EXPECT_EQ(object->GetProperty(15).ToString(), String("Moins de 30 ans"));
    EXPECT_EQ(object->GetProperty(14).ToInt(), 1);
}

TEST_F(ExternObjectsTest, TheLibraryTypedInTheContentPageIsTakenAndApproved)
{
    ExternObject* object = AddExtern(0, "");
    // Marks the library as named by the study; a library the user types must clear this mark.
    object->namedByStudy = true;
    SteppedPropertySheet propertySheet(sheet, KindExternal, Literal("Contenu"));
    ASSERT_EQ(propertySheet.GetStartPage(), 0);
    propertySheet.step = [&](PropSheet&) {
        Window page = PageWindow(propertySheet, 0);
        EXPECT_STREQ(page.GetItemText(ExternObjectPage::LibraryId).GetText(), "Carte.so");
        page.SetItemText(ExternObjectPage::LibraryId, "/opt/cartes/Autre.so");
    };
    // Checked before the run: were the library already approved, the last expectation would hold
    // even if OK approved nothing.
    ASSERT_TRUE(NeedsExternApproval("/opt/cartes/Autre.so"));
    EXPECT_EQ(propertySheet.Run(), platform::IDOK);
    EXPECT_STREQ(object->library.GetText(), "/opt/cartes/Autre.so");
    EXPECT_FALSE(object->namedByStudy);
    EXPECT_FALSE(NeedsExternApproval("/opt/cartes/Autre.so"));
    // The approvals outlive the sheet, so the list is emptied for the tests that follow.
    SetApprovedExternLibraries(Strings());
}

// The library chooser of the insertion commands, answering one library.
class OneLibraryChooser : public ViewInsertDialogs
{
public:
    bool RunInsertion(Sheet&, Insertion) override { return false; }
    String AskImageFile(const String&) override { return String(); }
    String ChoosePicture(const Study*, bool) override { return String(); }
    String ChooseShape(const Study*) override { return String(); }
    String ChooseMedia(const Study*, int) override { return String(); }
    bool AskAutomaticText(Sheet&, String&, bool&) override { return false; }
    String ChooseExternLibrary() override
    {
        ++asked;
        return "/opt/modules/Cartes.so";
    }
    void ShowTip(const String&) override {}
    // Counts the calls, so the test can tell that one click asks exactly once.
    int asked = 0;
};

// "..." chooses the library in the Modules folder, "Description" shows the
// object's description; both are the object's once the sheet is confirmed.
TEST_F(ExternObjectsTest, TheChosenLibraryAndTheDescriptionAreTheObjects)
{
    OneLibraryChooser chooser;
    // The chooser is declared first and so destroyed last: it outlives its registration as a
    // service.
    ScopedService<ViewInsertDialogs> installed(&chooser);
    ExternObject* object = AddExtern(0, "");
    // Property 18 is the description flag; it has to start at 0 for the 1 at the end to come from
    // the page.
    ASSERT_EQ(object->GetProperty(18).ToInt(), 0);
    SteppedPropertySheet propertySheet(sheet, KindExternal, Literal("Contenu"));
    propertySheet.step = [&](PropSheet&) {
        Window page = PageWindow(propertySheet, 0);
        // The texts are compared as UTF-8, which matters for the accent in the next one.
        EXPECT_EQ(std::string(page.GetItemText(ExternObjectPage::LibraryLabelId).ToUTF8().GetText()), "Nom de la librairie :");
        EXPECT_EQ(std::string(page.GetItemText(ExternObjectPage::ParametersId).ToUTF8().GetText()), "Paramètres...");
        EXPECT_TRUE(platform::IsWindowEnabled(page.GetItem(ExternObjectPage::ChooseLibraryId).GetHandle()));
        dialogtest::Driven<Dialog>::Click(page, ExternObjectPage::ChooseLibraryId);
        EXPECT_STREQ(page.GetItemText(ExternObjectPage::LibraryId).GetText(), "/opt/modules/Cartes.so");
        // The box is ticked first, so the page finds the new state when the click reaches it.
        page.CheckItem(ExternObjectPage::DescriptionId, true);
        dialogtest::Driven<Dialog>::Click(page, ExternObjectPage::DescriptionId);
    };
    EXPECT_EQ(propertySheet.Run(), platform::IDOK);
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_STREQ(object->library.GetText(), "/opt/modules/Cartes.so");
    EXPECT_EQ(object->GetProperty(18).ToInt(), 1);
    SetApprovedExternLibraries(Strings());
}

// Library, description and parameters belong to ONE external object.
TEST_F(ExternObjectsTest, TwoExternalObjectsLeaveTheContentPageDisabled)
{
    // Nothing is selected, so both objects are in the sheet's scope.
    ExternObject* first = AddExtern(0, "");
    ExternObject* second = AddExtern(0, "");
    second->library = File("Autre.so");
    SteppedPropertySheet propertySheet(sheet, KindExternal, Literal("Contenu"));
    propertySheet.step = [&](PropSheet&) {
        Window page = PageWindow(propertySheet, 0);
        EXPECT_STREQ(page.GetItemText(ExternObjectPage::LibraryId).GetText(), "");
        // The loop relies on the ids from the label to the parameters button being consecutive.
        for (int id = ExternObjectPage::LibraryLabelId; id <= ExternObjectPage::ParametersId; ++id)
            EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(id).GetHandle())) << id;
    };
    EXPECT_EQ(propertySheet.Run(), platform::IDOK);
    // The page showed an empty library, and OK must not write that over the two names.
    EXPECT_STREQ(first->library.GetText(), "Carte.so");
    EXPECT_STREQ(second->library.GetText(), "Autre.so");
}

// The page of an object just inserted runs "Paramètres..." once its timer fires.
TEST_F(ExternObjectsTest, ANewObjectsPageOpensTheLibrarysParametersOnItsTimer)
{
    ExternObject* object = AddExtern(0, "");
    // No such library exists, so running its parameters ends in a message box, which is the
    // visible trace that the timer started the command.
    object->library = File("Absente.so");
    for (const bool inserted : {true, false})
    {
        SCOPED_TRACE(inserted);
        // The flag is shared state that the page takes and clears, so each round sets it before
        // its sheet opens.
        GetViewInsertState().newExternalObject = inserted;
        platform::ClearMessageBoxLog();
        SteppedPropertySheet propertySheet(sheet, KindExternal, Literal("Contenu"));
        propertySheet.step = [&](PropSheet&) {
            Window page = PageWindow(propertySheet, 0);
            (void)platform::SendMessage(page.GetHandle(), platform::WM_TIMER, 1, 0);
        };
        EXPECT_EQ(propertySheet.Run(), platform::IDOK);
        EXPECT_FALSE(GetViewInsertState().newExternalObject) << "the flag is read once";
        const std::vector<platform::MessageBoxRecord> log = platform::GetMessageBoxLog();
        // The timer message is sent in both rounds. Only the page of a newly inserted object
        // answers it, so the other round must leave the log empty.
        ASSERT_EQ(log.size(), inserted ? 1U : 0U);
        if (inserted)
        {
            EXPECT_EQ(log[0].text, "Ouverture de la librairie impossible.");
        }
    }
    SetApprovedExternLibraries(Strings());
}

// OK keeps the new question and Cancel does not, so EditNewInput must answer true for the first
// and false for the second.
TEST_F(ObjectPropertiesTest, TheNewQuestionSheetAnswersWhetherTheQuestionStays)
{
    for (const unsigned button : {platform::IDOK, platform::IDCANCEL})
    {
        SCOPED_TRACE(button);
        // EditNewInput is modal, so the step is queued before the call.
        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([button] {
            // The sheet is made inside EditNewInput and the test has no object for it, so the step
            // reaches it as the active window.
            Window shown(platform::GetActiveWindow());
            ASSERT_NE(shown.GetHandle(), nullptr);
            ASSERT_NE(shown.GetItem(static_cast<int>(button)).GetHandle(), nullptr);
            dialogtest::Driven<Dialog>::Click(shown, static_cast<int>(button));
        });
        StudyViewSheetDialogs dialogs;
        EXPECT_EQ(dialogs.EditNewInput(sheet), button == platform::IDOK);
    }
}

// This reads a list and opens no sheet, so it does without the fixture.
TEST(ObjectPagesTest, TheTabsStillServedByTheLaterPageAreThese)
{
    // Each page that lands takes its tab off this list.
    EXPECT_TRUE(ObjectPagesStillToCome().empty());
}

} // namespace
