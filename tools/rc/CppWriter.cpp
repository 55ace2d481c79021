#include "tools/rc/CppWriter.h"

#include <cstdio>
#include <sstream>

namespace rc {

namespace {

// A C++ string literal of UTF-8 bytes; bytes above 0x7E are octal escapes so the source stays ASCII.
std::string Literal(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c >= 0x20 && c < 0x7F && c != '?')
            out += static_cast<char>(c);
        else
        {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", c);
            out += buffer;
        }
    }
    return out + "\"";
}

std::string OptionalLiteral(const std::string& s) { return s.empty() ? "nullptr" : Literal(s); }

std::string Hex(unsigned long long v)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llXu", v);
    return buffer;
}

} // namespace

std::string WriteHeader(const std::string& bundle)
{
    std::ostringstream o;
    o << "#pragma once\n\n// Made by suite_rc from the resource scripts: do not edit.\n\n"
      << "#include \"platform/win/Resources.h\"\n\n"
      << "namespace resources {\n\n"
      << "const platform::ResourceBundle& " << bundle << "();\n"
      << "// Makes the bundle's resources findable by the window layer.\n"
      << "void Register" << bundle << "();\n\n"
      << "} // namespace resources\n";
    return o.str();
}

std::string WriteSource(const Script& script, const std::string& bundle, const std::string& headerName)
{
    std::ostringstream o;
    o << "// Made by suite_rc from the resource scripts: do not edit.\n"
      << "#include \"" << headerName << "\"\n\n"
      << "namespace resources {\n\nnamespace {\n\nusing namespace platform;\n\n";
    for (size_t d = 0; d < script.dialogs.size(); ++d)
    {
        const Dialog& dialog = script.dialogs[d];
        if (!dialog.controls.empty())
        {
            o << "const DialogItemTemplate dialog" << d << "Items[] = {\n";
            for (const Control& c : dialog.controls)
                o << "    {" << Literal(c.className) << ", " << Literal(c.text) << ", " << c.id << ", " << Hex(c.style)
                  << ", " << Hex(c.exStyle) << ", " << c.x << ", " << c.y << ", " << c.cx << ", " << c.cy << "},\n";
            o << "};\n";
        }
    }
    if (!script.dialogs.empty())
    {
        o << "const DialogTemplate dialogs[] = {\n";
        for (size_t d = 0; d < script.dialogs.size(); ++d)
        {
            const Dialog& dialog = script.dialogs[d];
            o << "    {" << OptionalLiteral(dialog.name) << ", " << dialog.id << "u, " << Hex(dialog.style) << ", "
              << Hex(dialog.exStyle) << ", " << dialog.x << ", " << dialog.y << ", " << dialog.cx << ", " << dialog.cy
              << ", " << OptionalLiteral(dialog.caption) << ", " << OptionalLiteral(dialog.fontName) << ", "
              << dialog.fontPoints << ", " << OptionalLiteral(dialog.className) << ", " << OptionalLiteral(dialog.menu)
              << ", " << (dialog.controls.empty() ? "nullptr" : "dialog" + std::to_string(d) + "Items") << ", "
              << dialog.controls.size() << ", true},\n";
        }
        o << "};\n";
    }
    for (size_t m = 0; m < script.menus.size(); ++m)
    {
        o << "const MenuItemResource menu" << m << "Items[] = {\n";
        for (const MenuItem& item : script.menus[m].items)
            o << "    {" << item.depth << ", " << Hex(item.flags) << ", " << item.id << "u, " << OptionalLiteral(item.text)
              << "},\n";
        if (script.menus[m].items.empty())
            o << "    {},\n";
        o << "};\n";
    }
    if (!script.menus.empty())
    {
        o << "const MenuResource menus[] = {\n";
        for (size_t m = 0; m < script.menus.size(); ++m)
            o << "    {" << OptionalLiteral(script.menus[m].name) << ", " << script.menus[m].id << "u, menu" << m
              << "Items, " << script.menus[m].items.size() << "},\n";
        o << "};\n";
    }
    for (size_t a = 0; a < script.accelerators.size(); ++a)
    {
        o << "const ACCEL accelerator" << a << "Entries[] = {\n";
        for (const Accelerator& e : script.accelerators[a].entries)
            o << "    {" << static_cast<unsigned>(e.flags) << ", " << e.key << ", " << e.command << "},\n";
        if (script.accelerators[a].entries.empty())
            o << "    {},\n";
        o << "};\n";
    }
    if (!script.accelerators.empty())
    {
        o << "const AcceleratorResource accelerators[] = {\n";
        for (size_t a = 0; a < script.accelerators.size(); ++a)
            o << "    {" << OptionalLiteral(script.accelerators[a].name) << ", " << script.accelerators[a].id
              << "u, accelerator" << a << "Entries, " << script.accelerators[a].entries.size() << "},\n";
        o << "};\n";
    }
    if (!script.strings.empty())
    {
        o << "const StringResource strings[] = {\n";
        for (const StringEntry& s : script.strings)
            o << "    {" << s.id << "u, " << Literal(s.text) << "},\n";
        o << "};\n";
    }
    for (size_t b = 0; b < script.binaries.size(); ++b)
    {
        o << "const unsigned char binary" << b << "Bytes[] = {";
        const auto& bytes = script.binaries[b].bytes;
        for (size_t i = 0; i < bytes.size(); ++i)
            o << (i % 24 == 0 ? "\n    " : "") << static_cast<unsigned>(bytes[i]) << ",";
        if (bytes.empty())
            o << "0";
        o << "\n};\n";
    }
    if (!script.binaries.empty())
    {
        o << "const BinaryResource binaries[] = {\n";
        for (size_t b = 0; b < script.binaries.size(); ++b)
            o << "    {" << OptionalLiteral(script.binaries[b].name) << ", " << script.binaries[b].id << "u, "
              << Literal(script.binaries[b].type) << ", binary" << b << "Bytes, " << script.binaries[b].bytes.size()
              << "},\n";
        o << "};\n";
    }
    auto table = [](bool any, const char* name, size_t count) {
        return any ? std::string(name) + ", " + std::to_string(count) : std::string("nullptr, 0");
    };
    o << "\n} // namespace\n\n"
      << "const ResourceBundle& " << bundle << "()\n{\n"
      << "    static const ResourceBundle bundle = {" << Literal(bundle) << ", "
      << table(!script.dialogs.empty(), "dialogs", script.dialogs.size()) << ", "
      << table(!script.menus.empty(), "menus", script.menus.size()) << ", "
      << table(!script.accelerators.empty(), "accelerators", script.accelerators.size()) << ", "
      << table(!script.strings.empty(), "strings", script.strings.size()) << ", "
      << table(!script.binaries.empty(), "binaries", script.binaries.size()) << "};\n"
      << "    return bundle;\n}\n\n"
      << "void Register" << bundle << "() { RegisterResourceBundle(&" << bundle << "()); }\n\n"
      << "} // namespace resources\n";
    return o.str();
}

} // namespace rc
