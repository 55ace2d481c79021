#pragma once

#include "web/http/requests/Request.h"
#include "web/http/requests/RequestParser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

enum class ReceiveState
{
    Incomplete,
    Complete,
    // Complete as far as reading goes, but to be answered 400 and closed
    // (head or body over the limits, a body coding the server does not read,
    // a malformed head).
    Refused,
};

// Empties text; its room stays for the next request on the connection unless
// it has grown past keptBytes (a large body or reply is not kept for long).
void ClearKeepingRoom(std::string& text, std::size_t keptBytes);

// Collects the chunks of one request into its Request.
class RequestAssembler
{
public:
    explicit RequestAssembler(RequestLimits limits = RequestLimits()) : limits(limits) {}

    ReceiveState AddReceived(std::string_view chunk);
    // Ready for the next request, as a new assembler would be; the texts
    // keep their room unless it has grown past keptBytes.
    void Restart(std::size_t keptBytes);

    bool HeadRead() const { return headRead; }
    // The status a refused request is answered with: 413 for a posted form
    // over its limits, else 400.
    int RefusalStatus() const { return refusalStatus; }
    ReceiveState State() const { return state; }
    std::int64_t ContentLength() const { return contentLength; }
    // The bytes received past the end of the request: the start of the next
    // one on a kept connection. Taken once.
    std::string TakeSurplus() { return std::move(surplus); }

    // What was read so far; whole once State() is no longer Incomplete.
    Request request;

private:
    ReceiveState Finish();
    // Refuses what can already be told malformed before the head ends: a
    // bare LF, a bad request line.
    bool HeadStartIsMalformed(std::size_t from, std::size_t until) const;

    // A POST is an upload when its query or the start of its body says
    // "method=PUT"; else it is a posted form, held to the form limits.
    // Decided once the body's first bytes are in; true when refused.
    bool RefuseOversizedForm();
    bool IsUploadPost() const;

    RequestLimits limits;
    int refusalStatus = 400;
    bool formChecked = false;
    bool headRead = false;
    std::int64_t contentLength = 0;
    ReceiveState state = ReceiveState::Incomplete;
    std::string surplus;
};
