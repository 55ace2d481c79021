#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The about box: the description of the products file, the version and the
// links, shown by the about-form library ("Trelvane", Modules folder only)
// when it and its page are installed, else by the program's own panel.
namespace quorin
{

struct AboutState
{
    std::string productDescription;
    std::string productPanelTitle;
    std::string lastFormText; // what the form library was given last (tests)
};

AboutState& About();

// The section of the products file after "[key]\r\n", cut at the next "[";
// "???" when the file or the section is missing.
std::string ExtractProductText(const std::string& file, const std::string& key);
void LoadProductText(const std::string& key);
// "v. " and the version, cut after its eighth character, or its sixth when the eighth is "0".
std::string FormatVersionButtonText(const std::string& version);
// The template of the built-in panel.
const char* AboutPanelTemplate();

void ShowAboutBox();
void ShowProductPanel(const std::string& key);
void ShowAboutForm();
void ShowAboutPanel();
platform::INT_PTR AboutPanelDialogProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

} // namespace quorin
