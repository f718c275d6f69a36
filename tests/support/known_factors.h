// Inputs modulo p built by multiplying factors whose square-free factorization is known from the
// way they are made, so that the program's answer is checked against it directly, at degrees
// (10^6 to 4·10^7) that no second implementation reaches in time.
//
// Every input is c·∏ piece_i^(m_i) for pieces that are square-free and pairwise coprime:
// - binomials: x^(a_i) + c_i of distinct large exponents (p ∤ a_i, c_i != 0), pairwise coprime by
//   Euclid's steps on binomials (which stay binomials); now and then x as a piece too;
// - sparse: pieces g_i(x^a) for one large exponent a (p ∤ a) and short monic g_i (binomials
//   y - c, trinomials y^2 + u·y + v, and the like), square-free, pairwise coprime and g_i(0) != 0,
//   which NTL checks on the short g_i: then so are the g_i(x^a); now and then x as a piece too;
// - dense: pieces r + c_i for one random monic r and distinct constants c_i (any two differ by a
//   non-zero constant: coprime). For p up to 101 r = x + s(x^p), whose derivative is 1, so each
//   piece is square-free for certain; for larger p r is a random dense polynomial, square-free
//   except with probability about 1/p per piece (`certain` says which).
// Multiplicities: small ones, and ones around p and p^2 where the degree allows (a piece to the
// power p is the piece in x^p: the p-th power map fixes every residue).
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "poly/poly.h"

struct KnownFactorization {
    std::int64_t p = 0;
    Poly input;
    // The program's list: multiplicity k -> the product of the pieces of multiplicity k, monic,
    // with the input's leading coefficient at multiplicity 1 (alone there when no piece has it).
    std::map<std::int64_t, Poly> factors;
    std::string description;  // the pieces and multiplicities, for a failure message
    bool certain = true;      // false: each dense piece is square-free only with probability 1 - 1/p
};

enum class KnownShape { binomials, sparse, dense };

// An input of the given shape modulo the prime p, of degree at most max_degree (at least half of it
// where the multiplicities allow).
KnownFactorization known_factorization(std::mt19937_64& rng, std::int64_t p, std::int64_t max_degree, KnownShape shape);

// The value of f at r modulo p.
std::uint64_t poly_value_at(const Poly& f, std::uint64_t r, std::int64_t p);
