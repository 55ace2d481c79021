/*
 * Checks that a questionnaire survives being written as XML and read back, and that OpenXML builds
 * a usable database from such an element. WriteXML and ReadXML do the trip in memory, while Keyed
 * and Records turn a survey and its answers into plain text so that two surveys can be compared
 * whole. BuildRich supplies a survey whose group is deliberately scattered, since reading moves
 * group members together and so shifts the indexes held by parts, jumps and objects. Writing also
 * changes the survey, giving it a language and missing ids, so a text meant for comparison has to
 * be taken after it.
 */
#include "survey/Survey.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/que/QueCodec.h"
#include "core/text/StdString.h"
#include "survey/answers/AnswersFile.h"
#include "survey/files/DBase.h"
#include "tests/survey/SurveyFilesSupport.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using surveytest::AddQuestion;

namespace
{

// The marker keeps a text that is absent apart from one that is present but empty.
std::string Slot(const LanguageEntry& entry, int slot)
{
    return entry.texts[slot] ? ToStdString(*entry.texts[slot]) : std::string("(none)");
}

// expectOk is the result the writer should return. The text is handed back after a refusal too, so
// a test can look at what was written before it. The survey is not const because writing can
// complete its header.
std::string WriteXML(Survey& s, bool expectOk = true)
{
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        EXPECT_EQ(s.WriteQuestionnaireXML(writer), expectOk);
    }
    return ToStdString(bytes);
}

// Moves to the first start tag and leaves the decision to the questionnaire reader, which returns
// false when that tag is another element.
bool ReadXML(Survey& s, const std::string& xml)
{
    String source = String::FromBytes(xml.data(), static_cast<int>(xml.size()));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    while (reader.ReadNode() && reader.GetStartName().IsEmpty())
    {
    }
    return s.ReadQuestionnaireXML(reader);
}

// The keyed questionnaire text: every field of the description and the questions.
std::string Keyed(Survey& s)
{
    // The text is made from the header alone, so the questions must be stored there first.
    s.StoreQuestionsInHeader();
    return WriteQuestionnaireDescriptionBytes(s.GetHeader());
}

// One line per record in file order, so a record that is lost, moved or changed makes the texts
// differ.
std::string Records(const Survey& s)
{
    std::string all;
    for (int o = 0; o < s.GetRecordCount(); o++)
        all += ToStdString(s.GetRecordText(o)) + "\n";
    return all;
}

size_t Find(const std::string& xml, const std::string& part)
{
    return xml.find(part);
}

// last is one past the part's last question, and level is the nesting depth: P2 at level 1 lies
// inside P1 at level 0.
titrerec MakePart(const char* name, int id, int level, int first, int last)
{
    titrerec part;
    part.Nom.Set(name);
    part.Id = id;
    part.Niveau = level;
    part.Premiere = first;
    part.Derniere = last;
    return part;
}

// Six questions q0..q5; parts P1 [0, 3) holding P2 [1, 3), and P3 [3, 6);
// a group of q4 and q1 (not contiguous); English texts.
void BuildRich(Survey& s)
{
    QuestionnaireDescription& h = s.GetHeader();
    h.Langue.Set("FR");
    LanguageEntry en;
    // One slot of an entry holds the language code and the others hold texts; slot 1 here is the
    // title.
    en.texts[SlotLanguage] = String("EN");
    en.texts[1] = String("Title");
    h.Traductions.push_back(en);
    h.Titre.Set("Titre");
    h.Historique.Set(String("créé").FromUTF8());
    h.Panneau = 3;
    h.Style.Set("p { color: red }");
    // The six questions added below have no id, so writing gives them 42 to 47 and leaves 48 as
    // the next one.
    h.IdSuivant = 42;
    h.GroupesActifs = 1;
    h.RenvoisActifs = 1;
    h.ControlesActifs = 0;
    s.versionText = "2.5";
    for (int i = 0; i < 6; i++)
    {
        std::string name = "q" + std::to_string(i);
        Question* q = AddQuestion(s, i == 2 ? TypeNumeric : TypeClosed, name.c_str(), i == 2 ? "" : "oui;non");
        q->SetLabel(("Libellé " + name).c_str());
        // Translation entries follow the order of the header's list, so one entry is made here for
        // English, the only language in it.
        q->GetRecord().Traductions.resize(1);
    }
    titrerec p1 = MakePart("P1", 1, 0, 0, 3);
    p1.Libelle.Set("Partie un");
    p1.Traductions.resize(1);
    p1.Traductions[0].texts[1] = String("Part one");
    p1.SautPage = 1;
    titrerec p2 = MakePart("P2", 2, 1, 1, 3);
    p2.hidden = 1;
    p2.Style = String("b");
    FilterRecord restriction;
    FilterCondition c;
    c.Operateur = -1;
    c.Variable = 0;
    c.Compris = 1;
    c.Modalites[1] = 1;
    restriction.conditions.push_back(c);
    p2.Restriction = restriction;
    titrerec p3 = MakePart("P3", 3, 0, 3, 6);
    h.parts = {p1, p2, p3};
    grouperec g;
    g.Nom.Set("G");
    g.Id = 7;
    g.NbCriteres = 2;
    // Members are listed in the group's own order, q4 before q1. They lie in different parts, so
    // writing the group at the place of q4 takes q1 out of P1 and P2.
    g.Criteres[0] = 4;
    g.Criteres[1] = 1;
    g.NbColonnes = 2;
    g.Libelle.Set("Groupe");
    h.groups.push_back(g);
    // q3 applies to the observations where q0 is "non"; a jump whose
    // condition is a script alone.
    FilterRecord onQ3;
    // Clears the flag left from the restriction of P2, so that only "non" is selected.
    c.Modalites = {};
    c.Modalites[2] = 1;
    onQ3.conditions.push_back(c);
    s.GetQuestion(3)->GetRecord().Restriction = onQ3;
    JumpRecord scripted;
    // This jump leaves from q2 yet is stored before the one from q0, so the order found after
    // reading shows whether jumps follow the questions or the original list.
    scripted.Depart = 2;
    scripted.Arrivee = 3;
    scripted.condition.Basic = String("q2 > 10");
    h.jumps.push_back(scripted);
    JumpRecord jump;
    jump.Depart = 0;
    jump.Arrivee = 5;
    jump.Type = JumpWithoutCondition;
    h.jumps.push_back(jump);
    s.restrictionContent = "<r a=\"1\"/>";
    s.restrictionAttributes.AddInt("kind", 2);
    // Before q1 in P1; at the end of P2 (before P3 starts); outside P3's range.
    s.objects.push_back({"image", 1, "logo", "<src>a.png</src>", 1, 1});
    s.objects.push_back({"texte", 2, "fin", "x", 2, 3});
    // Position 99 is past the end of P3, so the object is written at the end of that part and
    // comes back with position 6.
    s.objects.push_back({"texte", 3, "loin", "y", 3, 99});
}

} // namespace


// The language is left unset on purpose: the writer fills in FR, and the reader then finds it as
// the current language.
TEST(QuestionnaireXML, EmptyLanguageIsWrittenAsFrench)
{
    Survey s;
    AddQuestion(s, TypeClosed, "q", "a;b");
    std::string xml = WriteXML(s);
    EXPECT_NE(Find(xml, "<langs current=\"FR\">"), std::string::npos) << xml;
    EXPECT_NE(Find(xml, "<lang>FR</lang>"), std::string::npos);
    // A title with neither an own text nor a translation produces no element.
    EXPECT_EQ(Find(xml, "<title"), std::string::npos);
    Survey r;
    ASSERT_TRUE(ReadXML(r, xml));
    EXPECT_STREQ(r.GetHeader().Langue.Get(), "FR");
    EXPECT_EQ(r.GetQuestionCount(), 1);
}

// The own language keeps its child in the title even when its text is empty, so the reader can
// tell that only the translation exists and does not take the English text for the title.
TEST(QuestionnaireXML, TitleOnlyTranslatedKeepsAnEmptyOwnChild)
{
    Survey s;
    s.GetHeader().Langue.Set("FR");
    LanguageEntry en;
    en.texts[SlotLanguage] = String("EN");
    en.texts[1] = String("Only english");
    s.GetHeader().Traductions.push_back(en);
    AddQuestion(s, TypeClosed, "q", "a;b");
    std::string xml = WriteXML(s);
    size_t title = Find(xml, "<title>");
    ASSERT_NE(title, std::string::npos) << xml;
    EXPECT_LT(title, Find(xml, "<fr></fr>") == std::string::npos ? Find(xml, "<fr/>") : Find(xml, "<fr></fr>"));
    EXPECT_NE(Find(xml, "<en>Only english</en>"), std::string::npos);
    Survey r;
    ASSERT_TRUE(ReadXML(r, xml));
    ASSERT_EQ(r.GetHeader().Traductions.size(), 1u);
    EXPECT_EQ(Slot(r.GetHeader().Traductions[0], 1), "Only english");
    EXPECT_STREQ(r.GetHeader().Titre.Get(), "");
}

// A language code becomes an element name, as in the "en" child of a title, so one holding blanks
// or angle brackets would break the markup. The writer reports failure, and neither fragment of
// the code may show up in the text.
TEST(QuestionnaireXML, InvalidLanguageCodeIsRefused)
{
    Survey s;
    s.GetHeader().Langue.Set("FR");
    LanguageEntry bad;
    bad.texts[SlotLanguage] = String("e n><x");
    s.GetHeader().Traductions.push_back(bad);
    AddQuestion(s, TypeClosed, "q", "a;b");
    std::string xml = WriteXML(s, false);
    EXPECT_EQ(Find(xml, "e n"), std::string::npos);
    EXPECT_EQ(Find(xml, "<x"), std::string::npos);
}

// Follows one survey through writing and reading, including the index changes caused by the
// scattered group. The expected numbers after reading therefore differ from those set in
// BuildRich, and a change to that function has to be carried through here.
TEST(QuestionnaireXML, RichQuestionnaireKeepsItsStructure)
{
    Survey s;
    BuildRich(s);
    std::string xml = WriteXML(s);
    // Questions without an id took the next ones, which the element carries.
    EXPECT_EQ(s.GetHeader().IdSuivant, 48);

    // A group is written at the place of its first member (q4, in P3); the
    // object of P2 closes P2, the one outside P3's range closes P3.
    const char* order[] = {"name=\"q0\"", "name=\"logo\"", "name=\"P2\"", "name=\"q2\"",
                           "name=\"fin\"", "name=\"P3\"", "name=\"q3\"", "<group",
                           "name=\"q4\"", "name=\"q1\"", "name=\"q5\"", "name=\"loin\""};
    // Each item is searched from the start and must lie beyond the one before it, so the list pins
    // the order of first appearances.
    size_t last = 0;
    for (const char* item : order)
    {
        SCOPED_TRACE(item);
        size_t at = Find(xml, item);
        ASSERT_NE(at, std::string::npos) << xml;
        EXPECT_GT(at, last);
        last = at;
    }
    // q4 belongs both to P3 and to the group, so it could be written twice; the second search
    // starts just after the first hit.
    size_t q4 = Find(xml, "name=\"q4\"");
    // Every question once.
    EXPECT_EQ(xml.find("name=\"q4\"", q4 + 1), std::string::npos);

    Survey r;
    ASSERT_TRUE(ReadXML(r, xml));
    const QuestionnaireDescription& h = r.GetHeader();
    EXPECT_EQ(r.versionText, String("2.5"));
    EXPECT_EQ(h.IdSuivant, 48);
    EXPECT_STREQ(h.Historique.Get(), String("créé").FromUTF8().GetText());
    EXPECT_EQ(h.Panneau, 3);
    EXPECT_STREQ(h.Style.Get(), "p { color: red }");
    EXPECT_EQ(h.GroupesActifs, 1);
    EXPECT_EQ(h.RenvoisActifs, 1);
    EXPECT_EQ(h.ControlesActifs, 0);
    ASSERT_EQ(h.Traductions.size(), 1u);
    EXPECT_EQ(Slot(h.Traductions[0], SlotLanguage), "EN");
    EXPECT_EQ(Slot(h.Traductions[0], 1), "Title");

    // The group's members are read back contiguous, at the first member's place.
    ASSERT_EQ(r.GetQuestionCount(), 6);
    // Only q1 leaves its place. It goes to index 4 behind q4, so q2, q3 and q4 each move down by
    // one while q0 and q5 keep their indexes. The numbers below follow from this list.
    const char* names[] = {"q0", "q2", "q3", "q4", "q1", "q5"};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(ToStdString(r.GetQuestion(i)->GetName()), names[i]) << i;
    ASSERT_EQ(h.groups.size(), 1u);
    EXPECT_EQ(h.groups[0].NbCriteres, 2);
    // The group keeps its own order: q4 is now at 3 and q1 at 4.
    EXPECT_EQ(h.groups[0].Criteres[0], 3);
    EXPECT_EQ(h.groups[0].Criteres[1], 4);
    EXPECT_EQ(h.groups[0].NbColonnes, 2);
    EXPECT_EQ(h.groups[0].Id, 7);
    EXPECT_STREQ(h.groups[0].Libelle.Get(), "Groupe");

    ASSERT_EQ(h.parts.size(), 3u);
    EXPECT_STREQ(h.parts[0].Nom.Get(), "P1");
    EXPECT_EQ(h.parts[0].Premiere, 0);
    // P1 covered q0, q1 and q2; without q1 its end drops from 3 to 2.
    EXPECT_EQ(h.parts[0].Derniere, 2);
    EXPECT_EQ(h.parts[0].SautPage, 1);
    EXPECT_EQ(Slot(h.parts[0].Traductions[0], 1), "Part one");
    EXPECT_STREQ(h.parts[1].Nom.Get(), "P2");
    EXPECT_EQ(h.parts[1].Niveau, 1);
    EXPECT_EQ(h.parts[1].hidden, 1);
    EXPECT_EQ(h.parts[1].Premiere, 1);
    // P2 has lost q1 as well and holds q2 alone, as [1, 2).
    EXPECT_EQ(h.parts[1].Derniere, 2);
    ASSERT_TRUE(h.parts[1].Style.has_value());
    EXPECT_EQ(ToStdString(*h.parts[1].Style), "b");
    ASSERT_TRUE(h.parts[1].Restriction.has_value());
    ASSERT_EQ(h.parts[1].Restriction->conditions.size(), 1u);
    EXPECT_EQ(h.parts[1].Restriction->conditions[0].Modalites[1], 1);
    EXPECT_STREQ(h.parts[2].Nom.Get(), "P3");
    // P3 starts one earlier, at 2, and still ends at 6, since it gained the question the other
    // parts lost: q3, q4, q1 and q5.
    EXPECT_EQ(h.parts[2].Premiere, 2);
    EXPECT_EQ(h.parts[2].Derniere, 6);
    EXPECT_FALSE(h.parts[2].Restriction.has_value());

    // Index 2 is q3 after the move. Its condition still points to question 0, which did not move.
    const std::optional<FilterRecord>& onQ3 = r.GetQuestion(2)->GetRecord().Restriction;
    ASSERT_TRUE(onQ3.has_value());
    ASSERT_EQ(onQ3->conditions.size(), 1u);
    EXPECT_EQ(onQ3->conditions[0].Variable, 0);
    EXPECT_EQ(onQ3->conditions[0].Modalites[2], 1);
    EXPECT_FALSE(r.GetQuestion(0)->GetRecord().Restriction.has_value());

    // Jumps are read in question order: q0's, then q2's (now at place 1).
    ASSERT_EQ(h.jumps.size(), 2u);
    EXPECT_EQ(h.jumps[0].Depart, 0);
    EXPECT_EQ(h.jumps[0].Arrivee, 5);
    EXPECT_EQ(h.jumps[1].Depart, 1);
    // The target is still q3, now at index 2 instead of 3.
    EXPECT_EQ(h.jumps[1].Arrivee, 2);
    ASSERT_TRUE(h.jumps[1].condition.Basic.has_value());
    EXPECT_EQ(ToStdString(*h.jumps[1].condition.Basic), "q2 > 10");

    EXPECT_EQ(ToStdString(r.restrictionContent), ToStdString(s.restrictionContent));
    // Starts at 0 so that a missing attribute cannot pass for the expected 2.
    int kind = 0;
    r.restrictionAttributes.GetInt("kind", kind);
    EXPECT_EQ(kind, 2);

    ASSERT_EQ(r.objects.size(), 3u);
    EXPECT_EQ(ToStdString(r.objects[0].name), "logo");
    EXPECT_EQ(ToStdString(r.objects[0].content), "<src>a.png</src>");
    EXPECT_EQ(r.objects[0].partPosition, 1);
    // The object stood before q1. With q1 gone the same position, 1, now means before q2.
    EXPECT_EQ(r.objects[0].questionPosition, 1);
    EXPECT_EQ(r.objects[1].partPosition, 2);
    // The object closing P2 follows the end of that part from 3 to 2.
    EXPECT_EQ(r.objects[1].questionPosition, 2);
    EXPECT_EQ(r.objects[2].partPosition, 3);
    EXPECT_EQ(r.objects[2].questionPosition, 6);
    EXPECT_EQ(r.objects[2].id, 3);
    EXPECT_EQ(ToStdString(r.objects[2].type), "texte");

    // Written again, the read questionnaire gives the same document but for
    // the group's new, contiguous places.
    std::string again = WriteXML(r);
    Survey r2;
    ASSERT_TRUE(ReadXML(r2, again));
    // The comparison is with the second text, not the first: once the members are contiguous,
    // further trips must change nothing.
    EXPECT_EQ(WriteXML(r2), again);
}

// The first start tag is the study, and the reader does not look inside it for a questionnaire.
// The question added beforehand shows that a refusal leaves the survey as it was.
TEST(QuestionnaireXML, ReaderRefusesAnotherElement)
{
    Survey s;
    AddQuestion(s, TypeClosed, "q", "a;b");
    EXPECT_FALSE(ReadXML(s, "<study><questionnaire/></study>"));
    EXPECT_EQ(s.GetQuestionCount(), 1);
}

// Unknown elements stand at three levels, in the header, beside it and among the items, two of
// them with children. Each must be passed over up to its own end, or the known elements after it
// would be lost. The language code in lower case is stored in capitals.
TEST(QuestionnaireXML, UnknownElementsAreSkipped)
{
    std::string xml = "<questionnaire version=\"1\"><header><langs current=\"fr\"><lang>fr</lang></langs>"
                      "<unknown><deep>1</deep></unknown></header><surprise a=\"1\"><b/></surprise>"
                      "<items><other/><variable type=\"closed\" name=\"q\"/></items></questionnaire>";
    Survey r;
    ASSERT_TRUE(ReadXML(r, xml));
    EXPECT_STREQ(r.GetHeader().Langue.Get(), "FR");
    EXPECT_EQ(r.GetQuestionCount(), 1);
    EXPECT_TRUE(r.objects.empty());
}

TEST(QuestionnaireXML, SampleSurveyRoundTripsKeyedAndXML)
{
    surveyfiles::TempFolder dir;
    std::string shipped = std::string(SUITE_SOURCE_DIR) + "/data/samples/enquete";
    // The test works on copies in a temporary folder, so the shipped sample is not touched.
    for (const char* extension : {".que", ".rep", ".ouv"})
        surveyfiles::WriteBytes(dir.File((std::string("enquete") + extension).c_str()),
                                surveyfiles::ReadBytes(shipped + extension));
    DBase original(File(dir.File("enquete.que").c_str()), "enquete");
    ASSERT_TRUE(original.Open(0, false, nullptr));
    ASSERT_GT(original.GetQuestionCount(), 0);
    // The writer gives the questionnaire its language (FR) first.
    std::string xml = WriteXML(original);
    // Taken after the XML was written, so the reference text includes the language that step put
    // in the header.
    std::string keyed = Keyed(original);
    std::string records = Records(original);

    // Keyed: the description written and read back gives the same text.
    {
        Survey back;
        // The reader returns 0 on success. It fills only the header, so the questions have to be
        // taken out of it before the survey can be compared.
        ASSERT_EQ(ReadQuestionnaireDescriptionBytes(keyed.data(), keyed.size(), back.GetHeader(), QueReadAll), 0);
        back.TakeQuestionsFromHeader();
        EXPECT_EQ(Keyed(back), keyed);
    }

    // XML: the questionnaire in the study file, the answers in the indexed file.
    surveyfiles::WriteBytes(dir.File("etude.qvnx"), "<study/>");
    File study(dir.File("etude.qvnx").c_str());
    ASSERT_TRUE(original.WriteIndexedDataFile(study));

    DBase opened(study, "etude");
    String source = String::FromBytes(xml.data(), static_cast<int>(xml.size()));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    while (reader.ReadNode() && reader.GetStartName().IsEmpty())
    {
    }
    surveyfiles::RecordingPrompts prompts;
    ASSERT_TRUE(opened.OpenXML(reader, 0, false, true));
    // The data version belongs to the answers files, not to the element.
    opened.GetHeader().Version = original.GetHeader().Version;
    // Weight 0 is unused; the element's reader clears it where the keyed form leaves it unset.
    for (int i = 0; i < opened.GetQuestionCount(); i++)
    {
        EXPECT_EQ(opened.GetQuestion(i)->GetRecord().weightsPresent, 0);
        opened.GetQuestion(i)->GetRecord().Ponderations[0] = UnsetNumber;
    }
    EXPECT_EQ(Keyed(opened), keyed);
    EXPECT_EQ(Records(opened), records);
    EXPECT_TRUE(prompts.Warnings().empty());
}

// A well-formed element without questions cannot be opened: the call returns false and leaves
// neither questions nor records behind.
TEST(QuestionnaireXML, OpenXMLWithoutQuestionsFailsCleared)
{
    surveyfiles::TempFolder dir;
    File study(dir.File("vide.qvnx").c_str());
    DBase db(study, "vide");
    std::string xml = "<questionnaire><items/></questionnaire>";
    String source = String::FromBytes(xml.data(), static_cast<int>(xml.size()));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    // This text has no declaration, so a single step reaches the start tag.
    ASSERT_TRUE(reader.ReadNode());
    surveyfiles::RecordingPrompts prompts;
    EXPECT_FALSE(db.OpenXML(reader, 0, false, true));
    EXPECT_EQ(db.GetQuestionCount(), 0);
    EXPECT_EQ(db.GetRecordCount(), 0);
}

// With the study locked by another user, an interactive opening asks one question and goes on only
// after a yes. Server mode asks nothing and fails. The warning about the shared name appears only
// in the opening that succeeds.
TEST(QuestionnaireXML, OpenXMLFollowsTheLockRules)
{
    // Two questions share a name: the warning is given outside server mode only.
    Survey source;
    AddQuestion(source, TypeClosed, "q", "a;b");
    AddQuestion(source, TypeNumeric, "q");
    std::string xml = WriteXML(source);
    const struct
    {
        const char* name;
        bool server;
        bool answerYes;
        bool opened;
        size_t questions;
        size_t warnings;
    } cases[] = {
        {"user declines", false, false, false, 1, 0},
        {"user takes over", false, true, true, 1, 1},
        {"server mode", true, false, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        surveyfiles::TempFolder dir;
        auto other = surveyfiles::LiveLockUsers(dir.File("s.lck"), std::string("\2\1", 2));
        File study(dir.File("s.qvnx").c_str());
        surveyfiles::RecordingPrompts prompts;
        SetServerMode(c.server);
        // The answer is queued before the opening, because the question is put during that call.
        prompts.Answer({c.answerYes});
        DBase db(study, "s");
        String text = String::FromBytes(xml.data(), static_cast<int>(xml.size()));
        BufferInputStream input(text);
        XMLPropertyReader reader(input);
        while (reader.ReadNode() && reader.GetStartName().IsEmpty())
        {
        }
        EXPECT_EQ(db.OpenXML(reader, 1, false, false), c.opened);
        EXPECT_EQ(prompts.Questions().size(), c.questions);
        EXPECT_EQ(prompts.Warnings().size(), c.warnings);
        // A declined or refused opening leaves no questions; a successful one has both, despite
        // their common name.
        EXPECT_EQ(db.GetQuestionCount(), c.opened ? 2 : 0);
        if (c.opened)
        {
            // Taking over changes the first byte of the lock file from 2 to 1 and keeps the
            // second. The file is read while db is still open.
            EXPECT_EQ(surveyfiles::ReadBytes(dir.File("s.lck")), std::string("\1\1", 2));
        }
    }
}
