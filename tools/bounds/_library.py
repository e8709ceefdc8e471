"""The library as the proofs see it: the shared object built from this tree, called by its public
names, and the tables and constants of the sources that it was built from.

Each proof holds an executable model of its kernel: the same steps in the same order and
precision, double steps in Python floats and extended steps in MPFR at 64 bits. `check` runs the
model and the build side by side on the same calls and stops at the first element whose bits
differ, so that the arithmetic a proof bounds is the arithmetic the library does, and a changed
kernel fails until its model, and so its proof, follows. A change may move only results too rare
for any sample to show, such as the order of a sum of terms far below an ulp: so each model also
holds the text of the kernel's steps that it runs, and `require_modelled` fails where the kernel
reads otherwise.
"""

import ctypes
import os
import random as _random
import re
import struct
from collections import Counter
from fractions import Fraction
from pathlib import Path

import gmpy2
from gmpy2 import mpfr

from .rigorous import ProofError

ROOT = Path(__file__).resolve().parents[2]
HEADER = ROOT / "include/zelvm.h"

# Set by ./dev bounds: the shared object it has just built from this tree, and the seed of this
# run's draws.
LIBRARY_VARIABLE = "ZELVM_LIBRARY"
SEED_VARIABLE = "ZELVM_BOUNDS_SEED"

# Elements compared with the build, per export, in this process.
CHECKED = Counter()

# ---------------------------------------------------------------------------------------------
# The arithmetic of the models

# The x87 registers at 64 bits of precision: the exponent range of the extended format, with its
# subnormal numbers (2^-16445 is the least), rounding to nearest.
EXTENDED = gmpy2.context(
    precision=64, emin=-16444, emax=16384, subnormalize=True, round=gmpy2.RoundToNearest
)
_DOUBLE = gmpy2.context(
    precision=53, emin=-1073, emax=1024, subnormalize=True, round=gmpy2.RoundToNearest
)
_SINGLE = gmpy2.context(
    precision=24, emin=-148, emax=128, subnormalize=True, round=gmpy2.RoundToNearest
)


def extended(x):
    """x (a double, an integer, a Fraction or an mpfr) rounded to the extended format."""
    with gmpy2.local_context(EXTENDED):
        return +_exact(x)


def to_double(x):
    """An mpfr or a Fraction rounded to the nearest double, as a store from an x87 register does."""
    with gmpy2.local_context(_DOUBLE):
        return float(+_exact(x))


def single(x):
    """A double (or an mpfr) rounded to the nearest single, as a float. A single operation done in
    double and then rounded to single gives the single result: 53 >= 2 * 24 + 2."""
    with gmpy2.local_context(_SINGLE):
        return float(+_exact(x))


def horner(x, coefficients):
    """c0 + x (c1 + x (c2 + ...)) as a kernel's Horner scheme runs it: from the last coefficient,
    a product and then a sum a step, each rounded as the operands' type rounds (a float to double,
    an mpfr in its context)."""
    acc = coefficients[-1]
    for c in reversed(coefficients[:-1]):
        acc = acc * x + c
    return acc


def ordered_sum(a, b):
    """a + b and its rounding error, as a kernel's fast two-sum forms them: exact where |a| >= |b|
    (or a's exponent is at least b's)."""
    s = a + b
    return s, (a - s) + b


def _exact(x):
    """x as an mpfr without rounding, or rounded once where it is a Fraction."""
    if isinstance(x, Fraction):
        return mpfr(gmpy2.mpq(x.numerator, x.denominator))
    if isinstance(x, float):
        return mpfr(x, 53)
    if isinstance(x, int):
        return mpfr(x, max(x.bit_length(), 1))
    return x


def bits64(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def from_bits64(n):
    return struct.unpack("<d", struct.pack("<Q", n & (2**64 - 1)))[0]


def bits32(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def from_bits32(n):
    return struct.unpack("<f", struct.pack("<I", n & (2**32 - 1)))[0]


# ---------------------------------------------------------------------------------------------
# The sources: tables and constants, exactly as they are written

_NUMBER = re.compile(
    r"[-+]?(?:0[xX][0-9a-fA-F]*\.?[0-9a-fA-F]*(?:[pP][-+]?\d+)?|\d+\.?\d*(?:[eE][-+]?\d+)?)"
    r"[fFlLuU]*"
)


def value(text):
    """A C literal (hex or decimal float, integer, with its suffix) as an exact Fraction, or an
    int where it is an integer literal."""
    t = text.strip()
    sign = -1 if t.startswith("-") else 1
    t = t.lstrip("+-")
    # A hex integer's last digits may be f: only a float written with an exponent takes an f.
    hex_integer = t[:2].lower() == "0x" and "p" not in t.lower()
    t = t.rstrip("lLuU" if hex_integer else "fFlLuU")
    if t[:2].lower() == "0x":
        body = t[2:]
        if "p" not in body.lower():
            return sign * int(body, 16)
        mantissa, exponent = re.split("[pP]", body)
        whole, _, fraction = mantissa.partition(".")
        digits = int((whole or "0") + fraction, 16)
        return sign * Fraction(digits) * Fraction(2) ** (int(exponent) - 4 * len(fraction))
    if re.fullmatch(r"\d+", t):
        return sign * int(t)
    return sign * Fraction(t)


def _text(path):
    return (ROOT / path).read_text()


def _without_comments(text):
    return re.sub(r"//[^\n]*|/\*.*?\*/", "", text, flags=re.DOTALL)


def table(path, name):
    """The table `name` of a generated header (or any source), nested as the C array is, each
    entry exact: a float where the entry is a double, an int where it is an integer, a Fraction
    where it is wider than a double (an extended number)."""
    text = _without_comments(_text(path))
    match = re.search(rf"\b{re.escape(name)}((?:\[\w*\])+)\s*=\s*\{{", text)
    if not match:
        raise ProofError(f"no table {name} in {path}")
    end = text.index("};", match.end())
    entries = [_entry(t) for t in _NUMBER.findall(text[match.end() : end])]
    dims = [d for d in re.findall(r"\[(\w*)\]", match[1])]
    sizes = [int(d, 0) if d and d[0].isdigit() else None for d in dims]
    return _nest(entries, sizes, path, name)


def _entry(text):
    v = value(text)
    if isinstance(v, int):
        return v
    f = float(v)
    return f if Fraction(f) == v and not (f == 0 and text.lstrip().startswith("-")) else (
        -0.0 if v == 0 else v
    )


def _nest(entries, sizes, path, name):
    inner = 1
    for s in sizes[1:]:
        if s is None:
            raise ProofError(f"{name} in {path}: an inner size is not a number")
        inner *= s
    if sizes[0] is not None and sizes[0] * inner != len(entries):
        raise ProofError(f"{name} in {path}: {len(entries)} entries for {sizes}")
    if len(sizes) == 1:
        return entries
    rows = [entries[i : i + inner] for i in range(0, len(entries), inner)]
    return [_nest(row, sizes[1:], path, name) for row in rows]


CATALOGUE = "tests/catalogue/exceptions.cpp"


def worst_found(name):
    """The calls of the catalogue's worst found errors of the export `name`, each a list of its
    elements, each element the tuple of its operands (a complex operand's two parts in order)."""
    text = _text(CATALOGUE)
    calls = []
    for match in re.finditer(rf'\.export_name = "{name}",\s*\.call = \{{', text):
        elements = re.findall(r"\{([^{}]*)\}", braced(text, match.end()))
        calls.append([tuple(float(value(v)) for v in e.split(",")) for e in elements])
    if not calls:
        raise ProofError(f"the catalogue keeps no worst found of {name}")
    return calls


def constant(path, name, after=None):
    """The constant `name` as the source at `path` defines it (`name = ...;` or `name{...}`), the
    first definition after the text `after` where it is given: its value exactly (a float where
    it is a double), or a list of values where it is a list."""
    text = _without_comments(_text(path))
    start = 0
    if after is not None:
        start = text.find(after)
        if start < 0:
            raise ProofError(f"{after!r} is not in {path}")
    pattern = re.compile(rf"\b{re.escape(name)}\b(?:\[\w*\])*\s*(=\s*)?(\{{)?")
    for match in pattern.finditer(text, start):
        if match[1] or match[2]:
            break
    else:
        raise ProofError(f"no constant {name} in {path}")
    if match[2]:
        body = braced(text, match.end())
    else:
        body = text[match.end() : text.index(";", match.end())]
    values = [_entry(t) for t in _NUMBER.findall(body)]
    if not values:
        raise ProofError(f"{name} in {path} is not written as numbers: {body.strip()}")
    return values if match[2] or len(values) > 1 else values[0]


def braced(text, start):
    """What text holds from `start`, just after an opening brace, up to the brace that closes it."""
    depth, end = 1, start
    while depth:
        depth += {"{": 1, "}": -1}.get(text[end], 0)
        end += 1
    return text[start : end - 1]


def statements(path, declaration, after=None):
    """The statements of the function that the source at `path` declares as `declaration` (its
    text up to the opening brace), the first after the text `after` where it is given, on one
    line, without comments."""
    text = _without_comments(_text(path))
    start = 0 if after is None else text.find(after)
    if start < 0:
        raise ProofError(f"{after!r} is not in {path}")
    head = r"\s*".join(re.escape(word) for word in declaration.split())
    match = re.compile(rf"(?<![\w:]){head}\s*\{{").search(text, start)
    if not match:
        raise ProofError(f"{path} declares no {declaration}")
    return " ".join(braced(text, match.end()).split())


def require_modelled(path, steps, after=None):
    """Fails unless each function of `steps` ({declaration: statements}, each the first after
    `after` where it is given) still reads in the source at `path` as the model runs it. `check`
    sees a change that moves many results; this one also sees a change that moves only rare
    ones, such as the order of a sum of terms far below an ulp, which no sample may show."""
    for declaration, written in steps.items():
        found = statements(path, declaration, after)
        if re.sub(r"\s", "", found) != re.sub(r"\s", "", written):
            raise ProofError(
                f"the model knows no {declaration} like {found} in {path}, only {written}"
            )


# The toolkit's steps that the models run (`horner` and `ordered_sum` above, and the models' own
# copies of the rest), as the kernels' sources write them. A change to any of them fails
# ./dev bounds before any proof starts, until the models follow: see `require_modelled`.
TOOLKIT = {
    "numeric/polynomial.h": {
        "constexpr V horner(V x, C c0, Higher... higher)":
            "if constexpr (sizeof...(higher) == 0) { return splat<V>(c0); } else { return "
            "horner(x, higher...) * x + c0; }",
        "constexpr V horner_slice(V x, const List& c)":
            "return [&]<int... k>(std::integer_sequence<int, k...>) { return horner(x, "
            "c[first + k * step]...); } (std::make_integer_sequence<int, count>{});",
        "constexpr V horner(V x, const List& c)":
            "return horner_slice<0, length_of<List>>(x, c);",
        "constexpr V even_terms(V x2, const List& c)":
            "return horner_slice<0, (length_of<List> + 1) / 2, 2>(x2, c);",
        "constexpr V odd_terms(V x2, const List& c)":
            "return horner_slice<1, length_of<List> / 2, 2>(x2, c);",
        "constexpr V in_two_chains(V z, const List& c)":
            "return even_terms(z * z, c) + odd_terms(z * z, c) * z;",
        "constexpr V in_two_chains_from_z(V z, V z2, const List& c)":
            "return even_terms(z2, c) * z + odd_terms(z2, c) * z2;",
        "constexpr V in_two_chains_from_z(V z, const List& c)":
            "return in_two_chains_from_z(z, z * z, c);",
    },
    "numeric/exact.h": {
        "Rounded<V> round_by_shifter(V x, RealOf<V> shifter = integer_shifter<V>)":
            "const V sum = x + shifter; return {sum - shifter, bits_of(sum)};",
        "HeadTail<V> split_by_cutting(V x)":
            "const V head = leading_bits<kept>(x); return {head, x - head};",
        "HeadTail<V> with_short_head(HeadTail<V> x)":
            "const auto [head, rest] = split_by_cutting<kept>(x.head); return {head, rest + "
            "x.tail};",
        "HeadTail<V> ordered_sum(V a, V b)":
            "const V sum = a + b; return {sum, (a - sum) + b};",
        "HeadTail<V> two_sided_sum(V a, V b)":
            "const V sum = a + b; return {sum, (b - (sum - a)) + ((b - sum) + a)};",
    },
    "numeric/bits.h": {
        "constexpr V power_of_two(BitsOf<V> m)":
            "return from_bits((m + Format<V>::bias) << Format<V>::fraction_bits);",
        "constexpr V leading_bits(V x)":
            "using Word = typename Format<V>::Word; return from_bits(bits_of(x) & (~Word{0} "
            "<< (Format<V>::fraction_bits + 1 - kept)));",
    },
    "numeric/exp_step.h": {
        "ExpReduction<V> reduce_exp(V x, const ExpStep<RealOf<V>>& step)":
            "const auto [n, bits] = round_by_shifter(x * step.inverse); V r = x - n * "
            "step.head; if (!is_zero(step.tail)) r -= n * step.tail; return {r, bits & ((1U "
            "<< step.k) - 1), bits >> step.k};",
        "inline F32x4 exp_significand(const ExpReduction<F32x4>& x)":
            "const auto [head, ratio] = gather(exp2_head_ratio_128_f32, x.j); return ((x.r * "
            "x.r) * 0.5F + (ratio + x.r)) * head + head;",
    },
    "numeric/pi.h": {
        "V subtract_multiple(V x, V k, const List& parts)":
            "repeat<length_of<List>>([&](int i) { x -= k * parts[i]; }); return x;",
        "HeadTail<V> subtract_multiple_with_tail(V x, V k, const Flt64 (&parts)[3])":
            "const auto [head, error] = ordered_sum(x - k * parts[0], k * -parts[1]); return "
            "{head, error - k * parts[2]};",
    },
    "numeric/quadrant.h": {
        "Rounded<V> nearest_quadrant(V x)":
            "return round_by_shifter(x * (2 * std::numbers::inv_pi_v<RealOf<V>>));",
        "Pair<V> turned(BitsOf<V> k, V sine, V cosine)":
            "const auto [first, second] = exchanged_if_odd(k, sine, cosine); return "
            "{xor_sign(first, sign_from_bit<1>(k)), xor_sign(second, sign_from_bit<1>(k + "
            "1))};",
    },
    "numeric/log_step.h": {
        "LogReduction<V> reduce_log(V x, RealOf<V> lowest = 1)":
            "const BitsOf<V> above = bits_of(x) - bits_of(lowest); const V m = "
            "from_bits((above & Format<V>::fraction_mask) + bits_of(lowest)); if constexpr "
            "(lane_count<V> == 4) { return {to_f32x4(as<I32x4>(above) >> 23), m}; } else { "
            "return {to_f64x2(shuffle<1, 3, 1, 3>(as<I32x4>(above)) >> 20), m}; }",
    },
    "numeric/atan_reduction.h": {
        "Slope<V> folded(Mask steep, V y, V x)":
            "return {select(steep, -x, y), max(y, x)};",
        "V unfolded(Mask steep, V t, const List& series)":
            "return in_two_chains(t * t, series) * t + only_where(steep, "
            "broadcast(half_pi<V>));",
    },
    "numeric/pieces.h": {
        "RowsFor<RealOf<V>> piece_of(V a, const Pieces<RealOf<V>>& pieces)":
            "const int shift = Format<V>::fraction_bits - pieces.bits; const V clamped = "
            "min(max(a, broadcast(pieces.first)), broadcast(pieces.last)); return "
            "rows_of<lane_count<V>>((bits_of(clamped) >> shift) - (bits_of(pieces.first) >> "
            "shift));",
    },
    "trig/tangent.h": {
        "V with_tangent_sign(V quotient, BitsOf<V> k, V x)":
            "return xor_sign(quotient, xor_sign(sign_from_bit<0>(k), sign_of(x)));",
        "V from_ratio(V p, V q) const":
            "const auto [numerator, denominator] = exchanged_if_odd(k, p, q); return "
            "with_tangent_sign(numerator / denominator, k, x);",
        "ReducedTangent<V> reduce_tangent(V x, const List& half_pi_parts)":
            "const auto [k, bits] = nearest_quadrant(abs(x)); return {x, "
            "subtract_multiple(abs(x), k, half_pi_parts), bits};",
    },
}


def require_toolkit():
    for path, steps in TOOLKIT.items():
        require_modelled(path, steps)


# ---------------------------------------------------------------------------------------------
# The build

_TYPES = {
    "Flt64": ("<d", ctypes.c_double, 1),
    "Flt32": ("<f", ctypes.c_float, 1),
    "Cplx64": ("<d", ctypes.c_double, 2),
    "Cplx32": ("<f", ctypes.c_float, 2),
}
_BITS = {"<d": (ctypes.c_uint64, bits64), "<f": (ctypes.c_uint32, bits32)}
_library = None


def library():
    global _library
    if _library is None:
        path = os.environ.get(LIBRARY_VARIABLE)
        if not path:
            raise ProofError(f"{LIBRARY_VARIABLE} names no library: run the proofs by ./dev bounds")
        _library = ctypes.CDLL(path)
    return _library


class Export:
    """One export of the build, called on Python numbers. Arrays are lists of floats, complex
    elements pairs (re, im); a scalar operand is a float or a pair. A call returns the outputs'
    elements as bit patterns, one list per output."""

    def __init__(self, name):
        self.name = name
        header = HEADER.read_text()
        match = re.search(rf"VmStatus\s+zels{name}\(([^)]*)\)", header)
        if not match:
            raise ProofError(f"zels{name} is not declared in include/zelvm.h")
        self.parameters = []
        for parameter in match[1].split(","):
            words = parameter.replace("*", " * ").split()
            if words[-2:-1] == ["*"] or "*" in words:
                kind = "in" if words[0] == "const" else "out"
                type_name = words[1] if words[0] == "const" else words[0]
            elif words[0] == "int":
                kind, type_name = "count", "int"
            else:
                kind = "scalar"
                type_name = words[1] if words[0] == "const" else words[0]
            self.parameters.append((kind, type_name))
        self.function = getattr(library(), f"zels{name}")
        self.function.restype = ctypes.c_int
        self.function.argtypes = [self._argtype(k, t) for k, t in self.parameters]

    @staticmethod
    def _argtype(kind, type_name):
        if kind == "count":
            return ctypes.c_int
        _, c_type, parts = _TYPES[type_name]
        if kind == "scalar":
            return c_type * parts if parts == 2 else c_type
        return ctypes.POINTER(c_type)

    @property
    def inputs(self):
        return [t for k, t in self.parameters if k == "in"]

    @property
    def outputs(self):
        return [t for k, t in self.parameters if k == "out"]

    def __call__(self, *arguments):
        arguments = list(arguments)
        count = len(arguments[0])
        values, outputs = [], []
        for kind, type_name in self.parameters:
            code, c_type, parts = _TYPES.get(type_name, (None, None, 1))
            if kind == "in":
                flat = [p for e in arguments.pop(0) for p in (e if parts == 2 else (e,))]
                values.append((c_type * len(flat))(*flat))
            elif kind == "scalar":
                a = arguments.pop(0)
                values.append((c_type * 2)(*a) if parts == 2 else a)
            elif kind == "out":
                raw_type = _BITS[code][0]
                array = (raw_type * (count * parts))()
                outputs.append((array, parts))
                values.append(ctypes.cast(array, ctypes.POINTER(c_type)))
            else:
                values.append(count)
        self.function(*values)
        return [_grouped(list(array), parts) for array, parts in outputs]


def _grouped(flat, parts):
    return flat if parts == 1 else [tuple(flat[i : i + parts]) for i in range(0, len(flat), parts)]


_exports = {}


def export(name):
    if name not in _exports:
        _exports[name] = Export(name)
    return _exports[name]


def _shown(x):
    if isinstance(x, list):
        return "[" + ", ".join(_shown(p) for p in x) + "]"
    if isinstance(x, tuple):
        return "(" + ", ".join(_shown(p) for p in x) + ")"
    if isinstance(x, float):
        return x.hex()
    return str(x)


def in_calls(elements, rng):
    """The elements in random order, cut into calls of random lengths: whole blocks, tails of
    one, and blocks among random neighbours."""
    rng.shuffle(elements)
    calls, i = [], 0
    while i < len(elements):
        n = rng.choice((1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 31, 64, 65, 255))
        calls.append(elements[i : i + n])
        i += n
    return calls


def check(name, model, calls):
    """Runs every call through the export `name` of the build and through `model`, which takes
    the same arguments and returns the outputs' elements as numbers (one list per output, or one
    list where there is one output), and raises at the first element whose bits differ. Returns
    the number of elements compared."""
    e = export(name)
    codes = [_TYPES[t][0] for t in e.outputs]
    compared = 0
    for call in calls:
        built = e(*call)
        modelled = model(*call)
        if len(codes) == 1:
            modelled = [modelled]
        for o, (got, want, code) in enumerate(zip(built, modelled, codes)):
            to_bits = _BITS[code][1]
            for i, (b, m) in enumerate(zip(got, want)):
                m_bits = tuple(to_bits(p) for p in m) if isinstance(m, tuple) else to_bits(m)
                if b != m_bits:
                    raise ProofError(
                        f"{name}: the model and the build differ at element {i}"
                        + (f" of output {o}" if len(codes) > 1 else "")
                        + f" of the call {_shown(tuple(call))}: the build gives "
                        + _shown(_from_bits(b, code))
                        + ", the model "
                        + _shown(m)
                    )
            if len(want) != len(got):
                raise ProofError(f"{name}: the model gives {len(want)} elements for {len(got)}")
        compared += len(built[0])
    CHECKED[name] += compared
    return compared


def _from_bits(b, code):
    f = from_bits64 if code == "<d" else from_bits32
    return tuple(f(p) for p in b) if isinstance(b, tuple) else f(b)


def random(label):
    """A generator of this run's draws for `label`: the same seed draws the same arguments."""
    seed = os.environ.get(SEED_VARIABLE)
    if seed is None:
        raise ProofError(f"{SEED_VARIABLE} is not set: run the proofs by ./dev bounds")
    return _random.Random(f"{seed}:{label}")
