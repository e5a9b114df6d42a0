/*
 * Each module owns its service and passes the frame start on to it, while a file-wide pointer to
 * the module built last lets the game find that service.
 */
#include "engine/ads/AdsModule.h"

#include "engine/ads/LocalAdService.h"

namespace engine {
namespace {
AdsModule* current = nullptr;
}  // namespace

AdsModule::AdsModule() : AdsModule(std::make_unique<LocalAdService>(LocalAdSettings::FromEnvironment())) {}

AdsModule::AdsModule(std::unique_ptr<AdService> service) : service_(std::move(service)) { current = this; }

AdsModule::~AdsModule() {
  // Destroying an older module leaves a newer one installed.
  if (current == this) current = nullptr;
}

void AdsModule::BeginFrame() { service_->Update(); }

AdService* AdsModule::CurrentService() { return current ? current->service_.get() : nullptr; }

}  // namespace engine
