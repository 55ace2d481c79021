#pragma once

// A page opened in the headless browser of the test dependencies, its DOM
// read back once its scripts have run: what a respondent's browser makes of
// the HTML we serve.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport
{
inline bool HasHeadlessBrowser()
{
    return std::system("command -v chromium-headless-shell >/dev/null 2>&1") == 0;
}

// The serialised DOM of the page, written as name.html in the folder; empty
// when the browser fails.
inline std::string BrowserDom(const std::filesystem::path& folder, const std::string& name, const std::string& page)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (name + ".html");
    const std::filesystem::path dump = folder / (name + ".dom");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << page;
    const std::string command = "timeout 60 chromium-headless-shell --headless --no-sandbox --user-data-dir='" +
                                (folder / "profile").string() +
                                "' --disable-background-networking --disable-component-update --no-first-run "
                                "--proxy-server=127.0.0.1:9 --dump-dom 'file://" +
                                file.string() + "' > '" + dump.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return std::string();
    std::ifstream in(dump, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A JavaScript string literal of the text; '<' written as an escape so that
// no "</script>" ends the script early.
inline std::string JsLiteral(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
    {
        if (c == '\\' || c == '\'')
            out += '\\';
        if (c == '<')
            out += "\\x3c";
        else
            out += c;
    }
    return out + "'";
}
} // namespace testsupport
