/*
 * Keeps a text label in step with the score by subscribing to the game handler while the component
 * is active, and fades the label's background on request.
 */
#include "game/ui/HighscoreHandler.h"

#include <string>

#include "engine/scene/FieldCodec.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::UI {

using Aerowisp::Data::GameHandler;

void HighscoreHandler::Reflect(engine::TypeBuilder& t) {
  t.Field("myDisplay", &HighscoreHandler::myDisplay)
      .Field("myImage", &HighscoreHandler::myImage)
      .Field("textGui", &HighscoreHandler::textGui)
      .Operation("FadeIn", &HighscoreHandler::FadeIn)
      .Operation("FadeOut", &HighscoreHandler::FadeOut);
}

void HighscoreHandler::OnActivate() {
  // The callback captures a bare this, which is why OnDeactivate removes it again, using the same
  // pointer as the key.
  GameHandler::AddDoOnScoreUpdateDelegate(this, [this](int64_t score) { ScoreUpdate(score); });
}

void HighscoreHandler::OnDeactivate() {
  // Gone while the program shuts down: asking for it then would log or recreate it.
  if (!GameHandler::applicationIsQuitting()) GameHandler::RemoveDoOnScoreUpdateDelegate(this);
}

void HighscoreHandler::ScoreUpdate(int64_t score) {
  if (engine::UiText* label = textGui.get()) label->text = std::to_string(score);
}

void HighscoreHandler::FadeIn() {
  if (engine::GameObject* display = myDisplay.get()) display->SetActive(true);
  if (engine::UiImage* image = myImage.get()) image->FadeTo(1, fadeSeconds);
}

// Only the image fades: the container stays active and the text is not touched, so the score can
// still be read.
void HighscoreHandler::FadeOut() {
  if (engine::UiImage* image = myImage.get()) image->FadeTo(0, fadeSeconds);
}

}  // namespace TavrelGames::UI
