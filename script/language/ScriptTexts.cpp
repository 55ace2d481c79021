/*
 * Holds the script language's texts in French and English and hands them out by numeric id.
 * Separate tables keep the keyword records, the built-in function records and the error messages;
 * LoadScriptText searches them in that order and picks the text of the current language. An error
 * code reaches its message in two moves: ErrorTextId turns the code into an id, and LoadScriptText
 * turns the id into text. The tables are constant, so the language setting is the only state that
 * threads share here.
 */
#include "script/language/ScriptTexts.h"

#include <atomic>

namespace
{

// One text in both languages. The tables fill it by position, so changing the order of the fields
// would swap the languages or fail to compile. The pointers refer to string literals, which live
// as long as the program and are never freed.
struct ScriptTextRecord
{
    // The key of the record, and the only thing LoadScriptText compares. Names cannot serve as a
    // key because they repeat: ValAléatoire stands under 34686 without arguments and under 34685
    // with two, and Si is both the keyword 34562 and the function 34563. A new record needs an id
    // that no table uses yet, since the first match hides later ones.
    int id;
    // In keyword and function records this is a list of fields in the order that BasicKeyword
    // splits at semicolons, so a help text must not contain a semicolon: the part after it would
    // become a fifth field, which is not read. Records such as "Alors;Then" stop after the names,
    // and their syntax and help read as empty. In the error table it is a plain message without
    // fields.
    const char* french;
    // Same layout as the French text, with the first two names exchanged: "Si;If" becomes "If;Si".
    // Both names are therefore present whichever language is picked, and the language decides only
    // which one comes first and is shown. An edit to a name has to be made in both texts to keep
    // them matched.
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

// Built-in function records, by index order of their first entry: name
// shown, other name, syntax, help.
const ScriptTextRecord FunctionRecords[] = {
    {33532, "Abs;Abs;Abs(nombre);Renvoie la valeur absolue de 'nombre'.",
     "Abs;Abs;Abs(number);Returns the absolute value of 'number'."},
    {33602, "Arctan;Atn;Arctan(nombre);Renvoie l'arctangente de 'nombre'.",
     "Atn;Arctan;Atn(number);Returns the arc tangent of 'number'."},
    {33771, "Cos;Cos;Cos(angle);Renvoie le cosinus de 'angle'.",
     "Cos;Cos;Cos(angle);Returns the cosine of 'angle'."},
    {33946, "Exp;Exp;Exp(nombre);Renvoie e (la base des logarithmes népériens) élevé à la puissance de 'nombre'.",
     "Exp;Exp;Exp(number);Returns e (the base of natural logarithms) raised to the power 'number'."},
    {34385, "PartieEntière;Fix;PartieEntière(nombre);Renvoie la partie entière de 'nombre' (convertit -8.4 en -8).",
     "Fix;PartieEntière;Fix(number);Returns the integer part of 'number' (converts -8.4 to -8)."},
    {34687, "ValEntière;Int;ValEntière(nombre);Renvoie la partie entière de 'nombre' (convertit -8.4 en -9).",
     "Int;ValEntière;Int(number);Returns the integer part of 'number' (converts -8.4 to -9)."},
    {34174, "Log;Log;Log(nombre);Renvoie le logarithme népérien de 'nombre'.",
     "Log;Log;Log(number);Returns the natural logarithm of 'number'."},
    {34686, "ValAléatoire;Rnd;ValAléatoire();Renvoie un nombre aléatoire compris entre -1 et 1.",
     "Rnd;ValAléatoire;Rnd();Returns a random number between -1 and 1."},
    {34685, "ValAléatoire;Rnd;ValAléatoire(inf, sup);Renvoie un nombre aléatoire entier compris entre 'inf' et 'sup'.",
     "Rnd;ValAléatoire;Rnd(low, high);Returns a random integer between 'low' and 'high'."},
    {34553, "Signe;Sgn;Signe(nombre);Renvoie 1, -1 ou 0 selon que 'nombre' est respectivement positif, négatif ou nul.",
     "Sgn;Signe;Sgn(number);Returns 1, -1 or 0 as 'number' is positive, negative or zero."},
    {34558, "Sin;Sin;Sin(angle);Renvoie le sinus de 'angle'.",
     "Sin;Sin;Sin(angle);Returns the sine of 'angle'."},
    {34474, "Rac2;Sqr;Rac2(nombre);Renvoie la racine carrée de 'nombre'.",
     "Sqr;Rac2;Sqr(number);Returns the square root of 'number'."},
    {34635, "Tan;Tan;Tan(angle);Renvoie la tangente de 'angle'.",
     "Tan;Tan;Tan(angle);Returns the tangent of 'angle'."},
    {33788, "DansListe;InList;DansListe(chaîne, liste, [comparaison]);Renvoie le résultat de la comparaison de 'chaîne' avec une 'liste' de chaînes séparées par des points virgules (sensible à la casse si comparaison est Faux).",
     "InList;DansListe;InList(string, list, [compare]);Returns the result of comparing 'string' with a 'list' of strings separated by semicolons (case-sensitive if compare is False)."},
    {33664, "Car;Chr;Car(codeCar);Renvoie un caractère associé au code de caractère 'codeCar'.",
     "Chr;Car;Chr(charCode);Returns the character of character code 'charCode'."},
    {34253, "NbrMots;NumWds;NbrMots(chaîne);Renvoie le nombre de mots contenus dans 'chaîne'.",
     "NumWds;NbrMots;NumWds(string);Returns the number of words in 'string'."},
    {33787, "DansChaîne;InStr;DansChaîne([début], chaîne1, chaîne2, [comparaison]);Renvoie la position de la première occurrence de 'chaîne2' depuis la position 'début' dans 'chaîne1' (sensible à la casse par défaut ou si comparaison est Faux).",
     "InStr;DansChaîne;InStr([start], string1, string2, [compare]);Returns the position of the first occurrence of 'string2' in 'string1' from position 'start' (case-sensitive by default or if compare is False)."},
    {34207, "Minuscule;LCase;Minuscule(chaîne);Renvoie la conversion de 'chaîne' en minuscule.",
     "LCase;Minuscule;LCase(string);Returns 'string' converted to lower case."},
    {34003, "Gauche;Left;Gauche(chaîne, longueur);Renvoie 'longueur' caractères extraits de 'chaîne' à partir de la gauche.",
     "Left;Gauche;Left(string, length);Returns 'length' characters taken from the left of 'string'."},
    {34250, "NbrCar;Len;NbrCar(chaîne);Renvoie le nombre de caractères contenus dans 'chaîne'.",
     "Len;NbrCar;Len(string);Returns the number of characters in 'string'."},
    {33724, "CommeChaîne;LikeStr;CommeChaîne(chaîne, modèle, [comparaison]);Renvoie le résultat de la comparaison de 'chaîne' avec 'modèle' (sensible à la casse si comparaison est Faux).",
     "LikeStr;CommeChaîne;LikeStr(string, pattern, [compare]);Returns the result of comparing 'string' with 'pattern' (case-sensitive if compare is False)."},
    {34590, "SupprEspG;LTrim;SupprEspG(chaîne);Renvoie une copie de 'chaîne' en supprimant les espaces de gauche.",
     "LTrim;SupprEspG;LTrim(string);Returns a copy of 'string' without its leading spaces."},
    {34575, "SousChaîne;Mid;SousChaîne(chaîne, début, [longueur]);Renvoie 'longueur' caractères extraits de 'chaîne' à partir de la position 'début'.",
     "Mid;SousChaîne;Mid(string, start, [length]);Returns 'length' characters taken from 'string' from position 'start'."},
    {34500, "Remplacer;Replace;Remplacer(chaîne, modèle1, modèle2, [comparaison]);Remplace toute les occurences de 'modèle1' dans 'chaîne' par 'modèle2' (sensible à la casse si comparaison est Faux).",
     "Replace;Remplacer;Replace(string, pattern1, pattern2, [compare]);Replaces every occurrence of 'pattern1' in 'string' by 'pattern2' (case-sensitive if compare is False)."},
    {33839, "Droite;Right;Droite(chaîne, longueur);Renvoie 'longueur' caractères extraits de 'chaîne' à partir de la droite.",
     "Right;Droite;Right(string, length);Returns 'length' characters taken from the right of 'string'."},
    {34589, "SupprEspD;RTrim;SupprEspD(chaîne);Renvoie une copie de 'chaîne' en supprimant les espaces de droite.",
     "RTrim;SupprEspD;RTrim(string);Returns a copy of 'string' without its trailing spaces."},
    {33909, "Espace;Space;Espace(longueur);Renvoie une chaîne comprenant 'longueur' fois le caractère espace répété.",
     "Space;Espace;Space(length);Returns a string of 'length' spaces."},
    {34525, "Scinde;Split;Scinde(chaîne, separateur);Scinde 'chaîne' dans un tableau en utilisant 'separateur'.",
     "Split;Scinde;Split(string, separator);Splits 'string' into an array using 'separator'."},
    {34300, "NumChaîne;Str;NumChaîne(nombre, [format]);Renvoie une chaîne de caractères représentant le 'nombre' spécifié formatté selon 'format'.",
     "Str;NumChaîne;Str(number, [format]);Returns a string representing 'number' formatted after 'format'."},
    {33727, "CompChaîne;StrComp;CompChaîne(chaîne1, chaîne2, [comparaison]);Renvoie 1, -1 ou 0 selon que 'chaîne1' est respectivement supérieure, inférieure ou identique à 'chaîne2' (sensible à la casse si comparaison est Faux).",
     "StrComp;CompChaîne;StrComp(string1, string2, [compare]);Returns 1, -1 or 0 as 'string1' is greater than, less than or identical to 'string2' (case-sensitive if compare is False)."},
    {33692, "Chaîne;String;Chaîne(longueur, caractère);Renvoie une chaîne comprenant 'longueur' fois le 'caractère' répété.",
     "String;Chaîne;String(length, character);Returns a string of 'length' times 'character'."},
    {34591, "SupprEsp;Trim;SupprEsp(chaîne);Renvoie une copie de 'chaîne' en supprimant les espaces de gauche et ceux de droite.",
     "Trim;SupprEsp;Trim(string);Returns a copy of 'string' without its leading and trailing spaces."},
    {34185, "Majuscule;UCase;Majuscule(chaîne);Renvoie la conversion de 'chaîne' en majuscule.",
     "UCase;Majuscule;UCase(string);Returns 'string' converted to upper case."},
    {33688, "ChaîneNum;Val;ChaîneNum(chaîne);Renvoie la valeur numérique contenue dans 'chaîne'.",
     "Val;ChaîneNum;Val(string);Returns the numeric value held in 'string'."},
    {33631, "AvecListe;WithList;AvecListe(chaîne, liste, [comparaison]);Renvoie le résultat de la comparaison des mots de 'chaîne' avec une 'liste' de mots (sensible à la casse si comparaison est Faux).",
     "WithList;AvecListe;WithList(string, list, [compare]);Returns the result of comparing the words of 'string' with a 'list' of words (case-sensitive if compare is False)."},
    {34184, "Maintenant;Now;Maintenant;Renvoie la date et l'heure en cours.",
     "Now;Maintenant;Now;Returns the current date and time."},
    {33580, "Année;Year;Année(date);Renvoie un nombre entier qui représente l'année.",
     "Year;Année;Year(date);Returns an integer that represents the year."},
    {34234, "Mois;Month;Mois(date);Renvoie un nombre entier compris entre 1 et 12 inclus qui représente le mois de l'année.",
     "Month;Mois;Month(date);Returns an integer from 1 to 12 that represents the month of the year."},
    {34078, "Jour;Day;Jour(date);Renvoie un nombre entier compris entre 1 et 31 inclus qui représente le jour du mois.",
     "Day;Jour;Day(date);Returns an integer from 1 to 31 that represents the day of the month."},
    {34544, "Semaine;Week;Semaine(date);Renvoie un nombre entier qui représente la semaine.",
     "Week;Semaine;Week(date);Returns an integer that represents the week."},
    {34077, "JourSem;WeekDay;JourSem(date);Renvoie un nombre entier qui représente le jour de la semaine.",
     "WeekDay;JourSem;WeekDay(date);Returns an integer that represents the day of the week."},
    {34022, "Heure;Hour;Heure(heure);Renvoie un nombre entier compris entre 0 et 23 inclus qui représente l'heure du jour.",
     "Hour;Heure;Hour(time);Returns an integer from 0 to 23 that represents the hour of the day."},
    {34210, "Minute;Minute;Minute(heure);Renvoie un nombre entier compris entre 0 et 59 inclus qui représente les minutes.",
     "Minute;Minute;Minute(time);Returns an integer from 0 to 59 that represents the minutes."},
    {34533, "Seconde;Second;Seconde(heure);Renvoie un nombre entier compris entre 0 et 59 inclus qui représente les secondes.",
     "Second;Seconde;Second(time);Returns an integer from 0 to 59 that represents the seconds."},
    {33843, "Durée;Duration;Durée(début, fin);Renvoie la différence 'fin' - 'début' sous forme d'une date.",
     "Duration;Durée;Duration(start, end);Returns the difference 'end' - 'start' as a date."},
    {33562, "Age;Old;Age(date1, [date2], [format]);Renvoie l'age à 'Date2' pour une naissance à 'Date1' ou l'age aujourd'hui si 'Date2' est omis. L'age est exprimé en années entières ou bien précisé dans le paramètre Format (\"aa\", \"aa,a\", \"mm\", \"mm,m\")",
     "Old;Age;Old(date1, [date2], [format]);Returns the age at 'Date2' of a birth on 'Date1', or the age today if 'Date2' is omitted. The age is in whole years or as set by the Format parameter (\"aa\", \"aa,a\", \"mm\", \"mm,m\")"},
    {33643, "Bornes;Bounds;Bornes(tableau);Renvoie le nombre d'éléments de 'tableau'.",
     "Bounds;Bornes;Bounds(array);Returns the number of elements of 'array'."},
    {34563, "Si;If;Si(condition, exp1, exp2);Renvoie 'exp1' ou 'exp2' selon que 'condition' est vrai ou faux.",
     "If;Si;If(condition, exp1, exp2);Returns 'exp1' or 'exp2' as 'condition' is true or false."},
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
    {34736, "Exécution du script interrompue (annulée ou durée maximale dépassée)", "Script stopped (cancelled or out of time)"},
};

// One setting for the whole process, not one per thread or per script. Being atomic, it can be
// read and changed from different threads without a lock. It is initialised with a constant, so it
// already holds French when static initialisers elsewhere run.
std::atomic<ScriptTextLanguage> textLanguage{ScriptTextLanguage::French};

// Chooses between the two texts of a record. The result points into the table itself, so the
// caller neither frees it nor has to copy it to keep it valid.
const char* Pick(const ScriptTextRecord& record)
{
    // Only English is tested for, so any other value of the setting falls back to French. The
    // setting is read again for each text: when it changes between two loads, the first text can
    // be French and the second English.
    return textLanguage.load() == ScriptTextLanguage::English ? record.english : record.french;
}

} // namespace

// Affects only the texts loaded from now on. A BasicKeyword built earlier keeps the names, syntax
// and help it took from its record, so for its texts to follow the new language it has to be built
// again from a newly loaded record.
void SetScriptTextLanguage(ScriptTextLanguage language)
{
    textLanguage.store(language);
}

// Gives the setting at the moment of the call. Another thread may change it right afterwards, so
// the answer does not guarantee the language of a later LoadScriptText.
ScriptTextLanguage GetScriptTextLanguage()
{
    return textLanguage.load();
}

// Looks the id up by walking the tables from the start, since they are not sorted by id: the
// keyword table begins with 33951, 34735, 34396. The cost grows with the number of records, so a
// caller that needs a text often does better to keep the String. Example: with French set, 34197
// passes through the first two tables without a match and gives "Mémoire insuffisante" from the
// third; with English set it gives "Not enough memory".
String LoadScriptText(int id)
{
    // Keyword records come first, so they would win if an id were ever used twice. The whole
    // record is returned, separators included: 33573 gives "Alors;Then" in French, and taking the
    // names apart is left to BasicKeyword.
    for (const ScriptTextRecord& record : Records)
        if (record.id == id)
            return Literal(Pick(record));
    // The built-in records have the same fields as the keywords but a table of their own. The
    // order of the entries does not matter to this search, which goes by id alone.
    for (const ScriptTextRecord& record : FunctionRecords)
        if (record.id == id)
            return Literal(Pick(record));
    // For this search too the order is irrelevant, but not for ErrorTextId, which reads the same
    // table by position. Sorting it by id would leave this loop working and give the error codes
    // the wrong messages.
    for (const ScriptTextRecord& record : Errors)
        if (record.id == id)
            return Literal(Pick(record));
    // An unknown id is not reported as an error; the caller gets an empty String. This also covers
    // the 0 that ErrorTextId answers for a code without a message, as no record has the id 0, so
    // the two calls can be chained without a check in between.
    return String();
}

// Turns a script error code into the id of its message. The code is the entry's place in the error
// table counted from 1, so a new message belongs at the end: inserting or removing one in the
// middle would shift the codes of the entries after it. For example, code 11 gives 33834, division
// by zero, and code 30 gives 34197, not enough memory, which is the error raised when a line
// outgrows the parser's stacks.
int ErrorTextId(int code)
{
    // Worked out from the table at compile time, so the upper limit follows when a message is
    // added. With the present 35 entries the last valid code is 35, the stopped script. The cast
    // makes the count signed, so that the comparison with a negative code works as expected.
    constexpr int count = static_cast<int>(sizeof(Errors) / sizeof(Errors[0]));
    // The range is tested before the table is read, so no code can index outside it. Code 1 reads
    // entry 0 and gives 33539, and code 35 reads entry 34 and gives 34736. Code 0, which built-in
    // routines answer when there is no error, gives 0, as do negative codes and codes from 36 on.
    return code >= 1 && code <= count ? Errors[code - 1].id : 0;
}
