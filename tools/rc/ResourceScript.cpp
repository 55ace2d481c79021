/*
 * Turns the text of a resource script into the tables of a Script. A line is split into tokens and
 * handed to one Parser, which remembers between lines which block is open, whether BEGIN is due
 * and how deep a menu is nested. Lines inside a dialog, menu or accelerator block fill the last
 * such entry added. Names are resolved as they are read, so DEFINE and INCLUDE must come before
 * their use. Errors are thrown as Failure, and ParseScriptText turns them into a message with file
 * and line while the caller's Script keeps its old contents.
 */
#include "tools/rc/ResourceScript.h"

#include <cctype>
#include <fstream>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>

#include "platform/win/WinConstants.h"

namespace rc {

namespace {

// Named limits: a script is a small hand-written file.
constexpr size_t MaxScriptBytes = 16u << 20;
// Counted after the escapes are decoded: \x41 in a script is one byte here, not four.
constexpr size_t MaxTextBytes = 4096;
// Applies to each FILE statement on its own; exactly 8388608 bytes still pass.
constexpr size_t MaxBinaryBytes = 8u << 20;

enum class Kind { Word, Number, Text, Symbol };

// For Kind::Text, text is the decoded content without quotes; for the other kinds it is the
// spelling in the script, which error messages quote. Only Kind::Number fills number.
struct Token
{
    Kind kind;
    std::string text;
    long long number = 0;
};

// Carries the bare message up from any depth; ParseScriptText adds the file name and line number.
// It has no base class, so a handler for std::exception would not catch it.
struct Failure
{
    std::string message;
};

// Checks that each lead byte is followed by as many continuation bytes as its top bits announce.
// 0xC3 0xA9 passes, while 0xC3 alone or a leading 0xA9 fails.
bool ValidUtf8(const std::string& s)
{
    size_t i = 0;
    while (i < s.size())
    {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The last continuation byte, at i + extra, must lie inside the text: 0xC3 at index 0 of a
        // one-byte text gives 1 >= 1 and fails. With extra 0 the added 1 keeps the test false, so
        // a final ASCII byte is accepted.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) >> 6) != 2)
                return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Splits one line from left to right; the first character decides the kind of token. A blank line
// or one with only a comment gives an empty list, which Parser::Line ignores.
std::vector<Token> Tokenize(const std::string& line)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size())
    {
        char c = line[i];
        // Commas count as blanks, so "1, 2" and "1 2" give the same tokens. The carriage return of
        // a CR LF line end is dropped here too.
        if (c == ' ' || c == '\t' || c == '\r' || c == ',')
        {
            ++i;
            continue;
        }
        // Reached only between tokens: quoted text is consumed whole below, so "#" or "//" inside
        // quotes stays part of the text.
        if (c == '#' || (c == '/' && i + 1 < line.size() && line[i + 1] == '/'))
            break;
        if (c == '"')
        {
            std::string text;
            ++i;
            bool closed = false;
            while (i < line.size())
            {
                char d = line[i++];
                if (d == '"')
                {
                    closed = true;
                    break;
                }
                if (d != '\\')
                {
                    text += d;
                    continue;
                }
                // A backslash as the last character leaves closed false, so the line is reported
                // as lacking its closing quote.
                if (i >= line.size())
                    break;
                char e = line[i++];
                switch (e)
                {
                case 'n': text += '\n'; break;
                case 't': text += '\t'; break;
                case 'r': text += '\r'; break;
                case '\\': text += '\\'; break;
                case '"': text += '"'; break;
                case 'x':
                {
                    // Exactly two hex digits are taken, so "\x412" is the letter A followed by 2.
                    if (i + 2 > line.size() || !std::isxdigit(static_cast<unsigned char>(line[i])) ||
                        !std::isxdigit(static_cast<unsigned char>(line[i + 1])))
                        throw Failure{"bad \\x escape"};
                    text += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
                    i += 2;
                    break;
                }
                default:
                    throw Failure{std::string("unknown escape \\") + e};
                }
            }
            if (!closed)
                throw Failure{"text without its closing quote"};
            if (text.size() > MaxTextBytes)
                throw Failure{"text longer than " + std::to_string(MaxTextBytes) + " bytes"};
            // Checked only once the whole text is decoded, because one character may be spelled as
            // several escapes: \xC3\xA9 is valid as a pair but not byte by byte.
            if (!ValidUtf8(text))
                throw Failure{"text is not valid UTF-8"};
            tokens.push_back({Kind::Text, text});
            continue;
        }
        // A minus belongs to a number only directly before a digit; there is no subtraction, and
        // "5-3" gives the two numbers 5 and -3.
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '-' && i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))))
        {
            size_t start = i++;
            while (i < line.size() && std::isalnum(static_cast<unsigned char>(line[i])))
                ++i;
            std::string text = line.substr(start, i - start);
            size_t used = 0;
            long long v = 0;
            try
            {
                // Base 0 follows the C++ prefixes: "0x10" is 16 and "010" is 8. An overflow makes
                // stoll throw a type that ParseScriptText does not catch, hence the change to
                // Failure below.
                v = std::stoll(text, &used, 0);
            }
            catch (...)
            {
                throw Failure{"bad number " + text};
            }
            // Letters were gathered along with the digits so that they are refused here: "12ab"
            // uses 2 of 4 characters, and a suffix as in "10u" fails as well.
            if (used != text.size())
                throw Failure{"bad number " + text};
            tokens.push_back({Kind::Number, text, v});
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
        {
            size_t start = i;
            while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_'))
                ++i;
            tokens.push_back({Kind::Word, line.substr(start, i - start)});
            continue;
        }
        if (c == '|' || c == '+')
        {
            tokens.push_back({Kind::Symbol, std::string(1, c)});
            ++i;
            continue;
        }
        throw Failure{std::string("unexpected character '") + c + "'"};
    }
    return tokens;
}

// Holds the state that must last from one line to the next. It writes straight into the Script it
// was given, so a failure can leave that Script half filled; ParseScriptText therefore passes a
// copy.
class Parser
{
public:
    Parser(Script& script, std::string baseFolder) : script(script), base(std::move(baseFolder)) {}

    // An open block takes the line first, so a statement such as DEFINE is not recognised before
    // the block's END. Outside blocks the first word picks the statement, and End refuses tokens
    // left over.
    void Line(const std::vector<Token>& tokens)
    {
        this->tokens = &tokens;
        at = 0;
        if (tokens.empty())
            return;
        if (block != Block::None)
        {
            InBlock();
            return;
        }
        std::string word = Word("a statement");
        if (word == "DEFINE")
        {
            std::string name = Word("a name");
            // Evaluated now, not at use: later changes to a name used in the expression have no
            // effect. Defining a name again replaces its value.
            script.symbols[name] = Expression();
        }
        else if (word == "INCLUDE")
            Include(Text("a file name"));
        else if (word == "STRINGTABLE")
            Open(Block::Strings);
        else if (word == "DIALOG")
            StartDialog();
        else if (word == "MENU")
        {
            Menu m;
            Name(m.name, m.id);
            script.menus.push_back(m);
            // The nesting level starts anew for each menu; InBlock needs 0 here for the final END
            // to close the menu.
            depth = 0;
            Open(Block::Menu);
        }
        else if (word == "ACCELERATORS")
        {
            AcceleratorTable a;
            Name(a.name, a.id);
            script.accelerators.push_back(a);
            Open(Block::Accelerators);
        }
        else if (word == "FILE")
            File();
        else
            throw Failure{"unknown statement " + word};
        End();
    }

    // Call after the last line. It looks only at the block state, since the token list of that
    // line is gone by then.
    void Finish()
    {
        if (block != Block::None || expectBegin)
            throw Failure{"the script ends inside a block (END missing)"};
    }

private:
    // DialogHead is the stretch between DIALOG and BEGIN, where option lines are allowed; the
    // other kinds need BEGIN as their next line that has tokens.
    enum class Block { None, Strings, DialogHead, Dialog, Menu, Accelerators };

    // The block counts as open before its BEGIN arrives, so that the next line is sent to InBlock,
    // which insists on BEGIN.
    void Open(Block b)
    {
        block = b;
        expectBegin = true;
    }

    bool More() const { return at < tokens->size(); }
    const Token& Peek() const { return (*tokens)[at]; }

    void End()
    {
        if (More())
            throw Failure{"unexpected " + Peek().text + " at the end of the line"};
    }

    std::string Word(const char* what)
    {
        if (!More() || Peek().kind != Kind::Word)
            throw Failure{std::string("expected ") + what};
        return (*tokens)[at++].text;
    }

    std::string Text(const char* what)
    {
        if (!More() || Peek().kind != Kind::Text)
            throw Failure{std::string("expected ") + what + " in double quotes"};
        return (*tokens)[at++].text;
    }

    // Names of the script win over the window layer's constants, so a DEFINE can replace a
    // constant for the lines after it. Text and operators have no value and fail.
    long long Value(const Token& t)
    {
        if (t.kind == Kind::Number)
            return t.number;
        if (t.kind != Kind::Word)
            throw Failure{"expected a number or a name, not " + t.text};
        auto it = script.symbols.find(t.text);
        if (it != script.symbols.end())
            return it->second;
        long long v = 0;
        if (FindConstant(t.text, v))
            return v;
        throw Failure{"unknown name " + t.text};
    }

    // term { ('|' | '+') term }, where a term is a number, a name or NOT name (bits to clear).
    long long Expression(long long start = 0, long long* cleared = nullptr)
    {
        // Both operators combine bits, so 4 + 1 is 5 but 4 + 4 stays 4. Terms apply from left to
        // right: starting from 0x50020000, NOT 0x20000 leaves 0x50000000, and a later term can set
        // the bit again.
        long long v = start;
        bool first = true;
        while (More())
        {
            if (!first)
            {
                // A second value without an operator ends the expression and stays unread for the
                // caller; ControlLine relies on this to find the extended style after the style.
                if (Peek().kind != Kind::Symbol)
                    break;
                ++at;
            }
            if (!More())
                throw Failure{"expected a value after the operator"};
            if (Peek().kind == Kind::Word && Peek().text == "NOT")
            {
                ++at;
                if (!More())
                    throw Failure{"expected a name after NOT"};
                long long bits = Value((*tokens)[at++]);
                v &= ~bits;
                if (cleared)
                    *cleared |= bits;
            }
            else
                v |= Value((*tokens)[at++]);
            first = false;
        }
        if (first)
            throw Failure{"expected a value"};
        return v;
    }

    // Takes one token only, with no operators, so that values written in a row, such as
    // coordinates, stay separate. Text and symbols are refused here to let the message say what
    // was expected.
    long long Number(const char* what)
    {
        if (!More() || Peek().kind == Kind::Symbol || Peek().kind == Kind::Text)
            throw Failure{std::string("expected ") + what};
        return Value((*tokens)[at++]);
    }

    // Accepts what fits a 16-bit signed value, -32768 to 32767, for positions and sizes alike.
    int Coordinate(const char* what)
    {
        long long v = Number(what);
        if (v < std::numeric_limits<short>::min() || v > std::numeric_limits<short>::max())
            throw Failure{std::string(what) + " out of range"};
        return static_cast<int>(v);
    }

    // A resource's name: a word (its number too when DEFINE gave one), a number, or a text.
    void Name(std::string& name, long long& id)
    {
        // With DEFINE ABOUT 100, the word ABOUT gives name "ABOUT" and id 100. Only the script's
        // own symbols are searched, and a word not found there keeps the id the caller set, which
        // is 0 at each call here.
        if (!More())
            throw Failure{"expected the resource's name"};
        const Token& t = (*tokens)[at++];
        if (t.kind == Kind::Number)
            id = t.number;
        else if (t.kind == Kind::Text)
            name = t.text;
        else if (t.kind == Kind::Word)
        {
            name = t.text;
            auto it = script.symbols.find(t.text);
            if (it != script.symbols.end())
                id = it->second;
        }
        else
            throw Failure{"expected the resource's name"};
        // An explicit ID comes last and so replaces a number found through the symbols.
        if (More() && Peek().kind == Kind::Word && Peek().text == "ID")
        {
            ++at;
            id = Number("the resource's number");
        }
    }

    void StartDialog()
    {
        Dialog d;
        Name(d.name, d.id);
        // An empty name or a zero id means "not given" and must not match another dialog's.
        // Dialogs from scripts parsed earlier into the same Script are compared too.
        for (const auto& other : script.dialogs)
            if ((!d.name.empty() && other.name == d.name) || (d.id && other.id == d.id))
                throw Failure{"dialog " + (d.name.empty() ? std::to_string(d.id) : d.name) + " is defined twice"};
        d.x = Coordinate("x");
        d.y = Coordinate("y");
        d.cx = Coordinate("width");
        d.cy = Coordinate("height");
        // Used when the script has no STYLE line; STYLE replaces this set as a whole instead of
        // adding to it.
        d.style = platform::WS_POPUP | platform::WS_CAPTION | platform::WS_SYSMENU | platform::DS_MODALFRAME;
        script.dialogs.push_back(d);
        // Open is not used here, because it would demand BEGIN at once and refuse the option
        // lines.
        block = Block::DialogHead;
        expectBegin = false;
    }

    // Works on the dialog StartDialog has just appended. Options may come in different orders, and
    // a repeated one overwrites the earlier value.
    void DialogOption(const std::string& word)
    {
        Dialog& d = script.dialogs.back();
        if (word == "STYLE")
        {
            // FONT may come first: its style bit stays.
            d.style = static_cast<std::uint32_t>(Expression());
            if (d.fontPoints > 0)
                d.style |= platform::DS_SETFONT;
        }
        else if (word == "EXSTYLE")
            d.exStyle = static_cast<std::uint32_t>(Expression());
        else if (word == "CAPTION")
            d.caption = Text("the caption");
        else if (word == "FONT")
        {
            d.fontPoints = static_cast<int>(Number("the font size in points"));
            d.fontName = Text("the font name");
            if (d.fontPoints <= 0 || d.fontPoints > 72)
                throw Failure{"font size out of range"};
            d.style |= platform::DS_SETFONT;
        }
        else if (word == "CLASS")
            d.className = Text("the class name");
        else if (word == "MENU")
        {
            long long id = 0;
            std::string name;
            Name(name, id);
            // A menu known by number only is stored as "#" and its digits, 100 as "#100". A word
            // keeps its name even when DEFINE gave it a number.
            d.menu = name.empty() ? "#" + std::to_string(id) : name;
        }
        else
            throw Failure{"unknown dialog option " + word + " (BEGIN missing?)"};
    }

    // Reads id, class and text for CONTROL, or id and perhaps text for a shorthand, then four
    // coordinates, an optional style and an optional extended style.
    void ControlLine(const std::string& word)
    {
        using namespace platform;
        Control c;
        std::uint32_t base = WS_CHILD | WS_VISIBLE;
        // Shorthands: the class and the usual styles of common controls.
        struct Shorthand
        {
            const char* word;
            const char* className;
            std::uint32_t style;
            // Tells whether a text follows the id. EDIT has none, so a quoted text there fails
            // where x is expected.
            bool hasText;
        };
        static const Shorthand shorthands[] = {
            {"LABEL", "Static", SS_LEFT | WS_GROUP, true},
            {"BUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP, true},
            {"DEFBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
            {"CHECK", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
            {"RADIO", "Button", BS_AUTORADIOBUTTON, true},
            {"GROUPBOX", "Button", BS_GROUPBOX, true},
            {"EDIT", "Edit", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, false},
        };
        if (word == "CONTROL")
        {
            c.id = Number("the control id");
            c.className = Text("the control class");
            c.text = Text("the control text");
        }
        else
        {
            const Shorthand* s = nullptr;
            for (const Shorthand& candidate : shorthands)
                if (word == candidate.word)
                    s = &candidate;
            if (!s)
                throw Failure{"unknown control " + word};
            c.id = Number("the control id");
            c.className = s->className;
            if (s->hasText)
                c.text = Text("the control text");
            base |= s->style;
        }
        // -1 is let through besides the 16-bit range, as the customary id of controls that the
        // program does not address.
        if (c.id < -1 || c.id > 0xFFFF)
            throw Failure{"control id out of range"};
        c.x = Coordinate("x");
        c.y = Coordinate("y");
        c.cx = Coordinate("width");
        c.cy = Coordinate("height");
        c.style = static_cast<std::uint32_t>(base);
        if (More())
            c.style = static_cast<std::uint32_t>(Expression(base));
        if (More())
        {
            // The word EXSTYLE is optional: after "WS_GROUP, 0x20" the style expression stops at
            // 0x20, which becomes the extended style. A style has to stand before it, because the
            // first expression takes whatever follows the coordinates.
            if (Peek().kind == Kind::Word && Peek().text == "EXSTYLE")
                ++at;
            c.exStyle = static_cast<std::uint32_t>(Expression());
        }
        script.dialogs.back().controls.push_back(c);
    }

    // The menu tree is stored flat, in script order, with a depth per item. POPUP "File" gets
    // depth 0, the ITEM lines in its block get 1, and its END brings the next item back to 0.
    void MenuLine(const std::string& word)
    {
        Menu& m = script.menus.back();
        MenuItem item;
        item.depth = depth;
        if (word == "SEPARATOR")
            item.flags = platform::MF_SEPARATOR;
        else if (word == "POPUP" || word == "ITEM")
        {
            if (word == "ITEM")
            {
                item.id = Number("the command id");
                if (item.id < 0 || item.id > 0xFFFF)
                    throw Failure{"command id out of range"};
            }
            item.text = Text("the item text");
            while (More())
            {
                std::string flag = Word("an item flag");
                if (flag == "GRAYED")
                    item.flags |= platform::MF_GRAYED;
                else if (flag == "DISABLED")
                    item.flags |= platform::MF_DISABLED;
                else if (flag == "CHECKED")
                    item.flags |= platform::MF_CHECKED;
                else
                    throw Failure{"unknown item flag " + flag};
            }
            if (word == "POPUP")
            {
                item.flags |= platform::MF_POPUP;
                // Stored before depth is raised, since the popup itself belongs to the level of
                // its parent.
                m.items.push_back(item);
                ++depth;
                // Makes InBlock refuse anything but BEGIN next, so each raised depth is matched by
                // an END of its own.
                expectBegin = true;
                return;
            }
        }
        else
            throw Failure{"unknown menu line " + word};
        m.items.push_back(item);
    }

    void AcceleratorLine(const std::string& word)
    {
        if (word != "KEY")
            throw Failure{"expected KEY"};
        Accelerator a;
        if (!More())
            throw Failure{"expected the key"};
        const Token& key = (*tokens)[at++];
        bool character = key.kind == Kind::Text;
        if (character)
        {
            // One byte is meant: the text is valid UTF-8 by now, so a single byte is an ASCII
            // character, and an accented letter, being two bytes or more, is refused.
            if (key.text.size() != 1)
                throw Failure{"a key text is one character"};
            a.key = static_cast<unsigned char>(key.text[0]);
        }
        else
            a.key = static_cast<std::uint16_t>(Value(key));
        long long command = Number("the command id");
        if (command < 0 || command > 0xFFFF)
            throw Failure{"command id out of range"};
        a.command = static_cast<std::uint16_t>(command);
        while (More())
        {
            std::string flag = Word("a key flag");
            if (flag == "VIRTKEY")
                a.flags |= platform::FVIRTKEY;
            else if (flag == "CONTROL")
                a.flags |= platform::FCONTROL | platform::FVIRTKEY;
            else if (flag == "SHIFT")
                a.flags |= platform::FSHIFT | platform::FVIRTKEY;
            else if (flag == "ALT")
                a.flags |= platform::FALT;
            else
                throw Failure{"unknown key flag " + flag};
        }
        // A key given as a number or name is a virtual key even without VIRTKEY. A quoted
        // character becomes one through VIRTKEY, CONTROL or SHIFT, but not through ALT alone.
        if (!character)
            a.flags |= platform::FVIRTKEY;
        // A letter as a virtual key is its upper-case code.
        if ((a.flags & platform::FVIRTKEY) && character)
            a.key = static_cast<std::uint16_t>(std::toupper(a.key));
        script.accelerators.back().entries.push_back(a);
    }

    // Handles one line of an open block. The order of the tests matters: BEGIN first, then dialog
    // options, which need no BEGIN yet, then the demand for a due BEGIN, and only then END and the
    // entries.
    void InBlock()
    {
        const Token& first = Peek();
        if (first.kind == Kind::Word && first.text == "BEGIN")
        {
            ++at;
            End();
            if (block == Block::DialogHead)
                block = Block::Dialog;
            else if (!expectBegin)
                throw Failure{"BEGIN without a block to open"};
            expectBegin = false;
            return;
        }
        if (block == Block::DialogHead)
        {
            DialogOption(Word("a dialog option"));
            End();
            return;
        }
        if (expectBegin)
            throw Failure{"expected BEGIN"};
        if (first.kind == Kind::Word && first.text == "END")
        {
            ++at;
            End();
            // Inside a menu, END first closes the innermost popup; only at depth 0 does it close
            // the menu itself.
            if (block == Block::Menu && depth > 0)
                --depth;
            else
                block = Block::None;
            return;
        }
        switch (block)
        {
        case Block::Strings:
        {
            long long id = Number("the string id");
            if (id < 0 || id > 0xFFFF)
                throw Failure{"string id out of range"};
            // Looks through all strings gathered so far, including those of earlier scripts in the
            // same Script, so an id is unique across string tables.
            for (const auto& s : script.strings)
                if (s.id == static_cast<unsigned>(id))
                    throw Failure{"string " + std::to_string(id) + " is defined twice"};
            script.strings.push_back({static_cast<unsigned>(id), Text("the string")});
            break;
        }
        case Block::Dialog:
            ControlLine(Word("a control"));
            break;
        case Block::Menu:
            MenuLine(Word("a menu item"));
            break;
        case Block::Accelerators:
            AcceleratorLine(Word("a key"));
            break;
        // Not reached: Line calls InBlock only for an open block, and DialogHead has returned
        // above.
        default:
            break;
        }
        End();
    }

    // A path starting with "/" is kept; others are taken relative to the script's folder, so
    // "icons/a.ico" in a script in "res" becomes "res/icons/a.ico". An empty base leaves the path
    // to the working directory.
    std::string Resolve(const std::string& path) const
    {
        if (!path.empty() && path[0] == '/')
            return path;
        return base.empty() ? path : base + "/" + path;
    }

    // Expects a name, the word TYPE, the type text and the file name. The file is read at once, in
    // binary mode so its bytes stay unchanged; an empty file gives an entry with no bytes.
    void File()
    {
        Binary b;
        Name(b.name, b.id);
        if (Word("TYPE") != "TYPE")
            throw Failure{"expected TYPE"};
        b.type = Text("the resource type");
        std::string path = Resolve(Text("the file name"));
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw Failure{"cannot read " + path};
        b.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (b.bytes.size() > MaxBinaryBytes)
            throw Failure{path + " is larger than " + std::to_string(MaxBinaryBytes) + " bytes"};
        script.binaries.push_back(std::move(b));
    }

    // Ids from a C++ header: "#define NAME value", "constexpr ... NAME = value;" and enum lines "NAME = value,".
    void Include(const std::string& file)
    {
        std::string path = Resolve(file);
        std::ifstream in(path);
        if (!in)
            throw Failure{"cannot read " + path};
        // Group 1 is the name and group 2 the number without parentheses or suffix: "#define IDC_A
        // (0x10u)" gives IDC_A and 0x10. The patterns are static so that they are built once.
        static const std::regex define(R"(^\s*#\s*define\s+([A-Za-z_]\w*)\s+\(?\s*(-?(?:0[xX][0-9A-Fa-f]+|\d+))[uUlL]*\s*\)?\s*(//.*)?$)");
        static const std::regex assign(R"(^\s*(?:(?:inline|constexpr|static|const|unsigned|int|long|short|std::\w+|UINT|WORD)\s+)*([A-Za-z_]\w*)\s*=\s*(-?(?:0[xX][0-9A-Fa-f]+|\d+))[uUlL]*\s*[,;]?\s*(//.*)?$)");
        std::string line;
        while (std::getline(in, line))
        {
            std::smatch m;
            // Lines that match neither pattern are skipped silently, so an enumerator without a
            // literal number stays unknown until a script uses it and fails. A name read twice
            // keeps its last value.
            if (std::regex_match(line, m, define) || std::regex_match(line, m, assign))
                script.symbols[m[1].str()] = std::stoll(m[2].str(), nullptr, 0);
        }
    }

    Script& script;
    std::string base;
    // Borrowed from the caller of Line, which passes a temporary; valid only while Line runs.
    const std::vector<Token>* tokens = nullptr;
    size_t at = 0;
    Block block = Block::None;
    // Set by Open and by a POPUP line, cleared by BEGIN.
    bool expectBegin = false;
    int depth = 0;
};

} // namespace

bool ParseScriptText(std::string_view text, const std::string& fileName, const std::string& baseFolder, Script& out,
                     std::string& error)
{
    if (text.size() > MaxScriptBytes)
    {
        error = fileName + ": the script is larger than " + std::to_string(MaxScriptBytes) + " bytes";
        return false;
    }
    // Starting from a copy keeps the symbols and entries of earlier scripts usable, and leaves out
    // untouched if a line fails halfway.
    Script work = out;
    Parser parser(work, baseFolder);
    std::string all(text);
    std::istringstream lines(all);
    std::string line;
    int number = 0;
    try
    {
        while (std::getline(lines, line))
        {
            ++number;
            // A UTF-8 byte order mark would otherwise reach Tokenize as an unexpected character.
            if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
                line.erase(0, 3);
            parser.Line(Tokenize(line));
        }
        // Inside the try block because an unclosed block is a Failure too; it is reported with the
        // number of the last line read.
        parser.Finish();
    }
    catch (const Failure& f)
    {
        error = fileName + ":" + std::to_string(number) + ": " + f.message;
        return false;
    }
    out = std::move(work);
    return true;
}

// Reads the whole file and uses its folder as the base for INCLUDE and FILE: "res/app.rc" gives
// "res", and a path without a slash gives an empty base.
bool ParseScriptFile(const std::string& path, Script& out, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot be read";
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return ParseScriptText(text, path, base, out, error);
}

} // namespace rc
