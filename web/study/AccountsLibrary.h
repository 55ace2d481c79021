#pragma once

#include "platform/sys/DynamicLibrary.h"

#include <mutex>
#include <string>

// The outside accounts library and its six entry points, any of which may be
// missing. It is loaded from the Modules folder at its first use and stays
// loaded; a failed load is not retried and leaves every entry point missing.
// The entry points are called without a lock, from several threads: the
// library must accept that.
class AccountsLibrary
{
public:
    using DecryptFunction = void (*)(const char* text, char* output);
    using EncryptFunction = void (*)(const char* text, char* output);
    using DroitsExFunction = unsigned char (*)(const char* path, const char* user, const char* password,
                                               const char* lang, char* message);
    using DroitsEx2Function = unsigned char (*)(const char* path, const char* user, const char* password,
                                                const char* lang, const char* id, const char* mail, int nq,
                                                char* message);
    using GetInfosFunction = unsigned char (*)(const char* account, const char* path, char* output);
    using CallbackAspxFunction = void (*)(const char* account, const char* studyFolder, const char* session,
                                          unsigned char complete);

    static constexpr int TextBufferSize = 32768;
    static constexpr int MessageBufferSize = 1024;

    // The library's file name ([Serveur] Droits); empty means none.
    explicit AccountsLibrary(std::string name = {}) : name(std::move(name)) {}
    void SetName(std::string newName);

    // False when no library is named; otherwise loads it once and answers
    // true, also when the load failed.
    bool Bind();

    // The account check: DroitsEx2 with every argument, else DroitsEx, else refused.
    bool CheckAccount(const std::string& path, const std::string& user, const std::string& password,
                      const std::string& lang, const std::string& id, const std::string& mail, int nq,
                      std::string& message);
    // What Decrypt gives for the text; the text itself without it.
    std::string Decrypt(const std::string& text);
    // "&c=" and what Encrypt gives; the text itself without it.
    std::string Encrypt(const std::string& text);
    // True when GetInfos gave the study's hosted-survey information.
    bool GetInfos(const std::string& account, const std::string& path, std::string& xml);
    bool HasCallbackAspx();
    // Hands one session on; nothing without the entry point.
    void CallbackAspx(const std::string& account, const std::string& studyFolder, const std::string& session,
                      bool complete);

    const std::string& LoadError() const { return loadError; }

private:
    std::string name;
    std::once_flag loaded;
    platform::DynamicLibrary library;
    std::string loadError;
    DecryptFunction decrypt = nullptr;
    EncryptFunction encrypt = nullptr;
    DroitsExFunction droitsEx = nullptr;
    DroitsEx2Function droitsEx2 = nullptr;
    GetInfosFunction getInfos = nullptr;
    CallbackAspxFunction callbackAspx = nullptr;
};
