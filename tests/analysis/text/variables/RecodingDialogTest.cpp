#include "tests/analysis/text/variables/LexicalFixture.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/text/variables/LexicalValues.h"
#include "analysis/text/variables/RecodingDialog.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Windows.h"

#include <functional>

using namespace quorin;

namespace
{

class RecodingDialogTest : public LexicalFixture
{
protected:
    void SetUp() override
    {
        LexicalFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Display().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        Recoding() = RecodingState();
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        Recoding() = RecodingState();
        LexicalFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // The radios pressed in order, then the button.
    void Choose(std::vector<int> radios, int button, std::function<void(platform::HWND)> more = {})
    {
        Display().QueueStep([radios, button, more] {
            const platform::HWND dialog = platform::GetActiveWindow();
            for (int id : radios)
                (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
            if (more)
                more(dialog);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
};

} // namespace

TEST_F(RecodingDialogTest, TheDialogCreatesTheChosenVariable)
{
    ASSERT_EQ(1, Make("chat noir chat\r\n\r\nchien gris\r\n\r\nchat gris"));
    BuildLexiconOf(0);
    MarkWord("chat");
    MarkWord("gris");

    Choose({RecodeMeasuresRadio, RecodeLengthRadio}, platform::IDOK, [](platform::HWND dialog) {
        // Only the controls of the measures show, at the place of the others.
        for (int id : {RecodeSeparatorsEdit, RecodeSplitCountEdit, RecodeSplitWordsLabel, RecodeImportantLabel,
                       RecodeMarkedRadio, RecodeFilterText})
            EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(dialog, id))) << id;
        EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(dialog, RecodeEachWordCombo)));
    });
    const int length = RecodeByLexicon(doc);
    ASSERT_GE(length, 0);
    EXPECT_EQ((std::vector<int>{3, 2, 2}), Ints(doc.Question(length).Variable.Get()));

    // The closed variable on the marked words: one category per marked word, each once an answer.
    Choose({RecodeClosedRadio, RecodeMarkedRadio}, platform::IDOK);
    const int closed = RecodeByLexicon(doc);
    ASSERT_GE(closed, 0);
    EXPECT_EQ(2, doc.Question(closed).Type);
    EXPECT_EQ(2, doc.Question(closed).NbModalites);
    EXPECT_EQ((std::vector<int>{1, 2, 1}), Bytes(doc.Question(closed).Variable.Get()));
    EXPECT_EQ(1u, messages.shown.size()) << "the repeated word is said";
    EXPECT_NE(std::string::npos, messages.shown.back().find("r\xE9p\xE9titions de mots"));

    // Occurrences "for each word": one variable per marked word.
    const int before = doc.QuestionCount();
    Choose({RecodeMeasuresRadio, RecodeOccurrencesRadio}, platform::IDOK,
           [](platform::HWND dialog) { SetComboSelection(dialog, RecodeEachWordCombo, 0); });
    (void)RecodeByLexicon(doc);
    EXPECT_EQ(before + 2, doc.QuestionCount());
    EXPECT_EQ((std::vector<int>{2, 0, 1}), Ints("chat_O"));

    // "Créer les principales variables lexicales" opens their dialog (cancelled here).
    Choose({}, RecodeMainVariablesButton);
    Display().QueueStep([] {
        (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(-1, RecodeByLexicon(doc));
    EXPECT_EQ(0u, Display().PendingSteps());
    EXPECT_EQ(before + 2, doc.QuestionCount());
}
