/* The parameters entry point of the form options page's tests: "fill" in the
   text makes it fill the whole buffer without a terminator, any other text
   is replaced by "abc". */
#include <string.h>

int Parametres(const char* databasePath, char* buffer)
{
    (void)databasePath;
    if (strncmp(buffer, "fill", 4) == 0)
        memset(buffer, 'x', 32768);
    else
        strcpy(buffer, "abc");
    return 0;
}
