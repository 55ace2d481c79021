/*
 * Asks where a study's answers come from (the online service, another survey server or a file),
 * turns the choice into one address and has the study's document import from it. Opening fills the
 * controls from the settings and the study, then ApplySource shows those of the selected source,
 * as it does again when the source or account choice changes. OK stores the entries in the
 * settings, or the file in the study's recent list, before the import starts. The chosen source
 * itself is remembered for later dialogs of the same run.
 */
#include "dialogs/study/DownloadDialog.h"

#include "core/text/StdString.h"
#include "core/text/Variant.h"
#include "dialogs/study/requests/RequestEditor.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/Static.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "shell/settings/Setup.h"
#include "study/document/Document.h"
#include "study/Study.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/window/ControlFunctions.h"
#include "web/study/QueryContext.h"
#include "web/study/ParameterReaders.h"
#include "web/study/QueryLinks.h"
#include "web/study/QueryTable.h"
#include "html/UrlCoding.h"
#include "html/UrlText.h"

namespace {

enum DownloadControl
{
    DownloadSources = 3,
    DownloadStudyLabel = 4,
    DownloadStudyName = 5,
    DownloadTestAccount = 6,
    DownloadOwnAccount = 7,
    DownloadLoginLabel = 8,
    DownloadLogin = 9,
    DownloadPasswordLabel = 10,
    DownloadPassword = 11,
    DownloadHostLabel = 12,
    DownloadHost = 13,
    DownloadPortLabel = 14,
    DownloadPort = 15,
    DownloadAccountLabel = 16,
    DownloadAccount = 17,
    DownloadServerPasswordLabel = 18,
    DownloadServerPassword = 19,
    DownloadFileLabel = 20,
    DownloadFile = 21,
    DownloadBrowse = 22,
    DownloadNote = 23,
    DownloadPreviousLabel = 24,
    DownloadPrevious = 25,
};

String DownloadWebSafe(const String& text) { return String(MakeUrlName(text)); }

} // namespace

// Returns a reference to one value shared by all dialogs of the run, so the constructor and OnOK
// can write through it.
int& DownloadDialog::RememberedSource()
{
    static int source = SourceOnline;
    return source;
}

DownloadDialog::DownloadDialog(Setup& setup, Study& study, bool replaceAllowed)
    : Dialog("IDD_STUDY_DOWNLOAD"), setup(setup), study(study), replaceAllowed(replaceAllowed)
{
    int& source = RememberedSource();
    // The setting only tells the two servers apart, so a file chosen earlier in the run takes
    // precedence; otherwise the flag decides.
    if (source != SourceFile)
        source = setup.GetFlagSetting("Publication", "Destination") ? SourceServer : SourceOnline;
    MapControl(DownloadSources, platform::LBN_SELCHANGE, [this] { ApplySource(); });
    MapCommand(DownloadTestAccount, [this] { ApplySource(); });
    MapCommand(DownloadOwnAccount, [this] { ApplySource(); });
    MapCommand(DownloadBrowse, [this] { ChooseFile(); });
}

bool DownloadDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    Strings sources;
    // List positions are used directly as source values, so this order must match the Source
    // constants.
    for (const char* text : {"QuorinOnline", "Autre serveur d'enquêtes", "Un fichier de réponses"})
        sources.Add(Literal(text).GetText());
    const platform::HWND list = GetItem(DownloadSources).GetHandle();
    FillListBox(list, sources);
    // A control does not own the font it is sent, so the font is kept in a member while the list
    // uses it.
    sourcesFont = platform::CreateBoldFont(platform::controls::ControlFont(list));
    (void)platform::SendMessage(list, platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(sourcesFont.get()), 1);
    SetListSelection(DownloadSources, RememberedSource());
    FillComboBox(GetItem(DownloadFile).GetHandle(), study.urls);
    Strings previous;
    previous.Add(Literal("Compléter").GetText());
    previous.Add(Literal("Remplacer").GetText());
    FillComboBox(GetItem(DownloadPrevious).GetHandle(), previous);

    SetItemText(DownloadStudyName, study.GetOnlineName());
    const OnlineAccount& account = setup.onlineAccount;
    CheckRadio(DownloadTestAccount, DownloadOwnAccount, account.flag ? DownloadTestAccount : DownloadOwnAccount);
    SetItemText(DownloadLogin, account.login);
    SetItemText(DownloadPassword, account.password);
    SetItemText(DownloadHost, setup.GetSetting("Serveur", "Hôte"));
    const String port = setup.GetSetting("Serveur", "Port");
    SetItemText(DownloadPort, port.IsEmpty() ? String("80") : port);
    SetItemText(DownloadAccount, setup.GetSetting("Publication", "Utilisateur"));
    SetItemText(DownloadServerPassword, setup.GetSetting("Publication", "MotDePasse"));

    // KeepFile puts the latest file first, so entry 0 is the last one used; -1 selects nothing
    // when the list is empty.
    SetComboSelection(DownloadFile, study.urls.GetCount() > 0 ? 0 : -1);
    SetComboSelection(DownloadPrevious, 0);
    EnableItem(DownloadPreviousLabel, replaceAllowed);
    EnableItem(DownloadPrevious, replaceAllowed);
    // Comes last because it reads the list selection and the account buttons set above, and
    // selecting an entry by code sends no LBN_SELCHANGE.
    ApplySource();
    return true;
}

int DownloadDialog::GetSource() const
{
    const int selected = GetListSelection(DownloadSources);
    // No selection gives a negative index, which falls back to the online service.
    return selected >= SourceOnline && selected <= SourceFile ? selected : SourceOnline;
}

// The login fields need both the online source and the user's own account, since the test account
// takes its login from the settings.
void DownloadDialog::ApplySource()
{
    const int source = GetSource();
    const bool server = source == SourceOnline || source == SourceServer;
    const bool online = source == SourceOnline;
    const bool own = IsItemChecked(DownloadOwnAccount);
    ShowItem(DownloadStudyLabel, server);
    ShowItem(DownloadStudyName, server);
    ShowItem(DownloadTestAccount, online);
    ShowItem(DownloadOwnAccount, online);
    for (int id : {DownloadLoginLabel, DownloadLogin, DownloadPasswordLabel, DownloadPassword})
        ShowItem(id, online && own);
    for (int id : {DownloadHostLabel, DownloadHost, DownloadPortLabel, DownloadPort, DownloadAccountLabel,
                   DownloadAccount, DownloadServerPasswordLabel, DownloadServerPassword})
        ShowItem(id, source == SourceServer);
    for (int id : {DownloadFileLabel, DownloadFile, DownloadBrowse, DownloadNote})
        ShowItem(id, source == SourceFile);
}

void DownloadDialog::ChooseFile()
{
    // Without an installed chooser the button does nothing.
    FileChooser* chooser = Service<FileChooser>::Find();
    if (chooser == nullptr)
        return;
    FileQuestion question;
    question.title = Literal("Importer");
    question.filter = Literal("Fichiers texte (*.txt)|*.txt|Enquêtes Quorin (*.que)|*.que|Tous fichiers (*.*)|*.*||");
    question.fileMustExist = true;
    File chosen;
    if (chooser->Choose(question, &chosen))
        SetItemText(DownloadFile, chosen);
}

// Moves a file to the front of the recent list. The path must not refer to an entry of that list,
// because it is read again after matching entries have been deleted.
void DownloadDialog::KeepFile(const String& path)
{
    // Case and accents are ignored: "Réponses.TXT" replaces an older "reponses.txt", and the
    // newest spelling stays.
    const String key = path.ToLowerNoAccents();
    // Goes backwards so that a removal does not shift the entries still to be checked.
    for (int i = study.urls.GetCount() - 1; i >= 0; i--)
        if (study.urls.GetAt(i).ToLowerNoAccents() == key)
            study.urls.RemoveAndDelete(i);
    study.urls.InsertCopy(0, path);
    while (study.urls.GetCount() > KeptFiles)
        study.urls.RemoveAndDelete(study.urls.GetCount() - 1);
}

bool DownloadDialog::UsesXmlForm() const
{
    // Decides the extension requested from the server: ".qvnx" when true, ".hyp" otherwise.
    return study.path.GetExtension().ToLowerNoAccents() == "qvnx" || setup.GetFlagSetting("MiseAuPoint", "FormatXML");
}

String DownloadDialog::MakeServerBase(const String& host, int port)
{
    String base = host;
    base.Trim();
    // Tested before a scheme is added, so a host typed without one counts as plain http, and port
    // 443 is then written out.
    const bool secure = base.ToLowerNoAccents().FindText("https://") == 0;
    if (base.FindText("://") < 0)
        base = "http://" + base;
    // Only a port that differs from the scheme's default is added: "serveur" with 8080 ends in
    // ":8080", with 80 it gets no suffix. Zero or a negative port adds nothing.
    if (port > 0 && port != (secure ? 443 : 80))
        base += ":" + Variant(port).ToString();
    return base;
}

String DownloadDialog::MakeServerAddress(const String& base, const String& login, const String& password,
                                         const String& onlineName, bool xml, const String& studyId,
                                         const String& language)
{
    QueryContext context;
    context.lang = ToStdString(language);
    LinkSettings settings;
    // The settings keep a pointer to the local context, which must therefore live until the link
    // is finished.
    settings.context = &context;
    QueryLink link;
    StartQueryLink(settings, QueryDownload, AnswerHtml, LayoutDefault, true, link);
    std::string query = link.Finish();
    // Encoded so that a "&" or "=" inside a value does not split the query.
    query += "&usr=" + UrlEncode(login.GetText());
    query += "&pwd=" + UrlEncode(password.GetText());
    query += "&id=" + UrlEncode(studyId.GetText());
    String address = base;
    // The study name serves as both folder and file: login "compte" and study "etude" give
    // "/compte/etude/etude.hyp".
    address += "/" + login + "/" + onlineName + "/" + onlineName + (xml ? ".qvnx" : ".hyp");
    return address + "?" + FromStdString(query);
}

void DownloadDialog::OnOK()
{
    const int source = GetSource();
    // Remembered before the checks below, so the next dialog opens on this source even if this one
    // is then cancelled.
    RememberedSource() = source;
    String address;
    if (source == SourceFile)
    {
        address = GetItemText(DownloadFile);
        address.Trim();
        // Returning without Dialog::OnOK keeps the dialog open.
        if (address.IsEmpty())
            return;
        KeepFile(address);
    }
    else
    {
        setup.SetSetting("Publication", "Destination", source == SourceServer ? "1" : "0");
        const String onlineName = DownloadWebSafe(GetItemText(DownloadStudyName));
        String base;
        String login;
        String password;
        if (source == SourceOnline)
        {
            // A reference, so the changes go straight into the program's settings object. Choosing
            // the test account changes only the flag and leaves the user's own login and password
            // stored.
            OnlineAccount& account = setup.onlineAccount;
            account.flag = IsItemChecked(DownloadTestAccount);
            if (account.flag)
            {
                login = setup.GetSetting("Fichiers", "CompteTest");
                password = setup.GetSetting("Fichiers", "MotDePasseTest");
            }
            else
            {
                // The converted login is what gets stored, so the next dialog shows that form.
                login = DownloadWebSafe(GetItemText(DownloadLogin));
                password = GetItemText(DownloadPassword);
                account.login = login;
                account.password = password;
            }
            base = setup.GetSetting("Fichiers", "QuorinOnline");
        }
        else
        {
            const String host = GetItemText(DownloadHost);
            const int port = Variant(GetItemText(DownloadPort)).ToInt();
            login = GetItemText(DownloadAccount);
            password = GetItemText(DownloadServerPassword);
            setup.SetSetting("Serveur", "Hôte", host);
            setup.SetSetting("Serveur", "Port", Variant(port).ToString());
            setup.SetSetting("Publication", "Utilisateur", login);
            setup.SetSetting("Publication", "MotDePasse", password);
            base = MakeServerBase(host, port);
        }
        // The entries have already been stored, so they survive this refusal and a later cancel.
        if (login.IsEmpty() || password.IsEmpty())
        {
            ShowError(Literal("Nom et/ou mot de passe incorrects !"));
            return;
        }
        address = MakeServerAddress(base, login, password, onlineName, UsesXmlForm(), study.id,
                                    RequestEditor::DefaultLanguage());
    }
    // Index 1 is "Remplacer"; replaceAllowed is tested again, so replacing never depends on the
    // disabled control alone.
    const bool replace = replaceAllowed && GetComboSelection(DownloadPrevious) == 1;
    // The import is started before the base class closes the dialog.
    Download(address, replace);
    Dialog::OnOK();
}

platform::LRESULT DownloadDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // The note about the entry programs is blue.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {DownloadNote}, 0xFF0000))
            return brush;
    return Dialog::WindowProc(message, wParam, lParam);
}

void DownloadDialog::Download(const String& address, bool replace)
{
    // A study that is not a Document imports nothing.
    if (auto* document = dynamic_cast<Document*>(&study))
        document->ImportAnswers(address, replace);
}
