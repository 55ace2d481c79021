// Commands whose work does not show on the page tell the user what they did,
// or why they did nothing.
#include "tests/shell/view/commands/ViewCommandsTestSupport.h"

#include "platform/display/Clipboard.h"
#include "platform/win/MessageBox.h"

#include <functional>
#include <string>
#include <vector>

using namespace viewcmdtest;

namespace
{

std::vector<platform::MessageBoxRecord> BoxesOf(const std::function<void()>& run)
{
    platform::ClearMessageBoxLog();
    platform::SetMessageBoxEcho(false);
    run();
    platform::SetMessageBoxEcho(true);
    return platform::GetMessageBoxLog();
}

} // namespace

// "Coller" with a text on the clipboard: the page takes objects and pictures,
// and the user is told there is nothing it can paste.
TEST_F(ViewCommandsTest, APasteOfNothingThePageTakesSaysWhy)
{
    Open();
    // A text alone: an earlier copy may have left the page's own objects there.
    platform::Clipboard::Empty();
    ASSERT_TRUE(platform::Clipboard::SetText("Lecture"));
    const size_t objects = view->GetSheet()->GetObjects().size();
    const auto boxes = BoxesOf([&] { Run(57637); });
    ASSERT_EQ(boxes.size(), 1u) << "the paste said nothing";
    EXPECT_NE(boxes[0].text.find("presse-papiers ne contient ni objets"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(view->GetSheet()->GetObjects().size(), objects);
}

// "Choisir comme format" changes the formats new objects take, which the page
// does not show: the user is told.
TEST_F(ViewCommandsTest, ChoosingAsFormatSaysWhatItDid)
{
    Open();
    (void)Variable();
    const auto boxes = BoxesOf([&] { Run(35113); });
    ASSERT_EQ(boxes.size(), 1u) << "choosing the format said nothing";
    EXPECT_NE(boxes[0].text.find("prendront le format des objets s"), std::string::npos) << boxes[0].text;
}

// On a page without objects, "Supprimer", "Tout sélectionner", "Objet suivant"
// and "Objet précédent" have nothing to work on and are greyed; "Supprimer"
// needs a selection.
TEST_F(ViewCommandsTest, SelectionCommandsAreGreyedOnAnEmptyPage)
{
    Open();
    const unsigned ids[] = {57632, 57642, 35229, 35230};
    for (const unsigned id : ids)
        EXPECT_FALSE(Update(id).IsEnabled()) << id << " on an empty page";
    (void)Variable(false);
    EXPECT_FALSE(Update(57632).IsEnabled()) << "Supprimer without a selection";
    for (const unsigned id : {57642u, 35229u, 35230u})
        EXPECT_TRUE(Update(id).IsEnabled()) << id << " with an object";
    (void)Variable(true);
    EXPECT_TRUE(Update(57632).IsEnabled()) << "Supprimer with a selection";
}
