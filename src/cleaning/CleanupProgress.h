#pragma once

#include <algorithm>

// The junk clean-up's progress as its batches finish: after batch `k`
// (counting from 0) of `n`, (k + 1) / n; a plan without batches counts as one.
namespace CleanupProgress {

constexpr double afterBatch(int k, int n)
{
    return double(k + 1) / double(std::max(n, 1));
}

} // namespace CleanupProgress
