/*
 * Exports two C functions for exchanging translations, which work on local files alone: one
 * delivers a prepared reply, the other keeps what is sent. Environment variables name the log, the
 * reply and the kept file, so a test sets them before the calls. Each call is logged before its
 * copy is tried, so failed calls leave a line too.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// The source is opened first, so a missing one leaves the target untouched. The mode decides
// between replacing ("wb") and appending ("ab").
bool CopyFile(const char* from, const char* to, const char* mode)
{
    std::FILE* in = std::fopen(from, "rb");
    if (in == nullptr)
        return false;
    std::FILE* out = std::fopen(to, mode);
    if (out == nullptr)
    {
        std::fclose(in);
        return false;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        std::fwrite(buffer, 1, n, out);
    std::fclose(in);
    std::fclose(out);
    return true;
}

void Log(const char* what, const char* study, const char* file)
{
    const char* log = std::getenv("TEST_TRANSLATION_LOG");
    if (log == nullptr)
        return;
    if (std::FILE* out = std::fopen(log, "ab"))
    {
        std::fprintf(out, "%s %s %s\n", what, study, file);
        std::fclose(out);
    }
}

} // namespace

extern "C" {

// The reply file gets the texts prepared by the test.
__attribute__((visibility("default"))) int Quorin2TalvekGetTranslations(const char* study, const char* reply)
{
    Log("get", study, reply);
    const char* texts = std::getenv("TEST_TRANSLATION_REPLY");
    return texts != nullptr && CopyFile(texts, reply, "wb") ? 1 : 0;
}

// The file sent is kept after the log line that names it.
__attribute__((visibility("default"))) int Quorin2TalvekSetTranslations(const char* study, const char* file)
{
    Log("set", study, file);
    const char* sent = std::getenv("TEST_TRANSLATION_SENT");
    return sent != nullptr && CopyFile(file, sent, "ab") ? 1 : 0;
}
}
