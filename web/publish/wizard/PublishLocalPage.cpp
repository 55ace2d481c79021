/*
 * Asks where the local copy goes, under which page name and, for forms, how the script is reached.
 * The folder, the page name and the script's path live in the Publisher, while the script's
 * address and host kind are program settings; the page reads both when it opens and writes them on
 * Next. Choosing another host rewrites the address in its box at once through RewriteScriptURL.
 */
#include "web/publish/wizard/PublishLocalPage.h"

#include "core/Service.h"
#include "shell/settings/Setup.h"
#include "ui/sys/FileQuestions.h"
#include "ui/window/ControlFunctions.h"
#include "web/publish/Publisher.h"

// Cuts a known script name off the end, then adds the host's own: "/cgi-bin/Omvex.exe" for host 1
// becomes "/cgi-bin/" and then "/cgi-bin/omvex". An address without a script name is taken as a
// folder.
String RewriteScriptURL(const String& url, int hostKind)
{
    String text = url;
    for (const char* name : {"Omvex.exe", "omvex"})
    {
        const int length = String(name).GetLength();
        if (text.GetLength() >= length && text.Right(length) == name)
        {
            text = text.Left(text.GetLength() - length);
            break;
        }
    }
    const int n = text.GetLength();
    if (n == 0 || (text[n - 1] != '/' && text[n - 1] != '\\'))
        text += "/";
    // A lone slash stands for no folder at all, so an empty address gives just the script's name.
    if (text == "/")
        text.Clear();
    return text + (hostKind == 0 ? "Omvex.exe" : "omvex");
}

PublishLocalPage::PublishLocalPage(PublishWizard& wizard) : PublishPage("IDD_PUBLISH_LOCAL", wizard)
{
    MapCommand(BrowseButton, [this] { OnBrowse(); });
    MapControl(ScriptHostCombo, platform::CBN_SELCHANGE, [this] { OnScriptHost(); });
}

bool PublishLocalPage::OnInitDialog()
{
    const bool result = PublishPage::OnInitDialog();
    Publisher& publisher = GetPublisher();
    SetItemText(CopyToEdit, publisher.copyTo);
    SetItemText(PageNameEdit, publisher.pageName);
    SetItemText(ScriptUrlEdit, GetSetup().GetSetting("Publication", "Omvex"));
    Strings hosts;
    hosts.Add(Literal("Script pour Windows").GetText());
    hosts.Add(Literal("Script pour Linux").GetText());
    hosts.Add(Literal("Script pour Unix").GetText());
    FillComboBox(GetItem(ScriptHostCombo).GetHandle(), hosts);
    SetComboSelection(ScriptHostCombo, GetSetup().GetIntSetting("Publication", "CibleScript"));
    SetItemText(ScriptPathEdit, publisher.scriptPath);
    // Items 12 and 13, which Control does not name, are shown and hidden along with the script's
    // boxes.
    for (int id : {12, int(ScriptUrlEdit), int(ScriptHostCombo), 13, int(ScriptPathEdit)})
        ShowItem(id, publisher.forms);
    return result;
}

void PublishLocalPage::OnBrowse()
{
    FileChooser* chooser = Service<FileChooser>::Find(); // none on a run without a desktop: nothing to ask
    if (!chooser)
        return;
    FileQuestion question;
    question.save = true;
    question.title = "Enregistrer localement";
    question.filter = "Tous fichiers (*.*)|*.*||";
    question.initialFolder = File(GetItemText(CopyToEdit));
    question.proposedName = File(GetItemText(PageNameEdit) + ".htm");
    File chosen;
    if (!chooser->Choose(question, &chosen))
        return;
    // The extension added to the proposed name is taken off again: "page" is offered as "page.htm"
    // and comes back as "page".
    SetItemText(CopyToEdit, chosen.GetDirectory());
    SetItemText(PageNameEdit, chosen.GetNameWithoutExtension());
}

void PublishLocalPage::OnScriptHost()
{
    SetItemText(ScriptUrlEdit, RewriteScriptURL(GetItemText(ScriptUrlEdit), GetComboSelection(ScriptHostCombo)));
}

int PublishLocalPage::OnWizardNext()
{
    Publisher& publisher = GetPublisher();
    publisher.copyTo = File(GetItemText(CopyToEdit));
    publisher.pageName = GetItemText(PageNameEdit);
    publisher.scriptPath = GetItemText(ScriptPathEdit);
    // Without forms the script's boxes are hidden, and both settings keep their values.
    if (publisher.forms)
    {
        GetSetup().SetSetting("Publication", "Omvex", GetItemText(ScriptUrlEdit));
        const int host = GetComboSelection(ScriptHostCombo);
        // Anything but entries 1 and 2, no selection included, is stored as 0.
        GetSetup().SetSetting("Publication", "CibleScript", String(host == 1 ? "1" : host == 2 ? "2" : "0"));
    }
    return 0;
}
