#pragma once

#include <string>
#include <string_view>

// The one check of a survey password, shared by both programs: the stored
// value is a salted one-way hash; older files hold the grouped base-36 form
// or the clear text, which still open and are replaced by a hash on the next
// save.
namespace survey_password
{

// Passwords are set and compared on their first nine characters.
inline constexpr std::size_t SignificantLength = 9;

// Groups of four bytes, first byte least significant, in base 36 least
// significant digit first, joined by '-' ("abc" gives "LNLV3").
std::string EncodePassword(std::string_view password);
std::string DecodePassword(std::string_view encoded);

// The hash to store for a password typed when it is set (its first nine
// characters); empty for an empty password or when hashing failed.
std::string MakeStoredPassword(std::string_view typed);

// True when the typed text, or its first nine characters, opens a survey
// whose stored value is given; an empty stored value matches an empty text.
bool MatchesStoredPassword(std::string_view stored, std::string_view typed);

// True when the stored value is an older form to be replaced by a hash.
bool IsOlderStoredForm(std::string_view stored);

} // namespace survey_password
