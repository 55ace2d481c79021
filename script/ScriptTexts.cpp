/*
 * Finds script texts by numeric identifier in two constant tables, one for keywords and one for
 * error messages, each record carrying its French and its English wording. An error takes two
 * steps: ErrorTextId turns its code into an identifier, and LoadScriptText turns that identifier
 * into the text. The only state that changes is the current language, an atomic read at each
 * lookup, so a switch applies to later lookups and needs no reloading of tables. No call has to
 * come first, because the language starts as French.
 */
#include "script/ScriptTexts.h"

#include <atomic>

namespace
{

// One text in both languages. The pointers refer to string literals, which last for the whole run,
// so a record owns nothing and copying one is cheap. The tables fill the members by position:
// identifier, French, English. Swapping the two texts still compiles and simply shows the wrong
// language. Keyword texts pack their fields between semicolons, and nothing here splits them, so a
// semicolon added inside a help sentence would read as one more field to whoever does.
struct ScriptTextRecord
{
    // Search key of LoadScriptText, shared by both tables: an identifier must not occur twice,
    // even once in each, or the later record can't be reached. The search does not depend on
    // sorted identifiers, and they are not sorted: Errors begins 33539, 33937, 34476. Keep 0 out
    // of the tables, since ErrorTextId returns it for a code without a message.
    int id;
    const char* french;
    const char* english;
};

// Keyword records: name shown, other name, syntax, help. A syntax of several
// lines ends each of its lines with CR LF.
const ScriptTextRecord Records[] = {
    {33951, "Faux;False;Faux;Constante booléenne.",
     "False;Faux;False;Boolean constant."},
    {34735, "Vrai;True;Vrai;Constante booléenne.",
     "True;Vrai;True;Boolean constant."},
    {34396, "Pi;Pi;Pi;Nombre Pi de valeur approchée 3.1415926535.",
     "Pi;Pi;Pi;Number Pi, approximately 3.1415926535."},
    {33947, "e;e;e;Nombre d'Euler de valeur approchée 2.7182818284.",
     "e;e;e;Euler's number, approximately 2.7182818284."},
    {34285, "NonRéponse;NonResponse;NonRéponse;Valeur numérique à non réponse.",
     "NonResponse;NonRéponse;NonResponse;Numeric value of a non-response."},
    {33916, "Et;And;expression1 Et expression2;Renvoie la conjonction logique de 'expression1' et de 'expression2'.",
     "And;Et;expression1 And expression2;Returns the logical conjunction of 'expression1' and 'expression2'."},
    {34364, "Ou;Or;expression1 Ou expression2;Renvoie la disjonction logique de 'expression1' et de 'expression2'.",
     "Or;Ou;expression1 Or expression2;Returns the logical disjunction of 'expression1' and 'expression2'."},
    {34363, "OuX;Xor;expression1 OuX expression2;Renvoie l'exclusion logique de 'expression1' et de 'expression2'.",
     "Xor;OuX;expression1 Xor expression2;Returns the logical exclusion of 'expression1' and 'expression2'."},
    {34288, "Non;Not;Non expression;Renvoie la négation logique de 'expression'.",
     "Not;Non;Not expression;Returns the logical negation of 'expression'."},
    {33939, "=;=;expression1 = expression2;Renvoie Vrai si 'expression1' est égale à 'expression2'.",
     "=;=;expression1 = expression2;Returns True if 'expression1' equals 'expression2'."},
    {33940, "<>;<>;expression1 <> expression2;Renvoie Vrai si 'expression1' est différente de 'expression2'.",
     "<>;<>;expression1 <> expression2;Returns True if 'expression1' differs from 'expression2'."},
    {33941, "<=;<=;expression1 <= expression2;Renvoie Vrai si 'expression1' est inférieure ou égale à 'expression2'.",
     "<=;<=;expression1 <= expression2;Returns True if 'expression1' is less than or equal to 'expression2'."},
    {33942, ">=;>=;expression1 >= expression2;Renvoie Vrai si 'expression1' est supérieure ou égale à 'expression2'.",
     ">=;>=;expression1 >= expression2;Returns True if 'expression1' is greater than or equal to 'expression2'."},
    {33943, "<;<;expression1 < expression2;Renvoie Vrai si 'expression1' est inférieure à 'expression2'.",
     "<;<;expression1 < expression2;Returns True if 'expression1' is less than 'expression2'."},
    {33944, ">;>;expression1 > expression2;Renvoie Vrai si 'expression1' est supérieure à 'expression2'.",
     ">;>;expression1 > expression2;Returns True if 'expression1' is greater than 'expression2'."},
    {34275, "+;+;nombre1 + nombre2;Renvoie l'addition de 'nombre1' et 'nombre2'.",
     "+;+;number1 + number2;Returns the sum of 'number1' and 'number2'."},
    {34274, "-;-;nombre1 - nombre2;Renvoie la soustraction de 'nombre2' à 'nombre1' (ou la valeur négative d'une expression numérique).",
     "-;-;number1 - number2;Returns 'number1' minus 'number2' (or the negative value of a numeric expression)."},
    {34269, "^;^;nombre ^ exposant;Renvoie l'élévation à la puissance de 'nombre' par 'exposant'.",
     "^;^;number ^ exponent;Returns 'number' raised to the power 'exponent'."},
    {34273, "*;*;nombre1 * nombre2;Renvoie la multiplication de 'nombre1' par 'nombre2'.",
     "*;*;number1 * number2;Returns the product of 'number1' and 'number2'."},
    {34271, "/;/;nombre1 / nombre2;Renvoie la division de 'nombre1' par 'nombre2'.",
     "/;/;number1 / number2;Returns 'number1' divided by 'number2'."},
    {34272, "\\;\\;nombre1 \\ nombre2;Renvoie la division entière de 'nombre1' par 'nombre2'.",
     "\\;\\;number1 \\ number2;Returns the integer division of 'number1' by 'number2'."},
    {34233, "Mod;Mod;nombre1 Mod nombre2;Renvoie le reste de la division entière de 'nombre1' par 'nombre2'.",
     "Mod;Mod;number1 Mod number2;Returns the remainder of the integer division of 'number1' by 'number2'."},
    {34382, "Parmi;In;chaîne1 Parmi liste;Renvoie le résultat de la comparaison de 'chaîne' avec une 'liste' de chaînes séparées par des points virgules (insensible à la casse).",
     "In;Parmi;string1 In list;Returns the result of comparing 'string' with a 'list' of strings separated by semicolons (not case-sensitive)."},
    {33691, "&;&;chaîne1 && chaîne2;Renvoie la concaténation de 'chaîne1' et 'chaîne2'.",
     "&;&;string1 && string2;Returns the concatenation of 'string1' and 'string2'."},
    {33741, "Contient;Containing;chaîne1 Contient chaîne2;Renvoie la position de la première occurrence de 'chaîne2' dans 'chaîne1' (insensible à la casse).",
     "Containing;Contient;string1 Containing string2;Returns the position of the first occurrence of 'string2' in 'string1' (not case-sensitive)."},
    {33726, "Comme;Like;chaîne Comme modèle;Renvoie le résultat de la comparaison de 'chaîne' avec 'modèle' (insensible à la casse).",
     "Like;Comme;string Like pattern;Returns the result of comparing 'string' with 'pattern' (not case-sensitive)."},
    {33633, "Avec;With;chaîne Avec liste;Renvoie le résultat de la comparaison des mots de 'chaîne' avec une 'liste' de mots (insensible à la casse).",
     "With;Avec;string With list;Returns the result of comparing the words of 'string' with a 'list' of words (not case-sensitive)."},
    {33632, "AvecMots;WithWords;chaîne AvecMots liste;Renvoie le résultat de la comparaison des mots de 'chaîne' avec une 'liste' de mots entiers (insensible à la casse).",
     "WithWords;AvecMots;string WithWords list;Returns the result of comparing the words of 'string' with a 'list' of whole words (not case-sensitive)."},
    {34562, "Si;If;Si <condition> Alors\r\n    <instructions>\r\nFinSi\r\n;Permet l'exécution conditionnelle d'un groupe d'instructions en fonction d'une condition donnée.",
     "If;Si;If <condition> Then\r\n    <statements>\r\nEndIf\r\n;Runs a group of statements depending on a given condition."},
    {34557, "Sinon;Else;Si <condition> Alors\r\n    <instructions1>\r\nSinon\r\n    <instructions2>\r\nFinSi\r\n;Permet l'exécution conditionnelle de deux groupes d'instructions en fonction d'une condition donnée.",
     "Else;Sinon;If <condition> Then\r\n    <statements1>\r\nElse\r\n    <statements2>\r\nEndIf\r\n;Runs one of two groups of statements depending on a given condition."},
    {34556, "SinonSi;ElseIf;Si <condition> Alors\r\n    <instructions1>\r\nSinonSi <condition> Alors\r\n    <instructions2>\r\nSinon\r\n    <instructions3>\r\nFinSi\r\n;Permet l'exécution conditionnelle de plusieurs groupes d'instructions en fonction de conditions données.",
     "ElseIf;SinonSi;If <condition> Then\r\n    <statements1>\r\nElseIf <condition> Then\r\n    <statements2>\r\nElse\r\n    <statements3>\r\nEndIf\r\n;Runs one of several groups of statements depending on given conditions."},
    {34543, "Selon;Select;Selon Cas <expression>\r\nCas <expression>\r\n    <instructions1>\r\nCas Sinon\r\n    <instructions2>\r\nFinSelon\r\n;Exécute un ou plusieurs groupes d'instructions selon la valeur d'une expression donnée.",
     "Select;Selon;Select Case <expression>\r\nCase <expression>\r\n    <statements1>\r\nCase Else\r\n    <statements2>\r\nEndSelect\r\n;Runs one or more groups of statements depending on the value of a given expression."},
    {34634, "TantQue;While;Faire TantQue <condition>\r\n    <instructions>\r\nBoucle\r\n;Répète un bloc d'instructions aussi longtemps qu'une condition est vraie.",
     "While;TantQue;Do While <condition>\r\n    <statements>\r\nLoop\r\n;Repeats a block of statements as long as a condition is true."},
    {34081, "Jusque;Until;Faire Jusque <condition>\r\n    <instructions>\r\nBoucle\r\n;Répète un bloc d'instructions jusqu'à ce qu'une condition devienne vraie.",
     "Until;Jusque;Do Until <condition>\r\n    <statements>\r\nLoop\r\n;Repeats a block of statements until a condition becomes true."},
    {33948, "Faire;Do;Faire\r\n    <instructions>\r\nBoucle TantQue <condition>\r\n;Répète un bloc d'instructions aussi longtemps qu'une condition est vraie.",
     "Do;Faire;Do\r\n    <statements>\r\nLoop While <condition>\r\n;Repeats a block of statements as long as a condition is true."},
    {34413, "Pour;For;Pour <compteur> = <premier> à <dernier> ParPasDe <pas>\r\n    <instructions>\r\nSuivant <compteur>\r\n;Répète un certain nombre de fois un groupe d'instructions.",
     "For;Pour;For <counter> = <first> to <last> Step <step>\r\n    <statements>\r\nNext <counter>\r\n;Repeats a group of statements a given number of times."},
    {33573, "Alors;Then",
     "Then;Alors"},
    {33668, "Cas;Case",
     "Case;Cas"},
    {33644, "Boucle;Loop",
     "Loop;Boucle"},
    {33637, "à;to",
     "to;à"},
    {34383, "ParPasDe;Step",
     "Step;ParPasDe"},
    {34587, "Suivant;Next",
     "Next;Suivant"},
    {34570, "Sortir;Exit",
     "Exit;Sortir"},
    {33984, "Fin;End",
     "End;Fin"},
    {33982, "FinSi;EndIf",
     "EndIf;FinSi"},
    {33981, "FinSelon;EndSelect",
     "EndSelect;FinSelon"},
    {33629, "AvecEnquête;OnSurvey;AvecEnquête <expression>\r\n    <instructions>\r\nFinAvecEnquête\r\n;Exécute un ou plusieurs groupes d'instructions en utilisant l'enquête donnée.",
     "OnSurvey;AvecEnquête;OnSurvey <expression>\r\n    <statements>\r\nEndOnSurvey\r\n;Runs one or more groups of statements using the given survey."},
    {33978, "FinAvecEnquête;EndOnSurvey",
     "EndOnSurvey;FinAvecEnquête"},
};

// Error messages, in code order from 1.
const ScriptTextRecord Errors[] = {
    {33539, "Accès au rang d'une variable seulement dans le cas de réponses multiples", "Access to a rank of a variable only for multiple answers"},
    {33937, "Expression du Cas incompatible avec l'expression du Selon Cas", "Case expression incompatible with the Select Case expression"},
    {34476, "Rang de la réponse en dehors de la plage", "Rank of the answer out of range"},
    {33819, "Dépassement du nombre limite d'itérations autorisées", "Maximum number of iterations exceeded"},
    {34492, "Référence de variable de contrôle incorrecte dans Suivant", "Wrong control variable in Next"},
    {34267, "Nombre d'arguments incorrect", "Wrong number of arguments"},
    {34448, "Propriété non définie pour cette variable", "Property not defined for this variable"},
    {33933, "Expression booléenne attendue", "Boolean expression expected"},
    {33935, "Expression date/heure attendue", "Date/time expression expected"},
    {33936, "Expression décimale attendue", "Decimal expression expected"},
    {33834, "Division par zéro", "Division by zero"},
    {34673, "Type incompatible", "Type mismatch"},
    {33938, "Expression entière attendue", "Integer expression expected"},
    {34173, "Logarithme d'un nombre négatif ou nul", "Logarithm of a negative number or zero"},
    {33645, "Boucle sans Faire", "Loop without Do"},
    {34571, "Sortir Faire sans Faire", "Exit Do without Do"},
    {33949, "Faire sans Boucle", "Do without Loop"},
    {34416, "Pour sans Suivant", "For without Next"},
    {33642, "Bloc Si sans FinSi", "If block without EndIf"},
    {34541, "Selon Cas sans FinSelon", "Select Case without EndSelect"},
    {33630, "AvecEnquete sans FinAvecEnquete", "OnSurvey without EndOnSurvey"},
    {34588, "Suivant sans Pour", "Next without For"},
    {34572, "Sortir Pour sans Pour", "Exit For without For"},
    {33983, "FinSi sans bloc Si", "EndIf without If block"},
    {34242, "Mot-clef Selon Cas absent", "Select Case keyword missing"},
    {33979, "FinAvecEnquete sans AvecEnquete", "EndOnSurvey without OnSurvey"},
    {33945, "Expression numérique attendue", "Numeric expression expected"},
    {34228, "Modification de cette variable non autorisée dans ce contexte", "Changing this variable is not allowed in this context"},
    {34473, "Racine carré d'un nombre négatif", "Square root of a negative number"},
    {34197, "Mémoire insuffisante", "Not enough memory"},
    {33934, "Expression chaîne attendue", "String expression expected"},
    {34345, "Ouverture de l'enquête impossible", "Cannot open the survey"},
    {33904, "Erreur de syntaxe", "Syntax error"},
    {33540, "Accès à la variable non autorisée", "Access to the variable not allowed"},
};

// One language for the whole process, not one per thread or per script. It is atomic so that a
// thread may switch it while others are loading texts, without a lock and without a data race.
std::atomic<ScriptTextLanguage> textLanguage{ScriptTextLanguage::French};

// Selects the wording of one record in the language in force at the moment of the call. The result
// is the record's own pointer, not a copy, and stays valid for the whole run. For record 33834 it
// is "Division by zero" in English and "Division par zéro" in French.
const char* Pick(const ScriptTextRecord& record)
{
    // Only English is tested for, so any other value of the enumeration falls back to French; a
    // third language would need its own member in the record and its own case here. The language
    // is read once per text, but two lookups in a row may fall on either side of a switch and come
    // back in different languages.
    return textLanguage.load() == ScriptTextLanguage::English ? record.english : record.french;
}

} // namespace

// Takes effect from the next lookup, on any thread. Texts loaded earlier keep their language, so a
// caller that stores or displays them has to load them again after a switch.
void SetScriptTextLanguage(ScriptTextLanguage language)
{
    textLanguage.store(language);
}

// Gives a snapshot: another thread may change the language right after the read, so a later
// LoadScriptText is not bound to the value returned here.
ScriptTextLanguage GetScriptTextLanguage()
{
    return textLanguage.load();
}

// Searches the 48 keyword records, then the 34 error messages, and stops at the first match. Each
// call scans from the start, at worst 82 comparisons, so a caller that needs the same text in a
// tight loop does better to keep it, as long as the language does not change.
String LoadScriptText(int id)
{
    // A keyword text is returned whole, separators included. The name in the current language
    // comes first: 33573 gives "Alors;Then" in French and "Then;Alors" in English. Some records
    // stop after these two names, so code that splits the text must cope with absent syntax and
    // help.
    for (const ScriptTextRecord& record : Records)
        if (record.id == id)
            return Literal(Pick(record));
    // Reached only when no keyword record has the identifier. The messages are plain sentences
    // without fields, to be shown as they are.
    for (const ScriptTextRecord& record : Errors)
        if (record.id == id)
            return Literal(Pick(record));
    // An unknown identifier is no failure here: the caller gets a default-constructed String and
    // no other signal. This also covers the 0 from ErrorTextId, so the two calls can be chained
    // for any code without a check in between.
    return String();
}

// The position in Errors is the error code, which is stored nowhere else in the table. Inserting,
// removing or sorting entries there would give every later code another message, so a new message
// belongs at the end. The result is an identifier, not a text, and does not depend on the
// language.
int ErrorTextId(int code)
{
    // Taken from the array itself, so the accepted range grows with the table; with 34 entries the
    // valid codes are 1 to 34. The cast makes the comparison with the code one between two ints.
    constexpr int count = static_cast<int>(sizeof(Errors) / sizeof(Errors[0]));
    // The range is tested before the table is indexed, and the code is lowered by one because
    // arrays start at 0. Code 1 reads Errors[0] and gives 33539, code 11 reads Errors[10] and
    // gives 33834, code 31 gives 33934, and code 34, the last, gives 33540. Zero, negative codes
    // and 35 upwards give 0.
    return code >= 1 && code <= count ? Errors[code - 1].id : 0;
}
