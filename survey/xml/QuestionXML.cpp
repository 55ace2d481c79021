/*
 * Converts one question record to and from its "variable" element. When writing, attributes are
 * set before the element that carries them: they stay pending until the next start tag takes them,
 * so the order of calls in each block matters. Reading begins with a record of defaults and picks
 * a reader for each child by its name, so the children may come in another order than the one
 * written. Jumps and restrictions refer to questions that may not have been read yet; they are
 * returned as read, and ConvertJump later turns a jump's names into question indexes.
 */
#include "survey/xml/QuestionXML.h"

#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/Strings.h"
#include "core/text/Variant.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "survey/xml/TranslatedTextsXML.h"

namespace
{
// Values of the record's Type that have a kind element of their own; for any other Type
// WriteKindElements writes nothing.
constexpr int LegacyMultiple = 2;
constexpr int LegacyOrdered = 3;
constexpr int LegacyNumeric = 4;
constexpr int LegacyText = 6;
constexpr int LegacyCode = 7;
constexpr int LegacyDate = 8;
// Bits of AttributsModalites, whose entries are numbered from 1 like the modalities.
constexpr int ModalityExclusive = 1;
constexpr int ModalityFixed = 2;
// How many entries of Classes are looked at when writing: indexes 0 to 254.
constexpr int WrittenClasses = 255;

// Formats through Variant, the type that ReadClasses uses to turn the text back into a number.
String Number(double value) { return Variant(value).ToString(); }

// A clear flag writes no attribute at all. AttributeFlag, on the reading side, starts from 0 to
// match.
void SetFlag(XMLPropertyWriter& writer, const char* name, bool set)
{
    if (set)
        writer.SetAttributeInt(name, 1);
}

// Writes the texts of one slot; false when a language code was refused.
bool WriteSlot(XMLPropertyWriter& writer, const char* name, const QuestionnaireLanguages& languages,
               const QuestionRecord& record, const String& defaultText, int slot)
{
    return WriteTranslatedTexts(writer, name, languages, defaultText, GetSlotTexts(record.Traductions, slot));
}

// The labels sit together in one text and each translation in a parallel one, so the token at a
// given position belongs to the same modality in all of them. The result is false as soon as one
// label's texts were refused, but the remaining modalities are still written.
bool WriteModalities(XMLPropertyWriter& writer, const QuestionnaireLanguages& languages, const QuestionRecord& record)
{
    bool ok = true;
    Strings labels = SplitDistinctTokens(record.Modalites.ToString());
    std::vector<Strings> translated;
    for (const String& text : GetSlotTexts(record.Traductions, SlotModalities))
        translated.push_back(SplitDistinctTokens(text));
    String restrictions = record.RestrictionMod ? *record.RestrictionMod : String();
    if (record.randomOrder)
        writer.SetAttributeInt("israndom", 1);
    writer.BeginElement("modalities");
    // The same ceiling as in ReadModality, which stores no modality beyond MaxModalityCount.
    for (int i = 0; i < labels.GetCount() && i < MaxModalityCount; i++)
    {
        int k = i + 1;
        if (record.Ponderations[k] != UnsetNumber)
            writer.SetAttributeDouble("weight", record.Ponderations[k]);
        SetFlag(writer, "isexclusive", (record.AttributsModalites[k] & ModalityExclusive) != 0);
        SetFlag(writer, "isfixed", (record.AttributsModalites[k] & ModalityFixed) != 0);
        writer.BeginElement("m");
        std::vector<String> texts;
        // Each language adds exactly one text here. Where its list is shorter than the labels, the
        // default label fills in: with three labels and a translated list of two, the third
        // modality is written with its untranslated label.
        for (const Strings& list : translated)
            texts.push_back(i < list.GetCount() ? *list[i] : *labels[i]);
        // The call stands on the left of && so that it runs even after an earlier failure. The
        // other way round, one refused code would keep the later labels out of the element.
        ok = WriteTranslatedTexts(writer, "label", languages, *labels[i], texts) && ok;
        String restriction = GetNumberedLine(restrictions, k);
        if (!restriction.IsEmpty())
            writer.WriteCDataElement("restrictionmod", restriction);
        writer.EndElement();
    }
    writer.EndElement();
    return ok;
}

// Without limits and classes the element is written empty, otherwise with one child for each of
// the two that is present. In both cases type, nbdecimal and format end up on the "numeric" start
// tag, because they are set before it.
void WriteNumeric(XMLPropertyWriter& writer, const QuestionRecord& record)
{
    int classes = 0;
    // Finds the length up to the last entry that is not zero. Zeros in between are kept and
    // trailing ones dropped: 10, 0, 20, 0, 0 gives classes = 3, so three values are written.
    for (int i = 0; i < WrittenClasses; i++)
        if (record.Classes[i] != 0)
            classes = i + 1;
    writer.SetAttributeInt("type", record.TypeNombre);
    writer.SetAttributeInt("nbdecimal", record.NbDecimales);
    if (!record.Format.IsEmpty())
        writer.SetAttributeString("format", record.Format.ToString());
    bool limits = record.MinNombre != UnsetNumber || record.MaxNombre != UnsetNumber;
    if (!limits && classes == 0)
    {
        writer.WriteEmptyElement("numeric");
        return;
    }
    writer.BeginElement("numeric");
    if (limits)
    {
        // Set after the "numeric" start tag, so the bounds go to "limits". A question with a
        // single bound gets a "limits" element with that attribute alone.
        if (record.MinNombre != UnsetNumber)
            writer.SetAttributeDouble("minimum", record.MinNombre);
        if (record.MaxNombre != UnsetNumber)
            writer.SetAttributeDouble("maximum", record.MaxNombre);
        writer.WriteEmptyElement("limits");
    }
    if (classes > 0)
    {
        String text;
        for (int i = 0; i < classes; i++)
        {
            if (i > 0)
                text.AppendChar(';');
            text += Number(record.Classes[i]);
        }
        // Calculee travels as an attribute of "classes", so it reaches the file only when at least
        // one class is written.
        SetFlag(writer, "active", record.Calculee != 0);
        writer.WriteElement("classes", text);
    }
    writer.EndElement();
}

// Chooses the element by Type. Each branch sets its attributes before the element is opened, and
// the multiple and ordered types share one element, since the type code on the "variable" tag
// already tells them apart.
void WriteKindElements(XMLPropertyWriter& writer, const QuestionRecord& record)
{
    if (record.Type == LegacyMultiple || record.Type == LegacyOrdered)
    {
        writer.SetAttributeInt("minresponse", record.MinReponses);
        writer.SetAttributeInt("maxresponse", record.MaxReponses);
        writer.WriteEmptyElement("multiple");
    }
    else if (record.Type == LegacyNumeric)
        WriteNumeric(writer, record);
    else if (record.Type == LegacyText)
    {
        writer.SetAttributeInt("nbcharline", record.NbCarLigne);
        writer.SetAttributeInt("nblines", record.NbLignes);
        writer.WriteEmptyElement("text");
    }
    else if (record.Type == LegacyCode)
    {
        writer.SetAttributeInt("nbcharcode", record.NbCarCode);
        writer.SetAttributeString("codetype", record.codeType.ToString());
        if (!record.Format.IsEmpty())
            writer.SetAttributeString("format", record.Format.ToString());
        if (record.FichierCodes.IsEmpty())
            writer.WriteEmptyElement("code");
        else
        {
            writer.BeginElement("code");
            writer.WriteText("codesfile", record.FichierCodes.ToString());
            writer.EndElement();
        }
    }
    else if (record.Type == LegacyDate)
    {
        if (!record.Format.IsEmpty())
            writer.SetAttributeString("format", record.Format.ToString());
        // For dates 0 means that no bound is set, whereas numeric limits use UnsetNumber.
        if (record.MinDate == 0 && record.MaxDate == 0)
            writer.WriteEmptyElement("date");
        else
        {
            // The format is already pending and goes to this start tag; minimum and maximum are
            // set after it and so go to "limits".
            writer.BeginElement("date");
            if (record.MinDate != 0)
                writer.SetAttributeDouble("minimum", record.MinDate);
            if (record.MaxDate != 0)
                writer.SetAttributeDouble("maximum", record.MaxDate);
            writer.WriteEmptyElement("limits");
            writer.EndElement();
        }
    }
}

// Spreads bits of Attributs over up to three elements, each left out when none of its bits is set.
// The semantic scale and the instruction bit are not handled here: WriteQuestionXML writes them
// with the elements they belong to.
void WriteFlags(XMLPropertyWriter& writer, const QuestionRecord& record)
{
    int bits = record.Attributs;
    if (bits & (QuestionMandatory | QuestionOtherPrecise | QuestionSingle))
    {
        SetFlag(writer, "mandatory", (bits & QuestionMandatory) != 0);
        SetFlag(writer, "otherprecise", (bits & QuestionOtherPrecise) != 0);
        SetFlag(writer, "single", (bits & QuestionSingle) != 0);
        writer.WriteEmptyElement("attributes");
    }
    if (bits & (QuestionHidden | QuestionSystem))
    {
        SetFlag(writer, "hidden", (bits & QuestionHidden) != 0);
        SetFlag(writer, "system", (bits & QuestionSystem) != 0);
        writer.WriteEmptyElement("status");
    }
    // One character for each bit, lowest bit first. QuestionFirstVelmo is 0x200, so a record with
    // 0x200 and 0x800 set gives "101000".
    String velmo;
    for (int i = 0; i < QuestionVelmoCount; i++)
        velmo.AppendChar((bits & (QuestionFirstVelmo << i)) ? '1' : '0');
    // The literal must have QuestionVelmoCount characters. If the count changed alone, a value
    // with all bits clear would no longer match and would be written for every question.
    if (velmo != "000000")
    {
        writer.SetAttributeString("value", velmo);
        writer.WriteEmptyElement("velmo");
    }
}

// The jump records hold question indexes, but the element names the target question, which
// ConvertJump looks up again after reading. The source is not written, as it is the enclosing
// question.
void WriteJumps(XMLPropertyWriter& writer, const Survey& survey, const std::vector<const JumpRecord*>& jumps)
{
    if (jumps.empty())
        return;
    writer.BeginElement("jumps");
    for (const JumpRecord* jump : jumps)
    {
        // An index outside the survey, such as the -1 that ConvertJump stores for a jump without
        // target, leaves the "goto" attribute out.
        if (jump->Arrivee >= 0 && jump->Arrivee < survey.GetQuestionCount())
            writer.SetAttributeString("goto", survey.GetQuestion(jump->Arrivee)->GetName());
        if (jump->Type & JumpWithoutCondition)
            writer.WriteEmptyElement("jump");
        else
        {
            writer.BeginElement("jump");
            WriteSampleXML(writer, survey, jump->condition, "condition", nullptr);
            writer.EndElement();
        }
    }
    writer.EndElement();
}

void WriteOptionalText(XMLPropertyWriter& writer, const char* name, const String& text)
{
    if (!text.IsEmpty())
        writer.WriteText(name, text);
}

// Optional elements: an empty text or a zero plan writes nothing.
void WriteTail(XMLPropertyWriter& writer, const QuestionRecord& record)
{
    WriteOptionalText(writer, "varauto", record.VariableAutomatique.ToString());
    if (HasText(record.Style))
        writer.WriteCDataElement("style", *record.Style);
    WriteOptionalText(writer, "theme", record.Theme.ToString());
    WriteOptionalText(writer, "subtheme", record.SousTheme.ToString());
    if (HasText(record.Regroupements))
        writer.WriteText("regroup", *record.Regroupements);
    if (record.Plan != 0)
        writer.WriteVariant("plan", record.Plan);
}
} // namespace

// The attributes of "variable" are set first, then come the texts, modalities, kind, flags,
// script, restriction, jumps and the remaining texts as children. The record is written as it
// stands, so the caller has to refresh it beforehand.
bool WriteQuestionXML(XMLPropertyWriter& writer, const Survey& survey, const QuestionRecord& record,
                      const std::vector<const JumpRecord*>& jumps)
{
    QuestionnaireLanguages languages = GetQuestionnaireLanguages(survey.GetHeader());
    // Tested before the first call to the writer: a refused current language leaves neither a
    // pending attribute nor an open element behind.
    if (!IsValidLanguageCode(languages.current))
        return false;
    bool ok = true;
    writer.SetAttributeString("type", QuestionTypeCode(record.Type));
    writer.SetAttributeInt("id", record.Id);
    writer.SetAttributeString("name", record.Variable.ToString());
    writer.BeginElement("variable");
    if (record.Attributs & QuestionSemanticScale)
    {
        writer.SetAttributeInt("issemantic", 1);
        writer.WriteEmptyElement("scale");
    }
    ok = WriteSlot(writer, "label", languages, record, record.Libelle.ToString(), SlotLabel) && ok;
    ok = WriteSlot(writer, "shortlabel", languages, record, record.LibelleCourt.ToString(), SlotShortLabel) && ok;
    if (!record.Consigne.IsEmpty())
    {
        // The pending attribute goes to the element's start tag, written first.
        writer.SetAttributeInt("isauto", (record.Attributs & QuestionInstructionNotAutomatic) ? 0 : 1);
        ok = WriteSlot(writer, "instruction", languages, record, record.Consigne.ToString(), SlotInstruction) && ok;
    }
    if (!record.Alerte.IsEmpty())
        ok = WriteSlot(writer, "alert", languages, record, record.Alerte.ToString(), SlotAlert) && ok;
    // NbModalites only decides whether the element appears; the number of "m" children comes from
    // the labels themselves.
    if (record.NbModalites != 0)
        ok = WriteModalities(writer, languages, record) && ok;
    WriteKindElements(writer, record);
    WriteFlags(writer, record);
    if (HasText(record.Basic))
    {
        if (record.OptionsBasic != 0)
            writer.SetAttributeInt("options", record.OptionsBasic);
        writer.WriteCDataElement("basic", *record.Basic);
    }
    if (record.Restriction)
        WriteSampleXML(writer, survey, *record.Restriction, "restrictions", nullptr);
    WriteJumps(writer, survey, jumps);
    WriteTail(writer, record);
    writer.EndElement();
    return ok;
}

namespace
{
// The state of one "variable" element being read.
struct QuestionReading
{
    XMLPropertyReader& reader;
    const Survey& survey;
    // A copy taken once for the question, so all its texts are read in the same languages and in
    // the same order.
    QuestionnaireLanguages languages;
    QuestionRecord& record;
    // This and the jumps belong to the caller. They are only filled here and are converted by
    // Survey::ConvertXMLPieces once the questions exist.
    XMLSample& restriction;
    std::vector<std::unique_ptr<XMLJump>>& jumps;
};

bool Named(const XMLPropertyReader& reader, const char* name)
{
    return reader.GetStartName().Compare(name, false) == 0;
}

// Reads a multilingual element into a fixed field and a translation slot.
template <int N>
bool ReadSlot(QuestionReading& q, const char* name, FixedText<N>& field, int slot)
{
    // Returns false without reading anything when the element has another name, which lets
    // ReadQuestionChild chain several calls with ||.
    if (!Named(q.reader, name))
        return false;
    String text;
    std::vector<String> texts;
    ReadTranslatedTexts(q.reader, q.languages, text, texts);
    field.Set(text);
    SetSlotTexts(q.record.Traductions, slot, texts);
    return true;
}

// The field changes only when GetText succeeds, so a caller can try several names in turn on the
// same element.
template <int N>
bool ReadFixedText(XMLPropertyReader& reader, const char* name, FixedText<N>& field)
{
    String text;
    if (!reader.GetText(name, text))
        return false;
    field.Set(text);
    return true;
}

template <int N>
void ReadFixedAttribute(const XMLPropertyReader& reader, const char* name, FixedText<N>& field)
{
    String text;
    reader.GetAttributeString(name, text);
    // Finding the attribute tells a missing one from an empty one: a missing attribute keeps the
    // record's default, an empty one clears the field.
    if (reader.GetAttributes().Find(name))
        field.Set(text);
}

int AttributeFlag(const XMLPropertyReader& reader, const char* name)
{
    int value = 0;
    reader.GetAttributeInt(name, value);
    return value;
}

// Adds the bit but never takes it away, so a bit that is already set stays set whatever the
// attribute says.
void SetBit(int& bits, int bit, bool set)
{
    if (set)
        bits |= bit;
}

// One "m": its weight and flags, its labels and its restriction.
void ReadModality(QuestionReading& q, Strings& labels, std::vector<Strings>& translated, Strings& restrictions)
{
    QuestionRecord& record = q.record;
    // A modality beyond the ceiling is still read to its end, to bring the reader to the next
    // element, but nothing of it is stored.
    bool kept = record.NbModalites < MaxModalityCount;
    // The first "m" fills index 1; ReadModalities deals with weight 0 itself.
    int k = record.NbModalites + 1;
    if (kept)
    {
        record.NbModalites = k;
        double weight = UnsetNumber;
        q.reader.GetAttributeDouble("weight", weight);
        record.Ponderations[k] = weight;
        // One weighted modality is enough to mark the question as weighted. The others keep
        // UnsetNumber, which the writer leaves out again.
        if (weight != UnsetNumber)
            record.weightsPresent = 1;
        // Builds the bits of ModalityFixed and ModalityExclusive: fixed alone gives 2, exclusive
        // alone 1, both together 3.
        record.AttributsModalites[k] = AttributeFlag(q.reader, "isfixed") * 2 + AttributeFlag(q.reader, "isexclusive");
    }
    String label;
    std::vector<String> texts;
    String restriction;
    // The weight and flags belong to the "m" start tag, so they are taken before this call moves
    // on to the children.
    q.reader.EnterElement("m");
    // The closing test runs before ReadNode, for an element that is already at its end, and again
    // after it, for a node that has just ended the element. The other child loops follow the same
    // pattern.
    while (!q.reader.PopClosedElement() && q.reader.ReadNode() && !q.reader.PopClosedElement())
    {
        if (Named(q.reader, "label"))
            ReadTranslatedTexts(q.reader, q.languages, label, texts);
        q.reader.ReadElementCData("restrictionmod", restriction);
        q.reader.SkipElement();
    }
    if (!kept)
        return;
    // Each list receives one entry for a kept modality, even an empty one. Skipping the empty ones
    // would shift the later entries onto the wrong modality.
    labels.AddString(label);
    for (size_t i = 0; i < translated.size(); i++)
        translated[i].AddString(i < texts.size() ? texts[i] : String());
    restrictions.AddString(restriction);
}

void ReadModalities(QuestionReading& q)
{
    QuestionRecord& record = q.record;
    record.randomOrder = AttributeFlag(q.reader, "israndom");
    record.Ponderations[0] = 0;
    record.weightsPresent = 0;
    // ReadModality takes this as the number already stored and derives the next index from it, so
    // it must be 0 before the first "m".
    record.NbModalites = 0;
    Strings labels;
    Strings restrictions;
    // One list for each language code, in the order of the codes, even for a language without any
    // translated label.
    std::vector<Strings> translated(q.languages.codes.size());
    q.reader.EnterElement("modalities");
    while (!q.reader.PopClosedElement() && q.reader.ReadNode() && !q.reader.PopClosedElement())
    {
        if (Named(q.reader, "m"))
            ReadModality(q, labels, translated, restrictions);
        q.reader.SkipElement();
    }
    record.Modalites.Set(JoinStrings(labels));
    std::vector<String> joined;
    for (const Strings& list : translated)
        joined.push_back(JoinStrings(list));
    SetSlotTexts(record.Traductions, SlotModalities, joined);
    // Restrictions are stored as lines that carry the modality's number from 1, and modalities
    // without one have no line. Restrictions on the first and third modality give a line starting
    // with "1=" and one starting with "3=", which WriteModalities finds again by number.
    String lines;
    for (int i = 0; i < restrictions.GetCount(); i++)
        if (!restrictions[i]->IsEmpty())
            lines += Variant(i + 1).ToString() + "=" + *restrictions[i] + "\r\n";
    if (lines.IsEmpty())
        record.RestrictionMod.reset();
    else
        record.RestrictionMod = lines;
}

void ReadLimits(XMLPropertyReader& reader, double& minimum, double& maximum)
{
    reader.GetAttributeDouble("minimum", minimum);
    reader.GetAttributeDouble("maximum", maximum);
}

void ReadClasses(QuestionRecord& record, const String& text)
{
    Strings parts;
    parts.Split(text.GetText(), ';');
    // Values beyond the array are dropped, and entries that the text does not reach keep what they
    // had. The text "10;0;20" sets indexes 0 to 2 only.
    for (int i = 0; i < parts.GetCount() && i < ModalityArraySize; i++)
        record.Classes[static_cast<size_t>(i)] = Variant(*parts[i]).ToDouble();
}

void ReadNumeric(QuestionReading& q)
{
    QuestionRecord& record = q.record;
    q.reader.GetAttributeInt("type", record.TypeNombre);
    q.reader.GetAttributeInt("nbdecimal", record.NbDecimales);
    ReadFixedAttribute(q.reader, "format", record.Format);
    q.reader.EnterElement("numeric");
    while (!q.reader.PopClosedElement() && q.reader.ReadNode() && !q.reader.PopClosedElement())
    {
        if (Named(q.reader, "limits"))
            ReadLimits(q.reader, record.MinNombre, record.MaxNombre);
        else if (Named(q.reader, "classes"))
        {
            // An attribute of the start tag, so it is taken before ReadElementString reads on into
            // the text.
            record.Calculee = AttributeFlag(q.reader, "active");
            String text;
            q.reader.ReadElementString("classes", text);
            ReadClasses(record, text);
        }
        q.reader.SkipElement();
    }
}

void ReadCode(QuestionReading& q)
{
    QuestionRecord& record = q.record;
    q.reader.GetAttributeInt("nbcharcode", record.NbCarCode);
    ReadFixedAttribute(q.reader, "codetype", record.codeType);
    ReadFixedAttribute(q.reader, "format", record.Format);
    q.reader.EnterElement("code");
    while (!q.reader.PopClosedElement() && q.reader.ReadNode() && !q.reader.PopClosedElement())
    {
        ReadFixedText(q.reader, "codesfile", record.FichierCodes);
        q.reader.SkipElement();
    }
}

void ReadDate(QuestionReading& q)
{
    ReadFixedAttribute(q.reader, "format", q.record.Format);
    q.reader.EnterElement("date");
    while (!q.reader.PopClosedElement() && q.reader.ReadNode() && !q.reader.PopClosedElement())
    {
        if (Named(q.reader, "limits"))
            ReadLimits(q.reader, q.record.MinDate, q.record.MaxDate);
        q.reader.SkipElement();
    }
}

void ReadJumps(QuestionReading& q)
{
    q.reader.EnterElement("jumps");
    while (!q.reader.PopClosedElement() && q.reader.ReadNode() && !q.reader.PopClosedElement())
    {
        if (Named(q.reader, "jump"))
        {
            auto jump = std::make_unique<XMLJump>();
            // The name comes from the "variable" start tag and is therefore known before any
            // child. Source and target stay names because the target may be a question further
            // down the file.
            jump->source = q.record.Variable.ToString();
            q.reader.GetAttributeString("goto", jump->target);
            q.reader.EnterElement("jump");
            while (!q.reader.PopClosedElement() && q.reader.ReadNode() && !q.reader.PopClosedElement())
            {
                if (Named(q.reader, "condition"))
                    ReadSampleXML(q.reader, jump->condition);
                q.reader.SkipElement();
            }
            // A jump without target or without condition is kept as well; ConvertJump expresses
            // that in its Type.
            q.jumps.push_back(std::move(jump));
        }
        q.reader.SkipElement();
    }
}

// The counterpart of WriteFlags, together with the semantic scale. An element with another name
// changes nothing.
void ReadFlags(QuestionReading& q)
{
    int& bits = q.record.Attributs;
    if (Named(q.reader, "scale"))
        SetBit(bits, QuestionSemanticScale, AttributeFlag(q.reader, "issemantic") != 0);
    else if (Named(q.reader, "attributes"))
    {
        SetBit(bits, QuestionMandatory, AttributeFlag(q.reader, "mandatory") != 0);
        SetBit(bits, QuestionOtherPrecise, AttributeFlag(q.reader, "otherprecise") != 0);
        SetBit(bits, QuestionSingle, AttributeFlag(q.reader, "single") != 0);
    }
    else if (Named(q.reader, "status"))
    {
        SetBit(bits, QuestionHidden, AttributeFlag(q.reader, "hidden") != 0);
        SetBit(bits, QuestionSystem, AttributeFlag(q.reader, "system") != 0);
    }
    else if (Named(q.reader, "velmo"))
    {
        String value;
        q.reader.GetAttributeString("value", value);
        // A value that is too short leaves the remaining bits alone, and characters after the
        // sixth are ignored: "101" sets 0x200 and 0x800.
        for (int i = 0; i < QuestionVelmoCount && i < value.GetLength(); i++)
            SetBit(bits, QuestionFirstVelmo << i, value[i] == '1');
    }
}

// cdata selects the reading call that fits how the element was written: "basic" and "style" as
// CDATA, "regroup" as plain text.
void ReadOwnedText(XMLPropertyReader& reader, const char* name, OwnedText& field, bool cdata)
{
    String text;
    if (cdata ? reader.ReadElementCData(name, text) : reader.GetText(name, text))
        field = text;
}

// One child of "variable"; children nobody expects are skipped by the caller.
void ReadQuestionChild(QuestionReading& q)
{
    QuestionRecord& record = q.record;
    XMLPropertyReader& reader = q.reader;
    // The chain stops at the first name that matches, because ReadSlot has then already read that
    // element.
    if (ReadSlot(q, "label", record.Libelle, SlotLabel) || ReadSlot(q, "shortlabel", record.LibelleCourt, SlotShortLabel) ||
        ReadSlot(q, "alert", record.Alerte, SlotAlert))
        return;
    if (Named(reader, "instruction"))
    {
        // The element says that the instruction is automatic, the record that it is not, hence the
        // reversed test: isauto = 0 sets the bit. It is read before ReadSlot goes on to the texts.
        SetBit(record.Attributs, QuestionInstructionNotAutomatic, AttributeFlag(reader, "isauto") == 0);
        ReadSlot(q, "instruction", record.Consigne, SlotInstruction);
    }
    else if (Named(reader, "modalities"))
        ReadModalities(q);
    else if (Named(reader, "multiple"))
    {
        reader.GetAttributeInt("minresponse", record.MinReponses);
        reader.GetAttributeInt("maxresponse", record.MaxReponses);
    }
    else if (Named(reader, "numeric"))
        ReadNumeric(q);
    else if (Named(reader, "text"))
    {
        reader.GetAttributeInt("nbcharline", record.NbCarLigne);
        reader.GetAttributeInt("nblines", record.NbLignes);
    }
    else if (Named(reader, "code"))
        ReadCode(q);
    else if (Named(reader, "date"))
        ReadDate(q);
    else if (Named(reader, "basic"))
    {
        reader.GetAttributeInt("options", record.OptionsBasic);
        ReadOwnedText(reader, "basic", record.Basic, true);
    }
    else if (Named(reader, "restrictions"))
        ReadSampleXML(reader, q.restriction);
    else if (Named(reader, "jumps"))
        ReadJumps(q);
    else if (Named(reader, "plan"))
        reader.GetInt("plan", record.Plan);
    else
    {
        // These calls need no else between them, since each checks the element's name itself.
        ReadFlags(q);
        ReadFixedText(reader, "varauto", record.VariableAutomatique);
        ReadOwnedText(reader, "style", record.Style, true);
        ReadFixedText(reader, "theme", record.Theme);
        ReadFixedText(reader, "subtheme", record.SousTheme);
        ReadOwnedText(reader, "regroup", record.Regroupements, false);
    }
}
} // namespace

std::unique_ptr<QuestionRecord> ReadQuestionXML(XMLPropertyReader& reader, const Survey& survey,
                                                XMLSample& restriction, std::vector<std::unique_ptr<XMLJump>>& jumps)
{
    auto record = std::make_unique<QuestionRecord>();
    SetQuestionRecordDefaults(*record);
    String code;
    reader.GetAttributeString("type", code);
    record->Type = QuestionTypeFromCode(code.GetText());
    reader.GetAttributeInt("id", record->Id);
    ReadFixedAttribute(reader, "name", record->Variable);
    // The survey's header must already hold its languages, because they decide which translations
    // are read.
    QuestionReading q{reader, survey, GetQuestionnaireLanguages(survey.GetHeader()), *record, restriction, jumps};
    // Sized before any child is read, so that each language has its entry when SetSlotTexts stores
    // the texts.
    record->Traductions.resize(q.languages.codes.size());
    // The element is entered under whatever name it has; recognising a question is left to the
    // caller.
    String own = reader.GetStartName();
    // If the element cannot be entered, the record is still returned, with its defaults and the
    // attributes read above.
    bool entered = reader.EnterElement(own);
    while (entered && !reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        ReadQuestionChild(q);
        reader.SkipElement();
    }
    // Question::ToRecord sets these whenever the record is written; the
    // element does not carry them.
    record->Attributs &= ~(QuestionFirstOfGroup | QuestionRestricted | QuestionAutomatic);
    return record;
}

// The record is overwritten as soon as the source is found, so after a false result its content
// must not be used.
bool ConvertJump(const Survey& survey, const XMLJump& jump, JumpRecord& record)
{
    const Question* source = survey.FindQuestion(jump.source);
    if (!source)
        return false;
    record = JumpRecord();
    // A jump record refers to questions by their place in the survey, so the name is first
    // resolved to a question and then that question to its index.
    for (int i = 0; i < survey.GetQuestionCount(); i++)
        if (survey.GetQuestion(i) == source)
            record.Depart = i;
    // Stands for "no target" unless one is found below. An empty name is allowed and sets
    // JumpWithoutTarget, while a name that matches no question drops the jump, as keeping it would
    // turn it into a jump without target.
    record.Arrivee = -1;
    if (!jump.target.IsEmpty())
    {
        const Question* target = survey.FindQuestion(jump.target);
        if (!target)
            return false;
        for (int i = 0; i < survey.GetQuestionCount(); i++)
            if (survey.GetQuestion(i) == target)
                record.Arrivee = i;
    }
    else
        record.Type |= JumpWithoutTarget;
    // A condition made only of a script expression is kept, not taken for none.
    if (jump.condition.GetCount() > 0 || !jump.condition.expression.IsEmpty())
        ConvertSample(survey, jump.condition, record.condition);
    else
        record.Type |= JumpWithoutCondition;
    return true;
}
