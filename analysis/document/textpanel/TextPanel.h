#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// The text-analysis side panel (side panel of kind 1): the choice of an
// open-text question and one button for each analysis of the texts, with
// the text preparation dialog (concatenation tool, report link, word
// processor). The text analysis itself is not here: its entry points are
// slots, and a button whose slot is empty stays greyed.
namespace quorin
{

inline constexpr const char* TextPanelTemplate = "IDD_205_PANLEX51";
inline constexpr int TextQuestionList = 5;

struct TextPanelHooks
{
    std::function<void(int question)> openTextWorkshop;     // after ResetWorkshopDefaults
    std::function<void(int question)> startContentAnalysis;
    std::function<void(int question)> openRelativeLexicon;
    std::function<void(int question, int kind)> openGeneralisedTable;
    std::function<void(int mode)> openTextResultsView;      // on CurrentQuestion
    std::function<void(int page)> setWorkshopPage;
    std::function<void(int question)> createWordVariables;
    std::function<void(int question)> thematicAnalysis;
    std::function<void()> openTextFile;                     // OpenDataFile with kind 8
};

TextPanelHooks& TextPanelServices();

struct TextPanelState
{
    int panelQuestion = -1;
    platform::HWND window = nullptr;
};

TextPanelState& TextPanelData();

// 1 when PanelQuestion is an open-text question and the selection holds observations.
bool IsTextQuestionChosen();
bool IsOpenTextQuestion(int question);
void FillTextPanelQuestions(platform::HWND panel);
void RefreshTextPanelControls(platform::HWND panel);
void RefreshTextPanel(platform::HWND panel);
// The panel's command (what a test presses); Ctrl comes from the panel key test.
void OnTextPanelCommand(platform::HWND panel, int id, unsigned notification);
platform::INT_PTR TextPanelProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

// The text preparation dialog and what its buttons start.
void PrepareTextsDialog();
platform::INT_PTR PrepareTextsDialogProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

} // namespace quorin
