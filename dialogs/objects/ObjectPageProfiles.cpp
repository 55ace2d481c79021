/*
 * Gives object pages a shortened description of a profile and a menu to edit it, both in the
 * context of the page's own study and survey.
 */
#include "dialogs/objects/ObjectPageProfiles.h"

#include "core/Service.h"
#include "dialogs/objects/ObjectPage.h"
#include "forms/pages/FormPageServices.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "study/profiles/Profile.h"

namespace {

constexpr int PageProfileDescriptionLength = 60;

} // namespace

String DescribePageProfile(const ObjectPage& page, const Profile& profile)
{
    // A page may have no study; the description is then built with a null translation.
    const Study* study = page.GetStudy();
    return profile.Describe(String(), page.GetSurvey(), study != nullptr ? study->translation : nullptr, true)
        .Abbreviate(PageProfileDescriptionLength);
}

bool EditPageProfile(ObjectPage& page, int buttonId, Profile& profile)
{
    ConstraintProfileMenu* menu = Service<ConstraintProfileMenu>::Find();
    Study* study = page.GetStudy();
    // Without a menu service or a study nothing can be edited; false then reads as "unchanged" and
    // callers refresh nothing.
    if (menu == nullptr || study == nullptr)
        return false;
    // In screen coordinates; its lower left corner is where the menu opens.
    const platform::Rect button = page.GetItem(buttonId).GetWindowRect();
    return menu->EditConstraint(profile, page.GetSurvey(), *study, page.GetObjectSheet(),
                                {button.left, button.bottom});
}
