// The stand-in of the script computation: no project headers, only the C entry.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// An unset variable becomes an empty text, since a string cannot be made from null; atol then
// reads it as 0.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Swaps the last extension: "s.que" with ".rep" gives "s.rep". Without a dot the extension is
// appended.
std::string Beside(const std::string& questionnaire, const char* extension)
{
    const std::size_t dot = questionnaire.rfind('.');
    return (dot == std::string::npos ? questionnaire : questionnaire.substr(0, dot)) + extension;
}

} // namespace

extern "C" int Quorin2TalvekBasic(const char* questionnaire, int, int, const char*)
{
    const std::string que = questionnaire != nullptr ? questionnaire : "";
    {
        // The selection's name is appended to the full name, as in "s.que.sel". Its content goes
        // to the log, or "none" without such a file, so a test can see what was handed over.
        std::ifstream selection(que + ".sel", std::ios::binary);
        std::ofstream log(Environment("TEST_ADD_ONE_LOG"), std::ios::binary | std::ios::trunc);
        log << (selection ? std::string(std::istreambuf_iterator<char>(selection), {}) : std::string("none"));
    }
    const long offset = std::atol(Environment("TEST_ADD_ONE_OFFSET").c_str());
    const long record = std::atol(Environment("TEST_ADD_ONE_RECORD").c_str());
    const std::string answers = Beside(que, ".rep");
    std::ifstream in(answers, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // Closed before the same file is opened again for writing.
    in.close();
    if (record <= 0 || bytes.size() < 320)
        return 0;
    // Steps over whole records only; a shorter rest at the end is written back as it was.
    for (std::size_t at = 320; at + static_cast<std::size_t>(record) <= bytes.size(); at += static_cast<std::size_t>(record))
    {
        unsigned char* field = bytes.data() + at + offset;
        // Low byte first, so the carry moves on: FF 00 00 00 becomes 00 01 00 00.
        std::uint32_t value = field[0] | (field[1] << 8) | (field[2] << 16) | (static_cast<std::uint32_t>(field[3]) << 24);
        value += 1;
        for (int k = 0; k < 4; k++)
            field[k] = static_cast<unsigned char>(value >> (8 * k));
    }
    std::ofstream out(answers, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return 1;
}
