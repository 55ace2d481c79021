#include "web/http/HTTPRequest.h"

#include "web/http/HTTPServer.h"
#include "web/http/ServerClock.h"
#include "core/io/PosixFiles.h"

#include <future>

// The handler of uploads (queue 2) and of generated pages (queue 3).

namespace
{

std::string ToUtf8(const std::string& text)
{
    const String converted = String::FromBytes(text.data(), static_cast<int>(text.size())).ToUTF8();
    return std::string(converted.GetText(), static_cast<std::size_t>(converted.GetLength()));
}

} // namespace

void HTTPRequest::WriteAccountRefusal(const std::string& answer)
{
    WriteStatusLine(401);
    if (!answer.empty())
    {
        WriteContentType("text/plain");
        EndHead();
        WriteText(ToUtf8(answer.substr(0, 1024)));
    }
    else
        EndHead();
}

void HTTPRequest::WriteUpload()
{
    workTime = server->Clock().Milliseconds();
    const UploadFields& fields = uploadFields;
    std::string answer;
    // The lockout of the query protocol: an address or an account refused
    // unchecked while locked out, each wrong password counted for both.
    LoginThrottle& throttle = server->Throttle();
    const std::int64_t now = server->Clock().Milliseconds();
    const bool blocked = throttle.IsBlocked(clientAddress, fields.user, now);
    if (blocked || !server->CheckAccount(accountPath, fields.user, fields.password, fields.lang, fields.id, fields.mail,
                                         fields.nq, answer))
    {
        if (!blocked)
            throttle.RecordFailure(clientAddress, fields.user, now);
        WriteAccountRefusal(blocked ? std::string() : answer);
        return Complete(false);
    }
    const std::string& body = reading.request.body;
    std::string_view content = std::string_view(body).substr(body.find('\0') + 1);
    if (content.size() >= 2 && content.substr(content.size() - 2) == "\r\n")
        content.remove_suffix(2);
    const std::string target = posix_files::ToOsPath(file);
    if (!posix_files::CreateDirectories(posix_files::Directory(target)))
    {
        WriteError(500);
        return Complete(false);
    }
    // The flush runs on the writer's pool; the answer waits for it, the
    // upload worker does not.
    queue = QueueFlushing;
    server->Durable().Write(target, content, [this](bool written) {
        if (written)
        {
            // An empty body said so: a client need not wait for the close to know the answer is whole.
            WriteStatusLine(200);
            WriteHeader("Content-length", "0");
            EndHead();
        }
        else
            WriteError(500);
        Complete(false);
    });
}

void HTTPRequest::Generate()
{
    workTime = server->Clock().Milliseconds();
    const bool handled = server->HandleQuery(*this, file);
    // Nothing served it and nothing was written: say so rather than close in silence.
    if (!handled && response.Size() == 0)
        WriteError(404);
    if (!replyGate)
        return Complete(handled);
    // The reply says the answers are saved: it goes once they are on disk,
    // and the worker moves on meanwhile.
    ReplyGate gate = std::move(replyGate);
    replyGate = nullptr;
    queue = QueueFlushing;
    HTTPServer* owner = server;
    owner->HoldReply();
    auto send = [this, owner, handled](bool durable) {
        if (!durable)
        {
            response.Clear();
            WriteError(500);
        }
        Complete(handled);
        owner->ReleaseReply();
    };
    if (!servedInline)
        return gate(send);
    std::promise<bool> result;
    std::future<bool> outcome = result.get_future();
    gate([&result](bool durable) { result.set_value(durable); });
    send(outcome.get());
}
