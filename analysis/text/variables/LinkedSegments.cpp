/*
 * Joins the repeated segments of a file into single words in stored answers, and can first create
 * a reduced text variable to do it on. The append computes the reduced answers, and the linking
 * then rewrites them. Both steps borrow shared state (the dictionary, the edit mode, the
 * computations' lexicon) and put it back.
 */
#include "analysis/text/variables/LinkedSegments.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/text/dict/DictionaryText.h"
#include "analysis/text/edit/AnswerEditing.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/variables/LexicalValues.h"
#include "analysis/text/variables/LexicalVariables.h"

#include <utility>

namespace quorin
{

bool LinkSegmentsInAnswers(SurveyDocument& doc, int q, const std::string& segmentsFile)
{
    // The segments go through the shared dictionary text: what the lexicon
    // window had loaded there comes back afterwards.
    DictionaryState saved = Dictionary();
    bool linked = false;
    if (LoadDictionaryText(segmentsFile))
    {
        BuildDictionaryLines();
        Dictionary().expressionJoinMode = 1;
        TextEditState& edit = TextEditing();
        const int mode = edit.textEditMode;
        edit.textEditMode = DictionaryTextEdit;
        edit.replacementCount = 0;
        linked = RewriteEditedAnswers(doc, {q});
        edit.textEditMode = mode;
    }
    Dictionary() = std::move(saved);
    return linked;
}

int CreateLinkedSegmentsVariable(SurveyDocument& doc, int question, TextLexicon& lexicon,
                                 const std::string& segmentsFile)
{
    const std::string name = doc.Question(question).Variable.Get();
    NewTextVariable v;
    v.type = 6;
    v.computation = LexicalTextComputationKind;
    v.source = RecodeLexiconText;
    v.sourceQuestion = question;
    v.name = name.substr(0, 37) + "_R";
    v.label = "'" + name + "' : texte r\xE9" "duit (segments reli\xE9s)";
    // The reduced text keeps the words of the lexicon the segments came from.
    std::swap(ComputationLexicon(), lexicon);
    // The values are computed during the append, so the lexicon must stay swapped in until it
    // returns.
    const int created = AppendTextVariable(doc, v);
    std::swap(ComputationLexicon(), lexicon);
    // Linking works on stored answers, hence after the append. Its failure is not reported: the
    // variable stays and its index is returned.
    if (created >= 0)
        (void)LinkSegmentsInAnswers(doc, created, segmentsFile);
    return created;
}

} // namespace quorin
