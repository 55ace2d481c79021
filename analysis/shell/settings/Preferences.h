#pragma once

#include <string>

// The finer preferences of section [PARAMETRES] of Quorin.ini: switches and
// thresholds of the analyses, mostly without a dialog. The default of each is
// the value its variable starts with; a missing or empty key never changes it.
namespace quorin
{

struct Preferences
{
    int avecvalcontrib = 1;
    int selectcontrib = 0;
    int nbcontribmax = 30;
    int consultationenclair_tableur = 0;
    int avecjournallexical = 0;
    int neplusdemander = 0;
    int numeroterexport = 0;
    int nbmotautolex = 50;
    int nojoinrect = 0;
    int copieimage = 3;
    // limitesiecle lives with the dates (CenturyLimit), which read it.
    int onenregistrelelexical = 0;
    int dicho_mods = 0;
    int articletri2eval = 0;
    int articletricompose = 0;
    int articletrigeneralise = 0;
    int articletricaracteristique = 1;
    int articlelisto = 0;
    int articletriexterneeff = 0;
    std::string chwordbreak;
    std::string chaineequal12font;
    std::string chsepsequence = "^p;";
    int optionspassageauto = 32;
    int autonueesmin = 2;
    int autonueesmax = 10;
    int autonueesfois = 10;
    double puissnb = 1.2;
    double puisscarres = 1;
    double puissrepart = 0;
    double puissconcent = 0;
    int forcelog = 0;
    int forcedebug = 0;
    int isvelturne = 0;
    int aveclibelle = 0;
    int ouverturereseaupossible = 1;
    int ecartnom = 10;
    int styleradar = 0;
    int nbrepertoiremenu = 4;
    int cacheougrise = 1;
    int consignesuccincte = 0;
    int illustreravecnomdevariable = 0;
    double caseencadre1 = 0.6;
    double caseencadre2 = 0.5;
    double caseencadre3 = 10;
    int nbmaxspec = 20;
    int optionsspeclex = 6429;
    int methodedecalculspecifreponse = 0;
    int procmins = 0;
    int expert = 0;
    int depouillesansnonreponses = 0;
    int depouillesanseffectifnuls = 0;
    int nbmotsbilanlex = 10;
    int reduirelexiquerecap = 1;
};

Preferences& Prefs();

// The number of keys ExchangePreferences moves.
inline constexpr int PreferenceKeyCount = 53;

// Direction 0 reads every key of [PARAMETRES] of Quorin.ini into its variable,
// 1 writes every variable, in the table's order.
void ExchangePreferences(int direction);
void ExchangeIntPreference(int& variable, const char* key, int direction);
void ExchangeRealPreference(double& variable, const char* key, int direction);
void ExchangeTextPreference(std::string& variable, const char* key, int direction);

// A plain decimal conversion: the leading digits, 0 when none.
int ReadIntSetting(const std::string& text);

} // namespace quorin
