/*
 * Asks where a data source comes from (a file, the web or ODBC) and writes the answer into a DBase
 * as a source name and a parameter text. The first page leads to the web page or the text format
 * page, or finishes the wizard itself; the web page leads to its sub-pages. Web sources are an
 * address, file or search text plus ".net", with parameters starting with links, explore, search
 * or survey. Choose empties the source on entry and on cancel, so an empty one means nothing was
 * chosen.
 */
#include "dialogs/import/ImportSourceWizard.h"

#include "core/Service.h"
#include "core/text/Variant.h"
#include "dialogs/import/ImportSourcePages.h"
#include "import/ImportDAO.h"
#include "import/ImportNetSurvey.h"
#include "platform/controls/Static.h"
#include "platform/sys/IniFile.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "shell/settings/Setup.h"
#include "survey/files/DBase.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/DialogBases.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The pages' places in the wizard, plus 1, as Back and Next return them.
enum ImportSourcePageNumber
{
    // The numbers follow the order in which Choose adds the pages. A page moved or inserted there
    // must move here too, or Back and Next lead to the wrong one.
    SelectionPageNumber = 1,
    NetPageNumber,
    ExplorePageNumber,
    SearchPageNumber,
    SurveyPageNumber,
    TextPageNumber,
};

constexpr std::size_t MaxRecentImportUrls = 4;
constexpr int MaxSearchTextLength = 256;
constexpr int MaxShortcutUrlLength = 255;
constexpr unsigned ImportSourceBlue = 0xFF0000;

// Label and pattern pairs separated by '|' and ended by "||", as the Windows file dialogs take
// them; the first pair joins the known formats.
constexpr const char* DataFileFilter =
    "Access,dBase,Excel,Paradox,Quorin,Texte|*.mdb;*.dbf;*.xls;*.db;*.que;*.txt|Access (*.mdb)|*.mdb|dBase "
    "(*.dbf)|*.dbf|Excel (*.xls)|*.xls|Paradox (*.db)|*.db|Quorin (*.que)|*.que|Texte (*.txt)|*.txt|Tous fichiers "
    "(*.*)|*.*||";
constexpr const char* HtmlFileFilter = "Fichiers HTML (*.htm;*.html)|*.htm;*.html|Tous fichiers (*.*)|*.*||";
constexpr const char* FavouriteFilter =
    "Fichiers HTML et raccourcis URL (*.htm;*.html;*.url)|*.htm;*.html;*.url|Fichiers HTML (*.htm;*.html)|*.htm;"
    "*.html|Raccourcis URL (*.url)|*.url|Tous fichiers (*.*)|*.*||";

// Returns an empty File when no chooser is registered, the user cancels or the answer is empty, so
// callers need a single test. A folder, when given, sets where the dialog opens and then receives
// the chosen file's directory; a cancel leaves it unchanged.
File AskImportSourceFile(const char* title, const char* filter, File* folder)
{
    FileChooser* chooser = Service<FileChooser>::Find();
    FileQuestion question;
    question.title = Literal(title);
    question.filter = Literal(filter);
    question.fileMustExist = true;
    if (folder && !folder->IsEmpty())
        question.initialFolder = *folder;
    File chosen;
    if (!chooser || !chooser->Choose(question, &chosen) || chosen.IsEmpty())
        return File();
    if (folder)
        *folder = chosen.GetDirectory();
    return chosen;
}

// A delimited text file: not a questionnaire, a database file, ODBC or the web.
bool IsImportTextSource(const DBase& database)
{
    const String source = database.GetSource();
    // ODBC is recognised by the literal name that ImportSelectionPage stores as the source.
    return !source.IsEmpty() && !database.IsQuestionnaireFile() && !database.IsWebSource() && source != "ODBC" &&
           !IsDatabaseFileSource(source);
}

// A page with a row of choices: icon buttons, radio buttons and one
// description each (only the chosen one shown, in blue).
class ImportChoicePage : public PropPage
{
public:
    // Each group of controls has consecutive ids in the same order, so row i is at the first id
    // plus i. kind refers to the caller's variable, which both derived pages take from
    // GetImportSourceChoices: a choice is remembered at once, even if the wizard is then
    // cancelled.
    ImportChoicePage(const char* templateName, int firstIcon, int firstRadio, int firstText, int count, int& kind)
        : PropPage(templateName), firstIcon(firstIcon), firstRadio(firstRadio), firstText(firstText), count(count),
          kind(kind)
    {
        for (int i = 0; i < count; i++)
        {
            MapCommand(firstRadio + i, [this, i] { Choose(i); });
            // An icon chooses and goes on, where a radio button only chooses. Choose must come
            // first, because OnWizardNext reads kind.
            MapCommand(firstIcon + i, [this, i] {
                Choose(i);
                GetSheet()->PressButton(platform::ID_WIZNEXT);
            });
        }
    }

protected:
    bool OnSetActive() override
    {
        // A remembered value outside the rows is brought back to one that exists: with 3 rows, 5
        // becomes 2.
        Choose(std::clamp(kind, 0, count - 1));
        return true;
    }

    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        if (message == platform::WM_CTLCOLORSTATIC)
            if (const platform::LRESULT brush = platform::ColourStaticsText(
                    wParam, lParam, {firstText, firstText + 1, firstText + 2, firstText + 3}, ImportSourceBlue))
                return brush;
        return PropPage::WindowProc(message, wParam, lParam);
    }

    // Sets every radio button and description itself, so that a choice made by an icon or restored
    // on activation shows just like a click on a radio button.
    void Choose(int chosen)
    {
        kind = chosen;
        for (int i = 0; i < count; i++)
        {
            CheckItem(firstRadio + i, i == chosen);
            ShowItem(firstText + i, i == chosen);
        }
    }

    const int firstIcon;
    const int firstRadio;
    const int firstText;
    const int count;
    int& kind;
};

// The choices are 0 for a file, 1 for the web and 2 for ODBC. Icons have ids 3 to 5, radio buttons
// 6 to 8 and descriptions 9 to 11.
class ImportSelectionPage : public ImportChoicePage
{
public:
    ImportSelectionPage(DBase& database, File& folder)
        : ImportChoicePage(platform::MAKEINTRESOURCE(33111), 3, 6, 9, 3, GetImportSourceChoices().sourceKind),
          database(database), folder(folder)
    {
    }

protected:
    bool OnSetActive() override
    {
        ImportChoicePage::OnSetActive();
        GetSheet()->SetWizardButtons(platform::PSWIZB_NEXT);
        return true;
    }

    int OnWizardNext() override
    {
        if (kind == 1)
            return NetPageNumber;
        if (kind == 2)
            database.SetSource(File("ODBC"), String());
        else
        {
            const File chosen = AskImportSourceFile("Ouvrir une base de données", DataFileFilter, &folder);
            // Cancelling the file dialog keeps the user on this page and the source as it was.
            if (chosen.IsEmpty())
                return -1;
            database.SetSource(chosen, String());
            // A delimited text file needs its format first, so it goes on to the text page, which
            // has its own Finish. Other files end the wizard here.
            if (IsImportTextSource(database))
                return TextPageNumber;
        }
        // Next ends the wizard by pressing Finish in code, which this page's OnWizardFinish
        // accepts because the source is already set. The -1 then keeps Next from changing page.
        // The web pages use the same pattern.
        GetSheet()->PressButton(platform::ID_WIZFINISH);
        return -1;
    }

    bool OnWizardFinish() override { return !database.GetSource().IsEmpty(); }

private:
    DBase& database;
    File& folder;
};

// The choices are 0 to explore a site, 1 for the links of an HTML file, 2 for a search and 3 for a
// survey. Icons have ids 3 to 6, radio buttons 7 to 10 and descriptions 11 to 14.
class ImportNetPage : public ImportChoicePage
{
public:
    ImportNetPage(DBase& database, File& folder)
        : ImportChoicePage(platform::MAKEINTRESOURCE(33106), 3, 7, 11, 4, GetImportSourceChoices().webKind),
          database(database), folder(folder)
    {
    }

protected:
    bool OnInitDialog() override
    {
        ImportChoicePage::OnInitDialog();
        // Control 12 is the description of choice 1. Its text is joined from separately translated
        // pieces, so each literal must stay exactly as the translations know it.
        SetItemText(12, InterfaceText("Pour reprendre toutes les pages Web référencées dans un fichier (résultant "
                                      "par exemple d'une session avec un ") +
                            "\"" + InterfaceText("moteur de moteurs") + "\"" + InterfaceText(" comme Copernic)."));
        return true;
    }

    bool OnSetActive() override
    {
        ImportChoicePage::OnSetActive();
        GetSheet()->SetWizardButtons(platform::PSWIZB_BACK | platform::PSWIZB_NEXT);
        return true;
    }

    int OnWizardBack() override { return SelectionPageNumber; }

    int OnWizardNext() override
    {
        switch (kind)
        {
        case 0:
            return ExplorePageNumber;
        case 2:
            return SearchPageNumber;
        case 3:
            return SurveyPageNumber;
        default:
            break;
        }
        // Choice 1 has no page of its own: the file is asked for here and the wizard then
        // finishes. A file "liens.htm" is stored as "liens.htm.net" with the parameters "links".
        const File chosen = AskImportSourceFile("Ouvrir une page HTML", HtmlFileFilter, &folder);
        if (chosen.IsEmpty())
            return -1;
        database.SetSource(File(chosen + ".net"), "links");
        GetSheet()->PressButton(platform::ID_WIZFINISH);
        return -1;
    }

    bool OnWizardFinish() override { return database.IsWebSource(); }

private:
    DBase& database;
    File& folder;
};

// The address box of the recent addresses with its favourites button.
void FillRecentImportUrls(Window& page, int combo)
{
    const Strings recent = GetRecentImportUrls();
    FillComboBox(page.GetItem(combo).GetHandle(), recent);
    page.SetItemText(combo, recent.GetAt(0));
}

void PickFavouriteInto(Window& page, int combo)
{
    // A cancelled choice, or a shortcut without an address, leaves what is already typed in the
    // box.
    const String url = ChooseFavourite();
    if (!url.IsEmpty())
        page.SetItemText(combo, url);
}

String TypedImportUrl(const Window& page, int combo)
{
    String url = page.GetItemText(combo);
    url.Trim();
    return url;
}

// Stands for depth 0. The same literal is shown and compared on reading, so both places must keep
// using it.
constexpr const char* UnlimitedDepth = "(indéfini)";

class ImportNetExplorePage : public PropPage
{
public:
    explicit ImportNetExplorePage(DBase& database) : PropPage(platform::MAKEINTRESOURCE(33107)), database(database)
    {
        MapCommand(4, [this] { PickFavouriteInto(*this, 3); });
    }

protected:
    bool OnSetActive() override
    {
        FillRecentImportUrls(*this, 3);
        Strings depths;
        depths.AddString(Literal(UnlimitedDepth));
        for (int depth = 1; depth <= 10; depth++)
            depths.AddString(Variant(depth).ToString());
        FillComboBox(GetItem(5).GetHandle(), depths);
        const int depth = GetImportSourceChoices().depth;
        SetItemText(5, depth == 0 ? Literal(UnlimitedDepth) : Variant(depth).ToString());
        GetSheet()->SetWizardButtons(platform::PSWIZB_BACK | platform::PSWIZB_NEXT);
        return true;
    }

    int OnWizardBack() override { return NetPageNumber; }

    int OnWizardNext() override
    {
        String typed = GetItemText(5);
        typed.Trim();
        int depth = 0;
        // Numbers beyond the list's 10 are accepted up to 99: 25 stays 25 and 150 becomes 99. A
        // typed 0 becomes 1, since 0 is kept for the unlimited depth.
        if (typed != Literal(UnlimitedDepth))
            depth = std::clamp(Variant(typed).ToInt(), 1, 99);
        // Stored before the address is checked, so the depth is remembered even when an empty
        // address keeps the user here.
        GetImportSourceChoices().depth = depth;
        const String url = TypedImportUrl(*this, 3);
        if (url.IsEmpty())
            return -1;
        AddRecentImportUrl(url);
        // A depth of 3 gives the parameters "explore 3", and the unlimited depth gives "explore
        // 0".
        database.SetSource(File(url + ".net"), "explore " + Variant(depth).ToString());
        GetSheet()->PressButton(platform::ID_WIZFINISH);
        return -1;
    }

    bool OnWizardFinish() override { return database.IsWebSource("explore"); }

private:
    DBase& database;
};

// The search text's fault, or empty; question set when the text holds
// operators the engines do not need.
String CheckImportSearchText(const String& text, int mode, bool& question)
{
    question = false;
    int quotes = 0;
    for (int i = 0; i < text.GetLength(); i++)
        quotes += text[i] == '"' ? 1 : 0;
    // Returns before operators are looked for, so question is still false with this fault.
    if (quotes % 2 != 0)
        return InterfaceText("La formulation des mots clés est invalide (guillemets manquant à la fin).");
    // Collects the text outside quotes, as operators within a quoted phrase are not to be
    // reported. Each quote becomes a space to keep its neighbours apart: chat "noir et blanc"
    // chien leaves only chat and chien, and no question is raised.
    String outside;
    bool inQuotes = false;
    for (int i = 0; i < text.GetLength(); i++)
    {
        if (text[i] == '"')
        {
            inQuotes = !inQuotes;
            outside += ' ';
        }
        else if (!inQuotes)
            outside += text[i];
    }
    // The added spaces let an operator at either end match as a whole word: "OU chat" becomes " ou
    // chat " and contains " ou ", while "route" does not match. The characters &, + and - count
    // anywhere outside quotes.
    const String framed = " " + outside.ToLower() + " ";
    question = framed.FindAnyOf("&+-") >= 0;
    for (const char* word : {" et ", " ou ", " and ", " or "})
        question = question || framed.FindText(word) >= 0;
    // Tested after the count of quotes, so an unclosed quote is reported first in this mode too.
    if (mode == 2 && quotes > 0)
        return InterfaceText("Vous ne pouvez pas utiliser des guillemets avec le mode expression exacte.");
    // A text of 256 characters passes and one of 257 does not; quotes are counted in the length.
    if (text.GetLength() > MaxSearchTextLength)
        return InterfaceText("Chaîne à rechercher trop longue.");
    return String();
}

class ImportNetSearchPage : public PropPage
{
public:
    explicit ImportNetSearchPage(DBase& database) : PropPage(platform::MAKEINTRESOURCE(33108)), database(database) {}

protected:
    bool OnSetActive() override
    {
        const ImportSourceChoices& choices = GetImportSourceChoices();
        for (int mode = 0; mode < 3; mode++)
            CheckItem(4 + mode, mode == choices.searchMode);
        SetItemText(7, Variant(choices.searchLimit).ToString());
        GetSheet()->SetWizardButtons(platform::PSWIZB_BACK | platform::PSWIZB_NEXT);
        return true;
    }

    int OnWizardBack() override { return NetPageNumber; }

    int OnWizardNext() override
    {
        ImportSourceChoices& choices = GetImportSourceChoices();
        // The buttons 4 to 6 stand for modes 0 to 2. If none is checked, the earlier mode stays.
        for (int mode = 0; mode < 3; mode++)
            if (IsItemChecked(4 + mode))
                choices.searchMode = mode;
        choices.searchLimit = std::max(1, Variant(GetItemText(7)).ToInt());
        const String text = GetItemText(3);
        bool question = false;
        const String fault = CheckImportSearchText(text, choices.searchMode, question);
        // The question is asked only of a text without fault, so the user is not asked to confirm
        // a search that would then be refused. Any answer but yes returns to the page with the
        // text as typed.
        if (fault.IsEmpty() && question &&
            AskYesNo(InterfaceText("Il n'est pas nécessaire d'utiliser des opérateurs logiques (ET, OU, &, +, -) "
                                   "puisque le logiciel les gère automatiquement.\n\nVoulez-vous tout de même "
                                   "continuer ?")) != platform::IDYES)
            return -1;
        if (!fault.IsEmpty())
        {
            (void)ShowError(fault);
            return -1;
        }
        // An empty text has no fault for CheckImportSearchText, so it is turned down here, without
        // a message.
        if (text.IsEmpty())
            return -1;
        // Searching for "chat noir" in mode 1 with a limit of 50 stores the source "chat noir.net"
        // and the parameters "search 1 50".
        database.SetSource(File(text + ".net"), "search " + Variant(choices.searchMode).ToString() + " " +
                                                    Variant(choices.searchLimit).ToString());
        GetSheet()->PressButton(platform::ID_WIZFINISH);
        return -1;
    }

    bool OnWizardFinish() override { return database.IsWebSource("search"); }

private:
    DBase& database;
};

class ImportNetSurveyPage : public PropPage
{
public:
    // askAgain: alone, on the survey already chosen, for its password.
    ImportNetSurveyPage(DBase& database, bool askAgain)
        : PropPage(platform::MAKEINTRESOURCE(33109)), database(database), askAgain(askAgain)
    {
        MapCommand(4, [this] { PickFavouriteInto(*this, 3); });
    }

protected:
    bool OnSetActive() override
    {
        // Puts the latest address in the box. When asking again, the address of the survey in the
        // database replaces it below.
        FillRecentImportUrls(*this, 3);
        if (!askAgain)
        {
            GetSheet()->SetWizardButtons(platform::PSWIZB_BACK | platform::PSWIZB_FINISH);
            return true;
        }
        const String source = database.GetSource();
        SetItemText(3, source.Left(source.GetLength() - 4)); // without ".net"
        // Only the user name is put back; the password box, control 6, is not filled.
        SetItemText(5, NetSurveyUser(database.GetParameters()));
        GetSheet()->SetWizardButtons(platform::PSWIZB_FINISH);
        return true;
    }

    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        if (message == platform::WM_CTLCOLORSTATIC)
            if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {7}, ImportSourceBlue))
                return brush;
        return PropPage::WindowProc(message, wParam, lParam);
    }

    int OnWizardBack() override { return NetPageNumber; }

    // The login typed in the address goes to the boxes, never to the
    // recent addresses or the source.
    bool OnWizardFinish() override
    {
        String user = GetItemText(5);
        String password = GetItemText(6);
        String inUser;
        String inPassword;
        // Returns the address with any login cut out, and only this form is used from here on.
        const String url = SplitImportUrlLogin(TypedImportUrl(*this, 3), inUser, inPassword);
        if (url.IsEmpty())
            return false;
        // The boxes win over a login in the address, which is used only when both are empty. A
        // user typed without a password therefore keeps an empty password, even if the address
        // carries one.
        if (user.IsEmpty() && password.IsEmpty())
        {
            user = inUser;
            password = inPassword;
        }
        AddRecentImportUrl(url);
        // The user and password are joined by a single space, which stays when either is empty:
        // without a login the parameters are "survey" followed by two spaces.
        database.SetSource(File(url + ".net"), "survey " + user + " " + password);
        return true;
    }

private:
    DBase& database;
    bool askAgain;
};

} // namespace

ImportSourceChoices& GetImportSourceChoices()
{
    // Created on the first call and kept until the program ends, so the choices carry over from
    // one run of the wizard to the next. Callers write through the reference.
    static ImportSourceChoices choices;
    return choices;
}

std::vector<String> SetupImportWebSettings::GetRecentUrls() const { return setup.urls; }

void SetupImportWebSettings::SetRecentUrls(const std::vector<String>& urls) { setup.urls = urls; }

String SetupImportWebSettings::GetSearchEngine() const { return setup.GetSetting("MiseAuPoint", "MoteurRecherche"); }

Strings GetRecentImportUrls()
{
    Strings recent;
    for (const String& url : Service<ImportWebSettings>::Get().GetRecentUrls())
        recent.AddString(url);
    return recent;
}

void AddRecentImportUrl(const String& url)
{
    ImportWebSettings& settings = Service<ImportWebSettings>::Get();
    // Works on a copy, so the settings change only at SetRecentUrls. The known entry is removed
    // before the address goes to the front, so using one again moves it up instead of listing it
    // twice: with A, B, C, D kept, adding C gives C, A, B, D, and adding E gives E, A, B, C.
    std::vector<String> recent = settings.GetRecentUrls();
    std::erase_if(recent, [&url](const String& known) { return known.Compare(url, true) == 0; });
    recent.insert(recent.begin(), url);
    if (recent.size() > MaxRecentImportUrls)
        recent.resize(MaxRecentImportUrls);
    settings.SetRecentUrls(recent);
}

String SplitImportUrlLogin(const String& url, String& user, String& password)
{
    // Cleared first, so that both are empty when an early return finds no scheme or no login.
    user = String();
    password = String();
    const int scheme = url.FindText("://");
    if (scheme < 0)
        return url;
    const int hostStart = scheme + 3;
    // The login is looked for only up to the first slash after the scheme, so an '@' in the path
    // is not taken for one. Without a slash, the whole rest is searched.
    int hostEnd = url.FindChar('/', hostStart);
    if (hostEnd < 0)
        hostEnd = url.GetLength();
    const String authority = url.Mid(hostStart, hostEnd - hostStart);
    const int at = authority.FindLastChar('@');
    if (at < 0)
        return url;
    const String login = authority.Left(at);
    const int colon = login.FindChar(':');
    // A login without a colon is all user name, and the password stays empty.
    user = colon >= 0 ? login.Left(colon) : login;
    password = colon >= 0 ? login.MidToEnd(colon + 1) : String();
    return url.Left(hostStart) + authority.MidToEnd(at + 1) + url.MidToEnd(hostEnd);
}

String ReadInternetShortcut(const File& file)
{
    // An Internet shortcut is an INI file. A missing entry gives the empty default, which callers
    // see as no choice; a longer address is cut at 255 characters.
    const std::string url = platform::IniFile::ReadString(file.GetText(), "InternetShortcut", "URL", "");
    return String(url.substr(0, MaxShortcutUrlLength).c_str());
}

String ChooseFavourite()
{
    // Without a folder, picking a favourite neither starts from the folder of the data files nor
    // changes it.
    const File chosen = AskImportSourceFile("Ouvrir un site Internet", FavouriteFilter, nullptr);
    if (chosen.IsEmpty())
        return String();
    // A shortcut is opened for the address it holds; any other file, such as an HTML page, is
    // itself the address, by its path.
    return chosen.HasExtension("url") ? ReadInternetShortcut(chosen) : String(chosen);
}

int ImportSourceWizard::RunWizard(PropSheet& wizard) { return static_cast<int>(wizard.DoModal(nullptr)); }

bool ImportSourceWizard::Choose(DBase& database, File& folder)
{
    ImportSelectionPage selection(database, folder);
    ImportNetPage net(database, folder);
    ImportNetExplorePage explore(database);
    ImportNetSearchPage search(database);
    ImportNetSurveyPage survey(database, false);
    std::unique_ptr<PropPage> text = MakeImportTextPage(database, SelectionPageNumber);
    PropSheet wizard(Literal("Associer une base de données").GetText(), 0);
    wizard.SetWizardMode();
    for (PropPage* page : std::vector<PropPage*>{&selection, &net, &explore, &search, &survey, text.get()})
        wizard.AddPage(page);
    // Emptied before the run, so that the first page's finish test and the result below depend
    // only on what this run sets.
    database.SetSource(File(), String());
    const bool finished = RunWizard(wizard) == static_cast<int>(platform::ID_WIZFINISH);
    // A page may have set a source before the user cancelled, for instance on the way to the text
    // format page, so it is emptied again.
    if (!finished)
        database.SetSource(File(), String());
    // Done on either outcome, so a cancel leaves the database with neither a source nor a file.
    database.SetDatabaseFile(File());
    return !database.GetSource().IsEmpty();
}

bool AskNetSurveyLogin(DBase& database)
{
    // Runs the survey page alone on the source already in the database. Unlike in Choose, a cancel
    // leaves that source and its parameters as they were, since only the page's Finish writes
    // them.
    ImportNetSurveyPage page(database, true);
    PropSheet wizard(Literal("Téléchargement d'enquête").GetText(), 0);
    wizard.SetWizardMode();
    wizard.AddPage(&page);
    return static_cast<int>(wizard.DoModal(nullptr)) == static_cast<int>(platform::ID_WIZFINISH);
}
