// One writing pass of a sheet at a time, and what a pass puts back.
#include "sheets/writers/PageWritingPass.h"

#include "core/io/File.h"
#include "core/io/RandomBytes.h"
#include "core/text/NumberText.h"
#include "objects/Object.h"
#include "objects/RenderFlags.h"
#include "sheets/Sheet.h"

#include <cstdint>

// The guard is the first member, so the lock is held before the sheet's values are read. A nested
// pass saves the values its outer pass has set and hands them back when it ends.
PageWritingPass::PageWritingPass(Sheet& target)
    : guard(target.writingLock),
      sheet(target),
      outputRendering(IsOutputRendering()),
      scriptVisibility(IsScriptVisibility()),
      loginPage(target.writingLoginPage),
      loginName(target.loginFieldName),
      passwordName(target.passwordFieldName)
{
}

// The members are destroyed after this body, so everything is put back while the lock is still
// held.
PageWritingPass::~PageWritingPass()
{
    RestoreMasks();
    SetOutputRendering(outputRendering);
    SetScriptVisibility(scriptVisibility);
    sheet.writingLoginPage = loginPage;
    sheet.loginFieldName = loginName;
    sheet.passwordFieldName = passwordName;
}

void PageWritingPass::PlaceMask(Object& object, int page, int dy)
{
    object.pageIndex = page;
    if (dy != 0)
        object.MoveBy(0, dy, false);
    // A mask with no shift is recorded too, because its page index still has to be reset.
    moved.push_back({&object, dy});
}

void PageWritingPass::RestoreMasks()
{
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
    {
        if (it->dy != 0)
            it->object->MoveBy(0, -it->dy, false);
        // The index goes back to 0, not to an earlier value, so a mask belongs to page 0 outside a
        // pass.
        it->object->pageIndex = 0;
    }
    moved.clear();
}

String RandomHexDigits16()
{
    std::uint64_t value = 0;
    (void)FillRandomBytes(&value, sizeof value);
    static const char digits[] = "0123456789abcdef";
    String text;
    // The highest four bits come first, with shifts from 60 down to 0, and leading zeros are kept.
    for (int i = 0; i < 16; ++i)
        text += digits[(value >> (4 * (15 - i))) & 0xF];
    return text;
}

String MakePageImageBase(const String& prefix, int page)
{
    return File::MakeUniqueName("_") + RandomHexDigits16() + prefix + IntegerText(page + 1) + "_";
}
