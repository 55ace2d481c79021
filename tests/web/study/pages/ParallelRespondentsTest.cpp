// Respondents of several studies, or many of one study, answered by several
// page workers at once: every page shown is the respondent's own, every
// thanked form is stored whole, in its own study and its own record, and its
// journal entry is on disk.
#include "core/text/StdString.h"
#include "study/Study.h"
#include "study/online/AnswerJournal.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "tests/web/study/RespondentSite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr int FormsPerClient = 8;

// The respondent an observation's answers name (from its first numeric
// question), or -1 when any answer names another one.
int RespondentOf(const Survey& survey, int o, const respondents::FormShape& shape)
{
    const Question* first = survey.FindQuestion("Q2");
    if (first == nullptr)
        return -1;
    const int respondent = std::atoi(first->GetValueText(o, -1).GetText()) - 2;
    const std::vector<std::string> labels = {"un", "deux", "trois", "quatre"};
    for (int q = 1; q <= shape.questions; ++q)
    {
        const Question* question = survey.FindQuestion(FromStdString("Q" + std::to_string(q)));
        const std::string value = question != nullptr ? ToStdString(question->GetValueText(o, -1)) : std::string();
        const std::string expected = respondents::QuestionType(q) == TypeClosed
                                         ? labels[static_cast<std::size_t>(respondent % 4)]
                                         : std::to_string(respondent + q);
        if (value != expected)
            return -1;
    }
    return respondent;
}

// The respondents a survey's observations name; -1 for a mixed observation.
std::multiset<int> RespondentsOf(const Survey& survey, const respondents::FormShape& shape)
{
    std::multiset<int> found;
    for (int o = 0; o < survey.GetRecordCount(); ++o)
        found.insert(RespondentOf(survey, o, shape));
    return found;
}

// What is wrong with the page a respondent is shown after `posted` posts
// (0: the entry page), empty when it is right: the form's next page, with
// its reference, the inputs of that page's questions, and the respondent's
// own answers of the pages before as hidden fields.
std::string PageFault(const std::string& page, int posted, const std::string& reference, int respondent,
                      const respondents::FormShape& shape)
{
    if (posted == shape.pages)
        return page.find("Merci !") != std::string::npos ? std::string() : "no thanks after the last page";
    const std::string where = " on page " + std::to_string(posted);
    const std::string query = respondents::HiddenValue(page, "query");
    if (query != (posted + 1 == shape.pages ? "save" : "page"))
        return "query \"" + query + "\"" + where;
    if (posted > 0 && respondents::HiddenValue(page, "ref") != reference)
        return "another form's reference" + where;
    const int perPage = (shape.questions + shape.pages - 1) / shape.pages;
    for (int q = 1; q <= shape.questions; ++q)
    {
        // The key question is v1: Q<q> is v<q + 1>.
        const std::string name = "name=\"v" + std::to_string(q + 1) + "\"";
        const bool hidden = page.find("type=\"hidden\" " + name) != std::string::npos;
        const bool named = page.find(name) != std::string::npos;
        const int on = (q - 1) / perPage;
        const std::string answer = std::to_string(respondents::QuestionType(q) == TypeClosed ? 1 + respondent % 4
                                                                                             : respondent + q);
        if (on < posted && page.find("type=\"hidden\" " + name + " value=\"" + answer + "\"") == std::string::npos)
            return "question " + std::to_string(q) + " without the respondent's answer" + where;
        if (on == posted && (hidden || !named))
            return "question " + std::to_string(q) + " not asked" + where;
        if (on > posted && named)
            return "question " + std::to_string(q) + " asked early" + where;
    }
    return {};
}

struct ParallelCase
{
    const char* name;
    int studies;
    int clients;
    int workers;
};

class ParallelRespondents : public ::testing::TestWithParam<ParallelCase>
{
};

// Every client's forms are thanked, each page it is shown is its own form's
// next page, and each study holds exactly its respondents, in memory and in
// its journal on disk.
TEST_P(ParallelRespondents, FormsOfManyRespondentsAreAllStoredAndNoneMixed)
{
    const ParallelCase& shape = GetParam();
    respondents::RespondentSite site(shape.studies, respondents::FormShape{6, 2});
    ASSERT_TRUE(site.Start(shape.workers));
    std::vector<std::multiset<int>> sent(static_cast<std::size_t>(shape.studies));
    std::vector<int> thanked(static_cast<std::size_t>(shape.clients), 0);
    std::vector<std::string> faults(static_cast<std::size_t>(shape.clients));
    std::vector<std::thread> clients;
    for (int c = 0; c < shape.clients; ++c)
    {
        const int study = c % shape.studies;
        for (int f = 0; f < FormsPerClient; ++f)
            sent[static_cast<std::size_t>(study)].insert(c * 1000 + f);
        clients.emplace_back([&site, &thanked, &faults, c, study] {
            // Half the clients keep their connection, half open one per page.
            respondents::RespondentLink link(site.port, c % 2 == 0);
            const std::string path = site.StudyPath(study);
            std::string& fault = faults[static_cast<std::size_t>(c)];
            for (int f = 0; f < FormsPerClient; ++f)
            {
                bool ok = false;
                std::string page = link.Exchange(respondents::EntryRequest(path), ok);
                const std::string reference = respondents::HiddenValue(page, "ref");
                for (int p = 0; ok && fault.empty(); ++p)
                {
                    fault = PageFault(page, p, reference, c * 1000 + f, site.shape);
                    if (p == site.shape.pages)
                        break;
                    page = link.Exchange(respondents::PagePost(path, page, c * 1000 + f, site.shape), ok);
                }
                if (ok && page.find("Merci !") != std::string::npos)
                    ++thanked[static_cast<std::size_t>(c)];
            }
        });
    }
    for (std::thread& client : clients)
        client.join();
    for (int c = 0; c < shape.clients; ++c)
    {
        EXPECT_EQ(thanked[static_cast<std::size_t>(c)], FormsPerClient) << "client " << c;
        EXPECT_EQ(faults[static_cast<std::size_t>(c)], "") << "client " << c;
    }
    for (int s = 0; s < shape.studies; ++s)
    {
        const std::multiset<int>& expected = sent[static_cast<std::size_t>(s)];
        EXPECT_EQ(RespondentsOf(*site.Document(s).database, site.shape), expected) << "study " << s;
        // What the replies thanked for is in the study's journal on disk.
        std::unique_ptr<DBase> replayed = respondents::MakeFormSurvey(site.AnswersFile(s) + ".copy", site.shape);
        ASSERT_GE(AnswerJournal::Replay(AnswerJournal::PathFor(site.AnswersFile(s)), *replayed), 0);
        EXPECT_EQ(RespondentsOf(*replayed, site.shape), expected) << "study " << s << " from its journal";
    }
}

INSTANTIATE_TEST_SUITE_P(, ParallelRespondents,
                         ::testing::Values(ParallelCase{"AcrossStudies", 3, 12, 4},
                                           ParallelCase{"OfOneStudy", 1, 16, 4}),
                         [](const ::testing::TestParamInfo<ParallelCase>& info) { return info.param.name; });

} // namespace
