#pragma once

#include "platform/framework/WindowBase.h"
#include "shell/explorer/ExplorerVariablesTree.h"

#include <memory>

class Setup;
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
// whose first group holds the variables tree with its links and whose last
// group holds the languages box. It follows the active sheet at every idle
// pass (Refresh).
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
    };
    enum GroupIndex
    {
        VariablesGroup,
        LanguagesGroup,
    };
    static constexpr int VariablesTreeId = 10;
    static constexpr int LanguagesBoxId = 23;

    explicit ExplorerBar(Setup& setup);
    ~ExplorerBar() override;

    // Made inside the pane's window, filling it.
    [[nodiscard]] bool Create(platform::HWND pane);
    // The idle update with the active sheet (none: nothing happens).
    void Refresh(Sheet* sheet);
    // A link's action, by its tag; every click is handled.
    bool OnLinkClick(int tag);

    ExplorerVariablesTree& GetVariablesTree() { return variablesTree; }
    platform::HWND GetPanel() const { return panel; }
    platform::HWND GetLanguagesBox() const { return languagesBox; }
    Study* GetStudy() const { return study; }

protected:
    void OnSize(platform::UINT kind, int cx, int cy) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void RefreshLanguages();
    void OnLanguageChosen();
    void ShareHeights();

    Setup& setup;
    Study* study = nullptr;
    Sheet* sheet = nullptr;
    platform::HWND panel = nullptr;
    platform::HWND languagesBox = nullptr;
    ExplorerVariablesTree variablesTree;
    bool languagesVisible = false;
};
