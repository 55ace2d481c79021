#pragma once

#include "core/text/String.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <vector>

class IconButton;
class Window;

// The picture buttons of the study dialogs: a button of the template takes
// the owner-drawn style and one of the icons below (pictures of our own in
// resources/studydialogsicons.rcs), optionally with a tip. The buttons and
// the tip window go with the holder.
class StudyIconButtons
{
public:
    static constexpr unsigned AllQuestionsIcon = 34870;
    static constexpr unsigned ComputedQuestionsIcon = 34871;
    static constexpr unsigned NewIcon = 34872;
    static constexpr unsigned EditIcon = 34873;
    static constexpr unsigned DeleteIcon = 34874;

    StudyIconButtons();
    ~StudyIconButtons();
    StudyIconButtons(const StudyIconButtons&) = delete;
    StudyIconButtons& operator=(const StudyIconButtons&) = delete;

    // False when the dialog has no such button or its icon is missing.
    bool Attach(const Window& dialog, int control, unsigned icon, const String& tip = String());
    // The bound button of that id, or null.
    const IconButton* Find(int control) const;
    // The tip's text of the button (empty without one).
    String GetTip(int control) const;
    // Gives the tip window the dialog's mouse messages (from PreTranslateMessage).
    void RelayMouse(const platform::MSG& message) const;

private:
    struct Bound
    {
        int control;
        std::unique_ptr<IconButton> button;
        String tip;
    };
    std::vector<Bound> buttons;
    platform::HWND tips = nullptr;
};
