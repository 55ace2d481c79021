#include "tests/roads/QuorinRoad.h"

#include <string>

namespace roads
{
namespace
{

// The menu "Rédiger" of the questionnaire stage (1600 x 1000, no window
// manager) and its last item "Traductions...".
constexpr int WriteMenuX = 183, WriteMenuY = 31, TranslationsItemX = 212, TranslationsItemY = 313;
// In the translation editor, from its box's top left: the list's first row
// and the translation box; from its bottom right: "OK" (the languages dialog's
// "OK" sits as far from its own corner).
constexpr int FirstRowX = 116, FirstRowY = 90, TranslationX = 462, TranslationY = 314;
constexpr int OkFromRight = 136, OkFromBottom = 25;

class QuorinTranslationsRoad : public QuorinRoad
{
protected:
    bool ClickOk(unsigned long dialog)
    {
        WindowBox box;
        return session->GetWindowBox(dialog, box) &&
               session->ClickAt(box.x + box.width - OkFromRight, box.y + box.height - OkFromBottom);
    }
    bool ClickIn(unsigned long dialog, int x, int y)
    {
        WindowBox box;
        return session->GetWindowBox(dialog, box) && session->ClickAndAnswer(box.x + x, box.y + y);
    }
};

} // namespace

// The sample survey with its study beside it: "Rédiger" > "Traductions...",
// English added in "Langues de l'enquête", then in the editor the last row,
// the study's closing message that the companion library the build installed
// gave, translated; OK saves the translation in the study file.
TEST_P(QuorinTranslationsRoad, TheStudysMessageTranslatedInTheEditorIsSavedInTheStudyFile)
{
    const std::string study = surveyFolder + "/enquete.hyp";
    ASSERT_NE(ReadWholeFile(study).find("Merci de votre participation !"), std::string::npos);
    ASSERT_EQ(ReadWholeFile(study).find("MessageEN="), std::string::npos);
    before = ReadFolder(surveyFolder);
    const unsigned long main = StartAtStage("ctrl+1");
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ChooseMenuItemAt(main, WriteMenuX, WriteMenuY, TranslationsItemX, TranslationsItemY, "menu"));
    const unsigned long languages = ActivateWhenShown("^Langues de l");
    ASSERT_NE(languages, 0u);
    // English, the line under French, added with "Ajouter".
    ASSERT_TRUE(session->KeysAndAnswer("Down Tab space"));
    Shoot("languages");
    ASSERT_TRUE(ClickOk(languages));
    const unsigned long editor = ActivateWhenShown("^Traductions du questionnaire");
    ASSERT_NE(editor, 0u);
    ASSERT_TRUE(ClickIn(editor, FirstRowX, FirstRowY));
    ASSERT_TRUE(session->KeysAndAnswer("End"));
    ASSERT_TRUE(ClickIn(editor, TranslationX, TranslationY));
    ASSERT_TRUE(session->Keys("ctrl+a"));
    ASSERT_TRUE(session->TypeAndAnswer("Thank you"));
    Shoot("typed");
    ASSERT_TRUE(ClickOk(editor));
    EXPECT_TRUE(session->WaitWindowGone("^Traductions du questionnaire"));
    std::string saved;
    (void)WaitUntil([&] { return (saved = ReadWholeFile(study)).find("MessageEN=Thank you") != std::string::npos; },
                    "the translation in the study file", 15000);
    EXPECT_NE(saved.find("MessageEN=Thank you"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Variable=sexe"), std::string::npos) << "the form keeps its question objects";
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEndAfterASave();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinTranslationsRoad, ::testing::Values(false), RoadName);

} // namespace roads
