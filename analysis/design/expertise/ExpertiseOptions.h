#pragma once

#include <array>
#include <string>
#include <vector>

// The options of the methodological expertise: the options file "check.txt"
// (its [OPTIONS], its eighteen criterion sections and its text catalogue
// [CK_CONTENU]), the study context the user enters and the survey keeps, and
// the rules that judge a value against a criterion. The thresholds and texts
// are data of the file, never of the code.
namespace quorin
{

struct SurveyDocument;

// The slots of the criterion table, in the order the sections are read (0 unused).
enum CriterionSlot : int
{
    CK_NBQ = 1,
    CK_LIB,
    CK_MOD,
    CK_OT,
    CK_FE,
    CK_VBS,
    CK_CONJ,
    CK_NEG,
    CK_RVS,
    CK_TXRETOUR,
    CK_TXREMPLI,
    CK_TPSSAISIE,
    CK_COEFFVAR,
    CK_CRONBACH,
    CK_FREQFERMEE,
    CK_RRE,
    CK_TXFM,
    CK_NBCAROT,
    CriterionSlotCount
};
// The section name of a slot ("CK_NBQ" ...), "" for 0 or outside.
const char* CriterionSectionName(int slot);

inline constexpr std::size_t ProfileValueLength = 254; // the reader's 255-byte buffer

struct ExpertiseCriterion
{
    std::string nom;
    std::string messTF = "TF";
    std::string messPF = "PF";
    std::string messI = "I";
    std::string messPE = "PE";
    std::string messTE = "TE";
    double ideal = 0;
    int nbdec = 0;
    std::array<double, 7> objectif{};
    std::array<double, 5> collecte{};
    std::array<double, 6> cible{};
    std::array<double, 4> volume{};
    std::array<double, 5> ecarts{};
    std::array<double, 42> txideal{};
    std::array<double, 42> txfaible{};
    std::array<double, 42> txtresfaible{};
    std::array<double, 10> coeffs{};
};

// Splits at every run of ';' and blanks, each piece read as a number (0 for
// text that is not one); at most capacity values, the rest left out.
std::vector<double> ParseCoefficientList(const std::string& text, std::size_t capacity);

struct ContextItem
{
    int value = -1;
    std::string title;
    std::vector<std::string> choices; // up to the first empty label, at most ten
};

// Items 1 to 10 (0 unused): objective, collection mode, target, expected
// responses (choice indexes, -1 unset), questionnaires distributed (0 not
// given), sample survey (1) or whole population (0), quotas (1 yes), then
// the three key variables (question indexes, -1 unset).
struct StudyContext
{
    StudyContext()
    {
        for (std::size_t item = 5; item <= 7; item++)
            items[item].value = 0;
    }
    std::array<ContextItem, 11> items;
    int Value(int item) const { return items[static_cast<std::size_t>(item)].value; }
};

struct ExpertiseOptions
{
    int aveclemmck = 0;
    int checkverbeux = 0;
    int nbmaxcheck = 50;
    // The wording criteria computed through the lemmatiser.
    bool wordingOn = false;
    std::array<ExpertiseCriterion, CriterionSlotCount> criteria;
    const ExpertiseCriterion& Criterion(int slot) const { return criteria[static_cast<std::size_t>(slot)]; }
};

// The expertise's options and context for the run, and the options file found.
struct ExpertiseSettings
{
    std::string optionsPath;
    ExpertiseOptions options;
    StudyContext context;
};
ExpertiseSettings& ExpertiseSetup();

// Finds the options file when the remembered path names no file (the user
// may be asked); false when there is none.
bool LocateOptionsFile();
// A companion file of the expertise kept in path: searched again only when
// the path no longer names a file.
bool LocateExpertiseFile(const char* name, std::string& path);

// A key of the options file with its default, at most 254 characters.
std::string ReadOptionsValue(const char* section, const char* key, const char* defaultValue);
// The criterion of a section (the record cleared first).
ExpertiseCriterion ReadCriterion(const char* section);
// [OPTIONS], the eighteen criteria and the context titles and choices. The
// wording criteria are on only with aveclemmck 1 and a lemmatiser to ask.
void ReadExpertiseOptions(bool lemmatiserAvailable);
// The catalogue text of a key, each '§' a line break (CR LF); the number of
// '§' replaced.
int ReadContentText(std::string& text, const char* key);
std::string ContentText(const char* key);

// Items 1-4 and 8-10 to -1, 5-7 to 0, then the stored "contexteenquete"
// values in order; a key variable that names no question becomes -1.
void LoadStudyContext(SurveyDocument& doc);
// "%d " for each of the ten values.
std::string StoredContextText(const StudyContext& context);
// Writes the context when it differs from the stored text, marking the survey modified.
void SaveStudyContext(SurveyDocument& doc);
// Sets the context from a stored text (the reset first); exposed for the load.
void ParseStoredContext(SurveyDocument& doc, const std::string& text, StudyContext& context);

// -2 too low, -1 rather low, 0 ideal, 1 rather high, 2 too high.
struct Judgement
{
    std::string range;
    std::string verdict;
    bool judged = false;
    int level = 0;
};
// The criterion's message of a level, else its default word.
std::string VerdictWord(const ExpertiseCriterion& criterion, int level);
Judgement JudgeAgainstIdeal(const ExpertiseCriterion& criterion, const StudyContext& context, double value);
Judgement JudgeAgainstMinimum(const ExpertiseCriterion& criterion, const StudyContext& context, double value);
// Fixed thresholds: above coeffs[1] messTF, above coeffs[2] messPF, else messI.
std::string JudgeHigherIsWorse(const ExpertiseCriterion& criterion, double value);
// Below coeffs[0] messTF, below coeffs[1] messPF, else messI.
std::string JudgeLowerIsWorse(const ExpertiseCriterion& criterion, double value);

// A number as the program writes it (its rounding and decimal comma).
std::string ExpertiseNumber(double value, int decimals);
// CR LF, 118 '*', CR LF: what separates the blocks of a report section.
const std::string& ExpertiseSeparator();

} // namespace quorin
