#pragma once

#include "core/containers/Array.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/text/Strings.h"
#include "survey/QuestionTypes.h"
#include "survey/answers/ValueStore.h"
#include "survey/TextValueIndex.h"

#include <cstdint>
#include <string>
#include <string_view>

class FileHandle;
class Question;
class Survey;
class Translation;

// A list of questions; it owns them only where its owner says so (the survey).
class Questions : public ArrayList<Question>
{
public:
    // Deletes every question of the list and empties it.
    void DeleteAll();
};

// The candidate types of a question being created from values, each 0 once
// ruled out (the creating code starts them at 1 and reads 2 or 3 as likely).
struct TypeCandidates
{
    int date = 1;
    int numeric = 1;
    int closed = 1;
    int code = 1;
};

// Numeric missing value of survey data; dates use 0, closed answers 0, texts "".
inline constexpr double MissingNumber = 32767.0;

// The codes given in one observation, without allocation: the non-zero codes
// in position order, or the single code 0 when there is none.
class AnswerCodes
{
public:
    void Add(int code) { codes[count++] = code; }
    int GetCount() const { return count; }
    bool IsEmpty() const { return count == 0; }
    int operator[](int i) const { return codes[i]; }
    int IndexOf(int code) const
    {
        for (int i = 0; i < count; i++)
            if (codes[i] == code)
                return i;
        return -1;
    }
    const int* begin() const { return codes; }
    const int* end() const { return codes + count; }

private:
    int count = 0;
    int codes[MaxAnswerPositions];
};

// One variable of a survey: its questionnaire record and the value of every
// observation. Observations are numbered from 0; callers check them
// (Survey::IsValidRecord); a position is -1 or 0 <= p < GetPositions().
class Question
{
public:
    explicit Question(Survey* owner);
    Question(const Question&) = delete;
    Question& operator=(const Question&) = delete;
    ~Question();

    Survey* GetOwner() const { return owner; }
    void SetOwner(Survey* survey) { owner = survey; }
    QuestionRecord& GetRecord() { return record; }
    const QuestionRecord& GetRecord() const { return record; }
    unsigned GetType() const { return type; }
    bool IsClosed() const { return (type & ClosedTypes) != 0; }
    bool HasSeveralPositions() const { return (type & SeveralPositionTypes) != 0; }
    int GetPositions() const { return positions; }
    int GetModalityCount() const { return modalities.GetCount(); }
    const Strings& GetOwnModalities() const { return modalities; }
    int GetRecordCount() const;

    // The name; numbered: the 1-based place in the survey, ". " and the name.
    String GetName(bool numbered = false) const;
    // The name itself, without a copy (lookups).
    const String& NameText() const { return name; }
    void SetNameText(const String& text);
    String GetTypeCode(bool withModalities) const;
    // Both empty the values, then size them to the survey's observation count.
    void SetType(unsigned bit);
    void SetMaxAnswers(int n);

    // Values of one observation.
    // The code at a position (p < 0: the first), 0 outside the categories.
    int GetClosedAnswer(int o, int p) const
    {
        if (!IsClosed())
            return 0;
        int code = ValuesAt(o).GetCode(RowOf(o), positions > 1 && p > 0 ? p : 0);
        return code >= 1 && code <= modalities.GetCount() ? code : 0;
    }
    void SetClosedAnswer(int o, int code, int p);
    void SetNumericValue(int o, double x, int p);
    double GetNumericValue(int o, int p) const;
    String GetValueText(int o, int p) const;
    void SetValueText(int o, const String& text, int p);
    void SetClosedAnswersText(int o, const String& text, bool replace);
    void ClearValue(int o);
    bool IsMissing(int o, bool closedAsNumeric) const;
    Array<int> GetAnswerCodes(int o) const;
    // The same codes, for callers that read every observation.
    AnswerCodes GetAnswerCodeList(int o) const;
    // The stored values, for readers of whole columns (statistics, files).
    const ValueStore& GetValues() const { return values; }
    void SetText(int o, const String& text);

    // Observations, called by the survey for every question.
    void InsertRecord(int o);
    void DeleteRecord(int o);
    void SetRecordCount(int n);
    // As SetRecordCount for the answers file's reader, which decodes every
    // value of a closed or numeric question next: those are left unset.
    void SetRecordCountForReading(int n);

    Array<int> GetScoredModalities() const;
    int GetValueSize() const;
    int GetIndexedValueSize() const;
    int GetEntryWidth(bool digits) const;
    int FindRecordWithValue(const String& text, int except) const;
    // Sorts observation numbers by this question (then by keys[1], keys[2] ...);
    // missing values last in both directions. keys may be null.
    void SortRecords(Array<int>& list, bool ascending, int p, const Questions* keys) const;
    bool IsBefore(int x, int y, bool ascending, int p, const Questions* keys, int depth) const;

    // Texts in the current questionnaire language (Survey::GetLanguageIndex).
    String GetLabel(const Translation* tr = nullptr) const;
    String GetShortLabel(const Translation* tr = nullptr) const;
    String GetInstruction() const;
    void SetLabel(const String& text);
    void SetInstruction(const String& text);
    Strings GetModalities() const;
    void SetModalities(const Strings& list);
    void AddModality(const String& label);
    String GetGroupColumnLabel(const Translation* tr = nullptr) const;
    String GetGroupRowLabel(const Translation* tr = nullptr) const;

    // Narrows the candidates by one sample value; closed candidates gather the
    // values as categories and widen the maximum number of answers.
    void GuessTypeFromValue(const String& value, TypeCandidates& candidates);

    // Answers-file fields (AnswersFile.cpp): one field of GetValueSize bytes.
    void WriteValue(std::string& out, int o) const;
    void SetValueFromRecord(int o, const unsigned char* field);
    // The fields of n observations from o on: the first at field, the next
    // ones stride bytes apart (the record size).
    void DecodeValues(int o, int n, const unsigned char* field, std::size_t stride);
    // The codes of a closed question of one position to set in place, one
    // byte each, for a reader of its one-byte fields; null for any other
    // question, or once its codes are two bytes wide.
    std::uint8_t* GetByteCodesForReading();
    // Numbers that are answers in memory but that the answers file can only
    // hold as its missing marker 32767 (the marker itself, or out of range
    // for the field): they would read back as missing. Observations first to end - 1.
    int CountMarkerCollisions(int first, int end) const;
    // Real values equal to the marker that a text gave (a post, an import):
    // in memory they are no answer already, so they are counted as they come
    // and said at the next write. Take gives the count and starts it again.
    void NoteMarkerRead() { markersRead++; }
    int TakeMarkersRead() const
    {
        const int n = markersRead;
        markersRead = 0;
        return n;
    }
    // Indexed answers file fields (IndexedAnswersFile.cpp), GetIndexedValueSize
    // bytes each. WriteIndexedValue returns the text length it announced.
    std::uint32_t WriteIndexedValue(std::string& out, int o, std::int64_t textOffset) const;
    void WriteIndexedText(std::string& out, int o) const;
    // Text and code fields keep their offset and length for ReadText.
    void SetValueFromIndexedRecord(int o, const unsigned char* field, std::uint32_t& offset,
                                   std::uint32_t& length);
    // A text that cannot be read whole becomes the empty text.
    void ReadText(FileHandle& file, int o, std::uint32_t offset, std::uint32_t length);
    // The text of an open answer converted by the survey's UTF-8 flag.
    void WriteOpenAnswer(std::string& out, int o) const;
    // SetText from bytes (trimmed), without the copies of a String argument.
    void SetTextBytes(int o, const char* bytes, int length);
    // Room for this many more text bytes, ahead of a reader that sets them.
    void ReserveTextBytes(std::size_t bytes, std::size_t longest) { values.ReserveText(bytes, longest); }

    // Answer checks (AnswerValidation.cpp): the empty text when the answer may
    // be stored, else the message to show. p is -1 for the whole answer.
    String ValidateValueText(int o, const String& text, int p, bool checkBounds, const Translation* tr) const;
    String GetMessage(const String& builtIn, const Translation* tr) const;
    String GetAlert(const Translation* tr) const;

    // System variables (SystemVariables.cpp): kinds by index, -1 for none.
    int GetSystemKind() const;
    void SetSystemKind(int index);
    void FillSystemValue(int o, bool saving, double start, const String& identity);
    // Stores a respondent key: 4 symbols, '-', 4 symbols, never '0' or 'O'.
    void GenerateKey(int o, unsigned number);

    // Record conversion.
    void SetFromRecord(const QuestionRecord& source);
    void ToRecord(QuestionRecord& target, bool firstOfGroup);

private:
    mutable int markersRead = 0;
    // The collector of evidence sets the kind and positions it decided on.
    friend class NewQuestion;
    // The language entry of the current language, or null.
    const LanguageEntry* GetCurrentEntry() const;
    LanguageEntry* GetCurrentEntry();
    int FindModalityIndex(const String& text) const;
    void SizeValues(int n);
    void EmptyValues();
    int CodeAt(int o, int p) const { return ValuesAt(o).GetCode(RowOf(o), p); }
    // The store that holds observation o, and o's place in it: the column,
    // or for the observation just past the last one the calling thread's
    // respondent record (RespondentRecord), where it is the only one.
    const ValueStore& ValuesAt(int o) const { return o < values.GetCount() ? values : RespondentValues(o); }
    ValueStore& ValuesAt(int o) { return o < values.GetCount() ? values : RespondentValues(o); }
    int RowOf(int o) const { return o < values.GetCount() ? o : 0; }
    const ValueStore& RespondentValues(int o) const;
    ValueStore& RespondentValues(int o);
    // The stored text of a text or code question.
    String TextAt(int o) const;
    void StoreText(int o, const String& text);

    Survey* owner;
    QuestionRecord record;
    String name;
    Strings modalities;
    unsigned type = TypeClosed;
    int positions = 1;
    ValueStore values;
    // The texts' lookup (FindRecordWithValue), for text and code questions.
    mutable TextValueIndex textIndex;
};

// The text cut at ';' into trimmed, non-empty tokens; of equal tokens (exact
// comparison) only the last stays, in its place.
Strings SplitDistinctTokens(const String& text);
// The texts joined with " ; ".
String JoinStrings(const Strings& list);
// The value of the first line "n=value" of the text; empty when none.
String GetNumberedLine(const String& text, int n);
// The categories typed by a user (lines, tabs, ';'), without repeats, joined.
String NormalizeModalitiesText(const String& text);

inline constexpr int MaxModalityLabel = 511;
inline constexpr int MaxModalitiesText = 10000;
inline constexpr int MaxTextValue = 32000;
