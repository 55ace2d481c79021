// Form posts of the sample study's screen form: the input is the body of a
// POST (the respondent's fields), served in process from the parsing of the
// fields through the answers' store to the next page or the thank-you page.
#include "tests/fuzz/FuzzStudyServer.h"

#include "html/UrlCoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    (void)fuzz::StudyServerForFuzz().Serve(
        "POST /enquete.hyp HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    // A real respondent's first post, then variations the fuzzer can grow from.
    const std::string first = fuzz::StudyServerForFuzz().FirstPagePost();
    return {first,
            first + "&v0=1&v0=2&v2=" + UrlEncode("très <b>long</b> & \"cité\""),
            "query=save&form=Questionnaire&page=3&pages=1;2;3&nextpage=-2&v0=1&v4=" + UrlEncode("-1e308"),
            "query=saveget&rid=1&form=Questionnaire",
            "query=pagepost&form=Questionnaire&page=1&v1=2",
            "query=autosave&" + UrlEncode("sexe_1") + "=2",
            "query=page&form=Questionnaire&page=0&next=5&starttime=45000.5&auto=1&key=K1",
            "method=PUT&user=u&password=p&where=elsewhere&nq=0"};
}
