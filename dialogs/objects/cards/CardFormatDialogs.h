#pragma once

class ObjectPage;
class ResultsObject;

// The conditional formats of one card, and the number formats of the
// page's whole scope (the template "Décimales" or "Format des nombres"),
// run over a card page; a change marks the page as having written.
void EditCardFormats(ObjectPage& page, ResultsObject* card);
void EditCardNumbers(ObjectPage& page, const char* templateName);
