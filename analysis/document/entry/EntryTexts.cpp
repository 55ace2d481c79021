/*
 * Finds the text for an id in the program's string table, and falls back to a built-in French text
 * when the table has none. EntryScreenText and EntryPaperText differ in the loader they use and in
 * how the id is given, but share EntryFallback. EntryConfirm builds on the first to ask a yes/no
 * question.
 */
#include "analysis/document/entry/EntryTexts.h"

#include "analysis/shell/texts/ScreenTexts.h"

#include <map>

namespace quorin
{

namespace
{

const std::map<int, const char*>& EntryFrenchTexts()
{
    // Built on the first call and kept from then on. Keys are full ids, so paper text 771 is
    // listed as 20771, and the '#' marks are returned unfilled.
    static const std::map<int, const char*> texts = {
        {113, "Numéro de modalité illégal !"},
        {114, "La même modalité est citée à plusieurs reprises !"},
        {115, "Le nombre est trop petit !"},
        {116, "Le nombre est trop grand !"},
        {117, "Saisie obligatoire !"},
        {118, "Ce caractère est illégal !"},
        {119, "Format de code incorrect !"},
        {120, "Date / heure incorrecte !"},
        {121, "Ce nombre doit être supérieur à 10"},
        {122, "La réponse est trop longue !"},
        {123, "Pas de modalité après une non-réponse !"},
        {124, "Il n'y a pas d'image associée !"},
        {125, "Il y a trop de modalités cochées !"},
        {126, "Le nombre ne convient pas !"},
        {127, "La date est trop ancienne !"},
        {128, "La date est trop récente !"},
        {153, "Observation n° #/#"},
        {155, "Observation n° #"},
        {284, "Enreg."},
        {305, "Supprimer cette observation ?"},
        {306, "Compléter cette observation avec des non-réponses ?"},
        {308, "Supprimer # observations sur les # de l'enquête ?"},
        {10905, "# obs. concernée"},
        {10906, "# obs. concernées"},
        {10907, "Impossible de lire le fichier '#'"},
        {10908, "Il n'y a pas d'images associées à l'enquête"},
        {10909, "Il n'y a pas d'image associée à cette observation"},
        {10910, "Le fichier '#' n'existe pas"},
        {11301, "La définition est incomplète"},
        {11302, "La variable doit être une date ou une heure "},
        {11303, "Les deux variables doivent être deux dates ou deux heures "},
        {11304, "Les deux variables doivent être deux dates ou deux heures "},
        {12131, "Décrire l'observation n° #"},
        {12132, "Décrire les observations caractérisées"},
        {12133, "Décrire les observations de la sélection"},
        {13114, "Secondes"},
        {13115, "Minutes"},
        {13116, "Heures"},
        {13117, "Jours"},
        {13118, "Semaines"},
        {13119, "Mois"},
        {13120, "Années"},
        {13269, "Codage de '#'"},
        {13270, "Remplacer"},
        {13271, "Compléter"},
        {13272, "Toutes ces observations vont être définitivement affectées. Continuer ?"},
        {13346, "<Tous>"},
        {15019, "Remplacer"},
        {15020, "Compléter"},
        {20045, "<Pas de réponse>"},
        {20046, "Réponses de l'observation n° #"},
        {20047, "Image de l'observation n° # : #"},
        {20048, "Texte de l'observation n° # : #"},
        {20170, "Thème n° #"},
        {20771, "Ordonnez # réponses."},
        {20772, "Vous pouvez cocher plusieurs cases (# au maximum)."},
        {20773, "Vous pouvez cocher plusieurs cases."},
        {20774, "La réponse doit être comprise entre # et #."},
        {20775, "La réponse doit être inférieure à #."},
        {20776, "La réponse doit être supérieure à #."},
        {20777, "La réponse est obligatoire."},
        {20778, "La question n'est pertinente que si"},
        {20944, "CODE"},
        {20730, "Durée entre # et #"},
        {20731, "_N"},
        {20732, "Durée entre # et #"},
    };
    return texts;
}

std::string EntryFallback(int id)
{
    auto it = EntryFrenchTexts().find(id);
    // An id missing here too gives MissingText, so callers get a string in either case.
    return it == EntryFrenchTexts().end() ? std::string(MissingText) : FrenchText(it->second);
}

} // namespace

std::string EntryScreenText(int id)
{
    std::string french;
    // FindQuorinText serves just to test that the id exists; the text it writes to french is
    // dropped and LoadScreenString supplies the result.
    return FindQuorinText(id, &french) ? LoadScreenString(id) : EntryFallback(id);
}

std::string EntryPaperText(int n)
{
    std::string french;
    // The search and the fallback need the full id, while LoadPaperString takes n itself: for n =
    // 45 they use 20045 and 45.
    return FindQuorinText(PaperTextBase + n, &french) ? LoadPaperString(n) : EntryFallback(PaperTextBase + n);
}

} // namespace quorin

#include "analysis/shell/messages/Messages.h"

namespace quorin
{

int EntryConfirm(int id)
{
    // The buffer must be filled before ConfirmYesNo, which asks what it holds. No '#' is replaced
    // on the way, so a text such as 305 suits this call, while 308 would show its marks.
    MessageBuffer() = EntryScreenText(id);
    return ConfirmYesNo(0);
}

} // namespace quorin
