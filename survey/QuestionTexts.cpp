// Texts of a question in the questionnaire languages, its categories, and the
// conversion between a question and its plain record.
#include "survey/Question.h"

#include "core/text/Variant.h"
#include "core/time/DateTime.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"

#include <algorithm>

namespace
{

// A null translation returns the text unchanged, so the callers below pass their optional argument
// straight through.
String Translated(const String& text, const Translation* tr)
{
    return tr ? tr->Translate(text) : text;
}

// The label split at ':' with each part trimmed.
Strings LabelParts(const String& label)
{
    Strings parts;
    parts.Split(label.GetText(), ':');
    parts.TrimAll();
    return parts;
}

} // namespace

// A token is dropped when an equal one follows it, so "a; b; a" gives b, a. The order matters for
// categories, since an answer code is the 1-based place in the resulting list.
Strings SplitDistinctTokens(const String& text)
{
    Strings all;
    all.Split(text.GetText(), ';');
    all.TrimAll();
    Strings tokens;
    for (int i = 0; i < all.GetCount(); i++)
    {
        const String& token = *all[i];
        if (token.IsEmpty())
            continue;
        bool later = false;
        for (int j = i + 1; j < all.GetCount() && !later; j++)
            later = EqualStrings(*all[j], token);
        if (!later)
            tokens.AddString(token);
    }
    return tokens;
}

// The separator splits back cleanly because SplitDistinctTokens trims its parts; a string that
// itself contains ';' comes back as several tokens.
String JoinStrings(const Strings& list)
{
    String text;
    for (int i = 0; i < list.GetCount(); i++)
    {
        if (i > 0)
            text += " ; ";
        text += *list[i];
    }
    return text;
}

// Lines without '=' are skipped. The text before the sign is compared as a number, and what
// follows it is returned untrimmed.
String GetNumberedLine(const String& text, int n)
{
    Strings lines;
    lines.SplitAny(text.GetText(), String("\r\n"));
    for (int i = 0; i < lines.GetCount(); i++)
    {
        int equal = lines[i]->FindChar('=');
        if (equal < 0)
            continue;
        if (Variant(lines[i]->Left(equal)).ToInt() == n)
            return lines[i]->MidToEnd(equal + 1);
    }
    return String();
}

// Each kind of separator becomes ';' and the empty tokens left between two of them vanish in the
// split. The split keeps the last of exactly equal tokens; the loop then keeps the first of those
// IndexOf still matches when called with false.
String NormalizeModalitiesText(const String& text)
{
    String work = text;
    work.Replace("\r\n", ";", true);
    work.ReplaceChar('\r', ';');
    work.ReplaceChar('\n', ';');
    work.ReplaceChar('\t', ';');
    Strings tokens = SplitDistinctTokens(work);
    Strings distinct;
    for (int i = 0; i < tokens.GetCount(); i++)
        if (distinct.IndexOf(*tokens[i], false) < 0)
            distinct.AddString(*tokens[i]);
    return JoinStrings(distinct);
}

// Null means that the question has no language entries, no owner, or an index outside its entries;
// the getters then fall back to the plain record.
const LanguageEntry* Question::GetCurrentEntry() const
{
    if (record.Traductions.empty() || !owner)
        return nullptr;
    int index = owner->GetLanguageIndex();
    if (index < 0 || index >= static_cast<int>(record.Traductions.size()))
        return nullptr;
    return &record.Traductions[static_cast<size_t>(index)];
}

LanguageEntry* Question::GetCurrentEntry()
{
    return const_cast<LanguageEntry*>(static_cast<const Question*>(this)->GetCurrentEntry());
}

// An entry text that is set wins even when it is empty; an unset slot falls back to the record's
// label.
String Question::GetLabel(const Translation* tr) const
{
    const LanguageEntry* entry = GetCurrentEntry();
    if (entry && entry->texts[SlotLabel])
        return Translated(*entry->texts[SlotLabel], tr);
    return Translated(record.Libelle.ToString(), tr);
}

String Question::GetShortLabel(const Translation* tr) const
{
    const LanguageEntry* entry = GetCurrentEntry();
    if (entry && entry->texts[SlotShortLabel])
        return Translated(*entry->texts[SlotShortLabel], tr);
    return Translated(record.LibelleCourt.ToString(), tr);
}

String Question::GetInstruction() const
{
    const LanguageEntry* entry = GetCurrentEntry();
    if (entry && entry->texts[SlotInstruction])
        return *entry->texts[SlotInstruction];
    return record.Consigne.ToString();
}

// The record's label is overwritten in whatever language is current, so it holds the last text set
// and serves the languages whose slot is unset.
void Question::SetLabel(const String& text)
{
    record.Libelle.Set(text);
    if (LanguageEntry* entry = GetCurrentEntry())
        entry->texts[SlotLabel] = text;
}

void Question::SetInstruction(const String& text)
{
    record.Consigne.Set(text);
    if (LanguageEntry* entry = GetCurrentEntry())
        entry->texts[SlotInstruction] = text;
}

// The result has exactly as many items as the question's own categories, because codes index both
// lists. With four categories and the entry text "yes;no" it is yes, no, -, -; surplus items are
// deleted from the end.
Strings Question::GetModalities() const
{
    const LanguageEntry* entry = GetCurrentEntry();
    if (!entry || !entry->texts[SlotModalities])
        return modalities;
    Strings list = SplitDistinctTokens(*entry->texts[SlotModalities]);
    while (list.GetCount() < modalities.GetCount())
        list.Add("-");
    while (list.GetCount() > modalities.GetCount())
    {
        int last = list.GetCount() - 1;
        delete list[last];
        list.RemoveAt(last);
    }
    return list;
}

// The text is cut before it is split, so the record, the list and the count all derive from the
// same string. Stored answers are not touched.
void Question::SetModalities(const Strings& list)
{
    String joined = JoinStrings(list).Left(MaxModalitiesText);
    record.Modalites.Set(joined);
    modalities = SplitDistinctTokens(joined);
    record.NbModalites = modalities.GetCount();
    if (LanguageEntry* entry = GetCurrentEntry())
        entry->texts[SlotModalities] = joined;
}

// The whole text is split again, so a label containing ';' adds several categories.
void Question::AddModality(const String& label)
{
    String joined = JoinStrings(modalities);
    if (!joined.IsEmpty())
        joined += " ; ";
    joined = (joined + label).Left(MaxModalitiesText);
    record.Modalites.Set(joined);
    modalities = SplitDistinctTokens(joined);
    record.NbModalites = modalities.GetCount();
    if (LanguageEntry* entry = GetCurrentEntry())
    {
        // An entry with its own categories gets the label appended to them; one without takes the
        // full joined list.
        if (entry->texts[SlotModalities])
            entry->texts[SlotModalities] = *entry->texts[SlotModalities] + " ; " + label;
        else
            entry->texts[SlotModalities] = joined;
    }
}

String Question::GetGroupColumnLabel(const Translation* tr) const
{
    if (!owner || !owner->FindGroupOfQuestion(this, false))
        return String();
    // The label is split untranslated and only the chosen part is translated. "Desk: Welcome:
    // Score" gives "Score", "Desk: Welcome" gives "Welcome", and a label without ':' gives the
    // empty text.
    Strings parts = LabelParts(GetLabel());
    String text = parts.GetCount() >= 3 ? parts.GetAt(2) : parts.GetCount() == 2 ? parts.GetAt(1) : String();
    return Translated(text, tr);
}

String Question::GetGroupRowLabel(const Translation* tr) const
{
    if (owner && owner->FindGroupOfQuestion(this, false))
    {
        Strings parts = LabelParts(GetLabel());
        if (parts.GetCount() > 1)
        {
            String text;
            // Closed questions use the second part. Numeric ones use the first of two parts, as
            // the second is then the column label, but the second of three or more. Other types,
            // and an empty part, end at the whole label.
            if (IsClosed())
                text = parts.GetAt(1);
            else if (type == TypeNumeric)
                text = parts.GetCount() == 2 ? parts.GetAt(0) : parts.GetAt(1);
            if (!text.IsEmpty())
                return Translated(text, tr);
        }
    }
    return GetLabel(tr);
}

// Reloads the question from a record and discards its answers. The type must be set first, because
// the positions depend on it and the values are sized from both.
void Question::SetFromRecord(const QuestionRecord& source)
{
    // The question's own record may be passed back after an edit; it is then reread in place.
    if (&source != &record)
        record = source;
    name = record.Variable.ToString();
    modalities = SplitDistinctTokens(record.Modalites.ToString());
    type = LegacyCodeToQuestionType(record.Type);
    if (type == TypeDate && record.Format.IsEmpty())
        record.Format.Set("jj/mm/aaaa");
    // A count from a damaged file must not size the values beyond what a field holds.
    record.MaxReponses = std::clamp(record.MaxReponses, 0, MaxAnswerPositions);
    // A multiple or ordered question whose record says 0 answers still gets one position.
    positions = HasSeveralPositions() ? std::max(record.MaxReponses, 1) : 1;
    EmptyValues();
    SizeValues(GetRecordCount());
}

// Brings the question's own record up to date first and then copies it, so exporting also changes
// this question's record.
void Question::ToRecord(QuestionRecord& target, bool firstOfGroup)
{
    record.Variable.Set(name.Left(40));
    if (IsClosed())
    {
        // The limits are applied to a copy; the categories in memory stay whole.
        Strings list = modalities;
        if (list.IsEmpty())
            list.Add("...");
        // Categories are dropped from the end, so the codes of the remaining ones keep their
        // meaning.
        while (list.GetCount() > MaxModalityCount || JoinStrings(list).GetLength() > MaxModalitiesText)
        {
            int last = list.GetCount() - 1;
            delete list[last];
            list.RemoveAt(last);
        }
        for (int i = 0; i < list.GetCount(); i++)
        {
            if (list[i]->IsEmpty())
                *list[i] = "...";
            if (list[i]->GetLength() > MaxModalityLabel)
                *list[i] = list[i]->Left(MaxModalityLabel);
        }
        record.Modalites.Set(JoinStrings(list).Left(MaxModalitiesText));
        record.NbModalites = list.GetCount();
    }
    else
    {
        record.Modalites.Clear();
        record.NbModalites = 0;
    }
    if (HasSeveralPositions())
        record.MaxReponses = positions;
    // Sets or clears one bit and leaves the other attributes as they were.
    auto setBit = [this](int bit, bool on) { record.Attributs = on ? (record.Attributs | bit) : (record.Attributs & ~bit); };
    setBit(0x20, firstOfGroup);
    setBit(0x40, record.Restriction.has_value());
    setBit(0x100, !record.VariableAutomatique.IsEmpty());
    if (&target != &record)
        target = record;
    // Written after the copy, so the own record's type number changes only when it is itself the
    // target.
    target.Type = QuestionTypeToLegacyCode(type);
}

// Called once per sample value. A candidate at 0 is not tested again, so one contrary value rules
// it out for good; empty values say nothing.
void Question::GuessTypeFromValue(const String& value, TypeCandidates& candidates)
{
    if (value.IsEmpty())
        return;
    if (candidates.date != 0)
    {
        DateTime date;
        String format;
        candidates.date = date.Parse(value.GetText(), &format) ? 2 : 0;
        // The first date read gives the question the pattern its values are
        // shown in: without one a date question shows no value at all.
        if (candidates.date == 2 && record.Format.IsEmpty())
            record.Format.Set(format);
    }
    if (candidates.numeric != 0)
    {
        Variant number(value);
        // 2 means integers so far, 3 that a decimal was met, which later integers do not undo:
        // "12", "3.5", "7" give 2, 3, 3.
        if (candidates.numeric <= 2 && number.IsInteger())
            candidates.numeric = 2;
        else if (number.IsNumeric())
            candidates.numeric = 3;
        else
            candidates.numeric = 0;
    }
    if (candidates.closed != 0)
    {
        Strings parts = SplitDistinctTokens(value);
        // The largest number of tokens met in one value sets the maximum, up to
        // MaxAnswerPositions.
        if (parts.GetCount() > record.MaxReponses)
            record.MaxReponses = std::min(parts.GetCount(), MaxAnswerPositions);
        bool added = false;
        for (int i = 0; i < parts.GetCount() && candidates.closed != 0; i++)
        {
            const String& part = *parts[i];
            // A repeated category is the evidence for a closed question: "red", "blue", "red"
            // leave the candidate at 1, 1, then 2.
            if (modalities.IndexOf(part, false) >= 0)
            {
                candidates.closed = 2;
                continue;
            }
            modalities.AddString(part);
            added = true;
            bool tooLong = false;
            for (int m = 0; m < modalities.GetCount() && !tooLong; m++)
                tooLong = modalities[m]->GetLength() > MaxModalityLabel;
            if (modalities.GetCount() > MaxModalityCount || JoinStrings(modalities).GetLength() > MaxModalitiesText ||
                tooLong)
                candidates.closed = 0;
        }
        if (added && candidates.closed != 0)
        {
            record.Modalites.Set(JoinStrings(modalities));
            record.NbModalites = modalities.GetCount();
        }
    }
    // Codes have at most 12 characters; one longer value ends this candidate.
    if (candidates.code != 0)
        candidates.code = value.GetLength() < 13 ? 2 : 0;
}
