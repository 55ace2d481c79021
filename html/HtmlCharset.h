#pragma once

#include "core/text/String.h"

// The character set of generated HTML, shared by the whole process. The study
// server's workers write pages at the same time, so the three values are kept
// under one lock (htmlCharsetLock in HtmlCharset.cpp) and read as copies.

// An empty name means "windows-1252". The meta tag becomes
// <meta http-equiv="content-type" content="text/html; charset=NAME"/> and CR LF;
// UTF-8 output is on when the name is "UTF-8" (any case).
void SetHtmlCharset(const String& name);
String GetHtmlCharset();
String GetHtmlCharsetMetaTag();
// While true, texts given to the escaping routines are converted to UTF-8 first.
bool IsHtmlUtf8Output();
