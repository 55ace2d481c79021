// The "questionnaire" element of the XML study file: header, items (parts,
// groups, questions and objects in questionnaire order), options and the
// survey's restrictions.
#include "survey/Survey.h"

#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "survey/answers/AnswerSet.h"
#include "survey/xml/QuestionXML.h"
#include "survey/xml/QuestionnaireXMLPieces.h"
#include "survey/xml/SampleXML.h"
#include "survey/xml/TranslatedTextsXML.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// Part and group slots of their language entries.
constexpr int PartLabelSlot = 1;
constexpr int PartInstructionSlot = 2;
constexpr int PartShortLabelSlot = 3;
// The header's style is cut to this many characters when it is read.
constexpr int MaxStyleLength = 9999;

// Writes the questionnaire as nested elements, although the header keeps parts and groups in flat
// tables that refer to questions by index. Items rebuilds the nesting and calls itself again
// through Part. One instance gathers the result in ok, so a refused language code shows at the end
// while the rest is still written. Survey's methods for a single item, part or group use an
// instance of their own and call the matching piece directly.
class QuestionnaireWriting
{
public:
    QuestionnaireWriting(Survey& survey, XMLPropertyWriter& writer)
        : survey(survey), header(survey.GetHeader()), writer(writer),
          languages(GetQuestionnaireLanguages(header))
    {
    }

    bool Write();
    // The pieces; Succeeded tells whether every language code was written.
    void Items(const titrerec* part);
    void QuestionItem(int n);
    void Question(int n, bool firstOfGroup);
    void Part(const titrerec& part);
    void Group(const grouperec& group);
    void Object(const SurveyObject& object);
    bool Succeeded() const { return ok; }

private:
    void Texts(const char* name, const String& text, const std::vector<LanguageEntry>& entries, int slot)
    {
        // Written first and combined with ok afterwards, so an earlier refusal does not keep later
        // texts out.
        ok = WriteTranslatedTexts(writer, name, languages, text, GetSlotTexts(entries, slot)) && ok;
    }
    void Header();
    // Place in header.parts counted from 1, with 0 for the top level, the numbering that
    // SurveyObject's partPosition uses. The part must be an element of that very table and not a
    // copy, since its place comes from pointer subtraction: the third element gives 3.
    int PartPosition(const titrerec* part) const
    {
        return part ? static_cast<int>(part - header.parts.data()) + 1 : 0;
    }

    // Not const, because the questions' records are refreshed before they are written.
    Survey& survey;
    QuestionnaireDescription& header;
    XMLPropertyWriter& writer;
    // Declared after header, from which the constructor fills it; members are initialised in the
    // order of declaration.
    QuestionnaireLanguages languages;
    bool ok = true;
};

bool QuestionnaireWriting::Write()
{
    // Records are refreshed first: a question without an id takes the next
    // one, which the start tag carries.
    for (int i = 0; i < survey.GetQuestionCount(); i++)
    {
        ::Question* q = survey.GetQuestion(i);
        const grouperec* group = survey.FindGroupOfQuestion(q, false);
        // A question outside any group counts as the first of its own; within a group only the
        // member in Criteres[0] does.
        q->ToRecord(q->GetRecord(), !group || group->Criteres[0] == i);
    }
    writer.SetAttributeString("version", survey.versionText);
    writer.SetAttributeInt("nextid", header.IdSuivant);
    writer.BeginElement("questionnaire");
    Header();
    writer.BeginElement("items");
    Items(nullptr);
    writer.EndElement();
    writer.BeginElement("options");
    writer.SetAttributeInt("groups", header.GroupesActifs);
    writer.SetAttributeInt("jumps", header.RenvoisActifs);
    writer.SetAttributeInt("controls", header.ControlesActifs);
    writer.WriteEmptyElement("active");
    writer.EndElement();
    // Kept as raw attributes and content since it was read, and written back without being
    // interpreted.
    writer.WriteRawElement("restrictions", survey.restrictionAttributes, survey.restrictionContent);
    writer.EndElement();
    return ok;
}

void QuestionnaireWriting::Header()
{
    writer.BeginElement("header");
    if (!header.Historique.IsEmpty())
        writer.WriteElement("history", header.Historique.ToString());
    writer.SetAttributeString("current", languages.current);
    writer.BeginElement("langs");
    writer.WriteElement("lang", languages.current);
    for (const String& code : languages.codes)
    {
        // The current language has just been written ahead of the loop and must not appear twice.
        if (code == languages.current)
            continue;
        // A code that could not be an element name is refused, not written.
        if (!IsValidLanguageCode(code))
        {
            ok = false;
            continue;
        }
        writer.WriteElement("lang", code);
    }
    writer.EndElement();
    // Slots 1 to 4 are the ones that QuestionnaireReading::Header fills. Changing a number on one
    // side only would attach translations to the wrong text.
    Texts("title", header.Titre.ToString(), header.Traductions, 1);
    Texts("comments", header.Commentaire.ToString(), header.Traductions, 2);
    Texts("organism", header.Organisme.ToString(), header.Traductions, 3);
    Texts("period", header.Periode.ToString(), header.Traductions, 4);
    if (header.Panneau != 0)
        writer.WriteVariant("panel", header.Panneau);
    if (!header.Style.IsEmpty())
        writer.WriteCDataElement("style", header.Style.ToString());
    writer.EndElement();
}

// Merges three sequences over the questions of a part, or of the whole survey for null: objects,
// sub-parts and questions. Take five questions, a part with Premiere 1 and Derniere 3, and a
// top-level object at position 3. Question 0 is written, then the part with questions 1 and 2,
// which moves n to 3, then the object, then questions 3 and 4.
void QuestionnaireWriting::Items(const titrerec* part)
{
    int count = survey.GetQuestionCount();
    // The range runs from Premiere up to, but not including, Derniere. A part without questions
    // has Derniere 0, so n has reached the end at once and only objects and sub-parts are written.
    int n = part ? part->Premiere : 0;
    int end = part ? part->Derniere : count;
    end = std::min(end, count);
    std::vector<const titrerec*> parts = survey.GetSubParts(part);
    std::vector<const SurveyObject*> objects = survey.GetObjectsOfPart(PartPosition(part));
    size_t nextPart = 0;
    size_t nextObject = 0;
    for (;;)
    {
        // Objects are tested first, so one that shares its position with a sub-part or a question
        // comes before it. Only the next object in the list is compared, which relies on the list
        // being in order of position.
        if (nextObject < objects.size() && objects[nextObject]->questionPosition == n)
            Object(*objects[nextObject++]);
        else if (nextPart < parts.size() && (n >= end || parts[nextPart]->Premiere <= n))
        {
            // Once the questions are used up, the remaining sub-parts come through here whatever
            // their Premiere, so that none is lost.
            const titrerec* sub = parts[nextPart++];
            Part(*sub);
            // Steps over the questions that the sub-part has just written, which would otherwise
            // appear a second time. Taking the larger value keeps n from moving back, and a
            // sub-part without questions does not move it at all.
            if (sub->Derniere != 0)
                n = std::max(n, sub->Derniere);
        }
        else if (n < end)
            QuestionItem(n++);
        else
            break;
    }
    // Objects whose place lies outside the range close it.
    while (nextObject < objects.size())
        Object(*objects[nextObject++]);
}

// A group is written whole at the place of its first member. The other members also pass through
// here when their turn comes and write nothing, so they are not repeated outside the group.
void QuestionnaireWriting::QuestionItem(int n)
{
    const ::Question* q = survey.GetQuestion(n);
    const grouperec* group = survey.FindGroupOfQuestion(q, false);
    if (!group)
        Question(n, true);
    else if (group->Criteres[0] == n)
        Group(*group);
}

void QuestionnaireWriting::Question(int n, bool firstOfGroup)
{
    ::Question* q = survey.GetQuestion(n);
    // Refreshed here as well as in Write, because the single pieces, such as WriteItemsXML, get
    // here without going through Write.
    q->ToRecord(q->GetRecord(), firstOfGroup);
    std::vector<const JumpRecord*> jumps;
    survey.GetJumpsFrom(q, jumps);
    ok = WriteQuestionXML(writer, survey, q->GetRecord(), jumps) && ok;
}

void QuestionnaireWriting::Part(const titrerec& part)
{
    writer.SetAttributeInt("id", part.Id);
    writer.SetAttributeText("name", part.Nom.Get());
    if (part.SautPage != 0)
        writer.SetAttributeInt("pagebreak", part.SautPage);
    writer.BeginElement("part");
    Texts("label", part.Libelle.ToString(), part.Traductions, PartLabelSlot);
    Texts("shortlabel", part.LibelleCourt.ToString(), part.Traductions, PartShortLabelSlot);
    Texts("instruction", part.Consigne.ToString(), part.Traductions, PartInstructionSlot);
    if (part.Restriction)
        WriteSampleXML(writer, survey, *part.Restriction, "restrictions", nullptr);
    if (part.hidden)
    {
        writer.SetAttributeInt("hidden", 1);
        writer.WriteEmptyElement("status");
    }
    if (HasText(part.Style))
        writer.WriteCDataElement("style", *part.Style);
    // Called while "part" is still open, so the part's questions, groups, objects and sub-parts
    // are nested inside it.
    Items(&part);
    writer.EndElement();
}

void QuestionnaireWriting::Group(const grouperec& group)
{
    writer.SetAttributeInt("id", group.Id);
    writer.SetAttributeText("name", group.Nom.Get());
    writer.BeginElement("group");
    Texts("label", group.Libelle.ToString(), group.Traductions, PartLabelSlot);
    Texts("shortlabel", group.LibelleCourt.ToString(), group.Traductions, PartShortLabelSlot);
    // Limits the count to what Criteres can be indexed with, since the loop relies on it. Members
    // whose index names no question are then passed over.
    int members = std::clamp(group.NbCriteres, 0, MaxGroupMembers);
    for (int i = 0; i < members; i++)
    {
        int index = group.Criteres[static_cast<size_t>(i)];
        if (index >= 0 && index < survey.GetQuestionCount())
            Question(index, i == 0);
    }
    writer.WriteVariant("nbcolumns", group.NbColonnes);
    if (group.Plan != 0)
        writer.WriteVariant("plan", group.Plan);
    writer.EndElement();
}

void QuestionnaireWriting::Object(const SurveyObject& object)
{
    survey.WriteObjectXML(writer, object);
}

bool ElementNamed(const XMLPropertyReader& reader, const char* name)
{
    return reader.GetStartName().Compare(name, false) == 0;
}

// Runs child() on each child of the element the reader stands on, then skips
// what the child left unread.
template <class F> void ForEachChild(XMLPropertyReader& reader, F child)
{
    // Whatever the element is called, it is entered under its own name; the caller has already
    // decided that it is the right one. An element that cannot be entered has no child visited.
    String own = reader.GetStartName();
    if (!reader.EnterElement(own))
        return;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        child();
        reader.SkipElement();
    }
}

// Walks the nested elements and appends to the header's flat tables. A part's range, a group's
// members and an object's position all come from the number of questions read so far, so the order
// of reading matters. Restrictions and jumps name questions that may follow later; they are
// collected in pieces until Survey::ConvertXMLPieces runs. The languages live in pieces too, so
// several readings that share the same pieces share them.
class QuestionnaireReading
{
public:
    QuestionnaireReading(Survey& survey, XMLPropertyReader& reader, QuestionnaireXMLPieces& pieces)
        : survey(survey), header(survey.GetHeader()), reader(reader), pieces(pieces),
          languages(pieces.languages)
    {
        // languages refers to the caller's pieces, so this fills them on first use only; later
        // readings with the same pieces take over what is there.
        if (languages.current.IsEmpty())
            languages = GetQuestionnaireLanguages(header);
    }

    void Read();
    void Item(int level, int partPosition);
    void Part(int level);
    void Group();
    void Object(int partPosition);

private:
    void Header();
    void Languages();
    template <int N> void Texts(FixedText<N>& field, std::vector<LanguageEntry>& entries, int slot)
    {
        String text;
        std::vector<String> texts;
        ReadTranslatedTexts(reader, languages, text, texts);
        field.Set(text);
        SetSlotTexts(entries, slot, texts);
    }
    int Variable();

    Survey& survey;
    QuestionnaireDescription& header;
    XMLPropertyReader& reader;
    QuestionnaireXMLPieces& pieces;
    QuestionnaireLanguages& languages;
};

void QuestionnaireReading::Read()
{
    reader.GetAttributeString("version", survey.versionText);
    reader.GetAttributeInt("nextid", header.IdSuivant);
    // French holds until a "langs" element names another language, so texts can be read even
    // without one. The languages are then rebuilt, because the constructor took them before this
    // change.
    header.Langue.Set("FR");
    languages = GetQuestionnaireLanguages(header);
    // "header" has to come before "items": parts and groups size their translations by the
    // languages it adds.
    ForEachChild(reader, [&] {
        if (ElementNamed(reader, "header"))
            Header();
        else if (ElementNamed(reader, "items"))
            ForEachChild(reader, [&] { Item(0, 0); });
        else if (ElementNamed(reader, "options"))
            ForEachChild(reader, [&] {
                if (!ElementNamed(reader, "active"))
                    return;
                reader.GetAttributeInt("groups", header.GroupesActifs);
                reader.GetAttributeInt("jumps", header.RenvoisActifs);
                reader.GetAttributeInt("controls", header.ControlesActifs);
            });
        else
            (void)reader.ReadRawElement("restrictions", survey.restrictionAttributes, survey.restrictionContent);
    });
}

void QuestionnaireReading::Header()
{
    ForEachChild(reader, [&] {
        if (reader.ReadElementText("history", header.Historique.text, sizeof(header.Historique.text)))
            return;
        if (ElementNamed(reader, "langs"))
            Languages();
        else if (ElementNamed(reader, "title"))
            Texts(header.Titre, header.Traductions, 1);
        else if (ElementNamed(reader, "comments"))
            Texts(header.Commentaire, header.Traductions, 2);
        else if (ElementNamed(reader, "organism"))
            Texts(header.Organisme, header.Traductions, 3);
        else if (ElementNamed(reader, "period"))
            Texts(header.Periode, header.Traductions, 4);
        else if (ElementNamed(reader, "panel"))
            (void)reader.ReadElementInt("panel", header.Panneau);
        else if (ElementNamed(reader, "style"))
        {
            String style;
            if (reader.ReadElementCData("style", style))
                header.Style.Set(style.Left(MaxStyleLength));
        }
    });
}

void QuestionnaireReading::Languages()
{
    String current;
    reader.GetAttributeString("current", current);
    // Codes are compared and stored in upper case, and an empty one falls back to FR.
    current = current.ToUpper();
    header.Langue.Set(current.IsEmpty() ? String("FR") : current);
    ForEachChild(reader, [&] {
        String code;
        if (!reader.ReadElementString("lang", code))
            return;
        code = code.ToUpper();
        // Codes become element names of the texts: one that could not is refused.
        if (code == String(header.Langue.Get()) || !IsValidLanguageCode(code))
            return;
        // Only the other languages get an entry. With FR as current and the codes FR, EN and DE
        // listed, two entries are added, for EN and DE.
        LanguageEntry entry;
        entry.texts[SlotLanguage] = code;
        header.Traductions.push_back(entry);
    });
    // Texts read from here on use the new languages, so "langs" has to stand before the title and
    // the other translated texts, as QuestionnaireWriting::Header writes it.
    languages = GetQuestionnaireLanguages(header);
}

// level is the nesting depth of a part, 0 at the top, and partPosition the enclosing part's place
// counted from 1. Any element that is not a part, group or question goes to Object, which ignores
// it unless it is an "object".
void QuestionnaireReading::Item(int level, int partPosition)
{
    if (ElementNamed(reader, "part"))
        Part(level);
    else if (ElementNamed(reader, "group"))
        Group();
    else if (ElementNamed(reader, "variable"))
        (void)Variable();
    else
        Object(partPosition);
}

void QuestionnaireReading::Part(int level)
{
    header.parts.emplace_back();
    size_t place = header.parts.size() - 1;
    // Added together with the part and before any sub-part, so that partSamples and header.parts
    // keep the same order; ConvertXMLPieces matches them by index.
    pieces.partSamples.push_back(std::make_unique<XMLSample>());
    // Stays valid while sub-parts add samples: the vector holds pointers, so when it grows the
    // samples themselves do not move.
    XMLSample& sample = *pieces.partSamples.back();
    // The table grows while sub-parts are read: the part is reached by place.
    auto part = [&]() -> titrerec& { return header.parts[place]; };
    part().Niveau = level;
    part().Premiere = static_cast<int>(header.questions.size());
    reader.GetAttributeInt("id", part().Id);
    reader.GetAttributeText("name", part().Nom.text, sizeof(part().Nom.text));
    reader.GetAttributeInt("pagebreak", part().SautPage);
    part().Traductions.resize(header.Traductions.size());
    ForEachChild(reader, [&] {
        if (ElementNamed(reader, "label"))
            Texts(part().Libelle, part().Traductions, PartLabelSlot);
        else if (ElementNamed(reader, "shortlabel"))
            Texts(part().LibelleCourt, part().Traductions, PartShortLabelSlot);
        else if (ElementNamed(reader, "instruction"))
            Texts(part().Consigne, part().Traductions, PartInstructionSlot);
        else if (ElementNamed(reader, "restrictions"))
            ReadSampleXML(reader, sample);
        else if (ElementNamed(reader, "status"))
            reader.GetAttributeInt("hidden", part().hidden);
        else if (ElementNamed(reader, "style"))
        {
            String style;
            if (reader.ReadElementCData("style", style))
                part().Style = style;
        }
        else
            Item(level + 1, static_cast<int>(place) + 1);
    });
    // Counted after all children, so questions in groups and sub-parts are included. With two
    // questions before the part and three inside, Premiere is 2 and Derniere 5; a part without
    // questions gets 0.
    int count = static_cast<int>(header.questions.size());
    part().Derniere = count > part().Premiere ? count : 0;
}

void QuestionnaireReading::Group()
{
    header.groups.emplace_back();
    size_t place = header.groups.size() - 1;
    auto group = [&]() -> grouperec& { return header.groups[place]; };
    reader.GetAttributeInt("id", group().Id);
    reader.GetAttributeText("name", group().Nom.text, sizeof(group().Nom.text));
    group().Traductions.resize(header.Traductions.size());
    ForEachChild(reader, [&] {
        if (ElementNamed(reader, "label"))
            Texts(group().Libelle, group().Traductions, PartLabelSlot);
        else if (ElementNamed(reader, "shortlabel"))
            Texts(group().LibelleCourt, group().Traductions, PartShortLabelSlot);
        else if (ElementNamed(reader, "variable"))
        {
            // The question has already been added to the questionnaire at this point; the group
            // only stores its index.
            int index = Variable();
            // The record holds no more members: the question stays, ungrouped.
            if (group().NbCriteres < MaxGroupMembers)
                group().Criteres[static_cast<size_t>(group().NbCriteres++)] = index;
        }
        else if (ElementNamed(reader, "nbcolumns"))
            (void)reader.ReadElementInt("nbcolumns", group().NbColonnes);
        else if (ElementNamed(reader, "plan"))
            (void)reader.ReadElementInt("plan", group().Plan);
    });
}

int QuestionnaireReading::Variable()
{
    // One sample for each question, even without a restriction, so that a question and its sample
    // share the same index in ConvertXMLPieces.
    pieces.questionSamples.push_back(std::make_unique<XMLSample>());
    std::unique_ptr<QuestionRecord> read =
        ReadQuestionXML(reader, survey, *pieces.questionSamples.back(), pieces.jumps);
    QuestionRecord* record = header.AddOwnedQuestion();
    *record = std::move(*read);
    return static_cast<int>(header.questions.size()) - 1;
}

void QuestionnaireReading::Object(int partPosition)
{
    if (!ElementNamed(reader, "object"))
        return;
    SurveyObject object;
    object.partPosition = partPosition;
    // The number of questions read so far is the index of the question that the object stands
    // before: after three questions it is 3. Items compares it with n to put the object back in
    // its place.
    object.questionPosition = static_cast<int>(header.questions.size());
    XMLAttributes attributes;
    // The content is kept as raw text, and only type, id and name are taken out of the attributes;
    // WriteObjectXML puts the same pieces together again.
    if (!reader.ReadRawElement("object", attributes, object.content))
        return;
    attributes.GetString("type", object.type);
    attributes.GetInt("id", object.id);
    attributes.GetString("name", object.name);
    survey.objects.push_back(object);
}

} // namespace

bool Survey::WriteQuestionnaireXML(XMLPropertyWriter& writer)
{
    // Has to be set before the writing object is built, since its constructor takes the languages
    // from the header.
    if (GetHeader().Langue.IsEmpty())
        GetHeader().Langue.Set("FR");
    QuestionnaireWriting writing(*this, writer);
    return writing.Write();
}

bool Survey::ReadQuestionnaireXML(XMLPropertyReader& reader)
{
    if (reader.GetStartName().Compare("questionnaire", false) != 0)
        return false;
    QuestionnaireXMLPieces pieces;
    QuestionnaireReading reading(*this, reader, pieces);
    reading.Read();
    // Done after the whole element is read, because a restriction or jump may name a question that
    // comes later in the file.
    ConvertXMLPieces(pieces);
    return true;
}

// A null part writes the top level. Any other must be an element of the header's own table, as
// PartPosition works out its place from the pointer.
bool Survey::WriteItemsXML(XMLPropertyWriter& writer, const titrerec* part)
{
    QuestionnaireWriting writing(*this, writer);
    writing.Items(part);
    return writing.Succeeded();
}

bool Survey::WriteQuestionItem(XMLPropertyWriter& writer, int n)
{
    // An index outside the survey writes nothing and counts as success, and so does a group member
    // that is not the group's first.
    if (n < 0 || n >= GetQuestionCount())
        return true;
    QuestionnaireWriting writing(*this, writer);
    writing.QuestionItem(n);
    return writing.Succeeded();
}

bool Survey::WritePartXML(XMLPropertyWriter& writer, const titrerec& part)
{
    QuestionnaireWriting writing(*this, writer);
    writing.Part(part);
    return writing.Succeeded();
}

bool Survey::WriteGroupXML(XMLPropertyWriter& writer, const grouperec& group)
{
    QuestionnaireWriting writing(*this, writer);
    writing.Group(group);
    return writing.Succeeded();
}

void Survey::WriteObjectXML(XMLPropertyWriter& writer, const SurveyObject& object) const
{
    XMLAttributes attributes;
    attributes.AddString("type", object.type);
    attributes.AddInt("id", object.id);
    attributes.AddString("name", object.name);
    writer.WriteRawElement("object", attributes, object.content);
}

// Restrictions and jumps stay in pieces after this call; they take effect only when the caller
// passes the same pieces to ConvertXMLPieces.
void Survey::ReadItemXML(XMLPropertyReader& reader, QuestionnaireXMLPieces& pieces, int level, int partPosition)
{
    QuestionnaireReading(*this, reader, pieces).Item(level, partPosition);
}

void Survey::ReadPartXML(XMLPropertyReader& reader, QuestionnaireXMLPieces& pieces, int level)
{
    QuestionnaireReading(*this, reader, pieces).Part(level);
}

void Survey::ReadGroupXML(XMLPropertyReader& reader, QuestionnaireXMLPieces& pieces)
{
    QuestionnaireReading(*this, reader, pieces).Group();
}

void Survey::ReadObjectXML(XMLPropertyReader& reader, int partPosition)
{
    // An object adds no restriction and no jump, so these pieces need no conversion and can be
    // discarded.
    QuestionnaireXMLPieces none;
    QuestionnaireReading(*this, reader, none).Object(partPosition);
}

void Survey::ConvertXMLPieces(QuestionnaireXMLPieces& pieces)
{
    // The questions must be in the survey first, since the conversions below look them up there by
    // name.
    TakeQuestionsFromHeader();
    QuestionnaireDescription& header = GetHeader();
    for (size_t i = 0; i < header.parts.size() && i < pieces.partSamples.size(); i++)
    {
        // An empty sample leaves Restriction unset. Storing an empty filter would make Part write
        // a "restrictions" element for it.
        if (pieces.partSamples[i]->GetCount() == 0)
            continue;
        FilterRecord record;
        ConvertSample(*this, *pieces.partSamples[i], record);
        header.parts[i].Restriction = std::move(record);
    }
    for (int i = 0; i < GetQuestionCount() && i < static_cast<int>(pieces.questionSamples.size()); i++)
    {
        if (pieces.questionSamples[static_cast<size_t>(i)]->GetCount() == 0)
            continue;
        FilterRecord record;
        ConvertSample(*this, *pieces.questionSamples[static_cast<size_t>(i)], record);
        GetQuestion(i)->GetRecord().Restriction = std::move(record);
    }
    for (const auto& jump : pieces.jumps)
    {
        JumpRecord record;
        // The limit is tested first, so nothing more is converted once MaxJumps is reached. A jump
        // that names an unknown question is left out without stopping the others.
        if (header.jumps.size() < static_cast<size_t>(MaxJumps) && ConvertJump(*this, *jump, record))
            header.jumps.push_back(std::move(record));
    }
    // Emptied so that a second call with the same pieces does not add the jumps again; the
    // languages are kept.
    pieces.partSamples.clear();
    pieces.questionSamples.clear();
    pieces.jumps.clear();
}

SurveyReadResult Survey::ReadXMLQuestionnaireLocked(XMLPropertyReader& reader, const File& file, int lockMode,
                                                    bool takeOver)
{
    Clear();
    // The lock is taken before the leftovers are removed and the questionnaire is read, so a
    // refused lock leaves the survey empty and those leftovers untouched.
    if (!LockFile(file, lockMode, takeOver))
        return SurveyReadResult::LockRefused;
    answer_set::RemoveKilledSavesLeftovers(file);
    // A questionnaire without questions counts as a failure, even if its element was read. This
    // and the layout test below both clear the survey, so the caller does not get a partly filled
    // one.
    if (!ReadQuestionnaireXML(reader) || GetQuestionCount() == 0)
    {
        Clear();
        return SurveyReadResult::NoQuestion;
    }
    if (!HasValidRecordLayout())
    {
        Clear();
        return SurveyReadResult::BeyondLimits;
    }
    return SurveyReadResult::Read;
}

// Keeps the order of objects, which Items relies on. The pointers lead into that vector, so they
// are good only until it changes.
std::vector<const SurveyObject*> Survey::GetObjectsOfPart(int partPosition) const
{
    std::vector<const SurveyObject*> list;
    for (const SurveyObject& object : objects)
        if (object.partPosition == partPosition)
            list.push_back(&object);
    return list;
}
