/*
 * Checks how ToJson and FromJson carry records to JSON text and back. A record takes part through
 * a static JsonFields(), a tuple that ties each key to a member; its order is the order of the
 * output. Reading starts from a default record and is lenient about keys that are absent, null or
 * unknown, but throws JsonError on a wrong type, a number out of range or broken text. Entry and
 * Mixed add nested lists, flags, small integers and fractions to the game's own records.
 */
#include "engine/json/JsonRecord.h"

#include <gtest/gtest.h>

#include "game/api/CurrentHighscoreAnswer.h"
#include "game/api/GetCurrentPositionAnswer.h"
#include "game/core/HighScore.h"

namespace {

using engine::FromJson;
using engine::JsonError;
using engine::ToJson;
using TavrelGames::API::Highscore::CurrentHighscoreAnswer;
using TavrelGames::API::Highscore::GetCurrentPositionAnswer;
using TavrelGames::API::Highscore::HighScore;

struct Entry {
  std::string key;
  std::string value;
  static constexpr auto JsonFields() {
    return std::tuple{engine::JsonField("key", &Entry::key), engine::JsonField("value", &Entry::value)};
  }
};

// Fields deliberately declared out of alphabetical order.
struct Mixed {
  // Several defaults differ from an empty or zero value, so a test can tell a member that was left
  // alone from one that was reset.
  std::string zeta = "initial";
  bool flag = false;
  std::int16_t small = 7;
  double ratio = 0.5;
  std::vector<Entry> items;
  static constexpr auto JsonFields() {
    return std::tuple{engine::JsonField("zeta", &Mixed::zeta), engine::JsonField("flag", &Mixed::flag),
                      engine::JsonField("small", &Mixed::small), engine::JsonField("ratio", &Mixed::ratio),
                      engine::JsonField("items", &Mixed::items)};
  }
};

TEST(JsonRecordTest, WritesFieldsInDeclarationOrderWithoutWhiteSpace) {
  EXPECT_EQ(ToJson(HighScore(5, 1000, 2)), R"({"userid":5,"highscore":1000,"levelid":2})");
  // 2^34 + 1 = 17179869185 does not fit in 32 bits, so a score narrowed on the way out would show.
  EXPECT_EQ(ToJson(HighScore(42, (std::int64_t{1} << 34) + 1, 3)),
            R"({"userid":42,"highscore":17179869185,"levelid":3})");
  Mixed mixed;
  mixed.zeta = "a \"quoted\" \xC3\xA4";
  mixed.items = {{"k", "v"}};
  // The raw literal is interrupted for the two bytes of the umlaut, because escapes are not
  // processed inside it. The bytes are expected unescaped in the output.
  EXPECT_EQ(ToJson(mixed),
            R"({"zeta":"a \"quoted\" )" "\xC3\xA4" R"(","flag":false,"small":7,"ratio":0.5,"items":[{"key":"k","value":"v"}]})");
}

TEST(JsonRecordTest, ReadsPresentKeysAndKeepsTheRest) {
  const auto answer = FromJson<CurrentHighscoreAnswer>(R"({"name":"pilot7","highscore":900})");
  EXPECT_EQ(answer.name, "pilot7");
  EXPECT_EQ(answer.highscore, 900);
  EXPECT_EQ(FromJson<GetCurrentPositionAnswer>(R"({"posi":0})").posi, 0);

  // One text for four cases: "extra" is unknown and skipped whole, the null leaves zeta as it was,
  // flag and ratio are absent, and the nested entry lacks its value.
  const auto partial = FromJson<Mixed>(R"({"small":-3,"extra":{"deep":[1,2]},"zeta":null,"items":[{"key":"a"}]})");
  EXPECT_EQ(partial.small, -3);
  EXPECT_EQ(partial.zeta, "initial");
  EXPECT_FALSE(partial.flag);
  EXPECT_EQ(partial.ratio, 0.5);
  ASSERT_EQ(partial.items.size(), 1u);
  EXPECT_EQ(partial.items[0].key, "a");
  EXPECT_EQ(partial.items[0].value, "");
}

TEST(JsonRecordTest, RoundTripsExtremeIntegers) {
  // INT64_MAX is beyond 2^53, so a detour through double would round it to 2^63 and fail here.
  const HighScore extreme(INT32_MIN, INT64_MAX, INT32_MAX);
  const auto back = FromJson<HighScore>(ToJson(extreme));
  EXPECT_EQ(back.userid, INT32_MIN);
  EXPECT_EQ(back.highscore, INT64_MAX);
  EXPECT_EQ(back.levelid, INT32_MAX);
}

TEST(JsonRecordTest, RejectsWhatIsNotTheRecord) {
  // 2147483648 is 2^31, one above the largest 32-bit integer. 18446744073709551615 is 2^64 - 1,
  // which a careless cast would turn into -1.
  const char* bad[] = {
      "",                                // empty body
      "not json",                        // not JSON at all
      R"({"posi":1)",                    // cut off
      "[1,2]",                           // root not an object
      "7",                               // root not an object
      R"({"posi":"7"})",                 // string for a number
      R"({"posi":1.5})",                 // fraction for an integer
      R"({"posi":2147483648})",          // above 32 bits
      R"({"posi":-2147483649})",         // below 32 bits
      R"({"posi":18446744073709551615})",
      R"({"posi":true})",
      R"({"posi":1e400})",               // beyond any number type
  };
  for (const char* text : bad) EXPECT_THROW(FromJson<GetCurrentPositionAnswer>(text), JsonError) << text;

  // The range is that of the member, not of a general integer: small is 16 bits wide and ends at
  // 32767.
  EXPECT_THROW(FromJson<Mixed>(R"({"small":40000})"), JsonError);
  EXPECT_THROW(FromJson<Mixed>(R"({"flag":1})"), JsonError);
  EXPECT_THROW(FromJson<Mixed>(R"({"items":{"key":"a"}})"), JsonError);
  EXPECT_THROW(FromJson<Mixed>(R"({"items":[{"key":5}]})"), JsonError);
  EXPECT_THROW(FromJson<Mixed>(R"({"ratio":1e400})"), JsonError);
}

TEST(JsonRecordTest, ErrorsNameTheField) {
  try {
    // The text is valid JSON and only the type of one field is wrong, so the message can and must
    // quote that key.
    FromJson<CurrentHighscoreAnswer>(R"({"name":"x","highscore":"lots"})");
    FAIL() << "no error";
  } catch (const JsonError& error) {
    EXPECT_NE(std::string(error.what()).find("'highscore'"), std::string::npos) << error.what();
  }
}

TEST(JsonRecordTest, WritesInvalidUtf8WithoutThrowing) {
  // The test leaves open what the bad byte turns into; it asks only that the text can be read back
  // and the other field is intact.
  CurrentHighscoreAnswer answer{"bad\xFF", 1};
  const std::string text = ToJson(answer);
  EXPECT_EQ(FromJson<CurrentHighscoreAnswer>(text).highscore, 1);
}

}  // namespace
