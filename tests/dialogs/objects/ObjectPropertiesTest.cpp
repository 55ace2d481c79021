#include "tests/dialogs/DrivenDialog.h"

#include "core/Service.h"
#include "dialogs/objects/ExternObjectPage.h"
#include "dialogs/objects/ObjectPropertyPages.h"
#include "dialogs/objects/ObjectPropertySheet.h"
#include "objects/drawn/TextBox.h"
#include "objects/external/ExternLibrary.h"
#include "objects/external/ExternObject.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/controls/StandardControls.h"
#include "sheets/Sheet.h"
#include "SuiteResources.h"
#include "tests/support/PlainStudySettings.h"
#include "ui/draw/PlatformObjects.h"

#include <functional>
#include <memory>

namespace {

// Runs the step inside the sheet's modal loop, then closes it with the button.
class SteppedPropertySheet : public ObjectPropertySheet
{
public:
    using ObjectPropertySheet::ObjectPropertySheet;
    std::function<void(PropSheet&)> step;
    unsigned button = platform::IDOK;

protected:
    int RunSheet(PropSheet& propertySheet) override
    {
        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([this, &propertySheet] {
            if (step)
                step(propertySheet);
            propertySheet.PressButton(button);
        });
        return static_cast<int>(propertySheet.DoModal(nullptr));
    }
};

class ObjectPropertiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        StartDrawingObjects(96);
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        ObjectPropertySheet::RememberedPage(KindTextBox) = 0;
    }

    LegendObject* AddText(const char* text)
    {
        auto made = std::make_unique<LegendObject>(&sheet, KindTextBox);
        LegendObject* object = made.get();
        sheet.AttachObject(std::move(made));
        object->SetText(text);
        return object;
    }

    PlainStudySettings settings;
    ScopedService<StudySettings> settingsService{&settings};
    Sheet sheet{nullptr};
};

Window PageWindow(ObjectPropertySheet& sheet, int index) { return Window(sheet.GetPage(index).Window::GetHandle()); }

TEST_F(ObjectPropertiesTest, OpensOnTheNamedPageElseTheRememberedOne)
{
    struct Case
    {
        unsigned kind;
        const char* page;
        int expected;
    };
    ObjectPropertySheet::RememberedPage(KindGroupCard) = 4;
    const Case cases[] = {
        {KindTextBox, "Fonctionnement", 1}, {KindTextBox, "", 0},  {KindGroupCard, "Valeurs", 1},
        {KindVariableCard, "Valeurs", 1},        {KindGroupCard, "Zones", 4}, {KindVariableCard, "Graphique", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        ObjectPropertySheet propertySheet(sheet, c.kind, c.page);
        EXPECT_EQ(propertySheet.GetStartPage(), c.expected);
    }
    EXPECT_EQ(ObjectPageCaptions(KindGroupCard).size(), 6u);
    EXPECT_EQ(ObjectSheetTitle(KindTextBox), Literal("Propriétés des légendes"));
}

TEST_F(ObjectPropertiesTest, OkAppliesToTheSelectedObjectsOnly)
{
    LegendObject* first = AddText("Un");
    LegendObject* second = AddText("Deux");
    first->SetSelected(true);
    SteppedPropertySheet propertySheet(sheet, KindTextBox, "Contenu");
    EXPECT_TRUE(propertySheet.IsSelectionOnly());
    propertySheet.step = [&](PropSheet&) {
        Window page = PageWindow(propertySheet, 0);
        EXPECT_STREQ(page.GetItemText(112).GetText(), "Un");
        page.SetItemText(112, "Premier");
    };
    EXPECT_EQ(propertySheet.Run(), platform::IDOK);
    EXPECT_STREQ(first->GetText().GetText(), "Premier");
    EXPECT_STREQ(second->GetText().GetText(), "Deux");
}

TEST_F(ObjectPropertiesTest, DisagreeingObjectsStayAsTheyWereAndCancelChangesNothing)
{
    LegendObject* first = AddText("Un");
    LegendObject* second = AddText("Deux");
    first->SetProperty(13, Variant(1));
    SteppedPropertySheet propertySheet(sheet, KindTextBox, "Contenu");
    EXPECT_FALSE(propertySheet.IsSelectionOnly());
    propertySheet.step = [&](PropSheet&) {
        Window page = PageWindow(propertySheet, 0);
        EXPECT_STREQ(page.GetItemText(112).GetText(), "###");
        EXPECT_EQ(page.GetCheckState(113), static_cast<int>(platform::BST_INDETERMINATE));
        page.SetCheckState(113, platform::BST_CHECKED);
    };
    EXPECT_EQ(propertySheet.Run(), platform::IDOK);
    EXPECT_STREQ(first->GetText().GetText(), "Un");
    EXPECT_STREQ(second->GetText().GetText(), "Deux");
    EXPECT_EQ(second->GetProperty(13).ToInt(), 1);

    SteppedPropertySheet cancelled(sheet, KindTextBox, "Contenu");
    cancelled.button = platform::IDCANCEL;
    cancelled.step = [&](PropSheet&) { PageWindow(cancelled, 0).SetItemText(112, "Autre"); };
    EXPECT_EQ(cancelled.Run(), platform::IDCANCEL);
    EXPECT_STREQ(first->GetText().GetText(), "Un");
}

TEST_F(ObjectPropertiesTest, TheLastPageIsRememberedPerKind)
{
    AddText("Un");
    SteppedPropertySheet propertySheet(sheet, KindTextBox, "Affichage");
    propertySheet.button = platform::IDCANCEL;
    EXPECT_EQ(propertySheet.Run(), platform::IDCANCEL);
    EXPECT_EQ(ObjectPropertySheet::RememberedPage(KindTextBox), 2);
    ObjectPropertySheet again(sheet, KindTextBox, "");
    EXPECT_EQ(again.GetStartPage(), 2);
}

} // namespace

TEST_F(ObjectPropertiesTest, TheExternalObjectsLibraryTypedInTheCalculationPageIsTakenAndApproved)
{
    auto made = std::make_unique<ExternObject>(&sheet, File("Carte.so"));
    ExternObject* object = made.get();
    sheet.AttachObject(std::move(made));
    object->namedByStudy = true;
    SteppedPropertySheet propertySheet(sheet, KindExternal, "Calcul");
    ASSERT_EQ(propertySheet.GetStartPage(), 1);
    propertySheet.step = [&](PropSheet&) {
        Window page = PageWindow(propertySheet, 1);
        EXPECT_STREQ(page.GetItemText(ExternObjectPage::LibraryId).GetText(), "Carte.so");
        page.SetItemText(ExternObjectPage::LibraryId, "/opt/cartes/Autre.so");
    };
    ASSERT_TRUE(NeedsExternApproval("/opt/cartes/Autre.so"));
    EXPECT_EQ(propertySheet.Run(), platform::IDOK);
    EXPECT_STREQ(object->library.GetText(), "/opt/cartes/Autre.so");
    EXPECT_FALSE(object->namedByStudy);
    EXPECT_FALSE(NeedsExternApproval("/opt/cartes/Autre.so"));
    SetApprovedExternLibraries(Strings());
}
