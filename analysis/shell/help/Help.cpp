#include "analysis/shell/help/Help.h"

#include "analysis/shell/ShellServices.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/Service.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

std::string& LastPage()
{
    static std::string page;
    return page;
}

bool OpenHelpPageFile(const std::string& page)
{
    LastPage() = page;
    LinkOpener* opener = Service<LinkOpener>::Find();
    return opener != nullptr && opener->OpenLink(page);
}

std::string ResultSuffix(int kind, int mode)
{
    switch (kind)
    {
    case 1: return "_PLAT";
    case 2: return mode == 3 ? "_AFC" : "_CROISE";
    case 3: return mode == 3 ? "_ACP" : "_EVAL";
    case 15: return "_EXTERNE";
    case 7: return "_SPECIF";
    case 4: return "_ACCOLES";
    case 5: case 6: return "_VENTILES";
    case 12: case 13: case 14: return "_RECAP";
    default: return "";
    }
}

std::string CompareSuffix(int kind)
{
    switch (kind)
    {
    case 1: return "_APLAT";
    case 2: case 4: case 5: case 6: case 15: case 19: return "_CROISE";
    case 3: case 13: return "_EVAL";
    default: return "";
    }
}

// The contents, then the documentation, then the site.
void OpenContents()
{
    if (ShowDocumentation() == 0)
        ShowWebSite();
}

constexpr int ScaleField = 6;
constexpr int ScaleList = 3;

bool MoveInScaleList(int step)
{
    const platform::HWND focus = platform::GetFocus();
    const platform::HWND dialog = focus != nullptr ? platform::GetParent(focus) : nullptr;
    if (dialog == nullptr || CurrentHelpContext() != "128_BAREME" || platform::GetDlgCtrlID(focus) != ScaleField)
        return false;
    const int count = GetListCount(dialog, ScaleList);
    const int at = GetListSelection(dialog, ScaleList);
    SetListSelection(dialog, ScaleList, std::clamp(at + step, 0, std::max(0, count - 1)));
    return true;
}

struct PictureData
{
    int number;
};

platform::INT_PTR HelpPictureProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        const int last = reinterpret_cast<PictureData*>(lParam)->number % 10;
        const int caption = last == 1 ? 16 : last == 2 ? 17 : 18;
        const int text = last == 1 ? 20 : last == 2 ? 21 : 18;
        platform::SetWindowText(dialog, LoadScreenString(caption).c_str());
        SetDlgItemString(dialog, 5, LoadScreenString(text));
        HideDlgItem(dialog, 4);
        return 1;
    }
    if (message == platform::WM_COMMAND && (platform::LOWORD(wParam) == platform::IDOK || platform::LOWORD(wParam) == platform::IDCANCEL))
    {
        platform::EndDialog(dialog, platform::LOWORD(wParam));
        return 1;
    }
    return 0;
}

// A dialog's context keeps the module number of its template ("300_DEFPROFIL"
// from "IDD_300_DEFPROFIL"); the topic rules name the dialog without it.
std::string HelpDialogName(const std::string& context)
{
    const std::size_t bar = context.find('_');
    if (bar == 0 || bar == std::string::npos)
        return context;
    for (std::size_t i = 0; i < bar; i++)
        if (context[i] < '0' || context[i] > '9')
            return context;
    return context.substr(bar + 1);
}

// The state of the result and of the side panel as the program holds it now.
void ReadProgramHelpState(HelpState& state)
{
    const HelpHooks& hooks = HelpServices();
    if (hooks.currentResult)
    {
        const std::optional<HelpResult> result = hooks.currentResult();
        state.hasResultTable = result.has_value();
        if (result)
        {
            state.resultKind = result->kind;
            state.displayMode = result->displayMode;
        }
    }
    if (hooks.isSidePanelHidden)
        state.sidePanelHidden = hooks.isSidePanelHidden();
}

} // namespace

HelpHooks& HelpServices()
{
    static HelpHooks hooks;
    return hooks;
}

HelpState& Help()
{
    static HelpState state;
    return state;
}

const std::string& LastHelpPage() { return LastPage(); }

std::string HelpTopicName()
{
    const std::string& context = CurrentHelpContext();
    const std::string name = HelpDialogName(context);
    HelpState& state = Help();
    ReadProgramHelpState(state);
    if (name == "COMPARER" && state.hasResultTable)
        return context + CompareSuffix(state.resultKind);
    if (name == "DEFPROFIL")
        return context + (state.conditionForProfile ? "_PROFIL" : "_STRATE");
    if (name == "INFOQUES" && state.sidePanelHidden)
        return "FENQUES";
    if (name == "NAVIGLEX")
    {
        if (state.lexiconView == 0)
            return context + "_INDEX";
        if (state.lexiconView == 1)
            return context + "_LEX";
        return context + (state.lexiconTableMode == 1 ? "_SPEC" : state.lexiconTableMode == 2 ? "_BIL" : "_TAB");
    }
    if (name == "ANATRI" && state.hasResultTable)
        return context + ResultSuffix(state.resultKind, state.displayMode);
    return context;
}

void ShowHelp(int kind)
{
    if (kind == 0 || kind == 1)
        OpenContents();
    else if (kind == 4)
        ShowHelpTopic("MENU" + std::to_string(Help().rememberedMenuItem));
    else
        ShowHelpTopic(HelpTopicName());
}

int ShowHelpTopic(const std::string& topic)
{
    std::string map;
    if (FindProgramFile("Quorin", "TOP", &map, false) != 1)
    {
        OpenContents();
        return 0;
    }
    // The topic map names the page of each topic; a topic without one opens the contents.
    const std::string page = ReadProfileString("TOPICS", topic.c_str(), "", map);
    std::string path;
    const std::size_t dot = page.rfind('.');
    if (!page.empty() && page.find_first_of("/\\") == std::string::npos && dot != std::string::npos &&
        FindProgramFile(page.substr(0, dot), page.substr(dot + 1), &path, false) == 1)
        OpenHelpPageFile(path);
    else
        OpenContents();
    return 1;
}

int ShowDocumentation()
{
    const std::string setting = ReadIniString("FICHIERS", "DOCUMENTATION", "index.htm", QuorinIni());
    const std::size_t dot = setting.find('.');
    const std::string name = setting.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : setting.substr(dot + 1, setting.find('.', dot + 1) - dot - 1);
    std::string path;
    if (FindProgramFile(name, extension, &path, false) != 1 && FindProgramFile("aide", "htm", &path, false) != 1)
        return 0;
    if (!OpenHelpPageFile(path))
        ShowShellMessage(13044, "Impossible de lancer le butineur Internet", {});
    return 1;
}

void ShowWebSite()
{
    std::string path;
    if (FindProgramFile("Site", "htm", &path, false) == 1)
    {
        if (!OpenHelpPageFile(path))
            ShowShellMessage(13044, "Impossible de lancer le butineur Internet", {});
        return;
    }
    // Without a local page, the site's address (a setting, http or https only).
    const std::string address = ReadIniString("FICHIERS", "SITEWEB", "", QuorinIni());
    if (address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0)
    {
        if (!OpenHelpPageFile(address))
            ShowShellMessage(13044, "Impossible de lancer le butineur Internet", {});
        return;
    }
    // The last of the help's ways: the user learns why nothing opens.
    ShowShellMessage(0,
                     "Aucune page d'aide n'est install\xE9" "e avec le programme et l'adresse du site "
                     "n'est pas d\xE9" "finie (cl\xE9 SITEWEB de la section [FICHIERS] de Quorin.ini).",
                     {});
}

int HelpPictureNumber(int n)
{
    const int screen = Languages().screenLanguage;
    return 2000 + n + (screen >= 1 && screen <= 4 ? 100 * screen : 0);
}

void ShowHelpPicture(int n)
{
    PictureData data{HelpPictureNumber(n)};
    RunModalDialog("IDD_400_AIDEBMP", HelpPictureProc, reinterpret_cast<platform::LPARAM>(&data));
}

bool HelpKeyFilter(platform::MSG& msg)
{
    if (msg.message != platform::WM_KEYDOWN)
        return false;
    switch (msg.wParam)
    {
    case platform::VK_F1:
        ShowHelp(Help().rememberedMenuItem != -1 ? 4 : 2);
        return false; // the key goes on to the dialog or the menu
    case platform::VK_F3:
        if (HelpViewers* viewers = Service<HelpViewers>::Find(); viewers != nullptr && !viewers->IsAnyViewerOpen())
        {
            if (IsKeyDown(platform::VK_CONTROL))
                viewers->ShowShortObservationList();
            else if (IsKeyDown(platform::VK_SHIFT))
                viewers->ShowObservationViewer();
            else
                viewers->ShowVariableViewer();
        }
        return false;
    case platform::VK_TAB:
    case platform::VK_UP:
        return MoveInScaleList(-1);
    case platform::VK_DOWN:
        return MoveInScaleList(1);
    default:
        return false;
    }
}

} // namespace quorin
