/*
 * Checks that a part, a group, a question item and an object can each be written and read apart
 * from the questionnaire element that normally holds them. Build fills a survey, Written collects
 * what a writer callback emits, and Read places a reader on the first start tag before handing it
 * to a callback. Pieces are compared with the whole element as text, which works because Written
 * drops the indentation. Reading takes two stages: the readers gather into a
 * QuestionnaireXMLPieces object, and ConvertXMLPieces then builds the questions from it, so
 * nothing can be looked up by index before that call.
 */
#include "survey/Survey.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/StdString.h"
#include "survey/QuestionTypes.h"
#include "survey/xml/QuestionnaireXMLPieces.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using surveytest::AddQuestion;

namespace
{

// What the writer wrote, without the declaration and the indentation (which
// depends on the depth the writer starts at).
std::string Written(const std::function<void(XMLPropertyWriter&)>& write)
{
    String bytes;
    {
        // The inner block destroys the writer and then the stream before bytes is read, so the
        // text is complete by then.
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        write(writer);
    }
    std::string text = ToStdString(bytes), lines;
    size_t at = 0;
    while (at < text.size())
    {
        size_t end = text.find('\n', at);
        // A last line without a line feed ends at the end of the text; at then becomes size + 1
        // and the loop stops.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // On a line of blanks the search gives npos, so the whole line is erased and the test
        // below drops it. Only leading characters go: a carriage return at the end of a line
        // stays, in the pieces and in the whole alike.
        line.erase(0, line.find_first_not_of(" \t\r"));
        if (!line.empty() && line.rfind("<?xml", 0) != 0)
            lines += line + "\n";
    }
    return lines;
}

// Runs read with the reader on the first start tag of xml.
void Read(const std::string& xml, const std::function<void(XMLPropertyReader&)>& read)
{
    String source = String::FromBytes(xml.data(), static_cast<int>(xml.size()));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    // Passes over nodes without a start name, such as a declaration. The loop also ends when the
    // input does, and read is called in that case too.
    while (reader.ReadNode() && reader.GetStartName().IsEmpty())
    {
    }
    read(reader);
}

// q0..q3; part P [1, 4) with a restriction on q0 and an object before q2;
// a group of q2 and q3; a jump from q1 to q3 when q0 is "non".
void Build(Survey& s)
{
    QuestionnaireDescription& h = s.GetHeader();
    h.Langue.Set("FR");
    for (int i = 0; i < 4; i++)
    {
        std::string name = "q" + std::to_string(i);
        AddQuestion(s, TypeClosed, name.c_str(), "oui;non");
    }
    titrerec part;
    part.Nom.Set("P");
    part.Id = 5;
    part.Premiere = 1;
    part.Derniere = 4;
    part.Libelle.Set("Partie");
    FilterRecord restriction;
    FilterCondition c;
    // -1 is the link value of a condition with nothing before it to be linked to.
    c.Operateur = -1;
    c.Variable = 0;
    c.Compris = 1;
    // Flags are indexed by category counted from 1: with "oui;non", index 1 is "oui" and index 2
    // is "non".
    c.Modalites[1] = 1;
    restriction.conditions.push_back(c);
    part.Restriction = restriction;
    h.parts.push_back(part);
    grouperec g;
    g.Nom.Set("G");
    g.Id = 9;
    g.NbCriteres = 2;
    g.Criteres[0] = 2;
    g.Criteres[1] = 3;
    g.NbColonnes = 3;
    h.groups.push_back(g);
    JumpRecord jump;
    jump.Depart = 1;
    jump.Arrivee = 3;
    // The condition is reused, so the flag for "oui" must be cleared first or the jump would hold
    // for both answers. The restriction above has its own copy and keeps its flag.
    c.Modalites = {};
    c.Modalites[2] = 1;
    jump.condition.conditions.push_back(c);
    h.jumps.push_back(jump);
    // The last two values are the part, counted from 1, and the index of the question the object
    // stands before.
    s.objects.push_back({"image", 1, "logo", "<src>a.png</src>", 1, 2});
}

// Each piece must occur in the whole element as the same run of lines. The table also fixes what a
// piece opens with: question 2 is the first member of the group, so asking for it yields the group
// element, while question 0 yields a plain variable.
TEST(QuestionnairePieces, EachWriterGivesItsPartOfTheWholeElement)
{
    Survey s;
    Build(s);
    const std::string whole = Written([&](XMLPropertyWriter& w) { EXPECT_TRUE(s.WriteQuestionnaireXML(w)); });
    struct Case
    {
        const char* name;
        std::function<bool(XMLPropertyWriter&)> write;
        const char* starts;
    } cases[] = {
        {"part", [&](XMLPropertyWriter& w) { return s.WritePartXML(w, s.GetHeader().parts[0]); }, "<part"},
        {"group", [&](XMLPropertyWriter& w) { return s.WriteGroupXML(w, s.GetHeader().groups[0]); }, "<group"},
        {"first member", [&](XMLPropertyWriter& w) { return s.WriteQuestionItem(w, 2); }, "<group"},
        {"ungrouped question", [&](XMLPropertyWriter& w) { return s.WriteQuestionItem(w, 0); }, "<variable"},
        {"items of the part", [&](XMLPropertyWriter& w) { return s.WriteItemsXML(w, &s.GetHeader().parts[0]); },
         "<variable"},
        {"object", [&](XMLPropertyWriter& w) { s.WriteObjectXML(w, s.objects[0]); return true; }, "<object"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string piece = Written([&](XMLPropertyWriter& w) { EXPECT_TRUE(c.write(w)); });
        // An empty string is found in any text, so the search in the whole would prove nothing for
        // it.
        ASSERT_FALSE(piece.empty());
        EXPECT_EQ(piece.find(c.starts), 0u) << piece;
        EXPECT_NE(whole.find(piece), std::string::npos) << piece;
    }
    // The second member of a group is written by its group, not alone.
    EXPECT_TRUE(Written([&](XMLPropertyWriter& w) { EXPECT_TRUE(s.WriteQuestionItem(w, 3)); }).empty());
    // An index past the last question writes nothing and still counts as success.
    EXPECT_TRUE(Written([&](XMLPropertyWriter& w) { EXPECT_TRUE(s.WriteQuestionItem(w, 17)); }).empty());
}

// Question 0 and the part together cover the survey: the part brings q1 to q3 with their group,
// jump and object. Question 0 is read first because places follow reading order, which is what
// makes the part start at 1.
TEST(QuestionnairePieces, ReadersBuildTheQuestionsOncePiecesAreConverted)
{
    Survey s;
    Build(s);
    const std::string first = Written([&](XMLPropertyWriter& w) { EXPECT_TRUE(s.WriteQuestionItem(w, 0)); });
    const std::string part = Written([&](XMLPropertyWriter& w) { EXPECT_TRUE(s.WritePartXML(w, s.GetHeader().parts[0])); });

    Survey back;
    // In a whole questionnaire the language comes from the header element; these pieces are read
    // without one, so it is set by hand.
    back.GetHeader().Langue.Set("FR");
    QuestionnaireXMLPieces pieces;
    Read(first, [&](XMLPropertyReader& r) { back.ReadItemXML(r, pieces, 0, 0); });
    Read(part, [&](XMLPropertyReader& r) { back.ReadPartXML(r, pieces, 0); });
    EXPECT_EQ(back.GetQuestionCount(), 0) << "questions are built by the conversion";
    back.ConvertXMLPieces(pieces);
    EXPECT_TRUE(pieces.questionSamples.empty());

    ASSERT_EQ(back.GetQuestionCount(), 4);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(ToStdString(back.GetQuestion(i)->GetName()), "q" + std::to_string(i));
    const QuestionnaireDescription& h = back.GetHeader();
    ASSERT_EQ(h.parts.size(), 1u);
    EXPECT_EQ(h.parts[0].Premiere, 1);
    EXPECT_EQ(h.parts[0].Derniere, 4);
    EXPECT_EQ(std::string(h.parts[0].Libelle.Get()), "Partie");
    ASSERT_TRUE(h.parts[0].Restriction.has_value());
    ASSERT_EQ(h.parts[0].Restriction->conditions.size(), 1u);
    EXPECT_EQ(h.parts[0].Restriction->conditions[0].Modalites[1], 1);
    ASSERT_EQ(h.groups.size(), 1u);
    EXPECT_EQ(h.groups[0].NbCriteres, 2);
    // Member indexes count from the start of the survey, not of the part: q2 is the second
    // question of the part but has index 2.
    EXPECT_EQ(h.groups[0].Criteres[0], 2);
    EXPECT_EQ(h.groups[0].NbColonnes, 3);
    ASSERT_EQ(h.jumps.size(), 1u);
    EXPECT_EQ(h.jumps[0].Depart, 1);
    // The target is read after the question the jump leaves from, so its index can be settled only
    // once the later questions are known.
    EXPECT_EQ(h.jumps[0].Arrivee, 3);
    ASSERT_EQ(back.objects.size(), 1u);
    EXPECT_EQ(back.objects[0].partPosition, 1);
    EXPECT_EQ(back.objects[0].questionPosition, 2);
}

TEST(QuestionnairePieces, ObjectReaderTakesObjectsOnly)
{
    struct Case
    {
        const char* xml;
        bool taken;
    } cases[] = {
        {"<object type=\"texte\" id=\"4\" name=\"n\"><b>gras</b></object>", true},
        {"<note type=\"texte\">x</note>", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        Survey s;
        AddQuestion(s, TypeNumeric, "a");
        // The caller gives the part position, here 2. The question position is taken from the
        // survey, which holds one question, hence the 1 expected below.
        Read(c.xml, [&](XMLPropertyReader& r) { s.ReadObjectXML(r, 2); });
        ASSERT_EQ(s.objects.size(), c.taken ? 1u : 0u);
        if (c.taken)
        {
            EXPECT_EQ(ToStdString(s.objects[0].type), "texte");
            EXPECT_EQ(s.objects[0].id, 4);
            EXPECT_EQ(s.objects[0].partPosition, 2);
            EXPECT_EQ(s.objects[0].questionPosition, 1) << "before the question that comes next";
            EXPECT_NE(ToStdString(s.objects[0].content).find("gras"), std::string::npos);
        }
    }
}

} // namespace
