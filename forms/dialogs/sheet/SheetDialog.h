#pragma once

#include "forms/dialogs/FormNavigation.h"
#include "forms/dialogs/sheet/SheetCopy.h"
#include "forms/dialogs/sheet/SheetWindow.h"
#include "ui/draw/Font.h"
#include "ui/window/DialogBases.h"

#include <memory>
#include <vector>

class IconButton;
class LegendObject;
class Object;
class Sheet;
class Study;
class Survey;

// A modal dialog that shows one sheet of a study page by page in a sheet
// window under or above a band of buttons: alone it is the study's page
// viewer (template 32883), and it is the base of the data-entry dialogs.
// The sheet is copied when taken over and read back when the dialog goes,
// so nothing done in it outlives it.
class SheetDialog : public Dialog, public SheetWindowOwner
{
public:
    SheetDialog(Sheet& sheet, int templateId);
    ~SheetDialog() override;

    platform::INT_PTR DoModal(platform::HWND owner = nullptr) override;
    // The screen rectangle the dialog fills (the main window's view area);
    // empty: the owner's window, else the screen.
    void SetArea(const platform::Rect& screen) { area = screen; }
    void SetFullScreen(bool full) { fullScreen = full; }

    Sheet& GetSheet() const { return *sheet; }
    // The sheet's survey when it was taken over; a sheet outside a study is given its survey.
    Survey* GetSurvey() const { return survey; }
    void SetSurvey(Survey* shownSurvey) { survey = shownSurvey; }
    SheetWindow& GetSheetWindow() { return window; }
    const PageHistory& GetPages() const { return pages; }
    Object* GetContextObject() const { return context; }

    void ShowPage(int page, bool push, bool clear);
    // The current sheet read back from its copy, the other one taken over.
    void SwitchSheet(Sheet& other);
    virtual void UpdateNavigation();
    // With the progress indicator (2) on a sheet of several pages: the bar of
    // the current page, 64 by 8 pixels centred on control 8. False otherwise.
    bool PaintPageProgress(platform::HDC dc);
    void UpdateStatusLine();
    // Closes with OK; the data-entry dialogs save first.
    virtual void Finish();
    // A command of the card menus on the context card; false when not one of them.
    bool RunCardCommand(unsigned command);
    // The card's profile with its variable (variable card) or its variables
    // (group card); true on OK.
    bool EditCardProfileAndVariables(Object& card);
    // The text box becomes the context object and its text is edited; on OK
    // the sheet computes again.
    bool EditLegendText(LegendObject& legend);
    // The property sheet of the sheet's result cards of the first kind present (control 16).
    void ShowCardProperties();
    // The strata menu (control 10): the whole sample, then each profile of
    // the study; true when one was chosen.
    bool ChooseStrata();
    // The profile of the shown sheet (control 14): without a key question the
    // profile menu on the sheet's own profile, with one the profile dialog on
    // a new profile whose condition starts with its name. True when a profile
    // was chosen; it becomes the sheet's own, active profile.
    bool ChooseProfile(const String& keyQuestion, const platform::Rect& at);
    // The sheet's card, shape, text box, outside or media object under the point.
    virtual Object* HitObject(platform::Point point);

    // SheetWindowOwner.
    void OnSheetClick(platform::Point point) override;
    // The card menu (33051 variable, 33050 group) of the card under the point.
    void OnSheetContextMenu(platform::Point point) override;
    platform::HCURSOR GetCursorAt(platform::Point point) override;
    void OnSheetChar(unsigned) override {}
    void PaintOverlay(DC&) override {}
    int GetCurrentObservation() const override { return record; }
    int GetCurrentPage() const override { return pages.GetCurrent(); }

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    bool OnPaint(platform::HDC dc, const platform::Rect& area) override;
    void OnOK() override { Finish(); }
    bool OnClose() override;
    void OnDestroy() override;

    virtual void PreviousPage();
    virtual void NextPage();
    // The pop-up menu of the study's views; the chosen one is shown.
    void ChooseView();
    void ChooseCopy();
    // "Copier image"; false when nothing was put on the clipboard.
    bool CopyPagePicture();
    void ClearProfile();
public:
    // What the actions dialog's answer (SheetActionsDialog) does: simulate on
    // the page's first card, recompute the survey, or read the sheet back
    // from its copy; then the sheet is recomputed.
    void ApplyAction(int action);

protected:
    // "Actions..." (control 12).
    void RunActions();
    // "Tables..." (control 11): the study's dictionary and data, then a recompute.
    void ShowStudyTables();
    // Control 13: the sheet becomes the view of exploration, entered when the dialog is gone.
    void EnterExploration();

    // The control, when the template has it, drawn as a button with that
    // 32 x 32 icon of the program's resources.
    void AttachIconButton(int control, unsigned icon);

    // How much the client grew over the template's band at start-up.
    platform::Size GetGrowth() const { return growth; }
    // The bold dialog font of the page indicator, the status line and the
    // observation controls; it lives as long as the dialog's controls.
    ::Font& GetBoldFont() { return boldFont; }

    // The sheet read back from its copy: its objects are new ones, the
    // context card is forgotten and OnSheetObjectsRead runs.
    void ReadSheetBack();
    // The sheet taken over again: a new copy of it as it is now.
    void TakeSheetOver();
    // After the shown sheet's objects were read again or another sheet was
    // taken over: what the dialog keeps of the objects is found again.
    virtual void OnSheetObjectsRead() {}

    int record = -1;
    int toolbar = 0;

private:
    void PlaceControls();
    void StopMedia();
    // The copy read into the sheet, the sheet's window told its objects go.
    void RestoreCopy();

    Study* study;
    Sheet* sheet;
    Survey* survey;
    SheetCopy copy;
    PageHistory pages;
    SheetWindow window;
    Object* context = nullptr;
    platform::Rect area;
    bool fullScreen = false;
    platform::HWND owner = nullptr;
    platform::Size templateClient;
    platform::Size growth;
    ::Font boldFont{String("MS Sans Serif"), 8, 1};
    std::vector<std::unique_ptr<IconButton>> iconButtons;
};
