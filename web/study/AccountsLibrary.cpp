/*
 * Puts typed calls in front of function pointers taken from a shared library that is loaded on
 * demand. Every call to the library goes through Bind first, which does the load and the lookups
 * once for the object's lifetime, then tests the pointer it needs, so a missing function gives a
 * fixed answer instead of a crash. Results come back through zero-filled buffers local to each
 * call, so concurrent calls share only the name and the pointers. SetName has to come before the
 * first Bind that finds a name, as a later one is not loaded.
 */
#include "web/study/AccountsLibrary.h"

#include <cstring>
#include <vector>

namespace
{

// A buffer of size bytes, zero-filled, read back up to its first NUL (or
// its end when the library wrote no NUL).
std::string ReadBuffer(const std::vector<char>& buffer)
{
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

} // namespace

void AccountsLibrary::SetName(std::string newName) { name = std::move(newName); }

bool AccountsLibrary::Bind()
{
    // Returning before the once flag is touched leaves the load still possible after a later
    // SetName.
    if (name.empty())
        return false;
    std::call_once(loaded, [this] {
        if (library.Load(name) != platform::LibraryError::None)
        {
            // This return is a normal end for call_once, so the flag is spent and the pointers
            // stay null.
            loadError = library.GetErrorText();
            return;
        }
        decrypt = library.GetFunction<DecryptFunction>("Decrypt");
        encrypt = library.GetFunction<EncryptFunction>("Encrypt");
        droitsEx = library.GetFunction<DroitsExFunction>("DroitsEx");
        droitsEx2 = library.GetFunction<DroitsEx2Function>("DroitsEx2");
        getInfos = library.GetFunction<GetInfosFunction>("GetInfos");
        callbackAspx = library.GetFunction<CallbackAspxFunction>("CallbackAspx");
    });
    return true;
}

bool AccountsLibrary::CheckAccount(const std::string& path, const std::string& user, const std::string& password,
                                   const std::string& lang, const std::string& id, const std::string& mail, int nq,
                                   std::string& message)
{
    if (!Bind())
        return false;
    std::vector<char> buffer(MessageBufferSize, '\0');
    bool accepted = false;
    // With neither function present, accepted stays false and the message comes back empty.
    if (droitsEx2 != nullptr)
        accepted = droitsEx2(path.c_str(), user.c_str(), password.c_str(), lang.c_str(), id.c_str(), mail.c_str(),
                             nq, buffer.data()) != 0;
    else if (droitsEx != nullptr)
        accepted = droitsEx(path.c_str(), user.c_str(), password.c_str(), lang.c_str(), buffer.data()) != 0;
    message = ReadBuffer(buffer);
    return accepted;
}

std::string AccountsLibrary::Decrypt(const std::string& text)
{
    if (!Bind() || decrypt == nullptr)
        return text;
    std::vector<char> buffer(TextBufferSize, '\0');
    decrypt(text.c_str(), buffer.data());
    return ReadBuffer(buffer);
}

std::string AccountsLibrary::Encrypt(const std::string& text)
{
    if (!Bind() || encrypt == nullptr)
        return text;
    std::vector<char> buffer(TextBufferSize, '\0');
    encrypt(text.c_str(), buffer.data());
    return "&c=" + ReadBuffer(buffer);
}

bool AccountsLibrary::GetInfos(const std::string& account, const std::string& path, std::string& xml)
{
    if (!Bind() || getInfos == nullptr)
        return false;
    std::vector<char> buffer(TextBufferSize, '\0');
    if (getInfos(account.c_str(), path.c_str(), buffer.data()) == 0)
        return false;
    xml = ReadBuffer(buffer);
    return true;
}

bool AccountsLibrary::HasCallbackAspx() { return Bind() && callbackAspx != nullptr; }

void AccountsLibrary::CallbackAspx(const std::string& account, const std::string& studyFolder,
                                   const std::string& session, bool complete)
{
    if (!HasCallbackAspx())
        return;
    // An empty session is handed on as a null pointer, not as an empty string.
    callbackAspx(account.c_str(), studyFolder.c_str(), session.empty() ? nullptr : session.c_str(),
                 complete ? 1 : 0);
}
