/*
 * Turns what an input object writes for the web into plain strings, and hands such strings to
 * outside programs. WriteObject and WriteQuestion gather HTML, script, file names and counter in a
 * Written, using the image path that SetUp prepared. MakeTestPage joins fields and script into one
 * page, RunInBrowser stores it and returns the dumped document, and NodeAccepts checks a script's
 * syntax. The files share one output folder under the caller's names, so a repeated name
 * overwrites.
 */
#include "WebFormTestSupport.h"

#include "forms/question/InputObject.h"
#include "survey/Question.h"
#include "html/HTMLOutputStream.h"

#include "core/io/OutputStream.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace webformtest
{

namespace
{

std::filesystem::path OutputFolder()
{
    std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "webform";
    std::filesystem::create_directories(folder);
    return folder;
}

std::string ReadWhole(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are; a file that does not open gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    // Matches do not overlap, as the search goes on behind each hit: "aa" is found once in "aaa".
    // The part must not be empty, or the search would stay at one place.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

void WebFormTest::SetUp()
{
    InputObjectTest::SetUp();
    imageBase = (OutputFolder() / "img").string();
}

void WebFormTest::PadTo(int place)
{
    // On an empty survey PadTo(4) adds pad0, pad1 and pad2, so the next question is the fourth; a
    // survey already that long is left alone.
    while (survey.GetQuestionCount() < place - 1)
        AddQuestion(TypeText, ("pad" + std::to_string(survey.GetQuestionCount())).c_str());
}

Written WebFormTest::WriteObject(InputObject& object, int record, int counter)
{
    Written result;
    String html, script;
    Strings files;
    {
        BufferOutputStream buffer(html);
        HTMLOutputStream output(buffer);
        // Starts empty, so no question of the object counts as already written.
        std::vector<const Question*> written;
        object.WriteWebObject(output, nullptr, record, false, written, "o1", script, String(imageBase.c_str()),
                              counter, files);
    }
    result.html = formstest::Str(html);
    result.script = formstest::Str(script);
    for (int i = 0; i < files.GetCount(); ++i)
        result.files.push_back(formstest::Str(files.GetAt(i)));
    result.counter = counter;
    return result;
}

Written WebFormTest::WriteQuestion(InputObject& object, int record, int onlyElement, bool inTable)
{
    Written result;
    String html, script;
    Strings files;
    int counter = 0;
    // The visibility test arranges the check boxes for the record, as the object writer does.
    (void)object.IsVisibleFor(record);
    {
        BufferOutputStream buffer(html);
        HTMLOutputStream output(buffer);
        // Only the first shown question and the first control are written, so the object must have
        // both: front() on an empty list is undefined.
        object.WriteWebQuestion(output, record, false, *object.GetShownQuestions().front(),
                                *object.GetControls().front(), inTable, onlyElement, "o1", script,
                                String(imageBase.c_str()), counter, files);
    }
    result.html = formstest::Str(html);
    result.script = formstest::Str(script);
    for (int i = 0; i < files.GetCount(); ++i)
        result.files.push_back(formstest::Str(files.GetAt(i)));
    result.counter = counter;
    return result;
}

std::string LibraryPath()
{
    std::string path = SUITE_SOURCE_DIR;
    path += "/data/site/Modules/talvek.js";
    return path;
}

std::string MakeTestPage(const std::string& fields, const std::string& script, const std::string& test)
{
    // TalvekShowMessage is replaced after the library has loaded, so a definition there cannot
    // undo it. Messages and caught exceptions gather in shown; the result reads [a|b] for two of
    // them and [] for none.
    return "<!DOCTYPE html>\n<html><head><meta charset=\"windows-1252\"><script type=\"text/javascript\" src=\"file://" +
           LibraryPath() +
           "\"></script>\n<script type=\"text/javascript\">\nvar shown = [];\nTalvekShowMessage = function (m) { "
           "shown.push(m); };\nfunction OnValidate() {\n\tvar i, n, r;\n\tvar form = document.quorin;\n" +
           script + "\treturn true;\n}\n</script></head>\n<body><form name=\"quorin\"><div id=\"o1\">\n" + fields +
           "</div></form>\n<div id=\"result\"></div>\n<script type=\"text/javascript\">\n"
           "function RunValidate() { var ok; try { ok = OnValidate(); } catch (e) { shown.push('error: ' + e); } "
           "return ok; }\ntry {\n" +
           test +
           "\n} catch (e) { shown.push('error: ' + e); }\n"
           "document.getElementById('result').textContent = '[' + shown.join('|') + ']';\n</script></body></html>\n";
}

bool HasBrowser()
{
    return std::system("command -v chromium-headless-shell >/dev/null 2>&1") == 0;
}

std::string RunInBrowser(const std::string& name, const std::string& page)
{
    const std::filesystem::path folder = OutputFolder();
    const std::filesystem::path file = folder / (name + ".html");
    // The temporary stream closes at the end of the statement, so the page is complete on disk
    // before the browser opens it.
    std::ofstream(file, std::ios::binary) << page;
    const std::filesystem::path dump = folder / (name + ".dom");
    // The paths stand in single quotes, so name must contain none. A browser still running after
    // 60 seconds is stopped, which ends in the empty result below.
    const std::string command = "timeout 60 chromium-headless-shell --headless --no-sandbox --user-data-dir='" +
                                (folder / "profile").string() +
                                "' --disable-background-networking --disable-component-update "
                                "--no-first-run --proxy-server=127.0.0.1:9 --allow-file-access-from-files "
                                "--dump-dom 'file://" +
                                file.string() + "' > '" + dump.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return std::string();
    return ReadWhole(dump);
}

bool NodeAccepts(const std::string& name, const std::string& script)
{
    const std::filesystem::path file = OutputFolder() / (name + ".js");
    std::ofstream(file, std::ios::binary) << script;
    // Node parses the script without running it. A missing node gives false too, with the shell's
    // message left in the test output.
    return std::system(("node --check '" + file.string() + "' 2>&1").c_str()) == 0;
}

} // namespace webformtest
