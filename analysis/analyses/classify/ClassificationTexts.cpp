/*
 * Builds the texts of a classification: title, comment, class table, list line, and the categories
 * and label for a variable made from the classes. Wording comes from numbered paper and screen
 * strings whose placeholders are filled here, and numbers follow the display settings. The last
 * two functions keep to the lengths that AppendClassVariable would otherwise cut at.
 */
#include "analysis/analyses/classify/ClassificationTexts.h"

#include "analysis/analyses/classify/MovingCentres.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/shell/util/TextEditing.h"

#include <cstdio>

namespace quorin
{

namespace
{

// A threshold, not a maximum: it is tested before a name is added, so the last name may run past
// it.
constexpr std::size_t CriteriaListLimit = 212;
constexpr std::size_t CategoriesLimit = 10000;
constexpr std::size_t ShortestCategory = 12;

std::string CommentSentence(int paperText, const std::vector<std::string>& arguments)
{
    return FillPlaceholders(LoadPaperString(paperText), arguments) + "\r\n";
}

// The format must hold exactly one conversion for a long long, such as "%lld".
std::string ClassIntegerText(const char* format, long long n)
{
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

std::string ClassShareText(double value)
{
    const int decimals = CurrentSettings().percentDecimals;
    char text[NumberTextCapacity];
    // The width follows the decimals: with one decimal it is 4, and 5 gives " 5.0" before the
    // punctuation is applied.
    std::snprintf(text, sizeof text, "% *.*f", decimals + 3, decimals, value);
    (void)ApplyNumberPunctuation(text, sizeof text);
    return text;
}

std::string ClassCentreText(double value)
{
    return FormatDecimalText(true, Display().numberDecimals, value);
}

} // namespace

std::string BuildClassificationTitle(const std::vector<std::string>& criteriaNames)
{
    std::string title = LoadPaperString(248) + " ";
    for (std::size_t i = 0; i < criteriaNames.size(); i++)
        title += (i > 0 ? ", " : "") + criteriaNames[i];
    return title + ".";
}

std::string CriteriaListText(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
    {
        if (list.size() > CriteriaListLimit)
        {
            list += "....";
            break;
        }
        list += name + ", ";
    }
    // Removes the last ", ", or two of the four dots when the list was broken off, so a long list
    // ends in ", ..". No names give an empty text.
    list.resize(list.size() >= 2 ? list.size() - 2 : 0);
    return list;
}

std::string BuildClassificationComment(const ClassificationDescription& description)
{
    std::string comment = LoadPaperString(242) + "\r\n";
    // The empty second argument holds its place so that the list is the third.
    comment += CommentSentence(243, {ClassIntegerText("%lld", static_cast<long long>(description.criteriaNames.size())),
                                     "", CriteriaListText(description.criteriaNames)});
    if (description.excludedCount > 0)
        comment += CommentSentence(246, {ClassIntegerText("%lld", description.excludedCount)});
    if (!description.partitionName.empty())
        comment += CommentSentence(247, {description.partitionName});
    return comment;
}

std::string DefaultClassName(int n)
{
    return FillPlaceholders(LoadPaperString(240), {ClassIntegerText("%lld", n)});
}

std::string BuildClassTable(const KMeansRun& run, const std::vector<std::string>& criteriaNames,
                            const std::vector<std::string>& names)
{
    // Criteria names are appended straight after this string, while each row has name, count,
    // share and mean distance before its centre values. The string therefore has to head those
    // four columns.
    std::string table = LoadScreenString(13378);
    for (const std::string& name : criteriaNames)
        table += "\t" + name;
    table += "\t \r\n";
    // The shares are of the classified observations: those left out for a
    // missing value are in no class.
    long long classified = 0;
    for (int c = 0; c < run.k; c++)
        classified += run.classes[static_cast<std::size_t>(c)].memberCount;
    for (int c = 0; c < run.k; c++)
    {
        const KMeansClass& cls = run.classes[static_cast<std::size_t>(c)];
        const std::size_t i = static_cast<std::size_t>(c);
        // Classes beyond the given names get a default one, numbered from 1.
        table += i < names.size() ? names[i] : DefaultClassName(c + 1);
        table += "\t" + ClassIntegerText("% 3lld", cls.memberCount);
        // Classes of 30 and 10 members show 75 and 25 whatever number was left out. With nobody
        // classified the share is 0, avoiding a division by zero.
        const double share = classified > 0 ? 100.0 * static_cast<double>(cls.memberCount) / static_cast<double>(classified) : 0.0;
        table += "\t" + ClassShareText(share) + "%";
        table += "\t" + ClassCentreText(cls.meanDistance);
        for (double value : cls.centre)
            table += "\t" + ClassCentreText(value);
        table += "\t \r\n";
    }
    return table;
}

std::string ClassificationLine(const std::string& partitionName, int k, double homogeneity, double distribution,
                               double dispersion)
{
    std::string name = partitionName.empty() ? LoadScreenString(13379) : partitionName;
    // Padding and fixed number widths keep successive lines aligned.
    PadWithSpaces(name, 20);
    char numbers[4][64];
    std::snprintf(numbers[0], sizeof numbers[0], "%2d", k);
    std::snprintf(numbers[1], sizeof numbers[1], "% 7.2f", homogeneity);
    std::snprintf(numbers[2], sizeof numbers[2], "% 7.2f", distribution);
    std::snprintf(numbers[3], sizeof numbers[3], "% 7.2f", dispersion);
    return FillPlaceholders("#    #     #        #        #", {name, numbers[0], numbers[1], numbers[2], numbers[3]});
}

// Joins the names as "A ; B ;". Each round starts again from the full names with a cut one larger,
// so they lose no more than needed to fit.
std::string ClassificationCategories(const std::vector<std::string>& names)
{
    for (std::size_t cut = 0;; cut++)
    {
        std::string all;
        bool shortened = false;
        for (const std::string& original : names)
        {
            std::string name = original;
            (void)TrimBlanks(name, 2);
            const std::size_t before = name.size();
            DropTrailingChars(name, ShortestCategory, cut);
            shortened = shortened || name.size() < before;
            all += (all.empty() ? "" : " ; ") + name;
        }
        all += " ;";
        // Once no name can be shortened any more the list stays as it is.
        if (all.size() <= CategoriesLimit || (cut > 0 && !shortened))
            return all;
    }
}

std::string ClassificationVariableLabel(const std::string& title)
{
    std::string label = title.substr(0, 511);
    // One character replaces one, so the length stays within 511. "Title\r\nAge" becomes "Title
    // :Age".
    for (char& c : label)
        c = c == '\r' ? ' ' : (c == '\n' ? ':' : c);
    return label;
}

} // namespace quorin
