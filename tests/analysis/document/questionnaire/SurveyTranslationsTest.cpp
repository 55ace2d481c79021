/*
 * Checks the translations a survey carries beside its current texts: adding and removing
 * languages, replacing category placeholders, and exchanging the current language with a stored
 * one. The questionnaire, its parts, its groups and its questions each have a Traductions list,
 * and entry k stands for the same language in all of them, so a change has to keep the lists
 * aligned. In the questionnaire's entries, slot 0 holds the language code and slot 1 the title.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/questionnaire/SurveyTranslations.h"
#include "analysis/shell/texts/Languages.h"
#include "core/que/QuestionnaireRecords.h"

using namespace quorin;

namespace
{

// An absent text gets a marker of its own, so it cannot pass for an empty one.
std::string Text(const OwnedText& text) { return text ? text->GetText() : "<none>"; }

class TranslationsTest : public DocumentFixture
{
protected:
    // Builds a survey in French with three questions, one part and one group, so that each kind of
    // owner of a Traductions list is present. FR is the current language and has no entry of its
    // own.
    void ThreeQuestions()
    {
        AddQuestion({.type = 1, .name = "A", .categories = "Oui;Non;Peut-\xEAtre", .categoryCount = 3});
        AddQuestion({.type = 6, .name = "B"});
        AddQuestion({.type = 4, .name = "C"});
        for (int i = 0; i < 3; i++)
            doc.Question(i).Libelle.Set(("Libell\xE9 " + std::to_string(i)).c_str());
        doc.questionnaire.Titre.Set("Titre");
        doc.questionnaire.Langue.Set("FR");
        doc.questionnaire.parts.emplace_back().Libelle.Set("Partie");
        doc.questionnaire.groups.emplace_back().Libelle.Set("Groupe");
    }
    std::string Code(int k) { return Text(doc.questionnaire.Traductions[static_cast<std::size_t>(k)].texts[0]); }
};

} // namespace

TEST(CategoryListItem, Labels)
{
    struct Case
    {
        const char* list;
        int n;
        const char* label;
    };
    const Case cases[] = {
        {"a; b ;c", 2, "b"}, {"a; b ;c", 4, "???"}, {"a; b ;c", 1, "a"}, {"a;  b  ;c", 2, " b "},
        {"", 1, ""},         {"a;;c", 2, ""},       {"a;b;", 3, "???"}, {"a;b", 0, "???"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.n));
        EXPECT_EQ(c.label, GetCategoryListItem(c.list, c.n));
    }
}

TEST_F(TranslationsTest, AddingCopiesTheCurrentTexts)
{
    ThreeQuestions();
    AddSurveyLanguages(doc, "EN");
    ASSERT_EQ(1, doc.questionnaire.GetLanguageCount());
    EXPECT_EQ("EN", Code(0));
    ASSERT_FALSE(doc.questionnaire.Traductions.empty());
    EXPECT_EQ("Titre", Text(doc.questionnaire.Traductions[0].texts[1]));
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(1u, doc.Question(i).Traductions.size());
        // A new language starts as a copy of the current texts, so nothing is blank before it is
        // translated.
        EXPECT_EQ(doc.Question(i).Libelle.Get(), Text(doc.Question(i).Traductions[0].texts[SlotLabel]));
    }
    ASSERT_FALSE(doc.Question(0).Traductions.empty());
    EXPECT_EQ("Oui;Non;Peut-\xEAtre", Text(doc.Question(0).Traductions[0].texts[SlotModalities]));
    ASSERT_FALSE(doc.questionnaire.parts.empty());
    ASSERT_FALSE(doc.questionnaire.parts[0].Traductions.empty());
    EXPECT_EQ("Partie", Text(doc.questionnaire.parts[0].Traductions[0].texts[1]));
    ASSERT_FALSE(doc.questionnaire.groups.empty());
    ASSERT_FALSE(doc.questionnaire.groups[0].Traductions.empty());
    EXPECT_EQ("Groupe", Text(doc.questionnaire.groups[0].Traductions[0].texts[1]));
    EXPECT_TRUE(doc.modified);
}

TEST_F(TranslationsTest, RemovingKeepsTheOthersInOrder)
{
    ThreeQuestions();
    AddSurveyLanguages(doc, "EN;DE;PT;ES");
    // Mark each entry so that moved entries can be told apart.
    const char* codes[] = {"EN", "DE", "PT", "ES"};
    for (std::size_t k = 0; k < 4; k++)
    {
        doc.Question(1).Traductions[k].texts[SlotLabel] = String(codes[k]);
        ASSERT_FALSE(doc.questionnaire.parts.empty());
        doc.questionnaire.parts[0].Traductions[k].texts[1] = String(codes[k]);
        ASSERT_FALSE(doc.questionnaire.groups.empty());
        doc.questionnaire.groups[0].Traductions[k].texts[1] = String(codes[k]);
    }
    // Codes match in any case, and the unknown XX is ignored. DE and ES go, so PT moves from entry
    // 2 to entry 1.
    RemoveSurveyLanguages(doc, "de;ES;XX");
    ASSERT_EQ(2, doc.questionnaire.GetLanguageCount());
    EXPECT_EQ("EN", Code(0));
    EXPECT_EQ("PT", Code(1));
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(2u, doc.Question(i).Traductions.size());
    EXPECT_EQ("PT", Text(doc.Question(1).Traductions[1].texts[SlotLabel]));
    EXPECT_EQ("PT", Text(doc.questionnaire.parts[0].Traductions[1].texts[1]));
    ASSERT_FALSE(doc.questionnaire.groups[0].Traductions.empty());
    EXPECT_EQ("EN", Text(doc.questionnaire.groups[0].Traductions[0].texts[1]));
}

TEST_F(TranslationsTest, PlaceholdersTakeTheOwnLabels)
{
    ThreeQuestions();
    AddSurveyLanguages(doc, "EN");
    QuestionRecord& q = doc.Question(0);
    ASSERT_FALSE(q.Traductions.empty());
    // A placeholder names the language and the category, counted from 1: mod-EN-2 takes "Non", the
    // second label of the question itself.
    q.Traductions[0].texts[SlotModalities] = String("Yes;mod-EN-2;Maybe");
    EXPECT_EQ(1, FixCategoryPlaceholders(q, 0));
    EXPECT_EQ("Yes;Non;Maybe", Text(q.Traductions[0].texts[SlotModalities]));
    // Nothing is left to replace, so the second call reports 0.
    EXPECT_EQ(0, FixCategoryPlaceholders(q, 0));
    q.Traductions[0].texts[SlotModalities] = String("mod-EN-1;mod-EN-2;mod-EN-3");
    // The result is 1 although three placeholders were replaced, all in one text.
    EXPECT_EQ(1, FillMissingTranslations(doc));
    EXPECT_EQ("Oui;Non;Peut-\xEAtre", Text(q.Traductions[0].texts[SlotModalities]));
}

TEST_F(TranslationsTest, APlaceholderStandsForOneWholeLabel)
{
    AddQuestion({.type = 1, .name = "T", .categories = "A;B;C;D;E;F;G;H;I;J", .categoryCount = 10});
    AddSurveyLanguages(doc, "EN");
    QuestionRecord& q = doc.Question(0);
    ASSERT_FALSE(q.Traductions.empty());
    struct Case
    {
        const char* translated;
        const char* expected;
    };
    // mod-EN-1 is also the start of mod-EN-10, so a plain text replacement would turn the tenth
    // label into "A0". Spaces around a label are kept, and a label that merely begins with a
    // placeholder, such as mod-EN-1x, is replaced whole.
    const Case cases[] = {
        {"mod-EN-1;mod-EN-2;mod-EN-3;mod-EN-4;mod-EN-5;mod-EN-6;mod-EN-7;mod-EN-8;mod-EN-9;mod-EN-10",
         "A;B;C;D;E;F;G;H;I;J"},
        {"mod-EN-1 ; b ; c ; d ; e ; f ; g ; h ; i ; mod-EN-10", "A ; b ; c ; d ; e ; f ; g ; h ; i ; J"},
        {"x;y;z;w;v;u;t;s;r;mod-EN-10", "x;y;z;w;v;u;t;s;r;J"},
        {"mod-EN-1x;b;c;d;e;f;g;h;i;j", "A;b;c;d;e;f;g;h;i;j"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.translated);
        q.Traductions[0].texts[SlotModalities] = String(c.translated);
        EXPECT_EQ(1, FixCategoryPlaceholders(q, 0));
        EXPECT_EQ(c.expected, Text(q.Traductions[0].texts[SlotModalities]));
    }
}

TEST_F(TranslationsTest, SwitchingTwiceRestores)
{
    // Switching the questionnaire also changes the paper language, which is shared state, so a
    // copy is kept and put back at the end.
    const LanguageState languages = Languages();
    ResetLanguages();
    Languages().paperLanguage = 0;
    ThreeQuestions();
    AddSurveyLanguages(doc, "EN");
    ASSERT_FALSE(doc.Question(0).Traductions.empty());
    doc.Question(0).Traductions[0].texts[SlotLabel] = String("Label 0");
    // Question 1 has a translation but no label of its own, the one case below where the texts are
    // not exchanged.
    doc.Question(1).Libelle.Clear();
    ASSERT_FALSE(doc.Question(1).Traductions.empty());
    doc.Question(1).Traductions[0].texts[SlotLabel] = String("Translated");
    ASSERT_FALSE(doc.questionnaire.Traductions.empty());
    doc.questionnaire.Traductions[0].texts[1] = String("Title");
    // Current texts and entry 0 change places: EN becomes the language of the survey and entry 0
    // now holds FR. The same call with 0 therefore leads back.
    SwitchQuestionnaireLanguage(doc, 0);
    EXPECT_STREQ("EN", doc.questionnaire.Langue.Get());
    EXPECT_EQ("EN", GetLanguageCode(Languages().paperLanguage)) << "printed texts follow the questionnaire";
    EXPECT_EQ("FR", Code(0));
    EXPECT_STREQ("Title", doc.questionnaire.Titre.Get());
    EXPECT_STREQ("Label 0", doc.Question(0).Libelle.Get());
    // An empty label stays empty; its translation stays in its entry.
    EXPECT_STREQ("", doc.Question(1).Libelle.Get());
    EXPECT_EQ("Translated", Text(doc.Question(1).Traductions[0].texts[SlotLabel]));
    SwitchQuestionnaireLanguage(doc, 0);
    EXPECT_STREQ("FR", doc.questionnaire.Langue.Get());
    EXPECT_EQ("FR", GetLanguageCode(Languages().paperLanguage));
    EXPECT_STREQ("Titre", doc.questionnaire.Titre.Get());
    EXPECT_STREQ("Libell\xE9 0", doc.Question(0).Libelle.Get());
    EXPECT_EQ("Label 0", Text(doc.Question(0).Traductions[0].texts[SlotLabel]));
    // Entries outside the table do nothing.
    SwitchQuestionnaireLanguage(doc, 1);
    SwitchQuestionnaireLanguage(doc, -1);
    EXPECT_STREQ("FR", doc.questionnaire.Langue.Get());
    Languages() = languages;
}
