#pragma once

#include "core/text/String.h"

// The character set of generated HTML: the process's (from the settings),
// unless the calling thread has one of its own for a while (ScopedHtmlCharset:
// the study server's workers write pages in different character sets at the
// same time). The process's name and meta tag are kept under one lock
// (htmlCharsetLock in HtmlCharset.cpp) and read as copies; its UTF-8 flag is
// read without the lock.

// An empty name means "windows-1252". The meta tag becomes
// <meta http-equiv="content-type" content="text/html; charset=NAME"/> and CR LF;
// UTF-8 output is on when the name is "UTF-8" (any case).
void SetHtmlCharset(const String& name);
String GetHtmlCharset();
String GetHtmlCharsetMetaTag();
// While true, texts given to the escaping routines are converted to UTF-8 first.
bool IsHtmlUtf8Output();

// The calling thread writes HTML in the named character set while the scope
// lives, then in the one it wrote before; other threads are not affected.
class ScopedHtmlCharset
{
public:
    explicit ScopedHtmlCharset(const String& name);
    ~ScopedHtmlCharset();
    ScopedHtmlCharset(const ScopedHtmlCharset&) = delete;
    ScopedHtmlCharset& operator=(const ScopedHtmlCharset&) = delete;

    struct Values
    {
        bool set = false;
        String name;
        String metaTag;
        bool utf8 = false;
    };

private:
    Values previous;
};
