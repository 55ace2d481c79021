/*
 * Decides whether a query may go on: by account login, by the code of an access level, by the
 * study's list of forbidden queries and by a once-only reference. The checks return true to let it
 * pass; a refused study check leaves in answer the page to send, or "*" after a redirect, while
 * CheckLogin hands back a message. They read the calling thread's request, context and study,
 * which must be set first. CheckLogin and CheckAccessLevel ask the shared throttle before they
 * compare a password or code, and report failures to it.
 */
#include "web/study/Server.h"

#include "platform/sys/PasswordHash.h"
#include "html/HTMLOutputStream.h"
#include "web/http/HTTPRequest.h"
#include "web/http/ServerClock.h"
#include "web/study/PageWrapper.h"
#include "web/study/ParameterReaders.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/StudyText.h"

namespace
{

// The literal is split before the last "e" because a hex escape takes every hex digit that
// follows: unsplit, that letter would become part of the escape.
constexpr char NotAllowed[] = "Requ\xEAte non autoris\xE9" "e";

// 0 when the level's mask bit is clear (closed), 1 when it is open without a code, 2 when a code
// is needed. The level indexes codes unchecked, so callers must keep it within 0 to 3.
int LevelState(const StudyAccess& access, int level)
{
    if ((access.mask & (1 << level)) == 0)
        return 0;
    return access.codes[level].empty() ? 1 : 2;
}

// A study keeps its codes as salted hashes; a code given in clear (a study
// that has not been saved since) is compared in constant time all the same.
bool CodeMatches(const std::string& stored, const std::string& typed)
{
    if (platform::IsPasswordHash(stored))
        return platform::VerifyPassword(stored, typed);
    return platform::ConstantTimeEquals(typed, stored);
}

} // namespace

bool Server::BindAccountsLibrary() { return accounts.Bind(); }

bool Server::CheckAccount(const std::string& path, const std::string& user, const std::string& password,
                          const std::string& lang, const std::string& id, const std::string& mail, int nq,
                          std::string& answer)
{
    if (!BindAccountsLibrary())
        return HTTPServer::CheckAccount(path, user, password, lang, id, mail, nq, answer);
    return accounts.CheckAccount(path, user, password, lang, id, mail, nq, answer);
}

// Does nothing when the thread has no current request, since there is then no client address to
// count against.
void Server::RecordFailure(const std::string& account)
{
    if (request != nullptr)
        Throttle().RecordFailure(request->clientAddress, account, Clock().Milliseconds());
}

bool Server::ClientIsBlocked(const std::string& account)
{
    return request != nullptr && Throttle().IsBlocked(request->clientAddress, account, Clock().Milliseconds());
}

// Tries the administrator, then the accounts library, and the server's own accounts only when no
// library binds. A blocked client is turned away with an empty message, before its password is
// looked at and without counting another failure.
bool Server::CheckLogin(std::string& message)
{
    message.clear();
    const std::string user = request->GetParameterText("usr");
    if (ClientIsBlocked(user))
        return false;
    const std::string password = request->GetParameterText("pwd");
    if (user == "admin" && !adminPassword.empty() && platform::VerifyPassword(adminPassword, password))
        return true;
    bool accepted = false;
    if (BindAccountsLibrary())
        accepted = accounts.CheckAccount(request->path, user, password, GetQueryLanguage(context.lang, LoadedLanguage()),
                                         study != nullptr ? study->GetOnlineId() : std::string(), std::string(),
                                         study != nullptr ? study->GetQuestionCount() : 0, message);
    else if (study != nullptr)
    {
        // The server's own accounts: only for a study below the account's folder.
        std::string root = studiesFolder;
        // Trailing slashes go so that the separator is tested once below; a root made only of
        // slashes ends up empty and matches no study.
        while (!root.empty() && root.back() == '/')
            root.pop_back();
        const std::string file = study->GetFile();
        // The slash test keeps sibling folders out: with root "/data/st", "/data/st/a/x" is below
        // it but "/data/st2/x" is not. The size test comes first, so that file[root.size()]
        // exists.
        const bool below = !root.empty() && file.size() > root.size() + 1 && file.compare(0, root.size(), root) == 0
                           && file[root.size()] == '/';
        // The path handed over keeps its leading slash: "/a/x" in that example.
        accepted = below && HTTPServer::CheckAccount(file.substr(root.size()), user, password, context.lang, {}, {},
                                                     0, message);
    }
    if (!accepted)
        RecordFailure(user);
    return accepted;
}

std::string Server::DecryptQuery(const std::string& text) { return accounts.Decrypt(text); }

std::string Server::EncryptQuery(const std::string& text) { return accounts.Encrypt(text); }

// A level outside 0 to 3 is not restricted. Otherwise the decision is 0 to refuse, 1 to let in, 2
// to ask for the code. With codeRequired only a matching code lets in, even where the level is
// open without one.
bool Server::CheckAccessLevel(int level, const std::string& sheetValue, std::string& answer, bool codeRequired)
{
    if (level < 0 || level > 3)
        return true;
    const StudyAccess access = study->GetAccess();
    const int state = LevelState(access, level);
    // A blocked client's codes are not compared at all.
    const bool matches = !ClientIsBlocked() && state == 2 && !context.login.empty()
                         && CodeMatches(access.codes[level], context.login);
    int decision = 2;
    if (codeRequired)
        decision = matches ? 1 : 2;
    else
        decision = state == 0 ? 0 : state == 1 ? 1 : matches ? 1 : 2;
    if (decision == 1)
        return true;
    if (decision == 2)
    {
        // Only a code that was actually sent counts as a failure; the first showing of the form,
        // with no login yet, does not.
        if (!context.login.empty())
            RecordFailure();
        answer = CodeForm(sheetValue);
        return false;
    }
    const std::string& link = access.refusalLinks[level];
    // The study's own link for the level takes precedence; without one the status tells the level,
    // from 4511 for level 0 to 4514 for level 3.
    if (!link.empty())
    {
        request->Redirect(ExpandRequestFields(link));
        answer = "*";
    }
    else
        answer = WriteMessagePage(NotAllowed, 4511 + level);
    return false;
}

std::string Server::CodeForm(const std::string& sheetValue)
{
    const std::optional<StudySheet> sheet = study->FindQuerySheet(sheetValue);
    if (sheet)
        LoadSheetTemplate(*sheet);
    const bool wrongCode = !context.login.empty();
    const std::string action = StudyURL(study->GetFile());
    // The request's other parameters travel through the form, so that sending the code repeats the
    // same query; login is singled out because the form has its own field for it.
    const std::string hidden = WriteHiddenParameters(Links(), *request, {{"login", nullptr}});
    const std::string ownForm = study->WriteIdentificationForm(0, std::string(), "login");
    const std::string body = WriteHtml([&](HTMLOutputStream& html) {
        if (wrongCode)
        {
            html.WriteText("Code incorrect !");
            html.WriteTag("br/", true);
        }
        html.WriteTagWithAttributes("form", FromStdString("method=\"post\" name=\"quorin\" action=\"" + action + "\""), true);
        html.WriteRaw(FromStdString(hidden));
        // The built-in field and button are written only when the study supplies no identification
        // form.
        if (!ownForm.empty())
            html.WriteRaw(FromStdString(ownForm));
        else
        {
            html.WriteText("Code :");
            html.WriteTag("br/", true);
            html.WriteTextInput("login", String(), 0, 0, false, String());
            html.WriteTag("p", true);
            html.WriteSubmit(String(), "Valider", String(), "class=\"button_navigation\"");
        }
        html.WriteTag("/form", true);
    });
    // Points into the local optional, so it is valid only until this method returns.
    const StudySheet* found = sheet ? &*sheet : nullptr;
    return WrapPage(found, body, answerForm, std::string(), StyleSheetLinks(found, context.css));
}

// The forbidden list is separated by semicolons and compared entry by entry, whole and
// case-sensitive: "a;bc" forbids "a" and "bc" but not "b". An empty name or an empty list refuses
// nothing.
bool Server::CheckQueryAllowed(const std::string& name, std::string& answer)
{
    const std::string forbidden = study->GetAccess().forbidden;
    std::size_t start = 0;
    while (start <= forbidden.size() && !forbidden.empty())
    {
        std::size_t end = forbidden.find(';', start);
        if (end == std::string::npos)
            end = forbidden.size();
        if (!name.empty() && forbidden.compare(start, end - start, name) == 0)
        {
            answer = WriteMessagePage(NotAllowed, 451);
            return false;
        }
        // After the last entry end is the list's size, so start passes it and the loop ends.
        start = end + 1;
    }
    return true;
}

// An invalid reference answers 451 before any lookup of used ones; one already used answers 452,
// so the two cases stay distinct.
bool Server::CheckOnceOnly(ServedStudy& onStudy, const std::string& reference, std::string& answer)
{
    if (!onStudy.IsValidReference(reference))
    {
        answer = WriteMessagePage(NotAllowed, 451);
        return false;
    }
    if (onStudy.IsReferenceUsed(reference))
    {
        answer = WriteMessagePage("Requ\xEAte d\xE9j\xE0 trait\xE9" "e !", 452);
        return false;
    }
    return true;
}

// The login is checked before the level, so a bad level gets its empty answer only once the
// account is accepted.
std::string Server::SetAccess(int level)
{
    std::string message;
    if (!CheckLogin(message))
        return WriteMessagePage(message, 453);
    if (level < 0 || level > 3)
        return {};
    // Same numbering as LevelState: no login parameter closes the level, an empty one opens it
    // without a code, a filled one sets the code. The first login parameter found decides.
    int state = 0;
    const ParameterList& parameters = request->Parameters();
    for (std::size_t i = 0; i < parameters.Count() && state == 0; ++i)
        if (EqualFolded(parameters.NameAt(i), "login"))
            state = parameters.ValueAt(i).empty() ? 1 : 2;
    study->SetAccess(level, state, state == 2 ? context.login : std::string());
    if (!study->Save())
        return WriteMessagePage("L'\xE9tude n'a pas pu \xEAtre enregistr\xE9" "e", 500);
    return WriteMessagePage("L'acc\xE8s \xE0 l'enqu\xEAte \"" + study->GetName() + "\" a \xE9t\xE9 modifi\xE9", 200);
}
