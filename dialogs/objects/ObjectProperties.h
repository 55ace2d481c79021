#pragma once

#include "core/text/String.h"
#include "platform/win/WinTypes.h"
#include "dialogs/study/insertion/SelectMenuIcon.h"
#include "ui/window/DialogBases.h"

#include <optional>
#include <vector>

class Sheet;

// What the object sheets read from the program's settings: whether every
// change is copied to the kind's default-style object ("PropriétésVersStyle")
// and the choice of the simple card dialogs ("PropriétésObjets"), which the
// mode button sets. Installed by the study dialogs; without it neither holds.
class ObjectSheetSettings
{
public:
    virtual ~ObjectSheetSettings() = default;
    virtual bool CopiesChangesToStyle() const = 0;
    virtual bool UsesSimpleCardDialogs() const = 0;
    virtual void SetSimpleCardDialogs(bool simple) = 0;
    // The predefined pictogram sets offered by the question pages, with their pictures.
    virtual std::vector<SelectMenuIcon::Item> GetPictogramSets() const { return {}; }
};

// The property sheet of one kind of object of one sheet, in one scope: every
// object of the kind, the selected ones, or the kind's default-style object.
// Its pages (ObjectPage) read and write the scope by property number. It
// has OK and Cancel only, a scope box and, for cards, a mode button; it
// opens where the last one closed and remembers its page per kind.
class ObjectProperties : public PropSheet
{
public:
    static constexpr int ModeButtonId = 3;
    static constexpr int ScopeComboId = 4;

    ObjectProperties(Sheet& sheet, unsigned kind, bool defaultStyle, bool considerSelection, bool showModeButton,
                     const String& caption);

    // The page shown first: the last page whose caption is one of the names,
    // else the page of that index.
    void SetStartPage(const String& name1, const String& name2, int index);

    Sheet& GetObjectSheet() const { return sheet; }
    unsigned GetKind() const { return kind; }
    bool IsDefaultStyle() const { return defaultStyle; }
    bool IsSelectionOnly() const { return selectionOnly; }
    int GetStartIndex() const { return startIndex; }
    // Set for the sheet of an object just made (a new question): what only a
    // new object may change is enabled on its pages.
    void SetMadeNew(bool made) { madeNew = made; }
    // Set for the sheet that opens on its kind's remembered page: only it
    // keeps its last page there (a single-page card dialog or another page
    // set leaves the sheet's memory alone).
    void SetRemembersPage(bool remembers) { remembersPage = remembers; }
    bool IsMadeNew() const { return madeNew; }

    // The screen position of the last sheet or card dialog closed (none
    // before the first closes), and the page each kind was closed on (kept
    // for the run).
    static std::optional<platform::Point>& RememberedPosition();
    static int& RememberedPage(unsigned kind);
    static bool CopiesChangesToStyle();

protected:
    bool OnInitDialog() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    void OnDestroy() override;

    // The scope box changed: the made pages show the new scope's values.
    void OnScopeChange();
    // The card sheets give way to the simple dialogs; the pages apply as on OK.
    void OnModeButton();

private:
    void MakeScopeCombo();
    void MakeModeButton();
    void ChooseNamedPage();

    Sheet& sheet;
    unsigned kind;
    bool defaultStyle;
    bool selectionOnly = false;
    bool showModeButton;
    bool remembersPage = false;
    String wanted1;
    String wanted2;
    int startIndex = 0;
    bool madeNew = false;
};
