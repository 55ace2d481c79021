#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The study as the study server reaches it: one open study document, and the
// opener of study files. The study document implements them; until then tests
// give doubles. Called on the worker of generated pages, except SaveAnswers
// (also the housekeeping pass) and the file names (read under the cache's lock).

// The access settings a study keeps.
struct StudyAccess
{
    int mask = 0;                  // bit n set: level n is not closed
    std::string codes[4];          // empty for an open level
    std::string refusalLinks[4];   // where a refused browser goes; may be empty
    std::string forbidden;         // query names separated by ";"
    bool cryptOnly = false;        // the CryptListe parameters must come encoded
};

// A sheet that a query names, as far as the wrapper needs it.
struct StudySheet
{
    std::string name;
    int kind = 0;                  // 3 view, 4 printed form, 5 screen form
    std::string skinStyleSheet;    // the form skin's style sheet, may be empty
    std::string skinTemplate;      // the form skin's template file, may be empty
    int backgroundColour = -1;     // 0xRRGGBB, -1 when none
    std::string backgroundPicture; // a file the study names, may be empty
    bool centred = false;
};

class Sheet;
class Study;

// What the sheet writers are asked to write for WriteSheetHTML.
enum SheetPagesMode : int
{
    SheetPagesApplet = 0,     // the applet page
    SheetPagesSeparate = 1,   // separate page files that link each other
    SheetPagesEvery = 2,      // every page, one text each
    SheetPagesPositioned = 3, // the record's positioned page with its navigation
};

struct SheetPagesRequest
{
    std::string sheet;      // the sheet's name
    std::string targetFile; // the file the first page goes to
    int presentation = 0;   // 2: applet
    int pageMode = 0;       // 1 navigation inside the page, 2 framed navigation
    bool severalFiles = false;
    std::string formState;  // the form state text of the page's links
    int record = -1;        // 0-based
    int pageLimit = 0;
    bool anchors = false;
    bool conditions = false;
    std::string sampleConditions;
};

struct SheetPages
{
    std::vector<std::string> pages;
    std::vector<std::string> fileNames;
    std::vector<std::string> extraFiles;
};

class ServedStudy
{
public:
    virtual ~ServedStudy() = default;

    // The study document itself, for the result pages and exports that read
    // its survey, samples and number formats; null for a study without one.
    virtual Study* GetStudyDocument() { return nullptr; }

    // The study file, its survey's data-source file and its answers file.
    virtual std::string GetFile() const = 0;
    virtual std::string GetDataSourceFile() const = 0;
    virtual std::string GetAnswersFile() const = 0;
    // The study file's name without folder and extension; the survey's title.
    virtual std::string GetName() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetOnlineId() const = 0;
    virtual int GetQuestionCount() const = 0;
    virtual int GetRecordCount() const = 0;
    // The label of the key question; none when the survey has none.
    virtual std::optional<std::string> GetKeyQuestionLabel() const = 0;
    virtual bool HasSheets() const = 0;
    // The record whose key question holds key; -1 when none.
    virtual int FindRecordByKey(const std::string& key) const = 0;

    virtual StudyAccess GetAccess() const = 0;
    // state: 0 closed, 1 open, 2 guarded by code.
    virtual void SetAccess(int level, int state, const std::string& code) = 0;
    [[nodiscard]] virtual bool Save() = 0;
    // Whether a request reference has the form the study issues, and whether
    // it was already used.
    virtual bool IsValidReference(const std::string& reference) const = 0;
    virtual bool IsReferenceUsed(const std::string& reference) const = 0;

    // The tick of the first answer change not yet saved; 0 when all is saved.
    virtual std::int64_t PendingAnswersSince() const = 0;
    // Writes the answers when forced or pending, under the study's own lock.
    [[nodiscard]] virtual bool SaveAnswers(bool force) = 0;
    // What the reply of the current query waits for before it goes: a call
    // that hands done its outcome once every observation the query stored is
    // on disk (false when they could not be written); empty when the query
    // stored none.
    using DurableDone = std::function<void(bool durable)>;
    virtual std::function<void(DurableDone)> TakeDurableWait() { return {}; }

    // Whether the study's texts are in that language already, so that
    // setting it changes nothing of the study.
    virtual bool HasLanguage(const std::string& code) const
    {
        (void)code;
        return false;
    }
    // The calling thread's own copy of one of the study's form sheets, made
    // at its first ask (again once the sheets may have changed): pages built
    // side by side each lay theirs out. Null when none can be made.
    virtual Sheet* GetWorkerSheet(Sheet& original)
    {
        (void)original;
        return nullptr;
    }
    // Called by a query that holds the study alone and may change its
    // sheets: the workers' copies are made again.
    virtual void SheetsMayChange() {}

    virtual void ReadCompanionSettings() = 0;
    virtual void SetHostedInfo(const std::string& xml) = 0;
    virtual void SetLanguage(const std::string& code) = 0;
    virtual std::vector<std::string> GetLanguages() const = 0;
    virtual std::string GetSignature(const std::string& language) const = 0;
    // The study's own model template setting and its resolution of a name.
    virtual std::string GetModel() const = 0;
    virtual std::string ResolvePath(const std::string& name) const = 0;
    // Makes a request's "sample" value the current stratum; false when the
    // value is refused (a condition that is not a single expression).
    [[nodiscard]] virtual bool SelectSample(const std::string& sample) = 0;
    // The same with the stratum's name (a request's "samplename"); an empty
    // name names it after its condition.
    [[nodiscard]] virtual bool SelectNamedSample(const std::string& sample, const std::string& name)
    {
        (void)name;
        return SelectSample(sample);
    }

    // The screen form named or numbered by the value, else the view.
    virtual std::optional<StudySheet> FindQuerySheet(const std::string& value) const = 0;
    // The study's identification form `which` (0 access code, 1 answer input,
    // 2 key) written with the text and a field of that name; empty when the
    // study has none.
    virtual std::string WriteIdentificationForm(int which, const std::string& text,
                                                const std::string& fieldName) = 0;
    // Gives the study the sheets a query needs (a screen form, a tables sheet).
    virtual void EnsureQuerySheets(int query, const std::string& xstyle, int content, const std::string& variables,
                                   const std::string& objects, bool place) = 0;

    // The sheets' page output, which the sheets' page writers give (until
    // they do, a study writes nothing and the pages answer "incomplete").
    // False when the sheet could not be written.
    virtual bool WriteSheetPages(const SheetPagesRequest& /*request*/, SheetPagesMode /*mode*/, SheetPages& /*out*/)
    {
        return false;
    }
    // The results sheet (kind 3) named by the reference, else the one at the
    // position it reads as among the views (kinds 0 to 3, as view links number
    // them); empty when none.
    virtual std::string FindResultsSheet(const std::string& /*reference*/) const { return {}; }
    // A temporary results sheet (kind tables) built from the objects or the
    // variables; its name, empty when none could be made.
    virtual std::string MakeTemporaryResultsSheet(const std::string& /*objects*/, const std::string& /*variables*/,
                                                  const std::string& /*style*/)
    {
        return {};
    }
    virtual void DeleteTemporarySheet(const std::string& /*name*/) {}
    virtual int GetSheetCount() const { return 0; }

    // The names of the sheets of the study's report `index` (from 0), in
    // order; empty when there is no such report or it holds no sheet.
    virtual std::vector<std::string> GetReportSheets(int /*index*/) { return {}; }
    // Makes each stratum of the report current in turn (the whole sample
    // first) and calls write with its number from 1 and the sample's
    // description; then puts the study's former profile back and switches
    // the sample filter off. False, write never called, when the report has
    // no strata.
    virtual bool ForEachReportStratum(int /*index*/,
                                      const std::function<void(int number, const std::string& description)>& /*write*/)
    {
        return false;
    }
};

// Opens study files for the server.
class StudyOpener
{
public:
    virtual ~StudyOpener() = default;
    // The study of the requested file (the study file of that name, ".hyp" or
    // the XML form); null when there is none or it does not open.
    virtual std::unique_ptr<ServedStudy> OpenFromFile(const std::string& file) = 0;
};

// The program's text translations, which a query switches to its language.
class QueryTranslations
{
public:
    virtual ~QueryTranslations() = default;
    // The interface language's code now in force.
    virtual std::string GetLanguageCode() const = 0;
    virtual void LoadTranslations(const std::string& language) = 0;
    // The settings' display text of a language code ("EN - English").
    virtual std::string GetLanguageName(const std::string& code) const = 0;
    // The html tag's attributes for the interface language's direction
    // (' dir="RTL" lang="AR"'), empty for a left-to-right language.
    virtual std::string GetPageDirection() const = 0;
};
