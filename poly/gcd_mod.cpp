/*
 * Computes monic gcds modulo p. poly_gcd_mod orders the operands by degree and sends a sparse
 * larger operand to gcd_terms. gcd_terms takes Euclid's remainders on term lists until the larger
 * operand stops being sparse or no cheap remainder exists, then finishes with dense_gcd. The
 * releasing variant frees f's term list during the gcd and rebuilds f from the residues it keeps.
 */
#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

#include "dense/dense.h"
#include "poly/thresholds.h"
#include "sparse.h"
#include "to_dense.h"

namespace {

Poly gcd_dense(const Poly& big, const Poly& small, const Modulus& mod)
{
    return poly_from_dense(dense_gcd(dense_from_poly(big, mod), dense_from_poly(small, mod), mod));
}

// Euclid on term lists while the larger operand has few terms and wide gaps; dense once the
// remainders fill in.
Poly gcd_terms(Poly big, Poly small, const Modulus& mod)
{
    while (!poly_is_zero(small) && poly_is_sparse(big)) {
        Poly remainder;
        // When the sparse division gives up, a remainder is still taken against the dense divisor
        // if remainder_by_powers allows it; otherwise the pair goes dense.
        if (!sparse_divide_mod(big, small, mod, nullptr, remainder, sparse_term_limit(big, small))) {
            if (!remainder_by_powers(big, small))
                break;
            remainder = poly_from_dense(remainder_of_sparse(big, dense_from_poly(small, mod), mod));
        }
        big = std::move(small);
        small = std::move(remainder);
    }
    if (poly_is_zero(small)) {
        poly_make_monic(static_cast<std::int64_t>(mod.p), big);
        return big;
    }
    return gcd_dense(big, small, mod);
}

// f' by exponent: coefficient e + 1 of f times e + 1.
Dense dense_derivative(const Dense& f, const Modulus& mod)
{
    // f' has one slot fewer than f; a constant or zero f gives an empty result.
    Dense derivative(f.size() > 1 ? f.size() - 1 : 0);
    for (std::size_t e = 0; e < derivative.size(); ++e)
        derivative[e] = static_cast<Residue>(mod.mul(f[e + 1], mod.reduce(e + 1)));
    // The top slot can vanish when p divides its factor: with p = 3, x^3 gives 3x^2, which is
    // zero.
    dense_trim(derivative);
    return derivative;
}

}  // namespace

bool poly_derivative_is_zero(const Poly& f, std::int64_t p)
{
    // Because p is prime, a term's derivative e·c·x^(e-1) is zero exactly when p divides e or c.
    return std::all_of(f.terms.begin(), f.terms.end(),
                       [p](const Term& t) { return t.exponent % p == 0 || coef_reduce(t.coefficient, p) == 0; });
}

Poly poly_gcd_with_derivative(const Poly& f, std::int64_t p)
{
    if (poly_is_sparse(f))
        return poly_gcd_mod(poly_derivative(f, p), f, p);
    const Modulus mod(p);
    Dense dense = dense_from_poly(f, mod);
    Dense derivative = dense_derivative(dense, mod);  // before dense is moved from
    return poly_from_dense(dense_gcd(std::move(derivative), std::move(dense), mod));
}

Poly poly_gcd_with_derivative_releasing(Poly& f, std::int64_t p)
{
    if (poly_is_sparse(f))
        return poly_gcd_with_derivative(f, p);
    const Modulus mod(p);
    Dense kept = dense_from_poly(f, mod);
    assert(poly_equal(poly_from_dense(kept), f));  // reduced: the residues give f back
    // Assigning a new vector frees the storage, which clear() would keep.
    f.terms = std::vector<Term>();
    // kept is copied into the gcd so that f can be rebuilt from it afterwards.
    Poly g = poly_from_dense(dense_gcd(dense_derivative(kept, mod), Dense(kept), mod));
    f = poly_from_dense(kept);
    return g;
}

Poly poly_gcd_mod(const Poly& a, const Poly& b, std::int64_t p)
{
    const Modulus mod(p);
    const Poly& big = poly_degree(a) >= poly_degree(b) ? a : b;
    const Poly& small = poly_degree(a) >= poly_degree(b) ? b : a;
    if (poly_is_zero(small)) {  // gcd(f, 0) = f made monic, whatever f's degree
        Poly g = poly_reduce(big, p);
        poly_make_monic(p, g);
        return g;
    }
    if (poly_is_sparse(big))
        return gcd_terms(big, small, mod);
    return gcd_dense(big, small, mod);
}
