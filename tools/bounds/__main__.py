"""Reruns every proof of an error bound and checks the published figures against them.

Usage: python3 -m bounds [--seed N] [NAME_PART ...]

For each export that a proof covers: the worst error found <= the proven figure <= the limit that
the catalogue publishes, the limit is the figure rounded up at the limit's own decimals, and outside
the exception's region the proven bound keeps the class limit. Before it proves anything, each
proof checks its model of the kernel against the library built from this tree (named by
ZELVM_LIBRARY), bit for bit, on arguments drawn afresh from a seed that it prints.
"""

import importlib
import multiprocessing
import os
import pkgutil
import re
import sys
import time
from fractions import Fraction
from pathlib import Path

# The tables' definitions set the working precision of gmpy2 when they are first imported, and
# some proofs import them only on the way: importing them here first lets every proof start from
# the same context, whatever it imports when.
import tables  # noqa: F401

from . import _library, rigorous

PACKAGE = Path(__file__).resolve().parent
ROOT = PACKAGE.parents[1]
CATALOGUE = ROOT / "tests/catalogue/exceptions.cpp"
CLASS_LIMITS = {"A53": 1, "A24": 1, "A50": 4, "A21": 4}
# A proof's model must have been run against the build on at least so many elements per export.
LEAST_CHECKED = 50_000


def published():
    """{export: (limit as written, [worst found])} from the catalogue's exceptions."""
    source = CATALOGUE.read_text()
    starts = [m.start() for m in re.finditer(r"\.exports = \{", source)] + [len(source)]
    found = {}
    for start, end in zip(starts, starts[1:]):
        block = source[start:end]
        names = re.findall(r'"(\w+)"', block[: block.index("}")])
        limit = re.search(r"\.limit = ([0-9.]+)", block)
        worst = re.findall(r'\.export_name = "(\w+)".*?\.error = ([0-9.]+)', block, re.DOTALL)
        for name in names:
            if limit:
                found[name] = (limit[1], [Fraction(e) for n, e in worst if n == name])
    return found


def run(name):
    start = time.monotonic()
    try:
        # A module reads its kernel's constants as it loads, and fails there if they have moved.
        module = importlib.import_module(f"{__package__}.{name}")
        bounds = module.prove()
    except rigorous.ProofError as error:
        return name, None, f"{error}", time.monotonic() - start
    missing = set(module.EXPORTS) - set(bounds)
    if missing:
        return name, None, f"proves nothing of {sorted(missing)}", time.monotonic() - start
    unchecked = [e for e in module.EXPORTS if _library.CHECKED[e] < LEAST_CHECKED]
    if unchecked:
        return (
            name,
            None,
            f"its model was checked against the build on fewer than {LEAST_CHECKED} elements of "
            + ", ".join(f"{e} ({_library.CHECKED[e]})" for e in unchecked),
            time.monotonic() - start,
        )
    return name, (bounds, dict(_library.CHECKED)), "", time.monotonic() - start


def decimals(text):
    return len(text.split(".")[1].rstrip("0")) if "." in text else 0


def check(export, bound, catalogue):
    """The faults of one proven bound against what the catalogue publishes."""
    if export not in catalogue:
        return [f"{export}: the catalogue publishes no limit"]
    limit_text, worst = catalogue[export]
    figure, limit = rigorous.exact(bound.figure), Fraction(limit_text)
    faults = []
    if figure > limit:
        faults.append(f"{export}: proven {float(figure):.6f} is above the limit {limit_text}")
    elif rigorous.round_up(figure, decimals(limit_text)) != limit:
        faults.append(
            f"{export}: the limit {limit_text} is not the proven {float(figure):.6f} rounded up"
        )
    faults += [
        f"{export}: the worst found, {float(w)}, is above the proof's {float(figure):.6f}: "
        "the proof is wrong"
        for w in worst
        if w > figure
    ]
    class_limit = CLASS_LIMITS[export[-3:]]
    if bound.outside is not None and rigorous.exact(bound.outside) > class_limit:
        faults.append(
            f"{export}: outside its region the proof allows {float(rigorous.exact(bound.outside))}"
            f", above the class limit {class_limit}"
        )
    return faults


def main(arguments):
    seed = str(int.from_bytes(os.urandom(4), "little"))
    if arguments[:1] == ["--seed"] and len(arguments) > 1:
        seed, arguments = arguments[1], arguments[2:]
    os.environ[_library.SEED_VARIABLE] = seed
    try:
        _library.require_toolkit()
    except rigorous.ProofError as error:
        sys.exit(f"The models: {error}")
    print(f"The models are checked against {os.environ.get(_library.LIBRARY_VARIABLE)} on draws "
          f"from seed {seed} (--seed {seed} draws them again).")
    names = [
        m.name
        for m in pkgutil.iter_modules([str(PACKAGE)])
        # rigorous, and any module named with a leading underscore, serve the proofs
        if m.name not in ("__main__", "rigorous")
        and not m.name.startswith("_")
        and (not arguments or any(a in m.name for a in arguments))
    ]
    # A process of its own for each proof, so that none sees what another left behind.
    with multiprocessing.get_context("fork").Pool(maxtasksperchild=1) as pool:
        results = pool.map(run, names, chunksize=1)

    catalogue = published()
    faults = []
    print(
        f"{'export':<16} {'proven':>9} {'limit':>7} {'worst found':>12} {'outside':>8} "
        f"{'checked':>8}  seconds"
    )
    for name, proven, failure, seconds in results:
        if proven is None:
            faults.append(f"{name}: {failure}")
            continue
        bounds, checked = proven
        for export, bound in sorted(bounds.items()):
            limit, worst = catalogue.get(export, ("?", []))
            outside = "" if bound.outside is None else f"{float(rigorous.exact(bound.outside)):.4f}"
            print(
                f"{export:<16} {float(rigorous.exact(bound.figure)):>9.6f} {limit:>7} "
                f"{max((float(w) for w in worst), default=0):>12.6f} {outside:>8} "
                f"{checked.get(export, 0):>8} {seconds:8.1f}"
                + (f"  {bound.where}" if bound.where else "")
            )
            faults += check(export, bound, catalogue)
    if faults:
        sys.exit("\n".join(faults))
    print(f"{len(names)} proofs hold")


if __name__ == "__main__":
    main(sys.argv[1:])
