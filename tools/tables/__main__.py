"""Writes every constant table from its definition; with --check, only compares.

Usage: python3 -m tables [--check] [NAME_PART ...]
"""

import importlib
import multiprocessing
import pkgutil
import sys
from pathlib import Path

from . import output

PACKAGE = Path(__file__).resolve().parent
ROOT = PACKAGE.parents[1]


def render(path):
    return output.TABLES[path].render()


def main(arguments):
    check = "--check" in arguments
    parts = [a for a in arguments if a != "--check"]
    for module in pkgutil.iter_modules([str(PACKAGE)]):
        if module.name != "__main__":
            importlib.import_module(f"{__package__}.{module.name}")

    paths = [p for p in output.TABLES if not parts or any(part in p for part in parts)]
    with multiprocessing.get_context("fork").Pool() as pool:
        texts = pool.map(render, paths, chunksize=1)

    faults = []
    for path, text in zip(paths, texts):
        file = ROOT / path
        if file.exists() and file.read_text() == text:
            continue
        if check:
            faults.append(f"{path} differs from its definition")
        else:
            file.parent.mkdir(parents=True, exist_ok=True)
            file.write_text(text)
            print(f"wrote {path}")

    for family in {Path(path).parts[0] for path in output.TABLES}:
        found = {str(file.relative_to(ROOT)) for file in (ROOT / family).glob("**/tables/*.h")}
        faults += [f"{path} has no definition" for path in sorted(found - set(output.TABLES))]
    if faults:
        sys.exit("\n".join(faults))
    print(f"{len(paths)} tables are up to date")


if __name__ == "__main__":
    main(sys.argv[1:])
