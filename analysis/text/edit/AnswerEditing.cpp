/*
 * Changes stored open answers by rewriting the answers file. Three entry points fill the shared
 * edit state, set its mode and call RewriteEditedAnswers, whose callback supplies the text of each
 * answer asked for. For the questions being edited, EditedAnswerText chooses the change from the
 * mode and adds to the count in the state. The mode returns to none after the pass, and the new
 * file takes effect at Commit. As the state is shared by the whole program, one pass must end
 * before another begins.
 */
#include "analysis/text/edit/AnswerEditing.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/PassProgress.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/exchange/AnswerRewrite.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/dict/DictionaryText.h"
#include "core/Service.h"
#include "platform/win/MessageBox.h"

#include <algorithm>

namespace quorin
{

namespace
{

constexpr std::size_t EditedAnswerLimit = 32000;

std::string WithLineBreaks(std::string text)
{
    (void)ReplaceText(text, "^p", "\r\n", 0, true);
    return text;
}

bool IsWordChar(const std::string& text, std::size_t at)
{
    // The end of the text is no word character, so a match reaching it can be a whole word.
    return at < text.size() && CharClass(&text[at]) == 0;
}

// The folding of the comparison set by MatchCase for the time of a replacement.
class MatchCaseFolding
{
public:
    explicit MatchCaseFolding(bool matchCase) { BuildFoldingTables(matchCase, matchCase); }
    ~MatchCaseFolding() { BuildFoldingTables(Words().caseSensitive, Words().accentSensitive); }
    MatchCaseFolding(const MatchCaseFolding&) = delete;
    MatchCaseFolding& operator=(const MatchCaseFolding&) = delete;
};

bool IsConcerned(SurveyDocument& doc, int observation)
{
    const TextEditState& s = TextEditing();
    if (IsObservationSelected(doc, observation) == 0)
        return false;
    if (!s.replaceAll && observation != s.editedObservation)
        return false;
    // The bounds count from 1 and are inclusive, while observation counts from 0: with
    // firstObservation 3, observation 2 is the first one taken.
    const int number = observation + 1;
    return (s.firstObservation == NoObservationBound || number >= s.firstObservation) &&
           (s.lastObservation == NoObservationBound || number <= s.lastObservation);
}

std::string Screen(const char* utf8, const std::vector<std::string>& arguments)
{
    return FillPlaceholders(TranslateScreenText(FrenchText(utf8), 1024), arguments);
}

// A negative question takes every text question. A question of another type gives an empty list,
// on which RewriteEditedAnswers returns false.
std::vector<int> TextQuestions(SurveyDocument& doc, int question)
{
    std::vector<int> questions;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 6 && (question < 0 || q == question))
            questions.push_back(q);
    return questions;
}

} // namespace

TextEditState& TextEditing()
{
    static TextEditState state;
    return state;
}

std::string StorableAnswer(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return !IsStorableTextChar(c); }, ' ');
    return text;
}

int ReplaceInAnswerText(std::string& answer)
{
    const TextEditState& s = TextEditing();
    // Line breaks are expanded first, then the characters the answers file cannot store become
    // blanks.
    const std::string replacement = StorableAnswer(WithLineBreaks(s.replacementText));
    if (s.searchText.empty())
    {
        // An empty search text fills in answers without any word character and leaves the others
        // alone.
        if (HasWordChar(answer.c_str()) != 0)
            return 0;
        answer = replacement;
        return 1;
    }
    if (s.searchText == "*")
    {
        answer = replacement;
        return 1;
    }
    const std::string search = WithLineBreaks(s.searchText);
    const MatchCaseFolding folding(s.matchCase);
    std::string result;
    int count = 0;
    std::size_t from = 0;
    while (from <= answer.size())
    {
        const char* found = FindTextFolded(answer.c_str() + from, search.c_str());
        if (found == nullptr)
            break;
        const auto at = static_cast<std::size_t>(found - answer.c_str());
        const std::size_t end = at + search.size();
        result.append(answer, from, at - from);
        // Both neighbours are looked up in the untouched answer, while the new text grows in
        // result. With whole words on, "chat" to "chien" turns "un chat, chaton" into "un chien,
        // chaton" and counts 1; the second occurrence is copied as it was.
        const bool whole = !(at > 0 && IsWordChar(answer, at - 1)) && !IsWordChar(answer, end);
        if (!s.wholeWordReplace || whole)
        {
            result += replacement;
            count++;
        }
        else
            result.append(answer, at, search.size());
        from = end;
    }
    if (count > 0)
    {
        // Adds the tail behind the last match. Without a replacement this is skipped and answer
        // stays untouched.
        result.append(answer, std::min(from, answer.size()), std::string::npos);
        answer.swap(result);
    }
    return count;
}

void EditedAnswerText(SurveyDocument& doc, int question, int observation, std::string& buffer)
{
    TextEditState& s = TextEditing();
    buffer.clear();
    (void)GetOpenAnswerText(doc, question, observation);
    // GetOpenAnswerText leaves its text in the document; the edit works on a copy so that the
    // document's own text is not altered.
    buffer = doc.openAnswers.current;
    switch (s.textEditMode)
    {
    case ReplaceTextEdit:
        if (IsConcerned(doc, observation))
            s.replacementCount += ReplaceInAnswerText(buffer);
        break;
    case ModifyTextEdit:
        if (observation == s.editedObservation)
            buffer = StorableAnswer(s.editedAnswer.substr(0, EditedAnswerLimit));
        break;
    case DictionaryTextEdit:
        if (IsObservationSelected(doc, observation) != 0)
        {
            int replaced = 0;
            (void)ApplyDictionaryToText(std::string(), buffer, true, &replaced);
            // Dictionary parts may hold characters the answers file cannot store, so the whole
            // result is cleaned.
            buffer = StorableAnswer(buffer);
            s.replacementCount += replaced;
        }
        break;
    default: break;
    }
}

bool RewriteEditedAnswers(SurveyDocument& doc, const std::vector<int>& questions)
{
    if (doc.openAnswersFileName.empty() || questions.empty())
        return false;
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    FileReplacement out;
    if (!out.Open(doc.openAnswersFileName))
        return false;
    // The rewriting is not stoppable: the answers file is replaced whole.
    PassProgress* progress = Service<PassProgress>::Find();
    if (progress != nullptr)
        progress->Open(Screen("Modification des textes...", {}), false);
    const auto source = [&](int q, int i, std::string& text) {
        // Stepping on one question only makes the bar run through the observations once, however
        // many questions are edited.
        if (progress != nullptr && q == questions.front())
            (void)progress->Step(i, doc.observationCount);
        if (std::find(questions.begin(), questions.end(), q) != questions.end())
            EditedAnswerText(doc, q, i, text);
        else
        {
            (void)GetOpenAnswerText(doc, q, i);
            text = doc.openAnswers.current;
        }
        return true;
    };
    // A failed write skips Commit, so the old file stays in place.
    const bool written = WriteOpenAnswersReplacement(doc, source, out) && out.Commit();
    if (progress != nullptr)
        progress->Close();
    // Done after a failure as well. The cached texts are dropped first, so that the observations
    // are prepared from the file now in place.
    DropOpenAnswersCache(doc);
    PrepareObservations(doc);
    return written;
}

std::string ReplaceInAnswers(SurveyDocument& doc, bool all, int question)
{
    TextEditState& s = TextEditing();
    s.replacementCount = 0;
    s.textEditMode = ReplaceTextEdit;
    s.replaceAll = all;
    const bool written = RewriteEditedAnswers(doc, TextQuestions(doc, question));
    s.textEditMode = NoTextEdit;
    std::string message;
    // Failure is tested first, because the count may already be above zero when the file could not
    // be written.
    if (!written)
        message = Screen("Impossible d'enregistrer le fichier '#'.", {doc.openAnswersFileName});
    else if (s.replacementCount == 0)
        message = Screen("'#' n'est pas dans le texte", {s.searchText});
    else if (s.replacementText.empty())
        message = Screen("# occurrences de '#' supprimées", {std::to_string(s.replacementCount), s.searchText});
    else
        message = Screen("# occurrences de '#' remplacées par '#'",
                         {std::to_string(s.replacementCount), s.searchText, s.replacementText});
    (void)platform::MessageBox(nullptr, message.c_str(), "", platform::MB_OK);
    return message;
}

// question is expected from 0 up: TextQuestions takes a negative one as every text question, and
// all of them would receive this text for the observation.
bool ModifyAnswer(SurveyDocument& doc, int question, int observation, const std::string& text)
{
    TextEditState& s = TextEditing();
    s.editedAnswer = text.substr(0, EditedAnswerLimit);
    s.editedObservation = observation;
    s.textEditMode = ModifyTextEdit;
    const bool written = RewriteEditedAnswers(doc, TextQuestions(doc, question));
    s.textEditMode = NoTextEdit;
    s.editedAnswer.clear();
    if (!written)
    {
        const std::string message = Screen("Impossible d'enregistrer le fichier '#'.", {doc.openAnswersFileName});
        (void)platform::MessageBox(nullptr, message.c_str(), "", platform::MB_OK);
    }
    return written;
}

bool RecodeAnswersByDictionary(SurveyDocument& doc, const std::string& dictionary, int question)
{
    if (question < 0 || question >= doc.QuestionCount() || doc.Question(question).Type != 6)
        return false;
    // Loaded before the confirmation, so that the user is not asked about a dictionary that cannot
    // be used.
    if (!LoadDictionaryText(dictionary))
        return false;
    if (platform::MessageBox(nullptr, Screen("Les réponses enregistrées vont être modifiées. Continuer ?", {}).c_str(),
                             "", platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return false;
    // Has to come before the rewrite, which reads the line table and never the file.
    BuildDictionaryLines();
    // A permanent rewrite replaces variants, never joins expressions.
    Dictionary().expressionJoinMode = 0;
    TextEditState& s = TextEditing();
    s.replacementCount = 0;
    s.textEditMode = DictionaryTextEdit;
    const bool written = RewriteEditedAnswers(doc, {question});
    s.textEditMode = NoTextEdit;
    return written;
}

} // namespace quorin
