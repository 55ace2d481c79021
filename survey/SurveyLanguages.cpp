// The questionnaire's languages: which translation entry is current, and the
// texts of the header, parts and groups in that language.
#include "survey/Survey.h"

#include "core/Service.h"
#include "survey/hooks/LanguageCodes.h"
#include "ui/texts/Translation.h"

namespace
{

// tr may be null; the text then comes back as it is.
String TranslatedText(const String& text, const Translation* tr)
{
    return tr ? tr->Translate(text) : text;
}

// The entry of the index when it exists and holds the slot, else null.
const OwnedText* EntrySlot(const std::vector<LanguageEntry>& entries, int index, int slot)
{
    // -1 is the ordinary answer of GetLanguageIndex for the questionnaire's own language; it ends
    // here as null, which makes the callers fall back to their own text. The slot is not checked,
    // so it must be a valid index of texts.
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return nullptr;
    const OwnedText& text = entries[static_cast<size_t>(index)].texts[static_cast<size_t>(slot)];
    // A translation may be partial: an entry without this one text also gives null, so the
    // fallback works text by text.
    return text ? &text : nullptr;
}

} // namespace

int Survey::GetLanguageIndex() const
{
    // Optional: a program that reads no settings file shows every
    // questionnaire in its own language.
    const LanguageCodes* codes = Service<LanguageCodes>::Find();
    if (!codes)
        return -1;
    // The first code that matches anything ends the search. With the codes DE, FR, EN, a
    // questionnaire written in FR and an entry for EN, DE matches nothing and FR gives -1, so the
    // EN entry is not used.
    for (int which = 0; which < 3; which++)
    {
        String code = codes->GetLanguageCode(which);
        if (code.IsEmpty())
            continue;
        if (code.Compare(header->Langue.Get(), false) == 0)
            return -1;
        int index = FindLanguage(code);
        if (index >= 0)
            return index;
    }
    return -1;
}

int Survey::FindLanguage(const String& code) const
{
    for (int i = 0; i < header->GetLanguageCount(); i++)
    {
        const OwnedText& language = header->Traductions[static_cast<size_t>(i)].texts[SlotLanguage];
        // Case is ignored, and an entry that names no language is passed over.
        if (language && language->Compare(code, false) == 0)
            return i;
    }
    return -1;
}

String Survey::LanguageText(int slot, const FixedText<512>& own, const Translation* tr) const
{
    const OwnedText* text = EntrySlot(header->Traductions, GetLanguageIndex(), slot);
    return TranslatedText(text ? **text : own.ToString(), tr);
}

String Survey::GetTitle(const Translation* tr) const
{
    return LanguageText(1, header->Titre, tr);
}

String Survey::GetComment(const Translation* tr) const
{
    return LanguageText(2, header->Commentaire, tr);
}

String Survey::GetOrganisation(const Translation* tr) const
{
    const OwnedText* text = EntrySlot(header->Traductions, GetLanguageIndex(), 3);
    return TranslatedText(text ? **text : header->Organisme.ToString(), tr);
}

String Survey::GetPeriod(const Translation* tr) const
{
    const OwnedText* text = EntrySlot(header->Traductions, GetLanguageIndex(), 4);
    return TranslatedText(text ? **text : header->Periode.ToString(), tr);
}

String Survey::GetPartLabel(const titrerec& part, const Translation* tr) const
{
    // The index is found among the header's entries but applied to the part's, so both lists must
    // keep their languages in the same order. A part with fewer entries shows its own label.
    const OwnedText* text = EntrySlot(part.Traductions, GetLanguageIndex(), 1);
    return TranslatedText(text ? **text : part.Libelle.ToString(), tr);
}

String Survey::GetPartInstruction(const titrerec& part, const Translation* tr) const
{
    const OwnedText* text = EntrySlot(part.Traductions, GetLanguageIndex(), 2);
    return TranslatedText(text ? **text : part.Consigne.ToString(), tr);
}

String Survey::GetGroupLabel(const grouperec& group, const Translation* tr) const
{
    const OwnedText* text = EntrySlot(group.Traductions, GetLanguageIndex(), 1);
    return TranslatedText(text ? **text : group.Libelle.ToString(), tr);
}

// The pointers returned point into header->parts and hold only until that vector changes.
std::vector<const titrerec*> Survey::GetPartsAt(const Question* question, bool exact) const
{
    std::vector<const titrerec*> list;
    const std::vector<titrerec>& parts = header->parts;
    if (!question)
    {
        // No question stands for the end of the questionnaire: the parts that start after the last
        // question.
        for (const titrerec& part : parts)
            if (part.Premiere >= GetCount())
                list.push_back(&part);
        return list;
    }
    int b = IndexOf(question);
    int found = -1;
    for (size_t i = 0; i < parts.size() && found < 0; i++)
        if (parts[i].Premiere == b)
            found = static_cast<int>(i);
    // No part starts here, so the last one in list order that starts earlier is taken. With starts
    // 0, 5, 5, 9, question 7 gives only the second part starting at 5, or nothing when exact;
    // question 5 gives both.
    if (found < 0)
        for (size_t i = 0; i < parts.size(); i++)
            if (parts[i].Premiere < b)
                found = static_cast<int>(i);
    if (found < 0)
        return list;
    const titrerec& first = parts[static_cast<size_t>(found)];
    if (exact && first.Premiere != b)
        return list;
    list.push_back(&first);
    // Looking forward is enough after an exact match, since found is then the first part with that
    // start.
    for (size_t i = static_cast<size_t>(found) + 1; i < parts.size(); i++)
        if (parts[i].Premiere == first.Premiere)
            list.push_back(&parts[i]);
    return list;
}

const titrerec* Survey::FindPartById(int id) const
{
    for (const titrerec& part : header->parts)
        if (part.Id == id)
            return &part;
    return nullptr;
}
