// What a left click on a selected object does before any drag: the click
// action with the left Alt key, and the play of a media object.
#include "shell/view/View.h"

#include "objects/Object.h"
#include "objects/drawn/TextBox.h"
#include "objects/media/MediaObject.h"
#include "objects/media/MediaPlayers.h"
#include "platform/media/MediaDevice.h"
#include "sheets/Sheet.h"
#include "shell/sheetwin/SheetWindows.h"
#include "study/Study.h"
#include "study/StudyServices.h"
#include "ui/sys/ShellServices.h"

namespace
{

// Shapes, text boxes, outside objects and media run their action on Alt+click.
constexpr unsigned ViewClickActionKinds = ActionKinds;

// Actions 10 and 11 open the object's link through the platform's opener,
// which takes it as one argument and refuses programs.
void ViewClickOpenLink(Object& object)
{
    if (auto* box = dynamic_cast<LegendObject*>(&object))
    {
        (void)box->DoClickAction();
        return;
    }
    String address = object.param1;
    if (address.IsEmpty())
        address = object.GetOwnLinkText();
    if (!address.IsEmpty())
        (void)ShellOpen(address);
}

} // namespace

bool View::PlayMediaObject(Object& object)
{
    auto* media = object.GetKind() == KindMedia ? dynamic_cast<MediaObject*>(&object) : nullptr;
    if (!media || !Owns(&object))
        return false;
    media->PlayMedia(hwnd, scroll.x, scroll.y, true);
    Invalidate(nullptr);
    return true;
}

void View::StopMedia()
{
    if (!sheet)
        return;
    for (const auto& object : sheet->GetObjects())
        if (object->GetKind() == KindMedia)
            if (auto* media = dynamic_cast<MediaObject*>(object.get()))
                media->PlayMedia(nullptr, 0, 0, false);
}

bool View::RunSelectedClick(Object& object, platform::Point point, const GestureKeys& keys)
{
    if (keys.alt && (object.GetKind() & ViewClickActionKinds))
    {
        if (object.action == ActionGoToView)
        {
            Study* study = sheet->GetStudy();
            Sheet* target = study && study->sheets ? study->sheets->FindByName(object.param1) : nullptr;
            if (target)
                (void)ShowSheet(target);
            return true;
        }
        if (object.action == ActionWebPage || object.action == ActionAddress)
            ViewClickOpenLink(object);
    }
    if (object.GetKind() == KindMedia && object.HitPart(point.x, point.y) == 0)
        return PlayMediaObject(object);
    return false;
}

platform::LRESULT View::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message != platform::MM_MCINOTIFY)
        return ViewBase::WindowProc(message, wParam, lParam);
    Video::OnNotify(hwnd, static_cast<int>(wParam), static_cast<unsigned>(lParam));
    return 0;
}
