/* The data-entry hook interface as a hook library sees it (plain C).
 *
 * The program hands a hook one block of memory that it allocated itself:
 *
 *   offset          width  field
 *   0               4      observation index (0-based)
 *   4               4      N, the number of questions of the survey
 *   8 + 24 i        4      offset of the zero-terminated name of question i
 *   12 + 24 i       4      type code of question i (HOOK_TYPE_...)
 *   16 + 24 i       4      number of answer positions of question i
 *   20 + 24 i       4      apply flag: written as 1; 0 on return leaves question i alone
 *   24 + 24 i       8      value:
 *                            single and scale: the code in the first byte (0 = none)
 *                            multiple and ordered: offset of one code byte per position
 *                            numeric: a double
 *                            text and code: offset of a zero-terminated text buffer of
 *                              256 bytes, or text length + 1 when the text is longer
 *                            date: a double, the stored day number less 693595 when it
 *                              is greater than 693595
 *
 * Every "offset" is the byte offset of its target from the start of the block:
 * the name copies, code arrays and text buffers all lie inside the same block,
 * after the entries. Little-endian, 8-byte aligned. A hook changes values in
 * place and may clear apply flags; it must leave offsets, types and counts as
 * they are (the program ignores any change to them). Texts are the survey's
 * bytes as they stand; the database path is UTF-8.
 */
#ifndef FORMS_HOOKS_HOOK_RECORD_LAYOUT_H
#define FORMS_HOOKS_HOOK_RECORD_LAYOUT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum
{
    HOOK_HEADER_SIZE = 8,
    HOOK_ENTRY_SIZE = 24,
    HOOK_TEXT_MIN_CAPACITY = 256,
    HOOK_DATE_OFFSET = 693595
};

enum
{
    HOOK_TYPE_SINGLE = 1,
    HOOK_TYPE_MULTIPLE = 2,
    HOOK_TYPE_ORDERED = 3,
    HOOK_TYPE_NUMERIC = 4,
    HOOK_TYPE_SCALE = 5,
    HOOK_TYPE_TEXT = 6,
    HOOK_TYPE_CODE = 7,
    HOOK_TYPE_DATE = 8
};

/* The result that stops the entry. */
#define HOOK_CANCEL (-1)

typedef struct HookRecordHeader
{
    int32_t observation;
    int32_t count;
} HookRecordHeader;

typedef struct HookRecordEntry
{
    uint32_t nameOffset;
    int32_t type;
    int32_t positions;
    int32_t apply;
    union
    {
        unsigned char code;
        uint32_t offset;
        double number;
        unsigned char bytes[8];
    } value;
} HookRecordEntry;

/* AvantSaisie, ApresSaisie, AnnulerSaisie and PendantSaisie. */
typedef int32_t (*HookEntryPoint)(const char* databasePath, const char* parameters, void* record);
/* Parametres: the options page; buffer holds HOOK_PARAMETERS_CAPACITY bytes. */
typedef void (*HookParametersEntryPoint)(const char* databasePath, char* buffer);
#define HOOK_PARAMETERS_CAPACITY 32768

static inline HookRecordHeader* HookHeader(void* record)
{
    return (HookRecordHeader*)record;
}

static inline HookRecordEntry* HookEntry(void* record, int32_t i)
{
    return (HookRecordEntry*)((char*)record + HOOK_HEADER_SIZE + HOOK_ENTRY_SIZE * i);
}

/* The target of an offset field. */
static inline char* HookAt(void* record, uint32_t offset)
{
    return (char*)record + offset;
}

#ifdef __cplusplus
}
#endif

#endif
