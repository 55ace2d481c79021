#pragma once

#include "tests/dialogs/DrivenDialog.h"
#include "tests/dialogs/objects/ObjectSheetTestSupport.h"

#include "core/Service.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/drawn/TextBox.h"
#include "objects/media/MediaObjectKinds.h"
#include "platform/controls/StandardControls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "tests/support/PlainStudySettings.h"
#include "ui/draw/PlatformObjects.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace objectsheettest {

// What the drawing start registers beyond the drawn kinds.
struct DrawingNeeds
{
    bool mediaKinds = false;
    bool sheetRoles = false;
};

// A sheet of its own, made without a study.
struct NoStudy
{
    static Study* Owner() { return nullptr; }
};

// A sheet of a study whose survey the fixture fills.
struct WithStudy
{
    Study study;
    Study* Owner() { return &study; }
};

// A small sheet with objects, its property pages opened headless through the stepped sheet.
// Before is made ahead of the sheet: the study (or none) and any service the sheet's objects need.
template <class Settings = PlainStudySettings, class Before = NoStudy>
class ObjectPageFixture : public ::testing::Test
{
protected:
    ObjectPageFixture(DrawingNeeds needs, std::vector<unsigned> rememberedKinds)
        : drawingStart(needs), kinds(std::move(rememberedKinds))
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        for (unsigned kind : kinds)
            ObjectPropertySheet::RememberedPage(kind) = 0;
        platform::SetMessageBoxEcho(false);
    }
    void TearDown() override { platform::SetMessageBoxEcho(true); }

    template <class Made, class... Args> Made* Add(Args&&... args)
    {
        auto made = std::make_unique<Made>(&sheet, std::forward<Args>(args)...);
        Made* object = made.get();
        sheet.AttachObject(std::move(made));
        return object;
    }
    LegendObject* AddText(const char* text)
    {
        LegendObject* box = Add<LegendObject>(KindTextBox);
        box->SetText(text);
        return box;
    }
    // A new survey for the study; the sheet is rebound once its questions are in.
    DBase& NewSurvey(const char* file)
    {
        before.study.database = std::make_unique<DBase>(File(file), String(""));
        return *before.study.database;
    }

    // Runs the sheet with the step on the page at the index, then closes it with the button.
    static int RunOn(SteppedPropertySheet& propertySheet, int index, const std::function<void(Window&)>& step,
                     unsigned button = platform::IDOK)
    {
        propertySheet.button = button;
        propertySheet.step = [&](PropSheet&) {
            Window page = PageWindow(propertySheet, index);
            ASSERT_NE(page.GetHandle(), nullptr);
            step(page);
        };
        return propertySheet.Run();
    }
    // Runs the sheet of the kind opened on the named page with the step on that page.
    int RunPage(unsigned kind, const char* pageName, const std::function<void(Window&)>& step,
                unsigned button = platform::IDOK)
    {
        SteppedPropertySheet propertySheet(sheet, kind, Literal(pageName));
        return RunOn(propertySheet, propertySheet.GetStartPage(), step, button);
    }
    // Chooses the list entry as the user does.
    static void Choose(Window& page, int list, int index)
    {
        page.SetComboSelection(list, index);
        dialogtest::Driven<Dialog>::Click(page, list, platform::CBN_SELCHANGE);
    }

    Settings settings;
    ScopedService<StudySettings> settingsService{&settings};
    RecordedSheetSettings sheetSettings;
    ScopedService<ObjectSheetSettings> sheetSettingsService{&sheetSettings};
    // The drawing objects exist before the sheet, which makes its style objects.
    struct DrawingStart
    {
        explicit DrawingStart(DrawingNeeds needs)
        {
            StartDrawingObjects(96);
            RegisterDrawnObjectKinds();
            if (needs.mediaKinds)
                RegisterMediaObjectKinds();
            if (needs.sheetRoles)
                InstallSheetObjectRoles();
        }
    } drawingStart;
    Before before;
    Sheet sheet{before.Owner()};

private:
    std::vector<unsigned> kinds;
};

} // namespace objectsheettest
