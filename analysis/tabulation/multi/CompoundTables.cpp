/*
 * Holds the one set of compound tables the program works on and turns its lines into display text.
 * CompoundTables() gives access to the set; the current table is an index into it, resolved again
 * at each call, so code that removes tables only has to keep the index right. Descriptions are
 * built by DescribeCompoundLine, which prepares the title prefix and lets LineBody add the part
 * that depends on the kind. IsCompoundLineComplete switches on the same kinds to tell whether a
 * line has what it needs, so a new kind has to be considered in both switches and in the text
 * table.
 */
#include "analysis/tabulation/multi/CompoundTables.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/TabulationSettings.h"

#include <filesystem>

namespace quorin
{

namespace
{

// Short name and description of each kind, in kind order.
struct KindTexts
{
    const char* name;
    const char* description;
};

// Indexed directly by the line kind, so the entries must stay in the order of CompoundLineKind.
constexpr KindTexts KindTable[CompoundLineKindCount] = {
    {"Modalité d'une variable",
     "Effectif pour la modalité d'une variable, à choisir dans les listes déroulantes ci-dessous."},
    {"Strate courante", "Effectif pour la strate courante."},
    {"Strate", "Effectif pour une des strates définies, à choisir dans la liste déroulante ci-dessous."},
    {"Profil multicritères", "Effectif pour un profil multicritère, cliquer le bouton Définir"},
    {"Sous-titre", "Sous-titre à indiquer dans la boite de texte éditable"},
    {"Interligne", "Interligne"},
    {"Sous-total", "Somme des effectifs des lignes précédentes (depuis le dernier titre ou sous-total)."},
    {"Modalité cumulée", "Cumul des effectifs de la même modalité pour plusieurs variables"},
    {"Autre enquête", "Effectif(s) de la variable en colonne dans une autre enquête"},
    {"Valeurs fixées", "Effectifs théoriques correspondants à une référence ou à un objectif, à indiquer en les "
                       "séparant par des espaces"},
};

// inList changes only category lines, which then also name their question; the other kinds give
// the same text either way.
std::string LineBody(SurveyDocument& doc, CompoundLine& line, bool inList, const std::string& prefix)
{
    switch (line.kind)
    {
    case LineCategory:
    {
        const std::string label = GetCategoryLabel(doc, line.question, line.category);
        if (!inList)
            return prefix + label;
        // With title "Age", question name "Q3" and label "Oui" this gives "Age : [Q3]. Oui".
        return FillPlaceholders("#[#]. #", {prefix, GetQuestionName(doc, line.question), label});
    }
    case LineCurrentStratum:
    {
        // Taken from the document's selection at each call, not from line.stratum, so the text
        // follows the user's current stratum. Zero or less means the whole sample.
        const int n = doc.selection.currentStratum;
        return prefix + (n > 0 ? StratumName(doc, n) : PaperText(835, "Echantillon total"));
    }
    case LineStratum:
    {
        const int n = line.stratum;
        const bool known = n >= 1 && n <= static_cast<int>(doc.selection.strata.size());
        return prefix + (known ? StratumName(doc, n) : std::string(MissingText));
    }
    // The limit applies to the description alone; the title prefix comes on top of it.
    case LineProfile: return prefix + DescribeFilter(doc, line.profile).substr(0, 255);
    // The title is the whole content here, so the prefix, which would add " : " after it, is left
    // out.
    case LineSubtitle: return line.title.empty() ? std::string(" ???") : line.title;
    case LineBlank: return prefix + " ";
    case LineSubtotal: return prefix + FillPlaceholders(PaperText(838, "# Sous-total"), {""});
    case LineCumulated:
    {
        // The category label is taken from the first question and stands for all of them. For Q1
        // and Q2 with label "Oui" the pattern here gives "Cumul de 'Oui' : Q1, Q2, ", closing
        // separator included.
        int first = line.questions.empty() ? -1 : line.questions.front();
        std::string text = prefix + FillPlaceholders(PaperText(836, "#Cumul de '#' :"),
                                                     {"", GetCategoryLabel(doc, first, line.category)});
        text += " ";
        for (int q : line.questions)
            text += GetQuestionName(doc, q) + ", ";
        return text;
    }
    case LineOtherSurvey:
    {
        if (line.otherSurvey.empty())
            return prefix + FillPlaceholders("#???", {""});
        const std::filesystem::path path(line.otherSurvey);
        // The file name comes first and its folder in brackets: "D:/etudes/b.x" reads "b.x
        // (D:/etudes)". The first placeholder is filled with nothing because the prefix is already
        // in front.
        return prefix + FillPlaceholders("## (#)", {"", path.filename().string(), path.parent_path().string()});
    }
    case LineFixedValues:
    {
        if (line.values.empty())
            return prefix + " ???";
        std::string values;
        for (int v : line.values)
            values += std::to_string(v) + "   ";
        return prefix + FillPlaceholders(PaperText(837, "# #"), {"", values});
    }
    default: return prefix + MissingText;
    }
}

} // namespace

CompoundLine::CompoundLine()
{
    // A new line starts with one reset condition, so its profile has a first condition to show and
    // edit before the user defines anything.
    FilterCondition reset;
    ResetCondition(reset);
    profile.conditions.assign(1, reset);
}

CompoundTableSet& CompoundTables()
{
    static CompoundTableSet set;
    return set;
}

// Assigning in place keeps references to the set valid, but pointers to its tables are dead
// afterwards. The survey name is cleared too, which makes EnsureCompoundTables read the file
// again.
void ForgetCompoundTables() { CompoundTables() = CompoundTableSet{}; }

CompoundTable* CurrentCompoundTable()
{
    CompoundTableSet& set = CompoundTables();
    if (set.current < 0 || set.current >= static_cast<int>(set.tables.size()))
        return nullptr;
    // Points into the vector, so it must not be kept across a call that adds or removes tables.
    return &set.tables[static_cast<std::size_t>(set.current)];
}

std::string ProposedCompoundTableName(int number)
{
    return FillPlaceholders(TranslateScreenText(FrenchText("Tableau composé n° #")), {std::to_string(number)});
}

CompoundTable* AppendCompoundTable(int columnQuestion)
{
    CompoundTableSet& set = CompoundTables();
    if (set.tables.size() >= static_cast<std::size_t>(MaximumCompoundTables))
        return nullptr;
    CompoundTable table;
    // The number is the table count plus one, taken before the table is added: with 3 tables the
    // new one is named 4 and gets index 3.
    table.name = ProposedCompoundTableName(static_cast<int>(set.tables.size()) + 1);
    table.columnQuestion = columnQuestion;
    // A table needs at least one line, since the file reader refuses a table with none.
    table.lines.emplace_back();
    set.tables.push_back(std::move(table));
    set.current = static_cast<int>(set.tables.size()) - 1;
    set.currentLine = 0;
    return &set.tables.back();
}

// A closed column question with 5 categories gives 7 columns; no question, or one that is not
// closed, gives the single total column.
int CompoundColumnCount(const SurveyDocument& doc, const CompoundTable& table)
{
    if (table.columnQuestion < 0 || !IsClosedQuestion(doc, table.columnQuestion))
        return 1;
    return doc.Question(table.columnQuestion).NbModalites + 2;
}

std::string CompoundKindName(std::uint32_t kind)
{
    return kind < CompoundLineKindCount ? TranslateScreenText(FrenchText(KindTable[kind].name)) : MissingText;
}

std::string CompoundKindDescription(std::uint32_t kind)
{
    return kind < CompoundLineKindCount ? TranslateScreenText(FrenchText(KindTable[kind].description), 512)
                                        : MissingText;
}

std::string DescribeCompoundLine(SurveyDocument& doc, CompoundLine& line, bool withKindName)
{
    // An untitled line gets no prefix at all, so its text does not start with a stray " : ".
    const std::string prefix = line.title.empty() ? std::string() : line.title + " : ";
    std::string text = LineBody(doc, line, withKindName, prefix);
    if (!withKindName)
        return text;
    return FillPlaceholders("<#>\t#", {CompoundKindName(line.kind), text});
}

// Kinds that need no input (current stratum, blank line, subtotal) fall to the default and are
// complete from the start.
bool IsCompoundLineComplete(SurveyDocument& doc, CompoundLine& line)
{
    switch (line.kind)
    {
    case LineCategory: return IsValidQuestionIndex(doc, line.question) && line.category >= 0;
    case LineStratum: return line.stratum >= 0 && line.stratum <= static_cast<int>(doc.selection.strata.size());
    case LineSubtitle: return !line.title.empty();
    case LineCumulated:
        if (line.questions.empty() || line.category < 0)
            return false;
        for (int q : line.questions)
            if (!IsClosedQuestion(doc, q))
                return false;
        return true;
    case LineFixedValues: return !line.values.empty();
    case LineProfile:
    {
        if (line.profile.conditions.empty())
            return false;
        // Only the first condition is examined: the profile counts as defined once that condition
        // yields a description.
        std::string text;
        (void)DescribeCondition(doc, line.profile.conditions.front(), &text);
        return !text.empty();
    }
    // This looks at the disk, so a line that was complete stops being so when the other survey's
    // file is moved or deleted.
    case LineOtherSurvey: return !line.otherSurvey.empty() && PathExists(line.otherSurvey);
    default: return true;
    }
}

std::string CurrentCompoundTableName()
{
    const CompoundTable* table = CurrentCompoundTable();
    return table ? table->name : std::string();
}

int CurrentCompoundColumnQuestion()
{
    const CompoundTable* table = CurrentCompoundTable();
    // -1 covers both no current table and a flat one; callers that must tell them apart need
    // CurrentCompoundTable.
    return table ? table->columnQuestion : -1;
}

} // namespace quorin
