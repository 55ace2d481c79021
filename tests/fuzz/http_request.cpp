// One HTTP request as the server receives it: the head, the body, the
// parameters, and where its path would lead inside the site folder.
#include "tests/fuzz/FuzzDriver.h"
#include "web/http/HttpDate.h"
#include "web/http/requests/RequestAssembler.h"
#include "web/http/requests/RequestParser.h"
#include "core/io/PosixFiles.h"
#include "html/UrlCoding.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // In pieces, as the network hands them over: the first byte says how big.
    std::size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
    RequestLimits limits;
    limits.maxHeadBytes = 4096;
    limits.maxContentLength = 1 << 16;
    RequestAssembler reader(limits);
    for (std::size_t at = 0; at < size && reader.State() == ReceiveState::Incomplete; at += piece)
        (void)reader.AddReceived(bytes.substr(at, piece));
    if (reader.State() == ReceiveState::Complete)
    {
        const std::string folder = "/srv/site";
        std::string path = posix_files::MakeAbsolute(folder, reader.request.head.path);
        (void)posix_files::IsInside(folder, path);
        (void)posix_files::HasHiddenComponent(folder, path);
        ParameterList form;
        form.Parse(reader.request.body, true);
        (void)form.Find("method");
        (void)reader.request.head.FindHeader("Content-Type");
    }
    (void)UrlEncode(UrlDecode(bytes));
    (void)ParseHttpDate(bytes);
    (void)ParseDecimal(bytes);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    std::string form = "method=PUT&nom=" + UrlEncode("Zoé & co/..") + "&n=1";
    return {"GET /index.htm HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n",
            "GET /etude/page.htm?query=liste&" + UrlEncode("a b=c") + " HTTP/1.0\r\nCookie: x=1\r\n\r\n",
            "POST /upload HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                std::to_string(form.size()) + "\r\n\r\n" + form,
            "PUT /alice/doc.txt HTTP/1.0\r\nContent-Length: 5\r\n\r\nhello"};
}
