#pragma once

#include "analysis/shell/util/Words.h"
#include "analysis/text/lexicon/LexiconBuild.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/tables/LexicalTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The default separators of the settings file and a lexicon built from a
// list of answers, every observation selected.
class TextFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        quorin::Words().wordSeparators = "\\ \" ' - = + & # % ^ \xA7 @ ~  \xBB \xAB \x92 \x96 ` \x85";
        quorin::Words().groupSeparators = " , / ( ) { } [ ] < > ";
        quorin::Words().sentenceSeparators = " . ? \xBF ! : ; ";
        // The choice of a table's words is asked once per run: the test that
        // shows it asks for it again.
        quorin::CurrentLexicalTable().selectionAsked = true;
    }

    static quorin::SelectedAnswerReader Corpus(const std::vector<std::string>& answers)
    {
        return [answers](int i, std::string& text)
        {
            text = answers[static_cast<std::size_t>(i)];
            return true;
        };
    }

    void Build(const std::vector<std::string>& answers)
    {
        corpus = answers;
        ASSERT_TRUE(quorin::BuildLexicon(lexicon, static_cast<int>(answers.size()), Corpus(answers)));
        lexicon.Sort(1);
    }

    int Word(const char* text) const { return lexicon.FindWord(text); }

    void Mark(const char* text)
    {
        int form = -1;
        lexicon.FindWord(text, &form);
        ASSERT_GE(form, 0) << text;
        lexicon.SetMarked(form, true);
    }

    quorin::TextLexicon lexicon;
    std::vector<std::string> corpus;
};
