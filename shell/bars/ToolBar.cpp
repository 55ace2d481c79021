/*
 * Keeps a bar's visibility in step with two things, the user's choice and what the context allows.
 * While the bar is allowed, the window itself holds the choice; SetAllowed saves it in wanted
 * before hiding the bar and restores it from there. The command bars given to Create are kept by
 * pointer and must outlive their use here.
 */
#include "shell/bars/ToolBar.h"

#include "platform/controls/bars/CommandBars.h"
#include "platform/win/Windows.h"
#include "ui/texts/Translation.h"

bool ToolBar::CreateControl(int, platform::HWND&) { return false; }

bool ToolBar::IsWanted() const { return allowed ? IsVisible() : wanted; }

bool ToolBar::IsVisible() const { return bars != nullptr && bars->IsBarVisible(commandBar); }

bool ToolBar::Create(platform::CommandBars& commandBars, const String& title, const std::vector<int>& ids,
                     const ToolBar* beside)
{
    bars = &commandBars;
    String translated = title;
    TranslateText(translated);
    commandBar = bars->AddToolBar(translated.GetText(), beside != nullptr ? beside->commandBar : nullptr);
    if (commandBar == nullptr)
        return false;
    SetButtons(ids);
    for (int id : ids)
    {
        platform::HWND control = nullptr;
        if (id != 0 && CreateControl(id, control) && control != nullptr)
        {
            platform::Rect rect;
            platform::GetWindowRect(control, &rect);
            bars->HostControl(commandBar, id, control, rect.right - rect.left);
        }
    }
    return true;
}

void ToolBar::SetVisible(bool visible)
{
    if (bars != nullptr)
        bars->ShowBar(commandBar, visible);
}

void ToolBar::SetButtons(const std::vector<int>& ids)
{
    if (bars != nullptr)
        bars->SetButtons(commandBar, ids);
}

void ToolBar::SetAllowed(bool allow)
{
    // Without this return, a second refusal would read the hidden bar as the user's choice and
    // lose the real one.
    if (allowed == allow)
        return;
    if (allow)
    {
        SetVisible(wanted);
        allowed = true;
        return;
    }
    wanted = IsVisible();
    SetVisible(false);
    allowed = false;
}

void ToolBar::SetWanted(bool want)
{
    // A bar hidden by the context stays hidden; the choice takes effect when SetAllowed(true)
    // shows it.
    if (!allowed && !IsVisible())
    {
        wanted = want;
        return;
    }
    SetVisible(want);
    wanted = want;
}

void InsertBar::SetFormMode(bool form, const std::vector<int>& normalIds, const std::vector<int>& formIds)
{
    // The mode is left unchanged for an unwanted bar, so a later call still sees the difference
    // and swaps the buttons.
    if (!IsWanted() || form == formMode)
        return;
    SetButtons(form ? formIds : normalIds);
    formMode = form;
}
