/*
 * Checks which questions an input object binds, how its numbered properties convert values, and
 * how its settings survive being written and read. The helpers write an object as a keyed section
 * or as XML into a string and read it back into another object, which is then compared property by
 * property. ReadKeyed supplies the version line, the header and the closing "Fin" itself, so a
 * written section must first be cut down with BodyOf. Because the version is chosen there, the
 * same path also feeds in the forms of older files.
 */
#include "InputObjectTestSupport.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "script/samples/SampleConditions.h"
#include "survey/Question.h"
#include "survey/xml/QuestionXML.h"

#include <string>

using namespace formstest;
using namespace inputtest;

namespace
{

// The section's name must agree with the flag: "StyleSaisies" goes with the style object, "Saisie"
// with an ordinary one.
std::string WriteKeyed(InputObject& object, bool style)
{
    String bytes;
    BufferOutputStream output(bytes);
    PropertyOutputStream stream(output);
    object.WriteProperties(stream, style ? "StyleSaisies" : "Saisie", style, false);
    return bytes.GetText();
}

// The reader is placed before the object takes over: the version line is read first, since it
// decides how later keys are understood, and NextLine then moves on to the section's header. The
// function returns void because ASSERT_TRUE needs it; a failure there leaves this helper but not
// the calling test.
void ReadKeyed(InputObject& object, const std::string& version, const std::string& body)
{
    const std::string bytes = "Version=" + version + "\r\nSaisie\r\n" + body + "Fin\r\n";
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    PropertyInputStream stream(input);
    String read;
    ASSERT_TRUE(stream.ReadVersion(read));
    stream.NextLine();
    object.ReadProperties(stream);
}

// The lines of a keyed section between its header and "Fin".
std::string BodyOf(const std::string& section)
{
    // The last "Fin" is the one that closes the section, so nested sections keep theirs:
    // "Saisie\r\nID=1\r\nFin\r\n" gives "ID=1\r\n".
    const std::size_t start = section.find('\n') + 1;
    const std::size_t end = section.rfind("Fin");
    return section.substr(start, end - start);
}

std::string WriteXml(InputObject& object, bool style)
{
    String bytes;
    BufferOutputStream output(bytes);
    XMLPropertyWriter writer(output, false);
    object.WriteXML(writer, style, false);
    return bytes.GetText();
}

// The keys of the keyed lines, in order.
std::vector<std::string> KeysOf(const std::string& text)
{
    std::vector<std::string> keys;
    std::size_t at = 0;
    while (at < text.size())
    {
        // A last line without a line break runs to the end of the text, and at then passes the
        // size and ends the loop.
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // Each turn removes one character, a carriage return at the end or a blank at the front,
        // so "  ID=1\r" becomes "ID=1" and its key "ID". A line without an equals sign is kept
        // whole as its own key.
        while (!line.empty() && (line.back() == '\r' || line.front() == ' ' || line.front() == '\t'))
            line = line.back() == '\r' ? line.substr(0, line.size() - 1) : line.substr(1);
        keys.push_back(line.substr(0, line.find('=')));
        at = end + 1;
    }
    return keys;
}

// The numbers stop at 73 because the later ones used in these tests act on the bound question,
// give its type or set several backgrounds at once; they could differ merely because the two
// objects are bound differently. Two empty values count as equal, and the OCR format is compared
// on its own.
void ExpectSameSettings(const InputObject& a, const InputObject& b)
{
    for (int n = 0; n <= 73; ++n)
    {
        SCOPED_TRACE(n);
        const Variant mine = a.GetProperty(n);
        const Variant theirs = b.GetProperty(n);
        EXPECT_TRUE((mine.IsEmpty() && theirs.IsEmpty()) || mine.Equals(theirs))
            << Str(mine.ToString()) << " / " << Str(theirs.ToString());
    }
    EXPECT_EQ(Str(a.ocrFormat), Str(b.ocrFormat));
}

} // namespace

// The first question found sets the type and category count that the others must share. N is
// numeric, Missing is not in the survey and Q4 has five categories instead of four, so only Q1 and
// Q3 remain, in the order named.
TEST_F(InputObjectTest, BindsTheQuestionsOfTheFirstOnesTypeAndCategoryCount)
{
    Question* q1 = AddClosed(TypeClosed, "Q1", 4);
    AddQuestion(TypeNumeric, "N");
    Question* q3 = AddClosed(TypeClosed, "Q3", 4);
    AddClosed(TypeClosed, "Q4", 5);
    InputObject* object = AddObject({"Q1", "N", "Missing", "Q3", "Q4"});
    EXPECT_EQ(object->GetQuestions(), (std::vector<Question*>{q1, q3}));
    EXPECT_EQ(object->GetShownQuestions(), object->GetQuestions());
    EXPECT_FALSE(object->IsEmpty());

    InputObject* none = AddObject({"X", "Y"});
    EXPECT_TRUE(none->IsEmpty());
}

// The draw list takes the place of the object's own names: Q2 is bound alone and its different
// category count does not matter.
TEST_F(InputObjectTest, ADrawListBindsTheDrawnQuestionAlone)
{
    AddClosed(TypeClosed, "Q1", 4);
    Question* q2 = AddClosed(TypeClosed, "Q2", 3);
    InputObject* object = AddObject({"Q1"});
    object->randomDraw = "Q2";
    object->BindQuestions(0);
    EXPECT_EQ(object->GetQuestions(), std::vector<Question*>{q2});
}

// Both objects draw from the same two questions, and the second has to leave out what the first
// already holds. Binding one after the other for each observation therefore shares out A and B.
TEST_F(InputObjectTest, TwoObjectsDrawDistinctQuestions)
{
    AddClosed(TypeClosed, "A", 2);
    AddClosed(TypeClosed, "B", 2);
    InputObject* first = AddObject({});
    InputObject* second = AddObject({});
    first->randomDraw = "A;B";
    second->randomDraw = "A;B";
    for (int observation : {0, 1, 2})
    {
        first->BindQuestions(observation);
        second->BindQuestions(observation);
        ASSERT_EQ(first->GetQuestions().size(), 1u);
        ASSERT_EQ(second->GetQuestions().size(), 1u);
        EXPECT_NE(first->GetQuestions()[0], second->GetQuestions()[0]);
    }
}

// An object that holds all members in the group's order is captioned with the group's identifier,
// 77. With only some of them it takes the question's own, 11, and with the members reversed it no
// longer counts as the whole group.
TEST_F(InputObjectTest, CaptionOfAWholeGroupIsTheGroupsIdentifier)
{
    Question* a = AddClosed(TypeClosed, "A", 3);
    Question* b = AddClosed(TypeClosed, "B", 3);
    a->GetRecord().Id = 11;
    AddGroup({a, b}, 77, "Groupe");
    InputObject* whole = AddObject({"A", "B"});
    EXPECT_EQ(Str(whole->GetQuestionCaption()), "77");
    InputObject* part = AddObject({"A"});
    EXPECT_EQ(Str(part->GetQuestionCaption()), "11");
    InputObject* reversed = AddObject({"B", "A"});
    EXPECT_EQ(reversed->GetWholeGroup(), nullptr);
}

// The parent is the closed question directly before the text question, marked
// QuestionOtherPrecise. T0 comes before it and has no parent, and an object with two questions has
// none either.
TEST_F(InputObjectTest, OtherParentAndItsDisplayCondition)
{
    Question* first = AddQuestion(TypeText, "T0");
    Question* parent = AddClosed(TypeClosed, "P", 3);
    parent->GetRecord().Attributs |= QuestionOtherPrecise;
    AddQuestion(TypeText, "Other");
    (void)first;
    EXPECT_EQ(AddObject({"Other"})->GetOtherParent(), parent);
    EXPECT_EQ(AddObject({"T0"})->GetOtherParent(), nullptr);
    AddQuestion(TypeText, "Other2");
    EXPECT_EQ(AddObject({"Other", "Other2"})->GetOtherParent(), nullptr);

    SampleConditions conditions;
    ASSERT_TRUE(AddObject({"Other"})->GetDisplayConditions(conditions));
    String expression;
    conditions.ToExpression(expression, true);
    // The condition must name the last category, c3, because that is the answer that brings up the
    // text question.
    EXPECT_NE(Str(expression).find("\"c3\""), std::string::npos) << Str(expression);
    EXPECT_NE(Str(expression).find("Parmi"), std::string::npos) << Str(expression);
    EXPECT_NE(Str(expression).find("P"), std::string::npos) << Str(expression);
}

// The value depends on how many questions are bound as well as on their type, so three closed
// questions give another number than one. An object bound to nothing gives an empty value.
TEST_F(InputObjectTest, TypeProperty)
{
    AddClosed(TypeClosed, "A", 3);
    AddClosed(TypeClosed, "B", 3);
    AddClosed(TypeClosed, "C", 3);
    AddQuestion(TypeDate, "D");
    EXPECT_EQ(AddObject({"A", "B", "C"})->GetProperty(81).ToInt(), 15);
    EXPECT_EQ(AddObject({"A"})->GetProperty(81).ToInt(), 1);
    EXPECT_EQ(AddObject({"D"})->GetProperty(81).ToInt(), 128);
    EXPECT_TRUE(AddObject({})->GetProperty(81).IsEmpty());
}

TEST_F(InputObjectTest, LengthsAreTenthsOfAMillimetreShownInCentimetres)
{
    InputObject* object = AddObject({});
    // A bare number is taken as centimetres, so "2" is 200 tenths of a millimetre. A written unit
    // wins, so "15 mm" is 150; the space before it is optional, a comma works as the decimal sign,
    // and a minus sign is dropped, so "-3mm" gives 30.
    const struct
    {
        int number;
        const char* text;
        int tenths;
    } cases[] = {{41, "2", 200}, {41, "15 mm", 150}, {46, "-3mm", 30}, {64, "1,5 cm", 150}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        object->SetProperty(c.number, Variant(c.text));
        // Each property number has its own field: 41 is the label width, 46 the media width and 64
        // the slider length.
        const int stored = c.number == 41 ? object->labelWidth : c.number == 46 ? object->mediaWidth : object->sliderLength;
        EXPECT_EQ(stored, c.tenths);
        const std::string shown = Str(object->GetProperty(c.number).ToString());
        EXPECT_EQ(shown.substr(shown.size() - 3), " cm");
    }
}

// Property 82 is a shortcut that writes the four background fields at once. White must also come
// back as white when properties 25 and 26 are read.
TEST_F(InputObjectTest, AllBackgroundsTakeOneColour)
{
    InputObject* object = AddObject({});
    object->SetProperty(82, Variant(0x00FF00));
    EXPECT_EQ(object->rowBackground, 0x00FF00);
    EXPECT_EQ(object->rowBackground2, 0x00FF00);
    EXPECT_EQ(object->titleBackground, 0x00FF00);
    EXPECT_EQ(object->background, 0x00FF00);
    object->SetProperty(82, Variant(0xFFFFFF));
    EXPECT_EQ(object->GetProperty(25).ToInt(), 0xFFFFFF);
    EXPECT_EQ(object->GetProperty(26).ToInt(), 0xFFFFFF);
}

// An empty value means no change, not a reset, for every property from 0 to 82. A code question
// with a mask is bound so that the properties that write to the question also have something to
// lose.
TEST_F(InputObjectTest, AnEmptyValueChangesNothing)
{
    survey.GetHeader().Version = 5000;
    Question* code = AddQuestion(TypeCode, "C");
    code->GetRecord().Format.Set("AA##");
    InputObject* object = AddObject({"C"});
    std::vector<std::string> before;
    for (int n = 0; n <= 82; ++n)
        before.push_back(Str(object->GetProperty(n).ToString()));
    for (int n = 0; n <= 82; ++n)
        object->SetProperty(n, Variant());
    for (int n = 0; n <= 82; ++n)
        EXPECT_EQ(Str(object->GetProperty(n).ToString()), before[static_cast<std::size_t>(n)]) << n;
    EXPECT_EQ(Str(code->GetRecord().Format.ToString()), "AA##");
    EXPECT_EQ(code->GetRecord().Attributs & QuestionMandatory, 0);
}

// Width and mask exclude each other. While the mask "AA##" is set the width reads as empty text,
// and setting a width of 4 empties the mask.
TEST_F(InputObjectTest, CodeQuestionWidthAndMask)
{
    survey.GetHeader().Version = 5000;
    Question* code = AddQuestion(TypeCode, "C");
    code->GetRecord().Format.Set("AA##");
    InputObject* object = AddObject({"C"});
    EXPECT_EQ(object->GetProperty(76).GetType(), Variant::TypeText);
    EXPECT_TRUE(object->GetProperty(76).ToString().IsEmpty());
    EXPECT_EQ(Str(object->GetProperty(77).ToString()), "AA##");
    object->SetProperty(76, Variant(4));
    EXPECT_EQ(object->GetProperty(76).ToInt(), 4);
    EXPECT_TRUE(object->GetProperty(77).ToString().IsEmpty());
    // A mask longer than the format can hold is cut, here from 300 characters to 255.
    object->SetProperty(77, Variant(String('x', 300)));
    EXPECT_EQ(code->GetRecord().Format.GetLength(), 255);
    // This property belongs to the question and not to the object: setting it raises the mandatory
    // flag in the question's record, so it holds wherever that question is used.
    object->SetProperty(74, Variant(1));
    EXPECT_EQ(object->GetProperty(74).ToInt(), 1);
    EXPECT_NE(code->GetRecord().Attributs & QuestionMandatory, 0);
}

// Properties 75 to 80 are for questions of other types than closed. On a closed question they read
// as empty and writing them is ignored; the fields are filled beforehand so that a stray write
// would show.
TEST_F(InputObjectTest, QuestionSettingsOfAnotherTypeChangeNothing)
{
    survey.GetHeader().Version = 5000;
    Question* closed = AddClosed(TypeClosed, "Q", 3);
    closed->GetRecord().Format.Set("keep");
    closed->GetRecord().NbCarLigne = 7;
    InputObject* object = AddObject({"Q"});
    const struct
    {
        int number;
        Variant value;
    } cases[] = {{75, Variant(3)}, {76, Variant(3)}, {77, Variant("##")}, {78, Variant("codes.txt")},
                 {79, Variant(12)}, {80, Variant("jj/mm/aaaa")}};
    for (const auto& c : cases)
    {
        object->SetProperty(c.number, c.value);
        EXPECT_TRUE(object->GetProperty(c.number).IsEmpty()) << c.number;
    }
    EXPECT_EQ(Str(closed->GetRecord().Format.ToString()), "keep");
    EXPECT_EQ(closed->GetRecord().NbCarLigne, 7);
    EXPECT_TRUE(closed->GetRecord().FichierCodes.IsEmpty());
}

// Settings equal to the style are left out of the file, and only name, questions, draw list and
// rectangle remain. An object read back must then get the missing ones from the style, which the
// comparison below confirms.
TEST_F(InputObjectTest, AnObjectLikeTheStyleWritesOnlyItsIdentity)
{
    AddClosed(TypeClosed, "Q", 3);
    InputObject* object = AddObject({"Q"});
    object->id = "ID1";
    object->rect = {10, 20, 110, 80};
    EXPECT_EQ(KeysOf(BodyOf(WriteKeyed(*object, false))),
              (std::vector<std::string>{"ID", "Variable", Str(Literal("VariablesAléatoires")), "Rectangle"}));
    // One setting that differs from the style adds one key, and it comes last.
    object->ocrFormat = "99";
    const std::string written = WriteKeyed(*object, false);
    EXPECT_EQ(KeysOf(BodyOf(written)).back(), "OCR");

    InputObject* read = AddObject({});
    ReadKeyed(*read, "5.0.1.0", BodyOf(written));
    ExpectSameSettings(*object, *read);
    EXPECT_EQ(Str(read->id), "ID1");
    EXPECT_EQ(read->names.GetCount(), 1);
    EXPECT_TRUE(read->randomDraw.IsEmpty());
}

// The style object is what others are compared with, so it writes every group even when nothing
// was changed. It has no name, questions or rectangle to write, and its OCR format is left out
// although it is set here.
TEST_F(InputObjectTest, TheStyleObjectWritesEveryGroupAndNoIdentity)
{
    InputObject* style = dynamic_cast<InputObject*>(sheet->GetDefaultObject(KindEntry));
    ASSERT_NE(style, nullptr);
    style->ocrFormat = "99";
    const std::vector<std::string> keys = KeysOf(BodyOf(WriteKeyed(*style, true)));
    EXPECT_EQ(keys, (std::vector<std::string>{"Bord", "Police1", "Police2", "Police3", "Police4", "Affichage",
                                              "Alignement", "Taille", "Pictos", "Pictogrammes", "Nominale", "Echelle",
                                              "Ouverte", "Date", "Options"}));
    const std::string xml = WriteXml(*style, true);
    EXPECT_NE(xml.find("style=\"1\""), std::string::npos);
    EXPECT_EQ(xml.find("<rect"), std::string::npos);
    EXPECT_EQ(xml.find("<ocr"), std::string::npos);
    EXPECT_NE(xml.find("<options>"), std::string::npos);
}

TEST_F(InputObjectTest, OlderFilesKeepTheirForms)
{
    InputObject* nested = AddObject({});
    // In this version the settings sit in a second section inside the first, and "Nominale" holds
    // presentation, columns, numbering and box shape in that order. The key "texte" is in small
    // letters.
    ReadKeyed(*nested, "1.3.0.10", "Saisie\r\nNominale=3 2 1 2\r\ntexte=4\r\nFin\r\n");
    EXPECT_EQ(nested->presentation, 3);
    EXPECT_EQ(nested->columns, 2);
    EXPECT_EQ(nested->numberItems, 1);
    EXPECT_EQ(nested->boxShape, 2);
    EXPECT_EQ(nested->textPresentation, 4);

    InputObject* fifteen = AddObject({});
    // Here "Nominale" has five values and "Affichage" follows the inner "Fin", so reading must go
    // on after the nested section has closed. The 2 in "Affichage" is the label mode and its 0
    // turns the input off.
    ReadKeyed(*fifteen, "1.3.0.15", "Saisie\r\nNominale=4 3 0 1 1\r\nFin\r\nAffichage=1 2 1 0 1\r\n");
    EXPECT_EQ(fifteen->presentation, 4);
    EXPECT_EQ(fifteen->columns, 3);
    EXPECT_EQ(fifteen->boxShape, 0);
    EXPECT_EQ(fifteen->textPosition, 1);
    EXPECT_EQ(fifteen->numberItems, 1);
    EXPECT_EQ(fifteen->showVariable, 1);
    EXPECT_EQ(fifteen->labelMode, 2);
    EXPECT_EQ(fifteen->showMedia, 1);
    EXPECT_EQ(fifteen->showInput, 0);
    EXPECT_EQ(fifteen->showText, 1);

    InputObject* before18 = AddObject({});
    // The longer "Nominale" has a value between presentation and columns, which moves the columns
    // to third place (4) and the box shape to fourth (3). The last value is the box background.
    ReadKeyed(*before18, "1.4.1.10", "Nominale=2 1 4 3 0 12 255 65280\r\nOptions=1 1 1\r\n");
    EXPECT_EQ(before18->presentation, 2);
    EXPECT_EQ(before18->columns, 4);
    EXPECT_EQ(before18->boxShape, 3);
    EXPECT_EQ(before18->boxBackground, 65280);
    EXPECT_EQ(before18->arrangement, 0);
    EXPECT_EQ(before18->headerMode, 1);
    EXPECT_EQ(before18->randomOrder, 1);

    InputObject* pictures = AddObject({});
    // The pictograms came under a key of their own here, and its value goes to the same field that
    // is used now.
    ReadKeyed(*pictures, "1.3.0.22", Str(Literal("ImageModalités=a1.png\r\n")));
    EXPECT_EQ(Str(pictures->pictograms), "a1.png");
}

TEST_F(InputObjectTest, ProfileKeyFollowsTheVersion)
{
    InputObject* written = AddObject({});
    written->visibility.active = 1;
    written->visibility.expression = "Q1 = 1";
    // Only the visibility part is written, under a name the caller chooses, so a body can pair
    // either name with any version.
    auto section = [&](const String& name) {
        String bytes;
        BufferOutputStream output(bytes);
        PropertyOutputStream stream(output);
        written->visibility.WriteProperties(stream, name, nullptr, false);
        return std::string(bytes.GetText());
    };
    const struct
    {
        const char* version;
        bool visibilityName;
        bool read;
    } cases[] = {{"5.0.0.10", false, true}, {"5.0.0.10", true, false}, {"5.0.0.11", true, true},
                 {"5.0.1.0", true, true}, {"5.0.1.0", false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + (c.visibilityName ? " Visibilite" : " Profil"));
        InputObject* read = AddObject({});
        ReadKeyed(*read, c.version, section(c.visibilityName ? Literal("Visibilité") : String("Profil")));
        EXPECT_EQ(Str(read->visibility.expression), c.read ? "Q1 = 1" : "");
    }
}

// An object holding a whole group is saved with a mark for the group. On reading, the names come
// from the group as it then stands, so a question that joined after saving is picked up.
TEST_F(InputObjectTest, AWholeGroupFollowsItsMembers)
{
    Question* a = AddClosed(TypeClosed, "A", 3);
    Question* b = AddClosed(TypeClosed, "B", 3);
    grouperec& group = AddGroup({a, b}, 5, "G");
    InputObject* object = AddObject({"A", "B"});
    const std::string written = WriteKeyed(*object, false);
    EXPECT_NE(written.find("Groupe=1"), std::string::npos);
    Question* c = AddClosed(TypeClosed, "C", 3);
    // The group's list takes the question's position in the survey, and the count has to grow with
    // it for the third entry to belong to the group.
    group.Criteres[2] = survey.IndexOf(c);
    group.NbCriteres = 3;
    InputObject* read = AddObject({});
    ReadKeyed(*read, "5.0.1.0", BodyOf(written));
    ASSERT_EQ(read->names.GetCount(), 3);
    EXPECT_EQ(Str(read->names.GetAt(2)), "C");
}

// With the last argument true, ReadXML makes a new object, which the caller owns, or returns null
// if the element is not a question.
TEST_F(InputObjectTest, CreatingReaderTakesOnlyQuestionElements)
{
    InputObject* style = dynamic_cast<InputObject*>(sheet->GetDefaultObject(KindEntry));
    ASSERT_NE(style, nullptr);
    const struct
    {
        const char* xml;
        bool made;
    } cases[] = {{"<caption id=\"x\"><f>3 1 2 2 1 2 0 0 0 0 1</f></caption>", false},
                 {"<question id=\"x\"><f>3 1 2 2 1 2 0 0 0 0 1</f></question>", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        String source(c.xml);
        BufferInputStream input(source);
        XMLPropertyReader reader(input);
        ASSERT_TRUE(reader.ReadNode());
        std::unique_ptr<Object> made(style->ReadXML(reader, true));
        EXPECT_EQ(made != nullptr, c.made);
        // The style object only serves as the starting point: the 3 in the element goes to the new
        // object, and the style's own presentation stays 0.
        EXPECT_EQ(style->presentation, 0);
    }
}

// Each presentation is sent through both the keyed and the XML form, with many settings given
// values of their own, so that a value lost or swapped on the way shows up in the comparison.
TEST_F(InputObjectTest, RoundTripsOfEveryPresentation)
{
    AddClosed(TypeClosed, "Q", 3);
    for (int presentation = 0; presentation <= 6; ++presentation)
    {
        SCOPED_TRACE(presentation);
        InputObject* object = AddObject({"Q"});
        object->presentation = presentation;
        object->columns = presentation + 1;
        // The arrangement runs through 0, 1 and 2 along with the presentation: presentation 4
        // gives 4 % 3 = 1.
        object->arrangement = presentation % 3;
        object->labelWidth = 321;
        object->titleFont.Copy({"Times New Roman", 11, 3});
        object->rowBackground2 = 0x123456;
        object->answerColor = 0x0000FF;
        object->showText = 1;
        object->SetText("Consigne");
        object->pictogramSet = "S";
        object->sliderLength = 444;
        object->textLines = 3;
        object->useCalendar = 0;
        object->headerMode = 2;
        object->randomOrder = 1;
        object->locked = 1;
        object->mediaFile = "image.png";
        object->randomDraw = "Q";
        object->ocrFormat = "A9";
        object->border.width = 3;

        InputObject* keyed = AddObject({});
        const std::string written = WriteKeyed(*object, false);
        SCOPED_TRACE(written);
        ReadKeyed(*keyed, "5.0.1.0", BodyOf(written));
        ExpectSameSettings(*object, *keyed);
        // The media file and the draw list are checked by themselves in addition to the numbered
        // properties.
        EXPECT_EQ(Str(keyed->mediaFile), "image.png");
        EXPECT_EQ(Str(keyed->randomDraw), "Q");

        const std::string xml = WriteXml(*object, false);
        SCOPED_TRACE(xml);
        String source = String::FromBytes(xml.data(), static_cast<int>(xml.size()));
        BufferInputStream input(source);
        XMLPropertyReader reader(input);
        // Skips whatever comes before the first opening element; ReadXML expects the reader to
        // stand on that element already.
        while (reader.ReadNode() && reader.GetStartName().IsEmpty())
        {
        }
        InputObject* fromXml = AddObject({});
        // With the last argument false the object reads into itself and returns null, so null here
        // does not mean failure.
        EXPECT_EQ(fromXml->ReadXML(reader, false), nullptr);
        ExpectSameSettings(*object, *fromXml);
        EXPECT_EQ(Str(fromXml->id), Str(object->id));
        EXPECT_EQ(fromXml->names.GetCount(), 1);
    }
}

// A question can carry a style of its own as XML text. Text that is not XML, or whose element is
// not a question, changes nothing, and the identifier inside the style never replaces the object's
// own.
TEST_F(InputObjectTest, QuestionStyleIsReadOnlyFromAQuestionElement)
{
    Question* q = AddClosed(TypeClosed, "Q", 3);
    InputObject* object = AddObject({"Q"});
    object->id = "own";
    const struct
    {
        const char* style;
        int presentation;
    } cases[] = {{"pas du XML", 0},
                 {"<caption><f>4</f></caption>", 0},
                 {"<?xml version=\"1.0\"?><question id=\"other\"><f>4</f></question>", 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.style);
        // Reset for each case, so that a presentation set by one case cannot pass for the result
        // of the next.
        object->presentation = 0;
        q->GetRecord().Style = String(c.style);
        object->ApplyQuestionStyle();
        EXPECT_EQ(object->presentation, c.presentation);
        EXPECT_EQ(Str(object->id), "own");
    }
}
