#pragma once

namespace TavrelGames::Aerowisp::VFX {

// Colours of the hit sparkle.
enum class SparkleAnimationType { Blue = 0, Red = 1, Green = 2, Purple = 3 };

}  // namespace TavrelGames::Aerowisp::VFX
