// The answers a form posts, stored as observations, and the query line that
// carries one observation back.
#include "study/Study.h"

#include "study/StudyOnlineServices.h"
#include "study/StudyRequest.h"
#include "survey/DBase.h"
#include "survey/SystemVariables.h"
#include "web/html/UrlCoding.h"

#include <cstdlib>
#include <string>

namespace
{

const char* const interruptedMessage = "Saisie interrompue, l'enquête a été modifiée !";

// The kinds whose values the study sets itself when it stores a post: the
// entry, save and change dates, the duration and the identity.
bool IsRecordedSystemKind(int kind)
{
    // The range test relies on the order of the SystemKind values: the kinds from entry date to
    // entry time must stay contiguous.
    return (kind >= SystemKindEntryDate && kind <= SystemKindEntryTime) || kind == SystemKindIdentity;
}

// Tries the variable name first, then the wider question lookup, and only then the two aliases, so
// a question really called "date" or "addr" wins over the system question.
Question* FindPostedQuestion(const Survey& survey, const String& name)
{
    if (Question* q = survey.FindQuestionByVariable(name))
        return q;
    if (Question* q = survey.FindQuestion(name))
        return q;
    if (name == "date")
        return survey.FindQuestionBySystemKind(SystemKindEntryDate);
    if (name == "addr")
        return survey.FindQuestionBySystemKind(SystemKindIdentity);
    return nullptr;
}

bool ReadPostedInteger(const String& text, long& out)
{
    if (text.IsEmpty())
        return false;
    char* end = nullptr;
    out = std::strtol(text.GetText(), &end, 10);
    // The end pointer must have reached the terminator, so "12" is accepted and "12a" is refused.
    return end && *end == 0;
}

// A ranking field "V<n>_<c>" whose value is the position of category c.
void ApplyRankingField(const Survey& survey, const String& name, const String& value, int o)
{
    // For "V3_2" with the value "1", the part before the mark finds question V3, category is 2 and
    // position is 1. The caller has checked that something precedes the mark.
    const int mark = name.FindChar('_');
    Question* q = survey.FindQuestionByVariable(name.Left(mark));
    long category = 0;
    long position = 0;
    if (!q || !q->IsClosed() || !ReadPostedInteger(name.MidToEnd(mark + 1), category) ||
        !ReadPostedInteger(value, position))
        return;
    // Categories and positions count from 1 in the form, while SetClosedAnswer takes the position
    // from 0, hence the - 1 in the call below.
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

// Case and accents are removed so that "Élise" and "elise" count as the same login.
String FoldedValue(const Question& q, int o) { return q.GetValueText(o, -1).ToLowerNoAccents(); }

// Whether an observation before o holds the same login value.
bool LoginUsedBefore(const Question& q, int o, const String& folded)
{
    for (int i = 0; i < o; i++)
        if (FoldedValue(q, i) == folded)
            return true;
    return false;
}

} // namespace

// Writes the posted fields into record o, in the order they were posted. A name that matches no
// question is tried as a ranking field when it has an underscore after its first character, and is
// otherwise ignored. Unless keepSystemFields is set, "date" and "addr" are skipped by name as well
// as by system kind, so a question whose own variable has one of these names is skipped too.
void Study::ApplyRequestFields(const StudyRequest& request, int o, bool append, bool keepSystemFields)
{
    Survey* survey = GetSurvey();
    if (!survey || !survey->IsValidRecord(o))
        return;
    const ParameterList& fields = request.parameters;
    for (std::size_t i = 0; i < fields.Count(); i++)
    {
        const String name(fields.NameAt(i).c_str());
        const String value = String(fields.ValueAt(i).c_str()).FromUTF8();
        Question* q = FindPostedQuestion(*survey, name);
        if (q)
        {
            // A respondent cannot set the recorded time or address.
            if (!keepSystemFields && (name == "date" || name == "addr" || IsRecordedSystemKind(q->GetSystemKind())))
                continue;
            if (q->IsClosed())
                q->SetClosedAnswersText(o, value, !append);
            else
                q->SetValueText(o, value, -1);
        }
        else if (name.FindChar('_') > 0)
            ApplyRankingField(*survey, name, value, o);
    }
}

// Stores one post and returns its record index, or a negative code with a message: -461 when the
// form no longer fits the study, -454 for an unknown key, -458 for a login already used. The
// checks on identity and structure come before any record is touched. An empty key adds a record;
// a given key rewrites the one that holds it.
int Study::SaveAnswersRequest(const StudyRequest& request, const AnswerSaveOptions& options, String& previous,
                              String& message)
{
    Survey* survey = GetSurvey();
    if (!survey)
        return -461;
    if (options.checkId)
    {
        // A post without an id is refused like one with a different id.
        const std::string* posted = request.Find("id");
        if (!posted || String(posted->c_str()) != id)
        {
            message = Literal(interruptedMessage);
            return -461;
        }
    }
    if (options.structureCheck != 0)
    {
        // A structure supplied in the options takes the place of the fingerprint computed from the
        // survey.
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
        // The hint saves a search, but its record must still hold the key, since deletions shift
        // record indexes.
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
        // Taken before anything is cleared or written, so the caller gets the record as it stood.
        previous = survey->GetRecordText(o);
        if (options.clear)
            for (Question* q : *survey)
                q->ClearValue(o);
        // Clearing wipes the key question along with the others, so the key is put back here.
        keyQuestion->SetValueText(o, options.key, -1);
    }
    else
        o = survey->InsertRecord(survey->GetRecordCount());
    ApplyRequestFields(request, o, false, options.keepSystemFields);
    if (options.textBox)
    {
        // The system variables are brought up to date before the calculation runs, so that it
        // works on current values. Its result is ignored and does not stop the save.
        UpdateSystemVariables(o, 0, 0, &request);
        (void)options.textBox->RunCalculation(*this, o, message);
    }
    // Only new records are checked; a post with a key rewrites a record that already has its
    // login.
    if (options.checkLogin && options.key.IsEmpty() && identifierSource != 0 && !identifierVariable.IsEmpty() &&
        identifierUnique != 0)
    {
        if (const Question* login = survey->FindQuestion(identifierVariable))
        {
            const String folded = FoldedValue(*login, o);
            if (!IsLoginExempt(folded) && LoginUsedBefore(*login, o, folded))
            {
                // The login had to be stored before it could be compared, so a refusal must take
                // the new record out again.
                survey->DeleteRecord(o);
                message = Literal("Identificateur de saisie déjà utilisé !");
                return -458;
            }
        }
    }
    // The new record may carry a key value that another record already holds. The post is then
    // replayed onto that other record instead of leaving two with the same key.
    if (options.merge && options.key.IsEmpty() && keyQuestion)
    {
        const String value = keyQuestion->GetValueText(o, -1);
        if (!value.IsEmpty())
        {
            int other = -1;
            if (options.hint != o && survey->IsValidRecord(options.hint) &&
                keyQuestion->GetValueText(options.hint, -1) == value)
                other = options.hint;
            else
                other = keyQuestion->FindRecordWithValue(value, o);
            if (other >= 0)
            {
                survey->DeleteRecord(o);
                AnswerSaveOptions again = options;
                again.key = value;
                // Deleting o moves the later records down by one. With o = 4, a match at 9 is now
                // at 8, while a match at 2 stays at 2.
                again.hint = other < o ? other : other - 1;
                // This recurses once at most: the key is now set, which rules out both the login
                // check and the merge.
                return SaveAnswersRequest(request, again, previous, message);
            }
        }
    }
    // After a merge this has already been done, on the surviving record, by the inner call.
    if (options.update)
        UpdateSystemVariables(o, 0, 0, &request);
    return o;
}

// Gives a line such as "id=...&cs=...&v1=...&v3=...", with the fingerprint under cs, the name that
// SaveAnswersRequest looks for. An invalid record yields the id and an empty cs.
String Study::BuildAnswerQuery(int o) const
{
    const Survey* survey = GetSurvey();
    String query = "id=" + id + "&cs=";
    if (!survey || !survey->IsValidRecord(o))
        return query;
    query += survey->GetRecordFingerprint(false, false);
    std::string line;
    for (int n = 0; n < survey->GetQuestionCount(); n++)
    {
        const Question* q = survey->GetQuestion(n);
        // Unanswered questions are left out, but the numbering follows the question's place in the
        // survey, so v3 may come right after v1.
        if (q->IsMissing(o, false))
            continue;
        std::string value;
        if (q->IsClosed())
        {
            // Several codes of one closed question are joined with semicolons, so 2 and 5 become
            // "2;5" before URL encoding.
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
        line += std::to_string(n + 1);
        line += '=';
        line += UrlEncode(value);
    }
    query += line.c_str();
    return query;
}
