#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/win/WinTypes.h"

// Driving a modal dialog from the steps its loop runs: the dialog is the
// active window while they run.

namespace controltest {

platform::HeadlessDisplay& Screen();
platform::HWND Dialog();
platform::HWND Item(int id);
std::string ItemText(int id);
// The texts of a combo box's list, in order.
std::vector<std::string> ComboItems(int id);

// Clicks the middle of an item of the dialog.
void QueueClick(int id);
// Replaces a field's text by typing, as a user would; an empty text deletes it.
void QueueTypeInto(int id, const std::string& text);
// In one step: goes to the field, replaces its text by typing, then presses Enter.
void QueueTypeAndEnter(int id, const std::string& text);

// The texts of the message boxes shown since the log was cleared.
std::vector<std::string> MessageBoxTexts();

// A fresh empty folder for the running test: the run's temp folder / prefix + the test's name.
std::string FreshTestFolder(const std::string& prefix);
// The path of a picture in the build's test output folder, which it creates.
std::string OutputPicturePath(const std::string& fileName);
// Saves the dialog that `open` shows as that picture, then closes it with Escape;
// `open` must report the dialog as cancelled.
void ExpectDialogPicture(const std::string& fileName, const std::function<bool()>& open);

} // namespace controltest
