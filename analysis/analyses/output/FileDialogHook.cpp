/*
 * Reacts to two notifications of a file dialog. Once set-up is done, the dialog's frame is moved
 * to the middle of the desktop; when the file type changes, the name box is read, given the new
 * type's extension and written back. The two calculations, NameForFileType and CentredFrame, touch
 * no window, and the helpers around them do the reading and writing. Nothing is kept between
 * calls.
 */
#include "analysis/analyses/output/FileDialogHook.h"

#include "platform/controls/dialogs/FileDialog.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstring>
#include <vector>

namespace quorin
{

namespace
{

constexpr int LongestBoxText = 256;

// The pieces of a type description between '(', '.', '*', ';' and ')'.
std::vector<std::string> TypePieces(const std::string& description)
{
    // Empty pieces are not stored, so a run of separators counts as one: "Texte (*.txt;*.rtf)"
    // gives "Texte ", "txt" and "rtf", while "Tous (*.*)" gives "Tous " alone.
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : description)
    {
        if (std::strchr("(.*;)", c) == nullptr)
        {
            piece += c;
            continue;
        }
        if (!piece.empty())
            pieces.push_back(piece);
        piece.clear();
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

std::string ChosenTypeText(platform::HWND dialog)
{
    const platform::HWND types = platform::GetDlgItem(dialog, platform::FileDialogTypeComboId);
    const auto at = platform::SendMessage(types, platform::CB_GETCURSEL, 0, 0);
    // A negative index means that no type is selected; the empty text returned then makes
    // NameForFileType keep the typed name.
    if (at < 0)
        return {};
    const auto length = platform::SendMessage(types, platform::CB_GETLBTEXTLEN, static_cast<platform::WPARAM>(at), 0);
    if (length <= 0)
        return {};
    // The extra character holds the ending zero written with the text; the resize below drops it
    // again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    (void)platform::SendMessage(types, platform::CB_GETLBTEXT, static_cast<platform::WPARAM>(at),
                                reinterpret_cast<platform::LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text.substr(0, LongestBoxText);
}

void SyncNameWithType(platform::HWND dialog)
{
    char typed[LongestBoxText + 1] = {};
    (void)platform::GetDlgItemText(dialog, platform::FileDialogNameId, typed, sizeof typed);
    const std::string renamed = NameForFileType(typed, ChosenTypeText(dialog));
    if (renamed != typed)
        (void)platform::SetDlgItemText(dialog, platform::FileDialogNameId, renamed.c_str());
}

void CentreOnScreen(platform::HWND dialog)
{
    platform::Rect frame, desktop;
    if (!platform::GetWindowRect(dialog, &frame) || !platform::GetClientRect(platform::GetDesktopWindow(), &desktop))
        return;
    const platform::Rect moved = CentredFrame(frame, desktop);
    (void)platform::MoveWindow(dialog, moved.left, moved.top, moved.Width(), moved.Height(), true);
}

} // namespace

std::string NameForFileType(const std::string& typedName, const std::string& typeDescription)
{
    const std::size_t start = typedName.find_first_not_of('.');
    if (start == std::string::npos)
        return typedName;
    // With no further dot, find returns npos and the huge count makes substr take the whole rest.
    // "..plan.old.txt" gives "plan".
    std::string name = typedName.substr(start, typedName.find('.', start) - start);
    const std::vector<std::string> pieces = TypePieces(typeDescription);
    if (pieces.empty())
        return typedName;
    // The first piece is the label and the second the first extension, so "plan.doc" under "Texte
    // (*.txt)" becomes "plan.txt".
    if (pieces.size() >= 2)
        name += "." + pieces[1];
    return name;
}

platform::Rect CentredFrame(const platform::Rect& frame, const platform::Rect& desktop)
{
    const int width = frame.Width(), height = frame.Height();
    // A shift, not a division: a frame of 801 on a desktop of 800 starts at -1, where dividing by
    // 2 would give 0.
    const int left = (desktop.Width() - width) >> 1;
    const int top = (desktop.Height() - height) >> 1;
    return {left, top, left + width, top + height};
}

platform::UINT_PTR FileDialogHook(platform::HWND dialog, platform::UINT notification)
{
    if (notification == platform::CDN_INITDONE)
        CentreOnScreen(dialog);
    else if (notification == platform::CDN_TYPECHANGE)
        SyncNameWithType(dialog);
    return 0;
}

} // namespace quorin
