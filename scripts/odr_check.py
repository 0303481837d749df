#!/usr/bin/env python3
"""scripts/odr_check.py [ROOT]: fails when one program could see one type laid out two ways:
  - a class, struct, union or enum with external linkage defined in two places of one program (the linker
    keeps one copy of the inline constructors, destructors and members the two share a name for, and code
    built against the other layout writes past or short of its objects, with no warning);
  - a type alias at namespace scope given two different meanings in one program;
  - a preprocessor condition among a header's class members, or a #pragma pack in a header (the layout
    then follows each file's macros and includes).
Types inside an anonymous namespace or a function belong to their file and pass. The programs are the
ones the CMake files build: the layers (engine, services, game, server, app) with each test folder and
tests/support, each benchmark, each fuzz target, the game (app/main.cpp) and halberd-server (app/server).
Headers and the layers belong to every program."""
import os
import re
import sys
from collections import defaultdict

CLASS_KEYS = {"class", "struct", "union", "enum"}
SOURCE_EXTENSIONS = (".cpp", ".h")
SCANNED_FOLDERS = ("engine", "services", "game", "server", "app", "tests", "bench", "fuzz")

_TOKEN = re.compile(r"""
    (?P<directive>(?<![^\n])[ \t]*\#(?:[^\n\\/]|\\.|/(?![/*])|/\*.*?\*/)*)
  | (?P<space>[ \t\r\f\v]+|\n)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>R"(?P<delim>[^()\\\s]{0,16})\(.*?\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])+')
  | (?P<name>[A-Za-z_][A-Za-z_0-9]*)
  | (?P<number>\.?[0-9](?:[eEpP][+-]|[A-Za-z_0-9.']|)*)
  | (?P<punct>::|->|.)
""", re.VERBOSE | re.DOTALL)
_CONDITION = re.compile(r"\s*#\s*(if|ifdef|ifndef|elif|elifdef|elifndef|else)\b")
_PACK = re.compile(r"\s*#\s*pragma\s+pack\b")


def tokens(text):
    """(kind, text, line) of each token without comments; literals are one token each, a directive is
    one "directive" token."""
    line = 1
    out = []
    for m in _TOKEN.finditer(text):
        kind = m.lastgroup if m.lastgroup != "delim" else "raw"
        value = m.group(0)
        if kind not in ("space", "comment"):
            out.append((kind, '""' if kind in ("raw", "string") else value, line))
        line += value.count("\n")
    return out


def _skip_balanced(head, i, opening, closing):
    """The index past the group that opens at head[i]."""
    depth = 0
    while i < len(head):
        if opening == "<" and head[i] == "(":
            i = _skip_balanced(head, i, "(", ")")  # a ">" in parentheses compares
            continue
        if head[i] == opening:
            depth += 1
        elif head[i] == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def _spelled(words):
    text = "".join(t if t in ("::", "<", ">", ",", "*", "&") else t + " " for t in words)
    return re.sub(r" (?=::|<|>|,|\*|&)", "", text).strip()


def _without_macro_calls(head):
    """The head without the leading calls of macros (NAME_IN_CAPITALS(...)) that end in no semicolon."""
    while len(head) > 2 and re.fullmatch(r"[A-Z][A-Z0-9_]*", head[0]) and head[1] == "(":
        head = head[_skip_balanced(head, 1, "(", ")"):]
    return head


def class_head(head):
    """(key, name) when the statement head before a brace defines a named class or enum, else None."""
    head = _without_macro_calls(head)
    i = 0
    while i < len(head) and head[i] == "template":
        i = _skip_balanced(head, i + 1, "<", ">") if i + 1 < len(head) and head[i + 1] == "<" else i + 1
    while i < len(head) and head[i] in ("typedef", "export"):
        i += 1
    if i >= len(head) or head[i] not in CLASS_KEYS:
        return None
    key = head[i]
    i += 1
    if key == "enum" and i < len(head) and head[i] in ("class", "struct"):
        i += 1
    # attributes and alignment between the key and the name
    while i < len(head):
        if head[i] == "[" and i + 1 < len(head) and head[i + 1] == "[":
            i = _skip_balanced(head, i, "[", "]")
        elif head[i] in ("alignas", "__attribute__", "__declspec") and i + 1 < len(head) and head[i + 1] == "(":
            i = _skip_balanced(head, i + 1, "(", ")")
        else:
            break
    name = []
    while i < len(head):
        t = head[i]
        if t == "::" or (re.match(r"[A-Za-z_]", t) and t != "final" and (not name or name[-1] == "::")):
            name.append(t)
            i += 1
        elif t == "<" and name:
            end = _skip_balanced(head, i, "<", ">")
            name.extend(head[i:end])
            i = end
        else:
            break
    if not name or name[-1] == "::":
        return None  # unnamed
    rest = head[i:]
    if rest and rest[0] == "final":
        rest = rest[1:]
    if rest and rest[0] != ":":
        return None  # a function returning the type, a variable of it, ...
    return key, _spelled(name)


def alias_head(head):
    """(name, meaning) of `using Name = ...` or `typedef ... Name`, else None."""
    head = _without_macro_calls(head)
    if len(head) >= 4 and head[0] == "using" and re.match(r"[A-Za-z_]", head[1]) and head[2] == "=":
        return head[1], _spelled(head[3:])
    if len(head) >= 3 and head[0] == "typedef" and re.match(r"[A-Za-z_]", head[-1]) and "(" not in head:
        return head[-1], _spelled(head[1:-1])
    return None


def findings(rel, text):
    """What one source holds: ("type", name, line, body), ("alias", name, line, meaning) for entities
    with external linkage, and ("layout", what, line, "") for a header's macro-dependent layout."""
    found = []
    # (kind, name, head to resume): kinds "ns", "anon", "link", "class", "local" (a class in a function),
    # "other"; a brace inside parentheses (a lambda in a macro's arguments) resumes the head around it
    stack = []
    head = []
    bodies = []  # open class bodies: [qualified name, line, first token index]
    header = rel.endswith(".h")
    toks = tokens(text)

    def linked():
        return all(k in ("ns", "class", "link") for k, _, _ in stack)

    def scope():
        return "::".join(n for k, n, _ in stack if k in ("ns", "class"))

    for index, (kind, value, line) in enumerate(toks):
        if kind == "directive":
            if header and _PACK.match(value):
                found.append(("layout", "#pragma pack", line, ""))
            elif header and stack and stack[-1][0] == "class" and _CONDITION.match(value):
                found.append(("layout", f"a preprocessor condition among the members of {bodies[-1][0]}", line, ""))
            continue
        if kind == "punct" and value == "{":
            defined = class_head(head)
            if head.count("(") > head.count(")"):
                stack.append(("other", "", head + ["{}"]))
            elif head[:1] == ["namespace"] or head[:2] == ["inline", "namespace"]:
                names = [t for t in head if t not in ("inline", "namespace", "::")]
                stack.append(("ns", "::".join(names), None) if names else ("anon", "", None))
            elif head[:2] == ["extern", '""']:
                stack.append(("link", "", None))
            elif defined and linked():
                qualified = scope() + "::" + defined[1] if scope() else defined[1]
                stack.append(("class", defined[1], None))
                bodies.append([qualified, line, index])
            else:
                stack.append(("local" if defined else "other", "", None))
            head = []
        elif kind == "punct" and value == "}":
            closed, _, resumed = stack.pop() if stack else ("other", "", None)
            if closed == "class":
                qualified, line_of, start = bodies.pop()
                found.append(("type", qualified, line_of, " ".join(v for _, v, _ in toks[start:index + 1])))
            head = resumed or []
        elif kind == "punct" and value == ";":
            alias = alias_head(head)
            if alias and linked() and not any(k == "class" for k, _, _ in stack):
                found.append(("alias", scope() + "::" + alias[0] if scope() else alias[0], line, alias[1]))
            head = []
        elif stack and stack[-1][0] in ("other", "local"):
            continue
        else:
            head.append(value)
            # an access label in a class body starts a new head
            if value == ":" and len(head) == 2 and head[0] in ("public", "private", "protected"):
                head = []
    return found


def programs_of(rel):
    """The programs a source is linked into; "*" for every program (headers: one definition wherever
    they are included; the layers and the shared test code)."""
    parts = rel.split("/")
    if rel.endswith(".h") or len(parts) < 2:
        return {"*"}
    if parts[0] == "tests":
        return {"*"} if parts[1] in ("support", "paths") else {"test_" + parts[1]}
    if parts[0] in ("bench", "fuzz"):
        return {parts[0] + "_" + os.path.splitext(parts[1])[0]}
    if rel == "app/main.cpp":
        return {"halberd"}
    if parts[:2] == ["app", "server"]:
        return {"halberd-server"}
    return {"*"}


def sources(root):
    for folder in SCANNED_FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames[:] = sorted(d for d in dirnames if d != "corpus")
            for filename in sorted(filenames):
                if filename.endswith(SOURCE_EXTENSIONS):
                    path = os.path.join(dirpath, filename)
                    yield os.path.relpath(path, root).replace(os.sep, "/"), path


def _share_a_program(a, b):
    return "*" in a or "*" in b or bool(a & b)


def problems(root):
    """Each problem as (title, [places]), a place being "file:line"."""
    places = defaultdict(list)  # (kind, name) -> [(rel, line, programs, body or meaning)]
    out = []
    for rel, path in sources(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for kind, name, line, detail in findings(rel, text):
            if kind == "layout":
                out.append((f"{rel}: {name}", [f"{rel}:{line}"]))
            else:
                places[(kind, name)].append((rel, line, programs_of(rel), detail))
    for (kind, name), where in sorted(places.items()):
        # aliases may be repeated with one meaning; a type's second place is one too many even when alike
        involved = sorted({i for i, a in enumerate(where) for j, b in enumerate(where)
                           if i != j and _share_a_program(a[2], b[2]) and (kind == "type" or a[3] != b[3])})
        if involved:
            involved = [where[i] for i in involved]
            alike = len({p[3] for p in involved}) == 1
            what = "type" if kind == "type" else "alias"
            out.append((f"{what} {name}: defined in {len(involved)} places of one program"
                        f"{' (alike today)' if alike else ', differently'}",
                        [f"{p[0]}:{p[1]}" for p in involved]))
    return out


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = problems(root)
    for title, where in found:
        print(title)
        for place in where:
            print(f"  {place}")
    if found:
        print(f"{len(found)} layouts a program may see two ways: put a file's own types in an anonymous "
              "namespace, give them names of their own, or keep the members out of preprocessor conditions")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
