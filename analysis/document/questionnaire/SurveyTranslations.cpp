/*
 * Keeps a survey's translations in parallel tables and swaps one language with the current texts.
 * Entry k stands for the same language in the header and in the questions, parts and groups; the
 * code is kept in the header's entry, and the header's table decides how many languages there are.
 * Adding and removing languages bring the other tables to that count before
 * FillMissingTranslations gives absent texts the current ones, and SwitchQuestionnaireLanguage
 * exchanges entry k field by field. Category lists are ';'-separated strings, edited label by
 * label to replace "mod-" placeholders.
 */
#include "analysis/document/questionnaire/SurveyTranslations.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/texts/Languages.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace quorin
{

namespace
{

constexpr std::size_t CategoryTextLimit = 10000;

// Slots of a header entry.
enum HeaderSlot : int
{
    HeaderCode = 0,
    HeaderTitle = 1,
    HeaderComment = 2,
    HeaderOrganisation = 3,
    HeaderPeriod = 4,
};
// Slots of a part's and a group's entries.
constexpr int PartLabel = 1, PartInstruction = 2, PartShortLabel = 3;
// Slot 2 is not used for a group, and the short label keeps the number it has in a part.
constexpr int GroupLabel = 1, GroupShortLabel = 3;

std::vector<std::string> SplitCodes(const std::string& codes)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    // The test lets at equal the size, for an empty piece after a last ';', and empty pieces are
    // dropped: "EN;;DE;" gives EN and DE.
    while (at <= codes.size())
    {
        std::size_t end = codes.find(';', at);
        if (end == std::string::npos)
            end = codes.size();
        std::string code = codes.substr(at, end - at);
        if (!code.empty())
            out.push_back(code);
        at = end + 1;
    }
    return out;
}

bool SameCode(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    // tolower needs unsigned values; a negative char would be undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

template <int N> void FillFrom(OwnedText& slot, const FixedText<N>& current)
{
    // A slot that already holds a text is left alone, so repeated fills do not overwrite a
    // translation.
    if (!slot)
        slot = current.ToString();
}

// Exchanges a field with an entry's text (the field cut to its capacity).
template <int N> void Exchange(FixedText<N>& field, OwnedText& slot, bool whenFieldEmpty)
{
    // Without a translation the field stays as it is. Question texts pass false, so an empty one
    // is not given a text by a switch.
    if (!slot || (!whenFieldEmpty && field.IsEmpty()))
        return;
    String saved = field.ToString();
    field.Set(*slot);
    slot = saved;
}

template <class Holder> void ForEachTable(SurveyDocument& doc, Holder&& holder)
{
    holder(doc.questionnaire.Traductions);
    for (auto& q : doc.questions)
        holder(q->Traductions);
    for (titrerec& part : doc.questionnaire.parts)
        holder(part.Traductions);
    for (grouperec& group : doc.questionnaire.groups)
        holder(group.Traductions);
}

// Replaces every label of a category list that is exactly `label` (its one
// space on either side kept): "mod-EN-1" stands for the first label only, not
// for the head of "mod-EN-10".
bool ReplaceWholeLabels(std::string& list, const std::string& label, const std::string& replacement)
{
    bool changed = false;
    std::size_t at = 0;
    while (at <= list.size())
    {
        std::size_t end = list.find(';', at);
        if (end == std::string::npos)
            end = list.size();
        std::size_t first = at < end && list[at] == ' ' ? at + 1 : at;
        std::size_t last = end > first && list[end - 1] == ' ' ? end - 1 : end;
        if (list.compare(first, last - first, label) == 0)
        {
            list.replace(first, last - first, replacement);
            // end follows the ';' as the list shrinks or grows: in " mod-EN-1 ;No" it is 10, and
            // after "Oui" takes the place of 8 characters it is 5. The unsigned difference may
            // wrap, but the sum comes out right.
            end += replacement.size() - (last - first);
            changed = true;
        }
        at = end + 1;
    }
    return changed;
}

} // namespace

std::string GetCategoryListItem(const std::string& list, int n)
{
    if (list.empty())
        return "";
    std::vector<std::string> labels;
    std::size_t at = 0;
    for (;;)
    {
        std::size_t end = list.find(';', at);
        labels.push_back(list.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    if (n < 1 || n > static_cast<int>(labels.size()))
        return "???";
    std::string label = labels[static_cast<std::size_t>(n - 1)];
    if (!label.empty() && label.front() == ' ')
        label.erase(0, 1);
    if (!label.empty() && label.back() == ' ')
        label.pop_back();
    if (label.empty() && n == static_cast<int>(labels.size()))
        return "???";
    return label;
}

int FixCategoryPlaceholders(QuestionRecord& q, int k)
{
    if (k < 0 || k >= static_cast<int>(q.Traductions.size()))
        return 0;
    OwnedText& slot = q.Traductions[static_cast<std::size_t>(k)].texts[SlotModalities];
    if (!slot)
        return 0;
    std::string translated = slot->GetText();
    std::string own = q.Modalites.Get();
    bool changed = false;
    // Labels are matched by position: with own labels "Oui;Non", the translation "mod-EN-1;No"
    // becomes "Oui;No". A replacement comes from a split at ';' and so holds none, which keeps the
    // later positions valid.
    for (int i = 1; i <= q.NbModalites; i++)
    {
        std::string label = GetCategoryListItem(translated, i);
        if (label.rfind("mod-", 0) != 0)
            continue;
        std::string replacement = GetCategoryListItem(own, i);
        if (replacement == label)
            continue;
        changed |= ReplaceWholeLabels(translated, label, replacement);
    }
    if (!changed)
        return 0;
    slot = String(translated.substr(0, CategoryTextLimit).c_str());
    return 1;
}

int FillMissingTranslations(SurveyDocument& doc)
{
    doc.modified = true;
    QuestionnaireDescription& h = doc.questionnaire;
    int replaced = 0;
    for (LanguageEntry& entry : h.Traductions)
    {
        FillFrom(entry.texts[HeaderTitle], h.Titre);
        FillFrom(entry.texts[HeaderComment], h.Commentaire);
        FillFrom(entry.texts[HeaderOrganisation], h.Organisme);
        FillFrom(entry.texts[HeaderPeriod], h.Periode);
    }
    for (auto& q : doc.questions)
        for (std::size_t k = 0; k < q->Traductions.size(); k++)
        {
            LanguageEntry& entry = q->Traductions[k];
            FillFrom(entry.texts[SlotLabel], q->Libelle);
            FillFrom(entry.texts[SlotModalities], q->Modalites);
            // This must follow the fill just above, which may have created the list it works on;
            // it applies to the types with categories.
            if (q->Type == 1 || q->Type == 2 || q->Type == 3 || q->Type == 5)
                replaced |= FixCategoryPlaceholders(*q, static_cast<int>(k));
            FillFrom(entry.texts[SlotInstruction], q->Consigne);
            FillFrom(entry.texts[SlotShortLabel], q->LibelleCourt);
            FillFrom(entry.texts[SlotAlert], q->Alerte);
        }
    for (titrerec& part : h.parts)
        for (LanguageEntry& entry : part.Traductions)
        {
            FillFrom(entry.texts[PartLabel], part.Libelle);
            FillFrom(entry.texts[PartInstruction], part.Consigne);
            FillFrom(entry.texts[PartShortLabel], part.LibelleCourt);
        }
    for (grouperec& group : h.groups)
        for (LanguageEntry& entry : group.Traductions)
        {
            FillFrom(entry.texts[GroupLabel], group.Libelle);
            FillFrom(entry.texts[GroupShortLabel], group.LibelleCourt);
        }
    return replaced;
}

void AddSurveyLanguages(SurveyDocument& doc, const std::string& codes)
{
    for (const std::string& code : SplitCodes(codes))
    {
        // The count is taken before any table grows. Resizing to it first evens out tables that
        // are shorter or longer, so the new entry lands at the same index everywhere.
        std::size_t count = doc.questionnaire.Traductions.size();
        ForEachTable(doc, [&](std::vector<LanguageEntry>& table) { table.resize(count); table.emplace_back(); });
        doc.questionnaire.Traductions.back().texts[HeaderCode] = String(code.c_str());
    }
    (void)FillMissingTranslations(doc);
}

void RemoveSurveyLanguages(SurveyDocument& doc, const std::string& codes)
{
    std::vector<bool> dropped(doc.questionnaire.Traductions.size(), false);
    for (const std::string& code : SplitCodes(codes))
        for (std::size_t k = 0; k < dropped.size(); k++)
        {
            const OwnedText& own = doc.questionnaire.Traductions[k].texts[HeaderCode];
            // Nothing is removed yet, so k stays valid during matching. A code given twice, as in
            // "EN;EN", takes a second entry with that code if there is one.
            if (!dropped[k] && own && SameCode(own->GetText(), code))
            {
                dropped[k] = true;
                break;
            }
        }
    ForEachTable(doc, [&](std::vector<LanguageEntry>& table) {
        std::vector<LanguageEntry> kept;
        // The loop runs over dropped because the header's own table is rebuilt first and its size
        // may then change. Tables that were too short get blank entries, which the fill below
        // completes; entries beyond the header's count are not kept.
        for (std::size_t k = 0; k < dropped.size(); k++)
            if (!dropped[k])
                kept.push_back(k < table.size() ? std::move(table[k]) : LanguageEntry{});
        table = std::move(kept);
    });
    (void)FillMissingTranslations(doc);
}

void SwitchQuestionnaireLanguage(SurveyDocument& doc, int k)
{
    QuestionnaireDescription& h = doc.questionnaire;
    if (k < 0 || k >= static_cast<int>(h.Traductions.size()))
        return;
    std::size_t e = static_cast<std::size_t>(k);
    LanguageEntry& header = h.Traductions[e];
    // The code is exchanged like a text: from FR with entry EN, Langue becomes EN and the entry
    // becomes FR, so the number of entries does not change.
    Exchange(h.Langue, header.texts[HeaderCode], true);
    Exchange(h.Titre, header.texts[HeaderTitle], true);
    Exchange(h.Commentaire, header.texts[HeaderComment], true);
    Exchange(h.Organisme, header.texts[HeaderOrganisation], true);
    Exchange(h.Periode, header.texts[HeaderPeriod], true);
    for (auto& q : doc.questions)
    {
        if (e >= q->Traductions.size())
            continue;
        LanguageEntry& entry = q->Traductions[e];
        Exchange(q->Libelle, entry.texts[SlotLabel], false);
        Exchange(q->Modalites, entry.texts[SlotModalities], false);
        Exchange(q->Consigne, entry.texts[SlotInstruction], false);
        Exchange(q->LibelleCourt, entry.texts[SlotShortLabel], false);
        Exchange(q->Alerte, entry.texts[SlotAlert], false);
    }
    for (titrerec& part : h.parts)
        if (e < part.Traductions.size())
        {
            Exchange(part.Libelle, part.Traductions[e].texts[PartLabel], true);
            Exchange(part.Consigne, part.Traductions[e].texts[PartInstruction], true);
            Exchange(part.LibelleCourt, part.Traductions[e].texts[PartShortLabel], true);
        }
    for (grouperec& group : h.groups)
        if (e < group.Traductions.size())
        {
            Exchange(group.Libelle, group.Traductions[e].texts[GroupLabel], true);
            Exchange(group.LibelleCourt, group.Traductions[e].texts[GroupShortLabel], true);
        }
    // Called after the exchange, so that it receives the new language code.
    FollowQuestionnaireLanguage(h.Langue.Get());
    doc.modified = true;
}

} // namespace quorin
