#pragma once

#include "platform/framework/WindowBase.h"
#include "platform/gdi/GdiObjects.h"
#include "shell/explorer/ExplorerProfilesTree.h"
#include "shell/explorer/ExplorerSheetsTree.h"
#include "shell/explorer/ExplorerVariablesTree.h"

#include <memory>

class Setup;
namespace platform
{
class TaskPanel;
}
class Sheet;
class Study;

// The height each expanded tree of the explorer gets: the room from the top
// of the panel's parent to the bottom of the work area, less the captions
// and links (111, then 33 per group counted in h), and, with theme 2, the
// theme's margins (8 x (8 + e), 16 more with the languages group shown),
// shared by the n expanded trees; 0 at least, and 0 when n is 0.
int ShareExplorerHeight(int workTop, int parentTop, int workHeight, int h, int e, bool languagesVisible, int theme,
                        int n);

// The explorer's contents, hosted in the frame's left pane: a task panel
// whose groups hold the variables tree, the sheets tree, the profiles tree,
// each with its links, and the languages box. It follows the active sheet at
// every idle pass (Refresh).
class ExplorerBar : public platform::WindowBase
{
public:
    // The tags of the variables group's links.
    enum LinkTag
    {
        AddQuestionLink = 5,
        DataBrowserLink = 6,
        FindLink = 7,
        ExpandLink = 8,
        CollapseLink = 9,
        NewSheetLink = 12,
        ShowSheetLink = 13,
        ModifySheetLink = 14,
        DeleteSheetLink = 15,
        AddProfileLink = 18,
        ApplyProfileLink = 19,
        ModifyProfileLink = 20,
        DeleteProfileLink = 21,
    };
    enum GroupIndex
    {
        VariablesGroup,
        SheetsGroup,
        ProfilesGroup,
        LanguagesGroup,
    };
    static constexpr int VariablesTreeId = 10;
    static constexpr int SheetsTreeId = 16;
    static constexpr int FormsLinkId = 17;
    static constexpr int ProfilesTreeId = 22;
    static constexpr int LanguagesBoxId = 23;

    explicit ExplorerBar(Setup& setup);
    ~ExplorerBar() override;

    // Made inside the pane's window, filling it.
    [[nodiscard]] bool Create(platform::HWND pane);
    // The idle update with the active sheet (none: nothing happens).
    void Refresh(Sheet* sheet);
    // A link's action, by its tag; every click is handled.
    bool OnLinkClick(int tag);
    // Expands the strata group, the languages group, or both (after a study opened).
    void ExpandGroups(bool strata, bool languages);

    ExplorerVariablesTree& GetVariablesTree() { return variablesTree; }
    ExplorerSheetsTree& GetSheetsTree() { return sheetsTree; }
    ExplorerProfilesTree& GetProfilesTree() { return profilesTree; }
    platform::HWND GetFormsLink() const { return formsLink; }
    platform::HWND GetPanel() const { return panel; }
    platform::HWND GetLanguagesBox() const { return languagesBox; }
    Study* GetStudy() const { return study; }

protected:
    void OnSize(platform::UINT kind, int cx, int cy) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    bool CreateGroups(platform::TaskPanel& tasks, const platform::Rect& area);
    void RefreshLanguages();
    void OnLanguageChosen();
    void ShareHeights();
    bool OnTreeNotify(const platform::NMHDR& header, platform::LRESULT& result);

    Setup& setup;
    Study* study = nullptr;
    Sheet* sheet = nullptr;
    platform::HWND panel = nullptr;
    platform::HWND languagesBox = nullptr;
    platform::HWND formsLink = nullptr;
    platform::FontHandle linkFont;
    platform::HIMAGELIST linkImages = nullptr;
    ExplorerVariablesTree variablesTree;
    ExplorerSheetsTree sheetsTree;
    ExplorerProfilesTree profilesTree;
    bool languagesVisible = false;
};
