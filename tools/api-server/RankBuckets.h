#pragma once
// Ranks without counting every score. Each level keeps, in rank_counts, how
// many users have a score in each bucket of eleven tiers: tier t groups scores
// by score >> (6 * t), so every bucket holds 64 buckets of the tier below.
// The users above a score are then the buckets above it inside its own
// parent, tier by tier: at most 63 rows a tier, however many scores a level
// holds. Triggers keep the counts with every score change, in the same
// transaction.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace apiserver {

inline constexpr int kRankTierBits = 6;
inline constexpr int kRankTiers = 11;  // the top tier (shift 60) splits all 64 bits into 16 buckets

struct BucketRange {
  std::int64_t above;   // buckets greater than this
  std::int64_t upTo;    // and at most this
};

// Per tier, the buckets holding exactly the scores greater than `score`.
std::array<BucketRange, kRankTiers> BucketsAbove(std::int64_t score);

// The statement summing users over those buckets; `placeholder(n)` spells
// parameter n (1: level, then above and upTo for each tier).
std::string RankSumSql(const std::function<std::string(int)>& placeholder);

// "score >> (6 * tier)" in SQL, for fixed `tier`.
std::string TierBucketSql(const std::string& score, int tier);

}  // namespace apiserver
