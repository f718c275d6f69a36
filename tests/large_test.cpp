// The arithmetic and the factorization modulo p at the largest sizes: products up to 2^26
// coefficients on every route, gcds of operands past the longest power-of-two transform and past
// the longest transform, inputs of known factorization from degree 10^6 to 4·10^7, and the real
// program on inputs of degree near 3·10^7. Every result is checked by values at random points or
// against what the input was built from, never by a second computation of the same size.
//
// SQUAREFREE_LARGE_SECONDS sets how long the campaign of random known factorizations runs after
// its chosen cases (none by default), SQUAREFREE_LARGE_SEED its seed; tools/large-campaign runs it.
// Seconds to minutes of work each: the plain suite runs them, the sanitizer build not.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "dense/dense.h"
#include "dense/thresholds.h"
#include "squarefree/squarefree.h"
#include "support/environment.h"
#include "support/known_factors.h"
#include "support/process.h"
#include "support/vector_units.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define SKIP_WHEN_SANITIZED() GTEST_SKIP() << "minutes of work: run in the plain build"
#else
#define SKIP_WHEN_SANITIZED() (void)0
#endif

Dense random_dense(std::mt19937_64& rng, const Modulus& mod, std::size_t length)
{
    Dense a(length);
    for (Residue& c : a)
        c = static_cast<Residue>(rng() % mod.p);
    a.back() = static_cast<Residue>(1 + rng() % (mod.p - 1));
    return a;
}

std::uint64_t value_at(const Dense& a, std::uint64_t r, const Modulus& mod)
{
    std::uint64_t value = 0;
    for (std::size_t i = a.size(); i-- > 0;)
        value = mod.reduce(mod.mul(value, r) + a[i]);
    return value;
}

// c = a·b, judged by the values at two random points (a wrong product agrees at a random point
// with probability at most deg/p per point, and the points differ from run to run of the seed).
void expect_product(std::mt19937_64& rng, const Dense& a, const Dense& b, const Dense& c, const Modulus& mod,
                    const std::string& what)
{
    ASSERT_EQ(c.size(), a.size() + b.size() - 1) << what;
    for (int point = 0; point < 2; ++point) {
        const std::uint64_t r = rng() % mod.p;
        EXPECT_EQ(value_at(c, r, mod), mod.mul(value_at(a, r, mod), value_at(b, r, mod))) << what << ", point " << r;
    }
}

// The product's length is `length` (a square's, of odd length, is one less for an even one): the
// longer operand takes the larger half.
void check_product_of_length(std::mt19937_64& rng, std::int64_t p, std::size_t length, bool square)
{
    const Modulus mod(p);
    const std::string what = std::string(square ? "square" : "product") + " of length " + std::to_string(length) +
                             " modulo " + std::to_string(p) + " by " +
                             (transform_length(length) <= kMaxTransformLength
                                  ? "transforms of length " + std::to_string(transform_length(length))
                                  : std::string("Kronecker's product"));
    SCOPED_TRACE(what);
    const Dense a = random_dense(rng, mod, square ? (length + 1) / 2 : length / 2 + 1);
    const Dense b = square ? a : random_dense(rng, mod, length - a.size() + 1);
    ASSERT_EQ(transform_length(a.size() + b.size() - 1), transform_length(length));
    expect_product(rng, a, b, dense_multiply(a, b, mod), mod, what);
}

// The two largest transform lengths of each kind (2^22 and 2^23, 3·2^22 and 3·2^23, the largest
// there is), for one, two and three transform primes, on every vector unit, through the dispatcher.
TEST(LargeProducts, TheLongestTransformsOnEveryUnit)
{
    SKIP_WHEN_SANITIZED();
    std::mt19937_64 rng(28);
    on_every_vector_unit([&] {
        for (const std::int64_t p : {std::int64_t{3}, std::int64_t{65537}, std::int64_t{2147483647}})
            for (const std::size_t length : {kMaxPowerOfTwoTransform / 2, kMaxPowerOfTwoTransform,
                                             kMaxTransformLength / 2, kMaxTransformLength}) {
                ASSERT_EQ(transform_length(length), length);
                check_product_of_length(rng, p, length, false);
            }
        check_product_of_length(rng, 1000003, kMaxTransformLength, true);
    });
}

// Past the longest transform the dispatcher takes Kronecker's product: just past it, and up to 2^26
// coefficients, for slots of one, two and three words.
TEST(LargeProducts, PastTheLongestTransformUpTo2To26)
{
    SKIP_WHEN_SANITIZED();
    std::mt19937_64 rng(29);
    for (const std::int64_t p : {std::int64_t{3}, std::int64_t{65537}, std::int64_t{2147483647}})
        check_product_of_length(rng, p, kMaxTransformLength + 1, false);
    check_product_of_length(rng, 1000003, kMaxTransformLength + 1, true);
    check_product_of_length(rng, 3, std::size_t{1} << 26, false);
    check_product_of_length(rng, 65537, std::size_t{1} << 26, true);
}

// gcd(g·u, g·v) for random u and v (coprime for these seeds: were they not, the gcd would be a
// multiple of g and the test would fail, never pass wrongly), made monic, is g made monic.
void check_gcd(std::int64_t p, std::size_t degree, std::size_t g_degree, std::uint64_t seed)
{
    const Modulus mod(p);
    std::mt19937_64 rng(seed);
    SCOPED_TRACE("gcd of degree " + std::to_string(g_degree) + " of operands of degree " + std::to_string(degree) +
                 " modulo " + std::to_string(p));
    Dense g = random_dense(rng, mod, g_degree + 1);
    const Dense a = dense_multiply(random_dense(rng, mod, degree - g_degree + 1), g, mod);
    const Dense b = dense_multiply(random_dense(rng, mod, degree - g_degree - 12345), g, mod);
    const Dense gcd = dense_gcd(a, b, mod);
    const std::uint64_t inverse = mod.inverse(g.back());
    for (Residue& c : g)
        c = static_cast<Residue>(mod.mul(c, inverse));
    EXPECT_EQ(gcd.size(), g.size());
    EXPECT_TRUE(gcd == g) << "the gcd is not the common factor";
}

// Operands past 2^24: the half-gcd's top levels apply matrices whose results are longer than the
// longest power-of-two transform (a wrap modulo x^(2^24) - 1 has no roots there).
TEST(LargeGcd, OperandsPastTheLongestPowerOfTwoTransform)
{
    SKIP_WHEN_SANITIZED();
    check_gcd(1000003, 19000000, 1000, 31);
}

// Operands past the longest transform: the top products go to Kronecker's product.
TEST(LargeGcd, OperandsPastTheLongestTransform)
{
    SKIP_WHEN_SANITIZED();
    check_gcd(3, 30000000, 100000, 32);
}

// The program's list against the factors the input was built from.
void check_known(const KnownFactorization& known)
{
    SCOPED_TRACE(known.description + (known.certain ? "" : " (dense pieces square-free with probability 1 - 1/p)"));
    Poly input = known.input;
    const FactorList list = squarefree_mod_releasing(known.p, input);
    EXPECT_TRUE(poly_equal(input, known.input)) << "the input was not given back unchanged";
    std::map<std::int64_t, const Poly*> found;
    for (const Factor& factor : list.factors)
        found[factor.multiplicity] = &factor.poly;
    EXPECT_GE(list.length, known.factors.rbegin()->first);
    for (const auto& [multiplicity, poly] : found)
        EXPECT_TRUE(known.factors.count(multiplicity) != 0)
            << "an unexpected factor of degree " << poly_degree(*poly) << " at multiplicity " << multiplicity;
    for (const auto& [multiplicity, poly] : known.factors) {
        const auto at = found.find(multiplicity);
        if (at == found.end()) {
            ADD_FAILURE() << "no factor at multiplicity " << multiplicity << " (expected degree " << poly_degree(poly) << ")";
            continue;
        }
        EXPECT_TRUE(poly_equal(*at->second, poly))
            << "multiplicity " << multiplicity << ": degree " << poly_degree(*at->second) << " with "
            << at->second->terms.size() << " terms, expected degree " << poly_degree(poly) << " with " << poly.terms.size();
    }
}

// Chosen cases, each shape near the sizes where the half-gcd's longest transforms and Kronecker's
// product take over.
TEST(KnownFactorizations, ChosenShapesAndSizes)
{
    SKIP_WHEN_SANITIZED();
    struct Case {
        std::int64_t p, max_degree;
        KnownShape shape;
        std::uint64_t seed;
    };
    for (const Case& c : {Case{1000003, 30000000, KnownShape::binomials, 1}, Case{3, 30000000, KnownShape::binomials, 2},
                          Case{65537, 40000000, KnownShape::binomials, 7}, Case{1000003, 30000000, KnownShape::sparse, 1},
                          Case{3, 28000000, KnownShape::dense, 3}, Case{2147483647, 10000000, KnownShape::dense, 4},
                          Case{65537, 3000000, KnownShape::dense, 5}, Case{7, 2000000, KnownShape::sparse, 6}}) {
        std::mt19937_64 rng(c.seed);
        const auto start = std::chrono::steady_clock::now();
        const KnownFactorization known = known_factorization(rng, c.p, c.max_degree, c.shape);
        std::printf("%s: ", known.description.c_str());
        std::fflush(stdout);
        check_known(known);
        std::printf("%.1f s\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// Random known factorizations, degree log-uniform from 10^6 to 4·10^7, dense and sparse, for as
// long as SQUAREFREE_LARGE_SECONDS asks.
TEST(KnownFactorizations, Campaign)
{
    SKIP_WHEN_SANITIZED();
    const double seconds = environment_seconds("SQUAREFREE_LARGE_SECONDS", 0.0);
    if (seconds <= 0)
        GTEST_SKIP() << "SQUAREFREE_LARGE_SECONDS is not set";
    const std::uint64_t seed = environment_seed("SQUAREFREE_LARGE_SEED");
    std::mt19937_64 rng(seed);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const std::int64_t primes[] = {2, 3, 5, 7, 101, 65537, 1000003, 2147483647};
    long rounds = 0;
    for (; !HasFailure() && std::chrono::steady_clock::now() < deadline; ++rounds) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(rounds));
        const std::int64_t p = primes[rng() % 8];
        const double exponent = 6.0 + std::log10(40.0) * static_cast<double>(rng() % 1001) / 1000.0;
        const std::int64_t max_degree = static_cast<std::int64_t>(std::pow(10.0, exponent));
        const KnownShape shapes[] = {KnownShape::binomials, KnownShape::sparse, KnownShape::dense};
        const KnownShape shape = shapes[rng() % 3];
        const auto start = std::chrono::steady_clock::now();
        const KnownFactorization known = known_factorization(rng, p, max_degree, shape);
        std::printf("round %ld: %s: ", rounds, known.description.c_str());
        std::fflush(stdout);
        check_known(known);
        std::printf("%.1f s\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::fflush(stdout);
    }
    std::printf("large campaign: seed %llu, %ld factorizations checked\n", static_cast<unsigned long long>(seed), rounds);
}

const std::string kHeader = "\nBezstvorcova faktorizacia zadaneho polynomu: \n";

RunResult run_long(const std::string& input)
{
    RunOptions options;
    options.timeout_ms = 600000;
    return run_program(input, options);
}

bool ends_with(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// (x^9705586 + 519897)·(x^10147207 + 54770)^2 modulo 1000003, written out: once declared
// square-free.
TEST(LargeDialogue, ASparseProductOfDegree3To10To7)
{
    SKIP_WHEN_SANITIZED();
    const RunResult run = run_long(
        "1000003\nx^30000000 + 519897x^20294414 + 109540x^19852793 + 346533x^10147207 + 743903x^9705586 + 777738\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(ends_with(run.out, kHeader +
                                       "777738 x^0 + 743903 x^9705586 + 346533 x^10147207 + 109540 x^19852793 + 519897 "
                                       "x^20294414 + 1 x^30000000 = (519897 x^0 + 1 x^9705586 )^1 * (54770 x^0 + 1 "
                                       "x^10147207 )^2 "))
        << run.out.substr(0, 2000);
}

// (x - 1)·(x^n - 1)^2 = (x - 1)^3·(1 + x + ... + x^(n-1))^2 modulo 1000003 (p does not divide n,
// so the second factor is square-free and prime to x - 1), n = 14000001: six terms of degree
// 2.8·10^7 in, a dense factor of 1.4·10^7 terms out.
TEST(LargeDialogue, ASparseInputWithADenseFactorOfDegree14To10To6)
{
    SKIP_WHEN_SANITIZED();
    const RunResult run = run_long("1000003\nx^28000003 - x^28000002 - 2x^14000002 + 2x^14000001 + x - 1\n");
    EXPECT_EQ(run.exit_code, 0);
    std::string expected = kHeader +
                           "1000002 x^0 + 1 x^1 + 2 x^14000001 + 1000001 x^14000002 + 1000002 x^28000002 + 1 x^28000003 = (";
    for (long e = 0; e < 14000001; ++e)
        expected += "1 x^" + std::to_string(e) + " + ";
    expected.resize(expected.size() - 2);  // the last " + " becomes " )"
    expected += ")^2 * (1000002 x^0 + 1 x^1 )^3 ";
    EXPECT_TRUE(ends_with(run.out, expected)) << run.out.substr(0, 1000);
}

}  // namespace
