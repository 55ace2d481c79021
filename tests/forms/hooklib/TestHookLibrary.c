/* A data-entry hook library for the tests. Its parameter text is a list of
 * commands separated by ';':
 *   ret=N            the result of the call (default 0)
 *   retK=N           the result of entry point K only (0 AvantSaisie, 1 ApresSaisie,
 *                    2 AnnulerSaisie, 3 PendantSaisie)
 *   set:NAME=VALUE   the value of question NAME (a code, a number, a date
 *                    number, a text, or codes joined by ',' per position)
 *   noapply:NAME     clears the apply flag of question NAME
 *   autokey:NAME     writes "K" and the number of calls of this entry point so
 *                    far into the text of question NAME; every tenth call the
 *                    key written five calls before
 *   smash            overwrites every offset and type field and fills every
 *                    text buffer to its end without a terminator
 * It counts its calls per entry point and keeps the last observation index. */
#include "forms/hooks/HookRecordLayout.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int32_t testHookCalls[4];
static int32_t testHookLastObservation = -1;
static char testHookLastPath[512];

int32_t TestHookCount(int32_t which) { return which >= 0 && which < 4 ? testHookCalls[which] : -1; }
int32_t TestHookLastObservation(void) { return testHookLastObservation; }
const char* TestHookLastPath(void) { return testHookLastPath; }
void TestHookReset(void)
{
    memset(testHookCalls, 0, sizeof testHookCalls);
    testHookLastObservation = -1;
    testHookLastPath[0] = 0;
}

static HookRecordEntry* FindEntry(void* record, const char* name, size_t length)
{
    int32_t n = HookHeader(record)->count;
    for (int32_t i = 0; i < n; ++i)
    {
        HookRecordEntry* entry = HookEntry(record, i);
        const char* own = HookAt(record, entry->nameOffset);
        if (strlen(own) == length && memcmp(own, name, length) == 0)
            return entry;
    }
    return 0;
}

static void SetValue(void* record, HookRecordEntry* entry, const char* value, size_t length)
{
    char text[256];
    if (length > 255)
        length = 255;
    memcpy(text, value, length);
    text[length] = 0;
    switch (entry->type)
    {
    case HOOK_TYPE_SINGLE:
    case HOOK_TYPE_SCALE: entry->value.code = (unsigned char)atoi(text); break;
    case HOOK_TYPE_NUMERIC:
    case HOOK_TYPE_DATE: entry->value.number = atof(text); break;
    case HOOK_TYPE_TEXT:
    case HOOK_TYPE_CODE: strcpy(HookAt(record, entry->value.offset), text); break;
    default:
    {
        unsigned char* codes = (unsigned char*)HookAt(record, entry->value.offset);
        char* cursor = text;
        for (int32_t p = 0; p < entry->positions && *cursor; ++p)
        {
            codes[p] = (unsigned char)strtol(cursor, &cursor, 10);
            if (*cursor == ',')
                ++cursor;
        }
    }
    }
}

static void Smash(void* record)
{
    int32_t n = HookHeader(record)->count;
    for (int32_t i = 0; i < n; ++i)
    {
        HookRecordEntry* entry = HookEntry(record, i);
        if (entry->type == HOOK_TYPE_TEXT || entry->type == HOOK_TYPE_CODE)
        {
            char* text = HookAt(record, entry->value.offset);
            size_t capacity = strlen(text) + 1 > HOOK_TEXT_MIN_CAPACITY ? strlen(text) + 1 : HOOK_TEXT_MIN_CAPACITY;
            memset(text, 'x', capacity);
        }
        if (entry->type != HOOK_TYPE_NUMERIC && entry->type != HOOK_TYPE_DATE && entry->type != HOOK_TYPE_SINGLE &&
            entry->type != HOOK_TYPE_SCALE)
            entry->value.offset = 0xFFFFFFF0u;
        entry->nameOffset = 0xFFFFFFF0u;
        entry->type = 99;
    }
    HookHeader(record)->count = 0x7FFFFFFF;
}

static int32_t Run(int which, const char* path, const char* parameters, void* record)
{
    int32_t result = 0;
    const char* cursor = parameters;
    ++testHookCalls[which];
    testHookLastObservation = HookHeader(record)->observation;
    strncpy(testHookLastPath, path, sizeof testHookLastPath - 1);
    while (*cursor)
    {
        const char* end = strchr(cursor, ';');
        size_t length = end ? (size_t)(end - cursor) : strlen(cursor);
        if (strncmp(cursor, "ret=", 4) == 0)
            result = atoi(cursor + 4);
        else if (strncmp(cursor, "ret", 3) == 0 && cursor[3] >= '0' && cursor[3] <= '3' && cursor[4] == '=')
        {
            if (cursor[3] - '0' == which)
                result = atoi(cursor + 5);
        }
        else if (strncmp(cursor, "set:", 4) == 0)
        {
            const char* equals = memchr(cursor, '=', length);
            HookRecordEntry* entry = equals ? FindEntry(record, cursor + 4, (size_t)(equals - cursor - 4)) : 0;
            if (entry)
                SetValue(record, entry, equals + 1, length - (size_t)(equals + 1 - cursor));
        }
        else if (strncmp(cursor, "noapply:", 8) == 0)
        {
            HookRecordEntry* entry = FindEntry(record, cursor + 8, length - 8);
            if (entry)
                entry->apply = 0;
        }
        else if (strncmp(cursor, "autokey:", 8) == 0)
        {
            HookRecordEntry* entry = FindEntry(record, cursor + 8, length - 8);
            int32_t n = testHookCalls[which];
            if (entry && (entry->type == HOOK_TYPE_TEXT || entry->type == HOOK_TYPE_CODE))
                snprintf(HookAt(record, entry->value.offset), HOOK_TEXT_MIN_CAPACITY, "K%d", n % 10 == 0 ? n - 5 : n);
        }
        else if (strncmp(cursor, "smash", 5) == 0)
            Smash(record);
        cursor += length;
        if (*cursor == ';')
            ++cursor;
    }
    return result;
}

int32_t AvantSaisie(const char* path, const char* parameters, void* record) { return Run(0, path, parameters, record); }
int32_t ApresSaisie(const char* path, const char* parameters, void* record) { return Run(1, path, parameters, record); }
int32_t AnnulerSaisie(const char* path, const char* parameters, void* record) { return Run(2, path, parameters, record); }
int32_t PendantSaisie(const char* path, const char* parameters, void* record) { return Run(3, path, parameters, record); }
