// The update library of the tests. $TEST_MODULE_MODE "22" answers 22 with a
// message; "file" reports the file named by $TEST_MODULE_FILE as downloaded;
// anything else answers 0 with nothing downloaded.
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int QvnMajGetMaj(const char* first, const char* second, const char* version, const char* built,
                            char* unused, const char* language, char* downloaded, char* message)
{
    (void)unused;
    if (const char* log = std::getenv("TEST_MODULE_LOG"))
        if (FILE* out = std::fopen(log, "ab"))
        {
            std::fprintf(out, "QvnMajGetMaj|%s|%s|%s|%s|%s\n", first, second, version, built, language);
            std::fclose(out);
        }
    const char* mode = std::getenv("TEST_MODULE_MODE");
    if (mode != nullptr && std::strcmp(mode, "22") == 0)
    {
        std::strcpy(message, "Votre version est \xE0 jour.");
        return 22;
    }
    if (mode != nullptr && std::strcmp(mode, "file") == 0)
    {
        const char* file = std::getenv("TEST_MODULE_FILE");
        std::strncpy(downloaded, file != nullptr ? file : "", 511);
        return 0;
    }
    return 0;
}
