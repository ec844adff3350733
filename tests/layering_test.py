#!/usr/bin/env python3
"""Every #include of every C++ source against the folder rules of tests/layering_rules.txt: a core
file that includes a window, a face that includes another face, a Qt header below the Qt layer or
an include that climbs with "../" fails, naming the file, the line and the rule it breaks.

  tests/layering_test.py [SOURCE_DIR]   (defaults to the folder above this one)
"""
import os
import re
import sys

SOURCES = (".cpp", ".cc", ".c", ".h", ".hpp", ".in")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^Q[A-Za-z0-9]*$|^Qt[A-Za-z]*/")


def read_rules(path):
    rules = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if len(words) < 2 or words[1] not in ("qt", "no-qt") or words[0] in rules:
                sys.exit(f"{path}:{number}: not a rule: {line.rstrip()}")
            rules[words[0]] = {"line": number, "qt": words[1] == "qt", "allowed": words[2:]}
    return rules


def rule_of(relative, rules):
    parts = relative.split("/")
    for length in range(len(parts) - 1, 0, -1):
        folder = "/".join(parts[:length])
        if folder in rules:
            return folder
    return None


def within(target, folder):
    return target == folder or target.startswith(folder + "/")


def sources(root):
    for folder, subfolders, files in os.walk(root):
        relative_folder = os.path.relpath(folder, root)
        # Build folders, the browser tests' npm packages and hidden folders hold no sources of ours.
        subfolders[:] = sorted(name for name in subfolders if not name.startswith(".")
                               and name != "node_modules"
                               and not (relative_folder == "." and name.startswith("build")))
        for name in sorted(files):
            if name.endswith(SOURCES):
                relative = os.path.normpath(os.path.join(relative_folder, name)).replace(os.sep, "/")
                if "/" in relative:
                    yield relative


def check(root, rules_path):
    rules = read_rules(rules_path)
    project = {path.split("/")[0] for path in rules} | {
        name for name in os.listdir(root) if os.path.isdir(os.path.join(root, name))}
    problems = []
    for relative in sources(root):
        folder = rule_of(relative, rules)
        if folder is None:
            problems.append(f"{relative}: its folder has no rule in {rules_path}")
            continue
        rule = rules[folder]
        where = f"rule {folder} ({os.path.basename(rules_path)}:{rule['line']})"
        with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                bracket, target = match.groups()
                at = f"{relative}:{number}: #include {bracket}{target}{'>' if bracket == '<' else bracket}"
                if ".." in target.split("/"):
                    problems.append(f"{at}: includes go from the top of the tree, never up with ../")
                    continue
                if bracket == "<":
                    if QT_HEADER.match(target) and not rule["qt"]:
                        problems.append(f"{at}: {folder}/ includes no Qt, {where}")
                    if target.split("/")[0] not in project:
                        continue
                if "*" in rule["allowed"]:
                    continue
                if "/" not in target and bracket == '"':
                    # A file beside the source, or a generated header named in the rule.
                    if os.path.exists(os.path.join(root, os.path.dirname(relative), target)) \
                            or target in rule["allowed"]:
                        continue
                    problems.append(f"{at}: {folder}/ may not include {target}, {where}")
                    continue
                if within(target, folder) or any(within(target, allowed) for allowed in rule["allowed"]):
                    continue
                problems.append(f"{at}: {folder}/ may not include {target.rsplit('/', 1)[0]}/, "
                                f"{where}")
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.dirname(here)
    problems = check(root, os.path.join(here, "layering_rules.txt"))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} includes break the folder rules")
        return 1
    print("every include keeps to the folder rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
