#pragma once

#include "../InputObjectTestSupport.h"

#include <string>
#include <vector>

class Question;

namespace webformtest
{

// What one writing of an object gives.
struct Written
{
    std::string html;
    std::string script;
    std::vector<std::string> files;
    int counter = 0;
};

int Count(const std::string& text, const std::string& part);

class WebFormTest : public inputtest::InputObjectTest
{
protected:
    void SetUp() override;
    // The object's web form for a record (WriteWebObject) under the id "o1".
    Written WriteObject(InputObject& object, int record, int counter = 0);
    // One question through WriteWebQuestion, outside a table.
    Written WriteQuestion(InputObject& object, int record, int onlyElement = -1, bool inTable = false);
    // Pads the survey so that the next question added is at that place from 1.
    void PadTo(int place);
    std::string imageBase;
};

// The page that runs the written form in a browser: the form "quorin" with
// the fields, the library, OnValidate holding the script, then the test's
// own script (which may call RunValidate() and reads the global `shown`).
std::string MakeTestPage(const std::string& fields, const std::string& script, const std::string& test);
// Writes the page into the test's output folder and gives the document the
// headless browser dumped; empty when the browser is missing.
std::string RunInBrowser(const std::string& name, const std::string& page);
bool HasBrowser();
// `node --check` of a script; true when it passes.
bool NodeAccepts(const std::string& name, const std::string& script);
std::string LibraryPath();

} // namespace webformtest
