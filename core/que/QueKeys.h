#pragma once

#include <string>
#include <string_view>

// The keys and section names of the .que file, as the windows-1252 bytes that
// files hold. Built once, shared read-only by every reading and writing call.
struct QueKeys
{
    std::string Version, Entete, Questions, Question, Groupes, Groupe, Titres, Titre, Strates, Strate,
        Plans, Plan, Analyses, Analyse, TrisCroises, TriCroise, Options, Renvois, Renvoi, Fin;
    std::string IdSuivant, Style, Complement, Historique, Langue, Pwd, Commentaire, Periode, Organisme,
        Panneau, StadePanneau, TypeEnquete, Traductions, Traduction;
    std::string Libelle, LibelleCourt, Alerte, Variable, Type, Id, NbModalites, Modalites, MinReponses,
        MaxReponses, Ponderations, AttributsModalites, NbDecimales, TypeNombre, MinNombre, MaxNombre,
        FichierCodes, NbLignes, NbCarLigne, ImageAssociee, NbCarCode, Format, Theme, SousTheme, Consigne,
        Calculee, Cachee, Attributs, Classes, OptionsBasic, Regroupements, Basic, RestrictionMod,
        Restriction, VariableAutomatique;
    std::string Nom, NbCriteres, Criteres, NbColonnes, NomColonne, Images, Premiere, Derniere, Niveau,
        SautPage;
    std::string Active, Filtre, Operateur, Compris, Rang, Numerique, BorneInf, BorneSup, Parmi;
    std::string Observations, NomPlan, NumPlan, Verbose, SousPlans, SousPlan, Dedans, Choix1, Choix2,
        Choix3, Choix4;
    std::string NbVariables1, Variables1, NbVariables2, Variables2, NonReponses, Variable1, Variable2;
    std::string GroupesActifs, RenvoisActifs, ControlesActifs, Depart, Arrivee;

    static const QueKeys& Get();
};

// Keys and section names ignore the case of ASCII letters only.
bool SameQueKey(std::string_view a, const std::string& b);
