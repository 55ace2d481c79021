/*
 * Builds the study server's auxiliary pages: a message, a study's home page, a language list and a
 * key form, and answers requests carrying linkok. Each method returns the text to send, or
 * redirects the request and returns "*" in its place. Markup is written in WriteHtml callbacks;
 * the language list and the full key form then go through WrapPage, while the message and home
 * pages write their own frame. The home, language and key pages use the current study without
 * testing it, so one must be open before they are called.
 */
#include "web/study/Server.h"

#include "core/Service.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlCharset.h"
#include "web/http/HTTPRequest.h"
#include "web/http/ServerClock.h"
#include "web/study/PageWrapper.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/StudyText.h"

#include <ctime>
#include <filesystem>

namespace
{

// Indexed by tm_wday, which counts from Sunday as 0, so "dimanche" has to stay first.
constexpr const char* DayNames[] = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
// Indexed by tm_mon, 0 to 11. The accents are single-byte escapes, and the last name is split in
// two literals because a hex escape takes in all hex digits that follow: the "c" and "e" of
// "cembre" would otherwise join it.
constexpr const char* MonthNames[] = {"janvier", "f\xE9vrier", "mars",    "avril",   "mai",      "juin",
                                      "juillet", "ao\xFBt",    "septembre", "octobre", "novembre", "d\xE9" "cembre"};

// Gives the date in French and in the machine's local time zone. For Tuesday 5 March 2024, tm_wday
// 2, tm_mon 2 and tm_year 124 give "mardi 5 mars 2024".
std::string TodayText(std::int64_t unixSeconds)
{
    const std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // The reentrant form fills the caller's own structure, so threads writing pages at once do not
    // overwrite each other's date.
    localtime_r(&seconds, &local);
    return std::string(DayNames[local.tm_wday]) + " " + std::to_string(local.tm_mday) + " "
           + MonthNames[local.tm_mon] + " " + std::to_string(local.tm_year + 1900);
}

} // namespace

std::string Server::WriteMessagePage(const std::string& message, int newStatus)
{
    // The status is kept in the server object beside the returned text, so a caller passes both
    // together, as WriteKeyForm does with 457.
    status = newStatus;
    const std::string head = ToStdString(GetHtmlCharsetMetaTag()) + "<meta http-equiv=\"expires\" content=\"0\"/>\r\n"
                             "<meta http-equiv=\"pragma\" content=\"no-cache\"/>\r\n"
                             "<meta http-equiv=\"Cache-Control\" content=\"no-cache, no-store, must-revalidate\"/>\r\n"
                             + StyleSheetLinks(nullptr, context.css);
    return WriteHtml([&](HTMLOutputStream& html) {
        html.BeginPage(FromStdString(GetServerURL()), FromStdString(head), String(), String());
        html.WriteHeading(2, FromStdString(message), 0);
        html.EndPage(true);
    });
}

std::string Server::WriteHomePage(bool asp, const std::string& password)
{
    const std::string studyFolder = FolderOf(study->GetFile());
    // FolderOf is applied twice: once to the study's file for the study folder, then to that
    // folder for what StemOf turns into the account.
    const std::string account = StemOf(FolderOf(studyFolder));
    // Without an accounts address the asp case falls through to the local page below.
    if (asp && !accountsURL.empty())
    {
        std::string address = accountsURL;
        // The result of EncryptQuery is appended directly to the address, so the "?" must already
        // be there; an address that has one is left as it is.
        if (address.find('?') == std::string::npos)
            address += "?";
        std::string queryText = "login=" + account + "&survey=" + LeafOf(studyFolder);
        if (!password.empty())
            queryText += "&pwd=" + password;
        request->Redirect(address + EncryptQuery(queryText));
        return "*";
    }
    const std::string head = ToStdString(GetHtmlCharsetMetaTag()) + StyleSheetLinks(nullptr, context.css)
                             + "<script language=\"javaScript\" src=\"/button.js\"></script>\r\n";
    return WriteHtml([&](HTMLOutputStream& html) {
        html.BeginPage(FromStdString(study->GetTitle()), FromStdString(head), String(), String());
        html.WriteHeading(2, FromStdString("Etude \"" + study->GetName() + "\""), 0);
        html.WriteText(FromStdString(TodayText(Clock().UnixSeconds())));
        html.WriteRaw("\r\n");
        html.WriteTag("br/", true);
        html.WriteText(FromStdString("Serveur d'enqu\xEAtes \"" + GetServerURL() + "\" (" + account + "/"
                              + LeafOf(studyFolder) + ")"));
        html.WriteTag("br/", true);
        html.WriteTag("br/", true);
        html.WriteText(FromStdString(std::to_string(study->GetQuestionCount()) + " variables"));
        html.WriteTag("br/", true);
        html.WriteText(FromStdString(std::to_string(study->GetRecordCount()) + " observations"));
        html.EndPage(true);
    });
}

std::string Server::WriteLanguageChoice(const std::string& sheetValue, const std::string& title, bool showFlags)
{
    const std::optional<StudySheet> sheet = study->FindQuerySheet(sheetValue);
    if (sheet)
        LoadSheetTemplate(*sheet);
    // Declared at function level so that it is still in force for the WrapPage call at the end:
    // the list and its frame must be written in the same character set.
    const ScopedHtmlCharset charset("UTF-8");
    QueryTranslations* translations = Service<QueryTranslations>::Find();
    const LinkSettings links = Links();
    // Drops the first character of the query. The empty case is tested first because substr(1)
    // throws on an empty string.
    const std::string query = request->Query().empty() ? std::string() : request->Query().substr(1);
    std::string body = WriteHtml([&](HTMLOutputStream& html) {
        html.WriteRaw(FromStdString(EscapeText(title) + "\r\n"));
        html.WriteTag("table", true);
        for (const std::string& code : study->GetLanguages())
        {
            // Without the translation service the bare code is shown; a language whose name comes
            // back empty is left out of the list.
            std::string text = translations != nullptr ? translations->GetLanguageName(code) : code;
            if (text.empty())
                continue;
            html.WriteTag("tr", false);
            html.WriteTagWithAttributes("td", "class=\"culture\"", false);
            // Splits a name such as "EN - English": the separator is found at 2, so the flag file
            // is "EN.gif" and the name shown beside it starts at 2 + 3 = 5, "English". A text
            // without the separator is used whole for both.
            const std::size_t dash = text.find(" - ");
            if (showFlags)
            {
                // A flag is shown when the study's pages or the site's pictures
                // hold it: none is asked for that is not there.
                const std::string flag = (dash == std::string::npos ? text : text.substr(0, dash)) + ".gif";
                // With an error code, exists reports a failed lookup as false instead of throwing,
                // so an unreadable folder only costs the flag.
                std::error_code error;
                const bool safe = SafeLeafName(flag);
                const bool local = safe && std::filesystem::exists(StudyPagesFile(flag), error);
                // The site's pictures are looked up only when the study has no such flag, and only
                // for an address starting with "/", because it is joined to pagesFolder to test
                // the file on disk. Pictures under another kind of address cannot be tested that
                // way and give no flag.
                const bool shipped = safe && !local && !siteImagesURL.empty() && siteImagesURL[0] == '/'
                                     && std::filesystem::exists(pagesFolder + siteImagesURL + flag, error);
                if (local || shipped)
                {
                    html.WriteImage(FromStdString(local ? FileURL(flag) : siteImagesURL + flag), FromStdString(code),
                                    String());
                    html.WriteRaw(" ");
                }
            }
            // Beside its flag a language shows its name alone; without one it
            // keeps its code too ("EN - English").
            if (showFlags && dash != std::string::npos)
                text = text.substr(dash + 3);
            // The link is built from the current query with lang set to this row's code, so the
            // other parameters of the request are carried along.
            const std::string href = StudyURL(study->GetFile()) + ReplaceLinkParameter(links, query, "lang", code);
            html.WriteTagWithAttributes("a", FromStdString("href=\"" + EscapeLink(href) + "\""), false);
            html.WriteRaw(FromStdString(EscapeText(text)));
            html.WriteTag("/a", false);
            html.WriteTag("/td", false);
            html.WriteTag("/tr", true);
        }
        html.WriteTag("/table", true);
    });
    const StudySheet* found = sheet ? &*sheet : nullptr;
    return WrapPage(found, body, answerForm, std::string(), StyleSheetLinks(found, context.css));
}

std::string Server::WriteKeyForm(const StudySheet* sheet, bool bare)
{
    const std::optional<std::string> keyLabel = study->GetKeyQuestionLabel();
    if (!keyLabel)
        return WriteMessagePage("Requ\xEAte impossible, l'enqu\xEAte ne poss\xE8" "de pas de cl\xE9 !", 457);
    if (sheet != nullptr)
        LoadSheetTemplate(*sheet);
    const std::string hidden = WriteHiddenParameters(Links(), *request, {{"key", nullptr}});
    const std::string ownForm = study->WriteIdentificationForm(2, std::string(), "key");
    const std::string action = StudyURL(study->GetFile());
    // A key already present when this form is written counts as a failed try and brings up the
    // error line; a first visit has none.
    const bool wrongKey = !context.key.empty();
    const std::string form = WriteHtml([&](HTMLOutputStream& html) {
        if (wrongKey)
            html.WriteRaw("Cl\xE9 de l'observation incorrecte !\r\n");
        html.WriteTagWithAttributes("form", FromStdString("method=\"post\" name=\"quorin\" action=\"" + action + "\""), true);
        html.WriteRaw(FromStdString(hidden));
        // The study's own identification form takes the place of the default label, password field
        // and button; the enclosing form tag and the hidden parameters are written in both cases.
        if (!ownForm.empty())
            html.WriteRaw(FromStdString(ownForm));
        else
        {
            html.WriteTag("b", false);
            html.WriteText(FromStdString(*keyLabel));
            html.WriteTag("/b", false);
            html.WriteTag("br/", true);
            html.WritePasswordInput("key", String(), 0, 0, String());
            html.WriteTag("p", true);
            html.WriteSubmit(String(), "Valider", String(), "class=\"button_navigation\"");
        }
        html.WriteTag("/form", true);
    });
    // The bare form has no head, style sheets or frame, so the caller must place it inside a page.
    if (bare)
        return form;
    return WrapPage(sheet, form, answerForm, std::string(), StyleSheetLinks(sheet, context.css));
}

std::string Server::AnswerLinkOk()
{
    const std::string linkok = request->GetParameterText("linkok");
    if (linkok.empty())
        return WriteMessagePage("ok", 200);
    request->Redirect(study != nullptr ? ExpandRequestFields(linkok) : linkok);
    return "*";
}
