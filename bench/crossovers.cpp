// The measurements behind the crossovers of the modular arithmetic: each fast routine against its
// plain counterpart at sizes around its crossover, for a small, a medium and a large prime, and
// the size from which the fast one stays faster, printed beside the crossover the arithmetic uses
// (dense/thresholds.h, poly/thresholds.h). Times in microseconds, each the fastest of alternating
// slices of the two routines.
//
//   squarefree_crossovers
//
// The term-list crossovers are measured on the term-list layer's own routines (its private
// sparse.h and to_dense.h), as only a tuning program may.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dense/dense.h"
#include "dense/residue_division.h"
#include "dense/thresholds.h"
#include "fastest_slices.h"
#include "ntt/ntt.h"
#include "poly/thresholds.h"
#include "sparse.h"
#include "to_dense.h"

namespace {

// Microseconds per call of f and of g.
template <typename F, typename G>
std::pair<double, double> microseconds(F f, G g)
{
    return fastest_slices(f, g, std::chrono::milliseconds(10), 8);
}

// The fixed seed makes every run draw the same operands. Both random_dense and sparse_poly draw
// from this one generator, so each table's operands depend on how many draws the tables before it
// made.
std::mt19937_64 rng(1);

Dense random_dense(const Modulus& mod, std::size_t length)
{
    Dense a(length);
    for (Residue& c : a)
        c = static_cast<Residue>(rng() % mod.p);
    // Setting the top coefficient to 1 makes a vector of length n a monic polynomial of degree
    // exactly n - 1. Divisions and gcds on these operands therefore never meet a zero or non-unit
    // lead.
    a.back() = 1;
    return a;
}

const std::int64_t kPrimes[] = {3, 1000003, 2147483647};

// One table: a size, the plain routine's time, the fast one's.
struct Row {
    // The swept parameter, depending on the table: an operand length, a degree, k, m, the ratio r
    // or R, or a half-gcd base. Rows are pushed in ascending size, which crossing relies on.
    std::size_t size;
    double plain, fast;
};

// The first size from which the fast routine is faster at every size measured; 0 when it never is.
std::size_t crossing(const std::vector<Row>& rows)
{
    // The walk starts at the largest size and moves down while fast beats plain, so `from` ends at
    // the lowest size of the unbroken winning streak at the top. Example: sizes 32, 64, 128 with
    // fast winning at 64 and 128 only give 64. If the largest row loses, the loop stops at once
    // and 0 remains.
    std::size_t from = 0;
    for (auto row = rows.rbegin(); row != rows.rend() && row->fast < row->plain; ++row)
        from = row->size;
    return from;
}

void print_crossing(const char* what, const std::vector<Row>& rows, const std::string& used)
{
    const std::size_t from = crossing(rows);
    // 0 can stand for never because no table passed here has a size of 0.
    if (from == 0)
        std::printf("  %s: the fast routine is never faster here; used: %s\n", what, used.c_str());
    else
        std::printf("  %s: faster from %zu on; used: %s\n", what, from, used.c_str());
    // Flushing shows each table's verdict before the next, possibly long, series of measurements
    // starts.
    std::fflush(stdout);
}

template <typename Plain, typename Fast>
Row measure(std::size_t size, Plain plain, Fast fast, const char* label)
{
    // The pair comes back in argument order, so p is the plain routine's time and f the fast
    // one's.
    const auto [p, f] = microseconds(plain, fast);
    std::printf("    %-24s %-8zu %10.2f %10.2f\n", label, size, p, f);
    return Row{size, p, f};
}

std::string prime_label(std::int64_t p)
{
    return "p=" + std::to_string(p);
}

void products()
{
    std::printf("product of two operands of length n, and the square of one: plain / transforms\n");
    for (const std::int64_t p : kPrimes) {
        const Modulus mod(p);
        const std::size_t lengths[] = {32, 48, 64, 96, 128, 192, 256, 384, 512, 1024};
        // The length at which the cost model first declines the plain product for two operands of
        // that length. It stays 0 when plain_product_is_cheaper answers true at every listed
        // length.
        std::size_t model = 0;
        for (const std::size_t n : lengths)
            if (model == 0 && !plain_product_is_cheaper(n, n, transform_primes(n, mod), plain_product_share(n, mod)))
                model = n;
        for (const bool square : {false, true}) {
            std::vector<Row> rows;
            for (const std::size_t n : lengths) {
                // For the square rows, b equals a, so both routines multiply an operand by itself.
                const Dense a = random_dense(mod, n), b = square ? a : random_dense(mod, n);
                rows.push_back(measure(n, [&] { dense_multiply_plain(a, b, mod); }, [&] { dense_multiply_ntt(a, b, mod); },
                                       (prime_label(p) + (square ? " square" : "")).c_str()));
            }
            // The transform-prime count printed is the one for length 128, whichever length the
            // model switched at.
            print_crossing(square ? "squares" : "products", rows,
                           "the cost model switches at n = " + std::to_string(model) + " (" +
                               std::to_string(transform_primes(128, mod)) + " transform primes)");
        }
    }
}

void short_quotients()
{
    std::printf("product of a short operand of length k by one of length 3000: plain / transforms\n");
    for (const std::int64_t p : kPrimes) {
        const Modulus mod(p);
        // b is drawn once per prime and shared by every k, so the rows differ only in the short
        // operand.
        const Dense b = random_dense(mod, 3000);
        std::vector<Row> rows;
        for (const std::size_t k : {4u, 8u, 12u, 16u, 24u, 32u, 48u, 64u}) {
            const Dense q = random_dense(mod, k);
            rows.push_back(measure(k, [&] { dense_multiply_plain(q, b, mod); }, [&] { dense_multiply_ntt(q, b, mod); },
                                   prime_label(p).c_str()));
        }
        print_crossing("short quotients", rows,
                       "up to kShortQuotient = " + std::to_string(kShortQuotient) + " without weighing the transforms");
    }
}

void thirds()
{
    std::printf("transform of length 4m / 3m (one prime)\n");
    std::vector<Row> rows;
    // One spectrum serves every size and both routines; each spectrum_assign call fills it anew.
    Spectrum s;
    for (const std::size_t m : {32u, 64u, 128u, 256u, 512u, 1024u}) {
        const Dense a = random_dense(Modulus(3), 2 * m);
        // Both columns transform the same 2m coefficients; only the transform length differs, 4m
        // for the plain column and 3m for the fast one. The row size is m, so the crossing is
        // reported in m.
        rows.push_back(measure(m, [&] { spectrum_assign(s, a.data(), a.size(), 4 * m, 1); },
                               [&] { spectrum_assign(s, a.data(), a.size(), 3 * m, 1); }, "m"));
    }
    print_crossing("lengths 3m", rows, "kThirdsFrom = " + std::to_string(kThirdsFrom));
}

void division()
{
    std::printf("division of degree 2n by degree n: long division / Newton\n");
    for (const std::int64_t p : kPrimes) {
        const Modulus mod(p);
        std::vector<Row> rows;
        for (const std::size_t n : {500u, 1000u, 1500u, 2000u, 3000u, 4000u}) {
            // Lengths 2n and n give a dividend of degree 2n - 1 and a monic divisor of degree n -
            // 1, so the quotient has n + 1 coefficients.
            const Dense a = random_dense(mod, 2 * n), b = random_dense(mod, n);
            // q and r are shared by both routines and overwritten by every call.
            Dense q, r;
            rows.push_back(measure(n, [&] { dense_divide_plain(a, b, mod, &q, &r); },
                                   [&] { dense_divide_newton(a, b, mod, &q, &r); }, prime_label(p).c_str()));
        }
        print_crossing("Newton's division", rows, "kNewtonDivisionCrossover = " + std::to_string(kNewtonDivisionCrossover));
    }
}

void kept_remainders()
{
    std::printf("x^e mod g for g of degree n, e near 2^31: long division / the kept inverse\n");
    for (const std::int64_t p : kPrimes) {
        const Modulus mod(p);
        std::vector<Row> rows;
        for (const std::size_t n : {25u, 50u, 100u, 150u, 200u, 300u, 400u, 600u, 800u}) {
            const Dense g = random_dense(mod, n + 1);
            DenseModulus plain;
            plain.g = g;  // nothing kept: every remainder by long division
            const DenseModulus kept = dense_modulus(g, mod, 2);  // kept at every degree
            // The exponent 2147483647 is 2^31 - 1, the same for every n, so only the degree of g
            // changes from row to row.
            rows.push_back(measure(n, [&] { dense_power_of_x_mod(2147483647, plain, mod); },
                                   [&] { dense_power_of_x_mod(2147483647, kept, mod); }, prime_label(p).c_str()));
        }
        print_crossing("kept inverse", rows, "kKeptInverseCrossover = " + std::to_string(kKeptInverseCrossover));
    }
}

void gcds()
{
    std::printf("gcd of degrees n + 1 and n: Euclid / half-gcd\n");
    for (const std::int64_t p : kPrimes) {
        const Modulus mod(p);
        std::vector<Row> rows;
        for (const std::size_t n : {800u, 1200u, 1600u, 2000u, 2500u, 3000u, 4000u, 5000u, 6000u, 7000u}) {
            // Lengths n + 2 and n + 1 give degrees n + 1 and n, as the heading says.
            const Dense a = random_dense(mod, n + 2), b = random_dense(mod, n + 1);
            rows.push_back(measure(n, [&] { dense_gcd_plain(a, b, mod); }, [&] { dense_gcd_half(a, b, mod); },
                                   prime_label(p).c_str()));
        }
        // The prime count for length 8000 selects the kHalfGcdCrossover entry to print, at index
        // count - 1. For example, a count of 1 reads entry 0.
        const std::size_t primes = transform_primes(8000, mod);
        print_crossing("half-gcd", rows,
                       "kHalfGcdCrossover[" + std::to_string(primes - 1) + "] = " + std::to_string(kHalfGcdCrossover[primes - 1]));
    }
}

void half_gcd_bases()
{
    std::printf("half-gcd of degrees n + 1 and n with its recursion ending at base b / at base 2b\n");
    for (const std::int64_t p : kPrimes) {
        const Modulus mod(p);
        // Operands of degree 8001 and 8000 are drawn once per prime and shared by every base.
        const Dense a = random_dense(mod, 8002), b = random_dense(mod, 8001);
        std::vector<Row> rows;
        for (const std::int64_t base : {64, 128, 256, 512, 1024}) {
            // In row b, the plain column runs with base 2b and the fast column with base b, so
            // neighbouring rows overlap. Row 128's plain time and row 256's fast time both measure
            // base 256.
            rows.push_back(measure(static_cast<std::size_t>(base), [&] { dense_gcd_half(a, b, mod, 2 * base); },
                                   [&] { dense_gcd_half(a, b, mod, base); }, (prime_label(p) + " n=8000").c_str()));
        }
        // The fastest base measured: row b times base b (fast) and base 2b (plain).
        std::int64_t fastest = 0;
        // Each row gives two (base, time) pairs, and the smallest time over all of them wins.
        // fastest == 0 means nothing has been picked yet, since no base is 0. The two timings of
        // one base compete separately: if base 128 takes 900 in row 128 and 880 in row 64, 880 is
        // the one compared.
        double best = 0;
        for (const Row& row : rows)
            for (const auto& [base, time] : {std::pair{row.size, row.fast}, std::pair{2 * row.size, row.plain}})
                if (fastest == 0 || time < best) {
                    fastest = static_cast<std::int64_t>(base);
                    best = time;
                }
        // The count for length 1 picks the kHalfGcdBase entry, again at index count - 1.
        const std::size_t primes = transform_primes(1, mod);
        std::printf("  base: fastest at %lld; used: kHalfGcdBase[%zu] = %lld\n", static_cast<long long>(fastest), primes - 1,
                    static_cast<long long>(kHalfGcdBase[primes - 1]));
    }
}

void inverse_free_steps()
{
    std::printf("remainder of degree n + k by degree n (a quotient of k + 1 coefficients): dividing / "
                "cancelling without the inverse\n");
    // These primes differ from kPrimes. 65537 is 2^16 + 1, the smallest value above the 2^16 limit
    // printed for the inverse-free steps.
    for (const std::int64_t p : {std::int64_t{65537}, std::int64_t{1000003}, std::int64_t{2147483647}}) {
        const Modulus mod(p);
        for (const std::size_t k : {0u, 1u, 2u, 3u}) {
            std::vector<Row> rows;
            for (const std::size_t n : {25u, 50u, 100u, 150u, 200u, 300u, 400u}) {
                // The dividend has degree n + k and the monic divisor degree n, so the quotient
                // has k + 1 coefficients.
                const Residues a = random_dense(mod, n + k + 1), b = random_dense(mod, n + 1);
                Residues r;
                rows.push_back(measure(n,
                                       [&] {
                                           // r is reset to a before every call, so each call
                                           // starts from the full dividend rather than from
                                           // whatever the previous call left in r.
                                           r = a;
                                           residues_divide(r, static_cast<std::int64_t>(n + k), b, static_cast<std::int64_t>(n),
                                                           mod, nullptr);
                                       },
                                       [&] {
                                           r = a;
                                           residues_remainder_up_to_unit(r, static_cast<std::int64_t>(n + k), b,
                                                                         static_cast<std::int64_t>(n), mod, nullptr, nullptr);
                                       },
                                       (prime_label(p) + " k=" + std::to_string(k)).c_str()));
            }
            // Here the plain routine is the division; the inverse-free step should win below a degree.
            std::size_t last = 0;
            // Unlike crossing, this scan keeps the largest n at which the inverse-free step wins.
            // The step is meant to win below a degree, so the report is an upper end. Wins at 25,
            // 50 and 100 followed by losses print "faster up to degree 100"; an isolated win at a
            // larger n would be taken instead.
            for (const Row& row : rows)
                if (row.fast < row.plain)
                    last = row.size;
            std::printf("  k=%zu: without the inverse %s; used: quotients below %lld coefficients, degrees below "
                        "%lld, primes above 2^16\n",
                        k, last == 0 ? "never faster" : ("faster up to degree " + std::to_string(last)).c_str(),
                        static_cast<long long>(kInverseFreeQuotientBelow), static_cast<long long>(kInverseFreeDegreeBelow));
        }
    }
}

// A polynomial of degree `degree` with about degree / ratio random terms.
Poly sparse_poly(const Modulus& mod, std::int64_t degree, std::int64_t ratio)
{
    Poly f;
    // Each step is 1 + a draw in 0 .. 2r - 2, so between 1 and 2r - 1, about r on average. Ratio 1
    // always steps by 1 and fills every exponent. Since the loop stops below `degree`, the
    // exponents stay ascending and distinct before the lead term is appended.
    for (Exponent e = 0; e < degree; e += 1 + static_cast<Exponent>(rng() % static_cast<std::uint64_t>(2 * ratio - 1)))
        f.terms.push_back(Term{e, 1 + static_cast<Coef>(rng() % (mod.p - 1))});
    f.terms.push_back(Term{degree, 1});
    return f;
}

void sparse_ratios()
{
    std::printf("division of degree 4000 with one term in r exponents by x^1000 + x^7 + 1: dense / term lists\n");
    for (const std::int64_t p : {std::int64_t{3}, std::int64_t{2147483647}}) {
        const Modulus mod(p);
        const Poly b{{Term{0, 1}, Term{7, 1}, Term{1000, 1}}};
        std::vector<Row> rows;
        for (const std::int64_t ratio : {2, 4, 8, 16, 32, 64, 128}) {
            const Poly a = sparse_poly(mod, 4000, ratio);
            Poly q, r;
            // The dense forms are built outside the timed lambdas, so the dense column times only
            // the division and not the conversion.
            const Dense da = dense_from_poly(a, mod), db = dense_from_poly(b, mod);
            rows.push_back(measure(static_cast<std::size_t>(ratio),
                                   [&] {
                                       Dense dq, dr;
                                       dense_divide(da, db, mod, &dq, &dr);
                                   },
                                   [&] { sparse_divide_mod(a, b, mod, &q, r, 1 << 20); }, (prime_label(p) + " r").c_str()));
        }
        print_crossing("term lists", rows, "kSparseTermRatio = " + std::to_string(kSparseTermRatio));
    }
    std::printf("product of a dense operand of length 2000 by one of length 2000 with one term in r: dense rows / "
                "rows per term\n");
    for (const std::int64_t p : {std::int64_t{3}, std::int64_t{2147483647}}) {
        const Modulus mod(p);
        const Dense dense = random_dense(mod, 2000);
        std::vector<Row> rows;
        for (const std::int64_t ratio : {1, 2, 3, 4, 6, 8, 16}) {
            // Degree 1999 makes the sparse operand as long as the dense one, 2000 coefficients.
            const Poly sparse = sparse_poly(mod, 1999, ratio);
            const Dense as_dense = dense_from_poly(sparse, mod);
            rows.push_back(measure(static_cast<std::size_t>(ratio), [&] { dense_multiply_plain(as_dense, dense, mod); },
                                   [&] {
                                       // Each term adds c times the dense operand into the slice
                                       // starting at its exponent, so the work grows with the
                                       // number of terms. The highest exponent is at most 1999, so
                                       // the last slice ends at index 1999 + 1999 = 3998, inside
                                       // the product of length 3999 when as_dense has its 2000
                                       // coefficients.
                                       Residues product(as_dense.size() + dense.size() - 1, 0);
                                       for (const Term& t : sparse.terms) {
                                           const Residue c = static_cast<Residue>(t.coefficient);
                                           residues_add_multiple(product.data() + t.exponent, dense.data(), dense.size(), c,
                                                                 mod.shoup(c), static_cast<std::uint32_t>(p));
                                       }
                                   },
                                   (prime_label(p) + " r").c_str()));
        }
        print_crossing("rows per term", rows, "kDenseRowRatio = " + std::to_string(kDenseRowRatio));
    }
    std::printf("remainder of x^(R·n) + x^(R·n/2) + ... (eight terms) by a dense g of degree n = 500: dense division / "
                "powers of x\n");
    for (const std::int64_t p : {std::int64_t{3}, std::int64_t{2147483647}}) {
        const Modulus mod(p);
        const Dense g = random_dense(mod, 501);
        std::vector<Row> rows;
        for (const std::int64_t ratio : {1, 2, 4, 8, 16, 32}) {
            Poly a;
            for (std::int64_t i = 0; i < 8; ++i)
                a.terms.push_back(Term{ratio * 500 * (i + 1) / 8 + i, 1});
            const Dense da = dense_from_poly(a, mod);
            rows.push_back(measure(static_cast<std::size_t>(ratio),
                                   [&] {
                                       Dense r;
                                       // No quotient is passed, so the dense column asks only for
                                       // the remainder, as the powers-of-x route does.
                                       dense_divide(da, g, mod, nullptr, &r);
                                   },
                                   [&] { remainder_of_sparse(a, g, mod); }, (prime_label(p) + " R").c_str()));
        }
        print_crossing("powers of x", rows, "kPowerRemainderRatio = " + std::to_string(kPowerRemainderRatio));
    }
}

}  // namespace

int main()
{
    // Every table draws from the shared generator, so reordering or removing a call changes the
    // operands of the tables after it.
    products();
    short_quotients();
    thirds();
    division();
    kept_remainders();
    gcds();
    half_gcd_bases();
    inverse_free_steps();
    sparse_ratios();
    return 0;
}
