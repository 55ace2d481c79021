/*
 * Supplies the words of the questionnaire format in the byte form that files hold, and the
 * comparison used to recognise them. The table is filled on the first call of Get and is constant
 * from then on, so callers may keep references to it for as long as the program runs. Reading
 * compares file text with these strings through SameQueKey and never needs to convert a line to
 * another encoding first.
 */
#include "core/que/QueKeys.h"

#include "core/text/StdString.h"
#include "core/text/String.h"

namespace
{

// The literals are spelt in UTF-8, where an accented letter takes two bytes; a file in
// windows-1252 holds one. The conversion has to come before any comparison, since SameQueKey
// compares lengths first.
std::string Key(const char* utf8)
{
    String bytes = Literal(utf8);
    return ToStdString(bytes);
}

// Field names drop the accents that the words carry: k.Entete holds "Entête". A word may serve in
// several places, as a section name in one and a property key in another, like Titre, so changing
// one literal affects all its uses. A field added to the struct needs its line here, or it stays
// empty.
QueKeys MakeKeys()
{
    QueKeys k;
    k.Version = Key("Version");
    k.Entete = Key("Entête");
    k.Questions = Key("Questions");
    k.Question = Key("Question");
    k.Groupes = Key("Groupes");
    k.Groupe = Key("Groupe");
    k.Titres = Key("Titres");
    k.Titre = Key("Titre");
    k.Strates = Key("Strates");
    k.Strate = Key("Strate");
    k.Plans = Key("Plans");
    k.Plan = Key("Plan");
    k.Analyses = Key("Analyses");
    k.Analyse = Key("Analyse");
    k.TrisCroises = Key("TrisCroisés");
    k.TriCroise = Key("TriCroisé");
    k.Options = Key("Options");
    k.Renvois = Key("Renvois");
    k.Renvoi = Key("Renvoi");
    k.Fin = Key("Fin");
    k.IdSuivant = Key("IdSuivant");
    k.Style = Key("Style");
    k.Complement = Key("Complément");
    k.Historique = Key("Historique");
    k.Langue = Key("Langue");
    k.Pwd = Key("Pwd");
    k.Commentaire = Key("Commentaire");
    k.Periode = Key("Période");
    k.Organisme = Key("Organisme");
    k.Panneau = Key("Panneau");
    k.StadePanneau = Key("StadePanneau");
    k.TypeEnquete = Key("TypeEnquête");
    k.Traductions = Key("Traductions");
    k.Traduction = Key("Traduction");
    k.Libelle = Key("Libellé");
    k.LibelleCourt = Key("LibelléCourt");
    k.Alerte = Key("Alerte");
    k.Variable = Key("Variable");
    k.Type = Key("Type");
    k.Id = Key("Id");
    k.NbModalites = Key("NbModalités");
    k.Modalites = Key("Modalités");
    k.MinReponses = Key("MinRéponses");
    k.MaxReponses = Key("MaxRéponses");
    k.Ponderations = Key("Pondérations");
    k.AttributsModalites = Key("AttributsModalités");
    k.NbDecimales = Key("NbDécimales");
    k.TypeNombre = Key("TypeNombre");
    k.MinNombre = Key("MinNombre");
    k.MaxNombre = Key("MaxNombre");
    k.FichierCodes = Key("FichierCodes");
    k.NbLignes = Key("NbLignes");
    k.NbCarLigne = Key("NbCarLigne");
    k.ImageAssociee = Key("ImageAssociée");
    k.NbCarCode = Key("NbCarCode");
    k.Format = Key("Format");
    k.Theme = Key("Thème");
    k.SousTheme = Key("SousThème");
    k.Consigne = Key("Consigne");
    k.Calculee = Key("Calculée");
    k.Cachee = Key("Cachée");
    k.Attributs = Key("Attributs");
    k.Classes = Key("Classes");
    k.OptionsBasic = Key("OptionsBasic");
    k.Regroupements = Key("Regroupements");
    k.Basic = Key("Basic");
    k.RestrictionMod = Key("RestrictionMod");
    k.Restriction = Key("Restriction");
    k.VariableAutomatique = Key("VariableAutomatique");
    k.Nom = Key("Nom");
    k.NbCriteres = Key("NbCritères");
    k.Criteres = Key("Critères");
    k.NbColonnes = Key("NbColonnes");
    k.NomColonne = Key("NomColonne");
    k.Images = Key("Images");
    k.Premiere = Key("Première");
    k.Derniere = Key("Dernière");
    k.Niveau = Key("Niveau");
    k.SautPage = Key("SautPage");
    k.Active = Key("Active");
    k.Filtre = Key("Filtre");
    k.Operateur = Key("Opérateur");
    k.Compris = Key("Compris");
    k.Rang = Key("Rang");
    k.Numerique = Key("Numérique");
    k.BorneInf = Key("BorneInf");
    k.BorneSup = Key("BorneSup");
    k.Parmi = Key("Parmi");
    k.Observations = Key("Observations");
    k.NomPlan = Key("NomPlan");
    k.NumPlan = Key("NumPlan");
    k.Verbose = Key("Verbose");
    k.SousPlans = Key("SousPlans");
    k.SousPlan = Key("SousPlan");
    k.Dedans = Key("Dedans");
    k.Choix1 = Key("Choix1");
    k.Choix2 = Key("Choix2");
    k.Choix3 = Key("Choix3");
    k.Choix4 = Key("Choix4");
    k.NbVariables1 = Key("NbVariables1");
    k.Variables1 = Key("Variables1");
    k.NbVariables2 = Key("NbVariables2");
    k.Variables2 = Key("Variables2");
    k.NonReponses = Key("NonRéponses");
    k.Variable1 = Key("Variable1");
    k.Variable2 = Key("Variable2");
    k.GroupesActifs = Key("GroupesActifs");
    k.RenvoisActifs = Key("RenvoisActifs");
    k.ControlesActifs = Key("ControlesActifs");
    k.Depart = Key("Départ");
    k.Arrivee = Key("Arrivée");
    return k;
}

} // namespace

const QueKeys& QueKeys::Get()
{
    // The language runs this initialisation once even when several threads arrive together; later
    // calls return the same object.
    static const QueKeys keys = MakeKeys();
    return keys;
}

bool SameQueKey(std::string_view a, const std::string& b)
{
    // Accented letters lie outside A to Z and must match byte for byte: "FIN" equals "Fin", but
    // "ENTÊTE" does not equal "Entête", as Ê is 0xCA and ê is 0xEA.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    // Equal lengths are also what makes indexing b with the positions of a valid below.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); i++)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}
