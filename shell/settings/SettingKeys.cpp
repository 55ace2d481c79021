/*
 * Holds the fixed tables that describe the settings file: the keys with their storage form and
 * default text, and the section names grouped by their part in loading and saving. The four
 * functions at the end hand out views of these tables and compute nothing. The tables depend on
 * each other: apart from "Serveur", a section that has keys stands in exactly one of the two order
 * lists, and none of them is among the obsolete ones. A new section therefore needs both its keys
 * and a place in an order list.
 */
#include "shell/settings/SettingKeys.h"

namespace
{

using F = SettingForm;

// Defaults that depend on the run ("Multimédia", "TexteEtat", the
// separators) are filled by Setup's constructor; the texts here are those
// that never change.
constexpr SettingKey Keys[] = {
    {"Fichiers", "Fichiers", F::Text, ""},
    {"Fichiers", "Répertoires", F::Custom, ""},
    {"Fichiers", "Documents", F::Text, ""},
    {"Fichiers", "Multimédia", F::Text, ""},
    {"Fichiers", "Mots-outils", F::Text, "Mots-outils.dic"},
    {"Fichiers", "Styles", F::Custom, ""},
    {"Fichiers", "QuorinOnline", F::Text, ""},
    {"Fichiers", "CompteTest", F::Text, ""},
    {"Fichiers", "MotDePasseTest", F::Password, ""},
    {"Fichiers", "Comptes", F::Text, ""},
    {"Fichiers", "Abonnement", F::Text, ""},
    {"Fichiers", "Conseils", F::Text, "1;1;-1"},
    {"Fichiers", "QualitéJPEG", F::Integer, "50"},
    {"Fichiers", "EditionBasic", F::Integer, "0"},
    {"Fichiers", "PropriétésObjets", F::Flag, "0"},
    {"Fichiers", "Partage", F::Flag, "1"},
    {"Fichiers", "Applet", F::Text, "TalvekApplet.jar"},
    {"Fichiers", "Conditions", F::Text, "conditions.htm"},
    {"Fichiers", "Fichier", F::Custom, ""},
    {"Fichiers", "URL", F::Custom, ""},
    {"Fichiers", "Serveur", F::Custom, ""},
    {"Fichiers", "Couleurs", F::Custom, ""},

    {"Configuration", "NombreDécimalesValeurs", F::Integer, "2"},
    {"Configuration", "NombreDécimalesPourcentages", F::Integer, "1"},
    {"Configuration", "SéparateurMilliers", F::Integer, "0"},
    {"Configuration", "SéparateurDécimales", F::Custom, "*"},
    {"Configuration", "NumérotationTitres", F::Flag, "0"},
    {"Configuration", "NumérotationVariables", F::Flag, "1"},
    {"Configuration", "LongeurVariables", F::Integer, "50"},
    {"Configuration", "LongeurWordBreak", F::Integer, "100"},
    {"Configuration", "LongeurMaximum", F::Integer, "1000"},
    {"Configuration", "PleinEcran", F::Flag, "0"},
    {"Configuration", "SéparateursMots", F::Text, ""},
    {"Configuration", "SéparateursRéponses", F::Text, ""},
    {"Configuration", "ProcesseurCE", F::Text, "ARM"},
    {"Configuration", "TypeVue", F::Integer, "1"},
    {"Configuration", "TypeFormulaire", F::Integer, "3"},
    {"Configuration", "NumérosModalités", F::Flag, "0"},
    {"Configuration", "PoliceTableur", F::Text, "Arial"},
    {"Configuration", "TaillePoliceTableur", F::Integer, "8"},
    {"Configuration", "DoubleClicExplorateurVariables", F::Integer, "-1"},

    {"Seuils", "FF", F::Real, "5"},
    {"Seuils", "FF1", F::Real, "1"},
    {"Seuils", "FF2", F::Real, "5"},
    {"Seuils", "FF3", F::Real, "15"},
    {"Seuils", "FF", F::Custom, ""},
    {"Seuils", "FN", F::Real, "5"},
    {"Seuils", "FN1", F::Real, "1"},
    {"Seuils", "FN2", F::Real, "5"},
    {"Seuils", "FN3", F::Real, "15"},
    {"Seuils", "FN", F::Custom, ""},
    {"Seuils", "NN", F::Real, "0.6"},
    {"Seuils", "NN1", F::Real, "0.8"},
    {"Seuils", "NN2", F::Real, "0.6"},
    {"Seuils", "NN3", F::Real, "0.4"},
    {"Seuils", "NN", F::Custom, ""},

    {"Calculs", "Strict", F::Integer, "0"},
    {"Calculs", "CalculsStrictsEffectifMin", F::Integer, "30"},
    {"Calculs", "CalculsStrictsPourcentageInf5", F::Real, "20"},
    {"Calculs", "PrincipauxElémentSignificatifs", F::Integer, "0"},
    {"Calculs", "PrincipauxElémentsEffectif", F::Integer, "10"},
    {"Calculs", "PrincipauxElémentsEcart", F::Integer, "0"},
    {"Calculs", "PrincipauxElémentsMax", F::Integer, "3"},

    {"BarresOutils", "Application", F::Flag, "1"},
    {"BarresOutils", "Questionnaire", F::Flag, "1"},
    {"BarresOutils", "Insertion", F::Flag, "1"},
    {"BarresOutils", "Format", F::Flag, "1"},
    {"BarresOutils", "Relations", F::Flag, "1"},
    {"BarresOutils", "Image", F::Flag, "0"},
    {"BarresOutils", "Etat", F::Flag, "1"},
    {"BarresOutils", "Explorateur", F::Flag, "1"},
    {"BarresOutils", "TexteEtat", F::Text, ""},
    {"BarresOutils", "TailleExplorateur", F::Integer, "200"},

    // The web server's host and port, which the answers download offers for
    // another survey server. The web layer's step writes the section; Setup
    // only reads these two after it.
    {"Serveur", "Hôte", F::Text, ""},
    {"Serveur", "Port", F::Integer, "80"},

    {"Publication", "Utilisateur", F::Text, ""},
    {"Publication", "MotDePasse", F::Password, ""},
    {"Publication", "Destination", F::Flag, "0"},
    {"Publication", "QOL", F::Custom, ""},
    {"Publication", "Omvex", F::Text, ""},
    {"Publication", "CibleScript", F::Integer, "0"},
    {"Publication", "Simplifiée", F::Flag, "1"},
    {"Publication", "AccèsCompte", F::Flag, "1"},

    {"Proxy", "Proxy", F::Flag, "0"},
    {"Proxy", "Hôte", F::Text, ""},
    {"Proxy", "Port", F::Integer, "21"},
    {"Proxy", "Utilisateur", F::Text, ""},
    {"Proxy", "MotDePasse", F::Password, ""},

    {"Mail", "From", F::Text, ""},
    {"Mail", "SMTP", F::Text, ""},

    {"Scanner", "Résolution", F::Integer, "200"},
    {"Scanner", "RectoVerso", F::Flag, "0"},
    {"Scanner", "AutoConfiguration", F::Flag, "1"},
    {"Scanner", "ImagesNumérisées", F::Flag, "0"},
    {"Scanner", "IgnorerMalRemplies", F::Flag, "0"},
    {"Scanner", "ArrêtSurErreur", F::Flag, "1"},
    {"Scanner", "SeuilBas", F::Integer, "20"},
    {"Scanner", "SeuilHaut", F::Integer, "95"},
    {"Scanner", "AutoRotation", F::Integer, "1"},
    {"Scanner", "AutoRotationActive", F::Flag, "0"},
    {"Scanner", "AutoCorrection", F::Flag, "0"},
    {"Scanner", "Modèle", F::Integer, "0"},
    {"Scanner", "OCR", F::Flag, "1"},
    {"Scanner", "SauverImages", F::Flag, "0"},
    {"Scanner", "RépertoireImages", F::Text, ""},
    {"Scanner", "SauverPaquet", F::Flag, "0"},
    {"Scanner", "RépertoirePaquet", F::Text, ""},
    {"Scanner", "Journal", F::Flag, "1"},
    {"Scanner", "Affichage", F::Integer, "1"},
    {"Scanner", "DernierID", F::Integer, "128"},

    {"Caere", "Répertoire", F::ProgramPath, "Caere"},
    {"Caere", "SéparateursNumérique", F::Text, ",."},
    {"Caere", "Trace", F::Integer, "0"},

    {"Couleurs", "Couleur0", F::Colour, "FFFFFF"},
    {"Couleurs", "Couleur1", F::Colour, "FFFFFF"},
    {"Couleurs", "Couleur2", F::Colour, "FFFFFF"},
    {"Couleurs", "Couleur3", F::Colour, "FFFFFF"},
    {"Couleurs", "Couleur4", F::Colour, "FFFFFF"},
    {"Couleurs", "Couleur5", F::Colour, "FFFFFF"},
    {"Couleurs", "Couleur6", F::Colour, "FFFFFF"},
    {"Couleurs", "Couleur7", F::Colour, "FFFFFF"},
    {"Couleurs", "Couleur8", F::Colour, "FFFFFF"},
    {"Couleurs", "Couleur9", F::Colour, "FFFFFF"},
    {"Couleurs", "Couleur10", F::Colour, "FFFFFF"},
    {"Couleurs", "Couleur11", F::Colour, "FFFFFF"},
    {"Couleurs", "Couleur12", F::Colour, "FFFFFF"},
    {"Couleurs", "Couleur13", F::Colour, "FFFFFF"},
    {"Couleurs", "Couleur14", F::Colour, "FFFFFF"},
    {"Couleurs", "Couleur15", F::Colour, "FFFFFF"},

    {"MiseAuPoint", "Total100p100", F::Flag, "0"},
    {"MiseAuPoint", "MaxVariablesGroupe", F::Integer, "100"},
    {"MiseAuPoint", "DécompositionOption1", F::Flag, "0"},
    {"MiseAuPoint", "DécompositionOption2", F::Flag, "0"},
    {"MiseAuPoint", "PropriétésVersStyle", F::Flag, "0"},
    {"MiseAuPoint", "SigneFF", F::Flag, "0"},
    {"MiseAuPoint", "ImpressionRelationTestée", F::Flag, "0"},
    {"MiseAuPoint", "FormatXML", F::Flag, "0"},
    {"MiseAuPoint", "StylesXML", F::Flag, "0"},
    {"MiseAuPoint", "Office", F::Text, "1111000"},
    {"MiseAuPoint", "OfficeUTF8", F::Flag, "1"},
    {"MiseAuPoint", "IgnorerRéférences", F::Flag, "0"},
    {"MiseAuPoint", "AccepterNoRef", F::Flag, "0"},
    {"MiseAuPoint", "TailleTable", F::Integer, "10000"},
    {"MiseAuPoint", "Log1Heure", F::Flag, "0"},
    {"MiseAuPoint", "DebugHTTP", F::Flag, "0"},
    {"MiseAuPoint", "SéparateurHTTP", F::Text, "<table><tr><td height=\"1\"></td></tr></table>"},
    {"MiseAuPoint", "TimeOutPublication", F::Integer, "600"},
    {"MiseAuPoint", "TimeOutHTTPS", F::Integer, "60000"},
    {"MiseAuPoint", "TableauCaractéristiques", F::Flag, "0"},
    {"MiseAuPoint", "XGraph", F::Flag, "0"},
    {"MiseAuPoint", "Lissage", F::Flag, "0"},
    {"MiseAuPoint", "MultiLangue", F::Flag, "1"},
    {"MiseAuPoint", "Thème1", F::Integer, "6"},
    {"MiseAuPoint", "Thème2", F::Integer, "11"},
    {"MiseAuPoint", "TamponEcriture", F::Integer, "1048576"},
    {"MiseAuPoint", "MoteurRecherche", F::Text, "http://www.google.com"},
};

// "Proxy" closes this list because the server step comes next and hands the proxy on to the
// outbound clients, so the proxy's keys have to be read by then. "Serveur" itself is left out on
// purpose: the web layer writes that section, and its two rows in the key table serve for reading.
// Those rows stand between "BarresOutils" and "Publication" in the table, which is not the moment
// at which the section is handled.
constexpr const char* Before[] = {"Fichiers", "Configuration", "Seuils", "Calculs", "BarresOutils", "Publication", "Proxy"};
// Continues after the server step, in the order these sections have in the key table. With the
// seven names before the step and "Serveur" itself, these five make up the thirteen sections that
// have keys. "Modules", where the approved libraries are kept, belongs to none of these lists, and
// must stay out of the obsolete one too, or each save would delete the approvals.
constexpr const char* After[] = {"Mail", "Scanner", "Caere", "Couleurs", "MiseAuPoint"};
// "Proxy" and "Couleurs" were once obsolete too; they are rewritten key by key now.
constexpr const char* Obsolete[] = {"Conseils", "Etat",   "Message",  "Options",    "PageWeb",  "Pictogrammes",
                                    "POP3",     "Répertoires", "Sélection", "ServeurWeb", "Settings", "SMTP",
                                    "Quorin",   "Web"};

} // namespace

// A key is known by its section and name together: "Port" stands under "Serveur" with 80 and under
// "Proxy" with 21. Even that pair is not unique, because "FF", "FN" and "NN" under "Seuils" each
// have a Real row and, after their three levels, a Custom row. A search that stops at the first
// match finds the Real one. Names must keep their exact letters, odd spellings such as
// "LongeurVariables" included, since existing files and callers use them.
std::span<const SettingKey> GetSettingKeys() { return Keys; }
// The view points at a constant array of string literals, so it stays valid for the whole run and
// the caller has nothing to free. The same holds for the other three functions. The order of the
// names is part of the result and must not be sorted.
std::span<const char* const> GetSectionsBeforeServer() { return Before; }
// To be walked once the server step has run, or been skipped when no such step is installed. The
// first name is "Mail", the last "MiseAuPoint".
std::span<const char* const> GetSectionsAfterServer() { return After; }
// These are section names, not key names. "Conseils" and "Répertoires" are listed here although
// keys of the same names live on under "Fichiers", and "SMTP" although it is a key of "Mail";
// deleting the sections leaves those keys alone. Before a name from this list is used for a
// section again, it has to be removed here, as happened with "Proxy" and "Couleurs", or each save
// would delete what that section holds.
std::span<const char* const> GetObsoleteSections() { return Obsolete; }
