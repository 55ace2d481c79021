// Behaves by its options: "fill" writes 256 bytes of result with no end;
// anything else writes "out.png" and puts the selection into the options.
#include <cstring>

extern "C" void Mettreajour(const char*, char* options, const char* selection, char* result)
{
    if (std::strcmp(options, "fill") == 0)
    {
        std::memset(result, 'r', 256);
        return;
    }
    std::strcpy(result, "out.png");
    std::strcpy(options, "selection=");
    std::strcat(options, selection);
}

extern "C" void Parametres(const char*, char* options)
{
    std::strcpy(options, "edited");
}
