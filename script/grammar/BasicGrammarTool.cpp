// Build-time generator of the script executor's LALR(1) tables.
//
//   BasicGrammarTool <grammar file> <output file>
//
// Reads the grammar (format described at the top of BasicGrammar.txt), builds
// the LR(0) automaton, computes LALR(1) lookaheads by propagation to a fixed
// point, resolves shift/reduce conflicts by precedence and associativity, and
// writes dense C++ tables. Any conflict left unresolved by precedence fails the
// build, so that a grammar change cannot silently change how scripts parse.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

enum class Assoc { None, Left, Right, NonAssoc };

struct Rule
{
    int lhs = 0;
    std::vector<int> rhs;
    int precedence = 0; // 0: none
    int line = 0;
};

struct Grammar
{
    std::vector<std::string> names; // terminals first, then nonterminals
    std::vector<int> codes;         // token code of each terminal
    std::vector<int> precedence;    // per terminal, 0: none
    std::vector<Assoc> assoc;       // per terminal
    std::map<std::string, int> index;
    int terminalCount = 0;
    std::vector<Rule> rules; // rule 0 is the augmented start rule
    std::vector<std::string> nonterminalNames;
    std::map<std::string, int> precedenceOnly; // names used only in "prec"
};

bool Fail(const std::string& message)
{
    std::cerr << "BasicGrammarTool: " << message << "\n";
    return false;
}

bool ReadGrammar(const char* path, Grammar& g)
{
    std::ifstream in(path);
    if (!in)
        return Fail(std::string("cannot read ") + path);
    // "$end" is terminal 0, the end of a line's input (token code 0).
    g.names.push_back("$end");
    g.codes.push_back(0);
    g.precedence.push_back(0);
    g.assoc.push_back(Assoc::None);
    g.index["$end"] = 0;

    struct PendingRule
    {
        std::string lhs;
        std::vector<std::string> rhs;
        std::string prec;
        int line;
    };
    std::vector<PendingRule> pending;
    std::map<std::string, std::pair<int, Assoc>> levels;
    int level = 0;
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text))
    {
        lineNumber++;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::istringstream words(text);
        std::string head;
        if (!(words >> head) || head[0] == '#')
            continue;
        if (head == "token")
        {
            std::string name;
            int code = 0;
            if (!(words >> name >> code) || g.index.count(name))
                return Fail("bad token line " + std::to_string(lineNumber));
            g.index[name] = static_cast<int>(g.names.size());
            g.names.push_back(name);
            g.codes.push_back(code);
            g.precedence.push_back(0);
            g.assoc.push_back(Assoc::None);
        }
        else if (head == "left" || head == "right" || head == "nonassoc")
        {
            Assoc a = head == "left" ? Assoc::Left : head == "right" ? Assoc::Right : Assoc::NonAssoc;
            level++;
            std::string name;
            while (words >> name)
                levels[name] = {level, a};
        }
        else if (head == "rule")
        {
            PendingRule r;
            std::string colon, word;
            r.line = lineNumber;
            if (!(words >> r.lhs >> colon) || colon != ":")
                return Fail("bad rule line " + std::to_string(lineNumber));
            while (words >> word)
            {
                if (word == "prec")
                {
                    if (!(words >> r.prec))
                        return Fail("prec without a name, line " + std::to_string(lineNumber));
                    break;
                }
                r.rhs.push_back(word);
            }
            pending.push_back(r);
        }
        else
            return Fail("unknown line " + std::to_string(lineNumber));
    }
    g.terminalCount = static_cast<int>(g.names.size());
    for (auto& [name, lv] : levels)
    {
        auto it = g.index.find(name);
        if (it != g.index.end())
        {
            g.precedence[it->second] = lv.first;
            g.assoc[it->second] = lv.second;
        }
        else
            g.precedenceOnly[name] = lv.first;
    }
    if (pending.empty())
        return Fail("no rules");
    // Nonterminals in order of first appearance as a left side; "$accept" first.
    auto addNonterminal = [&](const std::string& name) {
        if (!g.index.count(name))
        {
            g.index[name] = static_cast<int>(g.names.size());
            g.names.push_back(name);
            g.nonterminalNames.push_back(name);
        }
    };
    addNonterminal("$accept");
    for (const PendingRule& r : pending)
    {
        if (g.index.count(r.lhs) && g.index[r.lhs] < g.terminalCount)
            return Fail("a token on the left of a rule, line " + std::to_string(r.line));
        addNonterminal(r.lhs);
    }
    Rule start;
    start.lhs = g.index["$accept"];
    start.rhs = {g.index[pending[0].lhs]};
    g.rules.push_back(start);
    for (const PendingRule& p : pending)
    {
        Rule r;
        r.lhs = g.index[p.lhs];
        r.line = p.line;
        for (const std::string& s : p.rhs)
        {
            auto it = g.index.find(s);
            if (it == g.index.end())
                return Fail("unknown symbol " + s + ", line " + std::to_string(p.line));
            r.rhs.push_back(it->second);
            if (it->second < g.terminalCount && g.precedence[it->second])
                r.precedence = g.precedence[it->second];
        }
        if (!p.prec.empty())
        {
            auto it = g.index.find(p.prec);
            if (it != g.index.end() && it->second < g.terminalCount)
                r.precedence = g.precedence[it->second];
            else if (g.precedenceOnly.count(p.prec))
                r.precedence = g.precedenceOnly[p.prec];
            else
                return Fail("unknown prec " + p.prec + ", line " + std::to_string(p.line));
        }
        g.rules.push_back(r);
    }
    return true;
}

using Bits = std::vector<bool>;

bool Merge(Bits& into, const Bits& from)
{
    bool changed = false;
    for (size_t i = 0; i < from.size(); i++)
        if (from[i] && !into[i])
            into[i] = true, changed = true;
    return changed;
}

struct Item
{
    int rule;
    int dot;
    bool operator<(const Item& o) const { return rule != o.rule ? rule < o.rule : dot < o.dot; }
    bool operator==(const Item& o) const { return rule == o.rule && dot == o.dot; }
};

struct State
{
    std::vector<Item> kernel;
    std::vector<Bits> lookaheads; // per kernel item
    std::map<int, int> transitions; // symbol -> state
};

class Builder
{
public:
    explicit Builder(const Grammar& g) : g(g), symbolCount(static_cast<int>(g.names.size())) {}

    bool Build()
    {
        ComputeNullableAndFirst();
        BuildLR0();
        ComputeLookaheads();
        return BuildTables();
    }

    bool Write(const char* path) const;

private:
    bool IsTerminal(int s) const { return s < g.terminalCount; }

    void ComputeNullableAndFirst()
    {
        nullable.assign(symbolCount, false);
        first.assign(symbolCount, Bits(g.terminalCount, false));
        for (int t = 0; t < g.terminalCount; t++)
            first[t][t] = true;
        bool changed = true;
        while (changed)
        {
            changed = false;
            for (const Rule& r : g.rules)
            {
                bool allNullable = true;
                for (int s : r.rhs)
                {
                    changed |= Merge(first[r.lhs], first[s]);
                    if (!nullable[s])
                    {
                        allNullable = false;
                        break;
                    }
                }
                if (allNullable && !nullable[r.lhs])
                    nullable[r.lhs] = true, changed = true;
            }
        }
    }

    std::vector<Item> Closure0(const std::vector<Item>& kernel) const
    {
        std::set<Item> seen(kernel.begin(), kernel.end());
        std::vector<Item> items(kernel.begin(), kernel.end());
        for (size_t i = 0; i < items.size(); i++)
        {
            const Rule& r = g.rules[items[i].rule];
            if (items[i].dot >= static_cast<int>(r.rhs.size()))
                continue;
            int s = r.rhs[items[i].dot];
            if (IsTerminal(s))
                continue;
            for (int k = 0; k < static_cast<int>(g.rules.size()); k++)
                if (g.rules[k].lhs == s && seen.insert(Item{k, 0}).second)
                    items.push_back(Item{k, 0});
        }
        return items;
    }

    void BuildLR0()
    {
        std::map<std::vector<Item>, int> byKernel;
        State s0;
        s0.kernel = {Item{0, 0}};
        states.push_back(s0);
        byKernel[s0.kernel] = 0;
        for (size_t i = 0; i < states.size(); i++)
        {
            std::map<int, std::set<Item>> next;
            for (const Item& it : Closure0(states[i].kernel))
            {
                const Rule& r = g.rules[it.rule];
                if (it.dot < static_cast<int>(r.rhs.size()))
                    next[r.rhs[it.dot]].insert(Item{it.rule, it.dot + 1});
            }
            for (auto& [symbol, set] : next)
            {
                std::vector<Item> kernel(set.begin(), set.end());
                auto found = byKernel.find(kernel);
                int target;
                if (found == byKernel.end())
                {
                    target = static_cast<int>(states.size());
                    State s;
                    s.kernel = kernel;
                    states.push_back(s);
                    byKernel[kernel] = target;
                }
                else
                    target = found->second;
                states[i].transitions[symbol] = target;
            }
        }
        for (State& s : states)
            s.lookaheads.assign(s.kernel.size(), Bits(g.terminalCount, false));
        states[0].lookaheads[0][0] = true; // $accept -> . line, on $end
    }

    // The LR(1) closure of a state's kernel with its current lookahead sets.
    std::map<Item, Bits> Closure1(const State& s) const
    {
        std::map<Item, Bits> items;
        std::vector<Item> work;
        for (size_t k = 0; k < s.kernel.size(); k++)
        {
            items[s.kernel[k]] = s.lookaheads[k];
            work.push_back(s.kernel[k]);
        }
        while (!work.empty())
        {
            Item it = work.back();
            work.pop_back();
            const Rule& r = g.rules[it.rule];
            if (it.dot >= static_cast<int>(r.rhs.size()) || IsTerminal(r.rhs[it.dot]))
                continue;
            // FIRST of what follows the nonterminal, then the item's own lookaheads.
            Bits follow(g.terminalCount, false);
            bool restNullable = true;
            for (size_t p = it.dot + 1; p < r.rhs.size(); p++)
            {
                Merge(follow, first[r.rhs[p]]);
                if (!nullable[r.rhs[p]])
                {
                    restNullable = false;
                    break;
                }
            }
            if (restNullable)
                Merge(follow, items[it]);
            int nonterminal = r.rhs[it.dot];
            for (int k = 0; k < static_cast<int>(g.rules.size()); k++)
            {
                if (g.rules[k].lhs != nonterminal)
                    continue;
                Item added{k, 0};
                auto found = items.find(added);
                if (found == items.end())
                {
                    items[added] = follow;
                    work.push_back(added);
                }
                else if (Merge(found->second, follow))
                    work.push_back(added);
            }
        }
        return items;
    }

    void ComputeLookaheads()
    {
        bool changed = true;
        while (changed)
        {
            changed = false;
            for (State& s : states)
            {
                for (auto& [it, la] : Closure1(s))
                {
                    const Rule& r = g.rules[it.rule];
                    if (it.dot >= static_cast<int>(r.rhs.size()))
                        continue;
                    State& target = states[s.transitions.at(r.rhs[it.dot])];
                    Item moved{it.rule, it.dot + 1};
                    for (size_t k = 0; k < target.kernel.size(); k++)
                        if (target.kernel[k] == moved)
                            changed |= Merge(target.lookaheads[k], la);
                }
            }
        }
    }

    bool BuildTables()
    {
        const int stateCount = static_cast<int>(states.size());
        action.assign(stateCount, std::vector<int>(g.terminalCount, 0));
        gotoTable.assign(stateCount, std::vector<int>(symbolCount - g.terminalCount, -1));
        defaultReduce.assign(stateCount, 0);
        bool ok = true;
        for (int si = 0; si < stateCount; si++)
        {
            const State& s = states[si];
            for (auto& [symbol, target] : s.transitions)
            {
                if (IsTerminal(symbol))
                    action[si][symbol] = target + 1;
                else
                    gotoTable[si][symbol - g.terminalCount] = target;
            }
            std::set<int> reduces;
            bool hasShift = false;
            for (auto& [symbol, target] : s.transitions)
                hasShift |= IsTerminal(symbol);
            for (auto& [it, la] : Closure1(s))
            {
                const Rule& r = g.rules[it.rule];
                if (it.dot < static_cast<int>(r.rhs.size()))
                    continue;
                reduces.insert(it.rule);
                for (int t = 0; t < g.terminalCount; t++)
                {
                    if (!la[t])
                        continue;
                    if (it.rule == 0)
                    {
                        action[si][t] = AcceptAction;
                        continue;
                    }
                    ok &= Resolve(si, t, it.rule);
                }
            }
            // A state whose only move is one reduction reduces without reading a
            // token: the rule's action runs before the next token is read.
            if (!hasShift && reduces.size() == 1 && *reduces.begin() != 0)
                defaultReduce[si] = *reduces.begin();
        }
        return ok;
    }

    bool Resolve(int si, int t, int rule)
    {
        int& cell = action[si][t];
        if (cell == 0)
        {
            cell = -rule;
            return true;
        }
        if (cell < 0)
        {
            std::cerr << "BasicGrammarTool: reduce/reduce conflict in state " << si << " on "
                      << g.names[t] << " between rules " << -cell << " and " << rule << "\n";
            return false;
        }
        if (cell == AcceptAction)
            return Fail("conflict with accept");
        // Shift/reduce: precedence of the rule against that of the token.
        int rp = g.rules[rule].precedence;
        int tp = g.precedence[t];
        if (rp == 0 || tp == 0)
        {
            std::cerr << "BasicGrammarTool: shift/reduce conflict in state " << si << " on "
                      << g.names[t] << " with rule " << rule << "\n";
            return false;
        }
        if (rp > tp || (rp == tp && g.assoc[t] == Assoc::Left))
            cell = -rule;
        else if (rp == tp && g.assoc[t] == Assoc::NonAssoc)
            cell = 0;
        return true;
    }

    const Grammar& g;
    int symbolCount;
    std::vector<bool> nullable;
    std::vector<Bits> first;
    std::vector<State> states;

public:
    static constexpr int AcceptAction = 32767;
    std::vector<std::vector<int>> action;
    std::vector<std::vector<int>> gotoTable;
    std::vector<int> defaultReduce;
};

bool Builder::Write(const char* path) const
{
    std::ostringstream out;
    const int stateCount = static_cast<int>(states.size());
    const int nonterminalCount = symbolCount - g.terminalCount;
    int maxCode = 0;
    for (int c : g.codes)
        maxCode = std::max(maxCode, c);
    out << "// Generated at build time by BasicGrammarTool from script/grammar/BasicGrammar.txt.\n"
        << "// Do not edit: change the grammar instead.\n\n"
        << "#include <cstdint>\n\n"
        << "namespace BasicTables\n{\n\n"
        << "constexpr int StateCount = " << stateCount << ";\n"
        << "constexpr int TerminalCount = " << g.terminalCount << ";\n"
        << "constexpr int NonterminalCount = " << nonterminalCount << ";\n"
        << "constexpr int RuleCount = " << g.rules.size() << ";\n"
        << "constexpr int MaxTokenCode = " << maxCode << ";\n"
        << "constexpr std::int16_t AcceptAction = " << AcceptAction << ";\n\n";
    std::vector<int> terminalOfCode(maxCode + 1, -1);
    for (int t = 0; t < g.terminalCount; t++)
        terminalOfCode[g.codes[t]] = t;
    out << "// Terminal index of each token code, -1 for a code the grammar does not know.\n"
        << "constexpr std::int16_t TerminalOfCode[MaxTokenCode + 1] = {";
    for (int c = 0; c <= maxCode; c++)
        out << (c % 20 == 0 ? "\n    " : " ") << terminalOfCode[c] << ",";
    out << "\n};\n\n";
    out << "// Left side (nonterminal index) and length of each rule; rule 0 is the start.\n"
        << "constexpr std::int8_t RuleLhs[RuleCount] = {";
    for (size_t r = 0; r < g.rules.size(); r++)
        out << (r % 20 == 0 ? "\n    " : " ") << g.rules[r].lhs - g.terminalCount << ",";
    out << "\n};\nconstexpr std::int8_t RuleLength[RuleCount] = {";
    for (size_t r = 0; r < g.rules.size(); r++)
        out << (r % 20 == 0 ? "\n    " : " ") << g.rules[r].rhs.size() << ",";
    out << "\n};\n\n";
    out << "// Per state and terminal: s+1 shifts to state s, -r reduces rule r, 0 is an\n"
        << "// error, AcceptAction accepts.\n"
        << "constexpr std::int16_t Action[StateCount][TerminalCount] = {\n";
    for (int s = 0; s < stateCount; s++)
    {
        out << "    {";
        for (int t = 0; t < g.terminalCount; t++)
            out << action[s][t] << (t + 1 < g.terminalCount ? "," : "");
        out << "},\n";
    }
    out << "};\n\n// Per state and nonterminal: the state to go to, -1 for none.\n"
        << "constexpr std::int16_t Goto[StateCount][NonterminalCount] = {\n";
    for (int s = 0; s < stateCount; s++)
    {
        out << "    {";
        for (int n = 0; n < nonterminalCount; n++)
            out << gotoTable[s][n] << (n + 1 < nonterminalCount ? "," : "");
        out << "},\n";
    }
    out << "};\n\n// Per state: the rule it reduces without reading a token, 0 for none.\n"
        << "constexpr std::int8_t DefaultReduce[StateCount] = {";
    for (int s = 0; s < stateCount; s++)
        out << (s % 20 == 0 ? "\n    " : " ") << defaultReduce[s] << ",";
    out << "\n};\n\n} // namespace BasicTables\n";

    // Rewrite only when the content changed, so that dependants are not rebuilt.
    std::string text = out.str();
    {
        std::ifstream old(path, std::ios::binary);
        std::stringstream buffer;
        buffer << old.rdbuf();
        if (old && buffer.str() == text)
            return true;
    }
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file) || Fail(std::string("cannot write ") + path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: BasicGrammarTool <grammar file> <output file>\n";
        return 2;
    }
    Grammar grammar;
    if (!ReadGrammar(argv[1], grammar))
        return 1;
    Builder builder(grammar);
    if (!builder.Build() || !builder.Write(argv[2]))
        return 1;
    return 0;
}
