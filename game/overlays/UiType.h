#pragma once

namespace TavrelGames::UI {

// The full-screen overlays shown by UiHandler.
enum class UiType { LoadingScreen = 0, InternetConnection = 1, GameOver = 2 };

}  // namespace TavrelGames::UI
