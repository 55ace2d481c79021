#pragma once

#include "core/text/String.h"

// The value of a "..._html" question as the tables write it: respondents type
// these answers, so only markup for text formatting, lists, tables and images
// is kept, each tag rebuilt from its allowed attributes. Script, style, frame
// and form elements go (script and style with their content), and so do
// comments, event attributes and addresses other than http, https, mailto or
// relative ones.
String SanitizeAnswerHtml(const String& text);

// The extra attributes of a table cell that come from an answer or a request
// (a "..._style" question, a request's cell formats): only name="value" pairs
// of class, style, bgcolor, align, width and height whose value holds no quote,
// angle bracket or "javascript:". Each kept pair is written after a blank.
String SafeCellAttributes(const String& text);
