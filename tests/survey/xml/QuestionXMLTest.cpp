/*
 * Writes question records as XML, reads them back and compares both the markup and the record
 * fields. QuestionSurvey provides the survey that both directions need: its languages name the
 * text elements, and its questions Sexe, Age and Avis, at positions 0, 1 and 2, give jumps and
 * conditions something to refer to. Read returns the record and leaves the restriction and the
 * jumps in the fixture, replacing those of the previous call. Jumps are read as names, and
 * ConvertJump turns them into positions.
 */
#include "survey/xml/QuestionXML.h"

#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/StdString.h"
#include "survey/xml/TranslatedTextsXML.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Gives an absent text a visible form, so that it does not compare equal to an empty one.
std::string ToStdString(const OwnedText& s)
{
    return s ? ToStdString(*s) : std::string("(none)");
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A French questionnaire with an English translation and three questions.
struct QuestionSurvey
{
    // The translation code can be replaced, which lets a test plant one that cannot serve as an
    // element name.
    explicit QuestionSurvey(const char* translation = "EN")
    {
        survey.GetHeader().Langue.Set("FR");
        LanguageEntry entry;
        entry.texts[SlotLanguage] = String(translation);
        survey.GetHeader().Traductions.push_back(entry);
        surveytest::AddQuestion(survey, TypeClosed, "Sexe", "Homme ; Femme");
        surveytest::AddQuestion(survey, TypeNumeric, "Age");
        surveytest::AddQuestion(survey, TypeText, "Avis");
    }

    // The record is not added to the survey. Its translations are sized to the survey's language
    // list, so entry 0 of the record goes with entry 0 of the header, English by default.
    QuestionRecord NewRecord(int type, const char* name) const
    {
        QuestionRecord record;
        SetQuestionRecordDefaults(record);
        record.Type = type;
        record.Variable.Set(name);
        record.Traductions.resize(survey.GetHeader().Traductions.size());
        return record;
    }

    std::string Write(const QuestionRecord& record, const std::vector<const JumpRecord*>& jumps = {},
                      bool expectOk = true) const
    {
        String bytes;
        {
            // The stream and the writer live in an inner block, so both are gone before the bytes
            // are read.
            BufferOutputStream output(bytes);
            XMLPropertyWriter writer(output, false);
            EXPECT_EQ(WriteQuestionXML(writer, survey, record, jumps), expectOk);
        }
        std::string all = ToStdString(bytes);
        // Skips the XML declaration, whose last four characters are the ones searched for, so
        // callers compare the variable element alone. When nothing follows the declaration the
        // result is empty.
        return all.substr(all.find("?>\r\n") + 4);
    }

    std::unique_ptr<QuestionRecord> Read(const std::string& xml)
    {
        String source = String::FromBytes(xml.data(), static_cast<int>(xml.size()));
        BufferInputStream input(source);
        XMLPropertyReader reader(input);
        // The reader has to stand on the variable element before ReadQuestionXML is called.
        EXPECT_TRUE(reader.ReadNode());
        restriction = std::make_unique<XMLSample>();
        jumps.clear();
        return ReadQuestionXML(reader, survey, *restriction, jumps);
    }

    Survey survey;
    std::unique_ptr<XMLSample> restriction;
    std::vector<std::unique_ptr<XMLJump>> jumps;
};
} // namespace

TEST(QuestionXMLTest, ClosedQuestionRoundTrip)
{
    QuestionSurvey s;
    QuestionRecord record = s.NewRecord(2, "Loisirs");
    record.Id = 12;
    record.Libelle.Set(Literal("Vos loisirs préférés"));
    ASSERT_FALSE(record.Traductions.empty());
    record.Traductions[0].texts[SlotLabel] = String("Your hobbies");
    // One translation for three labels, matched by position: Lecture, the first label written,
    // gets the English text Sport, and the others fall back to their own French label.
    record.Traductions[0].texts[SlotModalities] = String("Sport");
    // Sport is listed twice and its first occurrence is dropped, which leaves 1 Lecture, 2 Sport,
    // 3 Cinema. NbModalites and the arrays per label follow that shorter list: the weight at index
    // 2 goes to Sport, the attribute at 1 to Lecture and the one at 3 to Cinema.
    record.Modalites.Set("Sport ; Lecture ; Sport ; Cinema");
    record.NbModalites = 3;
    record.Ponderations[2] = 1.5;
    record.AttributsModalites[1] = 1;
    record.AttributsModalites[3] = 2;
    // The number before the equals sign is the label the condition applies to. The XML holds just
    // the condition, so reading has to rebuild the 3 from the label's place in the list.
    record.RestrictionMod = String("3=Age > 18\r\n");
    record.MinReponses = 1;
    record.MaxReponses = 2;
    record.randomOrder = 1;
    // 0x400 and 0x4000 together become the velmo value 010001; the other three bits become the
    // mandatory, single and hidden attributes.
    record.Attributs = 0x1 | 0x40000 | 0x400 | 0x4000 | 0x8000;
    record.Plan = 3;
    record.Theme.Set("Vie");

    std::string xml = s.Write(record);
    EXPECT_TRUE(Contains(xml, "<variable type=\"FM\" id=\"12\" name=\"Loisirs\">")) << xml;
    // The literal is split after an escape because the f that follows is a hex digit and would be
    // taken as part of it.
    EXPECT_TRUE(Contains(xml, "<label>\r\n\t\t<fr>Vos loisirs pr\xC3\xA9""f\xC3\xA9""r\xC3\xA9s</fr>\r\n\t\t<en>Your hobbies</en>"));
    EXPECT_FALSE(Contains(xml, "<shortlabel>"));
    EXPECT_TRUE(Contains(xml, "<modalities israndom=\"1\">"));
    EXPECT_TRUE(Contains(xml, "<m isexclusive=\"1\">\r\n\t\t\t<label>\r\n\t\t\t\t<fr>Lecture</fr>\r\n\t\t\t\t<en>Sport</en>"));
    EXPECT_TRUE(Contains(xml, "<m weight=\"1.5\">\r\n\t\t\t<label>\r\n\t\t\t\t<fr>Sport</fr>\r\n\t\t\t\t<en>Sport</en>"));
    EXPECT_TRUE(Contains(xml, "<restrictionmod><![CDATA[Age > 18]]></restrictionmod>"));
    EXPECT_TRUE(Contains(xml, "<multiple minresponse=\"1\" maxresponse=\"2\"/>"));
    EXPECT_TRUE(Contains(xml, "<attributes mandatory=\"1\" single=\"1\"/>"));
    EXPECT_TRUE(Contains(xml, "<status hidden=\"1\"/>"));
    EXPECT_TRUE(Contains(xml, "<velmo value=\"010001\"/>"));
    EXPECT_TRUE(Contains(xml, "<plan>3</plan>"));

    auto read = s.Read(xml);
    EXPECT_EQ(read->Type, 2);
    EXPECT_EQ(read->Id, 12);
    EXPECT_EQ(ToStdString(read->Variable.ToString()), "Loisirs");
    EXPECT_EQ(ToStdString(read->Libelle.ToString()), ToStdString(Literal("Vos loisirs préférés")));
    ASSERT_FALSE(read->Traductions.empty());
    EXPECT_EQ(ToStdString(read->Traductions[0].texts[SlotLabel]), "Your hobbies");
    EXPECT_EQ(read->NbModalites, 3); // the label listed twice is written once
    EXPECT_EQ(ToStdString(read->Modalites.ToString()), "Lecture ; Sport ; Cinema");
    EXPECT_EQ(ToStdString(read->Traductions[0].texts[SlotModalities]), "Sport ; Sport ; Cinema"); // missing translations take the default label
    EXPECT_EQ(read->Ponderations[2], 1.5);
    // 32767 marks a label without a weight. One weighted label is enough to set weightsPresent.
    EXPECT_EQ(read->Ponderations[1], 32767);
    EXPECT_EQ(read->weightsPresent, 1);
    EXPECT_EQ(read->AttributsModalites[1], 1);
    EXPECT_EQ(read->AttributsModalites[3], 2);
    EXPECT_EQ(ToStdString(read->RestrictionMod), "3=Age > 18\r\n");
    EXPECT_EQ(read->randomOrder, 1);
    EXPECT_EQ(read->MaxReponses, 2);
    EXPECT_EQ(read->Attributs, record.Attributs);
    EXPECT_EQ(read->Plan, 3);
    EXPECT_EQ(ToStdString(read->Theme.ToString()), "Vie");
}

TEST(QuestionXMLTest, NumericLimitsAndClasses)
{
    QuestionSurvey s;
    struct Case
    {
        // 32767 means that no limit is set, so it is not written, and with both ends unset the
        // limits element disappears. 0 is a real limit: the third case writes a minimum of 0 and
        // no maximum.
        double minimum, maximum;
        // A zero between two classes is kept, as in 10;0;20, while the unused places after the
        // last class are not written. The whole array is compared after reading, so those places
        // must return to their defaults.
        std::vector<double> classes;
        std::string written;
    } cases[] = {
        {32767, 32767, {}, "<numeric type=\"2\" nbdecimal=\"2\"/>"},
        {32767, 32767, {10, 0, 20}, "<numeric type=\"2\" nbdecimal=\"2\">\r\n\t\t<classes>10;0;20</classes>\r\n\t</numeric>"},
        {0, 32767, {}, "<numeric type=\"2\" nbdecimal=\"2\">\r\n\t\t<limits minimum=\"0\"/>\r\n\t</numeric>"},
        {-5, 99.5, {1.5}, "<limits minimum=\"-5\" maximum=\"99.5\"/>\r\n\t\t<classes>1.5</classes>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.written);
        QuestionRecord record = s.NewRecord(4, "Age");
        record.MinNombre = c.minimum;
        record.MaxNombre = c.maximum;
        for (size_t i = 0; i < c.classes.size(); i++)
            record.Classes[i] = c.classes[i];
        std::string xml = s.Write(record);
        EXPECT_TRUE(Contains(xml, c.written)) << xml;
        auto read = s.Read(xml);
        EXPECT_EQ(read->MinNombre, c.minimum);
        EXPECT_EQ(read->MaxNombre, c.maximum);
        EXPECT_EQ(read->Classes, record.Classes);
    }
}

TEST(QuestionXMLTest, OtherKinds)
{
    QuestionSurvey s;
    QuestionRecord code = s.NewRecord(7, "Commune");
    code.NbCarCode = 5;
    code.codeType.Set("INSEE");
    code.FichierCodes.Set("communes.txt");
    code.Format.Set("#####");
    std::string xml = s.Write(code);
    EXPECT_TRUE(Contains(xml, "<code nbcharcode=\"5\" codetype=\"INSEE\" format=\"#####\">\r\n\t\t<codesfile>communes.txt"));
    auto read = s.Read(xml);
    EXPECT_EQ(read->NbCarCode, 5);
    EXPECT_EQ(ToStdString(read->codeType.ToString()), "INSEE");
    EXPECT_EQ(ToStdString(read->FichierCodes.ToString()), "communes.txt");
    EXPECT_EQ(ToStdString(read->Format.ToString()), "#####");

    QuestionRecord date = s.NewRecord(8, "Naissance");
    date.MinDate = 700000;
    xml = s.Write(date);
    EXPECT_TRUE(Contains(xml, "<date>\r\n\t\t<limits minimum=\"700000\"/>")) << xml;
    read = s.Read(xml);
    EXPECT_EQ(read->MinDate, 700000);
    // A limit that is absent from the XML leaves 0, which for dates means not set.
    EXPECT_EQ(read->MaxDate, 0);

    QuestionRecord text = s.NewRecord(6, "Avis");
    text.NbCarLigne = 60;
    text.NbLignes = 4;
    text.Consigne.Set("Soyez bref");
    // The bit and the XML attribute have opposite senses: a set 0x80 is written as isauto 0, and
    // it is also set when an instruction has no isauto at all.
    text.Attributs |= 0x80;
    text.Basic = String("x = 1");
    text.OptionsBasic = 2;
    // Holds the sequence that ends a CDATA section, so the text survives only if the writer does
    // not put it there unchanged.
    text.Style = String("a]]>b");
    text.VariableAutomatique.Set("Auto");
    xml = s.Write(text);
    EXPECT_TRUE(Contains(xml, "<instruction isauto=\"0\">")) << xml;
    EXPECT_TRUE(Contains(xml, "<basic options=\"2\"><![CDATA[x = 1]]></basic>"));
    read = s.Read(xml);
    EXPECT_EQ(read->NbCarLigne, 60);
    EXPECT_EQ(read->NbLignes, 4);
    EXPECT_EQ(ToStdString(read->Consigne.ToString()), "Soyez bref");
    EXPECT_TRUE(read->Attributs & 0x80);
    EXPECT_EQ(ToStdString(read->Basic), "x = 1");
    EXPECT_EQ(read->OptionsBasic, 2);
    EXPECT_EQ(ToStdString(read->Style), "a]]>b");
    EXPECT_EQ(ToStdString(read->VariableAutomatique.ToString()), "Auto");
}

TEST(QuestionXMLTest, ReadingParticulars)
{
    struct Case
    {
        std::string xml;
        // An unknown type code gives -1 and not a failure. In that same case an unknown element,
        // with its child, is passed over and the velmo bits are still read.
        int type;
        int attributes;
    } cases[] = {
        {"<variable type=\"OT\" name=\"A\"><instruction><fr>x</fr></instruction></variable>", 6, 0x80},
        {"<variable type=\"OT\" name=\"A\"><instruction isauto=\"1\"><fr>x</fr></instruction></variable>", 6, 0},
        {"<variable type=\"ZZ\" name=\"A\"><velmo value=\"010001\"/><unknown><deep/></unknown></variable>", -1,
         0x400 | 0x4000},
        {"<variable type=\"FE\" name=\"A\"><scale issemantic=\"1\"/><status system=\"1\"/></variable>", 5,
         0x20000 | 0x10000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        QuestionSurvey s;
        auto read = s.Read(c.xml);
        EXPECT_EQ(read->Type, c.type);
        QuestionRecord defaults;
        SetQuestionRecordDefaults(defaults);
        // Attributes start from the defaults and gain the bits listed per case. 0x20 is masked out
        // because none of these inputs leaves it set after reading.
        EXPECT_EQ(read->Attributs, (defaults.Attributs & ~0x20) | c.attributes);
    }
    QuestionSurvey s;
    // A name of 60 letters is cut to the 40 that are kept; the question is not refused.
    auto longName = s.Read("<variable type=\"FU\" name=\"" + std::string(60, 'n') + "\"/>");
    EXPECT_EQ(longName->Variable.GetLength(), 40);
}

TEST(QuestionXMLTest, TooManyCategoriesAreDropped)
{
    QuestionSurvey s;
    std::string xml = "<variable type=\"FU\" name=\"A\"><modalities>";
    for (int i = 0; i < 300; i++)
        xml += "<m weight=\"2\"><label><fr>c" + std::to_string(i) + "</fr></label></m>";
    xml += "</modalities></variable>";
    auto read = s.Read(xml);
    // The surplus labels are dropped without failing the read. Labels count from 1, so the last
    // weight kept sits at index MaxModalityCount itself.
    EXPECT_EQ(read->NbModalites, MaxModalityCount);
    EXPECT_EQ(read->Ponderations[MaxModalityCount], 2);
}

TEST(QuestionXMLTest, JumpsAndRestriction)
{
    QuestionSurvey s;
    QuestionRecord record = s.NewRecord(1, "Sexe");
    record.Modalites.Set("Homme ; Femme");
    record.NbModalites = 2;
    FilterRecord restriction;
    FilterCondition condition;
    // A question position, written as a name: 1 becomes Age in the XML. The same filter serves as
    // the question's restriction and as the condition of the second jump.
    condition.Variable = 1;
    condition.Operateur = -1;
    condition.Numerique = 2;
    restriction.conditions.push_back(condition);
    record.Restriction = restriction;

    JumpRecord toAvis;
    toAvis.Depart = 0;
    toAvis.Arrivee = 2;
    toAvis.Type = JumpWithoutCondition;
    JumpRecord conditional;
    conditional.Depart = 0;
    // Without a target the jump element has no goto, and reading brings back -1.
    conditional.Arrivee = -1;
    conditional.Type = JumpWithoutTarget;
    conditional.condition = restriction;
    std::string xml = s.Write(record, {&toAvis, &conditional});
    EXPECT_TRUE(Contains(xml, "<restrictions>\r\n\t\t<exp>\r\n\t\t\t<v>Age</v>")) << xml;
    EXPECT_TRUE(Contains(xml, "<jumps>\r\n\t\t<jump goto=\"Avis\"/>\r\n\t\t<jump>\r\n\t\t\t<condition>"));

    auto read = s.Read(xml);
    EXPECT_EQ(s.restriction->GetCount(), 1);
    ASSERT_EQ(s.jumps.size(), 2u);
    JumpRecord first, second;
    ASSERT_TRUE(ConvertJump(s.survey, *s.jumps[0], first));
    // The jump element names its target but not its start. Position 0 comes from the enclosing
    // variable, whose name Sexe is also the survey's first question.
    EXPECT_EQ(first.Depart, 0);
    EXPECT_EQ(first.Arrivee, 2);
    EXPECT_EQ(first.Type, JumpWithoutCondition);
    ASSERT_TRUE(ConvertJump(s.survey, *s.jumps[1], second));
    EXPECT_EQ(second.Arrivee, -1);
    EXPECT_EQ(second.Type, JumpWithoutTarget);
    ASSERT_EQ(second.condition.conditions.size(), 1u);
    EXPECT_EQ(second.condition.conditions[0].Numerique, 2);
}

TEST(QuestionXMLTest, ConvertJumpRules)
{
    QuestionSurvey s;
    struct Case
    {
        const char* source;
        const char* target;
        const char* expression;
        bool kept;
        // The two flags are independent: no target and no condition gives both, a target with a
        // script gives 0. An empty target is accepted, whereas a name the survey does not know, at
        // either end, makes ConvertJump refuse the jump.
        int type;
    } cases[] = {
        {"Sexe", "Avis", "", true, JumpWithoutCondition},
        {"Sexe", "", "", true, JumpWithoutCondition | JumpWithoutTarget},
        {"Sexe", "Avis", "Age > 3", true, 0}, // a script-only condition is kept
        {"Inconnue", "Avis", "", false, 0},
        {"Sexe", "Inconnue", "", false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.source) + "->" + c.target);
        XMLJump jump;
        jump.source = c.source;
        jump.target = c.target;
        jump.condition.expression = c.expression;
        JumpRecord record;
        ASSERT_EQ(ConvertJump(s.survey, jump, record), c.kept);
        // After a refusal the contents of the record are not looked at.
        if (!c.kept)
            continue;
        EXPECT_EQ(record.Type, c.type);
        if (*c.expression)
        {
            EXPECT_EQ(ToStdString(record.condition.Basic), c.expression);
        }
    }
}

TEST(QuestionXMLTest, LanguageCodesThatCannotBeElementNames)
{
    struct Case
    {
        // Letters, digits, hyphen and underscore pass; empty codes, spaces, markup characters and
        // bytes beyond ASCII do not. The last two codes mark the length limit: 40 characters are
        // accepted, 41 are not.
        const char* code;
        bool valid;
    } cases[] = {{"EN", true}, {"pt-BR", true}, {"x_1", true}, {"", false}, {"a b", false}, {"a><b", false},
                 {"\xE9t\xE9", false}, {"0123456789012345678901234567890123456789", true},
                 {"01234567890123456789012345678901234567890", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(IsValidLanguageCode(c.code), c.valid);
    }

    QuestionSurvey s("a><b");
    QuestionRecord record = s.NewRecord(6, "Avis");
    record.Libelle.Set("Avis");
    ASSERT_FALSE(record.Traductions.empty());
    record.Traductions[0].texts[SlotLabel] = String("Opinion");
    // A bad translation code makes the write report failure, yet the French text is still written
    // and just the English one is left out.
    std::string xml = s.Write(record, {}, false);
    EXPECT_TRUE(Contains(xml, "<label>\r\n\t\t<fr>Avis</fr>\r\n\t</label>")) << xml;
    EXPECT_FALSE(Contains(xml, "Opinion"));

    QuestionSurvey bad;
    bad.survey.GetHeader().Langue.Set("F R");
    // When the main language itself cannot name an element, no part of the question is written.
    // The record from the other survey fits because both have one translation.
    EXPECT_EQ(bad.Write(record, {}, false), "");
}
