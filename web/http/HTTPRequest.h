#pragma once

#include "core/text/String.h"
#include "core/text/Variant.h"
#include "platform/net/Reactor.h"
#include "web/http/RequestParser.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

class HTTPServer;

// One connection of the embedded HTTP/1.0 server with the one request it
// carries and the reply built for it in memory. Also a plain parameter set when
// built from a query text without a connection.
//
// Threads: the server loop thread receives, sends and deletes; a worker holds
// the request between the end of reception and `done`. The hand-over goes
// through the atomic flags below, in the order the server documents.
class HTTPRequest : public platform::ReactorHandler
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

    // A request for a connection of server; appends itself to the server's
    // list. socket may be -1 (a request fed by hand, as in tests).
    HTTPRequest(HTTPServer& server, int socket);
    // A parameter set from a query text, without connection or server.
    explicit HTTPRequest(std::string_view queryText);
    ~HTTPRequest() override;
    HTTPRequest(const HTTPRequest&) = delete;
    HTTPRequest& operator=(const HTTPRequest&) = delete;

    // Closes the socket and deletes the request.
    virtual void CloseAndDelete();
    virtual bool PumpTLS() { return false; }
    virtual bool HasTLSWork() { return false; }

    // Socket notifications, on the server loop thread.
    void OnReadable() override;
    void OnWritable() override;
    void OnHangUp() override;
    void OnReceive();
    virtual void OnSend();
    void OnClose();

    // Adds one received chunk; true when the request is complete. Bytes that
    // come once the request is complete (or refused) are ignored.
    bool AddReceived(std::string_view chunk);
    // Ends reception at a deadline: the request is answered 400.
    void RefuseAtDeadline();
    bool ReceivedAnything() const { return !reading.headerText.empty(); }
    bool HeadRead() const { return reading.HeadRead(); }
    // The millisecond clock at the last byte received (at construction before).
    std::int64_t LastActivity() const { return lastReceive; }
    // True once the whole reply is sent and the server only waits for the
    // peer to close (reading and dropping what it still sends).
    bool IsLingering() const { return lingering; }
    std::int64_t LingerStart() const { return lingerStart; }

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
    void ParseParameters(std::string_view text, bool flag) { reading.parameters.Parse(text, flag); }
    const ParameterList& Parameters() const { return reading.parameters; }

    // Queue handlers, on the worker of their queue (requests of a server only).
    void Examine();
    void SendFile();
    void WriteUpload();
    void Generate();

    // Reply writers: each appends to `reply`.
    void WriteStatusLine(int code);
    void WriteHeader(std::string_view name, std::string_view value);
    void WriteContentType(std::string_view type);
    void WriteDateHeader(std::string_view name, std::int64_t unixSeconds);
    void EndHead();
    void WriteLine(std::string_view text);
    void WriteText(std::string_view text);
    void WriteError(int code);
    void Redirect(std::string_view url);
    // The last thing a worker does with the request.
    void Complete(bool writeStudyLog);

    // The head of a static reply for the open file; true when a body must follow.
    bool WriteFileHead(std::int64_t size, std::int64_t modified);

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
    std::string reply;
    int status = 0;
    std::int64_t totalTime = 0;
    std::int64_t workTime = 0;
    // Whether the examination took the request as an upload.
    bool upload = false;

    const std::string& HeaderText() const { return reading.headerText; }
    const std::string& Body() const { return reading.body; }
    const std::vector<std::string>& Headers() const { return reading.head.headers; }
    const std::string& Query() const { return reading.parameters.Query(); }

    // Hand-over state.
    std::atomic<bool> receiving{true};
    std::int64_t receiveStart = 0; // millisecond clock at construction
    std::atomic<bool> done{false};
    std::atomic<bool> closed{false};
    std::atomic<bool> sendArmed{false};
    std::atomic<int> queue{QueueExamine};

    int Socket() const { return socket; }
    // The steps of this request run on the caller's thread, not on the workers.
    void ServeInline() { servedInline = true; }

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
    // The reply is sent: shut the socket for writing and wait for the peer.
    void StartLinger();
    void DropInput();
    // Chooses the site folder of a request that is no upload; true for a generated page.
    bool RouteOrdinaryRequest(std::string& folder);
    void MoveTo(int nextQueue);
    std::string LogQuery() const;

    RequestAssembler reading;
    std::string siteFolder; // the folder the examination chose
    UploadFields uploadFields;
    // The upload's path below its site folder, normalised ("/user/...").
    std::string accountPath;
    int socket = -1;
    std::size_t sentBytes = 0;
    int refusal = 0; // the status of a request refused while received
    std::int64_t lastReceive = 0;
    std::int64_t reservedBody = 0; // body bytes counted against the server's cap
    bool lingering = false;
    std::int64_t lingerStart = 0;
    bool servedInline = false;
};
