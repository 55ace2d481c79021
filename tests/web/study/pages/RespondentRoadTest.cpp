// The respondent road over a real study: a screen form of real question
// objects, served page by page, and a results sheet.
#include "core/Service.h"
#include "../QuietStudyNeighbours.h"
#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "forms/question/InputObject.h"
#include "forms/question/QuestionObjectServices.h"
#include "objects/drawn/TextBox.h"
#include "script/ScriptServices.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "sheets/writers/PageServices.h"
#include "study/online/KeptRequest.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "study/StudySettings.h"
#include "study/StudyServices.h"
#include "study/StudyShellValues.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/SystemVariables.h"
#include "survey/xml/QuestionXML.h"
#include "tests/support/HeadlessBrowser.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/web/ServerTestSupport.h"
#include "html/Mail.h"
#include "html/UrlCoding.h"
#include "web/http/HTTPRequest.h"
#include "web/study/PageWrapper.h"
#include "web/study/ParameterReaders.h"
#include "web/study/Server.h"
#include "web/study/SheetPageServices.h"
#include "web/study/StudyAdapter.h"
#include "web/study/pages/FormPage.h"
#include "tests/support/LoadStretch.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

using namespace studytest;

namespace
{

// Fixed values for the settings the sheets ask for, so no test depends on a stored configuration.
// SetLastFormNumber drops what it is given: the last form number reads 128 however often it is
// set.
class RoadSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

// Hands the server the study the test built, once.
class RoadOpener : public StudyOpener
{
public:
    // The path is ignored. Moving the pointer into the adapter leaves `pending` null, so a second
    // call returns null: a test works with one opened study for its whole length, and the server
    // has to keep it between requests.
    std::unique_ptr<ServedStudy> OpenFromFile(const std::string&) override
    {
        if (!pending)
            return nullptr;
        return std::make_unique<StudyAdapter>(std::move(pending));
    }
    // Filled at the end of the fixture's constructor. Once the server opens the study this is
    // null, so tests reach the study through the fixture's `document` pointer instead.
    std::unique_ptr<Study> pending;
};

std::string RoadBody(const std::string& reply)
{
    // The first blank line ends the headers, and the 4 characters skipped are its two line ends. A
    // reply with no blank line gives an empty body, so a search for expected text then fails
    // instead of matching something in a header.
    const std::size_t at = reply.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : reply.substr(at + 4);
}

// The value of the hidden field of that name in a form page.
std::string RoadHidden(const std::string& html, const std::string& name)
{
    // The attributes must stand in this exact order, type, name, value, with one space between
    // them, or the field counts as absent. The name goes into the pattern unescaped, so it must
    // hold no regular expression characters. The value comes back as written in the page, with its
    // entities undecoded.
    const std::regex field("type=\"hidden\" name=\"" + name + "\" value=\"([^\"]*)\"");
    std::smatch match;
    return std::regex_search(html, match, field) ? match[1].str() : std::string("<none>");
}

// A study of a key, a closed question Q1 and a number Q2 over two records,
// with a two-page screen form "Saisie" (Q1 on page 1, Q2 on page 2) and a
// results view "Vue" holding one text box.
class RespondentRoadTest : public ::testing::Test
{
protected:
    RespondentRoadTest()
    {
        // The object kinds and the script services are registered before any input or text box is
        // built, and the site configures the server before its paths are used for the study.
        RegisterQuestionObjectKinds();
        InstallScriptServices();
        site.Configure(server);
        server.SetClock(&clock);
        auto study = std::make_unique<Study>();
        // This raw pointer outlives the unique_ptr's moves: ownership goes from here to the opener
        // and then to the adapter, but the Study stays at the same address. The same holds for
        // `form`, `q1` and `q2`, which lets a test change the study while the server serves it.
        document = study.get();
        study->path = FromNativePath(site.Path("Etudes/etude.hyp").c_str());
        auto database = std::make_unique<DBase>(FromNativePath(site.Path("Etudes/etude.que").c_str()), String());
        // The two records must exist before their values are written below. They are 0 (K1) and 1
        // (K2) in code, while requests count them from 1, and a new respondent's record therefore
        // gets index 2.
        database->SetRecordCount(2);
        // The order in which questions are added gives the names of the form fields: the key is
        // v1, Q1 is v2 and Q2 is v3. A question inserted before the others would shift each posted
        // answer in the tests below.
        Question* key = AddQuestion(*database, TypeCode, "Cle");
        key->SetSystemKind(SystemKindKey);
        key->SetValueText(0, "K1", -1);
        key->SetValueText(1, "K2", -1);
        q1 = AddQuestion(*database, TypeClosed, "Q1", "oui;non");
        // K1 answers "oui" (code 1) and K2 answers "non" (code 2). The sample and quota tests
        // depend on the two records differing here.
        SetCodes(*q1, {1, 2});
        q2 = AddQuestion(*database, TypeNumeric, "Q2");
        database->GetHeader().Titre.Set("Satisfaction");
        study->SetDatabase(std::move(database));
        // Pages carry this id as a hidden field, and a post that names another one is refused with
        // 461.
        study->id = "ID42";
        // Action 1 shows the thanks message set on the next line, in which [Cle] is replaced by
        // the saved record's key: "Merci K9 !" for K9.
        study->afterSaveType = 1;
        SetLanguageText(study->messages, "Merci [Cle] !");
        form = study->sheets->AppendSheet(5);
        SetLanguageText(form->names, "Saisie");
        // Pages are counted from 0 here and from 1 in requests and hidden fields, so the input put
        // on page 0 is asked on page "1".
        AddInput(*form, "Q1", 0);
        AddInput(*form, "Q2", 1);
        Sheet* view = study->sheets->AppendSheet(3);
        SetLanguageText(view->names, "Vue");
        auto text = std::make_unique<LegendObject>(view, KindTextBox);
        text->SetText("Bienvenue aux resultats");
        view->AttachObject(std::move(text));
        // This comes last because the study is complete only now; the first request of a test
        // makes the server take it from the opener.
        opener.pending = std::move(study);
    }

    void AddInput(Sheet& sheet, const char* question, int page)
    {
        // The sheet takes ownership when the object is attached, so the raw pointer is taken
        // beforehand and used for the rest of the setup.
        auto made = std::make_unique<InputObject>(&sheet);
        InputObject* input = made.get();
        sheet.AttachObject(std::move(made));
        // The survey is set before the question's name is added and Recompute is called, so that
        // the name can be looked up in it.
        input->survey = document->database.get();
        input->AddName(question);
        input->Recompute();
        // Pages lie one under the other in the sheet's coordinates. The input for page 1 starts
        // one full page height plus 40 down and is 80 high, so its rectangle and its page index
        // name the same page.
        const int height = sheet.GetFullPageRect(0).Height();
        input->rect = {20, page * height + 40, 300, page * height + 120};
        input->pageIndex = page;
    }

    std::string Get(const std::string& query)
    {
        // No connection stands behind the request: -1 takes the place of a socket, and the answer
        // is read from the request's `reply` once ServeInline returns. The query goes into the
        // request line as it is, so callers must have URL-encoded it already.
        std::unique_ptr<HTTPRequest> request(new HTTPRequest(server, -1));
        request->clientAddress = "10.0.0.1";
        if (!request->AddReceived("GET /etude.hyp?" + query + " HTTP/1.0\r\n\r\n"))
            return "(incomplete)";
        server.ServeInline(*request);
        return request->reply;
    }
    std::string Post(const std::string& body)
    {
        std::unique_ptr<HTTPRequest> request(new HTTPRequest(server, -1));
        request->clientAddress = "10.0.0.1";
        // Content-Length is computed from the body, so this one call delivers a whole request.
        // Were it larger than the body, AddReceived would go on waiting for more and the helper
        // would return "(incomplete)".
        if (!request->AddReceived("POST /etude.hyp HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                  "Content-Length: "
                                  + std::to_string(body.size()) + "\r\n\r\n" + body))
            return "(incomplete)";
        server.ServeInline(*request);
        return request->reply;
    }
    // The fields a browser posts back from a form page, with the answers given.
    std::string PostBack(const std::string& page, const std::string& answers, const std::string& next = "0")
    {
        // Hidden fields are copied from the page as a browser would send them, and absent ones are
        // left out instead of sent empty. That matters for `key`: a page for a new respondent has
        // none, and a key that no record holds is refused.
        std::string body;
        for (const char* name : {"query", "form", "id", "lang", "ref", "starttime", "cs", "page", "pages", "key"})
        {
            const std::string value = RoadHidden(page, name);
            if (value != "<none>")
                body += std::string(body.empty() ? "" : "&") + name + "=" + value;
        }
        // The answers of earlier pages are hidden fields too, but they are not in the list above,
        // so the caller repeats them: the post of page 2 passes "v1=K9&v2=1&v3=42". A `next` of
        // "0" goes forward and "-1" goes back one page.
        return Post(body + "&nextpage=" + next + (answers.empty() ? "" : "&" + answers));
    }
    int Records() const { return document->database->GetRecordCount(); }
    // Everything the page builders queued for the housekeeping, as texts.
    std::vector<std::string> Queued()
    {
        // Taking an item removes it, so a second call returns just what was queued since the
        // first. The monostate alternative marks an empty queue and ends the loop. The items keep
        // the order in which the queues hand them out, which the completion test compares as well.
        std::vector<std::string> items;
        for (WorkQueues::Item item = server.Queues().TakeOne(); !std::holds_alternative<std::monostate>(item);
             item = server.Queues().TakeOne())
        {
            if (const auto* url = std::get_if<std::string>(&item))
                items.push_back("url " + *url);
            else if (const auto* mail = std::get_if<std::unique_ptr<Mail>>(&item))
                items.push_back("mail " + ToStdString((*mail)->to) + " " + ToStdString((*mail)->subject));
            else
                items.push_back("aspx");
        }
        return items;
    }
    // Fills the form of a new respondent and saves it.
    std::string NewRespondent(const std::string& answers)
    {
        // Three exchanges: the entry page, the post of page 1, the post of page 2. The same
        // answers go with both posts, so the caller gives those of the two pages at once. The
        // reply comes back with its headers.
        const std::string first = RoadBody(Get("query=input&form=Saisie"));
        const std::string second = RoadBody(PostBack(first, answers));
        return PostBack(second, answers);
    }

    // The order of these members matters, because they are built from top to bottom and destroyed
    // the other way. Each object stands before the one that points to it: the settings before
    // their ScopedService, the server before the page services, the opener before its
    // installation. Swapping a pair would leave a service pointing at an object that is not built
    // yet or is already gone.
    PlainStudySettings studySettings{true};
    ScopedService<StudySettings> installedSettings{&studySettings};
    RoadSheetSettings sheetSettings;
    ScopedService<SheetSettings> installedSheetSettings{&sheetSettings};
    InstalledPageNeighbours neighbours;
    SiteTree site;
    FakeClock clock;
    Server server;
    ScopedSheetPageServices pageServices{server};
    RoadOpener opener;
    ScopedService<StudyOpener> installedOpener{&opener};
    // Non-owning pointers into the study, set by the constructor. They are good for as long as the
    // opener or the server holds it.
    Study* document = nullptr;
    Sheet* form = nullptr;
    Question* q1 = nullptr;
    Question* q2 = nullptr;
};

} // namespace

TEST_F(RespondentRoadTest, TheInputPageIsTheFormsFirstPageOfRealControls)
{
    const std::string reply = Get("query=input&form=Saisie");
    const std::string page = RoadBody(reply);
    ASSERT_NE(reply.find("200"), std::string::npos) << reply.substr(0, 300);
    EXPECT_NE(page.find("<form method=\"post\" name=\"quorin\" action=\"etude.hyp\""), std::string::npos) << page;
    EXPECT_EQ(RoadHidden(page, "query"), "page");
    EXPECT_EQ(RoadHidden(page, "form"), "Saisie");
    EXPECT_EQ(RoadHidden(page, "id"), "ID42");
    EXPECT_EQ(RoadHidden(page, "page"), "1");
    // Q1 (question 2) has its control on the first page; Q2's is on the second.
    EXPECT_NE(page.find("name=\"v2\""), std::string::npos) << page;
    EXPECT_EQ(page.find("name=\"v3\""), std::string::npos);
    // Counting after the reply shows that looking at a form costs nothing: a record kept for the
    // empty page would make this 3.
    EXPECT_EQ(Records(), 2) << "the entry page's record goes again";
}

// The form's `query` field steers the road. Page 1 carries "page", so its post asks for the next
// page; page 2 is the last and carries "save", so its post stores the record.
TEST_F(RespondentRoadTest, ARespondentFillsTheFormPageByPageAndSaves)
{
    const std::string first = RoadBody(Get("query=input&form=Saisie"));
    const std::string second = RoadBody(PostBack(first, "v1=K9&v2=1"));
    EXPECT_EQ(RoadHidden(second, "page"), "2") << second;
    // `pages` is the history of pages already passed, "1" after the first one. It is what a later
    // step back is worked out from.
    EXPECT_EQ(RoadHidden(second, "pages"), "1");
    EXPECT_EQ(RoadHidden(second, "query"), "save");
    EXPECT_NE(second.find("name=\"v3\""), std::string::npos);
    EXPECT_EQ(Records(), 2) << "an intermediate page stores nothing";

    const std::string saved = PostBack(second, "v1=K9&v2=1&v3=42");
    EXPECT_NE(RoadBody(saved).find("Merci K9 !"), std::string::npos) << saved;
    // An ASSERT, since the next lines read record index 2, which exists only if the save added it.
    ASSERT_EQ(Records(), 3);
    EXPECT_EQ(ToStdString(document->GetObservationKey(2)), "K9");
    EXPECT_EQ(q2->GetValueText(2, -1), String("42"));

    // The same post again is a replay.
    const std::string replay = PostBack(second, "v1=K9&v2=1&v3=42");
    // The second post carries the same `ref` as the first one. A reference is good for one save,
    // so this post is answered with 452 and the count stays at 3, which keeps a double click from
    // storing a respondent twice.
    EXPECT_NE(replay.find("status=452"), std::string::npos) << replay;
    EXPECT_EQ(Records(), 3);
}

// Stored page by page ("auto"): the first page's post makes the record of
// its key and notes the page reached (2, counted from 1); the respondent who
// comes back with the key is shown that page, with what was answered.
TEST_F(RespondentRoadTest, AFormStoredPageByPageResumesWhereTheRespondentLeft)
{
    const std::string first = RoadBody(Get("query=input&form=Saisie"));
    const std::string second = RoadBody(PostBack(first, "v1=K9&v2=1&auto=yes"));
    EXPECT_EQ(RoadHidden(second, "page"), "2") << second;
    ASSERT_EQ(Records(), 3) << "the first page is stored";
    EXPECT_EQ(ToStdString(document->GetObservationKey(2)), "K9");
    EXPECT_EQ(q1->GetClosedAnswer(2, 0), 1);
    // While a form is unfinished, the record's status holds the page to resume at; 255 in the same
    // field marks a completed one, as the modify test below shows.
    EXPECT_EQ(document->database->GetRecordStatus(2), 2) << "the page reached";

    // The request names no page, so the 2 in the reply has to come from the record's status.
    const std::string resumed = RoadBody(Get("query=modify&form=Saisie&id=ID42&key=K9&mode=1"));
    EXPECT_EQ(RoadHidden(resumed, "page"), "2") << resumed;
    EXPECT_NE(resumed.find("name=\"v3\""), std::string::npos) << "the second page's question";
    EXPECT_EQ(Records(), 3);
}

// Each row is a post that would be acceptable but for one thing, and each has its own status, so a
// refusal given for the wrong reason fails the test. The count is checked after every row, because
// a refusal must come before anything is stored.
TEST_F(RespondentRoadTest, RefusedPostsLeaveTheRecordsAlone)
{
    const std::string first = RoadBody(Get("query=input&form=Saisie"));
    struct Case
    {
        const char* name;
        std::string body;
        const char* status;
    };
    const std::string fields = "form=Saisie&id=ID42&page=2&v2=1&v3=5";
    // The first three rows share the reference of a single entry page, and none of them is
    // expected to answer 452: a refused post is not taken for a first use of the reference. The
    // row with noref=1 is refused because the server's acceptNoRef has not been set here.
    const Case cases[] = {
        {"changed survey", "query=save&" + fields + "&ref=" + RoadHidden(first, "ref") + "&cs=XXXX", "status=461"},
        {"other study", "query=save&form=Saisie&id=ID41&page=2&ref=" + RoadHidden(first, "ref"), "status=461"},
        {"unknown key", "query=save&" + fields + "&key=NOPE&ref=" + RoadHidden(first, "ref"), "status=454"},
        {"no reference", "query=save&" + fields, "status=451"},
        {"noref is not enough", "query=save&" + fields + "&noref=1", "status=451"},
        {"no such form", "query=save&form=Autre&id=ID42", "status=450"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string reply = Post(c.body);
        EXPECT_NE(reply.find(c.status), std::string::npos) << reply.substr(0, 400);
        EXPECT_EQ(Records(), 2);
    }
}

TEST_F(RespondentRoadTest, BackAndStartOfTheForm)
{
    const std::string first = RoadBody(Get("query=input&form=Saisie"));
    const std::string second = RoadBody(PostBack(first, "v2=2"));
    // Back from page 2: page 1 again, the history emptied.
    const std::string back = RoadBody(PostBack(second, "v2=2&v3=7", "-1"));
    EXPECT_EQ(RoadHidden(back, "page"), "1") << back;
    EXPECT_EQ(RoadHidden(back, "pages"), "<none>");
    EXPECT_EQ(Records(), 2);
}

TEST_F(RespondentRoadTest, ModifyShowsTheRecordAndRefusesACompletedOneInModeOne)
{
    // Record index 1 is K2, and status 255 marks it as completed. With mode=1 it is refused with
    // 460, while mode=2 still shows it. K1 is left unfinished, and its last row asks for page 5 of
    // a form that has two, which gives 456.
    document->database->GetRecordHeader(1).status = 255;
    struct Case
    {
        const char* query;
        const char* expected;
    };
    const Case cases[] = {
        {"query=modify&form=Saisie&key=K1", "name=\"v2\""},
        {"query=modify&form=Saisie&key=K2&mode=1", "status=460"},
        {"query=modify&form=Saisie&key=K2&mode=2", "name=\"v2\""},
        {"query=modify&form=Saisie&key=K1&page=5", "status=456"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.query);
        const std::string reply = Get(c.query);
        EXPECT_NE(reply.find(c.expected), std::string::npos) << reply.substr(0, 600);
    }
}

TEST_F(RespondentRoadTest, AResultsPageOfARealSheet)
{
    const std::string reply = Get("query=results&view=Vue&frames=no");
    // Ruling out the 450 redirect first separates the two failures: a view that was not found, and
    // a view that was found but written without its text.
    EXPECT_EQ(reply.find("status=450"), std::string::npos) << reply.substr(0, 300);
    EXPECT_NE(RoadBody(reply).find("Bienvenue aux resultats"), std::string::npos) << reply;
}

TEST_F(RespondentRoadTest, AFailedCheckShowsTheSamePageWithItsMessage)
{
    auto* constraint = new Profile();
    // The expression describes the answers to refuse, not those to accept: 500 makes "Q2 > 100"
    // true and brings page 2 back with a message, while 50 makes it false and is saved.
    constraint->expression = "Q2 > 100";
    form->constraints.Add(constraint);
    const std::string first = RoadBody(Get("query=input&form=Saisie"));
    const std::string second = RoadBody(PostBack(first, "v1=K7&v2=1"));
    const std::string refused = RoadBody(PostBack(second, "v1=K7&v2=1&v3=500"));
    EXPECT_EQ(RoadHidden(refused, "page"), "2") << refused;
    EXPECT_NE(refused.find("<p class=\"message\">"), std::string::npos);
    EXPECT_EQ(Records(), 2);
    // This posts the same page 2 again, with the same reference as the refused post. It is
    // accepted, so a failed check does not use the reference up and the respondent can correct the
    // answer and save.
    const std::string saved = RoadBody(PostBack(second, "v1=K7&v2=1&v3=50"));
    EXPECT_NE(saved.find("Merci K7 !"), std::string::npos) << saved;
    EXPECT_EQ(Records(), 3);
}

// Each posted page of a three-page form checks its own answers: the page whose
// mandatory answer is left out comes back with that question's message, the
// pages before and after it go on, the last one completing the form.
TEST_F(RespondentRoadTest, EachPostedPageChecksItsOwnAnswers)
{
    // Q3 is the fourth question, so its field is v4. It is put on page index 2, which makes the
    // form three pages long. The server has not opened the study yet, so the change is in place
    // before the first request.
    Question* q3 = AddQuestion(*document->database, TypeNumeric, "Q3");
    AddInput(*form, "Q3", 2);
    Question* const questions[] = {q1, q2, q3};
    const char* const alerts[] = {"Q1 manque", "Q2 manque", "Q3 manque"};
    const char* const answers[] = {"v2=1", "v3=5", "v4=7"};
    for (int k = 0; k < 3; ++k)
    {
        questions[k]->GetRecord().Attributs |= QuestionMandatory;
        questions[k]->GetRecord().Alerte.Set(alerts[k]);
    }
    // Holds the expected count across all nine posts. It grows where a form completes, which is on
    // page 3 when the answer left out belongs to page 1 or 2: from 2 to 4 in all.
    int records = Records();
    for (int left = 0; left < 3; ++left)
        for (int page = 1; page <= 3; ++page)
        {
            // The key is different on each turn, K01 to K23, so a completed form makes a new
            // record instead of meeting one stored by an earlier turn.
            const std::string key = "K" + std::to_string(left) + std::to_string(page);
            SCOPED_TRACE(std::string(alerts[left]) + ", page " + std::to_string(page) + " posted");
            const std::string first = RoadBody(Get("query=input&form=Saisie"));
            const char* const history[] = {"", "1", "1;2"};
            // The body is written by hand so that any page can be posted directly, without walking
            // through those before it. The history matches the page, "1;2" for page 3, and is
            // URL-encoded. `query` stays "page" even on the last page.
            std::string body = "query=page&form=Saisie&id=ID42&ref=" + RoadHidden(first, "ref") +
                               "&page=" + std::to_string(page) + "&pages=" + UrlEncode(history[page - 1]) +
                               "&nextpage=0&v1=" + key;
            // All answers but one go with every post, whatever the page. A message can then come
            // from nothing but the missing answer, and it must appear on that question's page
            // alone: with Q1 missing, page 1 is refused while pages 2 and 3 go on.
            for (int k = 0; k < 3; ++k)
                if (k != left)
                    body += std::string("&") + answers[k];
            const std::string reply = RoadBody(Post(body));
            if (page == left + 1)
            {
                EXPECT_EQ(RoadHidden(reply, "page"), std::to_string(page)) << reply;
                EXPECT_NE(reply.find(std::string("<p class=\"message\">") + alerts[left] + "</p>"), std::string::npos)
                    << reply;
                EXPECT_EQ(Records(), records);
            }
            else if (page < 3)
            {
                EXPECT_EQ(RoadHidden(reply, "page"), std::to_string(page + 1)) << reply;
                EXPECT_EQ(reply.find("class=\"message\""), std::string::npos) << reply;
                EXPECT_EQ(Records(), records);
            }
            else
            {
                EXPECT_NE(reply.find("Merci " + key + " !"), std::string::npos) << reply;
                // The increment stands inside the comparison: this post must add exactly one
                // record, and the new count is the base for the turns that follow.
                EXPECT_EQ(Records(), ++records);
            }
        }
}

// The last page normally posts "save". A "page" post from it completes the form just the same, so
// it has to pass the same reference check: a wrong reference gives 451 and stores nothing, and the
// page's own one saves the record.
TEST_F(RespondentRoadTest, APagePostOnTheLastPageCompletesWithTheReplayCheck)
{
    const std::string first = RoadBody(Get("query=input&form=Saisie"));
    const std::string second = RoadBody(PostBack(first, "v1=K5&v2=2"));
    const std::string ref = RoadHidden(second, "ref");
    const std::string fields = "query=page&form=Saisie&id=ID42&page=2&pages=1&nextpage=0&v1=K5&v2=2&v3=3";
    EXPECT_NE(Post(fields + "&ref=bad").find("status=451"), std::string::npos);
    EXPECT_EQ(Records(), 2);
    EXPECT_NE(RoadBody(Post(fields + "&ref=" + ref)).find("Merci K5 !"), std::string::npos);
    EXPECT_EQ(Records(), 3);
}

TEST_F(RespondentRoadTest, CompletionQueuesTheUsageReportTheAfterSaveCallAndTheMails)
{
    server.usageReportAddress = "http://acc/u";
    document->linkAfter = "http://own/after?k=[Cle]";
    // The mails and their conditions are two parallel lists matched by position, so each turn adds
    // one to both. The empty condition lets its mail go, while "Q2 > 100" is false for the posted
    // 4, so the mail "jamais" must not be queued.
    for (const char* condition : {"", "Q2 > 100"})
    {
        auto* mail = new Mail();
        mail->to = "equipe@example.org";
        mail->subject = condition[0] == 0 ? "toujours [Cle]" : "jamais";
        document->mails.Add(mail);
        document->mailConditions.AddString(condition);
    }
    (void)NewRespondent("v1=K8&v2=1&v3=4&linkafter=http%3A%2F%2F127.0.0.1%3A9%2Fx");
    // The account in the report is the name of the folder above the one holding the study file.
    // Here that is the root of the test site, so the name is read from the path and not written
    // out.
    const std::string account = std::filesystem::path(site.root).filename().string();
    const std::vector<std::string> expected = {"url http://own/after?k=K8",
                                               "url http://acc/u?p_user=" + account + "&p_study=etude&p_units=3",
                                               "mail equipe@example.org toujours K8"};
    // Queued() has also emptied the queues here, so the check after the modification sees nothing
    // of this first completion.
    EXPECT_EQ(Queued(), expected);

    // A record found by its key is no new unit.
    const std::string modify = RoadBody(Get("query=modify&form=Saisie&key=K1&page=2"));
    (void)PostBack(modify, "v2=2&v3=9");
    EXPECT_EQ(q2->GetValueText(0, -1), String("9"));
    const std::vector<std::string> again = Queued();
    EXPECT_EQ(std::count_if(again.begin(), again.end(), [](const std::string& item) { return item.find("acc/u") != std::string::npos; }), 0);
}

// A post kept under an id is fetched by a second request, and its age alone decides the answer.
// The limit itself is already too late: 20 seconds gives 455 like 25, and 5 gives the page after
// the posted one, which asks v3.
TEST_F(RespondentRoadTest, StoredPostsAreTakenWithinTwentySeconds)
{
    struct Case
    {
        std::int64_t age;
        const char* expected;
    };
    for (const Case& c : {Case{25, "status=455"}, Case{20, "status=455"}, Case{5, "name=\"v3\""}})
    {
        SCOPED_TRACE(c.age);
        StudyRequest kept = StudyRequest::FromText("query=pagepost&form=Saisie&id=ID42&page=1&v2=1");
        // The age is set against the fake clock, so no test waits for it and the edge at exactly
        // 20 seconds is repeatable.
        kept.arrival = clock.seconds - c.age;
        document->AddPendingRequest(kept, "R1");
        const std::string reply = Get("query=pageget&form=Saisie&rid=R1&page=1&id=ID42");
        EXPECT_NE(reply.find(c.expected), std::string::npos) << reply.substr(0, 400);
        // Each turn reuses the id R1, so what is left of the previous turn's request is removed
        // first.
        document->pendingRequests.clear();
        EXPECT_EQ(Records(), 2);
    }
}

TEST_F(RespondentRoadTest, NorefAndRequestLinksOnlyWhereTheSettingsAllow)
{
    // With both settings on, a save without a reference is taken when it says noref=1, and the
    // address posted as linkafter replaces the study's own: the first item queued is the request's
    // address.
    server.acceptNoRef = true;
    server.requestLinks = true;
    document->linkAfter = "http://own/after";
    const std::string saved = Post("query=save&form=Saisie&id=ID42&page=2&noref=1&v1=K4&v2=1&v3=2"
                                   "&linkafter=http%3A%2F%2Fother%2Fx&lang=FR");
    EXPECT_NE(RoadBody(saved).find("Merci K4 !"), std::string::npos) << saved;
    EXPECT_EQ(Records(), 3);
    const std::vector<std::string> queued = Queued();
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued.front(), "url http://other/x");

    // Only http and https addresses are called.
    document->linkAfter = "file:///etc/passwd";
    server.requestLinks = false;
    (void)Post("query=save&form=Saisie&id=ID42&page=2&noref=1&v1=K3&v2=1&v3=2");
    // The record is stored although its after-save address is refused: just the call is left out.
    // The queue was emptied after the first save, so finding it empty speaks for this save alone.
    EXPECT_EQ(Records(), 4);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(RespondentRoadTest, AnInputPageWithANewKeyCarriesItAsAnAnswer)
{
    const std::string first = RoadBody(Get("query=input&form=Saisie&key=NEW1"));
    // No record holds NEW1, so the page must not carry it as a hidden key. If it did, the next
    // post would look for that record and be refused with 454. The key travels as the answer v1
    // instead, and the save creates the record under it.
    EXPECT_EQ(RoadHidden(first, "key"), "<none>");
    const std::string second = RoadBody(PostBack(first, "v1=NEW1&v2=1"));
    (void)PostBack(second, "v1=NEW1&v2=1&v3=1");
    ASSERT_EQ(Records(), 3);
    EXPECT_EQ(ToStdString(document->GetObservationKey(2)), "NEW1");
}

TEST_F(RespondentRoadTest, EndDateAnswerLimitAndAfterSaveActions)
{
    struct Case
    {
        const char* name;
        double periodEnd;
        int maxReplies;
        int afterSaveType;
        const char* expected;
    };
    // An end date of 0 and a limit of 0 mean that there is none. The limit of 1 is already passed
    // by the study's two records, so the entry page itself is refused. Action 9 is not a known one
    // and falls back to the message, while 0 gives the confirmation page with "Quitter".
    const Case cases[] = {
        {"end date passed", 2.0, 0, 1, "status=409"},
        {"answer limit", 0, 1, 1, "status=409"},
        {"bogus action is a message", 0, 0, 9, "Merci K6 !"},
        {"confirm", 0, 0, 0, "Quitter"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All three fields are set on every turn, so no row inherits a date or a limit from the
        // row before.
        document->periodEnd = c.periodEnd;
        document->maxReplies = c.maxReplies;
        document->afterSaveType = c.afterSaveType;
        const std::string first = Get("query=input&form=Saisie");
        // A closed study answers the first request with its status, so these rows end here; the
        // others go on to fill in and save the form.
        if (std::string(c.expected).rfind("status=", 0) == 0)
        {
            EXPECT_NE(first.find(c.expected), std::string::npos) << first.substr(0, 300);
            continue;
        }
        const std::string second = RoadBody(PostBack(RoadBody(first), "v1=K6&v2=1"));
        const std::string saved = PostBack(second, "v1=K6&v2=1&v3=1");
        EXPECT_NE(saved.find(c.expected), std::string::npos) << saved;
    }
}

// A form with an after-save action of its own uses it; one left to the
// publishing (-1) uses the study's.
TEST_F(RespondentRoadTest, AFormsOwnAfterSaveActionComesBeforeTheStudys)
{
    struct Case
    {
        const char* name;
        int formAction;
        const char* formThanks;
        const char* expected;
        const char* absent;
    };
    // The rows cover the order of choice. With -1 the form's text is ignored even though one is
    // set. With 1 the form's text is used, but an empty one falls back to the study's, giving
    // "Merci K8 !". With 0 the confirmation page comes in place of any thanks.
    const Case cases[] = {
        {"left to the publishing", -1, "Bravo [Cle]", "Merci K6 !", "Bravo"},
        {"the form's thanks", 1, "Bravo [Cle]", "Bravo K7", "Merci"},
        {"the form's thanks left empty", 1, "", "Merci K8 !", "Bravo"},
        {"the form's confirmation", 0, "", "Quitter", "Merci"},
    };
    // Every row saves under its own key, K6 to K9, and the thanks quote it, so text left over from
    // another row could not satisfy the check.
    int key = 6;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        form->linkAction = c.formAction;
        SetLanguageText(form->linkEditTexts, c.formThanks);
        const std::string answer = "v1=K" + std::to_string(key++);
        const std::string second = RoadBody(PostBack(RoadBody(Get("query=input&form=Saisie")), answer + "&v2=1"));
        const std::string saved = RoadBody(PostBack(second, answer + "&v2=1&v3=1"));
        EXPECT_NE(saved.find(c.expected), std::string::npos) << saved;
        EXPECT_EQ(saved.find(c.absent), std::string::npos) << saved;
    }
}

TEST_F(RespondentRoadTest, TheFormPagesScriptsPassNodeCheck)
{
    if (std::system("command -v node >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "node is not installed";
    const std::string page = RoadBody(Get("query=input&form=Saisie"));
    // [\s\S] also matches line ends, which a dot does not, and the lazy repeat stops at the first
    // closing tag, so each script is taken separately. Scripts loaded from a file have another
    // opening tag and are left out.
    const std::regex inline_script("<script type=\"text/javascript\">([\\s\\S]*?)</script>");
    std::string scripts;
    for (std::sregex_iterator it(page.begin(), page.end(), inline_script), end; it != end; ++it)
        scripts += (*it)[1].str() + "\n";
    // An empty file would pass the syntax check, so this first makes sure that the page's scripts
    // were really found.
    ASSERT_NE(scripts.find("OnValidate"), std::string::npos) << page;
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "respondent-road";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "form.js";
    {
        // The block closes the file before node is started, so that node reads all of it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << scripts;
    }
    EXPECT_EQ(std::system(("node --check '" + file.string() + "'").c_str()), 0) << scripts;
}

TEST_F(RespondentRoadTest, ConsultShowsTheRecordWithTheNavigationTheOptionsAsk)
{
    struct Case
    {
        const char* query;
        bool navigation;
        const char* expected;
    };
    // `expected` holds a text that must be absent, here a redirect's status. The first digit of
    // `options` turns the navigation on, recognised by its " > " button; without that digit, or
    // without any options, the button must not appear.
    const Case cases[] = {
        {"query=consult&form=Saisie&record=1&options=10000", true, "status="},
        {"query=consult&form=Saisie&record=1&options=00000", false, "status="},
        {"query=consult&form=Saisie&record=2&change=-1", false, "status="},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.query);
        const std::string reply = Get(c.query);
        EXPECT_EQ(reply.find(c.expected), std::string::npos) << reply.substr(0, 300);
        EXPECT_EQ(RoadBody(reply).find("value=\" &gt; \"") != std::string::npos, c.navigation) << reply;
    }
}

namespace
{

// The address a reply redirects to; empty when it does not.
std::string RoadLocation(const std::string& reply)
{
    // The leading line end makes the search match a header at the start of its line, and the case
    // must match as well.
    const std::string header = "\r\nLocation: ";
    const std::size_t at = reply.find(header);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + header.size();
    // If no line end follows, the count becomes a huge number and substr stops at the end of the
    // reply, so an address standing last is still returned whole.
    return reply.substr(start, reply.find("\r\n", start) - start);
}

// The respondents' directory: "ok" for the identifiers it knows.
class RoadDirectory : public UrlReader
{
public:
    // The call itself succeeds for every address; the verdict lies in the text. "ok" admits the
    // respondent, and any other text is a refusal that the form shows to them.
    bool ReadURL(const String& address, String& out) override
    {
        asked.push_back(ToStdString(address));
        const std::string text = ToStdString(address);
        // The "&" after each identifier keeps "login=K1" from also matching a longer one such as
        // K10.
        out = text.find("login=K1&") != std::string::npos || text.find("login=NEW&") != std::string::npos
                      || text.find("login=7&") != std::string::npos
                  ? String("ok")
                  : String("Inconnu de l'annuaire");
        return true;
    }
    std::vector<std::string> asked;
};

} // namespace

TEST_F(RespondentRoadTest, TheIdentificationFormAnswersEachRefusal)
{
    RoadDirectory directory;
    ScopedService<UrlReader> installedDirectory{&directory};
    document->identifierSource = 2;
    document->identifierUrl = "https://annuaire/verif";
    document->identifierVariable = "Cle";
    document->identifierUnique = 1;
    // Record 0 now holds 7 in Q2. It plays no part while the identifier is looked up in the key,
    // and serves further down as an identifier that has already been used.
    SetNumbers(*q2, {7, 0});
    struct Case
    {
        const char* name;
        const char* query;
        const char* expected;
        const char* absent;
    };
    // The rows go from no identifier, which shows the identification form without an error, to one
    // the directory refuses with its own text, then to K1, which has a record and continues it,
    // and to NEW, which has none and starts the form. K1 comes under the names `id` and `pwd`, the
    // others under `keyid` and `keypwd`.
    const Case cases[] = {
        {"first visit", "", "name=\"keyid\"", "incorrect"},
        {"unknown to the directory", "&keyid=K9&keypwd=x", "Inconnu de l'annuaire", "name=\"Q1\""},
        {"identifier of the key continues its record", "&id=K1&pwd=x", "name=\"v2\"", "keyid"},
        {"new identifier", "&keyid=NEW&keypwd=x", "name=\"v2\"", "keyid\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string page = Get(std::string("query=input&form=Saisie") + c.query);
        EXPECT_NE(page.find(c.expected), std::string::npos) << page;
        EXPECT_EQ(page.find(c.absent), std::string::npos) << page;
        EXPECT_EQ(Records(), 2);
    }
    // The form asks the directory's password too, and never carries one typed.
    const std::string form = Get("query=input&form=Saisie&pwd=secret");
    EXPECT_NE(form.find("type=\"password\" name=\"pwd\""), std::string::npos) << form;
    EXPECT_EQ(form.find("secret"), std::string::npos);
    EXPECT_NE(form.find("<form method=\"post\" name=\"quorin\" action=\"etude.hyp"), std::string::npos);
    // An identifier used before that is not the key; an address that is not https.
    document->identifierVariable = "Q2";
    // 7 is known to the directory, but record 0 already holds it in Q2. Q2 is not the key, so
    // there is no record to continue and the respondent is sent away with 458.
    EXPECT_NE(RoadLocation(Get("query=input&form=Saisie&keyid=7&keypwd=x")).find("status=458"), std::string::npos);
    document->identifierUrl = "http://annuaire/verif";
    // NEW was admitted a moment ago; what differs is the scheme of the directory's address. With
    // plain http the identifier counts as incorrect.
    const std::string refused = Get("query=input&form=Saisie&keyid=NEW&keypwd=x");
    EXPECT_NE(refused.find("Identificateur de saisie incorrect !"), std::string::npos) << refused;
    EXPECT_EQ(Records(), 2);
}

TEST_F(RespondentRoadTest, ClosedStudiesAndLockedRecordsSendTheRespondentAway)
{
    // Collection starts in the far future.
    document->periodBegin = 1e7;
    document->periodLink = "http://site/ferme?k=[Cle]";
    // A new respondent has no key yet, so [Cle] is replaced by nothing and the address ends in
    // "k=". The link takes the place of the status, which appears once the link is cleared below.
    EXPECT_EQ(RoadLocation(Get("query=input&form=Saisie")), "http://site/ferme?k=");
    EXPECT_EQ(Records(), 2);
    document->periodLink.Clear();
    EXPECT_NE(RoadLocation(Get("query=input&form=Saisie")).find("status=4511"), std::string::npos);
    EXPECT_NE(RoadLocation(Get("query=modify&form=Saisie&key=K1")).find("status=4511"), std::string::npos);
    EXPECT_EQ(Records(), 2);
    // The study has to be open again, or the quota checks below would meet the closed period
    // first.
    document->periodBegin = 0;
    // The cell of "oui" is full, that of "non" is not.
    document->quota.variables.AddString("Q1");
    // The values follow Q1's codes in order: 0 allowed for "oui", 5 for "non". K1 answered "oui"
    // and is sent to the quota's link, while K2 answered "non", with one record against 5, and
    // still gets the form.
    document->quota.values.Add(0);
    document->quota.values.Add(5);
    document->quota.enabled = 1;
    document->quota.link = "http://site/plein";
    EXPECT_EQ(RoadLocation(Get("query=modify&form=Saisie&key=K1")), "http://site/plein");
    EXPECT_NE(RoadBody(Get("query=modify&form=Saisie&key=K2")).find("name=\"v2\""), std::string::npos);
}

TEST_F(RespondentRoadTest, TheBeforeEntryLinkReplacesThePageOrFillsTheRecord)
{
    std::vector<std::string> called;
    std::string reply;
    // Takes the place of the network: it notes each address, checks the limit of 10 seconds and
    // returns whatever `reply` holds at that moment. It refers to locals of this test, so it can
    // serve only requests made before the test body ends.
    server.SetOutsideReader([&](const std::string& url, int seconds) {
        called.push_back(url);
        EXPECT_EQ(seconds, 10);
        return reply;
    });
    document->linkBefore = "http://own/avant?k=[Cle]&aspxid=";
    // An answer that does not begin with "ok" is shown to the respondent in place of the form.
    reply = "<p>Rendez-vous demain</p>";
    const std::string replaced = RoadBody(Get("query=input&form=Saisie&aspxid=S9"));
    EXPECT_EQ(replaced.find("name=\"v2\""), std::string::npos);
    EXPECT_NE(replaced.find("Rendez-vous demain"), std::string::npos) << replaced;
    ASSERT_EQ(called.size(), 1u);
    // The study's own address gets the session's parameters it leaves empty.
    EXPECT_EQ(called.back().rfind("http://own/avant?k=", 0), 0u) << called.back();
    EXPECT_NE(called.back().find("aspxid=S9"), std::string::npos) << called.back();

    // "ok" and fields: the fields go into the record, the form is shown.
    reply = "OKv3=9";
    EXPECT_NE(RoadBody(Get("query=modify&form=Saisie&key=K2")).find("name=\"v2\""), std::string::npos);
    EXPECT_EQ(q2->GetNumericValue(1, 0), 9);
    EXPECT_EQ(called.size(), 2u);
    // A page other than the first is not preceded by the link.
    (void)Get("query=modify&form=Saisie&key=K2&page=2");
    EXPECT_EQ(called.size(), 2u);

    // The request's address only where the settings allow, and without the session.
    document->linkBefore.Clear();
    reply = "ok";
    (void)Get("query=input&form=Saisie&aspxid=S9&linkbefore=http%3A%2F%2Fother%2Fx");
    // The study has no link now and the request's own is not allowed, so nothing was called and
    // the count is still 2.
    EXPECT_EQ(called.size(), 2u);
    server.requestLinks = true;
    (void)Get("query=input&form=Saisie&aspxid=S9&linkbefore=http%3A%2F%2Fother%2Fx%3Faspxid%3D");
    ASSERT_EQ(called.size(), 3u);
    // The session S9 was in the request, yet the parameter stays empty: it is filled in for the
    // study's own address but not for one that came with the request.
    EXPECT_EQ(called.back(), "http://other/x?aspxid=");
    // Only http and https are called.
    (void)Get("query=input&form=Saisie&linkbefore=file%3A%2F%2F%2Fetc%2Fpasswd");
    EXPECT_EQ(called.size(), 3u);
    EXPECT_EQ(Records(), 2);
}

TEST(OutsideAddressTest, AnAddressThatNeverAnswersIsGivenUpAtTheLimit)
{
    // A listener that accepts the connection and never answers.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The port is left at zero, so the system picks a free one, and getsockname reads back which
    // it was. Tests running side by side then do not compete for a fixed port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/avant";
    // A steady clock, so that a change of the system's time during the wait cannot disturb the
    // measurement.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadOutsideAddress(url, 1), "");
    const auto waited = std::chrono::steady_clock::now() - start;
    // It gives up at its limit: the server would never answer.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, testsupport::Stretched(std::chrono::seconds(30)));
    // Closing the listener ends the abandoned read.
    close(listener);
}

TEST_F(RespondentRoadTest, ConsultHeadPartsFollowTheOptions)
{
    struct Case
    {
        const char* options;
        const char* part;
        bool shown;
    };
    // Each digit of `options` switches one part, whatever the others say: the first the
    // navigation, the second the choice of stratum, the third a list, the fourth the print button
    // with its plain link, the fifth the record's own address. So "11101" shows no print button,
    // and "11110" shows no link on K1. A list also comes with the second digit.
    const Case cases[] = {
        {"01000", "Autre strate...", true},      {"10000", "Autre strate...", false},
        {"00100", "<select", true},              {"01000", "<select", true},
        {"00010", "value=\"Imprimer\"", true},   {"00010", "options=00000", true},
        {"11110", "value=\"Imprimer\"", true},   {"11101", "value=\"Imprimer\"", false},
        {"00001", ">K1</a>", true},              {"11110", ">K1</a>", false},
        {"00001", "value=\" &gt; \"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.options) + " " + c.part);
        const std::string page = RoadBody(Get(std::string("query=consult&form=Saisie&record=1&options=") + c.options));
        EXPECT_EQ(page.find(c.part) != std::string::npos, c.shown) << page;
    }
    // The record's own address is a consultation of its key; not with modification.
    const std::string own = RoadBody(Get("query=consult&form=Saisie&record=1&options=00001"));
    // Both halves of the link are checked: it points at the study's file, and its address ends in
    // the record's key.
    EXPECT_NE(own.find("<a href=\"etude.hyp?"), std::string::npos) << own;
    EXPECT_NE(own.find("key=K1\">K1</a>"), std::string::npos) << own;
    const std::string modify = RoadBody(Get("query=consult&form=Saisie&record=1&options=00001&modify=1"));
    EXPECT_EQ(modify.find(">K1</a>"), std::string::npos);
}

TEST_F(RespondentRoadTest, AnIntermediatePageOfAKeyedRecordFollowsTheConsultLink)
{
    // The post names page 1 of an existing record and asks for navigation through its options.
    // Without a consultation link the reply is the form's next page, with "save" since page 2 is
    // the last, and the navigation option has no effect.
    const std::string post = "query=page&form=Saisie&id=ID42&key=K1&page=1&nextpage=0&v2=2&options=10000";
    const std::string modify = RoadBody(Post(post));
    EXPECT_EQ(RoadHidden(modify, "query"), "save") << modify;
    EXPECT_EQ(modify.find("value=\" &gt; \""), std::string::npos);
    // A consultation link: the consult page of the record, with the link's list settings.
    const std::string consult =
        RoadBody(Post(post + "&linkurl=" + UrlEncode("etude.hyp?query=consult&sample=Q1%3D2&maxrecordlist=1")));
    // A consultation page has no `query` field to post, which is how it is told from the modify
    // page here.
    EXPECT_EQ(RoadHidden(consult, "query"), "<none>") << consult;
    EXPECT_NE(consult.find("value=\" &gt; \""), std::string::npos) << consult;
    // Any other link keeps the modify page.
    const std::string other = RoadBody(Post(post + "&linkurl=" + UrlEncode("etude.hyp?query=results")));
    EXPECT_EQ(RoadHidden(other, "query"), "save");
    EXPECT_EQ(Records(), 2);
    // All three posts carried v2=2 for K1, whose stored answer is 1, so an answer stored by
    // mistake would show here.
    EXPECT_EQ(q1->GetClosedAnswer(0, 0), 1) << "an intermediate page without auto stores nothing";
}

TEST_F(RespondentRoadTest, EditLegendChangesALegendOfAResultsSheet)
{
    Sheet* view = document->sheets->FindByName("Vue");
    ASSERT_NE(view, nullptr);
    auto made = std::make_unique<LegendObject>(view, KindTextBox);
    // The sheet takes ownership below; this pointer lets the test read the text as the server
    // leaves it.
    LegendObject* legend = made.get();
    legend->id = "L1";
    legend->SetText("Avant");
    view->AttachObject(std::move(made));
    // An id that is not on the sheet, a sheet that is the entry form and not a results view, and a
    // view that does not exist: each gets 450 and leaves the legend as it was.
    for (const char* refused : {"view=Vue&id=L9&text=x", "view=Saisie&id=L1&text=x", "view=Absente&id=L1&text=x"})
    {
        SCOPED_TRACE(refused);
        const std::string answer = Get(std::string("query=editlegend&") + refused);
        EXPECT_NE(RoadLocation(answer).find("status=450"), std::string::npos) << answer;
    }
    EXPECT_EQ(ToStdString(legend->GetText()), "Avant");
    // The results level is open in this study; the change is saved with it.
    std::filesystem::remove(site.Path("Etudes/etude.hyp"));
    const std::string reply = Get("query=editlegend&view=Vue&id=L1&text=Apr%E8s&linkok=http%3A%2F%2Fsite%2Ffait");
    EXPECT_EQ(RoadLocation(reply), "http://site/fait") << reply;
    EXPECT_TRUE(site.Exists("Etudes/etude.hyp"));
    // The accented letter arrives as the single byte E8 and is kept as that byte, not turned into
    // UTF-8.
    EXPECT_EQ(ToStdString(legend->GetText()), "Apr\xE8s");
}

TEST_F(RespondentRoadTest, ExecuteRunsTheScriptOverTheSample)
{
    // Level 1 with its code, the one request text that runs statements.
    document->SetAccessLevel(1, 2, "abc");
    // Without the login the script must not run, so "ok" is absent and Q2 of the second record is
    // still missing.
    EXPECT_EQ(Get("query=execute&code=Q2%20%3D%207").find("ok"), std::string::npos);
    EXPECT_TRUE(q2->IsMissing(1, false));
    // Q1 holds 1 and 2; the script gives Q2 a value on the records of the sample.
    const std::string ran = Get("query=execute&login=abc&sample=Q1%3D2&code=Q2%20%3D%207");
    EXPECT_NE(ran.find("ok"), std::string::npos) << ran;
    EXPECT_EQ(q2->GetNumericValue(1, 0), 7);
    EXPECT_TRUE(q2->IsMissing(0, false));
    // A file of the study's folder runs in place of the code; an unreadable one lets the code run.
    site.Write("Etudes/calcul.bas", "Q2 = 3\r\n");
    (void)Get("query=execute&login=abc&file=calcul.bas&code=Q2%20%3D%205");
    EXPECT_EQ(q2->GetNumericValue(0, 0), 3);
    (void)Get("query=execute&login=abc&file=absent.bas&code=Q2%20%3D%205");
    EXPECT_EQ(q2->GetNumericValue(0, 0), 5);
    // This file exists, but one folder above the study's. The request reaches for it with an
    // encoded "..", and the result is the code's 4 and not the file's 1: a path that leaves the
    // study's folder is not read.
    site.Write("calcul.bas", "Q2 = 1\r\n");
    (void)Get("query=execute&login=abc&file=..%2Fcalcul.bas&code=Q2%20%3D%204");
    EXPECT_EQ(q2->GetNumericValue(0, 0), 4);
    // A condition that is not one expression runs on nothing.
    (void)Get("query=execute&login=abc&sample=1%3A1&code=Q2%20%3D%209");
    // The 9 was not stored. A condition that cannot be read must not be taken as the whole sample,
    // or a mistyped one would change every record.
    EXPECT_EQ(q2->GetNumericValue(0, 0), 4);
}

TEST_F(RespondentRoadTest, PanelPageWritesTheFormAsTheLayoutAsks)
{
    for (const char* layout : {"", "&layout=no", "&layout=yes"})
    {
        SCOPED_TRACE(layout);
        const std::string reply = Get(std::string("query=panel&form=Saisie&record=1") + layout);
        EXPECT_EQ(reply.find("status="), std::string::npos) << reply.substr(0, 300);
        EXPECT_NE(RoadBody(reply).find("</html>"), std::string::npos) << reply;
    }
    const std::string every = RoadBody(Get("query=panel&form=Saisie&record=1"));
    const std::string positioned = RoadBody(Get("query=panel&form=Saisie&record=1&layout=no"));
    // Every page one after the other, or the record's positioned page with its navigation.
    std::size_t pictures = 0;
    // The search starts again one character after the last match, so each picture is counted once.
    // The form has two pages and each is drawn as one picture.
    for (std::size_t at = every.find("<img src="); at != std::string::npos; at = every.find("<img src=", at + 1))
        ++pictures;
    EXPECT_EQ(pictures, 2u) << every;
    EXPECT_EQ(every.find("position: absolute"), std::string::npos);
    EXPECT_NE(positioned.find("position: absolute"), std::string::npos) << positioned;
    // The navigation shows the place of the record among all: record 1 of the study's 2.
    EXPECT_NE(positioned.find("1 / 2"), std::string::npos);
    EXPECT_NE(RoadLocation(Get("query=panel&form=Absente")).find("status=450"), std::string::npos);
}

TEST_F(RespondentRoadTest, OfficeAnswersTheRequestedPagesAsPlainText)
{
    // "Consult" in any case is the consult mode; each record's form pages in turn.
    const std::string one = Get("query=office&mode=Consult&form=Saisie&format=xml&record=2");
    EXPECT_NE(one.find("Content-type: text/plain"), std::string::npos) << one.substr(0, 300);
    EXPECT_NE(RoadBody(one).find("<img src="), std::string::npos) << one;
    // The same page is asked for two records and then for one. The longer answer shows that the
    // range "1-2" was read as both and not as a single record.
    const std::string both = RoadBody(Get("query=office&mode=consult&form=Saisie&records=1-2&pages=2"));
    const std::string second = RoadBody(Get("query=office&mode=consult&form=Saisie&record=2&pages=2"));
    EXPECT_GT(both.size(), second.size());
    EXPECT_NE(both.find("position: absolute"), std::string::npos);
    const std::string results = Get("query=office&mode=RESULTS&view=Vue");
    EXPECT_NE(RoadBody(results).find("Bienvenue aux resultats"), std::string::npos) << results.substr(0, 300);
    EXPECT_NE(results.find("Content-type: text/plain"), std::string::npos);
    // Nothing to write answers nothing: 450.
    for (const char* query : {"query=office&mode=consult&form=Absente", "query=office&mode=results&view=Absente",
                              "query=office&mode=report&report=0", "query=office&mode=autre"})
    {
        SCOPED_TRACE(query);
        EXPECT_NE(RoadLocation(Get(query)).find("status=450"), std::string::npos);
    }
}

TEST_F(RespondentRoadTest, OfficePicturesAnswerTheAddressesOfTheDrawnPages)
{
    struct Case
    {
        const char* query;
        const char* extension;
        std::size_t lines;
    } cases[] = {
        {"query=office&mode=results&view=Vue&format=png", ".png", 1},
        {"query=office&mode=results&view=Vue&format=emf", ".emf", 1},
        {"query=office&mode=consult&form=Saisie&record=1&format=png", ".png", 2},
        {"query=office&mode=consult&form=Saisie&records=1-2&pages=2&format=emf", ".emf", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.query);
        const std::string reply = Get(c.query);
        EXPECT_NE(reply.find("Content-type: text/plain"), std::string::npos) << reply.substr(0, 300);
        const std::string body = RoadBody(reply);
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < body.size();)
        {
            const std::size_t end = body.find("\r\n", at);
            // Every line must be closed, the last one too. Stopping here also keeps `end + 2` from
            // being computed on a search that found nothing, which would send the loop back to the
            // start.
            ASSERT_NE(end, std::string::npos) << body;
            lines.push_back(body.substr(at, end - at));
            at = end + 2;
        }
        ASSERT_EQ(lines.size(), c.lines) << body;
        for (const std::string& line : lines)
        {
            EXPECT_EQ(line.find('/'), std::string::npos) << line; // beside the page asked for
            EXPECT_EQ(line.substr(line.size() - 4), c.extension);
            // A working file of the study, written among its pages.
            EXPECT_EQ(line[0], '_');
            // The size stays 0 if no file of that name is found under the site, so the check below
            // covers both a missing file and an empty one.
            std::uintmax_t size = 0;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(site.root))
                if (entry.path().filename() == line)
                    size = entry.file_size();
            EXPECT_GT(size, 0u) << line;
        }
    }
}

TEST_F(RespondentRoadTest, ReportsOfARealStudyWriteTheirViews)
{
    // There is no report yet, so number 0 gives 450. The request has a second use: it makes the
    // server open the study, which the lookup below needs.
    const std::string none = Get("query=reports&report=0");
    EXPECT_NE(RoadLocation(none).find("status=450"), std::string::npos);
    // The server opened the study: its report is added on the served document.
    Study* served = nullptr;
    {
        // The lease is given back at the end of the block, before the next request needs the
        // study. The pointer taken from it is used afterwards, which holds because the server
        // keeps the study open between requests.
        StudyLease lease = server.Studies().Find(site.Path("Etudes/etude.hyp"), clock.Milliseconds());
        ASSERT_TRUE(lease);
        served = lease->GetStudyDocument();
    }
    ASSERT_NE(served, nullptr);
    // This is the first report of the study, so the requests below reach it as number 0.
    Report* report = served->AddReport(); // the views, not the form
    ASSERT_NE(report, nullptr);
    report->samplesMode = 0;
    const std::string page = Get("query=reports&report=0");
    EXPECT_EQ(page.find("status="), std::string::npos) << page.substr(0, 300);
    EXPECT_NE(RoadBody(page).find("Bienvenue aux resultats"), std::string::npos) << page;
    EXPECT_NE(RoadBody(page).find("</html>"), std::string::npos);
    EXPECT_NE(RoadBody(Get("query=office&mode=report&report=0")).find("Bienvenue aux resultats"), std::string::npos);
    // With strata (the whole sample only here) the sheets sit in a row of a table.
    report->samplesMode = 1;
    const std::string rows = RoadBody(Get("query=reports&report=0"));
    EXPECT_NE(rows.find("<table>\r\n<tr><td>"), std::string::npos) << rows;
    EXPECT_NE(rows.find("Bienvenue aux resultats"), std::string::npos);
}

TEST_F(RespondentRoadTest, TheAppletFormOfAReportCarriesItsViewsAndStrataInsideItsScript)
{
    (void)Get("query=reports&report=0");
    {
        StudyLease lease = server.Studies().Find(site.Path("Etudes/etude.hyp"), clock.Milliseconds());
        ASSERT_TRUE(lease);
        Report* report = lease->GetStudyDocument()->AddReport();
        ASSERT_NE(report, nullptr);
        report->samplesMode = 1;
    }
    const std::string reply = Get("query=reports&report=0&format=java");
    EXPECT_EQ(reply.find("status="), std::string::npos) << reply.substr(0, 300);
    const std::string page = RoadBody(reply);
    const std::size_t script = page.find("WriteAppletTag(");
    ASSERT_NE(script, std::string::npos) << page;
    // The views and strata are parameters of the applet, inside its literal.
    const std::size_t view = page.find("<param name=\\\"view1\\\" value=\\\"Vue\\\">", script);
    const std::size_t stratum = page.find("<param name=\\\"samp", script);
    const std::size_t end = page.find("<\\/applet>", script);
    ASSERT_NE(view, std::string::npos) << page.substr(script, 3000);
    ASSERT_NE(stratum, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LT(view, end);
    EXPECT_LT(stratum, end);
    // Inside the script the closing tag is written with an escaped slash, so a plain one anywhere
    // in the page would mean markup written outside the string.
    EXPECT_EQ(page.find("</applet>"), std::string::npos) << "nothing outside the script";
    // The script itself still parses.
    const std::size_t open = page.rfind("<script", script);
    const std::size_t close = page.find("</script>", script);
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    const std::string body = page.substr(page.find('>', open) + 1, close - page.find('>', open) - 1);
    const std::string file = site.Path("applet.js");
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // node reads it. Node checks the syntax and runs nothing.
    std::ofstream(file) << "function WriteAppletTag(text) {}\n" << body;
    if (std::system("command -v node >/dev/null 2>&1") == 0)
    {
        EXPECT_EQ(std::system(("node --check " + file).c_str()), 0) << body;
    }
}

TEST_F(RespondentRoadTest, AServedInputPageRunsItsScriptsInABrowser)
{
    if (std::system("command -v chromium-headless-shell >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "chromium-headless-shell is not installed (scripts/deps.txt)";
    std::string page = RoadBody(Get("query=input&form=Saisie"));
    const std::size_t end = page.rfind("</body>");
    ASSERT_NE(end, std::string::npos) << page;
    // The page's own functions exist once its scripts have run.
    page.insert(end, "<script>document.body.setAttribute('data-check', typeof OnValidate + ' ' + "
                     "document.forms.length);</script>");
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "respondent-road-browser";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "input.html";
    const std::filesystem::path dump = folder / "input.dom";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << page;
    }
    // The browser gets a profile of its own under the output folder and a proxy on a local port,
    // so that the page fetches nothing from outside, and it is stopped after 60 seconds.
    // --dump-dom writes the document as it stands after the scripts have run, which is where the
    // attribute set above can be read.
    const std::string command = "timeout 60 chromium-headless-shell --headless --no-sandbox --user-data-dir='" +
                                (folder / "profile").string() +
                                "' --disable-background-networking --disable-component-update --no-first-run "
                                "--proxy-server=127.0.0.1:9 --dump-dom 'file://" +
                                file.string() + "' > '" + dump.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dump, std::ios::binary);
    const std::string dom((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(dom.find("data-check=\"function 1\""), std::string::npos) << dom.substr(0, 2000);
    EXPECT_NE(dom.find("name=\"quorin\""), std::string::npos);
}

// A question caption holding quotes, an entity and an unclosed tag is text of
// one element of the served input page, as the browser reads it, and makes
// no attribute or element of its own.
TEST_F(RespondentRoadTest, AQuestionCaptionIsTextOfTheServedPageInTheBrowser)
{
    if (!testsupport::HasHeadlessBrowser())
        GTEST_SKIP() << "chromium-headless-shell is not installed (scripts/deps.txt)";
    // Each part would show if the text were read as markup: "&amp;" would shrink to a single "&",
    // the quotes would end an attribute and let x or y start one, and the open tag would make an
    // element with z.
    const std::string caption = "Prix &amp; \"net\" d'un' x='1\" y=\"2 <b z=3";
    Question* q3 = AddQuestion(*document->database, TypeNumeric, "Q3");
    q3->SetLabel(FromStdString(caption));
    // Page index 0 puts the question on the entry page, the one page this test loads.
    AddInput(*form, "Q3", 0);
    std::string page = RoadBody(Get("query=input&form=Saisie"));
    const std::size_t end = page.rfind("</body>");
    ASSERT_NE(end, std::string::npos) << page;
    // `holders` counts the text nodes that hold the whole caption. Script elements are skipped
    // because this script contains the caption itself. `injected` counts elements that have gained
    // an x, y or z attribute.
    page.insert(end, "<script>\nvar caption = " + testsupport::JsLiteral(caption) +
                         ";\nvar holders = 0, injected = 0;\n"
                         "var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);\n"
                         "while (walker.nextNode())\n"
                         "  if (walker.currentNode.parentNode.tagName !== 'SCRIPT' && "
                         "walker.currentNode.data.indexOf(caption) >= 0) holders++;\n"
                         "var all = document.getElementsByTagName('*');\n"
                         "for (var k = 0; k < all.length; k++)\n"
                         "  if (all[k].hasAttribute('x') || all[k].hasAttribute('y') || all[k].hasAttribute('z')) "
                         "injected++;\n"
                         "document.body.setAttribute('data-result', holders + ' ' + injected);\n</script>");
    const std::string dom = testsupport::BrowserDom(std::filesystem::path(SUITE_OUTPUT_DIR) / "respondent-road-caption",
                                                    "input", page);
    ASSERT_FALSE(dom.empty()) << "the browser did not run";
    // "1 0" means that the caption was found whole in one text node and that no element took an
    // attribute from it.
    EXPECT_NE(dom.find("data-result=\"1 0\""), std::string::npos) << dom.substr(0, 4000);
}

TEST_F(RespondentRoadTest, TheSheetsPageWritersFrameTheirPagesAsTheServerDoes)
{
    // A background, a centred page and an extra style sheet are set so that each leaves a trace to
    // look for in the framed page.
    form->backgroundMode = 1;
    form->backgroundColour = 0x336699;
    form->centreInBrowser = true;
    server.context.css = "/extra.css";
    // These are the services the fixture installed over its server, so the sheet is framed with
    // the server's settings.
    const SheetPageServices& services = GetPageServices();
    const std::string links = ToStdString(services.GetStyleLinks(*form));
    EXPECT_NE(links.find("href=\"/talvek.css\""), std::string::npos) << links;
    EXPECT_NE(links.find("href=\"/extra.css\""), std::string::npos) << links;
    struct Case
    {
        const char* name;
        int answerForm;
        std::string pageTemplate;
        std::vector<std::string> holds;
        std::vector<std::string> lacks;
    };
    // The own page gets the full head, the colour and the centring. A template has its two
    // placeholders replaced, with the style links placed at the start of its body. XML answers get
    // the bare content, without any html or meta element.
    const Case cases[] = {
        {"own page", AnswerHtml, "",
         {FixedHeadLines(), "bgcolor=\"#336699\"", "text-align:center", "<meta name=\"x\"/>", "<p>corps</p>"}, {}},
        {"template", AnswerHtml, "<html><head><title>TitreQuorin</title></head><body>PageQuorin</body></html>",
         {"<body>" + links, "/talvek.js\"></script>\r\n<meta name=\"x\"/><p>corps</p></body>"},
         {"PageQuorin", "TitreQuorin"}},
        {"xml answers", AnswerXml, "", {"<p>corps</p>"}, {"<html", "<meta"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The frame is chosen at the time of the call, from the answer form and the template the
        // server holds then, so both are set anew for every row.
        server.answerForm = c.answerForm;
        server.context.pageTemplate = c.pageTemplate;
        const std::string page =
            ToStdString(services.WrapPage(*form, "<p>corps</p>", "<meta name=\"x\"/>", FromStdString(links)));
        for (const std::string& part : c.holds)
            EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
        for (const std::string& part : c.lacks)
            EXPECT_EQ(page.find(part), std::string::npos) << part << "\n" << page;
    }
    // The last row left the server on XML answers, which would strip the frame from the export
    // below.
    server.answerForm = AnswerHtml;
    server.context.pageTemplate.clear();
    // An export under the server takes the server's frame.
    std::filesystem::create_directories(site.Path("export"));
    Strings files;
    Strings captions;
    ASSERT_TRUE(form->ExportPagesAsHTML(FromNativePath(site.Path("export/saisie.doc").c_str()), "p", String(), -1, 0,
                                        false, true, false, files, captions));
    // One file is expected, and its name is built from the given one: "saisie" without its
    // extension, then the "p" passed above, then the number 1.
    ASSERT_EQ(files.GetCount(), 1);
    std::ifstream in(site.Path("export/saisiep1.htm"), std::ios::binary);
    const std::string exported((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The exported page must show the same head, style sheet and colour as a served one, which
    // proves that the export went through the installed services.
    EXPECT_NE(exported.find(FixedHeadLines()), std::string::npos) << exported.substr(0, 600);
    EXPECT_NE(exported.find("href=\"/extra.css\""), std::string::npos);
    EXPECT_NE(exported.find("bgcolor=\"#336699\""), std::string::npos);
}
