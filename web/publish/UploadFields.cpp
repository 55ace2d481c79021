/*
 * Builds the two text forms in which the upload fields travel, one form-encoded and one separated
 * by colons.
 */
#include "web/publish/UploadFields.h"

#include "core/text/NumberText.h"
#include "core/text/StdString.h"
#include "html/UrlCoding.h"

namespace
{

// Encoding keeps a '&' or '=' inside a value from being read as a field boundary.
String UploadFieldValue(const String& value) { return FromStdString(UrlEncode(ToStdString(value))); }

} // namespace

String PostFieldText(const UploadFields& fields)
{
    return "method=PUT&user=" + UploadFieldValue(fields.user) + "&password=" + UploadFieldValue(fields.password) +
           "&where=" + UploadFieldValue(fields.where) + "&ext=" + UploadFieldValue(fields.ext) +
           "&lang=" + UploadFieldValue(fields.lang) + "&id=" + UploadFieldValue(fields.id) +
           "&mail=" + UploadFieldValue(fields.mail) + "&nq=" + IntegerText(fields.nq);
}

bool PutFieldText(const UploadFields& fields, String& text)
{
    text.Clear();
    // The text is cleared beforehand, so a refusal leaves it empty. A password "a:b" is refused,
    // for example. ext is not tested because this form leaves it out, and nq is a number.
    for (const String* value : {&fields.user, &fields.password, &fields.where, &fields.lang, &fields.id, &fields.mail})
        if (value->FindChar(':') >= 0)
            return false;
    text = fields.user + ":" + fields.password + ":" + fields.where + ":" + fields.lang + ":" + fields.id + ":" +
           fields.mail + ":" + IntegerText(fields.nq);
    return true;
}
