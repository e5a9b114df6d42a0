#pragma once
// Ranks without counting every score. Each level keeps, in rank_counts, how
// many users have a score in each bucket of seven tiers: tier t groups scores
// by score >> (10 * t), so every bucket holds 1024 buckets of the tier below.
// The users above a score are then the buckets above it inside its own
// parent, tier by tier: at most 1024 rows a tier, however many scores a level
// holds. Triggers keep the counts with every score change, in the same
// transaction.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace apiserver {

inline constexpr int kRankTiers = 7;
inline constexpr int kRankTierBits = 10;

struct BucketRange {
  std::int64_t above;   // buckets greater than this
  std::int64_t upTo;    // and at most this
};

// Per tier, the buckets holding exactly the scores greater than `score`.
std::array<BucketRange, kRankTiers> BucketsAbove(std::int64_t score);

// The statement summing users over those buckets; `placeholder(n)` spells
// parameter n (1: level, then above and upTo for each tier).
std::string RankSumSql(const std::function<std::string(int)>& placeholder);

}  // namespace apiserver
