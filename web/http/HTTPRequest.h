#pragma once

#include "core/text/String.h"
#include "core/text/Variant.h"
#include "web/http/Reply.h"
#include "web/http/ReplyWriter.h"
#include "web/http/requests/Request.h"
#include "web/http/requests/RequestAssembler.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class Connection;
class HTTPServer;

// One exchange as the handlers see it: the Request the reader produced, the
// Reply they write through its ReplyWriter, and what the server learnt of the
// request on its way (site folder, file, times, status). The Connection that
// carries it (none for a request fed by hand) sends the reply. Also a plain
// parameter set when built from a query text without a server.
//
// Threads: the server loop thread feeds the request while it is received; a
// worker holds it from then on until `done`, after which only the loop thread
// touches it again.
class HTTPRequest
{
public:
    enum Queue : int
    {
        QueueExamine = 0,
        QueueStatic = 1,
        QueueUpload = 2,
        QueueGenerated = 3,
        // Not a worker's: an upload waiting for its file to reach the disk.
        QueueFlushing = 4,
    };

    // A request of server, carried by connection (null for a request fed by
    // hand, as in tests and offline pages).
    explicit HTTPRequest(HTTPServer& server, Connection* connection = nullptr);
    // The same fed by hand, as callers wrote it when a request held its
    // socket: noSocket is -1 (connections hold their sockets now).
    HTTPRequest(HTTPServer& server, int noSocket) : HTTPRequest(server, static_cast<Connection*>(nullptr))
    {
        (void)noSocket;
    }
    // A parameter set from a query text, without connection or server.
    explicit HTTPRequest(std::string_view queryText);
    ~HTTPRequest();
    // Makes this the next exchange of the same connection and client, as a
    // new request of the server would be (its server's and connection's
    // only), keeping the room its texts have grown to for the next request.
    void Restart();
    // Restarted, the first exchange of another connection of the same
    // server (null: of none, while kept for one).
    void MoveToConnection(Connection* carrier);
    HTTPRequest(const HTTPRequest&) = delete;
    HTTPRequest& operator=(const HTTPRequest&) = delete;

    // Adds one received chunk; true when the request is complete (or refused,
    // to be answered so). Bytes that come afterwards are ignored.
    bool AddReceived(std::string_view chunk);
    // Ends reception at a deadline: the request is to be answered 400.
    void RefuseAtDeadline();
    bool ReceivedAnything() const { return !reading.request.headerText.empty(); }
    // Whether the client asks to keep the connection for another request
    // (HTTP/1.1 unless it says "close", HTTP/1.0 when it says "keep-alive");
    // never for a request refused as it was received.
    bool AsksToKeepConnection() const;
    // The bytes received past this request: the start of the next one.
    std::string TakeSurplus() { return reading.TakeSurplus(); }
    bool HeadRead() const { return reading.HeadRead(); }

    // The value of the first header field of that name (case- and
    // accent-insensitive); empty when absent.
    String GetHeader(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
    // A text Variant with the value of the first parameter of that name
    // (case- and accent-insensitive); an empty Variant when absent.
    Variant GetParameter(std::string_view name) const;
    // The same value as bytes; empty when absent.
    std::string GetParameterText(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    // Removes the parameter and answers the rebuilt query text.
    String RemoveParameter(std::string_view name);
    void ParseParameters(std::string_view text, bool flag) { reading.request.parameters.Parse(text, flag); }
    const ParameterList& Parameters() const { return reading.request.parameters; }

    // Queue handlers, on the worker of their queue (requests of a server only).
    void Examine();
    void SendFile();
    void WriteUpload();
    void Generate();

    // Reply writers, through the request's ReplyWriter.
    void WriteStatusLine(int code) { writer.StatusLine(code); }
    void WriteHeader(std::string_view name, std::string_view value) { writer.Header(name, value); }
    void WriteContentType(std::string_view type) { writer.ContentType(type); }
    void WriteDateHeader(std::string_view name, std::int64_t unixSeconds) { writer.DateHeader(name, unixSeconds); }
    void EndHead() { writer.EndHead(); }
    void WriteLine(std::string_view text) { writer.Line(text); }
    void WriteText(std::string_view text) { writer.Text(text); }
    // The server's error page for code, or the bare status.
    void WriteError(int code);
    void Redirect(std::string_view url) { writer.Redirect(url); }
    ReplyWriter& Writer() { return writer; }
    Reply& GetReply() { return response; }
    const Reply& GetReply() const { return response; }
    // The last thing a worker does with the request.
    void Complete(bool writeStudyLog);
    // What a generated reply waits for before it goes (the answers it
    // acknowledges reaching the disk): gate is called with the step that
    // sends the reply, or a 500 in its place when done gets false.
    using ReplyGate = std::function<void(std::function<void(bool done)>)>;
    void HoldReplyUntil(ReplyGate gate) { replyGate = std::move(gate); }

    // The head of a static reply for the file; true when its body must follow.
    bool WriteFileHead(const CachedFile& cached);

    // The traffic log line of this exchange.
    std::string LogLine(std::int64_t bytesReceived, std::int64_t bytesSent) const;
    void WriteDebugLog(std::string_view text, bool ghost);
    // The examination pre-log line ("~" file of the program's Logs folder).
    void WriteExaminationLog();

    // Request fields (read by the study server on the worker of queue 3).
    HTTPServer* server = nullptr;
    std::string id;
    std::int64_t time = 0; // seconds since 1970 at construction
    std::string clientAddress;
    std::string path;
    std::string file;
    std::string method;
    std::string version;
    // The reply's bytes in memory and its status, as the handlers wrote them.
    std::string& reply;
    int& status;
    std::int64_t totalTime = 0;
    std::int64_t workTime = 0;
    // Whether the examination took the request as an upload.
    bool upload = false;

    const Request& Data() const { return reading.request; }
    const std::string& HeaderText() const { return reading.request.headerText; }
    const std::string& Body() const { return reading.request.body; }
    const std::vector<std::string>& Headers() const { return reading.request.head.headers; }
    const std::string& Query() const { return reading.request.parameters.Query(); }

    // Hand-over state.
    std::atomic<bool> done{false};
    std::atomic<int> queue{QueueExamine};

    Connection* GetConnection() const { return connection; }
    // The steps of this request run on the caller's thread, not on the workers.
    void ServeInline() { servedInline = true; }
    // A static file is served by the caller (its reactor), not by a worker.
    void KeepStaticHere() { staticHere = true; }

private:
    struct UploadFields
    {
        std::string user, password, where, ext, lang, id, mail;
        int nq = 0;
    };

    void ReadUploadFields(UploadFields& fields) const;
    // Lexical checks of an upload on the examining worker: 0 when it may go
    // on to the upload worker, else the refusal status.
    int CheckUploadTarget(const std::string& folder);
    void WriteAccountRefusal(const std::string& answer);
    // Chooses the site folder of a request that is no upload; true for a generated page.
    bool RouteOrdinaryRequest(std::string& folder);
    void MoveTo(int nextQueue);
    // The query as the log keeps it, appended to line.
    void AppendLogQuery(std::string& line) const;

    Connection* connection = nullptr;
    RequestAssembler reading;
    Reply response;
    ReplyWriter writer;
    std::string siteFolder; // the folder the examination chose
    // The path guard's look at the file of a static request, for its handler.
    std::optional<FileLook> examinedLook;
    UploadFields uploadFields;
    // The upload's path below its site folder, normalised ("/user/...").
    std::string accountPath;
    int refusal = 0; // the status of a request refused while received
    std::int64_t reservedBody = 0; // body bytes counted against the server's cap
    bool servedInline = false;
    bool staticHere = false;
    ReplyGate replyGate;
};
