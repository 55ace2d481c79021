/*
 * Turns the bytes of a keyed questionnaire text into the records of a description. The image is
 * first cut into lines classed as property, section or end; one cursor, shared by the nested
 * section readers, then runs forwards over them. ReadSection hands properties to one callback and
 * sub-sections to another, which either consumes the section through its end line or has it
 * skipped. Unknown keys and sections are thus passed over, and a number that does not parse leaves
 * its field as it was. The header's language count sizes the translations of later records, so the
 * header has to come before them.
 */
#include "core/que/QueCodec.h"

#include "core/que/QueKeys.h"
#include "core/text/StdString.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

namespace
{

// Header languages beyond this are dropped: each one is repeated in every
// question, group and part, so a damaged count would multiply memory.
constexpr int MaxLanguages = 255;

// The presence of "=" decides first: "Fin=1" is a property, "Fin" alone an end, and other text
// without the sign opens a section.
enum class LineKind { Property, Section, End };

// Both views point into the caller's image and own nothing, so the image has to outlive the lines.
// For a section or an end the value is empty.
struct Line
{
    LineKind kind;
    std::string_view key; // property key or section name
    std::string_view value;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool SameKey(std::string_view a, const std::string& b) { return SameQueKey(a, b); }

// Splits the image into trimmed, non-empty lines. A line ends at CR or LF (CR LF
// once); a last line without an end is not read.
std::vector<Line> SplitLines(const char* bytes, std::size_t size)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < size; i++)
    {
        char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        std::size_t begin = start, end = i;
        // The LF of a CR LF pair is stepped over here, so the next line starts after both bytes.
        // The end of the current line was fixed before this step and stays at the CR.
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            i++;
        start = i + 1;
        while (begin < end && IsBlank(bytes[begin]))
            begin++;
        while (end > begin && IsBlank(bytes[end - 1]))
            end--;
        if (begin == end)
            continue;
        std::string_view text(bytes + begin, end - begin);
        // The first sign separates key and value, so a value may hold further ones: "Basic=a=b"
        // gives the key "Basic" and the value "a=b". Only the outer ends of the line were trimmed;
        // blanks next to the sign stay part of the key or the value.
        std::size_t equal = text.find('=');
        if (equal != std::string_view::npos)
            lines.push_back({LineKind::Property, text.substr(0, equal), text.substr(equal + 1)});
        else if (SameQueKey(text, QueKeys::Get().Fin))
            lines.push_back({LineKind::End, text, {}});
        else
            lines.push_back({LineKind::Section, text, {}});
    }
    return lines;
}

// The pair 0x80 0x81 stands for CR LF inside a value.
std::string DecodeText(std::string_view value)
{
    std::string text;
    // The decoded text has exactly the length of the value, because two bytes are replaced by two,
    // so this one allocation is enough.
    text.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); i++)
    {
        // Both bytes have to be there. A lone 0x80, the euro sign in windows-1252, is copied as it
        // is, also at the very end of the value, where the length check keeps the look-ahead
        // inside it.
        if (value[i] == '\x80' && i + 1 < value.size() && value[i + 1] == '\x81')
        {
            text += "\r\n";
            i++;
        }
        else
            text += value[i];
    }
    return text;
}

// A leading decimal integer as "%d" reads it; false leaves the field alone.
bool ParseInt(std::string_view text, int& field)
{
    std::size_t i = 0;
    while (i < text.size() && (IsBlank(text[i]) || text[i] == '\v' || text[i] == '\f'))
        i++;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return false;
    long long value = 0;
    // Once the value has reached ten thousand million, further digits are consumed but no longer
    // added. It therefore stays below 100000000000, far from overflowing a long long and still
    // well beyond the int range, so the limit below applies.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++)
        if (value < 10000000000LL)
            value = value * 10 + (text[i] - '0');
    if (negative)
        value = -value;
    // Out-of-range numbers become the nearest int: "99999999999999" stops growing at 99999999999
    // and is stored as 2147483647. Text after the digits is ignored, so "12abc" gives 12.
    field = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    return true;
}

// A leading real as "%lg" reads it, independent of the locale; only finite values.
bool ParseReal(std::string_view text, double& field)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        i++;
    // from_chars accepts neither leading blanks nor a plus sign, so both are stepped over first.
    if (i < text.size() && text[i] == '+')
        i++;
    double value = 0;
    // The decimal sign is the point whatever the locale. Reading stops at the first character that
    // does not fit, so "2.5 x" gives 2.5 and "3,5" gives 3.
    auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // from_chars also understands "inf" and "nan"; the finite test turns these away. The field is
    // assigned only after all tests, so a failure leaves its previous value.
    if (error != std::errc() || end == text.data() + i || !std::isfinite(value))
        return false;
    field = value;
    return true;
}

// Items split at blanks, one after the other, up to the capacity of the list.
template <class T, class Parse>
void ParseList(std::string_view text, T* items, int capacity, Parse parse)
{
    // Counts items, not successes: an item that does not parse still uses up its place and leaves
    // that element alone. With integers, "5 x 7" sets elements 0 and 2 and keeps element 1.
    // Elements after the last item also keep what they held.
    int index = 0;
    std::size_t i = 0;
    while (i < text.size() && index < capacity)
    {
        // A run of spaces counts as one separator. Tabs do not separate items here, although they
        // are trimmed at the ends of a line.
        while (i < text.size() && text[i] == ' ')
            i++;
        if (i >= text.size())
            break;
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos)
            end = text.size();
        parse(text.substr(i, end - i), items[index]);
        index++;
        i = end;
    }
}

// Bounds a count to 0..capacity, so that loops over the matching array stay inside it: with a
// capacity of 10, -3 becomes 0 and 12 becomes 10.
int Clamp(int value, int capacity) { return value < 0 ? 0 : value > capacity ? capacity : value; }

// The state of one reading call.
class QueReader
{
public:
    // All lines are split up front and the list is not changed afterwards, which keeps references
    // to its elements valid while nested readers move the cursor on.
    QueReader(const char* bytes, std::size_t size) : keys(QueKeys::Get()), lines(SplitLines(bytes, size)) {}

    int Read(QuestionnaireDescription& d, int stopAfter);

private:
    bool AtEnd() const { return next >= lines.size(); }

    // Reads the properties and sub-sections of the section just opened, up to
    // its "Fin". onSection reads a whole sub-section and returns true, or false
    // to have it skipped.
    template <class OnProperty, class OnSection>
    void ReadSection(OnProperty onProperty, OnSection onSection)
    {
        while (!AtEnd())
        {
            // The cursor moves past the line before a callback runs, so a nested reader starts at
            // the first line inside its section. If the closing "Fin" is missing, the section
            // simply lasts until the lines run out.
            const Line& line = lines[next++];
            if (line.kind == LineKind::End)
                return;
            // A section callback that returns true must have consumed the section's own end line;
            // one that returns false must not have moved the cursor. Otherwise the levels shift
            // and a later "Fin" closes the wrong section.
            if (line.kind == LineKind::Property)
                onProperty(line.key, line.value);
            else if (!onSection(line.key))
                SkipSection();
        }
    }
    // For sections in which only properties matter: a sub-section found there is skipped as a
    // whole, so its keys are not mistaken for those of the section around it.
    template <class OnProperty>
    void ReadProperties(OnProperty onProperty)
    {
        ReadSection(onProperty, [](std::string_view) { return false; });
    }
    // Skips the section just opened with everything it holds.
    void SkipSection()
    {
        // Starts at one because the opening line is already consumed. For the lines "Y", "Fin",
        // "Fin" the depth goes 2, 1, 0 and the cursor rests after the second end. Counting in a
        // loop, not by recursion, keeps the stack use fixed however deep the skipped content is
        // nested.
        int depth = 1;
        while (!AtEnd() && depth > 0)
        {
            const Line& line = lines[next++];
            if (line.kind == LineKind::Section)
                depth++;
            else if (line.kind == LineKind::End)
                depth--;
        }
    }

    template <int N>
    static void SetText(FixedText<N>& field, std::string_view value)
    {
        // Line breaks are decoded before the text reaches the field, so its length is counted in
        // decoded bytes.
        std::string text = DecodeText(value);
        field.Set(text.data(), static_cast<int>(text.size()));
    }
    static void SetText(OwnedText& field, std::string_view value)
    {
        std::string text = DecodeText(value);
        field = FromStdString(text);
    }

    void ReadTranslations(std::vector<LanguageEntry>& entries, const std::string* const* slotKeys);
    void ReadHeader(QuestionnaireDescription& d);
    void ReadQuestion(QuestionRecord& q);
    void ReadFilter(FilterRecord& f);
    void ReadCondition(FilterCondition& c);
    void ReadGroup(grouperec& g);
    void ReadPart(titrerec& t);
    void ReadPlan(PlanRecord& p);
    void ReadSubPlans(PlanRecord& p);
    void ReadAnalysis(AnalysisRecord& a);
    void ReadCrossTable(CrossTableRecord& c);
    void ReadJump(QuestionnaireDescription& d);
    void ReadOptions(QuestionnaireDescription& d);
    template <class Record, class ReadOne>
    void ReadList(const std::string& itemName, std::vector<Record>& list, std::size_t limit, ReadOne readOne);

    const QueKeys& keys;
    std::vector<Line> lines;
    // Index of the first line not yet consumed. It is the only position kept, shared by all nested
    // readers, and it only moves forwards once the version line has been dealt with.
    std::size_t next = 0;
    // Number of languages the header declared. It stays 0 until a header with translations has
    // been read.
    int languageCount = 0;
};

// Reads the translations of one record. slotKeys must point to six entries: the position of a key
// is the index in texts where its value goes, and a null entry marks an index that is not read.
void QueReader::ReadTranslations(std::vector<LanguageEntry>& entries, const std::string* const* slotKeys)
{
    // The list gets one empty entry for each header language, however many the section holds.
    // Entries are matched to languages by position alone: with three languages and two
    // "Traduction" sections, the third entry stays empty. Before a header the count is 0 and all
    // the sections are skipped.
    entries.assign(static_cast<std::size_t>(languageCount), LanguageEntry());
    std::size_t filled = 0;
    ReadSection([](std::string_view, std::string_view) {},
                [&](std::string_view name) {
                    // The bound is tested before an entry is taken, so surplus translations return
                    // false and are skipped together with their contents.
                    if (!SameKey(name, keys.Traduction) || filled >= entries.size())
                        return false;
                    LanguageEntry& entry = entries[filled++];
                    ReadProperties([&](std::string_view key, std::string_view value) {
                        for (int slot = 0; slot < 6; slot++)
                            if (slotKeys[slot] && SameKey(key, *slotKeys[slot]))
                                SetText(entry.texts[slot], value);
                    });
                    return true;
                });
}

// Fills the general fields and fixes the number of languages. Fields whose line is missing keep
// what the description held before the call.
void QueReader::ReadHeader(QuestionnaireDescription& d)
{
    ReadSection(
        [&](std::string_view key, std::string_view value) {
            if (SameKey(key, keys.IdSuivant))
                ParseInt(value, d.IdSuivant);
            else if (SameKey(key, keys.Style))
                SetText(d.Style, value);
            else if (SameKey(key, keys.Complement))
                SetText(d.Complement, value);
            else if (SameKey(key, keys.Historique))
                SetText(d.Historique, value);
            else if (SameKey(key, keys.Langue))
                SetText(d.Langue, value);
            else if (SameKey(key, keys.Titre))
                SetText(d.Titre, value);
            else if (SameKey(key, keys.Pwd))
                SetText(d.Pwd, value);
            else if (SameKey(key, keys.Commentaire))
                SetText(d.Commentaire, value);
            else if (SameKey(key, keys.Periode))
                SetText(d.Periode, value);
            else if (SameKey(key, keys.Organisme))
                SetText(d.Organisme, value);
            else if (SameKey(key, keys.Panneau))
                ParseInt(value, d.Panneau);
            else if (SameKey(key, keys.StadePanneau))
                ParseInt(value, d.StadePanneau);
            else if (SameKey(key, keys.TypeEnquete))
                ParseInt(value, d.TypeEnquete);
        },
        [&](std::string_view name) {
            if (!SameKey(name, keys.Traductions))
                return false;
            // A repeated section replaces the earlier languages instead of adding to them. Here
            // the list grows with the file, up to MaxLanguages, whereas ReadTranslations works
            // with a fixed size.
            d.Traductions.clear();
            ReadSection([](std::string_view, std::string_view) {},
                        [&](std::string_view sub) {
                            if (!SameKey(sub, keys.Traduction) ||
                                d.Traductions.size() >= static_cast<std::size_t>(MaxLanguages))
                                return false;
                            // The reference stays valid because nothing is added to the list until
                            // this entry has been read to its end.
                            LanguageEntry& entry = d.Traductions.emplace_back();
                            // The order sets the index in texts: the language name goes to 0, the
                            // title to 1. Records read by ReadTranslations leave index 0 alone, so
                            // the name is kept only in these header entries.
                            const std::string* slots[5] = {&keys.Langue, &keys.Titre, &keys.Commentaire,
                                                           &keys.Organisme, &keys.Periode};
                            ReadProperties([&](std::string_view key, std::string_view value) {
                                for (int slot = 0; slot < 5; slot++)
                                    if (SameKey(key, *slots[slot]))
                                        SetText(entry.texts[slot], value);
                            });
                            return true;
                        });
            // Set only after the whole section has been read, and from the stored entries, so that
            // dropped languages do not count in later records either.
            languageCount = static_cast<int>(d.Traductions.size());
            return true;
        });
}

// Reads one question with its optional filter and translations. The order of the lines does not
// matter, except that a repeated key overwrites the earlier value. Array values are bounded by
// ParseList, and the two counts limited here by Clamp.
void QueReader::ReadQuestion(QuestionRecord& q)
{
    auto realParse = [](std::string_view item, double& field) { ParseReal(item, field); };
    auto intParse = [](std::string_view item, int& field) { ParseInt(item, field); };
    ReadSection(
        [&](std::string_view key, std::string_view value) {
            if (SameKey(key, keys.Libelle))
                SetText(q.Libelle, value);
            else if (SameKey(key, keys.LibelleCourt))
                SetText(q.LibelleCourt, value);
            else if (SameKey(key, keys.Alerte))
                SetText(q.Alerte, value);
            else if (SameKey(key, keys.Variable))
                SetText(q.Variable, value);
            else if (SameKey(key, keys.Type))
                ParseInt(value, q.Type);
            else if (SameKey(key, keys.Id))
                ParseInt(value, q.Id);
            else if (SameKey(key, keys.NbModalites))
            {
                // Clamped only when a number was read, so an unreadable line leaves the earlier
                // count alone. Clamping bounds the count itself; it is not compared with how many
                // categories the text of Modalites lists.
                if (ParseInt(value, q.NbModalites))
                    q.NbModalites = Clamp(q.NbModalites, MaxModalityCount);
            }
            else if (SameKey(key, keys.Modalites))
                SetText(q.Modalites, value);
            else if (SameKey(key, keys.MinReponses))
                ParseInt(value, q.MinReponses);
            else if (SameKey(key, keys.MaxReponses))
            {
                if (ParseInt(value, q.MaxReponses))
                    q.MaxReponses = Clamp(q.MaxReponses, MaxAnswerPositions);
            }
            else if (SameKey(key, keys.Ponderations))
                ParseList(value, q.Ponderations.data(), ModalityArraySize, realParse);
            else if (SameKey(key, keys.AttributsModalites))
                ParseList(value, q.AttributsModalites.data(), ModalityArraySize, intParse);
            else if (SameKey(key, keys.NbDecimales))
                ParseInt(value, q.NbDecimales);
            else if (SameKey(key, keys.TypeNombre))
                ParseInt(value, q.TypeNombre);
            else if (SameKey(key, keys.MinNombre))
            {
                // The limits of a number and of a date share one key in the file, so the value
                // goes to both fields. Without a readable number neither changes, and the two stay
                // in step.
                if (ParseReal(value, q.MinNombre))
                    q.MinDate = q.MinNombre;
            }
            else if (SameKey(key, keys.MaxNombre))
            {
                if (ParseReal(value, q.MaxNombre))
                    q.MaxDate = q.MaxNombre;
            }
            else if (SameKey(key, keys.FichierCodes))
                SetText(q.FichierCodes, value);
            else if (SameKey(key, keys.NbLignes))
                ParseInt(value, q.NbLignes);
            else if (SameKey(key, keys.NbCarLigne))
                ParseInt(value, q.NbCarLigne);
            else if (SameKey(key, keys.ImageAssociee))
                ParseInt(value, q.ImageAssociee);
            else if (SameKey(key, keys.NbCarCode))
                ParseInt(value, q.NbCarCode);
            else if (SameKey(key, keys.Format))
                SetText(q.Format, value);
            else if (SameKey(key, keys.Theme))
                SetText(q.Theme, value);
            else if (SameKey(key, keys.SousTheme))
                SetText(q.SousTheme, value);
            else if (SameKey(key, keys.Consigne))
                SetText(q.Consigne, value);
            else if (SameKey(key, keys.Calculee))
                ParseInt(value, q.Calculee);
            else if (SameKey(key, keys.Plan))
                ParseInt(value, q.Plan);
            else if (SameKey(key, keys.Cachee))
                ParseInt(value, q.Cachee);
            else if (SameKey(key, keys.Attributs))
                ParseInt(value, q.Attributs);
            else if (SameKey(key, keys.Classes))
                ParseList(value, q.Classes.data(), ModalityArraySize, realParse);
            else if (SameKey(key, keys.OptionsBasic))
                ParseInt(value, q.OptionsBasic);
            else if (SameKey(key, keys.Complement))
                SetText(q.Complement, value);
            else if (SameKey(key, keys.Style))
                SetText(q.Style, value);
            else if (SameKey(key, keys.Regroupements))
                SetText(q.Regroupements, value);
            else if (SameKey(key, keys.Basic))
                SetText(q.Basic, value);
            else if (SameKey(key, keys.RestrictionMod))
                SetText(q.RestrictionMod, value);
            else if (SameKey(key, keys.VariableAutomatique))
                SetText(q.VariableAutomatique, value);
        },
        [&](std::string_view name) {
            if (SameKey(name, keys.Restriction))
            {
                // Starts from a new, empty filter, so a second such section replaces the first
                // instead of adding conditions to it. The filter exists from here on even if the
                // section turns out empty, which differs from having no restriction.
                q.Restriction.emplace();
                ReadFilter(*q.Restriction);
                return true;
            }
            if (SameKey(name, keys.Traductions))
            {
                // Index 0 holds the language name in the header entries and is therefore not read
                // for a question.
                const std::string* slots[6] = {nullptr, &keys.Libelle, &keys.Modalites, &keys.Consigne,
                                               &keys.LibelleCourt, &keys.Alerte};
                ReadTranslations(q.Traductions, slots);
                return true;
            }
            return false;
        });
    // Derived, not read from the file. It has to wait for the end of the section, since the
    // weights may stand on any line of it.
    q.weightsPresent = HasCategoryWeights(q) ? 1 : 0;
}

void QueReader::ReadCondition(FilterCondition& c)
{
    // Each field starts at the value for which the writer leaves its line out,
    // so that a condition on no question (-1) does not come back as one on the
    // first question.
    c = FilterCondition();
    c.Operateur = -2;
    c.Variable = -1;
    c.Compris = -1;
    c.Numerique = -1;
    c.Rang = UnsetRank;
    c.BorneInf = UnsetNumber;
    c.BorneSup = UnsetNumber;
    // A line that is present but does not parse also keeps the starting value set above, just like
    // a missing line. Modalites is the exception to the unset markers: its elements start as
    // FilterCondition() leaves them.
    ReadProperties([&](std::string_view key, std::string_view value) {
        if (SameKey(key, keys.Operateur))
            ParseInt(value, c.Operateur);
        else if (SameKey(key, keys.Variable))
            ParseInt(value, c.Variable);
        else if (SameKey(key, keys.Compris))
            ParseInt(value, c.Compris);
        else if (SameKey(key, keys.Modalites))
            ParseList(value, c.Modalites.data(), FilterModalityFlags,
                      [](std::string_view item, int& field) { ParseInt(item, field); });
        else if (SameKey(key, keys.Rang))
            ParseInt(value, c.Rang);
        else if (SameKey(key, keys.Numerique))
            ParseInt(value, c.Numerique);
        else if (SameKey(key, keys.BorneInf))
            ParseReal(value, c.BorneInf);
        else if (SameKey(key, keys.BorneSup))
            ParseReal(value, c.BorneSup);
        else if (SameKey(key, keys.Parmi))
            SetText(c.Parmi, value);
    });
}

// Shared by samples, by the restrictions of questions and parts, and by the conditions of jumps,
// so a change here affects all of them. Conditions are appended in file order to whatever the
// record already holds.
void QueReader::ReadFilter(FilterRecord& f)
{
    ReadSection(
        [&](std::string_view key, std::string_view value) {
            if (SameKey(key, keys.Nom))
                SetText(f.Nom, value);
            else if (SameKey(key, keys.Active))
                ParseInt(value, f.Active);
            else if (SameKey(key, keys.Basic))
                SetText(f.Basic, value);
        },
        [&](std::string_view name) {
            // Conditions beyond the limit are not an error: returning false has them skipped, and
            // the rest of the filter is still read.
            if (!SameKey(name, keys.Filtre) || f.conditions.size() >= static_cast<std::size_t>(MaxFilterConditions))
                return false;
            ReadCondition(f.conditions.emplace_back());
            return true;
        });
}

void QueReader::ReadGroup(grouperec& g)
{
    // Position of the next column name. The key repeats once per column and carries no number, so
    // the order of the lines alone decides which column a name belongs to.
    int namesRead = 0;
    ReadSection(
        [&](std::string_view key, std::string_view value) {
            if (SameKey(key, keys.Type))
                ParseInt(value, g.Type);
            else if (SameKey(key, keys.Id))
                ParseInt(value, g.Id);
            else if (SameKey(key, keys.Nom))
                SetText(g.Nom, value);
            else if (SameKey(key, keys.LibelleCourt))
                SetText(g.LibelleCourt, value);
            else if (SameKey(key, keys.Libelle))
                SetText(g.Libelle, value);
            else if (SameKey(key, keys.NbCriteres))
            {
                // The count and the list of members stand on separate lines and are bounded
                // separately. ParseList stores at most MaxGroupMembers items whatever the count
                // says, so either line may come first.
                if (ParseInt(value, g.NbCriteres))
                    g.NbCriteres = Clamp(g.NbCriteres, MaxGroupMembers);
            }
            else if (SameKey(key, keys.Criteres))
                ParseList(value, g.Criteres.data(), MaxGroupMembers,
                          [](std::string_view item, int& field) { ParseInt(item, field); });
            else if (SameKey(key, keys.NbColonnes))
            {
                if (ParseInt(value, g.NbColonnes))
                    g.NbColonnes = Clamp(g.NbColonnes, MaxGroupColumns);
            }
            else if (SameKey(key, keys.NomColonne))
            {
                // Names beyond the capacity are dropped without touching the array or the count.
                if (namesRead < MaxGroupColumns)
                {
                    SetText(g.NomColonne[namesRead++], value);
                    g.NbColonnes = Clamp(g.NbColonnes + 1, MaxGroupColumns);
                }
            }
            else if (SameKey(key, keys.Plan))
                ParseInt(value, g.Plan);
            else if (SameKey(key, keys.Style))
                SetText(g.Style, value);
        },
        [&](std::string_view name) {
            if (!SameKey(name, keys.Traductions))
                return false;
            // The translated column names of a group share a single text at index 2, unlike the
            // untranslated ones, which have an element each.
            const std::string* slots[6] = {nullptr, &keys.Libelle, &keys.NomColonne, &keys.LibelleCourt, nullptr,
                                           nullptr};
            ReadTranslations(g.Traductions, slots);
            return true;
        });
}

// Reads one part of the questionnaire. Premiere and Derniere are stored as read, without a check
// against the questions, which need not have been read by then.
void QueReader::ReadPart(titrerec& t)
{
    ReadSection(
        [&](std::string_view key, std::string_view value) {
            if (SameKey(key, keys.Type))
                ParseInt(value, t.Type);
            else if (SameKey(key, keys.Id))
                ParseInt(value, t.Id);
            else if (SameKey(key, keys.Style))
                SetText(t.Style, value);
            else if (SameKey(key, keys.Images))
                SetText(t.Images, value);
            else if (SameKey(key, keys.Nom))
                SetText(t.Nom, value);
            else if (SameKey(key, keys.Libelle))
                SetText(t.Libelle, value);
            else if (SameKey(key, keys.LibelleCourt))
                SetText(t.LibelleCourt, value);
            else if (SameKey(key, keys.Consigne))
                SetText(t.Consigne, value);
            else if (SameKey(key, keys.Premiere))
                ParseInt(value, t.Premiere);
            else if (SameKey(key, keys.Derniere))
                ParseInt(value, t.Derniere);
            else if (SameKey(key, keys.Niveau))
                ParseInt(value, t.Niveau);
            else if (SameKey(key, keys.SautPage))
                ParseInt(value, t.SautPage);
        },
        [&](std::string_view name) {
            if (SameKey(name, keys.Traductions))
            {
                // The order differs from that of questions: the instruction is at index 2 here and
                // at index 3 there. Code that uses texts has to know which kind of record it
                // holds.
                const std::string* slots[6] = {nullptr, &keys.Libelle, &keys.Consigne, &keys.LibelleCourt, nullptr,
                                               nullptr};
                ReadTranslations(t.Traductions, slots);
                return true;
            }
            if (SameKey(name, keys.Restriction))
            {
                t.Restriction.emplace();
                ReadFilter(*t.Restriction);
                return true;
            }
            return false;
        });
}

// Fills the sub-plans in file order. They live in an array of fixed size, so those the file leaves
// out keep the values they had when the plan record was created.
void QueReader::ReadSubPlans(PlanRecord& p)
{
    int index = 0;
    ReadSection([](std::string_view, std::string_view) {},
                [&](std::string_view name) {
                    // Sections of another name do not use up a place, because the index moves only
                    // when a sub-plan is accepted.
                    if (!SameKey(name, keys.SousPlan) || index >= SubPlanCount)
                        return false;
                    SubPlanRecord& s = p.subPlans[index++];
                    // Counts the lines with this key within one sub-plan, so it has to start again
                    // for each. "Choix2=4" then "Choix2=7" gives Choix2 4 and fourth 7; the first
                    // line alone gives 4 to both. A first line that does not parse still counts,
                    // so the next one goes to fourth.
                    int choix2Seen = 0;
                    ReadProperties([&](std::string_view key, std::string_view value) {
                        if (SameKey(key, keys.Dedans))
                            ParseInt(value, s.Dedans);
                        else if (SameKey(key, keys.Choix1))
                            ParseInt(value, s.Choix1);
                        else if (SameKey(key, keys.Choix2))
                        {
                            // Both the third and the fourth integer are stored under this
                            // key, in that order; a file with one only gives it to both.
                            if (choix2Seen++ == 0)
                            {
                                if (ParseInt(value, s.Choix2))
                                    s.fourth = s.Choix2;
                            }
                            else
                                (void)ParseInt(value, s.fourth);
                        }
                        else if (SameKey(key, keys.Choix3))
                            ParseInt(value, s.Choix3);
                        else if (SameKey(key, keys.Choix4))
                            ParseInt(value, s.Choix4);
                    });
                    return true;
                });
}

// Reads the plan's own values; its sub-plans stand one level deeper, in a section of their own.
// Strate is a number here, although the same word names a section elsewhere.
void QueReader::ReadPlan(PlanRecord& p)
{
    ReadSection(
        [&](std::string_view key, std::string_view value) {
            if (SameKey(key, keys.Observations))
                ParseInt(value, p.Observations);
            else if (SameKey(key, keys.NomPlan))
                SetText(p.NomPlan, value);
            else if (SameKey(key, keys.Strate))
                ParseInt(value, p.Strate);
            else if (SameKey(key, keys.NumPlan))
                ParseInt(value, p.NumPlan);
            else if (SameKey(key, keys.Variable))
                ParseInt(value, p.Variable);
            else if (SameKey(key, keys.Verbose))
                ParseInt(value, p.Verbose);
        },
        [&](std::string_view name) {
            if (!SameKey(name, keys.SousPlans))
                return false;
            ReadSubPlans(p);
            return true;
        });
}

// Reads one analysis with its two lists of variables. Each list has its own count line, and a
// missing line leaves the value from the new record.
void QueReader::ReadAnalysis(AnalysisRecord& a)
{
    auto intParse = [](std::string_view item, int& field) { ParseInt(item, field); };
    ReadProperties([&](std::string_view key, std::string_view value) {
        if (SameKey(key, keys.Type))
            ParseInt(value, a.Type);
        else if (SameKey(key, keys.NbVariables1))
        {
            // The count is limited to the array size but not to the number of items listed: a
            // count of 3 with "5 8" keeps the third element as the record began.
            if (ParseInt(value, a.NbVariables1))
                a.NbVariables1 = Clamp(a.NbVariables1, MaxAnalysisVariables);
        }
        else if (SameKey(key, keys.Variables1))
            ParseList(value, a.Variables1.data(), MaxAnalysisVariables, intParse);
        else if (SameKey(key, keys.NbVariables2))
        {
            if (ParseInt(value, a.NbVariables2))
                a.NbVariables2 = Clamp(a.NbVariables2, MaxAnalysisVariables);
        }
        else if (SameKey(key, keys.Variables2))
            ParseList(value, a.Variables2.data(), MaxAnalysisVariables, intParse);
        else if (SameKey(key, keys.Attributs))
            ParseList(value, a.Attributs.data(), AnalysisAttributeCount, intParse);
        else if (SameKey(key, keys.NonReponses))
            ParseInt(value, a.NonReponses);
        else if (SameKey(key, keys.Plan))
            ParseInt(value, a.Plan);
    });
}

void QueReader::ReadCrossTable(CrossTableRecord& c)
{
    ReadProperties([&](std::string_view key, std::string_view value) {
        if (SameKey(key, keys.Variable1))
            ParseInt(value, c.Variable1);
        else if (SameKey(key, keys.Variable2))
            ParseInt(value, c.Variable2);
        else if (SameKey(key, keys.Plan))
            ParseInt(value, c.Plan);
    });
}

// Reads one jump into a local record first, so that an incomplete one leaves no trace in the
// description.
void QueReader::ReadJump(QuestionnaireDescription& d)
{
    JumpRecord jump;
    // As for conditions: a source or target left out was -1 (none), not question 0.
    jump.Depart = -1;
    jump.Arrivee = -1;
    jump.Type = -1;
    bool hasCondition = false;
    ReadSection(
        [&](std::string_view key, std::string_view value) {
            if (SameKey(key, keys.Depart))
                ParseInt(value, jump.Depart);
            else if (SameKey(key, keys.Arrivee))
                ParseInt(value, jump.Arrivee);
            else if (SameKey(key, keys.Type))
                ParseInt(value, jump.Type);
        },
        [&](std::string_view name) {
            // The condition is a filter stored under the section name that samples use. Only the
            // first one is read; accepting a second would append its conditions to the same
            // filter.
            if (!SameKey(name, keys.Strate) || hasCondition)
                return false;
            ReadFilter(jump.condition);
            hasCondition = true;
            return true;
        });
    // A jump without a condition section is dropped here. An empty section is enough to keep it,
    // since the flag records that the section was there, not that it held conditions.
    if (hasCondition)
        d.jumps.push_back(std::move(jump));
}

// Reads the three switches of the questionnaire, which belong to the description itself and not to
// a list. A switch without a readable number keeps its earlier value.
void QueReader::ReadOptions(QuestionnaireDescription& d)
{
    ReadProperties([&](std::string_view key, std::string_view value) {
        if (SameKey(key, keys.GroupesActifs))
            ParseInt(value, d.GroupesActifs);
        else if (SameKey(key, keys.RenvoisActifs))
            ParseInt(value, d.RenvoisActifs);
        else if (SameKey(key, keys.ControlesActifs))
            ParseInt(value, d.ControlesActifs);
    });
}

// Common reader for the lists whose items are sections of a single name. Properties directly
// inside the list are ignored, since only the items carry data.
template <class Record, class ReadOne>
void QueReader::ReadList(const std::string& itemName, std::vector<Record>& list, std::size_t limit, ReadOne readOne)
{
    ReadSection([](std::string_view, std::string_view) {},
                [&](std::string_view name) {
                    // The limit applies to the whole list, including entries it held before this
                    // section. A second section of the same name therefore continues the list and
                    // shares the limit with the first.
                    if (!SameKey(name, itemName) || list.size() >= limit)
                        return false;
                    // The record is added before it is read, so an item with no lines inside still
                    // counts. This keeps the positions of the items after it, which would shift if
                    // empty ones were left out.
                    readOne(list.emplace_back());
                    return true;
                });
}

// Checks the version, then hands each top-level section to its reader. Apart from the
// translations, which need the header first, sections may come in a different order. Lists are
// appended to, so the caller should pass an empty description to get the contents of the file
// alone.
int QueReader::Read(QuestionnaireDescription& d, int stopAfter)
{
    // Stays 0 when there are no lines, when the first one is not the version or when its number
    // cannot be read. All three cases then count as the older form.
    int version = 0;
    if (!AtEnd() && lines[0].kind == LineKind::Property && SameKey(lines[0].key, keys.Version))
        ParseInt(lines[0].value, version);
    // The accepted range is 3000 to 5999: 6000 is refused as too new and 2999 is reported as
    // older. The description is not touched before both tests have passed, so the caller can hand
    // it unchanged to another reader.
    if (version >= 6000)
        return QueReadTooNew;
    if (version < 3000)
        return QueReadOlderForm;
    d.Version = version;
    // The version line is used up; the sections begin with the line after it.
    next = 1;
    const std::size_t unlimited = static_cast<std::size_t>(-1);
    while (!AtEnd())
    {
        const Line& line = lines[next++];
        // Sections consume their own end lines, so an end seen at this level belongs to none of
        // them. It finishes the reading, and what follows is ignored.
        if (line.kind == LineKind::End)
            break;
        if (line.kind == LineKind::Property)
            continue;
        std::string_view name = line.key;
        if (SameKey(name, keys.Entete))
        {
            ReadHeader(d);
            // Stopping depends on having met the section: if the file has no header, reading goes
            // on to the end. Sections that stand before the header have already been read by then.
            if (stopAfter == QueStopAfterHeader)
                break;
        }
        else if (SameKey(name, keys.Questions))
        {
            ReadSection([](std::string_view, std::string_view) {},
                        [&](std::string_view sub) {
                            if (!SameKey(sub, keys.Question))
                                return false;
                            // The description creates and owns the record, which is filled in
                            // place. It is added even when its section holds nothing, so later
                            // questions keep their positions.
                            ReadQuestion(*d.AddOwnedQuestion());
                            return true;
                        });
            if (stopAfter == QueStopAfterQuestions)
                break;
        }
        else if (SameKey(name, keys.Groupes))
            ReadList(keys.Groupe, d.groups, unlimited, [&](grouperec& g) { ReadGroup(g); });
        else if (SameKey(name, keys.Titres))
            ReadList(keys.Titre, d.parts, unlimited, [&](titrerec& t) { ReadPart(t); });
        else if (SameKey(name, keys.Strates))
            ReadList(keys.Strate, d.samples, MaxSamples, [&](FilterRecord& f) { ReadFilter(f); });
        else if (SameKey(name, keys.Plans))
            ReadList(keys.Plan, d.plans, MaxPlans, [&](PlanRecord& p) { ReadPlan(p); });
        else if (SameKey(name, keys.Analyses))
            ReadList(keys.Analyse, d.analyses, unlimited, [&](AnalysisRecord& a) { ReadAnalysis(a); });
        else if (SameKey(name, keys.TrisCroises))
            ReadList(keys.TriCroise, d.crossTables, unlimited, [&](CrossTableRecord& c) { ReadCrossTable(c); });
        else if (SameKey(name, keys.Options))
            ReadOptions(d);
        else if (SameKey(name, keys.Renvois))
            ReadSection([](std::string_view, std::string_view) {},
                        [&](std::string_view sub) {
                            // Jumps without a condition are not stored and so do not count towards
                            // the limit, which looks at the jumps kept so far.
                            if (!SameKey(sub, keys.Renvoi) || d.jumps.size() >= static_cast<std::size_t>(MaxJumps))
                                return false;
                            ReadJump(d);
                            return true;
                        });
        else
            SkipSection();
    }
    // Also the result when sections are missing, cut short or unknown: past the version check,
    // content no longer changes the return value.
    return QueReadDone;
}

} // namespace

int ReadQuestionnaireDescriptionBytes(const char* bytes, std::size_t size, QuestionnaireDescription& description,
                                      int stopAfter)
{
    // The reader holds views into bytes, so the image has to stay unchanged until this call
    // returns; the reader ends with it.
    QueReader reader(bytes, size);
    return reader.Read(description, stopAfter);
}
