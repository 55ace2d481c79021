#!/usr/bin/env python3
"""Renames data members written `m_name` to the tree's convention, `name`.

    scripts/rename_members.py [--check] [path...]

Every tracked C++ file below the given paths (the whole checkout by default)
is rewritten; a second run changes nothing, so the script can run again on a
tree that gained `m_` members from elsewhere.

Where the plain name is taken, the choice is made by rule, never by hand:
- inside a function whose parameters, locals or calls use the plain name, the
  member is written `this->name` (member access and constructor initialisers
  stay plain, they cannot be confused);
- where the plain name is a keyword or is declared again in the member's own
  class (a method, a type), the member takes the name of RENAMED below;
- anything else the rule cannot decide stops the script with the place named,
  and nothing is written.

--check only reports the files that still hold `m_` names (status 1 if any).
"""
import os
import re
import subprocess
import sys

# Members whose plain name is a keyword or names something else of its class.
RENAMED = {
    "m_template": "documentTemplate",
    # A document class also derives from the study, which has its own path.
    "m_path": "pathName",
}

KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export
extern false float for friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast requires return
short signed sizeof static static_assert static_cast struct switch template this thread_local
throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while
xor xor_eq""".split())

MEMBER = re.compile(r"\bm_([A-Za-z0-9_]+)\b")
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


class Stop(Exception):
    pass


def target_of(member):
    if member in RENAMED:
        return RENAMED[member]
    name = member[2:]
    if name in KEYWORDS or not name:
        raise Stop(f"{member}: plain name is a keyword; add it to RENAMED")
    return name


def tokenize(text):
    """Code tokens (kind, text, start) and comment spans; strings, character
    literals and preprocessor lines other than #define are skipped."""
    tokens, comments = [], []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            line_start = True
            i += 1
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if line_start and c == "#":
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    k = n
                if k > 0 and text[k - 1] == "\\":
                    j = k + 1
                    continue
                break
            directive = text[i:k]
            if re.match(r"#\s*define\b", directive):
                comments.append((i, k))  # names in a macro body are renamed plainly
            i = k
            continue
        line_start = False
        if text.startswith("//", i):
            k = text.find("\n", i)
            k = n if k < 0 else k
            comments.append((i, k))
            i = k
            continue
        if text.startswith("/*", i):
            k = text.find("*/", i + 2)
            k = n if k < 0 else k + 2
            comments.append((i, k))
            i = k
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 24])
        if m:
            end = text.find(")" + m.group(1) + '"', i + m.end())
            i = n if end < 0 else end + len(m.group(1)) + 2
            continue
        if c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():
                i += 1  # digit separator
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        m = IDENT.match(text, i)
        if m:
            tokens.append(("id", m.group(), i))
            i = m.end()
            continue
        if c.isdigit():
            m = re.match(r"[0-9][0-9A-Za-z_.']*", text[i:])
            i += m.end()
            continue
        two = text[i:i + 2]
        if two in ("->", "::"):
            tokens.append(("op", two, i))
            i += 2
            continue
        tokens.append(("op", c, i))
        i += 1
    return tokens, comments


def matching(tokens, i):
    """Index of the token closing the bracket at i."""
    open_, close = tokens[i][1], {"(": ")", "{": "}", "[": "]"}[tokens[i][1]]
    depth = 0
    for j in range(i, len(tokens)):
        t = tokens[j][1]
        if tokens[j][0] != "op":
            continue
        if t == open_:
            depth += 1
        elif t == close:
            depth -= 1
            if depth == 0:
                return j
    return len(tokens) - 1


def statement_kind(stmt):
    """What a '{' after these tokens (at namespace or class level) opens."""
    words = [t[1] for t in stmt]
    # Leave out a leading template head: its 'class' is not a class.
    if words and words[0] == "template" and len(words) > 1 and words[1] == "<":
        depth, k = 0, 1
        while k < len(words):
            if words[k] == "<":
                depth += 1
            elif words[k] == ">":
                depth -= 1
                if depth == 0:
                    break
            k += 1
        words = words[k + 1:]
    if "namespace" in words or words[:1] == ["extern"] and "(" not in words:
        return "ns"
    depth = 0
    for w in words:
        if w == "(":
            depth += 1
        elif w == ")":
            depth -= 1
        elif depth == 0 and w in ("class", "struct", "union", "enum"):
            return "class"
        elif depth == 0 and w == "=":
            return "init"
    return "func" if "(" in words else "init"


def is_access_label(tokens, i):
    return (tokens[i][1] == ":" and i > 0 and tokens[i - 1][1] in ("public", "private", "protected")
            and (i + 1 >= len(tokens) or tokens[i + 1][1] != ":"))


class Scope:
    def __init__(self, kind, start, body, end, parent):
        self.kind, self.start, self.body, self.end, self.parent = kind, start, body, end, parent


def scopes_of(tokens):
    """Function scopes (start of declaration, body '{', closing '}') and class
    bodies, found at namespace and class level."""
    found = []

    def walk(lo, hi, level, parent):
        stmt_start = lo
        i = lo
        while i < hi:
            kind, t, _ = tokens[i]
            if kind == "op" and t in (";", "}"):
                stmt_start = i + 1
            elif kind == "op" and is_access_label(tokens, i):
                stmt_start = i + 1
            elif kind == "op" and t in ("(", "["):
                i = matching(tokens, i)
            elif kind == "op" and t == "{":
                stmt = tokens[stmt_start:i]
                sk = statement_kind(stmt)
                if sk == "func" and in_initializer_list(stmt, tokens, i):
                    i = matching(tokens, i)  # a member's brace initialiser
                    i += 1
                    continue
                close = matching(tokens, i)
                if sk in ("ns", "class"):
                    scope = Scope(sk, stmt_start, i, close, parent)
                    found.append(scope)
                    walk(i + 1, close, sk, scope if sk == "class" else parent)
                else:
                    found.append(Scope(sk, stmt_start, i, close, parent))
                i = close
                stmt_start = i + 1
            i += 1

    walk(0, len(tokens), "ns", None)
    return found


def in_initializer_list(stmt, tokens, brace):
    """Whether the '{' at brace initialises a member in a constructor's list."""
    words = [t[1] for t in stmt]
    depth, colon = 0, False
    for w in words:
        if w == "(":
            depth += 1
        elif w == ")":
            depth -= 1
        elif w == ":" and depth == 0:
            colon = True
    if not colon:
        return False
    prev = tokens[brace - 1]
    before = tokens[brace - 2][1] if brace >= 2 else ""
    return prev[0] == "id" and before in (":", ",")


def plain_uses(tokens, lo, hi):
    """Identifiers in [lo, hi) that are not reached through '.', '->' or '::'."""
    names = set()
    for j in range(lo, hi):
        kind, t, _ = tokens[j]
        if kind != "id":
            continue
        if j > 0 and tokens[j - 1][1] in (".", "->", "::"):
            continue
        if j + 1 < len(tokens) and tokens[j + 1][1] == "::":
            continue
        names.add(t)
    return names


def class_declares(tokens, scope, scopes):
    """Plain names declared at the level of a class body (outside its methods)."""
    inner = [s for s in scopes if s.parent is scope and s.kind == "func"]
    names = set()
    j = scope.body + 1
    while j < scope.end:
        hit = next((s for s in inner if s.body == j), None)
        if hit:
            j = hit.end + 1
            continue
        kind, t, _ = tokens[j]
        if kind == "op" and t == "(":
            j = matching(tokens, j) + 1  # parameter names of a declaration
            continue
        if kind == "id" and not (j > 0 and tokens[j - 1][1] in (".", "->", "::")):
            names.add(t)
        j += 1
    return names


def rewrite(path, text):
    tokens, comments = tokenize(text)
    scopes = scopes_of(tokens)
    funcs = [s for s in scopes if s.kind in ("func", "init")]
    classes = [s for s in scopes if s.kind == "class"]
    edits = []
    for idx, (kind, t, pos) in enumerate(tokens):
        if kind != "id" or not MEMBER.fullmatch(t):
            continue
        target = target_of(t)
        prev = tokens[idx - 1][1] if idx else ""
        nxt = tokens[idx + 1][1] if idx + 1 < len(tokens) else ""
        scope = next((s for s in funcs if s.start <= idx <= s.end), None)
        owner = next((c for c in reversed(classes) if c.body < idx < c.end), None)
        if owner is not None and scope is None or (scope is not None and scope.kind == "init"):
            # The member's declaration or a default initialiser in its class.
            if owner is not None and target in class_declares(tokens, owner, scopes) - {t}:
                raise Stop(f"{path}: {t} -> {target} names something else of its class; add it to RENAMED")
            edits.append((pos, len(t), target))
            continue
        if prev in (".", "->", "::"):
            edits.append((pos, len(t), target))
            continue
        if scope is None:
            raise Stop(f"{path}: {t} used outside any function or class")
        if scope.kind == "func" and idx < scope.body and prev in (":", ",") and nxt in ("(", "{"):
            edits.append((pos, len(t), target))  # constructor initialiser
            continue
        if scope.kind == "func" and scope.parent is None and "::" not in [w[1] for w in tokens[scope.start:scope.body]]:
            raise Stop(f"{path}: {t} used plainly in a function that is no member")
        if target in plain_uses(tokens, scope.start, scope.end + 1):
            edits.append((pos, len(t), "this->" + target))
        else:
            edits.append((pos, len(t), target))
    for lo, hi in comments:
        for m in MEMBER.finditer(text, lo, hi):
            edits.append((m.start(), len(m.group()), target_of(m.group())))
    for pos, length, new in sorted(edits, reverse=True):
        text = text[:pos] + new + text[pos + length:]
    return text


def sources(paths):
    out = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard", "--", *paths],
                         capture_output=True, text=True, check=True).stdout.split()
    return [p for p in out if p.endswith((".h", ".hpp", ".cpp", ".cc", ".inc")) and os.path.isfile(p)
            and not p.startswith("build")]


def main(argv):
    check = "--check" in argv
    paths = [a for a in argv if a != "--check"] or ["."]
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    files = [p for p in sources(paths) if MEMBER.search(open(p, encoding="utf-8", errors="surrogateescape").read())]
    if check:
        for p in files:
            print(p)
        return 1 if files else 0
    new = {}
    try:
        for p in files:
            text = open(p, encoding="utf-8", errors="surrogateescape").read()
            new[p] = rewrite(p, text)
    except Stop as e:
        print("rename_members: " + str(e), file=sys.stderr)
        return 2
    for p, text in new.items():
        with open(p, "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write(text)
    print(f"rename_members: {len(new)} files rewritten")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
