#pragma once

#include "core/text/String.h"
#include "dialogs/study/start/OwnerButtons.h"
#include "ui/draw/Font.h"
#include "ui/window/DialogBases.h"

#include <memory>
#include <vector>

namespace platform
{
class Bitmap;
}

// The start screen (start mode) and the about box. In start mode the modal
// run ends with 3 (quit), 4 (new study), 5 (open a study), 6 (the selected
// recent study, see GetChosenStudy) or 2 when the window is closed.
class AboutDialog : public Dialog
{
public:
    struct Options
    {
        bool startMode = true;
        // Full paths, most recent first; only the first four are offered.
        std::vector<String> recentStudies;
        // Off in interview and reader mode.
        bool offerNewStudy = true;
        // Shows the "tips at start-up" box with this state.
        bool offerTips = false;
        bool tipsAtStartup = true;
    };

    explicit AboutDialog(Options options);

    const String& GetChosenStudy() const { return chosenStudy; }
    int GetSelectedRow() const { return selectedRow; }
    bool GetTipsAtStartup() const { return options.tipsAtStartup; }

    static constexpr int FirstRowId = 8;
    static constexpr int RowCount = 4;

    // The painted look: each mode's background, the about box's logo and the
    // 16 x 16 picture before each recent study.
    static constexpr unsigned StartBackground = 34876;
    static constexpr unsigned AboutBackground = 34875;
    static constexpr unsigned LogoPicture = 34877;
    static constexpr unsigned RowIcon = 34878;
    static constexpr int RowIconSize = 16;

    // Where the picture of a shown row goes: its left edge 20 pixels left of
    // the row, centred vertically on it.
    platform::Rect RowIconPlace(int row) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnClose() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    bool OnMouse(platform::UINT message, platform::UINT keys, platform::Point at) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void SelectRow(int row);
    void EndWith(int result);
    void ShowProgramDetails() const;
    int ShownRowCount() const;
    String RowText(int row) const;
    void AttachButtons();
    void Paint(DC& dc);

    Options options;
    std::vector<std::unique_ptr<TextButton>> buttons;
    Font boldFont{String("Arial"), 11, FontStyleBold};
    Font regularFont{String("Arial"), 14, 0};
    std::shared_ptr<platform::Bitmap> background;
    std::shared_ptr<platform::Bitmap> logo;
    std::shared_ptr<platform::Bitmap> rowIcon;
    int selectedRow = -1;
    String chosenStudy;
};

// The version shown by the start screen: the first three numbers of the
// program's "FileVersion", joined by ".".
String FormatShortVersion(const String& fileVersion);
