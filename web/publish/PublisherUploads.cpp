// The uploads of a publication, one file per request, or the copies of a
// local publication.
#include "web/publish/Publisher.h"

#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "shell/dialogs/WaitWindows.h"
#include "shell/settings/Setup.h"
#include "ui/sys/MessageBoxes.h"
#include "web/client/InternetClient.h"
#include "web/client/TlsClient.h"

#include <cstdio>

namespace
{

// The server's own answer comes first, read as UTF-8. With no answer, status 401 is explained as a
// wrong name or password, and other statuses leave the file name alone in the message.
void ShowUploadFailure(const String& name, int status, const String& answer)
{
    String detail;
    if (!answer.IsEmpty())
        detail = answer.FromUTF8();
    else if (status == 401)
        detail = "\n" + Literal("Nom et/ou mot de passe incorrects !");
    (void)ShowError(Literal("Copie de \"%s\" impossible.").Format1(name) + "\n" + detail);
}

// Joins with single slashes whether or not the base ends in one or the sub path starts with one:
// "base/", "img" and "x.gif" give "base/img/x.gif". With an empty sub path the result is
// "base/x.gif".
String JoinUploadPath(const String& base, const String& subPath, const String& name)
{
    String path = base;
    if (path.GetLength() > 0 && path[path.GetLength() - 1] == '/')
        path = path.Left(path.GetLength() - 1);
    if (!subPath.IsEmpty())
        path += subPath[0] == '/' ? subPath : "/" + subPath;
    return path + "/" + name;
}

// A file made for this write only: an existing one is not overwritten.
bool CreatePublishedPage(const File& file, const String& text)
{
    // The "x" makes the open fail when the file exists, which is why SendPages removes the page
    // files beforehand. The "b" keeps line ends as they are in the text.
    std::FILE* out = std::fopen(ToNativePath(file).c_str(), "wbx");
    if (!out)
        return false;
    const bool written = std::fwrite(text.GetText(), 1, static_cast<std::size_t>(text.GetLength()), out) ==
                         static_cast<std::size_t>(text.GetLength());
    // Closing comes first in the test so that the file is closed even after a short write; a
    // failed close counts as failure because buffered bytes may be lost then.
    return std::fclose(out) == 0 && written;
}

} // namespace

bool Publisher::SendFile(const File& file, const URL& target, const String& fieldText, bool postForm, bool tls,
                         int& status, String& answer)
{
    // Cleared first so that a failure message cannot show the text of an earlier request.
    answer.Clear();
    // The form post is chosen before tls is looked at; the flag matters just for the two PUT
    // forms.
    if (postForm)
        return PostHTTP(file, target, fieldText, status, &answer);
    if (tls)
        return PutHTTPS(file, target, fieldText, status, &answer);
    return PutHTTP(file, target, fieldText, status, &answer);
}

bool Publisher::CopyLocally(const File& file, const File& target, WaitCopyDialog* waitDialog)
{
    if (waitDialog)
        waitDialog->SetFileName(Literal("Copie de \"%s\"").Format1(target.GetName()));
    // The target's folder is created along with its parents, so pages with a sub path need no
    // separate step.
    if (File(target.GetDirectory()).CreateDirectories() && file.CopyTo(target))
        return true;
    (void)ShowError(Literal("Copie de \"%s\" impossible.").Format1(target.GetName()) + "\n");
    return false;
}

bool Publisher::UploadFile(const File& file, const String& remoteName, const String& subPath,
                           WaitCopyDialog* waitDialog, const String& where, const String& lang, const String& id,
                           const String& mail, int nq)
{
    // A missing file counts as success: a named one gives a warning, an empty name passes
    // silently. Callers therefore cannot tell from the result that nothing was sent.
    if (!file.Exists())
    {
        if (!String(file).IsEmpty())
            (void)ShowWarning(Literal("Fichier \"%s\" introuvable.").Format1(file));
        return true; // the publication goes on without it
    }
    const String name = remoteName.IsEmpty() ? String(file.GetName()) : remoteName;
    // Uses baseURL, so the destination must be prepared first. In a local publication the joined
    // text is a file path, otherwise an address.
    const String target = JoinUploadPath(baseURL, subPath, name);
    if (local)
        return CopyLocally(file, File(target), waitDialog);
    if (waitDialog)
        waitDialog->SetFileName(Literal("Copie de \"%s\"").Format1(name));
    UploadFields fields;
    fields.user = UploadUser();
    fields.password = UploadPassword();
    fields.where = where;
    // Taken from the name on the server, not from the local file, and left empty for a PUT.
    fields.ext = postForm ? File(name).GetExtension() : String();
    fields.lang = lang;
    fields.id = id;
    fields.mail = mail;
    fields.nq = nq;
    String fieldText;
    // Stays -1 when PutFieldText refuses the fields, as no request has been made; the failure
    // message then has no detail to add.
    int status = -1;
    String answer;
    if (postForm)
        fieldText = PostFieldText(fields);
    else if (!PutFieldText(fields, fieldText))
    {
        ShowUploadFailure(name, status, answer);
        return false;
    }
    const URL url(target);
    const bool tls = url.GetScheme().Equals("https", false);
    if (SendFile(file, url, fieldText, postForm, tls, status, answer))
        return true;
    ShowUploadFailure(name, status, answer);
    return false;
}

// Differs from UploadScriptFile in the "pages" or "scripts" field sent to the server. A local copy
// ignores that field, so both kinds land in the same folder.
bool Publisher::UploadPage(const File& file, WaitCopyDialog* waitDialog)
{
    return UploadFile(file, String(), String(), waitDialog, "pages", String(), String(), String(), 0);
}

bool Publisher::UploadScriptFile(const File& file, WaitCopyDialog* waitDialog)
{
    return UploadFile(file, String(), String(), waitDialog, "scripts", String(), String(), String(), 0);
}

// Goes to the "scripts" area like UploadScriptFile, but may be renamed and carries the study's
// language, id, mail and question count.
bool Publisher::UploadStudyFile(const File& file, const String& remoteName, WaitCopyDialog* waitDialog,
                                const String& lang, const String& id, const String& mail, int nq)
{
    return UploadFile(file, remoteName, String(), waitDialog, "scripts", lang, id, mail, nq);
}

// The file is first copied to the run's temporary folder under the study's name, because the
// upload takes its name from the file: "q1.que" of study "Survey" arrives as "Survey.que". The
// copy is deleted after the upload, sent or not.
bool Publisher::UploadDataCopy(const File& source, const String& extension, bool study, WaitCopyDialog* waitDialog,
                               const String& lang, const String& id, const String& mail, int nq)
{
    // An empty source is a request for an empty file, made below; a named source that does not
    // exist is a missing file.
    if (!String(source).IsEmpty() && !source.Exists())
    {
        (void)ShowWarning(Literal("Fichier \"%s\" introuvable.").Format1(source));
        return true; // as for any missing file, the publication goes on
    }
    const File copy(GetRunTempFolder() + "/" + studyName + extension);
    if (!(String(source).IsEmpty() ? copy.CreateEmpty() : source.CopyTo(copy)))
    {
        (void)ShowError(Literal("Copie de \"%s\" impossible.").Format1(copy.GetName()) + "\n");
        return false;
    }
    // The result is kept so that the temporary copy can be removed before returning it.
    const bool sent = study ? UploadStudyFile(copy, copy.GetName(), waitDialog, lang, id, mail, nq)
                            : UploadScriptFile(copy, waitDialog);
    (void)copy.Delete();
    return sent;
}

bool Publisher::UploadSurveyData(const File& questionnaire, bool hasOpenAnswers, WaitCopyDialog* waitDialog,
                                 const String& lang, const String& id, const String& mail, int nq)
{
    const int host = setup.GetIntSetting("Publication", "CibleScript");
    // Values 1 and 2 are the ones for which UploadServerScript picks the "Linux/" and "Unix/"
    // folders.
    const bool unixCopy = local && (host == 1 || host == 2);
    // Mode 1, for one, sends no answer files; the questionnaire still goes to targets that take
    // it.
    const bool sendsAnswers = answersMode == 0 || answersMode == 2;
    const File base = questionnaire.GetPathWithoutExtension();
    // Such a copy gets no questionnaire: at most an empty text file with the study's name is
    // written.
    if (unixCopy)
        return !sendsAnswers || UploadDataCopy(File(), ".txt", false, waitDialog, lang, id, mail, nq);
    // The questionnaire goes first, and its failure stops the answers from being sent.
    if (!UploadDataCopy(File(base + ".que"), ".que", true, waitDialog, lang, id, mail, nq))
        return false;
    if (!sendsAnswers)
        return true;
    // Mode 2 sends the study's own answers; mode 0 starts the server's afresh.
    if (!UploadDataCopy(answersMode == 2 ? File(base + ".rep") : File(), ".rep", false, waitDialog, lang, id, mail, nq))
        return false;
    // The open answers follow the same rule as the ".rep" file, but are skipped when the
    // questionnaire has none.
    return !hasOpenAnswers ||
           UploadDataCopy(answersMode == 2 ? File(base + ".ouv") : File(), ".ouv", false, waitDialog, lang, id, mail,
                          nq);
}

bool Publisher::UploadScripts(const std::vector<File>& files, WaitCopyDialog* waitDialog)
{
    // Stops at the first failure, leaving the scripts already sent in place. A missing script is
    // no failure, as UploadFile reports it with a warning.
    for (const File& file : files)
        if (!UploadScriptFile(file, waitDialog))
            return false;
    return true;
}

bool Publisher::UploadPages(const std::vector<File>& files, const File& baseFolder, WaitCopyDialog* waitDialog)
{
    for (const File& file : files)
    {
        // Without a base folder the pages go side by side to the top of the study's area.
        if (String(baseFolder).IsEmpty())
        {
            if (!UploadPage(file, waitDialog))
                return false;
            continue;
        }
        String relative = file.MakeRelative(baseFolder);
        // Slashes are made uniform first, since both the search for the last one and the address
        // rely on '/'.
        relative.ReplaceChar('\\', '/');
        const int slash = relative.FindLastChar('/');
        // Keeps the folder part: with base "site", the file "site/img/a.gif" becomes "img/a.gif",
        // then "img", and is sent under "/img". A file directly in the base has no slash and gets
        // an empty sub path.
        relative = slash > 0 ? relative.Left(slash) : String();
        // A file outside the base folder goes to the top of the study's area.
        if (relative.FindText("..") == 0)
            relative.Clear();
        const String subPath = relative.IsEmpty() ? String() : "/" + relative;
        if (!UploadFile(file, String(), subPath, waitDialog, "pages", String(), String(), String(), 0))
            return false;
    }
    return true;
}

bool Publisher::WriteAndUploadPages(const Strings& texts, const std::vector<File>& files, WaitCopyDialog* waitDialog)
{
    // The pages are written in full before the first upload, so a page that cannot be created
    // stops the step with nothing sent.
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        // Texts and files are paired by position; a file without a text is created as an empty
        // page.
        const String* text = static_cast<int>(i) < texts.GetCount() ? texts[static_cast<int>(i)] : nullptr;
        if (!CreatePublishedPage(files[i], text ? *text : String()))
        {
            (void)ShowError(Literal("Création de la page Web \"%s\" impossible.").Format1(files[i].GetName()));
            return false;
        }
    }
    // The empty base folder sends the pages to the top of the study's area under their own file
    // names.
    return UploadPages(files, File(), waitDialog);
}

bool Publisher::UploadApplet(WaitCopyDialog* waitDialog)
{
    return UploadPage(setup.GetModuleFile("TalvekApplet.jar"), waitDialog);
}

bool Publisher::UploadServerScript(WaitCopyDialog* waitDialog)
{
    // The setting may hold a path, of which the last part names the script: "cgi-bin/run.cgi" with
    // target 1 is taken from "Linux/run.cgi" among the program's files.
    const String name = File(setup.GetSetting("Publication", "Omvex")).GetName();
    const int host = setup.GetIntSetting("Publication", "CibleScript");
    // A target other than 1 or 2 uses the script that lies directly in the program's files.
    const String folder = host == 1 ? "Linux/" : host == 2 ? "Unix/" : "";
    return UploadPage(setup.GetModuleFile(folder + name), waitDialog);
}
