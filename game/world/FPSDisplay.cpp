/*
 * Smooths the frame time, formats it and shows or hides the label to match the shared flag.
 */
#include "game/world/FPSDisplay.h"

#include <cstdio>

#include "engine/scene/FieldCodec.h"
#include "engine/time/Time.h"

void FPSDisplay::Reflect(engine::TypeBuilder& t) { t.Field("textGui", &FPSDisplay::textGui); }

void FPSDisplay::OnFrame() {
  // Moves a tenth of the way to the newest frame time. From 0, a first 16.7 ms frame reads 1.7 ms
  // (599 fps).
  deltaTime += (engine::Time::UnscaledDeltaTime() - deltaTime) * 0.1f;
  msec = deltaTime * 1000.0f;
  fps = deltaTime > 0 ? 1.0f / deltaTime : 0;  // no frame time yet: no rate rather than infinity
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", static_cast<double>(msec), static_cast<double>(fps));
  if (engine::UiText* label = textGui.get()) {
    label->text = buffer;
    if (label->enabled() != *shown) label->SetEnabled(*shown);
  }
}
