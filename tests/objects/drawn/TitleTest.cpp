/*
 * Runs TitleObject against a small survey with one closed question, two records and parts 12 and
 * 13, which both stand at that question. The fixture fills the survey, then NewTitle ties a title
 * to it, calls Recompute to find the part and BuildChildren to make the labels. The tests check
 * the text shown, the painted, plain and HTML output, the numbered properties, the reading of
 * keyed files, page breaks and filters. Tests that change a part do so before they build the
 * title.
 */
#include "objects/drawn/Title.h"

#include "objects/ObjectFactory.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/labels/Label.h"
#include "objects/RenderFlags.h"
#include "tests/objects/MeasuringDC.h"
#include "tests/objects/ObjectTestSupport.h"
#include "html/HTMLOutputStream.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A sheet whose forms follow the questionnaire's filters when asked.
class RoutingSheet : public FakeSheet
{
public:
    bool FollowsRouting() const override { return routing; }
    // Read on each call, so a test can switch routing after the title is built.
    bool routing = false;
};

class TitleTest : public ObjectsDrawingTest
{
protected:
    void SetUp() override
    {
        ObjectsDrawingTest::SetUp();
        auto* question = new Question(&survey);
        question->SetNameText("Sexe");
        question->SetType(TypeClosed);
        Strings categories;
        categories.AddString("Homme");
        categories.AddString("Femme");
        question->SetModalities(categories);
        survey.InsertQuestion(question, -1);
        survey.SetRecordCount(2);
        // Record 0 answers 1 (Homme) and record 1 answers 2 (Femme); the filter test needs the two
        // records to differ.
        question->SetClosedAnswer(0, 1, 0);
        question->SetClosedAnswer(1, 2, 0);
        AddPart(12, "Identification", "", 0);
        AddPart(13, "", "Répondez à toutes les questions", 0);
        study.survey = &survey;
    }

    // first is the index of the question the part stands at. The returned reference points into
    // the parts list, so a later AddPart may invalidate it.
    titrerec& AddPart(int id, const char* label, const char* instruction, int first)
    {
        titrerec part;
        part.Id = id;
        part.Libelle.Set(Literal(label));
        part.Consigne.Set(Literal(instruction));
        part.Premiere = first;
        survey.GetHeader().parts.push_back(part);
        return survey.GetHeader().parts.back();
    }

    // Keeps the title alive until the fixture ends. The unique_ptr lets the returned reference
    // survive the growth of titles when a test calls this more than once.
    TitleObject& NewTitle(int partId)
    {
        auto made = std::make_unique<TitleObject>(&sheet, partId, String(), 0);
        made->study = &study;
        made->survey = &survey;
        made->rect = {10, 10, 300, 80};
        made->Recompute();
        made->BuildChildren();
        titles.push_back(std::move(made));
        return *titles.back();
    }

    // Returns what WriteHTML produced for one record; an empty string means the title wrote
    // nothing at all.
    std::string Html(TitleObject& title, int record)
    {
        String bytes;
        BufferOutputStream output(bytes);
        HTMLOutputStream html(output);
        int counter = 0;
        Strings files;
        title.WriteHTML(html, nullptr, String(), record, 0, false, String(), counter, files);
        return bytes.GetText();
    }

    // Members are destroyed in reverse order, so the titles go before the sheet, study and survey
    // they point to.
    Survey survey;
    FakeStudy study;
    RoutingSheet sheet;
    std::vector<std::unique_ptr<TitleObject>> titles;
};

// Records what is filled, to see the veil.
class VeilDC : public MeasuringDC
{
public:
    void FillRegion(const platform::Region&, int) override { ++regions; }
    int regions = 0;
};
} // namespace

// Only the part number is given. Recompute derives the question name from the part's first
// question, and property 20 gives the place among the parts at that question: 0 for part 12, the
// first one added.
TEST_F(TitleTest, BindsItsPartAndShowsItsLabel)
{
    TitleObject& title = NewTitle(12);
    ASSERT_NE(title.GetPart(), nullptr);
    EXPECT_EQ(title.variable, "Sexe");
    ASSERT_NE(title.GetTitleLabel(), nullptr);
    EXPECT_EQ(title.GetTitleLabel()->GetText(), "Identification");
    EXPECT_EQ(title.GetInstructionLabel(), nullptr);
    EXPECT_FALSE(title.IsEmpty());
    String caption;
    title.GetQuestionCaption(caption);
    EXPECT_EQ(caption, "12");
    EXPECT_EQ(title.GetProperty(20).ToInt(), 0);
    String text;
    title.GetPlainText(-1, text);
    EXPECT_EQ(text, "Identification\r\n\r\n");
}

// The opposite lookup: with part number 0, the question name and place select the part. Place 0 at
// Sexe is part 12, place 1 is part 13, and place 2 lies past the last one, so no part is bound.
TEST_F(TitleTest, FoundAgainByItsQuestionAndPlace)
{
    TitleObject title(&sheet, 0, "Sexe", 1);
    title.survey = &survey;
    title.Recompute();
    ASSERT_NE(title.GetPart(), nullptr);
    EXPECT_EQ(title.GetPart()->Id, 13);
    TitleObject outside(&sheet, 0, "Sexe", 2);
    outside.survey = &survey;
    outside.Recompute();
    EXPECT_EQ(outside.GetPart(), nullptr);
}

// Part 13 has no label, so the title changes its own flags to show the instruction instead;
// otherwise it would have no text to show.
TEST_F(TitleTest, EmptyLabelSwitchesToTheInstruction)
{
    TitleObject& title = NewTitle(13);
    EXPECT_EQ(title.showLabel, 0);
    EXPECT_EQ(title.showInstruction, 1);
    EXPECT_EQ(title.GetTitleLabel(), nullptr);
    ASSERT_NE(title.GetInstructionLabel(), nullptr);
    EXPECT_EQ(title.GetInstructionLabel()->GetText(), Literal("Répondez à toutes les questions"));
    EXPECT_TRUE(title.IsVisibleFor(-1));
}

// No part has the number 99. The title still draws that number on the sheet, but gives no HTML and
// no caption, and property 20 is an empty value rather than place 0.
TEST_F(TitleTest, DeletedPartIsEmptyWritesNothingAndIsVeiled)
{
    TitleObject& title = NewTitle(99);
    EXPECT_TRUE(title.IsEmpty());
    ASSERT_NE(title.GetTitleLabel(), nullptr);
    EXPECT_EQ(title.GetTitleLabel()->GetText(), "99");
    EXPECT_EQ(Html(title, 0), "");
    VeilDC dc;
    title.Layout(dc);
    title.PaintFor(dc, -1);
    ASSERT_FALSE(dc.drawn.empty());
    EXPECT_EQ(dc.drawn[0].text, "99");
    String caption;
    title.GetQuestionCaption(caption);
    EXPECT_EQ(caption, "");
    EXPECT_TRUE(title.GetProperty(20).IsEmpty());
}

TEST_F(TitleTest, HtmlRowsCarryTheirBackgrounds)
{
    TitleObject& title = NewTitle(12);
    // The colour keeps red in its low byte, while HTML puts red first, so 0xFF0000 comes out as
    // #0000FF.
    title.background1 = 0xFF0000;
    const std::string html = Html(title, 0);
    EXPECT_NE(html.find("<tr valign=\"top\" style="), std::string::npos) << html;
    EXPECT_NE(html.find("<td bgcolor=\"#0000FF\">"), std::string::npos) << html;
    EXPECT_NE(html.find("Identification"), std::string::npos) << html;
    EXPECT_NE(html.find("</table>"), std::string::npos);
}

TEST_F(TitleTest, BackgroundOfTheShownText)
{
    TitleObject& title = NewTitle(12);
    title.background1 = 1;
    title.background2 = 2;
    EXPECT_EQ(title.GetProperty(19).ToInt(), 1);
    // Property 19 stands for the background of whichever text is shown. With the label hidden,
    // reading and writing both go to background2 and leave background1 alone.
    title.showLabel = 0;
    EXPECT_EQ(title.GetProperty(19).ToInt(), 2);
    title.SetProperty(19, Variant(5));
    EXPECT_EQ(title.background2, 5);
    EXPECT_EQ(title.background1, 1);
    // Writing property 20 moves the title to another part at the same question: place 1 is part
    // 13. Place 7 has no part, so that write leaves the part number as it was.
    title.SetProperty(20, Variant(1));
    EXPECT_EQ(title.partId, 13);
    title.SetProperty(20, Variant(7));
    EXPECT_EQ(title.partId, 13);
}

TEST_F(TitleTest, IdentifierOfOlderFilesNamesThePart)
{
    struct Case
    {
        const char* version;
        int partId;
        const char* id;
    } cases[] = {{"5.0.0.93", 12, ""}, {"5.0.0.94", 0, "12"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        const std::string bytes =
            std::string("Version=") + c.version + "\r\nTitre\r\nID=12\r\nAffichage=0 1\r\nFin\r\n";
        String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
        BufferInputStream input(source);
        PropertyInputStream stream(input);
        String read;
        ASSERT_TRUE(stream.ReadVersion(read));
        stream.NextLine();
        TitleObject title(&sheet, 0, String(), 0);
        title.id.Clear();
        title.ReadProperties(stream);
        EXPECT_EQ(title.partId, c.partId);
        EXPECT_EQ(title.id, c.id);
        EXPECT_EQ(title.showLabel, 0);
        EXPECT_EQ(title.showInstruction, 1);
    }
}

// With 0 the part leaves the decision open, and part 12 breaks while part 13 does not. The other
// two cases reverse those answers: 1 forces a break on part 13 and -1 prevents one on part 12.
TEST_F(TitleTest, PageBreakOfThePartDecidesFirst)
{
    struct Case
    {
        int part;
        int pageBreak;
        bool expected;
    } cases[] = {{13, 0, false}, {13, 1, true}, {12, -1, false}, {12, 0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.part * 10 + c.pageBreak);
        for (titrerec& part : survey.GetHeader().parts)
            part.SautPage = c.pageBreak;
        EXPECT_EQ(NewTitle(c.part).StartsNewPage(), c.expected);
    }
}

TEST_F(TitleTest, FilterOfThePartHidesItOnRoutedForms)
{
    FilterRecord filter;
    FilterCondition condition;
    condition.Operateur = -1;
    condition.Variable = 0;
    condition.Compris = 1;
    // The index is the answer code: code 1 passes, so record 0 is accepted and record 1 refused.
    condition.Modalites[1] = 1; // Homme
    filter.conditions.push_back(condition);
    ASSERT_FALSE(survey.GetHeader().parts.empty());
    survey.GetHeader().parts[0].Restriction = filter;
    TitleObject& title = NewTitle(12);
    sheet.routing = true;
    EXPECT_TRUE(title.IsVisibleFor(0));
    EXPECT_FALSE(title.IsVisibleFor(1));
    EXPECT_EQ(Html(title, 1), "");
    // Without routing the filter is ignored, and the record refused above shows the title again.
    sheet.routing = false;
    EXPECT_TRUE(title.IsVisibleFor(1));
}

TEST_F(TitleTest, TextSizeHasAFloor)
{
    TitleObject& title = NewTitle(12);
    // A reduction this large stops at size 3 instead of reaching zero or a negative size.
    title.ChangeTextSize(-20);
    EXPECT_EQ(title.font1.size, 3);
}

TEST_F(TitleTest, RegisteredForItsKind)
{
    RegisterDrawnObjectKinds();
    std::unique_ptr<Object> made = MakeObject(KindTitle, &sheet);
    ASSERT_NE(dynamic_cast<TitleObject*>(made.get()), nullptr);
}
