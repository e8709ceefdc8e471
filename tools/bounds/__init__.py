"""Proofs of the error bounds that the exceptions publish, one module a kernel."""
