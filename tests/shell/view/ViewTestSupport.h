/*
 * Gives view tests a sheet and a headless view that run on fixed settings. Object kinds are
 * registered once per suite, drawing objects live from SetUp to TearDown, and Open creates the
 * window on the fixture's sheet, so a test calls it before it uses the view. The settings and
 * roles are reached through scoped services that last as long as the fixture.
 */
#pragma once

#include "core/Service.h"
#include "core/io/File.h"
#include "objects/Object.h"
#include "objects/ObjectFactory.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "platform/win/WinConstants.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "sheets/SheetServices.h"
#include "shell/view/View.h"
#include "study/StudySettings.h"
#include "tests/support/PlainStudySettings.h"
#include "ui/draw/PlatformObjects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace viewtest
{

class ViewSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return number; }
    void SetLastFormNumber(int next) override { number = next; }
    int GetJpegQuality() const override { return 80; }
    // A new fixture is built for each test, so the number starts again at 128 whatever an earlier
    // test wrote.
    int number = 128;
};

// A sheet of the real drawn kinds shown in a view whose window has a client
// area of the size asked (headless), at the reference 96 dpi.
class ViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterDrawnObjectKinds(); }
    static void TearDownTestSuite()
    {
        for (unsigned bit = 1; bit <= KindOLE; bit <<= 1)
            RegisterObjectKind(bit, nullptr);
    }
    void SetUp() override { StartDrawingObjects(96); }
    void TearDown() override
    {
        // The view goes first, while the drawing objects still exist.
        view.reset();
        StopDrawingObjects();
    }

    View& Open(int width = 1000, int height = 700)
    {
        view = std::make_unique<View>(sheet);
        const platform::Rect area{0, 0, width, height};
        EXPECT_TRUE(view->CreateEx(0, nullptr, "", platform::WS_POPUP | platform::WS_VISIBLE, area, nullptr));
        view->UpdateScrollSizes();
        return *view;
    }
    // A shape attached to the sheet at the rectangle.
    Object* AddShape(platform::Rect rect, bool selected = false)
    {
        std::unique_ptr<Object> made = MakeObject(KindShape, &sheet);
        // The pointer is taken before the move, which leaves made empty; from then on the shape is
        // reached through this pointer.
        Object* shape = made.get();
        sheet.AttachObject(std::move(made));
        shape->rect = rect;
        shape->SetSelected(selected);
        return shape;
    }
    static bool Exists(const String& path) { return std::filesystem::exists(path.GetText()); }

    // The order of these members matters: they are destroyed in reverse, so the sheet goes before
    // the services, and the services before the settings they point to.
    PlainStudySettings studySettings{true};
    ViewSheetSettings settings;
    DrawnObjectRoles roles;
    ScopedService<StudySettings> studySettingsService{&studySettings};
    ScopedService<SheetSettings> settingsService{&settings};
    ScopedService<SheetObjectRoles> rolesService{&roles};
    Sheet sheet{nullptr};
    std::unique_ptr<View> view;
};

} // namespace viewtest
