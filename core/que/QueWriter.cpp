/*
 * Turns questionnaire records into text made of nested sections: a key alone on a line opens one,
 * a Fin line closes it, and key=value lines lie between, all ending in CR LF. Each free function
 * at the end creates its own writer, runs one of its public methods and takes the resulting
 * string. The section methods nest through Begin and End, which share the indent, and hand their
 * values to small typed helpers that drop a value equal to its omitted one and pass the rest to
 * Property. Header has to run before questions, groups and parts, because it sets the language
 * count their translations depend on.
 */
#include "core/que/QueCodec.h"

#include "core/que/QueKeys.h"
#include "core/text/NumberText.h"

#include <climits>
#include <cstdio>

namespace
{

// The state of one writing call.
class QueWriter
{
public:
    QueWriter() : keys(QueKeys::Get()) { out.reserve(65536); }

    // Moves the buffer out, so it is the last call made on a writer.
    std::string Take() { return std::move(out); }

    void Write(const QuestionnaireDescription& d);
    void Analyses(const std::vector<AnalysisRecord>& analyses);
    void CrossTables(const std::vector<CrossTableRecord>& crossTables);

private:
    // Each call needs a matching End. An outermost section starts with no tab, which is how
    // WithSection tells its key line from the same key nested deeper.
    void Begin(const std::string& name)
    {
        out += indent;
        out += name;
        out += "\r\n";
        indent += '\t';
    }
    void End()
    {
        // The indent shrinks before the line is written, so Fin lines up with the key that opened
        // the section. An outermost Fin therefore has no tab, and WithSection takes the first such
        // line as the section's end. The test matters because pop_back on an empty string is
        // undefined.
        if (!indent.empty())
            indent.pop_back();
        out += indent;
        out += "Fin\r\n";
    }
    // Writes the line even for a zero length, giving a bare "key="; leaving out empty values is up
    // to the callers.
    void Property(const std::string& key, const char* value, std::size_t length)
    {
        out += indent;
        out += key;
        out += '=';
        for (std::size_t i = 0; i < length; i++)
        {
            char c = value[i];
            // Line breaks inside a value would end the line: stored as 0x80 and 0x81.
            out += c == '\r' ? '\x80' : c == '\n' ? '\x81' : c;
        }
        out += "\r\n";
    }
    // A value equal to omitted leaves no line, so its absence stands for that value. The omitted
    // value differs from key to key and is part of the format: changing one changes what a missing
    // line means.
    void Int(const std::string& key, int value, int omitted)
    {
        if (value == omitted)
            return;
        // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16
        // bytes are enough.
        char buffer[16];
        int n = std::snprintf(buffer, sizeof buffer, "%d", value);
        Property(key, buffer, static_cast<std::size_t>(n));
    }
    void Real(const std::string& key, double value, double omitted)
    {
        // The comparison is exact: an unset marker is recognised only if it was stored unchanged,
        // not recomputed.
        if (value == omitted)
            return;
        String text = FormatReal("%lg", value);
        Property(key, text.GetText(), static_cast<std::size_t>(text.GetLength()));
    }
    // Null and empty text both leave no line, so the output does not tell them apart.
    void Text(const std::string& key, const char* value)
    {
        if (value && *value)
            Property(key, value, std::strlen(value));
    }
    void Text(const std::string& key, const OwnedText& value)
    {
        if (value)
            Text(key, value->GetText());
    }
    // Drops the zeros at the tail but keeps those in between, since an item is known only by its
    // position. Items 0 3 0 5 0 0 give "key= 0 3 0 5", with a blank before each number. An empty
    // or all-zero list leaves no line.
    template <class T>
    void IntList(const std::string& key, const T& items)
    {
        int last = LastNonNeutral(items, 0);
        if (last < 0)
            return;
        std::string value;
        char buffer[16];
        for (int i = 0; i <= last; i++)
        {
            std::snprintf(buffer, sizeof buffer, " %d", items[i]);
            value += buffer;
        }
        Property(key, value.data(), value.size());
    }
    // Works like IntList, but the caller chooses the neutral value. Ponderations uses UnsetNumber,
    // so a final weight of 0 is kept, while Classes uses 0.0 and loses its final zeros.
    template <class T>
    void RealList(const std::string& key, const T& items, double neutral)
    {
        int last = LastNonNeutral(items, neutral);
        if (last < 0)
            return;
        std::string value;
        for (int i = 0; i <= last; i++)
        {
            value += ' ';
            String text = FormatReal("%lg", items[i]);
            value.append(text.GetText(), static_cast<std::size_t>(text.GetLength()));
        }
        Property(key, value.data(), value.size());
    }
    template <class T, class V>
    static int LastNonNeutral(const T& items, V neutral)
    {
        // The size is cast to int before the subtraction, so an empty list starts at -1 and skips
        // the loop instead of wrapping round to a huge index.
        for (int i = static_cast<int>(items.size()) - 1; i >= 0; i--)
            if (items[i] != neutral)
                return i;
        return -1;
    }

    void Translations(const std::vector<LanguageEntry>& entries, const std::string* const* slotKeys);
    void Header(const QuestionnaireDescription& d);
    void Question(const QuestionRecord& q);
    void Filter(const std::string& name, const FilterRecord& f);
    void Group(const grouperec& g);
    void Part(const titrerec& t);
    void Plan(const PlanRecord& p);
    void Analysis(const AnalysisRecord& a);

    const QueKeys& keys;
    std::string out;
    // One tab for each section currently open.
    std::string indent;
    // Stays 0 until Header sets it, and Translations writes nothing while it is 0.
    int languageCount = 0;
};

// slotKeys[i] is the key of slot i, null for a slot not stored.
void QueWriter::Translations(const std::vector<LanguageEntry>& entries, const std::string* const* slotKeys)
{
    if (entries.empty() || languageCount == 0)
        return;
    Begin(keys.Traductions);
    // Writes one block per language of the header, not per entry, so that block i belongs to
    // language i. With three languages and one entry, the second and third blocks are empty but
    // present; entries past the language count are not written.
    for (int i = 0; i < languageCount; i++)
    {
        Begin(keys.Traduction);
        if (i < static_cast<int>(entries.size()))
            for (int slot = 0; slot < 6; slot++)
                if (slotKeys[slot])
                    Text(*slotKeys[slot], entries[i].texts[slot]);
        End();
    }
    End();
}

void QueWriter::Header(const QuestionnaireDescription& d)
{
    Begin(keys.Entete);
    Int(keys.IdSuivant, d.IdSuivant, 0);
    Text(keys.Style, d.Style.Get());
    Text(keys.Complement, d.Complement);
    Text(keys.Historique, d.Historique.Get());
    Text(keys.Langue, d.Langue.Get());
    Text(keys.Titre, d.Titre.Get());
    Text(keys.Pwd, d.Pwd.Get());
    Text(keys.Commentaire, d.Commentaire.Get());
    Text(keys.Periode, d.Periode.Get());
    Text(keys.Organisme, d.Organisme.Get());
    Int(keys.Panneau, d.Panneau, 0);
    Int(keys.StadePanneau, d.StadePanneau, 0);
    Int(keys.TypeEnquete, d.TypeEnquete, 0);
    // Must be set before any question, group or part is written.
    languageCount = d.GetLanguageCount();
    if (languageCount > 0)
    {
        Begin(keys.Traductions);
        // The slots have their own meaning here: slot 0 holds the language itself, whereas the
        // slot tables of questions, groups and parts leave slot 0 out.
        for (const LanguageEntry& entry : d.Traductions)
        {
            Begin(keys.Traduction);
            Text(keys.Langue, entry.texts[0]);
            Text(keys.Titre, entry.texts[1]);
            Text(keys.Commentaire, entry.texts[2]);
            Text(keys.Organisme, entry.texts[3]);
            Text(keys.Periode, entry.texts[4]);
            End();
        }
        End();
    }
    End();
}

void QueWriter::Question(const QuestionRecord& q)
{
    const int type = q.Type;
    // The type decides which lines follow. Type 2, for example, is both closed and several, so it
    // gets the choices, the answer limits and the weights; type 5 gets the choices and weights
    // without the limits.
    const bool closed = type == 1 || type == 2 || type == 3 || type == 5;
    const bool several = type == 2 || type == 3;
    Begin(keys.Question);
    Text(keys.Libelle, q.Libelle.Get());
    Text(keys.LibelleCourt, q.LibelleCourt.Get());
    Text(keys.Alerte, q.Alerte.Get());
    Text(keys.Variable, q.Variable.Get());
    Int(keys.Type, q.Type, -1);
    Int(keys.Id, q.Id, -1);
    if (closed)
    {
        Int(keys.NbModalites, q.NbModalites, -1);
        Text(keys.Modalites, q.Modalites.Get());
    }
    if (several)
    {
        Int(keys.MinReponses, q.MinReponses, 1);
        Int(keys.MaxReponses, q.MaxReponses, -1);
    }
    if (closed)
    {
        RealList(keys.Ponderations, q.Ponderations, UnsetNumber);
        IntList(keys.AttributsModalites, q.AttributsModalites);
    }
    if (type == 4)
    {
        Int(keys.NbDecimales, q.NbDecimales, -1);
        Int(keys.TypeNombre, q.TypeNombre, -1);
        Real(keys.MinNombre, q.MinNombre, UnsetNumber);
        Real(keys.MaxNombre, q.MaxNombre, UnsetNumber);
    }
    if (type == 8)
    {
        // Date bounds share their keys with the number bounds of type 4, but are omitted at 0
        // instead of UnsetNumber. Only the Type line written earlier tells the two apart.
        Real(keys.MinNombre, q.MinDate, 0);
        Real(keys.MaxNombre, q.MaxDate, 0);
    }
    if (type == 6 || type == 7)
        Text(keys.FichierCodes, q.FichierCodes.Get());
    if (type == 6)
    {
        Int(keys.NbLignes, q.NbLignes, -1);
        Int(keys.NbCarLigne, q.NbCarLigne, -1);
    }
    if (type == 7)
    {
        Int(keys.ImageAssociee, q.ImageAssociee, 0);
        Int(keys.NbCarCode, q.NbCarCode, -1);
    }
    if (type == 4 || type == 7 || type == 8)
        Text(keys.Format, q.Format.Get());
    Text(keys.Theme, q.Theme.Get());
    Text(keys.SousTheme, q.SousTheme.Get());
    Text(keys.Consigne, q.Consigne.Get());
    Int(keys.Calculee, q.Calculee, 0);
    Int(keys.Plan, q.Plan, -1);
    Int(keys.Cachee, q.Cachee, 0);
    Int(keys.Attributs, q.Attributs, -1);
    if (q.Calculee != 0)
        RealList(keys.Classes, q.Classes, 0.0);
    Int(keys.OptionsBasic, q.OptionsBasic, 0);
    Text(keys.Complement, q.Complement);
    Text(keys.Style, q.Style);
    Text(keys.Regroupements, q.Regroupements);
    Text(keys.Basic, q.Basic);
    Text(keys.RestrictionMod, q.RestrictionMod);
    if (q.Restriction)
        Filter(keys.Restriction, *q.Restriction);
    Text(keys.VariableAutomatique, q.VariableAutomatique.Get());
    // Translations reads six slots, so the table needs six elements, with null where nothing is
    // stored.
    const std::string* slots[6] = {nullptr, &keys.Libelle, &keys.Modalites, &keys.Consigne, &keys.LibelleCourt,
                                   &keys.Alerte};
    Translations(q.Traductions, slots);
    End();
}

// The same body serves several roles, and the name tells them apart: Restriction inside a question
// or part, Strate for a sample or a jump's condition.
void QueWriter::Filter(const std::string& name, const FilterRecord& f)
{
    Begin(name);
    Text(keys.Nom, f.Nom.Get());
    Int(keys.Active, f.Active, -1);
    Text(keys.Basic, f.Basic);
    for (const FilterCondition& c : f.conditions)
    {
        Begin(keys.Filtre);
        // Omitted at -2, unlike its neighbours, so an operator of -1 is written out.
        Int(keys.Operateur, c.Operateur, -2);
        Int(keys.Variable, c.Variable, -1);
        Int(keys.Compris, c.Compris, -1);
        IntList(keys.Modalites, c.Modalites);
        Int(keys.Rang, c.Rang, UnsetRank);
        Int(keys.Numerique, c.Numerique, -1);
        Real(keys.BorneInf, c.BorneInf, UnsetNumber);
        Real(keys.BorneSup, c.BorneSup, UnsetNumber);
        Text(keys.Parmi, c.Parmi.Get());
        End();
    }
    End();
}

void QueWriter::Group(const grouperec& g)
{
    Begin(keys.Groupe);
    Int(keys.Type, g.Type, -1);
    Int(keys.Id, g.Id, -1);
    Text(keys.Nom, g.Nom.Get());
    Text(keys.LibelleCourt, g.LibelleCourt.Get());
    Text(keys.Libelle, g.Libelle.Get());
    Int(keys.NbCriteres, g.NbCriteres, -1);
    IntList(keys.Criteres, g.Criteres);
    // Column names are written before their count so that a reader which counts
    // the names it meets still ends with the stored count.
    int columns = g.NbColonnes < 0 ? 0 : g.NbColonnes > MaxGroupColumns ? MaxGroupColumns : g.NbColonnes;
    bool anyName = false;
    for (int i = 0; i < columns; i++)
        anyName = anyName || !g.NomColonne[i].IsEmpty();
    // Once one column has a name, all get a line, through Property because Text would skip the
    // empty ones and shift the later names. Names "", "B", "" give three lines, the first and last
    // with nothing after the equals sign.
    if (anyName)
        for (int i = 0; i < columns; i++)
            Property(keys.NomColonne, g.NomColonne[i].Get(), std::strlen(g.NomColonne[i].Get()));
    Int(keys.NbColonnes, g.NbColonnes, -1);
    Int(keys.Plan, g.Plan, -1);
    const std::string* slots[6] = {nullptr, &keys.Libelle, &keys.NomColonne, &keys.LibelleCourt, nullptr, nullptr};
    Translations(g.Traductions, slots);
    Text(keys.Style, g.Style);
    End();
}

void QueWriter::Part(const titrerec& t)
{
    Begin(keys.Titre);
    Int(keys.Type, t.Type, -1);
    Int(keys.Id, t.Id, -1);
    Text(keys.Style, t.Style);
    Text(keys.Images, t.Images);
    Text(keys.Nom, t.Nom.Get());
    Text(keys.Libelle, t.Libelle.Get());
    Text(keys.LibelleCourt, t.LibelleCourt.Get());
    Text(keys.Consigne, t.Consigne.Get());
    // Premiere is omitted at -1 but Derniere at 0, so a Premiere of 0 and a Derniere of -1 both
    // appear in the output.
    Int(keys.Premiere, t.Premiere, -1);
    Int(keys.Derniere, t.Derniere, 0);
    Int(keys.Niveau, t.Niveau, 0);
    Int(keys.SautPage, t.SautPage, 0);
    const std::string* slots[6] = {nullptr, &keys.Libelle, &keys.Consigne, &keys.LibelleCourt, nullptr, nullptr};
    Translations(t.Traductions, slots);
    if (t.Restriction)
        Filter(keys.Restriction, *t.Restriction);
    End();
}

void QueWriter::Plan(const PlanRecord& p)
{
    Begin(keys.Plan);
    Int(keys.Observations, p.Observations, -1);
    Text(keys.NomPlan, p.NomPlan.Get());
    Int(keys.Strate, p.Strate, 0);
    Int(keys.NumPlan, p.NumPlan, 0);
    Int(keys.Variable, p.Variable, -1);
    Int(keys.Verbose, p.Verbose, 0);
    // Written even when there are no sub-plans, leaving an empty section.
    Begin(keys.SousPlans);
    for (const SubPlanRecord& s : p.subPlans)
    {
        Begin(keys.SousPlan);
        Int(keys.Dedans, s.Dedans, 0);
        Int(keys.Choix1, s.Choix1, 0);
        // Two integers share this key and are read back by their order:
        // both are written when either is set.
        if (s.Choix2 != 0 || s.fourth != 0)
        {
            // INT_MIN as the omitted value lets a zero through: 0 and 7 give "Choix2=0" then
            // "Choix2=7", where omitting at 0 would leave the 7 to be read as the first.
            Int(keys.Choix2, s.Choix2, INT_MIN);
            Int(keys.Choix2, s.fourth, INT_MIN);
        }
        Int(keys.Choix3, s.Choix3, 0);
        Int(keys.Choix4, s.Choix4, 0);
        End();
    }
    End();
    End();
}

void QueWriter::Analysis(const AnalysisRecord& a)
{
    Begin(keys.Analyse);
    Int(keys.Type, a.Type, -1);
    Int(keys.NbVariables1, a.NbVariables1, -1);
    IntList(keys.Variables1, a.Variables1);
    Int(keys.NbVariables2, a.NbVariables2, -1);
    IntList(keys.Variables2, a.Variables2);
    IntList(keys.Attributs, a.Attributs);
    Int(keys.NonReponses, a.NonReponses, 0);
    Int(keys.Plan, a.Plan, -1);
    End();
}

void QueWriter::Analyses(const std::vector<AnalysisRecord>& analyses)
{
    // No records means no section at all, not an empty one. WithAnalysisSections relies on this:
    // an empty replacement removes the section already there.
    if (analyses.empty())
        return;
    Begin(keys.Analyses);
    for (const AnalysisRecord& a : analyses)
        Analysis(a);
    End();
}

void QueWriter::CrossTables(const std::vector<CrossTableRecord>& crossTables)
{
    if (crossTables.empty())
        return;
    Begin(keys.TrisCroises);
    for (const CrossTableRecord& c : crossTables)
    {
        Begin(keys.TriCroise);
        Int(keys.Variable1, c.Variable1, -1);
        Int(keys.Variable2, c.Variable2, -1);
        Int(keys.Plan, c.Plan, -1);
        End();
    }
    End();
}

void QueWriter::Write(const QuestionnaireDescription& d)
{
    // Comes first and without indent, because WithAnalysisSections accepts only bytes that begin
    // with this key.
    Int(keys.Version, d.Version, -1);
    Header(d);
    // Written even without questions, unlike groups, parts, samples and plans, which leave no
    // section when empty. Null question pointers leave no block.
    Begin(keys.Questions);
    for (const QuestionRecord* q : d.questions)
        if (q)
            Question(*q);
    End();
    if (!d.groups.empty())
    {
        Begin(keys.Groupes);
        for (const grouperec& g : d.groups)
            Group(g);
        End();
    }
    if (!d.parts.empty())
    {
        Begin(keys.Titres);
        for (const titrerec& t : d.parts)
            Part(t);
        End();
    }
    if (!d.samples.empty())
    {
        Begin(keys.Strates);
        for (const FilterRecord& f : d.samples)
            Filter(keys.Strate, f);
        End();
    }
    if (!d.plans.empty())
    {
        Begin(keys.Plans);
        for (const PlanRecord& p : d.plans)
            Plan(p);
        End();
    }
    // Analyses, TrisCroises, Options, Renvois is also the order WithAnalysisSections follows when
    // it inserts a missing section, so the two must change together.
    Analyses(d.analyses);
    CrossTables(d.crossTables);
    // Always present, even with all three values at 0, so there is a line to insert a missing
    // analysis or cross-table section before.
    Begin(keys.Options);
    Int(keys.GroupesActifs, d.GroupesActifs, 0);
    Int(keys.RenvoisActifs, d.RenvoisActifs, 0);
    Int(keys.ControlesActifs, d.ControlesActifs, 0);
    End();
    if (!d.jumps.empty())
    {
        Begin(keys.Renvois);
        for (const JumpRecord& j : d.jumps)
        {
            Begin(keys.Renvoi);
            Int(keys.Depart, j.Depart, -1);
            Int(keys.Arrivee, j.Arrivee, -1);
            Int(keys.Type, j.Type, -1);
            // The condition section is written for every jump, even when it holds no conditions.
            Filter(keys.Strate, j.condition);
            End();
        }
        End();
    }
}

} // namespace

// Gives the section as it stands at the outer level, ready to be spliced into existing bytes, or
// an empty string when there are no analyses.
std::string WriteAnalysesSectionBytes(const std::vector<AnalysisRecord>& analyses)
{
    QueWriter writer;
    writer.Analyses(analyses);
    return writer.Take();
}

std::string WriteCrossTablesSectionBytes(const std::vector<CrossTableRecord>& crossTables)
{
    QueWriter writer;
    writer.CrossTables(crossTables);
    return writer.Take();
}

std::string WriteQuestionnaireDescriptionBytes(const QuestionnaireDescription& description)
{
    QueWriter writer;
    writer.Write(description);
    return writer.Take();
}
