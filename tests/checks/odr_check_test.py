"""scripts/odr_check.py on small planted trees: what must fail and what must pass."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import odr_check  # noqa: E402

ROW_A = "namespace game {\nstruct Row { int a = 0; Row() = default; };\n}\n"
ROW_B = "#include <string>\nnamespace game {\nstruct Row { std::string text; long b = 0; };\n}\n"

# (case, {path: text}, the problems' titles expected: each a part of one title, in order)
CASES = [
    ("two layer sources, one name, two layouts",
     {"game/a/A.cpp": ROW_A, "server/B.cpp": ROW_B},
     ["type game::Row: defined in 2 places of one program, differently"]),
    ("the same definition twice still fails: one edit makes them differ",
     {"game/A.cpp": ROW_A, "game/B.cpp": ROW_A},
     ["type game::Row: defined in 2 places of one program (alike today)"]),
    ("a header and a source",
     {"game/Row.h": "#pragma once\n" + ROW_A, "tests/live/RowTest.cpp": ROW_B},
     ["type game::Row"]),
    ("shared test code and one test folder",
     {"tests/support/World.cpp": "struct World { int a; };", "tests/live/X.cpp": "struct World { long b; };"},
     ["type World"]),
    ("two sources of one test folder",
     {"tests/live/A.cpp": "class FixtureTest { int a; };", "tests/live/B.cpp": "class FixtureTest { int b; };"},
     ["type FixtureTest"]),
    ("a nested class is named with its outer class",
     {"game/A.cpp": "namespace game { struct Outer { struct Inner { int a; }; }; }",
      "game/B.cpp": "namespace game { struct Outer::Inner { long b; }; }"},
     ["type game::Outer::Inner"]),
    ("enums, templates, finals, attributes and specialisations are definitions too",
     {"game/A.cpp": "namespace game { enum class Kind : unsigned char { A }; template <class T, int N = (3 > 2)> "
                    "struct Box { T t[N]; }; struct Leaf final : Box<int> {}; class [[nodiscard]] alignas(8) Held {}; }\n"
                    "template <> struct std::hash<game::Leaf> { int seed; };",
      "game/B.cpp": "namespace game { enum class Kind { A, B }; template <class T> struct Box { T* t; };\n"
                    "struct Leaf : Box<long> { int more; }; class Held { int x; }; }\n"
                    "namespace std { template <> struct hash<game::Leaf> { long seed; }; }"},
     ["type game::Box", "type game::Held", "type game::Kind", "type game::Leaf", "type std::hash<game::Leaf>"]),
    ("aliases with two meanings fail; with one they pass",
     {"game/A.h": "namespace game { using Clock = std::chrono::steady_clock; using Json = nlohmann::json; }",
      "game/B.h": "namespace game { using Clock = std::chrono::system_clock; typedef nlohmann::json Json; }"},
     ["alias game::Clock: defined in 2 places of one program, differently"]),
    ("a member list under a macro, and packing, in a header",
     {"game/A.h": "namespace game {\nstruct Stats {\n  int hp;\n#ifdef HALBERD_EXTRA\n  int extra;\n#endif\n  "
                  "int Sum() const {\n#if defined(__SSE2__)\n    return hp;\n#else\n    return hp;\n#endif\n  }\n};\n}\n",
      "game/B.h": "#pragma pack(push, 1)\nstruct Packed { char c; int i; };\n#pragma pack(pop)\n"},
     ["game/A.h: a preprocessor condition among the members of game::Stats",
      "game/B.h: #pragma pack", "game/B.h: #pragma pack"]),
    ("file-local, function-local and separately linked types pass",
     {"game/A.cpp": "namespace game { namespace { struct Row { int a; }; } void F() { struct Local { int a; }; } }",
      "game/B.cpp": "namespace game { namespace { struct Row { long b; }; } void G() { struct Local { long b; }; } }",
      "game/C.cpp": "namespace game { namespace other { struct Row { char c; }; } }",
      "tests/live/A.cpp": "struct FixtureTest { int a; };", "tests/server/A.cpp": "struct FixtureTest { long b; };",
      "bench/a.cpp": "struct Load { int a; };", "bench/b.cpp": "struct Load { long b; };",
      "fuzz/a.cpp": "struct Input { int a; };", "fuzz/b.cpp": "struct Input { long b; };",
      "app/main.cpp": "struct Options { int a; };", "app/server/main.cpp": "struct Options { long b; };"},
     []),
    ("what only looks like a definition passes",
     {"game/A.cpp": "// struct Row { int a; };\n/* struct Row { long b; }; */\nconst char* k = R\"x(struct Row {)x\";\n"
                    "namespace game { struct Row; struct Row* Make() { return nullptr; } struct Row row{}; "
                    "template <class T> void Use() { struct Row { T t; }; } }",
      "game/B.cpp": "namespace game { struct Row { int a; }; class Dummy { public: struct Row* Next() { return {}; } }; }"},
     []),
]


def titles(tree):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in tree.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return [title for title, _ in odr_check.problems(root)]


class OdrCheckTest(unittest.TestCase):
    def test_planted_trees(self):
        for case, tree, expected in CASES:
            with self.subTest(case):
                found = titles(tree)
                self.assertEqual(len(found), len(expected), found)
                for title, part in zip(found, expected):
                    self.assertIn(part, title)

    def test_a_clash_names_both_places(self):
        with tempfile.TemporaryDirectory() as root:
            for rel, text in (("game/a/A.cpp", ROW_A), ("server/B.cpp", ROW_B)):
                os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                    f.write(text)
            [(title, places)] = odr_check.problems(root)
            self.assertEqual(places, ["game/a/A.cpp:2", "server/B.cpp:3"])
            said = io.StringIO()
            with contextlib.redirect_stdout(said):
                self.assertEqual(odr_check.main(["odr_check", root]), 1)
            self.assertIn("game/a/A.cpp:2", said.getvalue())


if __name__ == "__main__":
    unittest.main()
