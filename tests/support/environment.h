// The budgets and seeds that the campaigns read from the environment.
#pragma once

#include <cstdint>
#include <cstdlib>

// The number in the environment variable `name`, or `fallback` when it is not set.
inline double environment_seconds(const char* name, double fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::atof(value) : fallback;
}

// The seed in the environment variable `name`, or 1 when it is not set.
inline std::uint64_t environment_seed(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::strtoull(value, nullptr, 10) : 1;
}
