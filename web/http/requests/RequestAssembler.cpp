#include "web/http/requests/RequestAssembler.h"

#include <algorithm>

namespace
{

// The field text of a POST upload begins so (its fields come in a fixed order).
constexpr std::string_view UploadPostStart = "method=PUT&";

std::string_view SkipLeadingBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return text.substr(i);
}

} // namespace

void ClearKeepingRoom(std::string& text, std::size_t keptBytes)
{
    if (text.capacity() > keptBytes)
        std::string().swap(text);
    else
        text.clear();
}

void RequestAssembler::Restart(std::size_t keptBytes)
{
    RequestHead& head = request.head;
    head.method.clear();
    head.path.clear();
    head.version.clear();
    head.queryString.clear();
    // A head of very many fields does not keep their room.
    if (head.headers.capacity() > 64)
        std::vector<std::string>().swap(head.headers);
    else
        head.headers.clear();
    head.hasRequestLine = false;
    request.parameters.Clear();
    ClearKeepingRoom(request.headerText, keptBytes);
    ClearKeepingRoom(request.body, keptBytes);
    refusalStatus = 400;
    formChecked = false;
    headRead = false;
    contentLength = 0;
    state = ReceiveState::Incomplete;
    surplus.clear();
}

bool RequestAssembler::HeadStartIsMalformed(std::size_t from, std::size_t until) const
{
    // Lines end with CR LF: a LF alone would leave the head without its end.
    for (std::size_t i = from; i < until; ++i)
        if (request.headerText[i] == '\n' && (i == 0 || request.headerText[i - 1] != '\r'))
            return true;
    const std::size_t lineEnd = request.headerText.find("\r\n");
    if (lineEnd != std::string::npos && from <= lineEnd + 1)
        return !IsWellFormedRequestLine(std::string_view(request.headerText).substr(0, lineEnd));
    return false;
}

ReceiveState RequestAssembler::AddReceived(std::string_view chunk)
{
    if (state != ReceiveState::Incomplete)
        return state;
    if (headRead)
    {
        request.body.append(chunk);
        if (RefuseOversizedForm())
            return state = ReceiveState::Refused;
        return Finish();
    }
    const std::size_t searchFrom = request.headerText.size() >= 3 ? request.headerText.size() - 3 : 0;
    const std::size_t checkFrom = request.headerText.size();
    request.headerText.append(chunk);
    const std::size_t end = request.headerText.find("\r\n\r\n", searchFrom);
    if (HeadStartIsMalformed(checkFrom, end == std::string::npos ? request.headerText.size() : end + 4))
        return state = ReceiveState::Refused;
    if (end == std::string::npos)
    {
        if (request.headerText.size() > limits.maxHeadBytes)
            state = ReceiveState::Refused;
        return state;
    }
    request.body.assign(request.headerText, end + 4, std::string::npos);
    request.headerText.resize(end + 2);
    headRead = true;
    if (request.headerText.size() > limits.maxHeadBytes)
        return state = ReceiveState::Refused;
    ParseHead(request.headerText, request.head, request.parameters);
    if (const std::string* coding = request.head.FindHeader("Transfer-Encoding"))
        if (!EqualFolded(SkipLeadingBlanks(*coding), "identity"))
            return state = ReceiveState::Refused;
    if (!ReadContentLength(request.head, contentLength) || contentLength > limits.maxContentLength)
        return state = ReceiveState::Refused;
    if (RefuseOversizedForm())
        return state = ReceiveState::Refused;
    return Finish();
}

bool RequestAssembler::IsUploadPost() const
{
    const std::string* method = request.parameters.Find("method");
    if (method != nullptr && *method == "PUT")
        return true;
    const std::string_view body = request.body;
    const std::string_view start = body.substr(0, UploadPostStart.size());
    return start == UploadPostStart || body.substr(0, body.find('\0')) == UploadPostStart.substr(0, 10);
}

bool RequestAssembler::RefuseOversizedForm()
{
    if (formChecked || request.head.method != "POST")
        return false;
    // The first bytes of the body tell a form from an upload; until they
    // come (or the whole body has) nothing is decided.
    const bool bodyKnown = request.body.size() >= UploadPostStart.size() ||
                           static_cast<std::int64_t>(request.body.size()) >= contentLength;
    if (!bodyKnown)
        return false;
    formChecked = true;
    if (IsUploadPost() || contentLength <= limits.maxFormBytes)
        return false;
    refusalStatus = 413;
    return true;
}

ReceiveState RequestAssembler::Finish()
{
    if (contentLength > 0 && static_cast<std::int64_t>(request.body.size()) < contentLength)
        return state = ReceiveState::Incomplete;
    // Bytes past the announced length are no part of this request.
    if (static_cast<std::int64_t>(request.body.size()) > contentLength)
    {
        surplus.assign(request.body, static_cast<std::size_t>(contentLength), std::string::npos);
        request.body.resize(static_cast<std::size_t>(contentLength));
    }
    if (request.head.method == "POST")
    {
        // Only the copy read for parameters is trimmed: an upload keeps its
        // bytes, and only its fields, before the NUL, are parameters.
        const std::string& body = request.body;
        const bool upload = IsUploadPost();
        std::size_t length = upload ? std::min(body.find('\0'), body.size()) : body.size();
        // The fields of an upload are held to the form limits too: only its content may be large.
        const auto fields = body.begin() + static_cast<std::ptrdiff_t>(length);
        if (static_cast<std::size_t>(std::count(body.begin(), fields, '&')) >= limits.maxFormFields ||
            (upload && static_cast<std::int64_t>(length) > limits.maxFormBytes))
        {
            refusalStatus = 413;
            return state = ReceiveState::Refused;
        }
        while (length > 0 && (body[length - 1] == ' ' || body[length - 1] == '\t' || body[length - 1] == '\r' ||
                              body[length - 1] == '\n'))
            --length;
        request.parameters.Parse(std::string_view(body).substr(0, length), false);
    }
    return state = ReceiveState::Complete;
}
