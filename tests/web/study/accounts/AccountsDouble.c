/* The accounts library double. Each entry point answers what the test can
   check: the account checks write their arguments into the message buffer,
   Decrypt turns "X" into "key=X", Encrypt brackets the text, GetInfos gives
   a small root element and CallbackAspx appends a line to the file named by
   $ACCOUNTS_DOUBLE_LOG. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

EXPORT unsigned char DroitsEx(const char* path, const char* user, const char* password, const char* lang,
                              char* message)
{
    snprintf(message, 1024, "ex:%s|%s|%s|%s", path, user, password, lang);
    return strcmp(password, "bon") == 0;
}

#ifndef ONLY_DROITSEX
EXPORT unsigned char DroitsEx2(const char* path, const char* user, const char* password, const char* lang,
                               const char* id, const char* mail, int nq, char* message)
{
    snprintf(message, 1024, "ex2:%s|%s|%s|%s|%s|%s|%d", path, user, password, lang, id, mail, nq);
    return strcmp(password, "bon") == 0;
}

EXPORT void Decrypt(const char* text, char* output) { snprintf(output, 32768, "key=%s", text); }

EXPORT void Encrypt(const char* text, char* output) { snprintf(output, 32768, "[%s]", text); }

EXPORT unsigned char GetInfos(const char* account, const char* path, char* output)
{
    snprintf(output, 32768, "<root account=\"%s\">%s</root>", account, path);
    return 1;
}

EXPORT void CallbackAspx(const char* account, const char* studyFolder, const char* session, unsigned char complete)
{
    const char* log = getenv("ACCOUNTS_DOUBLE_LOG");
    FILE* file = log != NULL ? fopen(log, "a") : NULL;
    if (file == NULL)
        return;
    fprintf(file, "%s|%s|%s|%d\n", account, studyFolder, session != NULL ? session : "(null)", complete);
    fclose(file);
}
#endif
