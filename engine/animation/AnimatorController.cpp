/*
 * Turns a controller's JSON text into parameters, states and transitions, resolving state names to
 * indexes so that the animator need not search for them when it follows a transition. Parse checks
 * references as it goes, which fixes its order: parameters and states must be complete before the
 * default state and the transitions that name them. Errors met in the fields leave as a DataError
 * that names the source, and no half-built controller is returned. The registered loader fetches
 * the resource text and hands it to Parse.
 */
#include "engine/animation/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/data/Assets.h"
#include "engine/data/DataJson.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"

namespace engine {

// The first match wins, so a later state with the same name cannot be reached by name.
int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// The result points into the vector and holds only until parameters changes.
const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
  for (const auto& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& source) {
  auto fail = [&](const std::string& what) -> DataError { return DataError(source + ": " + what); };
  const nlohmann::json root = ParseDataJson(text, source);
  auto c = std::make_shared<AnimatorController>();
  c->path = source;
  try {
    for (const auto& p : root.value("parameters", nlohmann::json::array())) {
      AnimatorParameter param;
      param.name = p.at("name").get<std::string>();
      // A parameter without a type is a trigger, and a trigger's "default" key is not read.
      const std::string type = p.value("type", "trigger");
      if (type == "trigger") param.type = AnimatorParameterType::Trigger;
      else if (type == "bool") param.type = AnimatorParameterType::Bool, param.defaultValue = p.value("default", false) ? 1.0f : 0.0f;
      else if (type == "float") param.type = AnimatorParameterType::Float, param.defaultValue = p.value("default", 0.0f);
      else throw fail("parameter \"" + param.name + "\": unknown type \"" + type + "\"");
      c->parameters.push_back(param);
    }
    for (const auto& s : root.at("states")) {
      AnimatorState state;
      state.name = s.at("name").get<std::string>();
      for (const auto& f : s.value("frames", nlohmann::json::array())) state.frames.push_back(Assets::Load<Sprite>(f.get<std::string>()));
      state.frameRate = s.value("frameRate", 10.0f);
      state.loop = s.value("loop", true);
      state.speed = s.value("speed", 1.0f);
      for (const auto& e : s.value("events", nlohmann::json::array()))
        state.events.push_back({e.at("frame").get<int>(), e.at("operation").get<std::string>()});
      for (const auto& r : s.value("rotations", nlohmann::json::array())) {
        AnimationRotation rotation{r.at("child").get<std::string>(), r.at("degrees").get<std::vector<float>>()};
        // Animator::TurnChildren indexes this list and takes remainders by its length, so an empty
        // one must not get through.
        if (rotation.degrees.empty()) throw fail("state \"" + state.name + "\": rotation of \"" + rotation.child + "\" has no angles");
        state.rotations.push_back(std::move(rotation));
      }
      for (const auto& show : s.value("shows", nlohmann::json::array()))
        state.shows.push_back({show.at("child").get<std::string>(), show.value("active", true)});
      c->states.push_back(std::move(state));
    }
    // An animator enters the default state as soon as it activates, so there must be one to enter.
    if (c->states.empty()) throw fail("no states");
    if (root.contains("defaultState")) {
      c->defaultState = c->FindState(root["defaultState"].get<std::string>());
      if (c->defaultState < 0) throw fail("unknown default state");
    }
    for (const auto& t : root.value("transitions", nlohmann::json::array())) {
      AnimatorTransition tr;
      const std::string from = t.value("from", "*"), to = t.at("to").get<std::string>();
      // -1 means any state here, but it is also FindState's answer for an unknown name, so the
      // check below looks at the text "*" again to tell them apart.
      tr.from = from == "*" ? -1 : c->FindState(from);
      tr.to = c->FindState(to);
      if ((from != "*" && tr.from < 0) || tr.to < 0) throw fail("transition " + from + " -> " + to + ": unknown state");
      for (const auto& k : t.value("conditions", nlohmann::json::array())) {
        AnimatorCondition cond;
        cond.parameter = k.at("parameter").get<std::string>();
        // At run time an unknown name would just read as 0, so a misspelt one is stopped here.
        if (!c->FindParameter(cond.parameter)) throw fail("transition condition: unknown parameter \"" + cond.parameter + "\"");
        // One condition holds one comparison, and the last key found wins. A range such as above 2
        // and below 5 takes two conditions.
        if (k.contains("equals")) cond.kind = AnimatorCondition::Kind::Equals, cond.value = k["equals"].get<bool>() ? 1.0f : 0.0f;
        if (k.contains("greater")) cond.kind = AnimatorCondition::Kind::Greater, cond.value = k["greater"].get<float>();
        if (k.contains("less")) cond.kind = AnimatorCondition::Kind::Less, cond.value = k["less"].get<float>();
        tr.conditions.push_back(cond);
      }
      // Without this key the optional stays empty and time does not hold the transition back.
      if (t.contains("exitTime")) tr.exitTime = t["exitTime"].get<float>();
      c->transitions.push_back(std::move(tr));
    }
  } catch (const nlohmann::json::exception& e) {
    throw fail(e.what());
  } catch (const DataError& e) {
    const std::string what = e.what();
    // A message that already begins with the source passes unchanged, which avoids a doubled
    // prefix; others, such as one from loading a sprite, get the controller's name in front.
    if (what.rfind(source, 0) == 0) throw;
    throw fail(what);
  }
  return c;
}

void RegisterAnimationAssetLoaders() {
  // Parsing a controller loads its sprites, so the render loaders are registered along with this
  // one.
  RegisterRenderAssetLoaders();
  Assets::RegisterLoader<AnimatorController>([](const std::string& path) {
    auto text = Platform::ReadResourceText(path);
    if (!text) throw DataError("no animation controller \"" + path + "\"");
    return AnimatorController::Parse(*text, path);
  });
}

}  // namespace engine
