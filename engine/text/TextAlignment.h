#pragma once

namespace engine {

// Horizontal placement of a text (and of each of its lines) in its box.
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

}  // namespace engine
