// The answers a form posts, stored as observations, and the query line that
// carries one observation back.
#include "study/Study.h"

#include "study/online/PostedQuestions.h"
#include "study/online/StudyOnlineServices.h"
#include "study/online/StudyRequest.h"
#include "survey/files/DBase.h"
#include "survey/SystemVariables.h"
#include "html/UrlCoding.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

namespace
{

// Turns a posted form into an observation of the survey, and an observation back into a query
// line. A save first checks that the form belongs to this study and structure, then finds the
// observation by its key or appends a new one, fills it field by field, runs the form's
// calculation and settles duplicate logins and keys. A new observation that cannot stay is deleted
// again before the call returns or starts over on the existing one. The result is the
// observation's index, or a negative code when the save is refused.
const char* const interruptedMessage = "Saisie interrompue, l'enquête a été modifiée !";

bool ReadPostedInteger(const String& text, long& out)
{
    // For an empty text strtol would stop at the terminator and pass as a valid 0, hence the
    // separate test. A number too large is clamped to the limits of long, which the range checks
    // of ApplyRankingField then reject.
    if (text.IsEmpty())
        return false;
    char* end = nullptr;
    out = std::strtol(text.GetText(), &end, 10);
    return end && *end == 0;
}

// A ranking field "V<n>_<c>" whose value is the position of category c.
void ApplyRankingField(const Survey& survey, const String& name, const String& value, int o)
{
    // The caller guarantees a '_' that is not the first character. "V3_2" with the value 1 puts
    // category 2 of V3 in the first position, index 0.
    const int mark = name.FindChar('_');
    Question* q = survey.FindQuestionByVariable(name.Left(mark));
    long category = 0;
    long position = 0;
    if (!q || !q->IsClosed() || !ReadPostedInteger(name.MidToEnd(mark + 1), category) ||
        !ReadPostedInteger(value, position))
        return;
    // Checked while both are still long, so the casts below cannot cut a large number down to a
    // valid one.
    if (category < 1 || category > q->GetModalityCount() || position < 1 || position > q->GetPositions())
        return;
    q->SetClosedAnswer(o, static_cast<int>(category), static_cast<int>(position) - 1);
}

// The structure signatures, each cut to the length of the other, are equal.
bool StructureMatches(const std::string& posted, const String& own)
{
    const std::size_t length = std::min(posted.size(), static_cast<std::size_t>(own.GetLength()));
    return posted.compare(0, length, own.GetText(), length) == 0;
}

String FoldedValue(const Question& q, int o) { return q.GetValueText(o, -1).ToLowerNoAccents(); }

// Whether an observation before o holds the same login value.
bool LoginUsedBefore(const Question& q, int o, const String& folded)
{
    // A new observation is appended at the end, so looking only before it covers all the others
    // without meeting its own value.
    for (int i = 0; i < o; i++)
        if (FoldedValue(q, i) == folded)
            return true;
    return false;
}

// A value of plain digits (most answers of an import) stored as the survey
// would store its text (SetClosedAnswersText replacing, or SetValueText of a
// number), without making texts of it; false for any other value or question.
bool StorePlainNumber(Question& q, int o, std::string_view value)
{
    // Nine digits reach at most 999999999, which fits an int, so the sum below cannot overflow.
    if (value.empty() || value.size() > 9)
        return false;
    int number = 0;
    for (char c : value)
    {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    if (q.IsClosed())
    {
        // The old answer goes first, so 0 or a code beyond the categories leaves the question
        // empty and still counts as handled.
        q.ClearValue(o);
        if (number >= 1 && number <= q.GetModalityCount() && q.GetPositions() > 0)
            q.SetClosedAnswer(o, number, 0);
        return true;
    }
    if (q.GetType() != TypeNumeric)
        return false;
    // A typed number can equal the value that marks a missing answer; the question is told so
    // before it is stored.
    if (number == MissingNumber)
        q.NoteMarkerRead();
    q.SetNumericValue(o, number, -1);
    return true;
}

// The codes of text added after those the observation holds, in their order,
// each code once, as far as the question has positions.
void AddClosedCodes(Question& q, int o, const String& text)
{
    // Adding starts after the last filled position and leaves gaps alone: with 3, 0, 5 held, next
    // is 3. The text "5;7" then skips 5, already present, and stores 7 at index 3.
    int next = 0;
    for (int p = 0; p < q.GetPositions(); p++)
        if (q.GetClosedAnswer(o, p) != 0)
            next = p + 1;
    Strings tokens;
    tokens.Split(text.GetText(), ';');
    tokens.TrimAll();
    for (int i = 0; i < tokens.GetCount() && next < q.GetPositions(); i++)
    {
        const String& token = *tokens[i];
        const int code = PostedClosedCode(q, token);
        if (code == 0)
            continue;
        bool present = false;
        // The search runs up to next, which moves with each code stored, so a code repeated within
        // the text is dropped too.
        for (int p = 0; p < next && !present; p++)
            present = q.GetClosedAnswer(o, p) == code;
        if (!present)
            q.SetClosedAnswer(o, code, next++);
    }
}

} // namespace

void Study::ApplyRequestFields(const StudyRequest& request, int o, bool append, bool keepSystemFields,
                               PostedQuestions* questions)
{
    Survey* survey = GetSurvey();
    if (!survey || !survey->IsValidRecord(o))
        return;
    PostedQuestions own(*survey);
    // A caller that stores many requests can pass its own lookup, kept from one call to the next;
    // otherwise one serves this call alone.
    PostedQuestions& lookup = questions ? *questions : own;
    const ParameterList& fields = request.parameters;
    // A closed question named again (the boxes of a multiple question, each
    // sent under the question's name) adds its codes after the ones before.
    std::unordered_set<const Question*> closedSeen;
    for (std::size_t i = 0; i < fields.Count(); i++)
    {
        // Up to a first zero byte, as a text of the survey reads it.
        const std::string_view name(fields.NameAt(i).c_str());
        const char* const text = fields.ValueAt(i).c_str();
        const PostedQuestions::Found& found = lookup.Find(i, name);
        if (Question* q = found.question)
        {
            // A respondent cannot set the recorded time or address.
            if (!keepSystemFields && (name == "date" || name == "addr" || found.recordedSystemKind))
                continue;
            // The insertion fails from the second field of the same question on: for v3=1 followed
            // by v3=4, the first takes the normal path below and the second adds 4 behind it.
            if (q->IsClosed() && !closedSeen.insert(q).second)
            {
                AddClosedCodes(*q, o, String(text).FromUTF8());
                continue;
            }
            // The shortcut replaces what the question holds, so it must not run when answers are
            // to be appended.
            if (!append && StorePlainNumber(*q, o, text))
                continue;
            const String value = String(text).FromUTF8();
            if (q->IsClosed())
                q->SetClosedAnswersText(o, value, !append);
            else
                q->SetValueText(o, value, -1);
        }
        else if (const std::size_t mark = name.find('_'); mark != std::string_view::npos && mark > 0)
            ApplyRankingField(*survey, String(fields.NameAt(i).c_str()), String(text).FromUTF8(), o);
    }
}

int Study::SaveAnswersRequest(const StudyRequest& request, const AnswerSaveOptions& options, String& previous,
                              String& message)
{
    Survey* survey = GetSurvey();
    if (!survey)
        return -461;
    if (options.checkId)
    {
        // A request without an id is refused like one with another study's id.
        const std::string* posted = request.Find("id");
        if (!posted || String(posted->c_str()) != id)
        {
            message = Literal(interruptedMessage);
            return -461;
        }
    }
    if (options.structureCheck != 0)
    {
        // The signature is compared only when the form sent one; the caller's ready-made structure
        // saves computing the survey's fingerprint.
        const std::string* posted = request.Find("cs");
        if (posted && !StructureMatches(*posted, options.structure
                                                     ? *options.structure
                                                     : survey->GetRecordFingerprint(false, options.structureCheck == 2)))
        {
            message = Literal(interruptedMessage);
            return -461;
        }
    }
    previous.Clear();
    int o = -1;
    Question* keyQuestion = survey->FindQuestionBySystemKind(SystemKindKey);
    if (!options.key.IsEmpty())
    {
        // The hint spares a search when the observation at that index still holds the key;
        // otherwise the key is looked up in the whole survey.
        if (keyQuestion && survey->IsValidRecord(options.hint) &&
            keyQuestion->GetValueText(options.hint, -1) == options.key)
            o = options.hint;
        else
            o = survey->FindRecordByKey(options.key);
        if (o < 0)
        {
            message = Literal("Clé de l'observation incorrecte !");
            return -454;
        }
        // Taken before anything is cleared or overwritten, so the caller gets the observation as
        // it was. For a new observation previous stays empty.
        previous = survey->GetRecordText(o);
        if (options.clear)
            for (Question* q : *survey)
                q->ClearValue(o);
        // Clearing empties every question, the key included, so the key is written back before the
        // posted fields are applied.
        keyQuestion->SetValueText(o, options.key, -1);
    }
    else
        o = survey->InsertRecord(survey->GetRecordCount());
    ApplyRequestFields(request, o, false, options.keepSystemFields, options.questions);
    if (options.textBox)
    {
        // The system variables are set before the calculation, which may read them; its result is
        // ignored and only its message is passed on.
        UpdateSystemVariables(o, 0, 0, &request);
        (void)options.textBox->RunCalculation(*this, o, message);
    }
    if (options.checkLogin && options.key.IsEmpty() && identifierSource != 0 && !identifierVariable.IsEmpty() &&
        identifierUnique != 0)
    {
        if (const Question* login = survey->FindQuestion(identifierVariable))
        {
            const String folded = FoldedValue(*login, o);
            if (!IsLoginExempt(folded) && LoginUsedBefore(*login, o, folded))
            {
                // The observation was appended by this call, so deleting it leaves the survey as
                // it was before the refused post.
                survey->DeleteRecord(o);
                message = Literal("Identificateur de saisie déjà utilisé !");
                return -458;
            }
        }
    }
    if (options.merge && options.key.IsEmpty() && keyQuestion)
    {
        const String value = keyQuestion->GetValueText(o, -1);
        if (!value.IsEmpty())
        {
            int other = -1;
            // The hint may be the index the new observation has just received, and that one would
            // always match its own key.
            if (options.hint != o && survey->IsValidRecord(options.hint) &&
                keyQuestion->GetValueText(options.hint, -1) == value)
                other = options.hint;
            else
                other = keyQuestion->FindRecordWithValue(value, o);
            if (other >= 0)
            {
                // The post moves to the observation that already holds the key: the new one is
                // deleted and the request is applied again. The key is now set, so the second call
                // takes the key path and cannot merge again.
                survey->DeleteRecord(o);
                AnswerSaveOptions again = options;
                again.key = value;
                // Deleting o moves later observations down by one: with o at 5, one at 7 becomes
                // 6, while one at 3 keeps its index.
                again.hint = other < o ? other : other - 1;
                return SaveAnswersRequest(request, again, previous, message);
            }
        }
    }
    if (options.update)
        UpdateSystemVariables(o, 0, 0, &request);
    return o;
}

String Study::BuildAnswerQuery(int o) const
{
    const Survey* survey = GetSurvey();
    String query = "id=" + id + "&cs=";
    if (!survey || !survey->IsValidRecord(o))
        return query;
    // The same fingerprint that SaveAnswersRequest computes when structureCheck is non-zero but
    // not 2, so a line sent back passes that check while the structure is unchanged. An
    // observation that is not valid gets an empty "cs".
    query += survey->GetRecordFingerprint(false, false);
    std::string line;
    for (int n = 0; n < survey->GetQuestionCount(); n++)
    {
        const Question* q = survey->GetQuestion(n);
        if (q->IsMissing(o, false))
            continue;
        std::string value;
        if (q->IsClosed())
        {
            // Codes are joined with the ';' that AddClosedCodes splits on: codes 2 and 5 of the
            // third question give v3 the value "2;5" before URL coding.
            for (int code : q->GetAnswerCodeList(o))
            {
                if (!value.empty())
                    value += ';';
                value += std::to_string(code);
            }
        }
        else
            value = q->GetValueText(o, -1).ToUTF8().GetText();
        line += "&v";
        // Fields are numbered from 1 by the question's place in the survey; a missing answer is
        // left out but still counts in the numbering.
        line += std::to_string(n + 1);
        line += '=';
        line += UrlEncode(value);
    }
    query += line.c_str();
    return query;
}
