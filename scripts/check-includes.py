#!/usr/bin/env python3
# Keeps the library graph honest. Fails when a file includes a header of a library that its target does
# not declare itself (a library pulled in by another declared one is not enough), when a target declares
# a library none of its files includes, when the graph has a circle, when a file reaches into a folder
# that is neither its own nor a library's (another test's folder), when a file includes another
# library's internal header (one below its "detail" folder), or when README.md's library table differs
# from the graph. The graph is read from the pv_* calls of the CMakeLists.txt files.
#   --graph          prints the graph
#   --write-readme   rewrites README.md's library table from the graph
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
README = os.path.join(ROOT, "README.md")
SKIP = {".git", "scripts", "cmake"}
CALL = re.compile(r"\b(pv_library|pv_test_support|pv_program|pv_tool|pv_test|pv_bench|add_library)\s*\((.*?)\)", re.S)
KEYWORDS = {"DEPS", "SOURCES", "OUTPUT", "STAND_IN", "STATIC", "OBJECT", "SHARED", "INTERFACE", "PROPERTIES"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# The README's layers, top to bottom, by the library's top folder. The game's libraries split three ways:
# the module (what a program links), the scene parts (what draws through the engine's render library)
# and the game logic below them.
LAYERS = [("game3d", "game module"), ("game3d", "game scene"), ("game3d", "game logic"), ("lobby", "lobby"),
          ("online", "online"), ("installer", "installer"), ("gamelink", "shared records"), ("engine3d", "engine"),
          ("platform", "platform"), ("common", "base")]
SCENE_LIBRARY = "engine3d_render"
# A layer's internals: headers below a "detail" folder are for the layer's own files only.
DETAIL = os.sep + "detail" + os.sep
TABLE_HEAD = ["| layer | library | depends on |", "|---|---|---|"]


def source_dirs():
    for folder, dirs, files in os.walk(ROOT):
        dirs[:] = sorted(d for d in dirs if d not in SKIP and not d.startswith("build"))
        yield folder, files


def read_targets():
    """Every target: its folder, kind, output name, sources and declared project dependencies."""
    targets = {}
    for folder, files in source_dirs():
        if "CMakeLists.txt" not in files or folder == ROOT:
            continue
        text = re.sub(r"#.*", "", open(os.path.join(folder, "CMakeLists.txt")).read())
        for kind, body in CALL.findall(text):
            words = body.split()
            lists, section = {"DEPS": [], "SOURCES": [], "OUTPUT": []}, None
            for word in words[1:]:
                if word in KEYWORDS:
                    section = word
                elif section in lists:
                    lists[section].append(word)
            sources = [os.path.normpath(os.path.join(folder, s.replace("${CMAKE_SOURCE_DIR}", ROOT)))
                       for s in lists["SOURCES"]]
            if kind == "add_library":
                sources = [os.path.join(folder, w) for w in words[1:] if w.endswith(".cpp")]
            targets[words[0]] = {"folder": folder, "kind": kind, "deps": lists["DEPS"], "sources": sources,
                                 "output": lists["OUTPUT"][0] if lists["OUTPUT"] else words[0],
                                 "library": kind in ("pv_library", "pv_test_support", "add_library")}
    # Only the project's own libraries are edges of the graph; imported ones (PkgConfig::...) are not.
    for t in targets.values():
        t["project_deps"] = [d for d in t["deps"] if d in targets]
    return targets


def find_circle(targets):
    state = {}

    def visit(name, path):
        state[name] = "open"
        for dep in targets[name]["project_deps"]:
            if state.get(dep) == "open":
                return path + [dep]
            if dep not in state:
                found = visit(dep, path + [dep])
                if found:
                    return found
        state[name] = "done"
        return None

    for name in targets:
        if name not in state:
            found = visit(name, [name])
            if found:
                return found
    return None


class Tree:
    """The source files, which library owns each folder, and what each file includes."""

    def __init__(self, targets):
        self.targets = targets
        self.library_of = {t["folder"]: name for name, t in targets.items() if t["library"]}
        self.target_folders = {t["folder"] for t in targets.values()}
        self.files = [os.path.join(folder, file) for folder, files in source_dirs() for file in files
                      if file.endswith((".h", ".cpp"))]
        self.headers = [f for f in self.files if f.endswith(".h")]
        self.cache = {}

    def nearest(self, path, folders):
        folder = os.path.dirname(path)
        while folder.startswith(ROOT) and folder != ROOT:
            if folder in folders:
                return folder
            folder = os.path.dirname(folder)
        return None

    def owner(self, path):
        folder = self.nearest(path, self.library_of)
        return self.library_of[folder] if folder else None

    def home(self, path):
        return self.nearest(path, self.target_folders)

    def includes(self, path):
        """(written name, resolved path or None, whether only another folder's include path finds it)."""
        if path not in self.cache:
            found = []
            folder = os.path.dirname(path)
            for header in INCLUDE.findall(open(path, errors="replace").read()):
                resolved = next((os.path.normpath(p) for p in (os.path.join(folder, header), os.path.join(ROOT, header))
                                 if os.path.isfile(p)), None)
                foreign = resolved is None and any(h.endswith(os.sep + header) for h in self.headers)
                found.append((header, resolved, foreign))
            self.cache[path] = found
        return self.cache[path]

    def target_files(self, name):
        t = self.targets[name]
        if t["sources"]:
            return t["sources"]
        # A library builds every .cpp of its folder tree but a program's main.cpp; a test support
        # library only its folder's own files.
        own = [f for f in self.files if self.home(f) == t["folder"] and not f.endswith(os.sep + "main.cpp")]
        if t["kind"] == "pv_test_support":
            own = [f for f in own if os.path.dirname(f) == t["folder"]]
        return own

    def used_libraries(self, name):
        """The libraries whose headers the target's files include, following its own headers."""
        t = self.targets[name]
        used, seen, todo = set(), set(), list(self.target_files(name))
        while todo:
            path = todo.pop()
            if path in seen or not os.path.isfile(path):
                continue
            seen.add(path)
            for _, resolved, _ in self.includes(path):
                if resolved is None:
                    continue
                library = self.owner(resolved)
                if library and library != name:
                    used.add(library)
                elif self.home(resolved) == t["folder"]:
                    todo.append(resolved)
        return used


def closure(name, targets):
    seen, todo = set(), [name]
    while todo:
        for dep in targets[todo.pop()]["project_deps"]:
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def layer_of(name, targets):
    top = os.path.relpath(targets[name]["folder"], ROOT).split(os.sep)[0]
    labels = [label for folder, label in LAYERS if folder == top]
    if len(labels) < 2:
        return labels[0] if labels else None
    if any(name in t["project_deps"] for t in targets.values() if t["kind"] == "pv_program"):
        return labels[0]
    return labels[1] if SCENE_LIBRARY in closure(name, targets) else labels[2]


def readme_table(targets):
    """The README's library table: the programs, then each layer's libraries from the highest step down."""
    libraries = [n for n, t in targets.items() if t["library"] and layer_of(n, targets)]
    step = {}

    def height(name):
        # Steps above the layer's lowest libraries, counted along edges inside the layer.
        if name not in step:
            inside = [d for d in targets[name]["project_deps"] if layer_of(d, targets) == layer_of(name, targets)]
            step[name] = 1 + max((height(d) for d in inside), default=-1)
        return step[name]

    order = [label for _, label in LAYERS]

    def rank(name):
        return (order.index(layer_of(name, targets)), -height(name), name)

    def code(names):
        return ", ".join(f"`{n}`" for n in sorted(names, key=rank)) if names else "—"

    rows = list(TABLE_HEAD)
    programs = sorted((n for n, t in targets.items() if t["kind"] == "pv_program"), key=lambda n: targets[n]["output"])
    for name in programs:
        t = targets[name]
        rows.append(f"| programs | `{t['output']}` ({os.path.relpath(t['folder'], ROOT)}) | {code(t['project_deps'])} |")
    libraries.sort(key=rank)
    for name in libraries:
        layer = layer_of(name, targets)
        siblings = [n for n in libraries if layer_of(n, targets) == layer]
        label = layer if all(height(n) == 0 for n in siblings) else f"{layer} {height(name)}"
        rows.append(f"| {label} | `{name}` | {code(targets[name]['project_deps'])} |")
    return rows


def readme_lines():
    lines = open(README).read().split("\n")
    start = lines.index(TABLE_HEAD[0])
    end = start
    while end < len(lines) and lines[end].startswith("|"):
        end += 1
    return lines, start, end


def check_files(tree, targets):
    errors = []
    # A file that no target lists (a header) may use what any target of its folder declares.
    allowed = {}
    for name, t in targets.items():
        allowed.setdefault(t["folder"], set()).update([name] + t["project_deps"])
    for path in tree.files:
        home = tree.home(path)
        if home is None:
            continue
        where = os.path.relpath(path, ROOT)
        for header, resolved, foreign in tree.includes(path):
            if resolved is None:
                if foreign:
                    errors.append(f"{where}: includes {header} from another target's folder")
                continue
            library = tree.owner(resolved)
            if library is None:
                if not resolved.startswith(home + os.sep):
                    errors.append(f"{where}: includes {header} from another target's folder")
            elif library not in allowed[home]:
                errors.append(f"{where}: includes {header} of {library}, which its CMakeLists.txt does not declare")
            elif DETAIL in resolved and tree.owner(path) != library:
                errors.append(f"{where}: includes {header}, an internal header of {library}")
    for name, t in targets.items():
        used = tree.used_libraries(name)
        cmake = os.path.relpath(os.path.join(t["folder"], "CMakeLists.txt"), ROOT)
        for library in sorted(used - set(t["project_deps"])):
            errors.append(f"{cmake}: {name} includes {library} without declaring it")
        for library in t["project_deps"]:
            if library not in used and targets[library]["kind"] != "add_library":
                errors.append(f"{cmake}: {name} declares {library}, which none of its files includes")
    return errors


def main():
    targets = read_targets()
    args = sys.argv[1:]
    if args == ["--graph"]:
        for name, t in sorted(targets.items(), key=lambda item: os.path.relpath(item[1]["folder"], ROOT)):
            if t["library"] and not name.startswith("tests_"):
                print(f"{name}: {' '.join(t['project_deps']) or '-'}")
        return 0
    lines, start, end = readme_lines()
    table = readme_table(targets)
    if args == ["--write-readme"]:
        open(README, "w").write("\n".join(lines[:start] + table + lines[end:]))
        return 0
    if args:
        print(__doc__ or "usage: check-includes.py [--graph | --write-readme]", file=sys.stderr)
        return 2
    errors = []
    circle = find_circle(targets)
    if circle:
        errors.append("library circle: " + " -> ".join(circle))
    errors += check_files(Tree(targets), targets)
    if lines[start:end] != table:
        errors.append("README.md: the library table differs from the graph (scripts/check-includes.py --write-readme)")
    for error in errors:
        print(error, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
