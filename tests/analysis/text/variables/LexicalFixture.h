/*
 * Gives the tests a survey on disk and a self-contained setting for the lexical variables. SetUp
 * swaps process-wide state (the new-variable hook, the settings file path, XDG_DATA_HOME, the
 * navigation and the workshop's lexicon), and TearDown puts the saved hook, path and environment
 * back before the base class cleans up. A test makes its survey, calls BuildLexiconOf so that the
 * workshop holds a lexicon, and only then marks words in it. ReopenedTexts opens the survey a
 * second time in a document of its own, so what it returns has been through the file.
 */
#pragma once

#include "tests/analysis/text/corpus/CorpusTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/text/navigation/NavigationFilter.h"
#include "analysis/text/variables/LexicalVariables.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariablePipeline.h"

#include <cstdlib>

// A corpus survey whose new variables go through the program's variable
// pipeline and the text analysis's computations, the settings and the
// lemmatiser's exchange folder in the fixture's folder.
class LexicalFixture : public CorpusFixture
{
protected:
    void SetUp() override
    {
        CorpusFixture::SetUp();
        settings.cutMode = quorin::CutByParagraph;
        quorin::Pipeline() = quorin::VariablePipeline();
        quorin::RegisterPipelineKinds();
        savedPipeline = quorin::NewVariablePipeline();
        // The hook's signature has no room for the kind's settings, so they travel in the shared
        // pipeline object. nameGiven holds for this one append and is cleared at once, or a later
        // append would still see it. Index 0 is a valid question, hence the test for q >= 0.
        quorin::NewVariablePipeline() = [](quorin::SurveyDocument& d, int kind) {
            quorin::VariablePipeline& p = quorin::Pipeline();
            p.combinationKind = kind;
            p.nameGiven = true;
            const int q = quorin::tools::AppendNewVariable(d, quorin::ReformatWaitKind);
            p.nameGiven = false;
            return q >= 0;
        };
        quorin::InstallLexicalComputations();
        savedIni = quorin::Paths().quorinIniPath;
        quorin::Paths().quorinIniPath = Path("Quorin.ini");
        const char* data = std::getenv("XDG_DATA_HOME");
        // A std::string cannot be made from the null that getenv returns for an unset variable.
        // hadData tells unset from empty, so that TearDown unsets the variable instead of leaving
        // it empty.
        savedData = data != nullptr ? data : "";
        hadData = data != nullptr;
        ::setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
        quorin::Navigation() = quorin::NavigationSettings();
        quorin::Workshop().lexicon.Free();
    }
    void TearDown() override
    {
        quorin::NewVariablePipeline() = savedPipeline;
        quorin::Paths().quorinIniPath = savedIni;
        if (hadData)
            ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        quorin::Workshop().lexicon.Free();
        quorin::Workshop().lexicon.studiedQuestion = -1;
        CorpusFixture::TearDown();
    }
    // The workshop's lexicon of the question, sorted by occurrences.
    void BuildLexiconOf(int q)
    {
        quorin::TextLexicon& lexicon = quorin::Workshop().lexicon;
        lexicon.studiedQuestion = q;
        if (!doc.answersLoaded)
            quorin::PrepareObservations(doc);
        ASSERT_TRUE(quorin::BuildLexicon(lexicon, doc.observationCount, quorin::DocumentAnswerReader(doc, q)));
        lexicon.Sort(1);
    }
    void MarkWord(const char* word)
    {
        quorin::TextLexicon& lexicon = quorin::Workshop().lexicon;
        const int n = lexicon.FindWord(word);
        // FindWord's negative result must not reach SetMarked as an index. A failed ASSERT leaves
        // only this helper; the calling test goes on.
        ASSERT_GE(n, 0) << word;
        lexicon.SetMarked(n, true);
    }
    // The texts of question q read back from a fresh opening of the survey.
    std::vector<std::string> ReopenedTexts(const char* name)
    {
        std::vector<std::string> texts;
        quorin::SurveyDocument reopened;
        reopened.surveyFileName = target;
        quorin::OpenSurvey(reopened, quorin::OpenNamed);
        EXPECT_TRUE(reopened.surveyOpen);
        int q = -1;
        for (int k = 0; k < reopened.QuestionCount(); k++)
            if (std::string(reopened.Question(k).Variable.Get()) == name)
                q = k;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // With q still -1 the loop below does not start and the list comes back empty.
        EXPECT_GE(q, 0) << name;
        for (int i = 0; q >= 0 && i < reopened.observationCount; i++)
        {
            // An answer without a positive length still adds an empty string, so the list's
            // positions stay those of the observations.
            const long long length = quorin::GetOpenAnswerText(reopened, q, i);
            texts.push_back(length > 0 ? std::string(reopened.openAnswers.current, 0, static_cast<std::size_t>(length)) : "");
        }
        (void)quorin::CloseSurvey(reopened);
        return texts;
    }

    std::function<bool(quorin::SurveyDocument&, int)> savedPipeline;
    std::string savedIni;
    std::string savedData;
    bool hadData = false;
};
