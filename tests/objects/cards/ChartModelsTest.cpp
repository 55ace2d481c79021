/*
 * Checks that chart models are read from an XML catalogue and found again by name and kind, then
 * that the variable card can be made from its kind and compared with another. XML text goes
 * through an in-memory stream into a list of models, which is installed as the program's catalogue
 * while lookups run. That catalogue is shared state, so a scope object swaps it in and restores
 * the former one.
 */
#include "objects/ObjectFactory.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/cards/variable/VariableRelationEnds.h"
#include "objects/results/ChartModels.h"
#include "tests/objects/cards/CardsTestSupport.h"
#include "tests/support/SurveyAnswers.h"

#include "core/io/InputStream.h"
#include "survey/Survey.h"

#include <gtest/gtest.h>

namespace
{

std::vector<GraphicModel> ReadModels(const std::string& xml)
{
    String source = String::FromBytes(xml.data(), static_cast<int>(xml.size()));
    BufferInputStream input(source);
    std::vector<GraphicModel> models;
    // A fatal ASSERT needs a void function, so a failed read is only recorded here and the list is
    // still returned.
    EXPECT_TRUE(ReadChartModels(input, models));
    return models;
}

// Puts the program's catalogue back as it was.
struct CatalogueScope
{
    // The member initialiser runs before the body, so the former catalogue is copied before
    // SetChartModels replaces it.
    explicit CatalogueScope(std::vector<GraphicModel> models) : saved(GetChartModels())
    {
        SetChartModels(std::move(models));
    }
    ~CatalogueScope() { SetChartModels(saved); }
    std::vector<GraphicModel> saved;
};

// Four graph elements must give three models, as the one under "other" lies outside "graphs". The
// second has no "line" attribute and must come out as 1.
const char* const catalogueText = "<?xml version=\"1.0\"?>\r\n<contenus><graphs>"
                                  "<variables><graph name=\"Barres3D\" img=\"b.png\" oldvalue=\"13\" line=\"2\"/>"
                                  "<graph name=\"flash1\" oldvalue=\"14\"/></variables>"
                                  "<groups><graph name=\"groupe1\" oldvalue=\"13\"/></groups>"
                                  "</graphs><other><graph name=\"hors\"/></other></contenus>";

} // namespace

TEST(ChartModels, ReadsTheSectionsOfTheContentsFile)
{
    const std::vector<GraphicModel> models = ReadModels(catalogueText);
    ASSERT_EQ(models.size(), 3u);
    EXPECT_EQ(models[0].mask, ChartModelsVariables);
    EXPECT_EQ(models[0].name, "Barres3D");
    EXPECT_EQ(models[0].image, "b.png");
    EXPECT_EQ(models[0].type, 13);
    EXPECT_EQ(models[0].line, 2);
    EXPECT_EQ(models[1].line, 1);
    EXPECT_EQ(models[2].mask, ChartModelsGroups);
}

TEST(ChartModels, NotXmlReadsNothing)
{
    String source("Version=1.0\r\n");
    BufferInputStream input(source);
    std::vector<GraphicModel> models;
    EXPECT_FALSE(ReadChartModels(input, models));
    EXPECT_TRUE(models.empty());
}

TEST(ChartModels, FoundByNameAndKind)
{
    CatalogueScope scope(ReadModels(catalogueText));
    struct Case
    {
        unsigned mask;
        const char* name;
        int type;
    };
    // Case is ignored in names, but the kind has to match: "groupe1" gives 13 under
    // ChartModelsGroups and -1 under KindVariableCard.
    const Case cases[] = {{KindVariableCard, "barres3d", 13}, {KindVariableCard, "FLASH1", 14},
                          {KindVariableCard, "groupe1", -1},  {ChartModelsGroups, "groupe1", 13},
                          {KindVariableCard, "inconnu", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(FindModelType(c.mask, c.name), c.type) << c.name;
    // A catalogue model is the card's chart type through its "oldvalue".
    EXPECT_EQ(VariableObject::ChartTypeOfName("Barres3D"), 13);
    // "pie0" is not in the installed catalogue, so its 1 cannot come from an "oldvalue" there.
    EXPECT_EQ(VariableObject::ChartTypeOfName("pie0"), 1);
}

TEST(ResultCardKinds, RegistersTheVariableCard)
{
    RegisterResultCardKinds();
    cardstest::CardServices services;
    FakeSheet sheet;
    std::unique_ptr<Object> made = MakeObject(KindVariableCard, &sheet);
    ASSERT_NE(dynamic_cast<VariableObject*>(made.get()), nullptr);
    EXPECT_EQ(made->GetKind(), KindVariableCard);
}

TEST(VariableRelationEnds, FiguresOfTwoClosedCards)
{
    cardstest::CardServices services;
    Survey survey;
    survey.SetRecordCount(6);
    Question* a = studytest::AddQuestion(survey, 1, "A", "x;y");
    Question* b = studytest::AddQuestion(survey, 1, "B", "u;v");
    // Both questions split the six records alike, so the counts are 3, 0, 0, 3 where independence
    // expects 1.5 per cell. The chi-square is 4 x (1.5 x 1.5 / 1.5) = 6, hence above zero.
    studytest::SetCodes(*a, {1, 1, 1, 2, 2, 2});
    studytest::SetCodes(*b, {1, 1, 1, 2, 2, 2});
    cardstest::CardStudy study;
    study.survey = &survey;
    cardstest::CardSheet sheet;
    VariableObject first(&sheet, "A");
    VariableObject second(&sheet, "B");
    VariableObject same(&sheet, "A");
    for (VariableObject* card : {&first, &second, &same})
    {
        card->study = &study;
        card->survey = &survey;
    }
    const VariableRelationEnds& ends = GetVariableRelationEnds();
    const auto figures = ends.ComputeFigures(first, second);
    ASSERT_TRUE(figures.has_value());
    EXPECT_EQ(figures->kind, RelationClosedClosed);
    EXPECT_GT(figures->chiSquare, 0);
    // A variable set against itself gives no figures, even through two separate cards.
    EXPECT_FALSE(ends.ComputeFigures(first, same).has_value());
    first.Recompute();
    EXPECT_EQ(ends.GetCaption(first), "A");
}
