#pragma once

#include "core/text/String.h"
#include "ui/window/DialogBases.h"

#include <vector>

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

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnClose() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    bool OnMouse(platform::UINT message, platform::UINT keys, platform::Point at) override;

private:
    void SelectRow(int row);
    void EndWith(int result);
    void ShowProgramDetails() const;
    int ShownRowCount() const;
    String RowText(int row) const;

    Options options;
    int selectedRow = -1;
    String chosenStudy;
};

// The version shown by the start screen: the first three numbers of the
// program's "FileVersion", joined by ".".
String FormatShortVersion(const String& fileVersion);
