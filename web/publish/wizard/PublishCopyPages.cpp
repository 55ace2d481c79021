/*
 * Holds the wizard's conditions page for the test account and its closing summary page. The
 * conditions page offers Next once its box is checked. The summary page reads the Publisher and
 * settings that the earlier pages filled, chooses the page to go back to, and runs the publication
 * through the context's callback on Finish.
 */
#include "web/publish/wizard/PublishCopyPages.h"

#include "core/io/FileSystem.h"
#include "core/io/InputStream.h"
#include "shell/settings/Setup.h"
#include "study/Study.h"
#include "html/HTMLInputStream.h"
#include "platform/win/Windows.h"
#include "platform/win/WinConstants.h"
#include "ui/htmlview/HtmlPaths.h"
#include "ui/htmlview/HtmlView.h"
#include "ui/sys/ShellServices.h"
#include "web/publish/Publisher.h"
#include "web/publish/PublishingAccounts.h"

// Gives an empty string when the file cannot be opened. Text pieces end with a line break, and a
// few tags add one more: "<P>Hello</P>" gives an empty line, then "Hello" and its line break, as
// the closing "/P" is not among those tags.
String ReadDocumentText(const File& file)
{
    FileInputStream input;
    if (!input.Open(file))
        return String();
    HTMLInputStream html(input);
    String text;
    String piece;
    while (html.Next())
    {
        String tag, attributes;
        if (html.GetText(piece))
            text += piece + "\r\n";
        else if (html.GetTag(tag, attributes) && (tag == "P" || tag == "BR" || tag == "/H1" || tag == "/H2"))
            text += "\r\n";
    }
    input.Close();
    return text;
}

PublishConditionsPage::PublishConditionsPage(PublishWizard& wizard) : PublishPage("IDD_PUBLISH_CONDITIONS", wizard)
{
    MapCommand(AcceptCheck, [this] { UpdateButtons(); });
}

// Defined here because the header only declares HtmlView, and unique_ptr needs the complete type
// to delete it.
PublishConditionsPage::~PublishConditionsPage() = default;

bool PublishConditionsPage::OnInitDialog()
{
    const bool result = PublishPage::OnInitDialog();
    const String name = GetSetup().GetSetting("Fichiers", "Conditions");
    const File page = GetSetup().FindLanguageFile(name.IsEmpty() ? String("conditions.htm") : name);
    // The plain text is filled in before the viewer is tried, so it is ready as the fallback.
    SetItemText(ConditionsText, ReadDocumentText(page));
    viewer = std::make_unique<HtmlView>();
    // Addresses of the conditions open in the desktop's browser.
    viewer->SetBeforeNavigate([](const std::string& target) {
        if (!IsRemoteHtmlAddress(target))
            return false;
        (void)ShellOpen(String(target.c_str()).FromUTF8());
        return true;
    });
    // Navigate is tried only once the viewer exists. If either step fails the viewer is dropped,
    // so GetViewer gives null, and the text box is made visible in its place.
    if (!viewer->CreateOver(Window::GetHandle(), ConditionsText) || !viewer->Navigate(ToNativePath(page)))
    {
        viewer.reset();
        (void)platform::ShowWindow(GetItem(ConditionsText).GetHandle(), platform::SW_SHOW);
    }
    return result;
}

bool PublishConditionsPage::OnSetActive()
{
    // Acceptance is cleared at each activation, so coming back to this page means accepting again
    // before Next is available.
    CheckItem(AcceptCheck, false);
    UpdateButtons();
    return true;
}

void PublishConditionsPage::UpdateButtons() { SetButtons(true, IsItemChecked(AcceptCheck), false); }

namespace
{

// Kinds 5 and 6 share one name, and a kind outside 1 to 6, such as 0, reads as a plain
// confirmation of the save.
const char* AfterSaveActionName(int kind)
{
    switch (kind)
    {
    case 1: return "Message de remerciement";
    case 2: return "Montrer une page";
    case 3: return "Activer un lien";
    case 4: return "Renvoyer un autre formulaire";
    case 5:
    case 6: return "Exécuter un script";
    default: return "Confirmer l'enregistrement";
    }
}

} // namespace

PublishCopyPage::PublishCopyPage(PublishWizard& wizard) : PublishPage("IDD_PUBLISH_COPY", wizard) {}

String PublishCopyPage::BuildSummary()
{
    Publisher& publisher = GetPublisher();
    String text;
    if (publisher.local)
        text = Literal("Copier vers : ") + String(publisher.copyTo) + "\r\n" + Literal("Nom de la page : ") +
               publisher.pageName + "\r\n";
    else
    {
        // An own server shows the user name from the settings. For the online service, the test
        // account appears under a fixed label instead of its login.
        String account = publisher.IsOwnServer() ? GetSetup().GetSetting("Publication", "Utilisateur")
                         : GetSetup().onlineAccount.flag ? String("Compte de test")
                                                         : GetSetup().onlineAccount.login;
        text = Literal("Serveur de destination : ") + publisher.GetDestinationTitle() + "\r\n" +
               Literal("Nom de l'étude : ") + publisher.studyName + "\r\n" + Literal("Compte : ") + account + "\r\n";
    }
    // The action after saving concerns form pages, so the line is left out for a publication
    // without forms or a context without a study.
    if (publisher.forms && wizard.GetContext().study)
        text += Literal("Action après l'enregistrement : ") +
                Literal(AfterSaveActionName(wizard.GetContext().study->afterSaveType)) + "\r\n";
    return text;
}

bool PublishCopyPage::OnSetActive()
{
    // Rebuilt at each activation, so that changes made after going back show up.
    SetItemText(SummaryText, BuildSummary());
    CheckItem(OpenAccountCheck, GetSetup().GetFlagSetting("Publication", "AccèsCompte"));
    ShowItem(OpenAccountCheck, !GetPublisher().local);
    SetButtons(true, false, true);
    return true;
}

int PublishCopyPage::OnWizardBack()
{
    // Retraces the way here: local publications came from the Local page, own servers and personal
    // accounts from the Server page. Just the test account of the online service passes through
    // the conditions.
    Publisher& publisher = GetPublisher();
    if (publisher.local)
        return wizard.PageCode(PublishPageId::Local);
    if (publisher.IsOwnServer() || !GetSetup().onlineAccount.flag)
        return wizard.PageCode(PublishPageId::Server);
    return wizard.PageCode(PublishPageId::Conditions);
}

bool PublishCopyPage::OnWizardFinish()
{
    // The box is hidden for a local publication, so its state is ignored there and the stored
    // preference is left alone. Otherwise the preference is saved before the run and stays saved
    // even if publishing fails.
    const bool open = !GetPublisher().local && IsItemChecked(OpenAccountCheck);
    if (!GetPublisher().local)
        GetSetup().SetSetting("Publication", "AccèsCompte", open ? "1" : "0");
    const auto& run = wizard.GetContext().runPublication;
    // An empty callback counts as failure, as does a run that returns false.
    return run && run(open);
}
