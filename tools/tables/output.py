"""The `table` decorator, which makes a function the definition of a generated header."""

import inspect
from dataclasses import dataclass
from typing import Callable

WIDTH = 100
TABLES = {}


def _wrap(items, first, rest):
    """The items, joined by commas into lines that begin with `first` and then with `rest`."""
    lines = [first + items[0]]
    for item in items[1:]:
        if len(lines[-1]) + len(item) + 4 > WIDTH:
            lines[-1] += ","
            lines.append(rest + item)
        else:
            lines[-1] += ", " + item
    return "\n".join(lines)


@dataclass
class Table:
    element: object
    define: Callable

    def render(self):
        rows = list(self.define())
        literal = self.element.literal
        shape = f"[{len(rows)}]"
        if isinstance(rows[0], (tuple, list)):
            assert all(len(row) == len(rows[0]) for row in rows)
            shape += f"[{len(rows[0])}]"
            body = "".join(_wrap([*map(literal, row)], "    {", "     ") + "},\n" for row in rows)
        else:
            body = _wrap([*map(literal, rows)], "    ", "    ") + ",\n"
        comment = "".join(f"// {line}".rstrip() + "\n"
                          for line in inspect.getdoc(self.define).splitlines())
        source = self.define.__module__.replace(".", "/")
        return (f"// Written by `./dev tables` from tools/{source}.py. Do not edit.\n"
                '#pragma once\n\n#include "numeric/lanes.h"\n\nnamespace zelvm {\n\n'
                f"{comment}alignas(64) inline constexpr {self.element.name} "
                f"{self.define.__name__}{shape} = {{\n{body}}};\n\n}}  // namespace zelvm\n")


def table(directory, element):
    """The function yields the rows of <directory>/tables/<its name>.h, as numbers or as tuples of
    numbers already rounded to `element`. Its docstring becomes the table's comment."""

    def register(define):
        path = f"{directory}/tables/{define.__name__}.h"
        assert path not in TABLES, f"{path} is defined twice"
        TABLES[path] = Table(element, define)
        return define

    return register
