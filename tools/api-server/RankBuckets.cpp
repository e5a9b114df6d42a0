/*
 * Only builds SQL text: the caller places the sum in a statement of its own, and the database does
 * the counting.
 */
#include "tools/api-server/RankBuckets.h"

#include <limits>

namespace apiserver {

std::string TierBucketSql(const std::string& score, int tier) {
  return "(" + score + " >> " + std::to_string(kRankTierBits * tier) + ")";
}

// Score 100 reads buckets 101 to 127 of tier 0 (parent 1, last bucket 1 * 64 + 63), then 2 to 63
// of tier 1, and so on. The ranges never overlap, so no user counts twice; with nobody above,
// COALESCE turns the NULL sum into 0.
std::string RankSumSqlOverScore(const std::string& level, const std::string& score) {
  std::string sql = "SELECT COALESCE(SUM(users), 0) FROM (";
  for (int tier = 0; tier < kRankTiers; ++tier) {
    // The last bucket inside the parent; the top tier has no parent.
    const std::string last = tier + 1 == kRankTiers
                                 ? std::to_string(std::numeric_limits<std::int64_t>::max())
                                 : "(" + TierBucketSql(score, tier + 1) + " * " + std::to_string(1 << kRankTierBits) +
                                       " + " + std::to_string((1 << kRankTierBits) - 1) + ")";
    if (tier > 0) sql += " UNION ALL ";
    sql += "SELECT users FROM rank_counts WHERE levelid = " + level + " AND tier = " + std::to_string(tier) +
           " AND bucket > " + TierBucketSql(score, tier) + " AND bucket <= " + last;
  }
  return sql + ") AS higher";
}

}  // namespace apiserver
