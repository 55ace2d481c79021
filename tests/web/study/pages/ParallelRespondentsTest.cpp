// Respondents of several studies answered by several page workers at once:
// every thanked form is stored whole, in its own study and its own record,
// and its journal entry is on disk.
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

constexpr int Studies = 3;
constexpr int Clients = 12;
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

TEST(ParallelRespondents, FormsOfManyRespondentsAcrossStudiesAreAllStoredAndNoneMixed)
{
    respondents::RespondentSite site(Studies, respondents::FormShape{6, 2});
    ASSERT_TRUE(site.Start(4));
    std::vector<std::multiset<int>> sent(Studies);
    std::vector<int> thanked(Clients, 0);
    std::vector<std::thread> clients;
    for (int c = 0; c < Clients; ++c)
    {
        const int study = c % Studies;
        for (int f = 0; f < FormsPerClient; ++f)
            sent[static_cast<std::size_t>(study)].insert(c * 1000 + f);
        clients.emplace_back([&site, &thanked, c, study] {
            // Half the clients keep their connection, half open one per page.
            respondents::RespondentLink link(site.port, c % 2 == 0);
            const std::string path = site.StudyPath(study);
            for (int f = 0; f < FormsPerClient; ++f)
            {
                bool ok = false;
                std::string page = link.Exchange(respondents::EntryRequest(path), ok);
                for (int p = 0; p < site.shape.pages && ok; ++p)
                    page = link.Exchange(respondents::PagePost(path, page, c * 1000 + f, site.shape), ok);
                if (ok && page.find("Merci !") != std::string::npos)
                    ++thanked[static_cast<std::size_t>(c)];
            }
        });
    }
    for (std::thread& client : clients)
        client.join();
    for (int c = 0; c < Clients; ++c)
        EXPECT_EQ(thanked[static_cast<std::size_t>(c)], FormsPerClient) << "client " << c;
    for (int s = 0; s < Studies; ++s)
    {
        const std::multiset<int>& expected = sent[static_cast<std::size_t>(s)];
        EXPECT_EQ(RespondentsOf(*site.Document(s).database, site.shape), expected) << "study " << s;
        // What the replies thanked for is in the study's journal on disk.
        std::unique_ptr<DBase> replayed = respondents::MakeFormSurvey(site.AnswersFile(s) + ".copy", site.shape);
        ASSERT_GE(AnswerJournal::Replay(AnswerJournal::PathFor(site.AnswersFile(s)), *replayed), 0);
        EXPECT_EQ(RespondentsOf(*replayed, site.shape), expected) << "study " << s << " from its journal";
    }
}

} // namespace
