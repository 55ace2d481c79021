#pragma once

#include <string>
#include <string_view>

class HTTPRequest;
class Survey;

// Readers of the request parameters that every command shares. A missing
// parameter reads as empty text; texts are compared without regard to case
// or accents unless said otherwise.

// Answer forms and layouts of a request.
enum AnswerForm : int
{
    AnswerHtml = 1, AnswerJava = 2, AnswerXml = 3, AnswerCsv = 4, AnswerText = 5, AnswerEmf = 6, AnswerPng = 7,
    AnswerXls = 8
};
enum Layout : int
{
    LayoutDefault = 0, LayoutNone = 1, LayoutFull = 2, LayoutImages = 3
};

// The parameter's value read as an integer (leading blanks, a sign, digits);
// 0 when it is not a number.
int ParameterInteger(const HTTPRequest& request, std::string_view name);

int ReadAnswerFormat(const HTTPRequest& request);
int ReadLayout(const HTTPRequest& request);
bool ReadImageTables(const HTTPRequest& request);
bool ReadFrames(const HTTPRequest& request);
bool ReadPlace(const HTTPRequest& request);
bool ReadAnchor(const HTTPRequest& request);
int ReadAuto(const HTTPRequest& request);
bool ReadConditions(const HTTPRequest& request);
int ReadItemMode(const HTTPRequest& request);
bool ReadTransactions(const HTTPRequest& request, bool defaultValue);
// The question a parameter names, as its place plus one: a whole number n
// from 1 to the question count is taken as that place, any other text as a
// question name (so a question named "3" is found in a survey of two); 0
// when none matches.
int ReadQuestionIndex(const HTTPRequest& request, std::string_view name, const Survey& survey);
// The value of the parameter the query's sheet kind names; empty when none.
std::string GetSheetParameter(const HTTPRequest& request, int query);

// The query language: the context's when not empty, else the loaded
// translation's, else "FR".
std::string GetQueryLanguage(const std::string& contextLanguage, const std::string& loadedLanguage);

// Small text operations of the page writers.
std::string TextOrBlank(const std::string& text);
bool IsBlankOrBang(std::string_view text);
