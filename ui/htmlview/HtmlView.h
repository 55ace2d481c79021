#pragma once

#include "platform/framework/WindowBase.h"

#include <functional>
#include <memory>
#include <string>

class HtmlDocument;

namespace platform
{
struct PrintSettings;
enum class PrintError;
}

// A child window showing one HTML page of a local file, scrolled with its
// bars, the wheel and the keys. A click on a link asks the owner first
// (BeforeNavigate, which may cancel it); local pages then open in the view,
// remote addresses are left to the owner.
class HtmlView : public platform::WindowBase
{
public:
    // The address clicked: the local file it names, or a remote address as
    // written. True cancels the navigation.
    using BeforeNavigate = std::function<bool(const std::string& target)>;

    HtmlView();
    ~HtmlView() override;

    // A visible child window with a border over the rectangle of the parent.
    [[nodiscard]] bool Create(const platform::Rect& rect, platform::HWND parent, platform::UINT id);
    // Made over a control of a dialog, which is hidden then, with its id.
    [[nodiscard]] bool CreateOver(platform::HWND dialog, int control);
    void SetBeforeNavigate(BeforeNavigate handler) { beforeNavigate = std::move(handler); }

    // Shows a local file (a path or a file: address). False, and the page
    // stays, for a remote address or a file that cannot be read.
    [[nodiscard]] bool Navigate(const std::string& address);
    // Shows a page given as text; its relative addresses are read from folder.
    void ShowPage(const std::string& page, const std::string& folder);
    // What a click at a point of the client area does: the link's target goes
    // through BeforeNavigate and, when not cancelled and local, is shown.
    void ClickAt(platform::Point client);

    // The file shown (empty for a page given as text).
    const std::string& GetLocation() const { return location; }
    const HtmlDocument& GetDocument() const { return *document; }
    int GetScrollY() const { return scrollY; }
    void ScrollTo(int y);

    // Prints the page on pages of the settings' paper (the PDF file of the
    // settings, or the print system's printer).
    [[nodiscard]] platform::PrintError Print(const platform::PrintSettings& settings);

protected:
    void OnSize(platform::UINT type, int width, int height) override;
    bool OnPaint(platform::HDC dc, const platform::Rect& area) override;
    bool OnEraseBackground(platform::HDC) override { return true; }
    bool OnMouse(platform::UINT message, platform::UINT flags, platform::Point point) override;
    bool OnMouseWheel(platform::UINT flags, int delta, platform::Point point) override;
    bool OnScroll(platform::UINT message, platform::UINT code, int position, platform::HWND bar) override;
    bool OnKeyDown(platform::UINT key, platform::UINT repeat, platform::UINT flags) override;

private:
    void Relayout();
    void UpdateScrollBars();
    int ClientHeight() const;

    std::unique_ptr<HtmlDocument> document;
    BeforeNavigate beforeNavigate;
    std::string location;
    std::string folder;
    int scrollY = 0;
    int scrollX = 0;
};
