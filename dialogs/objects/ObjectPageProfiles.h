#pragma once

#include "core/text/String.h"
#include "platform/gdi/Geometry.h"

class ObjectPage;
class Profile;

// What the visibility and profile pages share: the description of a profile
// as the pages show it, and the profile menu opened under a button.

// The profile's description on the page's survey, at most 60 characters.
String DescribePageProfile(const ObjectPage& page, const Profile& profile);
// Opens the profile menu under the page's button on the profile; true when
// the profile changed.
bool EditPageProfile(ObjectPage& page, int buttonId, Profile& profile);
