#pragma once
// Ranks without counting every score. Each level keeps, in rank_counts, how
// many users have a score in each bucket of eleven tiers: tier t groups scores
// by score >> (6 * t), so every bucket holds 64 buckets of the tier below.
// The users above a score are then the buckets above it inside its own
// parent, tier by tier: at most 63 rows a tier, however many scores a level
// holds. Triggers keep the counts with every score change, in the same
// transaction.

#include <cstdint>
#include <string>

namespace apiserver {

inline constexpr int kRankTierBits = 6;
inline constexpr int kRankTiers = 11;  // the top tier (shift 60) splits all 64 bits into 16 buckets

// The statement summing the users above the SQL expression `score` on level `level` (a
// parameter's spelling): per tier, the buckets above the score's own inside its parent.
std::string RankSumSqlOverScore(const std::string& level, const std::string& score);

// "score >> (6 * tier)" in SQL, for fixed `tier`.
std::string TierBucketSql(const std::string& score, int tier);

}  // namespace apiserver
