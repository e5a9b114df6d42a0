#pragma once
// Installs an advertising service: the module updates it at the start of every
// frame and the game reaches it through CurrentService().
//
//   engine.AddModule<engine::AdsModule>();  // the local stand-in, set up from the environment
//   engine.AddModule<engine::AdsModule>(std::make_unique<engine::ScriptedAdService>());  // tests
//
// Added after the UiModule, a close click of the stand-in's advertisement is
// reported in the frame in which it happens.

#include <memory>

#include "engine/ads/AdService.h"
#include "engine/app/Engine.h"

namespace engine {

class AdsModule : public EngineModule {
 public:
  AdsModule();
  explicit AdsModule(std::unique_ptr<AdService> service);
  ~AdsModule() override;
  AdsModule(const AdsModule&) = delete;

  void BeginFrame() override;

  AdService& service() const { return *service_; }
  // The service of the installed module, or nullptr when none is installed.
  static AdService* CurrentService();

 private:
  std::unique_ptr<AdService> service_;
};

}  // namespace engine
