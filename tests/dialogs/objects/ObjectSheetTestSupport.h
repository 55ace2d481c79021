/*
 * Lets a test act on an object property sheet while its modal loop is running.
 * SteppedPropertySheet replaces RunSheet so that the step and then the closing button are played
 * from inside DoModal, and RecordedSheetSettings keeps the sheet's options in plain fields that a
 * test can set and read.
 */
#pragma once

#include <gtest/gtest.h>

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/ObjectPropertySheet.h"
#include "dialogs/objects/ObjectPage.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/WinConstants.h"

#include <functional>

namespace objectsheettest {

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
        // Queued before DoModal because that call returns only once the sheet is closed. The cast
        // requires the headless display to be the current one.
        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([this, &propertySheet] {
            if (step)
                step(propertySheet);
            propertySheet.PressButton(button);
        });
        return static_cast<int>(propertySheet.DoModal(nullptr));
    }
};

class RecordedSheetSettings : public ObjectSheetSettings
{
public:
    bool CopiesChangesToStyle() const override { return copies; }
    bool UsesSimpleCardDialogs() const override { return simple; }
    void SetSimpleCardDialogs(bool value) override { simple = value; }
    bool copies = false;
    bool simple = false;
};

inline Window PageWindow(ObjectPropertySheet& sheet, int index)
{
    return Window(sheet.GetPage(index).Window::GetHandle());
}

} // namespace objectsheettest
