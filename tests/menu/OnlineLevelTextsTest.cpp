// The record holder and rank lines of an unlocked level against the reference
// server, a peer whose answers are not records, and no server at all; a local
// best that never reached the server goes up first.

#include <gtest/gtest.h>

#include <string>

#include "tests/api/LocalApiServer.h"
#include "tests/net/TestPeer.h"
#include "MenuGame.h"

using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Aerowisp::UI::LevelButton;

namespace {

// A registered player with a best of 500 on level 1 that the server has not seen.
void RegisteredWithUnsentBest(int id) {
  SavegameHandler::SetUserId(id);
  SavegameHandler::SetHighscore(1, 500);
  SavegameHandler::SaveSavegame();
}

TEST(OnlineLevelTexts, ARegisteredPlayerSeesTheRecordHolderAndTheRankOfTheBestSentFirst) {
  testing_api::LocalApiServer server;
  const auto ann = server.Store().CreateUser();
  server.Store().SetName(ann.id, "Ann");
  server.Store().SubmitScore(ann.id, 1, 900);
  const auto player = server.Store().CreateUser();

  aw_menu_test::MenuGame game(server.BaseUrl());
  RegisteredWithUnsentBest(player.id);
  game.Start("MainMenu");
  LevelButton* first = nullptr;
  ASSERT_TRUE(game.StepUntil([&] {
    first = game.Level(1);
    return first && game.Text(first->highscoreText).starts_with("# ") && game.Text(first->worldRecordText) != "-";
  }));
  EXPECT_EQ(game.Text(first->highscoreText), "# 2 :   500");
  EXPECT_EQ(game.Text(first->worldRecordText), "Ann: 900");
  EXPECT_TRUE(SavegameHandler::IsHighscoreUploaded(1));
  EXPECT_EQ(server.Store().Position(1, player.id), 2);
}

// A name of 3 MB from a server cost 190 MB to draw; it is cut after the 24
// characters a registered name may have.
TEST(OnlineLevelTexts, ARecordHolderNameLongerThanAnyRegisteredOneIsCutWithAnEllipsis) {
  testing_peer::TestPeer peer;  // no real server stores such a name
  std::string shown;
  for (int i = 0; i < 24; ++i) shown += "\u00c5";
  aw_menu_test::MenuGame game(peer.Url("/record/1500000"));
  RegisteredWithUnsentBest(42);
  game.Start("MainMenu");
  LevelButton* first = nullptr;
  ASSERT_TRUE(game.StepUntil([&] {
    first = game.Level(1);
    return first && game.Text(first->worldRecordText) != "-";
  }));
  EXPECT_EQ(game.Text(first->worldRecordText), shown + "\u2026: 900");
}

TEST(OnlineLevelTexts, UnreadableAnswersShowServerErrorAndAQuestionMarkRank) {
  testing_peer::TestPeer peer;  // answers every request with 200 "ok"
  aw_menu_test::MenuGame game(peer.Url("/any"));
  RegisteredWithUnsentBest(42);
  game.Start("MainMenu");
  LevelButton* first = nullptr;
  ASSERT_TRUE(game.StepUntil([&] {
    first = game.Level(1);
    return first && game.Text(first->highscoreText).starts_with("#?") && game.Text(first->worldRecordText) != "-";
  }));
  EXPECT_EQ(game.Text(first->highscoreText), "#?:   500");
  EXPECT_EQ(game.Text(first->worldRecordText), "Server error");
  // The upload counted as accepted (any 200), so the next visit asks at once.
  EXPECT_TRUE(SavegameHandler::IsHighscoreUploaded(1));
}

TEST(OnlineLevelTexts, WithoutAServerThePlaceholdersStayAndTheBestStaysUnsent) {
  aw_menu_test::MenuGame game("http://127.0.0.1:" + std::to_string(testing_peer::UnusedPort()) + "/v2");
  RegisteredWithUnsentBest(42);
  game.Start("MainMenu");
  game.StepSeconds(3);
  LevelButton* first = game.Level(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(game.Text(first->highscoreText), "#-:   500");
  EXPECT_EQ(game.Text(first->worldRecordText), "-");
  EXPECT_FALSE(SavegameHandler::IsHighscoreUploaded(1));
  // Play goes on: the level still opens.
  game.Click("Level 1");
  EXPECT_TRUE(game.Shows("Play Panel"));
}

TEST(OnlineLevelTexts, AnEmptyRecordAnswerKeepsThePlaceholder) {
  testing_api::LocalApiServer server;  // nobody has a score on level 1: the record answer is empty
  const auto player = server.Store().CreateUser();
  aw_menu_test::MenuGame game(server.BaseUrl());
  SavegameHandler::SetUserId(player.id);  // no local best: both requests go at once
  SavegameHandler::SaveSavegame();
  game.Start("MainMenu");
  LevelButton* first = nullptr;
  ASSERT_TRUE(game.StepUntil([&] {
    first = game.Level(1);
    return first && game.Text(first->highscoreText).starts_with("# ");
  }));
  game.StepSeconds(0.5f);
  EXPECT_EQ(game.Text(first->worldRecordText), "-");
  EXPECT_TRUE(game.Text(first->highscoreText).ends_with(" :   0")) << game.Text(first->highscoreText);
}

}  // namespace
