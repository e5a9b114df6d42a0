/*
 * Readies the process for its first scene in three steps that main calls in order: component types
 * go into the global type registry, command-line options become static settings and engine
 * modules, and the chosen scene is loaded. The steps meet only in shared state, namely the
 * registry, the engine and a few static game fields, so nothing here returns a result. Between the
 * second and third step main may add the bot, and ReplaySetup adds its own modules, so the scene
 * loads once all of them are in place.
 */
#include "app/AppRegistry.h"

#include <memory>

#include "engine/ads/AdsModule.h"
#include "engine/ads/LocalAdService.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/AnimationRegistry.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioRegistry.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/input/InputModule.h"
#include "engine/nav/NavRegistry.h"
#include "engine/net/HttpModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/TileRenderRegistry.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tiled/TiledScene.h"
#include "engine/tiles/TileRegistry.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRegistry.h"
#include "game/ads/AdsRegistry.h"
#include "game/ads/LocalisedAdTexts.h"
#include "game/api/ApiPanelRegistry.h"
#include "game/api/ApiRegistry.h"
#include "game/api/BaseApiCaller.h"
#include "game/audio/MusicPlayer.h"
#include "game/character/CharacterRegistry.h"
#include "game/enemy/EnemyRegistry.h"
#include "game/hazards/HazardRegistry.h"
#include "game/items/ItemRegistry.h"
#include "game/localization/LocalizationRegistry.h"
#include "game/overlays/OverlayRegistry.h"
#include "game/persistence/PersistenceRegistry.h"
#include "game/session/GameHandler.h"
#include "game/session/LevelRunRecorder.h"
#include "game/session/SessionRegistry.h"
#include "game/session/StartUpRegistry.h"
#include "game/tiles/TilesRegistry.h"
#include "game/ui/GameUiRegistry.h"
#include "game/ui/info/InfoPanelRegistry.h"
#include "game/ui/menu/MenuRegistry.h"
#include "game/ui/settings/SettingsRegistry.h"
#include "game/ui/shop/ShopRegistry.h"
#include "game/ui/touch/TouchRegistry.h"
#include "game/watch/RecordWatch.h"
#include "game/watch/WatchRegistry.h"
#include "game/weapon/WeaponRegistry.h"
#include "game/world/FPSDisplay.h"
#include "game/world/WorldRegistry.h"

namespace aerowisp {

// Hands one global registry to each folder's register function; RegisterTiledMaps is the exception
// and takes no argument. A new folder of component types needs its own call here, made before
// StartScene loads anything that uses those types.
void RegisterAppTypes() {
  engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  engine::RegisterPhysicsTypes(registry);
  engine::RegisterTileTypes(registry);
  engine::RegisterTiledMaps();
  engine::RegisterNavTypes(registry);
  engine::RegisterCameraTypes(registry);
  engine::RegisterRenderTypes(registry);
  engine::RegisterTileRenderTypes(registry);
  engine::RegisterUiTypes(registry);
  engine::RegisterAnimationTypes(registry);
  engine::RegisterAudioTypes(registry);
  TavrelGames::Aerowisp::Data::RegisterPersistenceTypes(registry);
  TavrelGames::Aerowisp::Data::RegisterSessionTypes(registry);
  TavrelGames::Aerowisp::Weapon::RegisterWeaponTypes(registry);
  TavrelGames::Aerowisp::Character::RegisterCharacterTypes(registry);
  TavrelGames::Aerowisp::Character::Enemy::RegisterEnemyTypes(registry);
  TavrelGames::API::RegisterApiTypes(registry);
  TavrelGames::UI::RegisterOverlayTypes(registry);
  TavrelGames::UI::RegisterGameUiTypes(registry);
  TavrelGames::Aerowisp::VFX::RegisterWorldTypes(registry);
  Assets::TavrelGames::Aerowisp::Tiles::RegisterTilesTypes(registry);
  TavrelGames::Aerowisp::Hazards::RegisterHazardTypes(registry);
  TavrelGames::Aerowisp::Items::RegisterItemTypes(registry);
  TavrelGames::Monetization::Ads::RegisterAdsTypes(registry);
  TavrelGames::Localization::RegisterLocalizationTypes(registry);
  TavrelGames::UI::RegisterInfoPanelTypes(registry);
  TavrelGames::API::RegisterApiPanelTypes(registry);
  TavrelGames::Aerowisp::UI::RegisterSettingsTypes(registry);
  TavrelGames::Aerowisp::RegisterStartUpTypes(registry);
  TavrelGames::Aerowisp::UI::RegisterShopTypes(registry);
  TavrelGames::Aerowisp::UI::RegisterMenuTypes(registry);
  TavrelGames::Aerowisp::UI::RegisterTouchTypes(registry);
  TavrelGames::Aerowisp::Watch::RegisterWatchTypes(registry);
}

// The static settings are written first, then the modules are added. The order of the AddModule
// calls matters: the ads module has to follow the UI module, and RecordWatch closes the list.
void InstallModules(engine::Engine& engine, const CommandLine& options) {
  // With --verify the ReplaySetup constructor has already replaced apiBase with its offline
  // address, so this line is also what cuts a verified run off from the network. That works only
  // because main builds ReplaySetup before it calls InstallModules.
  if (options.apiBase) TavrelGames::API::BaseApiCaller::SetBaseUrl(*options.apiBase);
  // The parser admits only "english" and "german", so anything that is not "german" can be taken
  // as "en". Without --language the platform's own setting stays untouched.
  if (options.language) engine::Platform::SetSystemLanguage(*options.language == "german" ? "de" : "en");
  *FPSDisplay::shown = options.showFps;
  engine.AddModule<engine::InputModule>(engine::InputSettings{});
  engine.AddModule<engine::PhysicsModule>();
  // The second argument is true for headless, recorded, replayed and verified runs, the same test
  // main uses for background scene loads, so both kinds of waiting follow one rule.
  engine.AddModule<engine::HttpModule>(engine::HttpClient::Shared(), IsRepeatableRun(options));
  // headless is tested before render: --headless alone draws offscreen, --headless with
  // --no-render takes the null backend, and --no-render without --headless still opens a window. A
  // verified run has both fields set by its option and so draws nothing.
  engine.AddModule<engine::RenderModule>(engine::RenderSettings{
      .backend = !options.headless ? engine::RenderBackend::Window
                 : options.render  ? engine::RenderBackend::Offscreen
                                   : engine::RenderBackend::Null,
      .width = options.width,
      .height = options.height,
      .icon = "Icons/aerowisp-64",
      .screenshotPath = options.screenshot.value_or(""),
      .screenshotFrame = options.screenshotFrame});
  engine.AddModule<engine::UiModule>();
  engine.AddModule<engine::AnimationModule>();
  // Sound is decided apart from drawing: a headless run that still renders offscreen gets the null
  // audio backend unless deviceSound is set.
  engine.AddModule<engine::AudioModule>(engine::AudioSettings{
      .backend = options.headless && !options.deviceSound ? engine::AudioBackend::Null : engine::AudioBackend::Device});
  engine.AddModule<TavrelGames::Aerowisp::Audio::MusicPlayer>(engine.scenes());
  // The local stand-in, after the UI (see AdsModule.h), in the player's language.
  engine.AddModule<engine::AdsModule>(std::make_unique<engine::LocalAdService>(
      engine::LocalAdSettings::FromEnvironment(), TavrelGames::Monetization::Ads::LocalisedAdTexts));
  // Idle until a record is watched; last, so that its checksums come after every module's work.
  engine.AddModule<TavrelGames::Aerowisp::Watch::RecordWatch>(engine);
}

void StartScene(engine::Engine& engine, const std::string& scene) {
  // The level is stored before the load so that code running while the scene loads already finds
  // it. In a replay this comes after ReplaySetup::AddModules has set selectedLevel from the
  // record; a scene that maps to a level overrides that value, any other scene leaves it alone.
  if (const auto level = TavrelGames::Aerowisp::Data::LevelRunRecorder::LevelOfScene(scene))
    *TavrelGames::Aerowisp::Data::GameHandler::selectedLevel = *level;
  engine.scenes().LoadSceneNow(scene);
}

}  // namespace aerowisp
