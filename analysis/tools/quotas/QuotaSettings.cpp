/*
 * Turns a quota definition into one line of survey settings text and back, and checks it before
 * any computation. Questions are saved by variable name and shares as percentages, while in memory
 * they are indexes and fractions. Reading accepts the whole text or nothing, so a definition that
 * no longer fits the questionnaire gives no quotas. Everything meets in the single set behind
 * Quotas(), which the dialog edits in place and each reading of the settings overwrites.
 */
#include "analysis/tools/quotas/Quotas.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/panels/Panels.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "core/que/QuestionnaireRecords.h"

#include <cmath>
#include <cstdio>

namespace quorin::tools
{

namespace
{

constexpr char PartSeparator = '\xA7'; // '§' in the program's bytes

// Empty parts are kept, so a trailing separator yields an empty last part, which ParsePart refuses
// for want of a colon.
std::vector<std::string> SplitOn(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start))
    {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The items of a share list: split on blanks and ';', empty ones skipped.
std::vector<std::string> ShareItems(const std::string& text)
{
    std::vector<std::string> items;
    std::string item;
    // The added ';' closes the last item: " 0 ; 48 ; 52" gives "0", "48" and "52".
    for (char c : text + ";")
    {
        if (c == ' ' || c == ';' || c == '\t')
        {
            if (!item.empty())
                items.push_back(item);
            item.clear();
        }
        else
            item += c;
    }
    return items;
}

std::string Percent(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

bool ParsePart(const SurveyDocument& doc, const std::string& part, QuotaSet& set, int k)
{
    const std::size_t colon = part.find(':');
    if (colon == std::string::npos)
        return false;
    const int q = FindQuestionByName(doc, part.substr(0, colon));
    if (IsClosedQuestion(doc, q) == 0)
        return false;
    const std::vector<std::string> items = ShareItems(part.substr(colon + 1));
    const int categories = doc.Question(q).NbModalites;
    // One share is needed per category plus one for no answer, so a question with two categories
    // needs three items. A text saved before categories were added or removed fails here.
    if (static_cast<int>(items.size()) != categories + 1 || categories + 1 > 256)
        return false;
    // The slot is written only once every check has passed.
    set.questions[static_cast<std::size_t>(k)] = q;
    auto& shares = set.shares[static_cast<std::size_t>(k)];
    shares.fill(0.0);
    for (std::size_t c = 0; c < items.size(); c++)
        shares[c] = ParseNumberText(items[c].c_str()) / 100.0;
    return true;
}

} // namespace

// The set is created at the first call and lives until the program ends, so callers may keep the
// reference.
QuotaSet& Quotas()
{
    static QuotaSet set;
    return set;
}

std::string FormatQuotaSettings(const SurveyDocument& doc, const QuotaSet& set)
{
    std::string text;
    for (int k = 0; k < set.count; k++)
    {
        const int q = set.questions[static_cast<std::size_t>(k)];
        if (IsValidQuestionIndex(doc, q) == 0)
            continue;
        if (!text.empty())
            text += PartSeparator;
        text += std::string(doc.Question(q).Variable.Get()) + " : ";
        // Shares of 0, 0.48 and 0.52 become "0 ; 48 ; 52". Percent keeps six significant digits,
        // so a third is saved as 33.3333 and reads back slightly changed.
        for (int c = 0; c <= doc.Question(q).NbModalites && c < 256; c++)
            text += (c > 0 ? " ; " : "") + Percent(set.shares[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)] * 100.0);
    }
    return text;
}

bool ParseQuotaSettings(const SurveyDocument& doc, const std::string& text, QuotaSet& set)
{
    set.count = 0;
    set.questions = {-1, -1, -1};
    set.given = {};
    if (text.empty())
        return false;
    const std::vector<std::string> parts = SplitOn(text, PartSeparator);
    // Parts beyond the third are ignored and do not make the text invalid.
    const int read = std::min(MostQuotas, static_cast<int>(parts.size()));
    for (int k = 0; k < read; k++)
        if (!ParsePart(doc, parts[static_cast<std::size_t>(k)], set, k))
        {
            // Earlier parts may already have filled their slots. The questions are cleared again,
            // and their leftover shares do not count because given is still false.
            set.questions = {-1, -1, -1};
            return false;
        }
    set.count = read;
    for (int k = 0; k < read; k++)
        set.given[static_cast<std::size_t>(k)] = true;
    return true;
}

void ReadQuotaSettings(const SurveyDocument& doc) { (void)ParseQuotaSettings(doc, ReadSurveySetting(doc, "quotas"), Quotas()); }

// The answer comes from a fresh reading, which replaces the questions and shares held in Quotas(),
// including any not yet saved.
bool HasQuotas(const SurveyDocument& doc)
{
    ReadQuotaSettings(doc);
    return Quotas().count != 0;
}

std::string ValidateQuotaDefinition(const SurveyDocument& doc, const QuotaSet& set)
{
    // This check comes first because the later ones use each question's category count, which
    // needs a valid index.
    for (int k = 0; k < set.count; k++)
        if (IsClosedQuestion(doc, set.questions[static_cast<std::size_t>(k)]) == 0)
            return FrenchText("Définition incomplète");
    for (int k = 0; k < set.count; k++)
        for (int l = k + 1; l < set.count; l++)
            if (set.questions[static_cast<std::size_t>(k)] == set.questions[static_cast<std::size_t>(l)])
                return FrenchText("Deux variables sont identiques");
    const bool crossed = !(set.method == WeightObservations && set.marginMode == 1);
    if (crossed)
    {
        // Only real categories are multiplied, not no answer: 8 x 8 x 4 gives 256 cells and is
        // refused, 5 x 5 x 10 gives 250 and passes.
        long long cells = 1;
        for (int k = 0; k < set.count; k++)
            cells *= doc.Question(set.questions[static_cast<std::size_t>(k)]).NbModalites;
        if (cells > MostCrossedCells)
            return FrenchText("Combinaison trop complexe (plus de 255 couples de modalités).");
    }
    for (int k = 0; k < set.count; k++)
    {
        const int q = set.questions[static_cast<std::size_t>(k)];
        double sum = 0;
        for (int c = 0; c <= doc.Question(q).NbModalites && c < 256; c++)
            sum += set.shares[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)];
        // A sum within one point of 100 % passes, so 33.3 three times (99.9) is accepted; the tiny
        // extra term absorbs binary rounding at exactly 99 or 101.
        if (std::fabs(sum - 1.0) > 0.01 + 1e-12)
            return FrenchText("Répartition impossible (") + doc.Question(q).Variable.Get() + " : " + Percent(sum * 100.0) +
                   FrenchText("% diff. de 100%)");
    }
    return {};
}

std::string QuotaFailureMessage(const QuotaSet& set, const QuotaResults& results)
{
    if (set.method == WeightObservations && set.marginMode == 1 && set.count > 0)
        return FrenchText("L'algorithme de calage ne converge pas après 100 itérations.");
    // The size is blamed only when no cell is missing and a maximum is known: asking for 500 when
    // the maximum is 420 gives this message, other failures the last one.
    if (set.method == ExtractSample && set.fixedSize && !results.missingCell && results.maximum > 0 &&
        set.size > results.maximum)
        return FrenchText("Le nombre fixé est supérieur au maximum possible.");
    return FrenchText("Redressement impossible, certaines combinaisons sont inexistantes dans l'enquête.");
}

} // namespace quorin::tools
