/*
 * Reads the thresholds, messages and catalogue texts of the options file into one shared settings
 * object, moves the study context between that object and the survey's stored text, and turns a
 * measured value into a verdict. The options path has to be located before anything is read, since
 * with an empty path a read gives its default. The judging functions take a criterion and, where
 * the thresholds depend on the study, the context whose choices pick the factors or the table
 * entry. They change no shared state.
 */
#include "analysis/design/expertise/ExpertiseOptions.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/panels/Panels.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/NumberFormat.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace quorin
{

namespace
{

// Indexed by CriterionSlot, so the order has to follow the enum: a name moved by one place would
// load its section into the neighbour's slot.
constexpr const char* SectionNames[CriterionSlotCount] = {
    "",           "CK_NBQ",      "CK_LIB",       "CK_MOD",     "CK_OT",         "CK_FE",  "CK_VBS",
    "CK_CONJ",    "CK_NEG",      "CK_RVS",       "CK_TXRETOUR", "CK_TXREMPLI",  "CK_TPSSAISIE",
    "CK_COEFFVAR", "CK_CRONBACH", "CK_FREQFERMEE", "CK_RRE",   "CK_TXFM",       "CK_NBCAROT"};

// Indexed by level + 2, from -2 at the first word to 2 at the last.
constexpr const char* DefaultVerdictWords[5] = {"Trop faible", "Plutôt faible", "Idéal", "Plutôt élevé",
                                                "Trop élevé"};

template <std::size_t N>
void ReadList(const char* section, const char* key, std::array<double, N>& values)
{
    // A list shorter than N leaves zeros at its end, and a missing key gives a table of zeros.
    const std::vector<double> read = ParseCoefficientList(ReadOptionsValue(section, key, ""), N);
    values.fill(0);
    for (std::size_t i = 0; i < read.size(); i++)
        values[i] = read[i];
}

// The factor of a choice; 1 (no factor) for an unset or out-of-list choice and for 0.
template <std::size_t N>
double Factor(const std::array<double, N>& factors, int choice)
{
    // Multiplying by the zeros that ReadList pads with would bring the whole target down to 0.
    // With {1.2, 0.8, 0, 0}, choice 1 gives 0.8 while choices 2 and -1 give 1.
    if (choice < 0 || static_cast<std::size_t>(choice) >= N || factors[static_cast<std::size_t>(choice)] == 0)
        return 1.0;
    return factors[static_cast<std::size_t>(choice)];
}

} // namespace

const char* CriterionSectionName(int slot)
{
    return slot > 0 && slot < CriterionSlotCount ? SectionNames[slot] : "";
}

ExpertiseSettings& ExpertiseSetup()
{
    static ExpertiseSettings settings;
    return settings;
}

bool LocateExpertiseFile(const char* name, std::string& path)
{
    if (!path.empty() && FileExists(path))
        return true;
    std::string found;
    if (FindProgramFile(name, "txt", &found, true) != 1)
    {
        // Cleared so that no stale name is kept: ReadOptionsValue takes an empty path to mean that
        // there is no file.
        path.clear();
        return false;
    }
    path = found;
    return true;
}

bool LocateOptionsFile() { return LocateExpertiseFile("check", ExpertiseSetup().optionsPath); }

std::string ReadOptionsValue(const char* section, const char* key, const char* defaultValue)
{
    const std::string& path = ExpertiseSetup().optionsPath;
    if (path.empty())
        return defaultValue;
    return ReadIniString(section, key, defaultValue, path, IniBufferSize);
}

std::vector<double> ParseCoefficientList(const std::string& text, std::size_t capacity)
{
    std::vector<double> values;
    std::size_t i = 0;
    while (i < text.size() && values.size() < capacity)
    {
        // A run of separators counts as one, so a place cannot be left blank: "1.2;;0.8" gives the
        // two values 1.2 and 0.8. A zero has to be written out to keep a position.
        i = text.find_first_not_of("; ", i);
        if (i == std::string::npos)
            break;
        const std::size_t end = std::min(text.find_first_of("; ", i), text.size());
        values.push_back(std::atof(text.substr(i, end - i).c_str()));
        i = end;
    }
    return values;
}

// Absent messages fall back to codes such as "TF" and absent numbers to 0. A section that is not
// in the file therefore has zero gaps, which JudgeAgainstIdeal leaves unjudged.
ExpertiseCriterion ReadCriterion(const char* section)
{
    ExpertiseCriterion c;
    c.nom = ReadOptionsValue(section, "nom", "");
    c.messTF = ReadOptionsValue(section, "messTF", "TF");
    c.messPF = ReadOptionsValue(section, "messPF", "PF");
    c.messI = ReadOptionsValue(section, "messI", "I");
    c.messPE = ReadOptionsValue(section, "messPE", "PE");
    c.messTE = ReadOptionsValue(section, "messTE", "TE");
    c.ideal = std::atof(ReadOptionsValue(section, "ideal", "").c_str());
    c.nbdec = std::atoi(ReadOptionsValue(section, "nbdec", "").c_str());
    ReadList(section, "objectif", c.objectif);
    ReadList(section, "collecte", c.collecte);
    ReadList(section, "cible", c.cible);
    ReadList(section, "volume", c.volume);
    ReadList(section, "ecarts", c.ecarts);
    ReadList(section, "txideal", c.txideal);
    ReadList(section, "txfaible", c.txfaible);
    ReadList(section, "txtresfaible", c.txtresfaible);
    ReadList(section, "coeffs", c.coeffs);
    return c;
}

void ReadExpertiseOptions(bool lemmatiserAvailable)
{
    ExpertiseSettings& setup = ExpertiseSetup();
    ExpertiseOptions& o = setup.options;
    o.aveclemmck = std::atoi(ReadOptionsValue("OPTIONS", "aveclemmck", "0").c_str());
    o.checkverbeux = std::atoi(ReadOptionsValue("OPTIONS", "checkverbeux", "0").c_str());
    o.nbmaxcheck = std::atoi(ReadOptionsValue("OPTIONS", "nbmaxcheck", "50").c_str());
    o.wordingOn = o.aveclemmck == 1 && lemmatiserAvailable;
    for (int slot = 1; slot < CriterionSlotCount; slot++)
        o.criteria[static_cast<std::size_t>(slot)] = ReadCriterion(SectionNames[slot]);
    // The titles and choices of items 1 to 4: C1, C1-1 ... up to the first empty one.
    for (int item = 1; item <= 4; item++)
    {
        ContextItem& entry = setup.context.items[static_cast<std::size_t>(item)];
        // The settings outlive a run, so the old labels go first or a second read would add them
        // again. Labels count from 1 and choices from 0: "C1-1" is choice 0 of item 1. The item's
        // value is left alone, as it comes from the survey.
        entry.choices.clear();
        entry.title = ContentText(("C" + std::to_string(item)).c_str());
        for (int k = 1; k <= 10; k++)
        {
            std::string label = ContentText(("C" + std::to_string(item) + "-" + std::to_string(k)).c_str());
            if (label.empty())
                break;
            entry.choices.push_back(std::move(label));
        }
    }
}

int ReadContentText(std::string& text, const char* key)
{
    const std::string read = ReadOptionsValue("CK_CONTENU", key, "");
    text.clear();
    int replaced = 0;
    for (char c : read)
    {
        // The mark is compared as the single byte 0xA7. "A§B" becomes A, CR LF, B, and the count
        // returned is 1.
        if (c == '\xA7')
        {
            text += "\r\n";
            replaced++;
        }
        else
            text += c;
    }
    return replaced;
}

std::string ContentText(const char* key)
{
    std::string text;
    (void)ReadContentText(text, key);
    return text;
}

// Values are matched by position alone: "2 0 1 3 500" sets items 1 to 5 and leaves 6 to 10 as
// reset. Items 1 to 4 are not checked against their choices here, so code that uses them as an
// index has to check the range itself, as Factor does.
void ParseStoredContext(SurveyDocument& doc, const std::string& text, StudyContext& context)
{
    for (int item = 1; item <= 10; item++)
        context.items[static_cast<std::size_t>(item)].value = item >= 5 && item <= 7 ? 0 : -1;
    std::size_t i = 0;
    for (int item = 1; item <= 10; item++)
    {
        i = text.find_first_not_of(' ', i);
        if (i == std::string::npos)
            break;
        const std::size_t end = std::min(text.find(' ', i), text.size());
        context.items[static_cast<std::size_t>(item)].value = std::atoi(text.substr(i, end - i).c_str());
        i = end;
    }
    for (int item = 8; item <= 10; item++)
        if (IsValidQuestionIndex(doc, context.items[static_cast<std::size_t>(item)].value) == 0)
            context.items[static_cast<std::size_t>(item)].value = -1;
}

void LoadStudyContext(SurveyDocument& doc)
{
    ParseStoredContext(doc, ReadSurveySetting(doc, "contexteenquete"), ExpertiseSetup().context);
}

// An unset context gives "-1 -1 -1 -1 0 0 0 -1 -1 -1 ". ParseStoredContext reads by the same
// order, so the two have to change together.
std::string StoredContextText(const StudyContext& context)
{
    std::string text;
    for (int item = 1; item <= 10; item++)
        text += std::to_string(context.Value(item)) + " ";
    return text;
}

void SaveStudyContext(SurveyDocument& doc)
{
    const std::string text = StoredContextText(ExpertiseSetup().context);
    // The settings reader drops the last blank that the stored form ends with.
    if (text.substr(0, text.find_last_not_of(' ') + 1) == ReadSurveySetting(doc, "contexteenquete"))
        return;
    // Reached only on a real difference, so an expertise that leaves the context as it was does
    // not mark the survey.
    doc.modified = true;
    (void)WriteSurveySetting(doc, "contexteenquete", text);
}

std::string VerdictWord(const ExpertiseCriterion& criterion, int level)
{
    const std::string* messages[5] = {&criterion.messTF, &criterion.messPF, &criterion.messI, &criterion.messPE,
                                      &criterion.messTE};
    if (level < -2 || level > 2)
        return "";
    // The level was checked above because it becomes an index here. The default word serves only
    // for an empty message; a criterion read without a file already holds its short codes.
    const std::string& message = *messages[level + 2];
    return message.empty() ? FrenchText(DefaultVerdictWords[level + 2]) : message;
}

// The ideal is scaled by the four context choices, then the distance to it is set against a narrow
// gap (ecarts[0]) and a wide one (ecarts[1]). With ideal 10, one factor of 1.5, gaps 2 and 5 and
// no decimals, the target is 15 and the range runs from 13 to 17. A value of 8 gives level -2, 9
// gives -1, 18 still gives 0 and 19 gives 1.
Judgement JudgeAgainstIdeal(const ExpertiseCriterion& criterion, const StudyContext& context, double value)
{
    Judgement j;
    const double gap1 = criterion.ecarts[0];
    const double gap2 = criterion.ecarts[1];
    if (gap1 == 0 && gap2 == 0)
        return j;
    double target = criterion.ideal;
    target *= Factor(criterion.objectif, context.Value(1));
    target *= Factor(criterion.collecte, context.Value(2));
    target *= Factor(criterion.cible, context.Value(3));
    target *= Factor(criterion.volume, context.Value(4));
    // One unit of the last decimal shown is allowed on top of each gap: 1 for nbdec 0, 0.1 for
    // nbdec 1.
    const double tolerance = criterion.nbdec <= 0 ? 1.0 : std::pow(10.0, -criterion.nbdec);
    const double d = value - target;
    // The wide gap is tested before the narrow one, since a value beyond the wide gap is normally
    // beyond both.
    if (d + gap2 < -tolerance)
        j.level = -2;
    else if (d + gap1 < -tolerance)
        j.level = -1;
    else if (d - gap2 > tolerance)
        j.level = 2;
    else if (d - gap1 > tolerance)
        j.level = 1;
    j.judged = true;
    j.verdict = VerdictWord(criterion, j.level);
    // Only the lower bound shown is held at 0; the level above was taken from the unclamped
    // target.
    const double low = std::max(0.0, target - gap1);
    j.range = "[" + ExpertiseNumber(low, criterion.nbdec) + "  " + ExpertiseNumber(target + gap1, criterion.nbdec) + "]";
    return j;
}

Judgement JudgeAgainstMinimum(const ExpertiseCriterion& criterion, const StudyContext& context, double value)
{
    Judgement j;
    const int mode = context.Value(2);
    const int target = context.Value(3);
    // Without a collection mode and a target there is no entry to judge by.
    if (mode < 0 || mode > 4 || target < 0)
        return j;
    // The tables hold five collection modes for each target in turn: mode 2 with target 3 reads
    // entry 17. The size check covers the targets whose entries would run past the 42 values.
    const std::size_t e = static_cast<std::size_t>(mode + 5 * target);
    if (e >= criterion.txideal.size())
        return j;
    j.range = "[min " + ExpertiseNumber(criterion.txideal[e], 0) + "%]";
    // The levels come from txtresfaible and txfaible; txideal only gives the minimum shown. A
    // value equal to a threshold takes the better level, and no level above 0 is given.
    j.level = value < criterion.txtresfaible[e] ? -2 : value < criterion.txfaible[e] ? -1 : 0;
    j.judged = true;
    j.verdict = j.level == -2 ? criterion.messTF : j.level == -1 ? criterion.messPF : criterion.messI;
    return j;
}

// A value equal to a threshold takes the milder message. With coeffs[1] 50 and coeffs[2] 30, 60
// gives messTF, 50 gives messPF and 30 gives messI.
std::string JudgeHigherIsWorse(const ExpertiseCriterion& criterion, double value)
{
    if (value > criterion.coeffs[1])
        return criterion.messTF;
    return value > criterion.coeffs[2] ? criterion.messPF : criterion.messI;
}

// Here too equality is milder, but the thresholds are coeffs[0] and coeffs[1]: with 20 and 40, 10
// gives messTF, 20 gives messPF and 40 gives messI.
std::string JudgeLowerIsWorse(const ExpertiseCriterion& criterion, double value)
{
    if (value < criterion.coeffs[0])
        return criterion.messTF;
    return value < criterion.coeffs[1] ? criterion.messPF : criterion.messI;
}

std::string ExpertiseNumber(double value, int decimals) { return FormatDecimalText(false, decimals, value); }

// TidySectionText looks for this exact text and for its opening line break and asterisks, so a
// change of form here has to be carried there.
const std::string& ExpertiseSeparator()
{
    static const std::string separator = "\r\n" + std::string(118, '*') + "\r\n";
    return separator;
}

} // namespace quorin
