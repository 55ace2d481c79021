#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/DialogBase.h"

// Property pages and the sheet that shows them: a row of tabs, OK, Cancel and
// Apply; or, in wizard mode, Back, Next, Finish and Cancel. Pages are made
// when first shown; OK and Apply validate the current page (OnKillActive)
// and apply every page that was shown.

namespace platform {

class PropertySheetBase;

class PropertyPageBase : public DialogBase
{
public:
    explicit PropertyPageBase(const char* templateName, const char* title = nullptr);
    // The tab's text: the one set, or the template's caption.
    std::string GetTitle() const;
    // The tab's text (a translation changes it); the sheet shows it at once.
    void SetTitle(const std::string& title);
    PropertySheetBase* GetSheet() const { return sheet; }
    bool IsMade() const { return hwnd != nullptr; }
    // Enables the sheet's Apply button.
    void SetModified(bool modified = true);
    bool IsModified() const { return modified; }

    // The control to take the focus once the sheet shows the page, in place
    // of the page's first control; asked while the page is made or made
    // active, it serves that one activation.
    void SetFocusAfterActivation(HWND control) { focusAfterActivation = control; }
    // False keeps the sheet from showing the page.
    virtual bool OnSetActive() { return true; }
    // False (invalid input) keeps the page active.
    virtual bool OnKillActive() { return true; }
    // False keeps the sheet open on this page.
    virtual bool OnApply()
    {
        modified = false;
        return true;
    }
    virtual void OnReset() {}
    virtual bool OnQueryCancel() { return true; }
    // 0 goes to the previous (next) page, -1 stays, another value is the index of the page to go to, plus 1.
    virtual int OnWizardBack() { return 0; }
    virtual int OnWizardNext() { return 0; }
    // False keeps the wizard open.
    virtual bool OnWizardFinish() { return true; }

private:
    friend class PropertySheetBase;
    [[nodiscard]] bool MakeIn(PropertySheetBase& sheet, const Rect& area);
    PropertySheetBase* sheet = nullptr;
    std::string title;
    bool titleSet = false;
    bool modified = false;
    HWND focusAfterActivation = nullptr;
    DialogTemplate childTemplate;
};

class PropertySheetBase : public DialogBase
{
public:
    explicit PropertySheetBase(const char* caption, int startPage = 0);
    // Pages are not owned; they must outlive the sheet's window.
    void AddPage(PropertyPageBase* page);
    void SetWizardMode(bool wizard = true) { this->wizard = wizard; }
    // The page shown when the sheet opens (set before DoModal).
    void SetStartIndex(int index) { start = index; }
    bool IsWizard() const { return wizard; }
    // A band of that many dialog units kept free above the tabs for the owner's
    // own controls; the tabs, the pages and the buttons move down by it. Set
    // before DoModal; 0 (the default) is the usual layout.
    void SetTopBand(int dialogUnits) { topBand = dialogUnits > 0 ? dialogUnits : 0; }
    int GetTopBand() const { return topBand; }

    INT_PTR DoModal(HWND owner = nullptr) override;
    [[nodiscard]] bool SetActivePage(int index);
    int GetActiveIndex() const { return active; }
    // Whether the focus went, at the last activation, to the control the page named.
    bool ActivePageChoseFocus() const { return pageChoseFocus; }
    PropertyPageBase* GetActivePage() const;
    int GetPageCount() const { return static_cast<int>(pages.size()); }
    PropertyPageBase* GetPage(int index) const;
    // PSWIZB_BACK, PSWIZB_NEXT, PSWIZB_FINISH, PSWIZB_DISABLEDFINISH.
    void SetWizardButtons(DWORD flags);
    // Acts as if the button were pressed (IDOK, IDCANCEL, ID_APPLY_NOW, ID_WIZBACK ...).
    void PressButton(UINT id);
    // The tab rectangles in the sheet's client coordinates (not in wizard mode).
    std::vector<Rect> GetTabRects() const;
    // The rectangle of the tab row and the pages' frame, in client pixels.
    Rect GetTabControlRect() const;
    // Gives the tab row and the pages' frame another rectangle (an owner that
    // resizes the sheet): the pages made already and those made later fill
    // it below the tabs. An empty rectangle goes back to the template's layout.
    void SetTabControlRect(const Rect& rect);
    void PageModified();
    void RedrawTabs();

protected:
    bool OnInitDialog() override;
    bool OnPaint(HDC dc, const Rect& area) override;
    bool OnMouse(UINT message, UINT keys, Point at) override;
    bool PreTranslateMessage(MSG& msg) override;
    void OnOK() override;
    void OnCancel() override;

private:
    bool ApplyAll();
    void BuildTemplate();
    Rect PageArea() const;
    Rect TemplatePageArea() const;
    int TabRowTop() const;

    std::string caption;
    int start = 0;
    int active = -1;
    bool wizard = false;
    bool pageChoseFocus = false;
    std::vector<PropertyPageBase*> pages;
    DialogTemplate sheetTemplate;
    std::vector<DialogItemTemplate> buttons;
    std::vector<std::string> buttonTexts;
    int pageCx = 0;
    int pageCy = 0;
    int topBand = 0;
    Rect tabControl{}; // empty: placed by the template
};

} // namespace platform
