#pragma once

#include "core/Service.h"
#include "platform/framework/DialogBase.h"
#include "platform/framework/PropertySheet.h"
#include "ui/window/Window.h"

// The bases of the program's dialogs, property pages and property sheets:
// the window is translated when it opens, and F12 writes the window's
// description into the generated help page.

// Writes the help page of a window (a dialog or page, with its sheet or null).
class WindowHelpWriter
{
public:
    virtual ~WindowHelpWriter() = default;
    virtual void WriteWindowHelpPage(Window& window, Window* parent) = 0;
};

// F12 calls Service<WindowHelpWriter>. Optional on purpose: a program without
// generated help (the server, the tools) still consumes the key.

class Dialog : public platform::DialogBase, public Window
{
public:
    explicit Dialog(const char* templateName);
    explicit Dialog(const platform::DialogTemplate* dialogTemplate);
    using Window::GetItem;
    using Window::GetText;
    using Window::SetText;

protected:
    bool OnCreate(const platform::CREATESTRUCT& create) override;
    bool OnInitDialog() override;
    bool PreTranslateMessage(platform::MSG& msg) override;
};

class PropPage : public platform::PropertyPageBase, public Window
{
public:
    explicit PropPage(const char* templateName);
    using Window::GetItem;
    using Window::GetText;
    using Window::SetText;

protected:
    bool OnCreate(const platform::CREATESTRUCT& create) override;
    bool OnInitDialog() override;
    bool PreTranslateMessage(platform::MSG& msg) override;
};

class PropSheet : public platform::PropertySheetBase, public Window
{
public:
    PropSheet();
    PropSheet(const char* caption, int startPage);
    using Window::GetItem;
    using Window::GetText;
    using Window::SetText;

    // The sheet's own texts, then each page's tab text.
    void Translate() override;

protected:
    bool OnCreate(const platform::CREATESTRUCT& create) override;
    bool OnInitDialog() override;
};

// Whether a key message is the help key.
bool IsHelpKey(const platform::MSG& msg);
