#pragma once

#include "core/text/String.h"

// The eight values that travel with every upload of a publication.
struct UploadFields
{
    String user;
    String password; // as typed: the receiving side compares it byte for byte
    String where;    // "scripts" or "pages"
    String ext;      // POST form only, without the dot
    String lang;
    String id;
    String mail;
    int nq = 0;
};

// "method=PUT&user=...&nq=N", each value form-encoded (ISAPI servers).
String PostFieldText(const UploadFields& fields);
// "user:password:where:lang:id:mail:nq". The form has no escape, so a value
// holding ':' would shift the fields after it (and could send an answers file
// into the public pages): false then, and nothing may be sent.
[[nodiscard]] bool PutFieldText(const UploadFields& fields, String& text);
