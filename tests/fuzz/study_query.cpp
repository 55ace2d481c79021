// The study server's query protocol: one GET of the sample study whose query
// text is the input, served in process from examination to the written reply.
#include "tests/fuzz/FuzzStudyServer.h"

#include "html/UrlCoding.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string query(reinterpret_cast<const char*>(data), size);
    // The request line holds no blank nor line break: those end it.
    for (char& c : query)
        if (c == ' ' || c == '\r' || c == '\n')
            c = '+';
    (void)fuzz::StudyServerForFuzz().Serve("GET /enquete.hyp?" + query + " HTTP/1.0\r\n\r\n");
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    return {"query=input&form=Questionnaire",
            "query=input&form=1&page=2&lang=EN",
            "query=table&frames=no&table=1",
            "query=table&frames=no&table=3&sample=" + UrlEncode("sexe=1"),
            "query=table&table=2&record=1&change=1",
            "query=consult&form=Questionnaire&key=1",
            "query=modify&form=Questionnaire&record=0&mode=2",
            "query=results&variables=sexe;region&frames=no",
            "query=calculate&expr=" + UrlEncode("1+2*3"),
            "query=exist2",
            "query=sampling&sample=" + UrlEncode("age>30"),
            "query=infos",
            "query=home&asp=1&pwd=x",
            "lang=*&query=consult&title=Choisir&flags=no",
            "query=access&access=1&login=abc",
            "query=flush",
            "cc=" + UrlEncode("query=table&table=1"),
            "query=page&form=Questionnaire&page=1&pages=1&nextpage=0&v0=1&v1=2",
            "&lang=FR&query=Consult&&x"};
}
