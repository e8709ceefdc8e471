"""The definitions of the library's constant tables: a module for each family of functions."""

import gmpy2

gmpy2.get_context().precision = 192
