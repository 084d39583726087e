#!/usr/bin/env python3
# Fails when a source file includes a header of a library that its own target does not declare as a
# dependency (directly or through the libraries it declares), when the library graph has a circle, or
# when a file reaches into a folder that is neither its own nor a library's (another test's folder).
# The graph is read from the pv_* calls of the CMakeLists.txt files; "--graph" prints it instead.
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
SKIP = {".git", "scripts", "cmake"}
CALL = re.compile(r"\b(pv_library|pv_test_support|pv_program|pv_tool|pv_test|pv_bench|add_library)\s*\((.*?)\)", re.S)
KEYWORDS = {"DEPS", "SOURCES", "OUTPUT", "STAND_IN", "STATIC", "OBJECT", "SHARED", "INTERFACE"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def source_dirs():
    for folder, dirs, files in os.walk(ROOT):
        dirs[:] = [d for d in dirs if d not in SKIP and not d.startswith("build")]
        yield folder, files


def read_targets():
    """Every target: its folder, whether it is a library, and its declared project dependencies."""
    targets = {}
    for folder, files in source_dirs():
        if "CMakeLists.txt" not in files or folder == ROOT:
            continue
        text = re.sub(r"#.*", "", open(os.path.join(folder, "CMakeLists.txt")).read())
        for kind, body in CALL.findall(text):
            words = body.split()
            deps, section = [], None
            for word in words[1:]:
                if word in KEYWORDS:
                    section = word
                elif section == "DEPS":
                    deps.append(word)
            if kind == "pv_test":
                deps.append("tests_support")
            targets[words[0]] = {"folder": folder, "library": kind in ("pv_library", "pv_test_support", "add_library"), "deps": deps}
    return targets


def closure(name, targets, seen=None):
    seen = set() if seen is None else seen
    for dep in targets.get(name, {}).get("deps", []):
        if dep in targets and dep not in seen:
            seen.add(dep)
            closure(dep, targets, seen)
    return seen


def find_circle(targets):
    state = {}

    def visit(name, path):
        state[name] = "open"
        for dep in targets[name]["deps"]:
            if dep not in targets:
                continue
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


def main():
    targets = read_targets()
    if sys.argv[1:] == ["--graph"]:
        # The libraries and the project libraries each declares, for the README's layout table.
        for name, t in sorted(targets.items(), key=lambda item: os.path.relpath(item[1]["folder"], ROOT)):
            if t["library"] and not name.startswith("tests_"):
                deps = [d for d in t["deps"] if d in targets]
                print(f"{name}: {' '.join(deps) if deps else '-'}")
        return 0
    errors = []
    circle = find_circle(targets)
    if circle:
        errors.append("library circle: " + " -> ".join(circle))

    library_of = {t["folder"]: name for name, t in targets.items() if t["library"]}
    # A folder's files may use what any target of that folder declares.
    allowed = {}
    for name, t in targets.items():
        reach = allowed.setdefault(t["folder"], set())
        reach.add(name)
        reach |= closure(name, targets)

    def owner(path):
        folder = os.path.dirname(path)
        while folder.startswith(ROOT) and folder != ROOT:
            if folder in library_of:
                return library_of[folder]
            folder = os.path.dirname(folder)
        return None

    def target_folder(path):
        folder = os.path.dirname(path)
        while folder.startswith(ROOT) and folder != ROOT:
            if folder in allowed:
                return folder
            folder = os.path.dirname(folder)
        return None

    headers = [os.path.join(folder, file) for folder, files in source_dirs() for file in files if file.endswith(".h")]
    for folder, files in source_dirs():
        for file in files:
            if not file.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, file)
            home = target_folder(path)
            if home is None:
                continue
            for header in INCLUDE.findall(open(path, errors="replace").read()):
                resolved = next((p for p in (os.path.join(folder, header), os.path.join(ROOT, header))
                                 if os.path.isfile(p)), None)
                if resolved is None:
                    # Found only through an extra include path: a header of some other folder.
                    if any(h.endswith(os.sep + header) for h in headers):
                        errors.append(f"{os.path.relpath(path, ROOT)}: includes {header} from another target's folder")
                    continue
                resolved = os.path.normpath(resolved)
                library = owner(resolved)
                where = os.path.relpath(path, ROOT)
                if library is None:
                    if not resolved.startswith(home + os.sep):
                        errors.append(f"{where}: includes {header} from another target's folder")
                elif library not in allowed[home]:
                    errors.append(f"{where}: includes {header} of {library}, which its CMakeLists.txt does not declare")
    for error in errors:
        print(error, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
