/*
 * Keeps the questions, the description's question table and the observation stores in step while
 * questions and observations come and go. The table either owns records that a reader filled or
 * points into the records of the live questions, and ownsQuestionRecords tells which;
 * TakeQuestionsFromHeader passes from the first state to the second. Changes to the question list
 * end in RenumberRecords, so that places and table entries agree again. Changes to the
 * observations go to the questions, the record headers and both counts together, except for the
 * calling thread's RespondentRecord, which leaves all of these untouched.
 */
#include "survey/Survey.h"

#include "survey/answers/AnswersFile.h"
#include "survey/RespondentRecord.h"

#include "core/text/Variant.h"

#include <cstdio>

Survey::Survey() : header(std::make_unique<QuestionnaireDescription>()) {}

Survey::~Survey()
{
    Clear();
}

void Survey::Clear()
{
    // A cleared survey no longer counts among the users of its lock file.
    Unlock();
    ClearKeepingLock();
}

void Survey::ClearKeepingLock()
{
    // A table that points into the questions is forgotten before they go; one
    // that a reader filled is freed with the header.
    if (!header->ownsQuestionRecords)
        header->questions.clear();
    header->Clear();
    DeleteAll();
    versionText.Clear();
    filterBlock.clear();
    optionsBlock.clear();
    acceleratorBlock.clear();
    restrictionContent.Clear();
    restrictionAttributes.Clear();
    objects.clear();
    indexedHeader = IndexedHeader();
    recordHeaders.Clear();
    recordCount = 0;
}

// Rebuilds the table from the question list. It has to run after each insertion or removal, since
// both the stored indexes and the pointers follow the places: with the first of three questions
// removed, the others become 0 and 1.
void Survey::RenumberRecords()
{
    if (header->ownsQuestionRecords)
        header->ReleaseQuestions();
    header->questions.clear();
    header->ownsQuestionRecords = false;
    for (int i = 0; i < GetCount(); i++)
    {
        QuestionRecord& record = (*this)[i]->GetRecord();
        record.index = i;
        header->questions.push_back(&record);
    }
}

void Survey::TakeQuestionsFromHeader()
{
    // A table that already points into the questions has nothing to give.
    if (!header->ownsQuestionRecords)
        return;
    // The pointers are copied and the table disowned before anything is deleted, so this loop
    // alone owns the old records and frees each once its question has been filled from it.
    std::vector<QuestionRecord*> records = header->questions;
    header->questions.clear();
    header->ownsQuestionRecords = false;
    DeleteAll();
    for (QuestionRecord* record : records)
    {
        auto* question = new Question(this);
        // Slot 0 of a question's entries names the language; files do not hold it.
        for (size_t i = 0; i < record->Traductions.size() && i < header->Traductions.size(); i++)
            record->Traductions[i].texts[SlotLanguage] = header->Traductions[i].texts[SlotLanguage];
        question->SetFromRecord(*record);
        Add(question);
        delete record;
    }
    RenumberRecords();
}

void Survey::StoreQuestionsInHeader()
{
    for (int i = 0; i < GetCount(); i++)
    {
        Question* q = (*this)[i];
        // The first lookup finds the group whichever member q is, the second only when q is its
        // first member; equal results mean that q opens the group. A question without a group
        // counts as first too.
        const grouperec* group = FindGroupOfQuestion(q, false);
        bool firstOfGroup = !group || FindGroupOfQuestion(q, true) == group;
        q->ToRecord(q->GetRecord(), firstOfGroup);
    }
    RenumberRecords();
    header->observationCount = recordCount;
}

void Survey::InsertQuestion(Question* question, int place)
{
    // A place outside the list appends: with 4 questions, both -1 and 9 become 4.
    if (place < 0 || place > GetCount())
        place = GetCount();
    question->SetOwner(this);
    question->GetRecord().Id = header->IdSuivant++;
    Insert(place, question);
    RenumberRecords();
    // The new question starts with a store sized to the present observations, as every question
    // must hold recordCount values.
    question->SetRecordCount(recordCount);
}

void Survey::DeleteQuestion(int place)
{
    Question* question = (*this)[place];
    // Between this removal and RenumberRecords the table still points into the deleted question's
    // record, so nothing may read the table in between.
    RemoveAt(place);
    delete question;
    RenumberRecords();
}

// Reads a 1-based name, so "V3" or "v3" gives the question at place 2. "V0", a number past the
// last question and text with anything but digits after the letter give null.
Question* Survey::FindQuestionByVariable(const String& text) const
{
    if (text.GetLength() < 2 || (text[0] != 'V' && text[0] != 'v'))
        return nullptr;
    for (int i = 1; i < text.GetLength(); i++)
        if (text[i] < '0' || text[i] > '9')
            return nullptr;
    // At most nine digits are left after the letter, so the number fits a 32-bit long and the
    // later cast to int.
    if (text.GetLength() > 10)
        return nullptr;
    long n = std::strtol(text.GetText() + 1, nullptr, 10);
    return n >= 1 && n <= GetCount() ? (*this)[static_cast<int>(n) - 1] : nullptr;
}

Question* Survey::FindFirstQuestion(unsigned typeMask) const
{
    for (Question* q : *this)
        if (typeMask == 0 || (q->GetType() & typeMask))
            return q;
    return nullptr;
}

void Survey::CollectQuestions(unsigned typeMask, Questions& list) const
{
    list.SetCount(0);
    for (Question* q : *this)
        if (typeMask == 0 || (q->GetType() & typeMask))
            list.Add(q);
}

bool Survey::HasDistinctNames() const
{
    for (int i = 0; i < GetCount(); i++)
        for (int j = i + 1; j < GetCount(); j++)
            if (EqualStrings((*this)[i]->GetName(), (*this)[j]->GetName()))
                return false;
    return true;
}

int Survey::GetRecordSize() const
{
    int size = 16;
    for (Question* q : *this)
        size += q->GetValueSize();
    return size;
}

bool Survey::HasValidRecordLayout() const
{
    std::int64_t size = AnswersRecordHeaderSize;
    std::int64_t indexed = sizeof(RecordHeader);
    for (const Question* q : *this)
    {
        // The width is tested by itself, so a negative or oversized one refuses the layout
        // whatever the sums come to.
        if (q->GetType() == TypeCode &&
            (q->GetRecord().NbCarCode < 0 || q->GetRecord().NbCarCode > MaxCodeWidth))
            return false;
        size += q->GetValueSize();
        indexed += q->GetIndexedValueSize();
    }
    return size <= MaxRecordSize && indexed <= MaxRecordSize;
}

int Survey::GetIndexedRecordSize(int prefixSize) const
{
    int size = prefixSize;
    for (Question* q : *this)
        size += q->GetIndexedValueSize();
    return size;
}

int Survey::InsertRecord(int place)
{
    // An observation appended while the thread has a respondent record is that record.
    if (place < 0 || place >= recordCount)
        if (RespondentRecord* respondent = RespondentRecord::Of(this))
            return respondent->Append();
    // Here an outside place means an append to the survey itself. The place returned is the one
    // used, which may differ from the one asked for.
    if (place < 0 || place > recordCount)
        place = recordCount;
    for (Question* q : *this)
        q->InsertRecord(place);
    recordHeaders.Insert(place);
    recordCount++;
    header->observationCount = recordCount;
    return place;
}

void Survey::DeleteRecord(int o)
{
    if (o >= recordCount)
        if (RespondentRecord* respondent = RespondentRecord::Holding(this, o))
        {
            respondent->Remove();
            return;
        }
    for (Question* q : *this)
        q->DeleteRecord(o);
    recordHeaders.Remove(o);
    recordCount--;
    header->observationCount = recordCount;
}

void Survey::SetRecordCount(int n)
{
    if (n < 0)
        n = 0;
    for (Question* q : *this)
        q->SetRecordCount(n);
    recordHeaders.Resize(n);
    recordCount = n;
    header->observationCount = n;
}

bool Survey::IsRespondentRecord(int o) const { return RespondentRecord::Holding(this, o) != nullptr; }

// GetRecordHeader comes here when o is not below recordCount. For the thread's own observation the
// reference leads into its RespondentRecord, so what is written there goes when that record does.
Survey::RecordHeader& Survey::RespondentHeader(int o)
{
    RespondentRecord* respondent = RespondentRecord::Holding(this, o);
    return respondent != nullptr ? respondent->GetHeader() : recordHeaders.GetWhole(o);
}

// Asks the store for the status alone, because GetWhole would make the survey keep whole headers
// for its observations.
std::uint8_t Survey::RespondentStatus(int o) const
{
    const RespondentRecord* respondent = RespondentRecord::Holding(this, o);
    return respondent != nullptr ? respondent->GetHeader().status : recordHeaders.GetStatus(o);
}

// Each value is followed by the separator, the last one too: "a", an empty value and "b" give a,
// two separators, b and one more separator.
String Survey::GetRecordText(int o) const
{
    String text;
    for (Question* q : *this)
    {
        text += q->GetValueText(o, -1);
        text += '\x01';
    }
    return text;
}

void Survey::SetRecordFromText(int o, const String& text)
{
    Strings parts;
    parts.Split(text.GetText(), '\x01');
    // Values are matched by place and not by name, so the text must come from the same questions
    // in the same order.
    for (int i = 0; i < GetCount(); i++)
        (*this)[i]->SetValueText(o, parts.GetAt(i), -1);
}

String Survey::GetRecordFingerprint(bool withModalities, bool asNumber) const
{
    String text;
    for (Question* q : *this)
        text += q->GetTypeCode(withModalities);
    if (!asNumber)
        return text;
    // FNV-1a over the layout text, started from a fixed key of this program. A
    // structure check only: it authenticates nothing.
    std::uint32_t hash = 2166136261u ^ 0x5155u;
    for (int i = 0; i < text.GetLength(); i++)
    {
        // The cast keeps bytes above 127 from being sign-extended, which would change the upper
        // bits of the hash where char is signed. The multiplication wraps modulo 2^32.
        hash ^= static_cast<unsigned char>(text[i]);
        hash *= 16777619u;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%u", hash);
    return String(buffer);
}
