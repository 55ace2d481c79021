/*
 * Builds the shared sample description for the codec tests: eight questions, one for each type
 * from 1 to 8, and at least one record for each of the other sections. The helpers create
 * questions, translations and one-condition filters, and accented texts go through Literal. The
 * fixture is compared byte for byte with what the writer makes of this description, so changing a
 * value here means regenerating the fixture.
 */
#include "QueTestSupport.h"

namespace quetest
{

namespace
{

// The description owns the new record and holds it by pointer, so the returned reference stays
// valid while more questions are added. Ids are handed out in order from IdSuivant, which ends up
// as the next free one.
QuestionRecord& AddQuestion(QuestionnaireDescription& d, int type, const char* name, const char* label)
{
    QuestionRecord& q = *d.AddOwnedQuestion();
    q.Type = type;
    q.Variable.Set(Literal(name));
    q.Libelle.Set(Literal(label));
    q.Id = d.IdSuivant++;
    return q;
}

// A null argument leaves its slot without a value, which isn't the same as an empty text. Slot 0,
// the language, stays unset here: these entries match the header's languages by position.
LanguageEntry Entry(const char* s1, const char* s2, const char* s3)
{
    LanguageEntry e;
    if (s1)
        e.texts[1] = Literal(s1);
    if (s2)
        e.texts[2] = Literal(s2);
    if (s3)
        e.texts[3] = Literal(s3);
    return e;
}

// Makes a filter with one condition: question number `variable` has category `flag` marked. Rank
// and bounds stay unset.
FilterRecord Sample(const char* name, int variable, int flag)
{
    FilterRecord f;
    f.Nom.Set(Literal(name));
    FilterCondition c;
    c.Operateur = -1;
    c.Variable = variable;
    c.Compris = 1;
    c.Modalites[flag] = 1;
    c.Numerique = 0;
    c.Rang = UnsetRank;
    c.BorneInf = UnsetNumber;
    c.BorneSup = UnsetNumber;
    f.conditions.push_back(c);
    return f;
}

} // namespace

// Only adds to d and doesn't clear it, so pass a fresh description. Later records refer to
// questions by position, from 0 for SEXE to 7 for DATE, so a question inserted in the middle would
// shift those references.
void BuildEveryTypeDescription(QuestionnaireDescription& d)
{
    d.Version = 5000;
    d.Titre.Set(Literal("Enquête de satisfaction"));
    // The line break inside the text makes the fixture cover the 0x80 0x81 form.
    d.Commentaire.Set(Literal("Première vague\r\ndeuxième ligne"));
    d.Langue.Set("FR");
    d.Periode.Set("2026");
    d.Organisme.Set(Literal("Société d'études"));
    d.Historique.Set("v1");
    d.Style.Set("font:Arial");
    d.Complement = String("extra");
    d.Panneau = 1;
    d.StadePanneau = 2;
    d.TypeEnquete = 3;
    LanguageEntry en;
    en.texts[0] = String("EN");
    en.texts[1] = String("Satisfaction survey");
    // One header language, so each translated record below gets one entry.
    d.Traductions.push_back(en);

    QuestionRecord& sex = AddQuestion(d, 1, "SEXE", "Sexe");
    sex.Modalites.Set("Homme ; Femme");
    sex.NbModalites = 2;
    sex.Ponderations[1] = 1.5;
    sex.Ponderations[2] = 2;
    // Set by hand because assigning the weights directly doesn't do it; the reader sets it while
    // reading.
    sex.weightsPresent = 1;
    sex.Traductions.push_back(Entry("Sex", "Man ; Woman", nullptr));

    QuestionRecord& media = AddQuestion(d, 2, "MEDIAS", "Médias suivis");
    media.Modalites.Set(Literal("Télé ; Radio ; Presse"));
    media.NbModalites = 3;
    media.MinReponses = 1;
    media.MaxReponses = 3;
    media.AttributsModalites[3] = 4;
    media.Consigne.Set(Literal("Plusieurs réponses possibles"));

    QuestionRecord& rank = AddQuestion(d, 3, "RANG", "Classez");
    rank.Modalites.Set("A ; B ; C ; D");
    rank.NbModalites = 4;
    rank.MinReponses = 2;
    rank.MaxReponses = 4;

    QuestionRecord& age = AddQuestion(d, 4, "AGE", "Âge");
    age.TypeNombre = 1;
    age.NbDecimales = 0;
    age.MinNombre = 15;
    age.MaxNombre = 99;
    age.Format.Set("##");
    age.Calculee = 1;
    age.Classes[0] = 18;
    // One digit more than the image keeps: it is written as 0.123457, and the fixture test expects
    // that value back.
    age.Classes[1] = 0.1234567;
    // Covers the three-digit exponent, written as 1e+020.
    age.Classes[2] = 1e20;
    age.Basic = String("AGE = 2026 - NAISSANCE");
    age.OptionsBasic = 3;

    QuestionRecord& scale = AddQuestion(d, 5, "NOTE", "Note de 1 à 5");
    scale.Modalites.Set("1 ; 2 ; 3 ; 4 ; 5");
    scale.NbModalites = 5;
    scale.Theme.Set(Literal("Qualité"));
    scale.SousTheme.Set("Service");
    // Refers to question 0, SEXE, and marks category 2, "Femme".
    scale.Restriction = Sample("Femmes", 0, 2);

    QuestionRecord& remark = AddQuestion(d, 6, "REMARQUE", "Remarques");
    remark.NbLignes = 4;
    remark.NbCarLigne = 60;
    remark.FichierCodes.Set("remarques.dic");
    remark.Alerte.Set(Literal("Réponse trop longue"));
    remark.Cachee = 1;

    QuestionRecord& zip = AddQuestion(d, 7, "CP", "Code postal");
    zip.NbCarCode = 6;
    zip.ImageAssociee = 1;
    zip.Format.Set("#####");
    zip.FichierCodes.Set("cp.txt");
    zip.VariableAutomatique.Set("VILLE");
    // Keeps the default 32 and adds one more bit, giving 288.
    zip.Attributs = 32 | 0x100;

    QuestionRecord& when = AddQuestion(d, 8, "DATE", "Date de l'entretien");
    when.Format.Set("jj/mm/aaaa");
    when.MinDate = 45000;
    when.MaxDate = 47000;
    when.LibelleCourt.Set("Date");
    when.Style = String("bold");
    when.Regroupements = String("1-2");
    when.RestrictionMod = String("x");
    when.Complement = String("c");

    grouperec g;
    g.Type = 1;
    g.Id = 20;
    g.Nom.Set("G1");
    g.Libelle.Set("Groupe un");
    g.NbCriteres = 2;
    // Unlike the category weights, these entries start at element 0, and NbCriteres has to match
    // the number filled in.
    g.Criteres[0] = 0;
    g.Criteres[1] = 4;
    g.NbColonnes = 2;
    g.NomColonne[0].Set("Oui");
    g.NomColonne[1].Set("Non");
    g.Plan = 1;
    g.Style = String("grid");
    g.Traductions.push_back(Entry("Group one", "Yes ; No", nullptr));
    d.groups.push_back(g);

    titrerec t;
    t.Type = 0;
    t.Id = 30;
    t.Nom.Set("P1");
    t.Libelle.Set(Literal("Identité"));
    t.Consigne.Set("Lire");
    t.Premiere = 0;
    t.Derniere = 4;
    t.Images = String("logo.png");
    t.Traductions.push_back(Entry("Identity", nullptr, nullptr));
    t.Restriction = Sample("Hommes", 0, 1);
    d.parts.push_back(t);
    titrerec t2;
    t2.Id = 31;
    t2.Nom.Set("P2");
    // P2 begins at 4, where P1 ends, and runs to 8, the number of questions.
    t2.Premiere = 4;
    t2.Derniere = 8;
    t2.SautPage = 1;
    d.parts.push_back(t2);

    // The temporary made by Literal lives until the end of this statement, so the pointer passed
    // to Sample stays valid during the call.
    FilterRecord s1 = Sample(Literal("Jeunes").GetText(), 3, 0);
    s1.conditions[0].Numerique = 0;
    s1.conditions[0].BorneInf = 15;
    s1.conditions[0].BorneSup = 25;
    // Clears the flag that Sample has just set, so the condition on question 3, AGE, rests on the
    // bounds 15 to 25 alone.
    s1.conditions[0].Modalites[0] = 0;
    s1.Active = 1;
    s1.Basic = String("AGE < 25");
    d.samples.push_back(s1);

    PlanRecord p;
    p.NomPlan.Set("Plan A");
    p.Observations = 10;
    p.Variable = 2;
    p.Verbose = 1;
    p.Strate = 1;
    p.NumPlan = 1;
    p.subPlans[0].Dedans = 1;
    p.subPlans[0].Choix1 = 2;
    p.subPlans[0].Choix2 = 3;
    // The same value as Choix2, so the image holds two identical Choix2 lines for this sub-plan.
    p.subPlans[0].fourth = 3;
    d.plans.push_back(p);

    AnalysisRecord a;
    a.Type = 2;
    a.NbVariables1 = 2;
    a.Variables1[0] = 0;
    a.Variables1[1] = 1;
    a.NbVariables2 = 1;
    a.Variables2[0] = 4;
    a.Attributs[5] = 1;
    a.NonReponses = 1;
    a.Plan = 1;
    d.analyses.push_back(a);

    CrossTableRecord c;
    c.Variable1 = 0;
    c.Variable2 = 4;
    c.Plan = 1;
    d.crossTables.push_back(c);

    d.GroupesActifs = 1;
    d.RenvoisActifs = 1;

    JumpRecord j;
    j.Depart = 0;
    j.Arrivee = 5;
    j.Type = 0;
    j.condition = Sample("", 0, 1);
    d.jumps.push_back(j);
    JumpRecord always;
    always.Depart = 2;
    always.Arrivee = -1;
    // This jump has no condition and says so in its Type. The fixture test expects both jumps
    // after reading, while a rule that merely lacks its condition is dropped.
    always.Type = JumpWithoutCondition | JumpWithoutTarget;
    d.jumps.push_back(always);
}

} // namespace quetest
