/*
 * Builds and caches, per transform prime, the roots of unity the transforms multiply by. roots
 * keeps one power-of-two table per prime: short levels as tables with Shoup's constants, lane
 * copies for the last four levels, and only seeds (LevelRoots) for levels from kTabledRootsLength
 * up. thirds caches, per prime and per m, the roots of the 3-point pass and takes its scale from
 * roots' table. All tables live in function-local statics for the rest of the run.
 */
#include "roots.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "lane_layouts.h"
#include "primes.h"
#include "residue/modulus.h"

namespace {

// Lane `lane` of layout l gets a root of level len = 8 >> l (8, 4, 2, 1): the one at entry len +
// j, where j is the lane's element in row 0 of that layout, taken modulo len.
LaneRoots lane_roots(const std::vector<std::uint32_t>& w, const std::vector<std::uint32_t>& w_shoup)
{
    LaneRoots lanes{};
    for (std::size_t l = 0; l < 4; ++l) {
        const std::size_t len = std::size_t{8} >> l;
        for (std::size_t lane = 0; lane < 16; ++lane) {
            const std::size_t j = kLaneLayouts.element[l][0][lane] % len;
            lanes.w[l][lane] = w[len + j];
            lanes.w_shoup[l][lane] = w_shoup[len + j];
        }
    }
    return lanes;
}

// The powers of a root ψ in Montgomery's form that make a level's twiddles ψ^j as it goes.
template <typename Roots>
void fill_powers(Roots& r, std::uint32_t psi, std::uint32_t q)
{
    const Modulus mod(q);
    const std::uint64_t montgomery = (std::uint64_t{1} << 32) % q;  // 2^32 mod q
    std::uint64_t w = 1;
    for (std::uint32_t& first : r.first) {
        first = static_cast<std::uint32_t>(mod.mul(w, montgomery));
        w = mod.mul(w, psi);
    }
    for (std::size_t k = 0; k < 5; ++k)
        r.step[k] = static_cast<std::uint32_t>(mod.mul(power_mod(psi, std::uint64_t{1} << k, q), montgomery));
}

ThirdsRoots thirds_roots(std::uint32_t psi, std::size_t m, std::uint32_t q)
{
    const Modulus mod(q);
    ThirdsRoots r;
    // ψ has order 3m, so ψ^m has order 3 and is the cube root of the 3-point butterfly.
    r.cube_root = power_mod(psi, m, q);
    r.cube_root_shoup = mod.shoup(r.cube_root);
    if (m <= kTabledThirdsLength) {
        r.w.resize(m);
        r.w_shoup.resize(m);
        std::uint64_t w = 1;
        for (std::size_t j = 0; j < m; ++j) {
            r.w[j] = static_cast<std::uint32_t>(w);
            r.w_shoup[j] = mod.shoup(r.w[j]);
            w = mod.mul(w, psi);
        }
    }
    // The seeds are filled whether or not the table is kept.
    fill_powers(r, psi, q);
    r.minus_q_inverse = minus_inverse_mod_2_32(q);
    return r;
}

LevelRoots level_roots(std::uint32_t omega, std::size_t len, std::uint32_t q)
{
    LevelRoots r;
    fill_powers(r, omega, q);
    // ω has order 2·len, so ω^(len/2) has order 4.
    r.fourth = static_cast<std::uint32_t>(Modulus(q).mul(power_mod(omega, len / 2, q), (std::uint64_t{1} << 32) % q));
    return r;
}

}  // namespace

const RootTable& roots(std::size_t prime, std::size_t length)
{
    // A longer request rebuilds the prime's table from the start rather than extending it.
    static RootTable tables[3];
    RootTable& table = tables[prime];
    if (table.length >= length)
        return table;
    const std::uint32_t q = kNttPrimes[prime].q;
    const Modulus mod(q);
    table.length = length;
    const std::size_t tabled = std::min(length, kTabledRootsLength);
    table.w.assign(tabled, 0);
    table.w_shoup.assign(tabled, 0);
    table.inverse.assign(tabled, 0);
    table.inverse_shoup.assign(tabled, 0);
    table.minus_q_inverse = minus_inverse_mod_2_32(q);
    // (q + 1) / 2 is 2^-1 mod q for odd q, so entry k is 2^32·2^-k mod q; for example, entry 1 is
    // 2^31 mod q.
    const std::uint64_t half = (q + 1) / 2;
    std::uint64_t factor = (std::uint64_t{1} << 32) % q;
    for (std::uint32_t& entry : table.scale) {
        entry = static_cast<std::uint32_t>(factor);
        factor = mod.mul(factor, half);
    }
    for (std::size_t len = 1; len < length; len *= 2) {
        // g is a primitive root, so this power has order exactly 2·len; raising it to q - 2
        // inverts it by Fermat's theorem.
        const std::uint32_t root = power_mod(kNttPrimes[prime].generator, (q - 1) / (2 * len), q);
        const std::uint32_t inverse_root = power_mod(root, q - 2, q);
        if (len >= kTabledRootsLength) {
            table.forward_levels[std::countr_zero(len)] = level_roots(root, len, q);
            table.inverse_levels[std::countr_zero(len)] = level_roots(inverse_root, len, q);
            continue;
        }
        std::uint64_t w = 1, v = 1;
        for (std::size_t j = 0; j < len; ++j) {
            table.w[len + j] = static_cast<std::uint32_t>(w);
            table.w_shoup[len + j] = mod.shoup(static_cast<std::uint32_t>(w));
            table.inverse[len + j] = static_cast<std::uint32_t>(v);
            table.inverse_shoup[len + j] = mod.shoup(static_cast<std::uint32_t>(v));
            w = mod.mul(w, root);
            v = mod.mul(v, inverse_root);
        }
    }
    // lane_roots reads entries 8 to 15, which exist only once length >= 16.
    if (length >= 16) {
        table.forward_lanes = lane_roots(table.w, table.w_shoup);
        table.inverse_lanes = lane_roots(table.inverse, table.inverse_shoup);
    }
    return table;
}

const ThirdsTable& thirds(std::size_t prime, std::size_t m)
{
    // Indexed by log2(m). Each table is built once and never rebuilt, since m alone fixes its
    // contents.
    static std::unique_ptr<ThirdsTable> tables[3][32];
    std::unique_ptr<ThirdsTable>& table = tables[prime][std::countr_zero(m)];
    if (!table) {
        const std::uint32_t q = kNttPrimes[prime].q;
        const std::uint32_t psi = power_mod(kNttPrimes[prime].generator, (q - 1) / (3 * m), q);
        table = std::make_unique<ThirdsTable>();
        table->forward = thirds_roots(psi, m, q);
        table->inverse = thirds_roots(power_mod(psi, q - 2, q), m, q);
        const std::uint64_t third = power_mod(3, q - 2, q);
        // roots' scale entry for m = 2^k is 2^-k·2^32; times 3^-1 it gives (3m)^-1·2^32. The call
        // also builds that table if it is missing.
        table->scale = static_cast<std::uint32_t>(Modulus(q).mul(roots(prime, m).scale[std::countr_zero(m)], third));
    }
    return *table;
}
