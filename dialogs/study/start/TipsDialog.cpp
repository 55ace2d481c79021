/*
 * Shows tips from a text file one at a time and keeps two flags and the last index in a setting.
 * Show advances the index, reads the file and opens the dialog; ShowCurrentTip brings the index
 * back into range once the number of tips is known. Closing the dialog copies its two boxes into
 * the flags, and the destructor saves them, even for an object that never showed a window.
 */
#include "dialogs/study/start/TipsDialog.h"

#include "core/io/InputStream.h"
#include "core/text/Variant.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/settings/Setup.h"

namespace {

constexpr int TipsTextId = 3;
constexpr int TipsPreviousId = 4;
constexpr int TipsNextId = 5;
constexpr int TipsAtStartupId = 6;
constexpr int TipsInSituationId = 7;

// "1;1;-1": the three fields of the tips setting; missing ones keep the default.
void ReadTipsSetting(const String& text, bool& atStartup, bool& inSituation, int& index)
{
    int fields[3] = {1, 1, -1};
    int field = 0;
    String part;
    // Runs one step past the last character so that the end of the text closes the last field like
    // a semicolon. "0;;4" gives 0, 1 and 4: the empty middle field keeps its default.
    for (int i = 0; i <= text.GetLength() && field < 3; ++i)
    {
        if (i == text.GetLength() || text[i] == ';')
        {
            part.Trim();
            if (!part.IsEmpty())
                fields[field] = Variant(part).ToInt();
            ++field;
            part.Clear();
        }
        else
            part.AppendChar(text[i]);
    }
    atStartup = fields[0] != 0;
    inSituation = fields[1] != 0;
    index = fields[2];
}

} // namespace

TipsDialog::TipsDialog(Setup& setup) : TipsDialog(setup, setup.FindLanguageFile("Conseils.txt")) {}

TipsDialog::TipsDialog(Setup& setup, const File& tipsFile)
    : Dialog("IDD_STUDY_TIPS"), setup(setup), tipsFile(tipsFile)
{
    ReadTipsSetting(setup.GetSetting("Fichiers", "Conseils"), atStartup, inSituation, index);
}

TipsDialog::~TipsDialog()
{
    String text = atStartup ? "1;" : "0;";
    text += inSituation ? "1;" : "0;";
    text += Variant(index).ToString();
    setup.SetSetting("Fichiers", "Conseils", text);
}

// One list for all instances, because each TipsDialog is short-lived while a situation counts as
// shown for the whole run.
std::vector<String>& TipsDialog::ShownKeys()
{
    static std::vector<String> keys;
    return keys;
}

bool TipsDialog::ReadTips()
{
    tips.clear();
    String bytes;
    if (tipsFile.IsEmpty() || !ReadFileBytes(tipsFile, bytes))
        return false;
    int start = 0;
    while (start < bytes.GetLength())
    {
        int end = bytes.FindChar('\n', start);
        if (end < 0)
            end = bytes.GetLength();
        String line = bytes.Mid(start, end - start);
        start = end + 1;
        // The carriage return goes before the test for an empty line, so blank lines of a CRLF
        // file are skipped too.
        if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
            line = line.Left(line.GetLength() - 1);
        if (line.IsEmpty() || line[0] == '#')
            continue;
        line.Replace("@", "\r\n", true);
        // A line may read "key=text". When the key equals contextKey, index becomes the position
        // this tip is about to take; with several matches the last one wins, and with none the
        // index set by Show stands.
        const int equals = line.FindChar('=');
        if (equals >= 0)
        {
            if (!contextKey.IsEmpty() && line.Left(equals).Equals(contextKey, true))
                index = static_cast<int>(tips.size());
            line = line.MidToEnd(equals + 1);
        }
        tips.push_back(line);
    }
    return true;
}

void TipsDialog::Show()
{
    // Moves on before reading, so the default -1 starts at tip 0. A saved 4 with five tips becomes
    // 5, which ShowCurrentTip wraps to 0.
    ++index;
    if (!ReadTips())
    {
        // Both flags go off and the destructor saves them, so an unreadable file does not bring
        // the message back at every start.
        atStartup = false;
        inSituation = false;
        // A situation without its file shows nothing.
        if (!contextKey.IsEmpty())
            return;
        tips.push_back(Literal("Aucun conseil."));
    }
    else if (tips.empty())
        return; // a tips file without a tip has nothing to offer: no window
    (void)DoModal(nullptr);
}

void TipsDialog::ShowAtStartup()
{
    if (atStartup)
        Show();
}

void TipsDialog::ShowTip(const String& key)
{
    if (!inSituation)
        return;
    std::vector<String>& shown = ShownKeys();
    for (const String& done : shown)
        if (done.Equals(key, true))
            return;
    // Recorded before showing, so a situation whose file cannot be read is not tried again in this
    // run.
    shown.push_back(key);
    contextKey = key;
    Show();
}

bool TipsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    CheckItem(TipsAtStartupId, atStartup);
    CheckItem(TipsInSituationId, inSituation);
    // A situation's tip stands alone: the buttons for browsing appear only without a context key.
    ShowItem(TipsPreviousId, contextKey.IsEmpty());
    ShowItem(TipsNextId, contextKey.IsEmpty());
    ShowCurrentTip();
    return true;
}

platform::LRESULT TipsDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // The tip reads as a note: black on white, whatever the dialog's colours.
    if (message == platform::WM_CTLCOLORSTATIC &&
        platform::GetDlgCtrlID(reinterpret_cast<platform::HWND>(lParam)) == TipsTextId)
    {
        const auto dc = reinterpret_cast<platform::HDC>(wParam);
        (void)dc->SetTextColor(0x000000);
        (void)dc->SetBkColor(0xFFFFFF);
        return 1;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

void TipsDialog::ShowCurrentTip()
{
    const int count = static_cast<int>(tips.size());
    if (count == 0)
        return;
    // Wraps at both ends: with five tips, -1 becomes 4 and 5 becomes 0.
    if (index < 0)
        index = count - 1;
    else if (index >= count)
        index = 0;
    SetItemText(TipsTextId, tips[static_cast<size_t>(index)]);
}

bool TipsDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control != nullptr && code == platform::BN_CLICKED && (id == TipsPreviousId || id == TipsNextId))
    {
        index += id == TipsNextId ? 1 : -1;
        ShowCurrentTip();
        return true;
    }
    return Dialog::OnCommand(id, code, control);
}

// OK and Cancel both end here, so the boxes are kept whichever way the dialog is closed.
void TipsDialog::Close()
{
    atStartup = IsItemChecked(TipsAtStartupId);
    inSituation = IsItemChecked(TipsInSituationId);
    EndDialog(platform::IDCANCEL);
}

void TipsDialog::OnCancel() { Close(); }

void TipsDialog::OnOK() { Close(); }
