/*
 * Registers the two input panels, transfer code and name registration, separately from the request
 * components in ApiRegistry.cpp.
 */
#include "game/api/ApiPanelRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/api/ReedemCodeUI.h"
#include "game/api/UsernameRegistrationUI.h"

namespace TavrelGames::API {

void RegisterApiPanelTypes(engine::TypeRegistry& registry) {
  registry.Add<RedeemCode::ReedemCodeUI>();
  registry.Add<UsernameRegistration::UsernameRegistrationUI>();
}

}  // namespace TavrelGames::API
