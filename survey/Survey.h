#pragma once

#include "core/containers/Array.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/xml/XMLAttributes.h"
#include "survey/Question.h"
#include "survey/answers/LockFileRoutines.h"
#include "survey/answers/RecordHeaderStore.h"
#include "survey/files/SurveyReadResult.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AnswersFingerprint;
class DurableFileWriter;
class File;
class FileHandle;
class Translation;
struct QuestionnaireXMLPieces;
class XMLPropertyReader;
class XMLPropertyWriter;

// An element of the XML questionnaire kept as it stands and placed between
// questions: before question questionPosition (the question count: after the
// last) of the part at partPosition (0 the top level, else the 1-based place
// in the parts table).
struct SurveyObject
{
    String type;
    int id = 0;
    String name;
    String content;
    int partPosition = 0;
    int questionPosition = 0;
};

// A questionnaire with its answer data: the questions in order (owned), the
// questionnaire description, and one record header per observation.
// Invariants: the description's question table has the questions' records in
// the same order; every question and the record headers hold GetRecordCount()
// values.
class Survey : public Questions
{
public:
    // Kept per observation, laid out as the indexed answers file stores it.
    using RecordHeader = SurveyRecordHeader;

    // The header fields of the indexed answers file last read or written.
    struct IndexedHeader
    {
        std::uint8_t version[4] = {'1', '.', '1', 0};
        std::uint8_t reserved[4] = {0, 0, 0, 0};
        std::uint16_t headerSize = 0;
        std::uint16_t prefixSize = 0;
        // Kind and width of each value of the record prefix.
        std::vector<std::pair<std::uint8_t, std::uint8_t>> descriptions;
        std::int32_t count = 0;
        std::int32_t capacity = 0;
        std::int64_t created = 0;
        std::int64_t modified = 0;
        std::int32_t questionCount = 0;
    };

    Survey();
    Survey(const Survey&) = delete;
    Survey& operator=(const Survey&) = delete;
    virtual ~Survey();

    void Clear();
    // Clear but for the lock file, which the survey keeps holding.
    void ClearKeepingLock();

    QuestionnaireDescription& GetHeader() { return *header; }
    const QuestionnaireDescription& GetHeader() const { return *header; }
    int GetRecordCount() const { return recordCount; }
    int GetDataVersion() const { return header->Version; }
    int GetQuestionCount() const { return GetCount(); }
    Question* GetQuestion(int place) const { return (*this)[place]; }

    // Builds one question per record of the description (which a reader filled)
    // and points the description's table at the questions' records.
    void TakeQuestionsFromHeader();
    // Brings every question's record up to date (before the description is written).
    void StoreQuestionsInHeader();

    // Questions.
    void InsertQuestion(Question* question, int place);
    void DeleteQuestion(int place);
    Question* FindQuestionByVariable(const String& text) const;
    Question* FindFirstQuestion(unsigned typeMask) const;
    void CollectQuestions(unsigned typeMask, Questions& list) const;
    bool HasDistinctNames() const;
    int GetRecordSize() const;
    // False when a width, a count or the record size that they make lies
    // outside what the answers files can hold (sizes counted in 64 bits).
    bool HasValidRecordLayout() const;
    int GetIndexedRecordSize(int prefixSize) const;

    // Observations.
    int InsertRecord(int place);
    void DeleteRecord(int o);
    void SetRecordCount(int n);
    // The same before the answers file's reader decodes every record: the
    // readers size the stores they fill (ReadRecords).
    void SetRecordCountForReading(int n);
    // The calling thread's respondent record (RespondentRecord), once
    // appended, is valid too.
    bool IsValidRecord(int o) const { return o >= 0 && (o < recordCount || IsRespondentRecord(o)); }
    // Whether o is the calling thread's respondent record (RespondentRecord).
    bool IsRespondentRecord(int o) const;
    // The whole header (from then on the survey holds 32 bytes per observation
    // for them instead of the 3 of the status and the flag).
    RecordHeader& GetRecordHeader(int o) { return o < recordCount ? recordHeaders.GetWhole(o) : RespondentHeader(o); }
    std::uint8_t GetRecordStatus(int o) const
    {
        return o < recordCount ? recordHeaders.GetStatus(o) : RespondentStatus(o);
    }
    String GetRecordText(int o) const;
    void SetRecordFromText(int o, const String& text);
    bool ConditionMatches(const FilterCondition& condition, int o) const;
    bool RecordMatchesSample(const FilterRecord& sample, int o) const;
    String GetRecordFingerprint(bool withModalities, bool asNumber) const;

    // Questionnaire languages and texts.
    int GetLanguageIndex() const;
    int FindLanguage(const String& code) const;
    String GetTitle(const Translation* tr = nullptr) const;
    String GetComment(const Translation* tr = nullptr) const;
    String GetOrganisation(const Translation* tr = nullptr) const;
    String GetPeriod(const Translation* tr = nullptr) const;
    String GetPartLabel(const titrerec& part, const Translation* tr = nullptr) const;
    String GetPartInstruction(const titrerec& part, const Translation* tr = nullptr) const;
    String GetGroupLabel(const grouperec& group, const Translation* tr = nullptr) const;
    std::vector<const titrerec*> GetPartsAt(const Question* question, bool exact) const;
    const titrerec* FindPartById(int id) const;

    // Questionnaire lookups.
    Question* FindQuestion(const String& name) const;
    String MakeUniqueQuestionName(const String& base, int start, const Question* ignore) const;
    const grouperec* FindGroupOfQuestion(const Question* question, bool firstMemberOnly) const;
    std::vector<const titrerec*> GetSubParts(const titrerec* part) const;
    void GetJumpsFrom(const Question* question, std::vector<const JumpRecord*>& list) const;
    void GetSingleConditionJumps(const Question* question, std::vector<const JumpRecord*>& jumps,
                                 std::vector<const FilterCondition*>& conditions) const;

    // The survey password (the header's Pwd): a salted hash, or a clear value
    // read from an older file. Checking a clear value that matches replaces it
    // by its hash, so that the next save stores no clear password.
    [[nodiscard]] bool SetPassword(const String& password);
    bool HasPassword() const { return !header->Pwd.IsEmpty(); }
    [[nodiscard]] bool CheckPassword(const String& password);

    // Answers file and open answers file (AnswersFile.cpp, OpenAnswersFile.cpp).
    // What reading the open answers found; it touches the text questions
    // only, so that it may run beside the decoding of the records.
    struct OpenAnswersRead
    {
        bool unread = false;
        std::optional<bool> utf8;
    };
    // What the texts of each text question take in the open answers file:
    // their bytes and the longest (measured is false until a pass gave them).
    struct OpenAnswersSizes
    {
        bool measured = false;
        std::vector<std::size_t> bytes;
        std::vector<std::size_t> longest;
    };
    // One pass over the open answers file at path that measures the texts
    // of its first count blocks and adds the file's bytes to fingerprint (the
    // check of the set and the sizing of the stores in one read). A missing
    // file adds nothing; false when it exists but cannot be read whole.
    [[nodiscard]] bool MeasureOpenAnswerTexts(const File& path, int count, AnswersFingerprint& fingerprint,
                                              OpenAnswersSizes& sizes) const;
    // The data version that the answers are written with; may raise the
    // questionnaire's version to 5000.
    int DecideDataVersion();
    void WriteDataHeader(std::string& out);
    [[nodiscard]] bool ReadDataHeader(FileHandle& file);
    void WriteRecord(std::string& out, int o) const;
    void DecodeRecord(int o, const unsigned char* bytes);
    // n whole records from observation o on, one after the other in bytes.
    void DecodeRecords(int o, int n, const unsigned char* bytes);
    // The same for questions first to end - 1 only, and the record headers
    // when asked (RecordsRead.cpp).
    void DecodeRecordFields(int o, int n, const unsigned char* bytes, int first, int end, bool headers);
    // The count records after the header of the answers file open as fd,
    // for questions first to end - 1; the number read whole.
    // Sizes their stores (and the headers') for count first.
    int ReadRecordFields(int fd, int count, int first, int end, bool headers);
    // Sizes the stores of questions first to end - 1 for count records.
    void SizeStoresForReading(int count, int first, int end, bool headers);
    // All of them, by several threads when the file is large, with the open
    // answers of file read beside them (TakeOpenAnswersRead is the caller's).
    // Sizes already measured spare the open answers their measuring pass.
    // Given a fingerprint, one reader reads them, and adds the open answers
    // to it as it sets the texts.
    int ReadRecords(FileHandle& in, int count, const File& file, OpenAnswersRead& texts,
                    const OpenAnswersSizes& sizes, AnswersFingerprint* fingerprint = nullptr);
    // The same by one reader, from a mapping of the file open as fd.
    int ReadMappedRecords(int fd, int count);
    // Warns, question by question, of the numbers of observations first to
    // end - 1 that the answers file would turn into missing values; their count.
    int ReportMarkerCollisions(int first, int end) const;
    // False when a file cannot be written whole, or when the answers on disk
    // could not be read (answersUnread) and would be overwritten.
    [[nodiscard]] bool WriteDataFile(const File& file);
    // Read (or answers absent), Missing or NotOpened (the questionnaire), or
    // Refused: answers cut, mixed or damaged (the survey unchanged).
    [[nodiscard]] SurveyReadResult ReadDataFile(const File& file, bool checkQuestionnaire);
    SurveyReadResult RefuseAnswers();
    [[nodiscard]] bool SaveRecord(const File& file, int o, bool append, bool countFromFile);
    // The writes of SaveRecord once what they change is kept aside.
    [[nodiscard]] bool WriteRecordInPlace(const File& file, FileHandle& answers, std::string& header, int o,
                                          std::int64_t offset, int count, int target);
    void WriteOpenAnswers(std::string& out, int o, const Questions& textQuestions) const;
    // The bytes written are added to the fingerprint when one is given.
    [[nodiscard]] bool WriteOpenAnswersFile(const File& file, AnswersFingerprint* fingerprint = nullptr);
    void ReadOpenAnswersFile(const File& file);
    // The texts of the text questions first to end - 1 (counted among the
    // text questions) only when a range is given. Every byte of the file goes
    // to the fingerprint when one is given, in the pass that sets the texts.
    OpenAnswersRead ReadOpenAnswerTexts(const File& file, int first = 0, int end = std::numeric_limits<int>::max(),
                                        const OpenAnswersSizes* sizes = nullptr,
                                        AnswersFingerprint* fingerprint = nullptr);
    void TakeOpenAnswersRead(const OpenAnswersRead& read);
    [[nodiscard]] bool RebuildOpenAnswersFile(const File& file, int count, int target, int o);

    // Indexed answers file (IndexedAnswersFile.cpp).
    [[nodiscard]] bool WriteIndexedHeader(FileHandle& file);
    [[nodiscard]] bool WriteIndexedHeader(DurableFileWriter& file);
    // False for a short header, a negative description count, a count that is
    // negative or not below the capacity, a capacity that is not a power of two
    // of at least 1024, or a table past the end of the file; nothing changes.
    [[nodiscard]] bool ReadIndexedHeader(FileHandle& file);
    // Follows WriteIndexedHeader in the same new file.
    [[nodiscard]] bool WriteIndexedRecords(DurableFileWriter& file);
    std::int64_t WriteIndexedRecordData(std::string& out, int o, std::int64_t textOffset) const;
    // False, with nothing changed, when a record of the table lies outside the
    // file (cut, or pointing into the header or the table).
    [[nodiscard]] bool ReadIndexedRecords(FileHandle& file);
    void DecodeDescribedRecord(FileHandle& file, int o, const unsigned char* bytes);
    [[nodiscard]] bool WriteIndexedDataFile(const File& file);
    // Read (or absent), Missing or NotOpened (the study file), or Refused:
    // the indexed file damaged (the survey unchanged).
    [[nodiscard]] SurveyReadResult ReadIndexedDataFile(const File& file, bool checkStudyFile);
    [[nodiscard]] bool WriteIndexedRecord(const File& file, int o, bool append, bool rebuild);
    const IndexedHeader& GetIndexedHeader() const { return indexedHeader; }

    // XML questionnaire (xml/QuestionnaireXML.cpp). The writer gives the
    // questionnaire the language "FR" when it has none; false when a language
    // code was refused (the texts in it are left out).
    [[nodiscard]] bool WriteQuestionnaireXML(XMLPropertyWriter& writer);
    // The reader stands on the "questionnaire" start tag; false when it does not.
    [[nodiscard]] bool ReadQuestionnaireXML(XMLPropertyReader& reader);
    // Clears, takes the lock beside file, reads the element: Read with at
    // least one question, LockRefused, NoQuestion (the survey cleared) or
    // BeyondLimits.
    [[nodiscard]] SurveyReadResult ReadXMLQuestionnaireLocked(XMLPropertyReader& reader, const File& file,
                                                              int lockMode, bool takeOver);
    std::vector<const SurveyObject*> GetObjectsOfPart(int partPosition) const;
    // The pieces of the element, each also used alone (xml/QuestionnaireXML.cpp).
    // Writers: false when a language code was refused. WriteItemsXML writes
    // the items of a part, or of the whole questionnaire for null.
    [[nodiscard]] bool WriteItemsXML(XMLPropertyWriter& writer, const titrerec* part);
    [[nodiscard]] bool WriteQuestionItem(XMLPropertyWriter& writer, int n);
    [[nodiscard]] bool WritePartXML(XMLPropertyWriter& writer, const titrerec& part);
    [[nodiscard]] bool WriteGroupXML(XMLPropertyWriter& writer, const grouperec& group);
    void WriteObjectXML(XMLPropertyWriter& writer, const SurveyObject& object) const;
    // Readers: the reader stands on the piece's start tag; partPosition is
    // that of the enclosing part (0 for the top level). The parts, groups and
    // question records are appended to the description, the objects to the
    // survey; ConvertXMLPieces builds the questions once every piece is read.
    void ReadItemXML(XMLPropertyReader& reader, QuestionnaireXMLPieces& pieces, int level, int partPosition);
    void ReadPartXML(XMLPropertyReader& reader, QuestionnaireXMLPieces& pieces, int level);
    void ReadGroupXML(XMLPropertyReader& reader, QuestionnaireXMLPieces& pieces);
    void ReadObjectXML(XMLPropertyReader& reader, int partPosition);
    void ConvertXMLPieces(QuestionnaireXMLPieces& pieces);

    // Questionnaire file (QuestionnaireFile.cpp): Read, LockRefused, Missing,
    // NotOpened, NoQuestion, or BeyondLimits (widths or record size beyond
    // the answers files' limits). The older sectioned form (OldQuestionnaire.cpp)
    // reads as Read or Refused (version outside 1000 to 2999).
    [[nodiscard]] SurveyReadResult ReadQuestionnaireFile(const File& file, int lockMode, bool takeOver);
    [[nodiscard]] SurveyReadResult ReadOlderQuestionnaire(const std::string& bytes);
    // The questions of a questionnaire file's bytes, in place of the survey's.
    [[nodiscard]] SurveyReadResult ReadQuestionnaireBytes(const std::string& bytes, const File& path);
    void TakeBackKeptQuestionnaire(const File& file, const std::string& current);
    std::string WriteOlderQuestionnaire(int dataVersion) const;
    [[nodiscard]] bool WriteQuestionnaireFile(const File& file, bool withAnswers);

    // System variables and respondent keys (SystemVariables.cpp).
    Question* FindQuestionBySystemKind(int kind) const;
    int FindRecordByKey(const String& key) const;
    int GetKeySum(int o) const;
    [[nodiscard]] bool GenerateKeys(bool all);
    void FillSystemValues(int o, bool saving, double start, const String& identity);

    // Lock file (LockFile.cpp): mode 0 none, 1 shared, 2 exclusive.
    [[nodiscard]] bool LockFile(const File& file, int mode, bool takeOver);
    void Unlock();
    // A lock file of path whose content the caller already holds locked: the
    // next LockFile of that path counts this survey in through it, without
    // letting the content go in between, and closes it (taken or refused).
    // nullptr ends the loan. The caller keeps the handle alive meanwhile.
    void LendLockContent(FileHandle* content, const File& path);

    // Set when answer files existed but could not be read whole (refused
    // header, damaged or held file): a save then asks before replacing them.
    bool answersUnread = false;
    // Set by the last read when it refused the answer files as cut, mixed or
    // damaged; answersUnread is then set too.
    bool answersRefused = false;

    String versionText;
    String lockPath;
    // The identity of the lock file this survey counted itself in, so that a
    // release never decrements a file that someone re-created meanwhile.
    std::uint64_t lockDevice = 0;
    std::uint64_t lockInode = 0;
    // This survey's live mark in the lock file while it is counted there.
    std::unique_ptr<lock_file::Holder> lockHolder;
    FileHandle* lentLock = nullptr;
    String lentLockPath;
    bool utf8 = false;
    String restrictionContent;
    XMLAttributes restrictionAttributes;
    std::vector<SurveyObject> objects;
    // Blocks kept as they stand from the older questionnaire file.
    std::vector<char> filterBlock;
    std::vector<char> optionsBlock;
    std::vector<char> acceleratorBlock;

private:
    RecordHeader& RespondentHeader(int o);
    std::uint8_t RespondentStatus(int o) const;
    void RenumberRecords();
    void FillIndexedHeader();
    String LanguageText(int slot, const FixedText<512>& own, const Translation* tr) const;

    std::unique_ptr<QuestionnaireDescription> header;
    int recordCount = 0;
    // Held like the values: millions of them are read at once.
    RecordHeaderStore recordHeaders;
    // Per question, the answered 32767 of the indexed answers file being read.
    std::vector<int> importedMarkers;
    IndexedHeader indexedHeader;
};
