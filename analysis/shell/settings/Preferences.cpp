/*
 * Moves a fixed table of preferences between memory and the ini file. ExchangePreferences pairs
 * each key with the address of its variable and passes it to the integer, real or text routine
 * that fits the pointer's type. The same direction value travels through: 1 writes, anything else
 * reads. Afterwards two of the values are copied to the connector lines of the drawing code.
 */
#include "analysis/shell/settings/Preferences.h"

#include "analysis/shell/draw/Shapes.h"

#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/NumberFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <variant>

namespace quorin
{

namespace
{

constexpr const char* Section = "PARAMETRES";

using Variable = std::variant<int*, double*, std::string*>;

// The pointer type held by the variant decides how the value is converted. The variable belongs to
// someone else and must outlive the exchange.
struct PreferenceKey
{
    const char* key;
    Variable variable;
};

} // namespace

// Created at the first call and kept until the program ends, so the reference stays valid for
// callers that hold it.
ShellPaths& Paths()
{
    static ShellPaths paths;
    return paths;
}

Preferences& Prefs()
{
    static Preferences preferences;
    return preferences;
}

// strtol skips leading blanks, takes a sign and stops at the first character that is no digit:
// "12abc" gives 12, "-3" gives -3 and "abc" gives 0.
int ReadIntSetting(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// The current value doubles as the default: a missing or empty key leaves it alone, while a stored
// text without digits sets it to 0.
void ExchangeIntPreference(int& variable, const char* key, int direction)
{
    const std::string stored = ReadIniString(Section, key, "", QuorinIni());
    if (direction == 1)
        WriteIniString(Section, key, std::to_string(variable).c_str(), QuorinIni());
    else if (!stored.empty())
        variable = ReadIntSetting(stored);
}

void ExchangeRealPreference(double& variable, const char* key, int direction)
{
    const std::string stored = ReadIniString(Section, key, "", QuorinIni());
    if (direction == 1)
    {
        char text[64];
        // Keeps six significant digits and drops trailing zeros: 1.2 is stored as "1.2", 10 as
        // "10" and 0.1234567 as "0.123457".
        std::snprintf(text, sizeof text, "%g", variable);
        WriteIniString(Section, key, text, QuorinIni());
    }
    else if (!stored.empty())
        variable = ParseNumberText(stored.c_str());
}

// An empty text can be written, but reading it back counts as no value, so the variable then keeps
// what it holds. Reading uses the default buffer, which limits a text to 254 characters.
void ExchangeTextPreference(std::string& variable, const char* key, int direction)
{
    const std::string stored = ReadIniString(Section, key, "", QuorinIni());
    if (direction == 1)
        WriteIniString(Section, key, variable.c_str(), QuorinIni());
    else if (!stored.empty())
        variable = stored;
}

void ExchangePreferences(int direction)
{
    Preferences& p = Prefs();
    // The array size and the number of rows must change together. Too many rows don't compile; too
    // few leave rows with a null key and a null int pointer, which the loop below would
    // dereference.
    const PreferenceKey keys[PreferenceKeyCount] = {
        {"avecvalcontrib", &p.avecvalcontrib},
        {"selectcontrib", &p.selectcontrib},
        {"nbcontribmax", &p.nbcontribmax},
        {"consultationenclair_tableur", &p.consultationenclair_tableur},
        {"avecjournallexical", &p.avecjournallexical},
        {"neplusdemander", &p.neplusdemander},
        {"numeroterexport", &p.numeroterexport},
        {"nbmotautolex", &p.nbmotautolex},
        {"nojoinrect", &p.nojoinrect},
        {"copieimage", &p.copieimage},
        {"limitesiecle", &CenturyLimit()},
        {"onenregistrelelexical", &p.onenregistrelelexical},
        {"dicho_mods", &p.dicho_mods},
        {"articletri2eval", &p.articletri2eval},
        {"articletricompose", &p.articletricompose},
        {"articletrigeneralise", &p.articletrigeneralise},
        {"articletricaracteristique", &p.articletricaracteristique},
        {"articlelisto", &p.articlelisto},
        {"articletriexterneeff", &p.articletriexterneeff},
        {"chwordbreak", &p.chwordbreak},
        {"chaineequal12font", &p.chaineequal12font},
        {"chsepsequence", &p.chsepsequence},
        {"optionspassageauto", &p.optionspassageauto},
        {"autonueesmin", &p.autonueesmin},
        {"autonueesmax", &p.autonueesmax},
        {"autonueesfois", &p.autonueesfois},
        {"puissnb", &p.puissnb},
        {"puisscarres", &p.puisscarres},
        {"puissrepart", &p.puissrepart},
        {"puissconcent", &p.puissconcent},
        {"forcelog", &p.forcelog},
        {"forcedebug", &p.forcedebug},
        {"isvelturne", &p.isvelturne},
        {"aveclibelle", &p.aveclibelle},
        {"ouverturereseaupossible", &p.ouverturereseaupossible},
        {"ecartnom", &p.ecartnom},
        {"styleradar", &p.styleradar},
        {"nbrepertoiremenu", &p.nbrepertoiremenu},
        {"cacheougrise", &p.cacheougrise},
        {"consignesuccincte", &p.consignesuccincte},
        {"illustreravecnomdevariable", &p.illustreravecnomdevariable},
        {"caseencadre1", &p.caseencadre1},
        {"caseencadre2", &p.caseencadre2},
        {"caseencadre3", &p.caseencadre3},
        {"nbmaxspec", &p.nbmaxspec},
        {"optionsspeclex", &p.optionsspeclex},
        {"methodedecalculspecifreponse", &p.methodedecalculspecifreponse},
        {"procmins", &p.procmins},
        {"expert", &p.expert},
        {"depouillesansnonreponses", &p.depouillesansnonreponses},
        {"depouillesanseffectifnuls", &p.depouillesanseffectifnuls},
        {"nbmotsbilanlex", &p.nbmotsbilanlex},
        {"reduirelexiquerecap", &p.reduirelexiquerecap},
    };
    // The last branch takes what is neither int nor double, so a new type in Variable needs its
    // own branch before it, or std::get throws.
    for (const PreferenceKey& k : keys)
    {
        if (int* const* i = std::get_if<int*>(&k.variable))
            ExchangeIntPreference(**i, k.key, direction);
        else if (double* const* d = std::get_if<double*>(&k.variable))
            ExchangeRealPreference(**d, k.key, direction);
        else
            ExchangeTextPreference(*std::get<std::string*>(k.variable), k.key, direction);
    }
    // The leader lines of every map and chart label follow the two
    // preferences that govern them.
    Connectors().hidden = p.nojoinrect != 0;
    // A negative ecartnom counts as 0 for drawing, while the preference itself keeps its value.
    // Both lines run after a save as well as a load, so a value changed in memory takes effect
    // then.
    Connectors().margin = std::max(0, p.ecartnom);
}

} // namespace quorin
