// The survey password, kept as a salted one-way hash.
#include "survey/Survey.h"

#include "platform/sys/PasswordHash.h"
#include "survey/PasswordCheck.h"

#include <string>
#include <string_view>

namespace
{

std::string_view View(const String& text)
{
    return std::string_view(text.GetText(), static_cast<size_t>(text.GetLength()));
}

} // namespace

bool Survey::SetPassword(const String& password)
{
    if (password.IsEmpty())
    {
        header->Pwd.Clear();
        return true;
    }
    std::string hash = platform::HashPassword(View(password));
    if (hash.empty() || hash.size() > static_cast<size_t>(decltype(header->Pwd)::Capacity))
        return false;
    header->Pwd.Set(hash.c_str());
    return true;
}

bool Survey::CheckPassword(const String& password)
{
    std::string_view stored(header->Pwd.Get());
    if (!survey_password::MatchesStoredPassword(stored, View(password)))
        return false;
    // An older stored form: store its hash from now on.
    if (survey_password::IsOlderStoredForm(stored))
        (void)SetPassword(password);
    return true;
}
