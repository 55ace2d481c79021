// Study commands that describe the server to its clients: the status
// document (infos) and a tables style sheet (style).
#include "web/study/Server.h"

#include "core/ProgramVersion.h"
#include "core/io/OutputStream.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/StdString.h"
#include "sheets/Sheet.h"
#include "sheets/making/SheetStyles.h"
#include "study/Study.h"
#include "study/online/StudyOnlineServices.h"
#include "web/http/HTTPRequest.h"
#include "web/http/ServerClock.h"
#include "web/study/ParameterReaders.h"
#include "web/study/ServedStudy.h"

namespace
{

// What the status document reports of this server.
class ServerStatusSource : public ServerInfoSource
{
public:
    // The time and language are fixed here, so one document reports the same values throughout.
    // The server is only referred to and must outlive this object.
    ServerStatusSource(const Server& server, std::int64_t now, std::string language)
        : server(server), now(now), language(std::move(language))
    {
    }
    String GetProgramVersion() const override { return String(ProgramVersionText); }
    String GetProgramFile() const override
    {
        // Without the test, an empty folder would give "/talvek", a path at the root.
        return server.programFolder.empty() ? String() : FromStdString(server.programFolder + "/talvek");
    }
    String GetHost() const override { return FromStdString(server.hostName); }
    String GetAccountsUrl() const override { return FromStdString(server.accountsURL); }
    std::int64_t GetStartTime() const override { return server.startSeconds; }
    std::int64_t GetNow() const override { return now; }
    // Exchanges are not recorded by this server.
    std::vector<ServerExchange> GetExchanges() const override { return {}; }
    String GetLanguageCode() const override { return FromStdString(language.empty() ? "FR" : language); }
    Strings GetStyleSheetNames(int kind) const override
    {
        Strings names;
        SheetStyles& styles = GetSheetStyles();
        // Keeps the program's order, so for kind 1 a name's position in this list is the number by
        // which AnswerStyleSheet finds that sheet.
        for (int i = 0; i < styles.GetCount(); ++i)
            if (styles.GetAt(i)->kind == kind)
                names.AddString(styles.GetName(styles.GetAt(i)));
        return names;
    }

private:
    const Server& server;
    std::int64_t now;
    std::string language;
};

} // namespace

std::string Server::AnswerServerStatus()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr)
        return {};
    std::string address = GetServerURL() + request->path + "?";
    if (!context.login.empty())
        address += "login=" + context.login;
    const ServerStatusSource source(*this, Clock().UnixSeconds(), LoadedLanguage());
    String xml;
    (void)document->WriteServerInfo(xml, FromStdString(address), source);
    // Set only once there is a document to send; the early return leaves the form of the answer as
    // it was.
    answerForm = AnswerXml;
    return ToStdString(xml);
}

std::string Server::AnswerStyleSheet()
{
    // The position among the program's tables style sheets, from 0.
    SheetStyles& styles = GetSheetStyles();
    int position = context.style;
    for (int i = 0; i < styles.GetCount(); ++i)
    {
        Sheet* sheet = styles.GetAt(i);
        // position goes down only on sheets of kind 1, since the first test cuts the second short.
        // With kinds 0, 1, 1 and style 1, the second sheet lowers it to 0 and the third is taken.
        if (sheet->kind != 1 || position-- != 0)
            continue;
        String text;
        {
            // The inner block destroys the writer, then the buffer, before text is read, so
            // whatever they still write on closing is included.
            BufferOutputStream buffer(text);
            XMLPropertyWriter writer(buffer, true);
            sheet->WriteXML(writer, true, false, false);
        }
        answerForm = AnswerXml;
        return ToStdString(text);
    }
    // Reached when the position is negative or past the last sheet of kind 1.
    return {};
}
