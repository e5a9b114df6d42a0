#include "tools/api-server/RankBuckets.h"

#include <limits>

namespace apiserver {

std::array<BucketRange, kRankTiers> BucketsAbove(std::int64_t score) {
  std::array<BucketRange, kRankTiers> ranges{};
  for (int tier = 0; tier < kRankTiers; ++tier) {
    const std::int64_t mine = score >> (kRankTierBits * tier);
    if (tier + 1 == kRankTiers) {
      ranges[tier] = {mine, std::numeric_limits<std::int64_t>::max()};
    } else {
      const std::int64_t parent = score >> (kRankTierBits * (tier + 1));
      ranges[tier] = {mine, parent * (std::int64_t{1} << kRankTierBits) + ((std::int64_t{1} << kRankTierBits) - 1)};
    }
  }
  return ranges;
}

std::string TierBucketSql(const std::string& score, int tier) {
  return "(" + score + " >> " + std::to_string(kRankTierBits * tier) + ")";
}

std::string RankSumSql(const std::function<std::string(int)>& placeholder) {
  std::string sql = "SELECT COALESCE(SUM(users), 0) FROM (";
  for (int tier = 0; tier < kRankTiers; ++tier) {
    if (tier > 0) sql += " UNION ALL ";
    sql += "SELECT users FROM rank_counts WHERE levelid = " + placeholder(1) + " AND tier = " + std::to_string(tier) +
           " AND bucket > " + placeholder(2 + 2 * tier) + " AND bucket <= " + placeholder(3 + 2 * tier);
  }
  return sql + ") AS higher";
}

}  // namespace apiserver
