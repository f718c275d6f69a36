/*
 * Builds test inputs modulo a prime p as a leading constant times powers of square-free, pairwise
 * coprime pieces, and records the factorization the program should report, keyed by multiplicity.
 * known_factorization picks one of three piece generators (sparse, binomial or dense). Each
 * generator draws the multiplicities first, then sizes its pieces so that the total degree fits
 * max_degree. The input is multiplied out with power, which uses the p-th power identity digit by
 * digit, and pieces that share a multiplicity are merged into one factor. A final evaluation at a
 * random point checks the product against the pieces. Every choice comes from the caller's rng, so
 * a seed reproduces an input.
 */
#include "support/known_factors.h"

#include <NTL/lzz_pX.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ntl_convert.h"

namespace {

// Residues below p < 2^31: their products fit 64 bits.
std::uint64_t mul_mod(std::uint64_t a, std::uint64_t b, std::uint64_t p)
{
    return a * b % p;
}

std::uint64_t pow_mod(std::uint64_t base, std::uint64_t e, std::uint64_t p)
{
    // 1 % p keeps the result reduced even when e is 0.
    std::uint64_t result = 1 % p;
    // Square-and-multiply over the bits of e: for e = 5 (binary 101) the result is base·base^4.
    for (base %= p; e > 0; e >>= 1) {
        if (e & 1)
            result = mul_mod(result, base, p);
        base = mul_mod(base, base, p);
    }
    return result;
}

// f(x^k).
Poly in_power_of_x(Poly f, std::int64_t k)
{
    // Multiplying every exponent by the same positive k keeps the terms in ascending order.
    for (Term& t : f.terms)
        t.exponent *= k;
    return f;
}

Poly scaled(Poly f, std::int64_t c, std::int64_t p)
{
    // The cast needs coefficients already in [0, p); with c a non-zero residue and p prime, no
    // non-zero term becomes zero.
    for (Term& t : f.terms)
        t.coefficient = static_cast<Coef>(mul_mod(static_cast<std::uint64_t>(t.coefficient), static_cast<std::uint64_t>(c),
                                                  static_cast<std::uint64_t>(p)));
    return f;
}

// f^m modulo p: for m = Σ d_k·p^k, the product of f(x^(p^k))^(d_k), each by repeated squaring.
Poly power(const Poly& f, std::int64_t m, std::int64_t p)
{
    Poly result = poly_one();
    // Trace for p = 3 and m = 5 = 2 + 1·3: with unit 1 the digit 2 gives f^2, then with unit 3 the
    // digit 1 gives f(x^3). That makes f^5 = f^2·f(x^3), because f^3 = f(x^3) modulo 3.
    for (std::int64_t unit = 1; m > 0; m /= p, unit *= p) {
        Poly base = in_power_of_x(f, unit);
        for (std::int64_t d = m % p; d > 0; d >>= 1) {
            if (d & 1)
                result = poly_multiply(result, p, base);
            // The last bit needs no further square, so one costly multiplication of a large base
            // is skipped.
            if (d > 1)
                base = poly_multiply(base, p, base);
        }
    }
    return result;
}

Poly monic_random(std::mt19937_64& rng, std::int64_t p, std::int64_t degree)
{
    Poly f;
    // Zero coefficients are skipped, so the terms stay non-zero and ascending, with the leading 1
    // last.
    for (std::int64_t e = 0; e < degree; ++e)
        if (const Coef c = static_cast<Coef>(rng() % static_cast<std::uint64_t>(p)); c != 0)
            f.terms.push_back(Term{e, c});
    f.terms.push_back(Term{degree, 1});
    return f;
}

// f + c.
Poly plus_constant(Poly f, std::int64_t c, std::int64_t p)
{
    // Terms are ascending, so a constant term can only be the first one.
    if (!f.terms.empty() && f.terms.front().exponent == 0) {
        // For p = 7, a constant 5 plus c = 2 gives 0, and the term is erased so no zero
        // coefficient is stored.
        f.terms.front().coefficient = (f.terms.front().coefficient + c) % p;
        if (f.terms.front().coefficient == 0)
            f.terms.erase(f.terms.begin());
    } else if (c % p != 0) {
        f.terms.insert(f.terms.begin(), Term{0, c % p});
    }
    return f;
}

std::int64_t constant_term(const Poly& f)
{
    return !f.terms.empty() && f.terms.front().exponent == 0 ? f.terms.front().coefficient : 0;
}

struct Piece {
    // The factor key under which this piece is merged and the power it carries in the input.
    Poly poly;  // monic, square-free, prime to every other piece
    std::int64_t multiplicity;
    // Used only in the failure description.
    std::string name;
};

// A multiplicity: mostly small, else around p or p^2, each below `cap`.
std::int64_t random_multiplicity(std::mt19937_64& rng, std::int64_t p, std::int64_t cap)
{
    // For p = 7 the list becomes 1 to 5, then 6, 7, 8, 15, then 48, 49, 50, before the cap filters
    // it.
    std::vector<std::int64_t> choices = {1, 2, 3, 4, 5};
    for (const std::int64_t m : {p - 1, p, p + 1, 2 * p + 1})
        if (m > 5)
            choices.push_back(m);
    if (p < 50000)
        for (const std::int64_t m : {p * p - 1, p * p, p * p + 1})
            if (m > 5)
                choices.push_back(m);
    choices.erase(std::remove_if(choices.begin(), choices.end(), [cap](std::int64_t m) { return m > cap; }),
                  choices.end());
    // A cap below 1 removes every choice.
    if (choices.empty())
        return 1;
    // A coin toss picks either 1 to 3 or one of the surviving choices.
    return rng() % 2 == 0 ? 1 + static_cast<std::int64_t>(rng() % 3) : choices[rng() % choices.size()];
}

// Short monic g with g(0) != 0, square-free and prime to every one already taken (NTL checks).
std::vector<NTL::zz_pX> short_pieces(std::mt19937_64& rng, std::int64_t p, std::size_t wanted)
{
    std::vector<NTL::zz_pX> taken;
    // After 200 attempts it returns what it has, which can be fewer than wanted.
    for (int attempt = 0; attempt < 200 && taken.size() < wanted; ++attempt) {
        // Degree 1 to 3.
        const std::int64_t degree = 1 + static_cast<std::int64_t>(rng() % 3);
        NTL::zz_pX g;
        NTL::SetCoeff(g, degree, 1);
        for (std::int64_t e = 0; e < degree; ++e)
            if (e == 0 || rng() % 2 == 0)  // binomials and trinomials mostly
                NTL::SetCoeff(g, e, static_cast<long>(rng() % static_cast<std::uint64_t>(p)));
        // A zero constant term would share the factor x; a non-trivial gcd with the derivative
        // means a repeated factor.
        if (NTL::IsZero(NTL::ConstTerm(g)) || !NTL::IsOne(NTL::GCD(g, NTL::diff(g))))
            continue;
        if (std::all_of(taken.begin(), taken.end(), [&g](const NTL::zz_pX& h) { return NTL::IsOne(NTL::GCD(g, h)); }))
            taken.push_back(g);
    }
    return taken;
}

std::string show_short(const Poly& g)
{
    std::string s;
    // Highest power first, written in y because these are the short g before x^a is substituted.
    for (auto t = g.terms.rbegin(); t != g.terms.rend(); ++t)
        s += (s.empty() ? "" : " + ") + std::to_string(t->coefficient) + "y^" + std::to_string(t->exponent);
    return s;
}

std::vector<Piece> sparse_pieces(std::mt19937_64& rng, std::int64_t p, std::int64_t max_degree)
{
    // Sets NTL's zz_p modulus to p for this scope, which short_pieces and poly_from_ntl need.
    NTL::zz_pPush push(p);
    const std::vector<NTL::zz_pX> shorts = short_pieces(rng, p, 2 + rng() % 3);
    std::vector<std::int64_t> multiplicities;
    std::int64_t weight = 0;  // Σ deg g_i·m_i: the input's degree over a
    for (const NTL::zz_pX& g : shorts) {
        // The cap shrinks with deg g so that the large exponent a still has room.
        multiplicities.push_back(random_multiplicity(rng, p, max_degree / (NTL::deg(g) * 8)));
        weight += NTL::deg(g) * multiplicities.back();
    }
    const bool with_x = rng() % 3 == 0;
    const std::int64_t x_multiplicity = with_x ? random_multiplicity(rng, p, max_degree / 4) : 0;
    // a from about half the room to all of it, and p ∤ a.
    const std::int64_t room = std::max<std::int64_t>((max_degree - x_multiplicity) / std::max<std::int64_t>(weight, 1), 1);
    std::int64_t a = std::max<std::int64_t>(room / 2 + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(room / 2 + 1)), 1);
    // With p dividing a, g(x^a) would have a zero derivative and could not be square-free.
    while (a > 1 && a % p == 0)
        --a;
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < shorts.size(); ++i) {
        const Poly g = poly_from_ntl(shorts[i]);
        pieces.push_back(Piece{in_power_of_x(g, a), multiplicities[i], "g(x^" + std::to_string(a) + "), g = " + show_short(g)});
    }
    if (with_x)
        pieces.push_back(Piece{Poly{{Term{1, 1}}}, x_multiplicity, "x"});
    return pieces;
}

// Whether x^a - α and x^b - β (α, β != 0) are coprime, by Euclid's steps, which keep binomials:
// x^a = x^(q·b + r) ≡ β^q·x^r modulo x^b - β, so the remainder is β^q·(x^r - α·β^-q).
bool binomials_coprime(std::uint64_t a, std::uint64_t alpha, std::uint64_t b, std::uint64_t beta, std::uint64_t p)
{
    for (;;) {
        // Keeps a ≥ b so that a / b is the Euclid step.
        if (a < b) {
            std::swap(a, b);
            std::swap(alpha, beta);
        }
        if (b == 0)
            return beta != 1;  // x^0 - β is a non-zero constant, or zero: then x^a - α divides both
        const std::uint64_t q = a / b, r = a % b;
        // β^(p-2) is β^-1 by Fermat, since p is prime and β is non-zero. For x^5 - α and x^3 - β,
        // q = 1 and r = 2, so the next pair is (x^3 - β, x^2 - α·β^-1).
        const std::uint64_t next = mul_mod(alpha, pow_mod(pow_mod(beta, p - 2, p), q, p), p);
        a = b;
        alpha = beta;
        b = r;
        beta = next;
    }
}

// Binomials x^(a_i) + c_i of distinct large exponents (p ∤ a_i, c_i != 0: square-free), pairwise
// coprime, and now and then x.
std::vector<Piece> binomial_pieces(std::mt19937_64& rng, std::int64_t p, std::int64_t max_degree)
{
    // Two to four binomials.
    const std::size_t count = 2 + rng() % 3;
    std::vector<std::int64_t> multiplicities;
    std::int64_t weight = 0;
    for (std::size_t i = 0; i < count; ++i) {
        multiplicities.push_back(random_multiplicity(rng, p, max_degree / 16));
        weight += multiplicities.back();
    }
    const std::uint64_t q = static_cast<std::uint64_t>(p);
    // The +1 in the divisor leaves room for an optional x piece, whose multiplicity is capped at
    // room.
    const std::int64_t room = std::max<std::int64_t>(max_degree / (weight + 1), 2);
    std::vector<Piece> pieces;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> taken;  // (a, α) of x^a - α
    // i moves only when a binomial is accepted, so multiplicities[i] stays aligned; after 100
    // attempts there may be fewer pieces.
    for (std::size_t i = 0, attempt = 0; i < count && attempt < 100; ++attempt) {
        const std::int64_t a = room / 2 + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(room / 2 + 1));
        // α lies in [1, p-1], and c = p - α below turns x^a - α into x^a + c.
        const std::uint64_t alpha = 1 + rng() % (q - 1);
        if (a < 1 || a % p == 0)
            continue;
        // Each new binomial is tested against every accepted one by the binomial Euclid steps.
        if (!std::all_of(taken.begin(), taken.end(), [&](const auto& other) {
                return binomials_coprime(static_cast<std::uint64_t>(a), alpha, other.first, other.second, q);
            }))
            continue;
        taken.emplace_back(static_cast<std::uint64_t>(a), alpha);
        const std::int64_t c = static_cast<std::int64_t>(q - alpha);
        pieces.push_back(Piece{Poly{{Term{0, c}, Term{a, 1}}}, multiplicities[i],
                               "x^" + std::to_string(a) + " + " + std::to_string(c)});
        ++i;
    }
    if (rng() % 3 == 0)
        pieces.push_back(Piece{Poly{{Term{1, 1}}}, random_multiplicity(rng, p, room), "x"});
    return pieces;
}

std::vector<Piece> dense_pieces(std::mt19937_64& rng, std::int64_t p, std::int64_t max_degree, bool& certain)
{
    // Distinct constants c with r(0) + c != 0 (x stays prime to every piece): p - 1 of them.
    const std::size_t count = p == 2 ? 1 : 2 + rng() % static_cast<std::size_t>(std::min<std::int64_t>(2, p - 2));
    std::vector<std::int64_t> multiplicities;
    std::int64_t weight = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A small cap keeps r's degree large.
        multiplicities.push_back(random_multiplicity(rng, p, max_degree / 1000));
        weight += multiplicities.back();
    }
    const std::int64_t room = std::max<std::int64_t>(max_degree / weight, 2);
    const std::int64_t degree = std::max<std::int64_t>(room / 2 + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(room / 2 + 1)), 2);
    // r = x + s(x^p) has derivative 1: every r + c is square-free. A random r + c is square-free
    // except with probability about 1/p.
    certain = p <= 101;
    Poly r;
    std::string name;
    if (certain) {
        // For p = 5 and degree 23, s has degree 4 and r has degree 20.
        const std::int64_t s_degree = std::max<std::int64_t>(degree / p, 1);
        r = in_power_of_x(monic_random(rng, p, s_degree), p);
        // The term x joins s(x^p), which has none.
        r.terms.insert(std::upper_bound(r.terms.begin(), r.terms.end(), Term{1, 1},
                                        [](const Term& a, const Term& b) { return a.exponent < b.exponent; }),
                       Term{1, 1});
        name = "x + s(x^" + std::to_string(p) + "), deg s = " + std::to_string(s_degree);
    } else {
        r = monic_random(rng, p, degree);
        name = "a random r of degree " + std::to_string(degree);
    }
    std::vector<std::int64_t> constants;
    while (constants.size() < count) {
        const std::int64_t c = static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(p));
        // Distinct constants keep the pieces coprime; the second test keeps x out of every piece.
        if (std::find(constants.begin(), constants.end(), c) == constants.end() && (constant_term(r) + c) % p != 0)
            constants.push_back(c);
    }
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < count; ++i)
        pieces.push_back(Piece{plus_constant(r, constants[i], p), multiplicities[i], name + " plus " + std::to_string(constants[i])});
    if (rng() % 3 == 0)  // every piece has a non-zero constant term: x is prime to them
        pieces.push_back(Piece{Poly{{Term{1, 1}}}, 1 + static_cast<std::int64_t>(rng() % 4), "x"});
    return pieces;
}

}  // namespace

// Needs ascending exponents: each step raises the running power only by the gap e - reached.
std::uint64_t poly_value_at(const Poly& f, std::uint64_t r, std::int64_t p)
{
    const std::uint64_t q = static_cast<std::uint64_t>(p);
    std::uint64_t value = 0, power = 1 % q, reached = 0;
    for (const Term& t : f.terms) {
        const std::uint64_t e = static_cast<std::uint64_t>(t.exponent);
        // With r = 0, pow_mod(0, 0) is 1, so only the constant term counts.
        power = mul_mod(power, pow_mod(r, e - reached, q), q);
        reached = e;
        value = (value + mul_mod(coef_reduce(t.coefficient, p), power, q)) % q;
    }
    return value;
}

KnownFactorization known_factorization(std::mt19937_64& rng, std::int64_t p, std::int64_t max_degree, KnownShape shape)
{
    KnownFactorization known;
    known.p = p;
    // Only dense sets certain; the other shapes leave it true.
    const std::vector<Piece> pieces = shape == KnownShape::dense    ? dense_pieces(rng, p, max_degree, known.certain)
                                      : shape == KnownShape::binomials ? binomial_pieces(rng, p, max_degree)
                                                                       : sparse_pieces(rng, p, max_degree);
    // Half the time lead is 1; otherwise it is uniform over [1, p-1].
    const std::int64_t lead = rng() % 2 == 0 ? 1 : 1 + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(p - 1));

    known.description = "modulo " + std::to_string(p) + ", " + std::to_string(lead) + " times";
    known.input = Poly{{Term{0, lead}}};
    for (const Piece& piece : pieces) {
        known.input = poly_multiply(known.input, p, power(piece.poly, piece.multiplicity, p));
        // Pieces with equal multiplicity are multiplied into one factor; they are coprime, so the
        // product stays square-free.
        auto [at, fresh] = known.factors.try_emplace(piece.multiplicity, piece.poly);
        if (!fresh)
            at->second = poly_multiply(at->second, p, piece.poly);
        known.description += " (" + piece.name + ")^" + std::to_string(piece.multiplicity);
    }
    // The leading constant joins the multiplicity-1 factor, scaling it if one exists, or else
    // standing alone.
    if (lead != 1) {
        auto [at, fresh] = known.factors.try_emplace(1, Poly{{Term{0, lead}}});
        if (!fresh)
            at->second = scaled(at->second, lead, p);
    }
    known.description += ", degree " + std::to_string(poly_degree(known.input));

    // The input is what it was built from: its value at a random point is the product's.
    const std::uint64_t r = rng() % static_cast<std::uint64_t>(p);
    std::uint64_t expected = static_cast<std::uint64_t>(lead);
    for (const Piece& piece : pieces)
        expected = mul_mod(expected,
                           pow_mod(poly_value_at(piece.poly, r, p), static_cast<std::uint64_t>(piece.multiplicity),
                                   static_cast<std::uint64_t>(p)),
                           static_cast<std::uint64_t>(p));
    if (poly_value_at(known.input, r, p) != expected)
        throw std::logic_error("the known factors multiplied out differ from the input: " + known.description);
    return known;
}
