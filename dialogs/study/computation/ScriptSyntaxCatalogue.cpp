/*
 * Supplies the categories and insertable entries of a script help list from a fixed table of
 * French names. ScriptCatalogueItems builds the first two categories from the survey's questions
 * and from the member tables of script objects; for the others it looks each table name up in a
 * QuorinBasic program, whose function or keyword gives the text, syntax and help. A category's
 * index in the table is also its ScriptCatalogueCategory number, so the two must keep the same
 * order.
 */
#include "dialogs/study/computation/ScriptSyntaxCatalogue.h"

#include "dialogs/study/computation/ShownQuestionName.h"

#include "script/runtime/Basic.h"
#include "script/language/BasicFormatter.h"
#include "script/language/BasicKeyword.h"
#include "script/study/QuorinBasic.h"
#include "script/study/QuorinBasicVariable.h"
#include "survey/Survey.h"

#include <utility>

namespace {

// A built-in listed by its French name, and the argument count of the entry
// shown when it has several (-1: any).
struct CatalogueName
{
    const char* name;
    int arguments;
};

// Decides what CatalogueInserted wraps around an entry's text; Function also makes the lookup try
// functions before keywords.
enum class CatalogueInsertion
{
    Function,
    Operator,
    Constant,
    Structure,
};

struct CatalogueCategory
{
    const char* title;
    CatalogueInsertion insertion;
    // Empty for the first two categories, whose items don't come from the table.
    std::vector<CatalogueName> names;
};

// Built on the first call and kept, so the reference stays good. Moving a row changes its category
// number: the control structures must stay at index 11 and the number of rows must equal
// ScriptCatalogueCount.
const std::vector<CatalogueCategory>& CatalogueTable()
{
    static const std::vector<CatalogueCategory> table = {
        {"Variables", CatalogueInsertion::Constant, {}},
        {"Propriétés", CatalogueInsertion::Constant, {}},
        {"Fonctions générales",
         CatalogueInsertion::Function,
         {{"Moyenne", -1}, {"EcartType", -1}, {"Minimum", -1}, {"Maximum", -1}, {"Somme", -1},
          {"NombreObservations", -1}, {"Observation", -1}, {"NbValeurs", -1}, {"Si", 3}, {"Quiz", -1},
          {"QuizMax", -1}}},
        {"Fonctions mathématiques",
         CatalogueInsertion::Function,
         {{"Abs", -1}, {"Arctan", -1}, {"Cos", -1}, {"Exp", -1}, {"PartieEntière", -1}, {"ValEntière", -1},
          {"Log", -1}, {"ValAléatoire", 0}, {"ValAléatoire", 2}, {"Signe", -1}, {"Sin", -1}, {"Rac2", -1},
          {"Tan", -1}}},
        {"Opérateurs arithmétiques",
         CatalogueInsertion::Operator,
         {{"+", -1}, {"-", -1}, {"^", -1}, {"*", -1}, {"/", -1}, {"\\", -1}, {"Mod", -1}}},
        {"Opérateurs logiques", CatalogueInsertion::Operator, {{"Et", -1}, {"Ou", -1}, {"OuX", -1}, {"Non", -1}}},
        {"Opérateurs relationnels",
         CatalogueInsertion::Operator,
         {{"=", -1}, {"<>", -1}, {"<=", -1}, {">=", -1}, {"<", -1}, {">", -1}}},
        {"Opérateurs chaînes",
         CatalogueInsertion::Operator,
         {{"Parmi", -1}, {"&", -1}, {"Contient", -1}, {"Comme", -1}, {"Avec", -1}, {"AvecMots", -1}}},
        {"Fonctions chaînes",
         CatalogueInsertion::Function,
         {{"DansListe", 3}, {"Car", -1}, {"NbrMots", -1}, {"DansChaîne", 2}, {"Minuscule", -1}, {"Gauche", -1},
          {"NbrCar", -1}, {"CommeChaîne", 3}, {"SupprEspG", -1}, {"SousChaîne", 3}, {"Remplacer", 4},
          {"Droite", -1}, {"SupprEspD", -1}, {"Espace", -1}, {"Scinde", -1}, {"NumChaîne", 2}, {"CompChaîne", 3},
          {"Chaîne", -1}, {"SupprEsp", -1}, {"Majuscule", -1}, {"ChaîneNum", -1}, {"AvecListe", 3}}},
        {"Fonctions dates",
         CatalogueInsertion::Function,
         {{"Maintenant", -1}, {"Année", -1}, {"Mois", -1}, {"Jour", -1}, {"Semaine", -1}, {"JourSem", -1},
          {"Heure", -1}, {"Minute", -1}, {"Seconde", -1}, {"Durée", -1}, {"Age", 3}}},
        {"Constantes",
         CatalogueInsertion::Constant,
         {{"Faux", -1}, {"Vrai", -1}, {"Pi", -1}, {"e", -1}, {"NonRéponse", -1}}},
        {"Structures de contrôles",
         CatalogueInsertion::Structure,
         {{"Si", -1}, {"Sinon", -1}, {"SinonSi", -1}, {"Selon", -1}, {"TantQue", -1}, {"Jusque", -1},
          {"Faire", -1}, {"Pour", -1}, {"AvecEnquête", -1}}},
    };
    return table;
}

// The built-in of that name and argument count, else the keyword; keywords
// first outside the function categories ("Si" is both).
const BasicKeyword* FindCatalogueEntry(const Basic& program, const CatalogueName& entry, bool function)
{
    // The result may belong to program, so use it only while program lives. For "Si" with 3
    // arguments and function true, the three-argument function is tried first; with function false
    // the keyword of that name wins.
    const String name = Literal(entry.name);
    if (!function)
        if (const BasicKeyword* keyword = Basic::FindKeyword(name))
            return keyword;
    if (entry.arguments >= 0)
        if (const BasicFunction* function = program.FindFunction(name, entry.arguments))
            return function;
    // Runs only for an entry marked -1 and takes the match with the fewest arguments, from 0 to 4.
    // An entry with a fixed count skips the loop, so a failed exact match never turns into another
    // overload.
    for (int arguments = 0; arguments <= 4 && entry.arguments < 0; arguments++)
        if (const BasicFunction* function = program.FindFunction(name, arguments))
            return function;
    // Gives function categories their keyword fallback; null here means that neither kind knows
    // the name.
    return Basic::FindKeyword(name);
}

// A text "Abs" becomes "Abs()" as a function and "+" becomes " + " as an operator, while a
// constant goes in bare. A structure inserts its syntax instead of its text, which is empty if the
// lookup failed, and ScriptHelpLists::Insert ignores an empty string.
String CatalogueInserted(CatalogueInsertion insertion, const String& text, const String& syntax)
{
    switch (insertion)
    {
    case CatalogueInsertion::Function: return text + "()";
    case CatalogueInsertion::Operator: return " " + text + " ";
    case CatalogueInsertion::Structure: return syntax;
    default: return text;
    }
}

} // namespace

Strings ScriptCatalogueCategories(bool withControl)
{
    Strings names;
    for (const CatalogueCategory& category : CatalogueTable())
        names.AddString(Literal(category.title));
    // The control structures are the last category, so removing them leaves the other rows at
    // their category numbers.
    if (!withControl)
        names.RemoveAndDelete(ScriptCatalogueControl);
    return names;
}

std::vector<ScriptCatalogueItem> ScriptCatalogueItems(int category, const Survey* survey)
{
    std::vector<ScriptCatalogueItem> items;
    if (category == ScriptCatalogueVariables)
    {
        // A null survey gives an empty list.
        for (int i = 0; survey && i < survey->GetQuestionCount(); i++)
        {
            const Question* q = survey->GetQuestion(i);
            ScriptCatalogueItem item;
            item.text = ShownQuestionName(*q);
            // The list may show the question's number, but the script gets the name without it,
            // quoted as needed by QuoteScriptName.
            item.insertion = QuoteScriptName(q->GetName());
            // Not owned: the item must not be used after the survey's question is gone.
            item.question = q;
            items.push_back(item);
        }
        return items;
    }
    if (category == ScriptCatalogueProperties)
    {
        // The tables hold two names per member; the first is shown.
        QuorinBasicVariable variable;
        // Made without a real survey, only to read its member table.
        QuorinBasicSurvey whole(String(), nullptr, nullptr);
        // Members of a variable come first, then those of the survey. A table of four names gives
        // two rows, from indexes 0 and 2.
        for (const Strings* members : {&variable.GetMembers(), &whole.GetMembers()})
            for (int i = 0; i < members->GetCount(); i += 2)
            {
                ScriptCatalogueItem item;
                item.text = members->GetAt(i);
                // The leading dot lets the member follow an object name already typed in the
                // script.
                item.insertion = "." + item.text;
                items.push_back(item);
            }
        return items;
    }
    // Must come before the table is indexed, since the category is the caller's number.
    if (category < 0 || category >= ScriptCatalogueCount)
        return items;
    // Lives until the end of the loop below, where the texts of the entries found are copied into
    // the items.
    QuorinBasic program;
    const CatalogueCategory& entry = CatalogueTable()[static_cast<size_t>(category)];
    for (const CatalogueName& name : entry.names)
    {
        ScriptCatalogueItem item;
        if (const BasicKeyword* found = FindCatalogueEntry(program, name, entry.insertion == CatalogueInsertion::Function))
        {
            item.text = found->text;
            item.syntax = found->syntax;
            item.help = found->help;
        }
        else
            item.text = Literal(name.name);
        item.insertion = CatalogueInserted(entry.insertion, item.text, item.syntax);
        items.push_back(item);
    }
    return items;
}
