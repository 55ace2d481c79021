/*
 * Serves answers from memory through the GeneralisedAnswers interface, so that table code can run
 * on a few lines of test data. Add stores a question and returns the index by which the other
 * methods know it. The number of observations is not derived from the stored answers and has to be
 * set by the test. An unknown question index gives a neutral result such as 0 or an empty text.
 */
#pragma once

#include "analysis/tabulation/generalised/GeneralisedAnswers.h"

#include <map>
#include <string>
#include <vector>

// Answers held in memory, question by question, for the generalised table.
struct FakeQuestion
{
    // With a default on each field, a test names only those it needs. Designated initialisers must
    // follow the order of declaration, so moving a field can break the tests.
    int type = 6;
    std::string name = "Q";
    std::vector<std::string> texts = {};
    std::vector<double> dates = {};
    // One inner list per observation, holding all the categories it cites.
    std::vector<std::vector<int>> codes = {};
    int categories = 0;
    int dateKind = 0;
};

class FakeAnswers : public quorin::GeneralisedAnswers
{
public:
    int Add(FakeQuestion q)
    {
        questions.push_back(std::move(q));
        return static_cast<int>(questions.size()) - 1;
    }
    int ObservationCount() override { return observations; }
    bool IsSelected(int observation) override
    {
        // Only the presence of the key counts: an entry mapped to false would exclude the
        // observation too.
        return unselected.count(observation) == 0;
    }
    int QuestionType(int q) override { return Valid(q) ? questions[At(q)].type : 0; }
    std::string QuestionName(int q) override { return Valid(q) ? questions[At(q)].name : ""; }
    // A stored text wins over codes. Without one for this observation, the first code is written
    // as a number, so codes {1, 2} give "1". The result is cut to limit bytes.
    std::string AnswerText(int q, int i, int limit) override
    {
        if (!Valid(q))
            return "";
        const FakeQuestion& f = questions[At(q)];
        std::string text;
        if (i < static_cast<int>(f.texts.size()))
            text = f.texts[static_cast<std::size_t>(i)];
        else if (i < static_cast<int>(f.codes.size()))
            text = f.codes[static_cast<std::size_t>(i)].empty() ? "" : std::to_string(f.codes[static_cast<std::size_t>(i)][0]);
        if (static_cast<int>(text.size()) > limit)
            text.resize(static_cast<std::size_t>(limit));
        return text;
    }
    double DateValue(int q, int i) override
    {
        if (!Valid(q) || i >= static_cast<int>(questions[At(q)].dates.size()))
            return 0;
        return questions[At(q)].dates[static_cast<std::size_t>(i)];
    }
    int DateKind(int q) override { return Valid(q) ? questions[At(q)].dateKind : 0; }
    std::vector<int> CategoryCodes(int q, int i) override
    {
        // An observation without stored codes answers with the single code 0, whose label is "NR".
        if (!Valid(q) || i >= static_cast<int>(questions[At(q)].codes.size()))
            return {0};
        return questions[At(q)].codes[static_cast<std::size_t>(i)];
    }
    int CategoryCount(int q) override { return Valid(q) ? questions[At(q)].categories : 0; }
    std::string CategoryLabel(int q, int k) override
    {
        // Labels are made up from the question name: category 2 of question "C" is "C2".
        return k == 0 ? std::string("NR") : QuestionName(q) + std::to_string(k);
    }
    std::string QuestionText(int q) override { return "Texte " + QuestionName(q); }
    bool CountNonResponses() override { return countNonResponses; }

    std::vector<FakeQuestion> questions;
    std::map<int, bool> unselected;
    int observations = 0;
    bool countNonResponses = false;

private:
    bool Valid(int q) const { return q >= 0 && q < static_cast<int>(questions.size()); }
    static std::size_t At(int q) { return static_cast<std::size_t>(q); }
};
