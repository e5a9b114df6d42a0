/*
 * Checks how scene text becomes objects, and that bad text is refused with an error naming the
 * place. SceneData::Parse reads the text and Instantiate builds the objects in a world; either may
 * throw, so the tests run both inside one try block. Probe supplies fields of several types to
 * fill in, and its Journal shows whether any lifecycle moment ran. After a refusal the tests count
 * the world's objects to see that nothing was left behind. Templates and project settings get
 * similar checks.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/data/DataError.h"
#include "engine/data/ProjectSettings.h"
#include "engine/scene/SceneData.h"

using testing_support::Probe;

namespace {

// An object with children nested `depth` deep.
std::string NestedChildren(int depth) {
  std::string text = R"({"objects": [{"name": "Top")";
  for (int i = 0; i < depth; ++i) text += R"(, "children": [{"name": "Inner")";
  for (int i = 0; i < depth; ++i) text += "}]";
  return text + "}]}";
}

// One text that must be refused, with a short description that is shown when its check fails.
struct BadCase {
  const char* what;
  std::string text;
  std::vector<const char*> mentions;  // every piece must appear in the error
};

const BadCase kBadCases[] = {
    {"syntax error with line and column", "{\"objects\": [\n  {\"id\": 1,, }\n]}", {"bad.json:2:", "syntax"}},
    {"no object list", "{\"things\": []}", {"bad.json", "objects"}},
    {"unknown component type", R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "No.Such"}]}]})",
     {"bad.json", "\"A\"", "No.Such"}},
    {"unknown field", R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Tests.Probe", "fields": {"speed": 1}}]}]})",
     {"\"A\"", "Tests.Probe", "speed"}},
    {"wrong value type", R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Tests.Probe", "fields": {"count": "many"}}]}]})",
     {"\"A\"", "field \"count\"", "integer"}},
    {"dangling reference", R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Tests.Probe", "fields": {"target": {"object": 9}}}]}]})",
     {"field \"target\"", "9"}},
    {"duplicate id", R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})", {"\"B\"", "duplicate id"}},
    {"unknown layer", R"({"objects": [{"id": 1, "name": "A", "layer": "Nowhere"}]})", {"\"A\"", "Nowhere"}},
    {"unknown tag", R"({"objects": [{"id": 1, "name": "A", "tag": "Ghost"}]})", {"\"A\"", "Ghost"}},
    {"unknown object key", R"({"objects": [{"id": 1, "name": "A", "colour": 3}]})", {"\"A\"", "colour"}},
    {"reference to a missing component", R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Tests.Probe", "fields": {"partner": {"object": 2}}}]}, {"id": 2, "name": "B"}]})",
     {"field \"partner\"", "no component"}},
    {"number past any double", R"({"objects": [{"id": 1, "name": "A", "rotation": 1e400}]})", {"bad.json", "1e400"}},
    {"position past a float", R"({"objects": [{"id": 1, "name": "A", "position": [1e308, 0]}]})",
     {"bad.json", "\"A\"", "\"position\"", "out of range"}},
    {"field past a float", R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Tests.Probe", "fields": {"ratio": -1e39}}]}]})",
     {"\"A\"", "field \"ratio\"", "out of range"}},
    {"number past its field's limit", R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Tests.Probe", "fields": {"count": 2000000000}}]}]})",
     {"\"A\"", "field \"count\"", "2000000000 is outside 0 to 1000"}},
    {"children nested far too deep", NestedChildren(9000), {"bad.json", "\"Inner\"", "nest too deep"}},
};

// Made from data, it fails in a way that is not a data error.
class ThrowsWhenMade : public engine::Component {
 public:
  static constexpr const char* TypeName = "Tests.ThrowsWhenMade";
  ThrowsWhenMade() { throw std::runtime_error("out of something"); }
};

}  // namespace

TEST(SceneData, BadFilesAreRejectedNamingFileObjectAndFieldAndLeaveNothingBehind) {
  engine::Engine engine(testing_support::TestConfig());
  // An object that was there before must survive every refusal, so the count stays at 1 rather
  // than 0.
  auto* bystander = engine.world().CreateObject("Bystander");
  for (const BadCase& c : kBadCases) {
    SCOPED_TRACE(c.what);
    try {
      auto data = engine::SceneData::Parse(c.text, "bad.json");
      engine::Instantiate(engine.world(), *data);
      // Reached only when neither call threw. Any exception other than a DataError leaves the loop
      // and fails the test.
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      const std::string message = e.what();
      for (const char* piece : c.mentions) EXPECT_NE(message.find(piece), std::string::npos) << message;
    }
    EXPECT_EQ(engine.world().ObjectCount(), 1u);
  }
  EXPECT_EQ(engine.world().RootObjects(), std::vector<engine::GameObject*>{bystander});
  // The bystander has no probe, so any entry would have come from a refused file.
  EXPECT_TRUE(testing_support::Journal().empty()) << "no moment ran for a rejected file";
}

// Both objects carry values that differ from Probe's defaults, so a field that was skipped would
// show.
TEST(SceneData, FieldsLayersAndTagsAreApplied) {
  engine::Engine engine(testing_support::TestConfig());
  auto data = engine::SceneData::Parse(R"({"objects": [
      {"id": 1, "name": "A", "tag": "Enemy", "layer": "Enemy", "position": [1, 2], "rotation": 30, "scale": [-1, 2, 1],
       "components": [{"type": "Tests.Probe", "enabled": false, "fields": {"label": "a", "count": 7, "partner": {"object": 2, "component": "Tests.Probe"}}}]},
      {"id": 2, "name": "B", "components": [{"type": "Tests.Probe", "fields": {"label": "b"}}]}]})",
                                       "good.json");
  auto roots = engine::Instantiate(engine.world(), *data);
  ASSERT_EQ(roots.size(), 2u);
  auto* a = roots[0];
  EXPECT_EQ(a->tag(), "Enemy");
  // The file names the layer, while the object holds its number.
  EXPECT_EQ(a->layer(), 2);
  // The file gives two coordinates, and z becomes 0.
  EXPECT_EQ(a->transform().position(), (engine::Vec3{1, 2, 0}));
  EXPECT_FLOAT_EQ(a->transform().localRotation(), 30);
  EXPECT_EQ(a->transform().localScale(), (engine::Vec3{-1, 2, 1}));
  auto* probe = a->GetComponent<Probe>();
  EXPECT_EQ(probe->label, "a");
  EXPECT_EQ(probe->count, 7);
  EXPECT_FALSE(probe->enabled());
  // A refers to an object that comes later in the file, so references can't be settled until all
  // the objects exist.
  EXPECT_EQ(probe->partner.get(), roots[1]->GetComponent<Probe>());
}

// References are followed in three directions: within the template's copy, from the copy out to
// another scene object, and from the scene to a child inside the copy by id and path.
TEST(SceneData, TemplateInstancesTakeSceneIdsPathsAndOverrides) {
  engine::Engine engine(testing_support::TestConfig());
  auto data = engine::SceneData::Parse(R"({"objects": [
      {"id": 3, "template": "Prefabs/Pair", "name": "Copy", "position": [5, 1],
       "overrides": [{"path": "Inner", "component": "Tests.Probe",
                      "fields": {"label": "overridden", "partner": {"object": 4}}}]},
      {"id": 4, "name": "Other", "components": [{"type": "Tests.Probe",
       "fields": {"label": "other", "target": {"object": 3, "path": "Inner"}}}]}]})",
                                       "instances.json");
  auto roots = engine::Instantiate(engine.world(), *data);
  ASSERT_EQ(roots.size(), 2u);
  engine::GameObject* copy = roots[0];
  engine::GameObject* inner = copy->FindChild("Inner");
  // Stops the test here, since inner is dereferenced below.
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(copy->name(), "Copy");
  EXPECT_EQ(copy->transform().position(), (engine::Vec3{5, 1, 0}));
  EXPECT_EQ(copy->GetComponent<Probe>()->target.get(), inner) << "the template's own references stay inside the copy";
  EXPECT_EQ(inner->GetComponent<Probe>()->label, "overridden");
  // The override gives only an object id. The field is a reference to a Probe, so that object's
  // Probe is what it gets.
  EXPECT_EQ(inner->GetComponent<Probe>()->partner.get(), roots[1]->GetComponent<Probe>());
  EXPECT_EQ(roots[1]->GetComponent<Probe>()->target.get(), inner);
}

TEST(SceneData, BadTemplateInstancesAreRejected) {
  engine::Engine engine(testing_support::TestConfig());
  // Each text is paired with a piece its error must contain. A fault inside a template is reported
  // under the template's own file, so the huge number names HugeNumber.json and not bad.json. An
  // instance takes no component list of its own, and the error for one points to overrides.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"objects": [{"id": 1, "template": "Prefabs/Loop"}]})", "too deep"},
      {R"({"objects": [{"id": 1, "template": "Prefabs/Missing"}]})", "Prefabs/Missing"},
      {R"({"objects": [{"id": 1, "template": "Prefabs/HugeNumber"}]})", "HugeNumber.json: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
      {R"({"objects": [{"id": 1, "template": "Prefabs/Pair", "overrides": [{"path": "Nope", "component": "Tests.Probe", "fields": {}}]}]})",
       "\"Nope\""},
      {R"({"objects": [{"id": 1, "template": "Prefabs/Pair", "components": []}]})", "overrides"},
      {R"({"objects": [{"id": 1, "template": "Prefabs/Pair", "overrides": [{"path": 3, "component": "Tests.Probe", "fields": {}}]}]})",
       "\"path\""},
      {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Tests.Probe", "fields": {"target": {"object": 1, "path": "X"}}}]}]})",
       "no descendant"},
  };
  for (const auto& [text, mention] : cases) {
    SCOPED_TRACE(text);
    try {
      // The parsed data is a temporary that lives until the end of this statement, long enough for
      // Instantiate to use it.
      engine::Instantiate(engine.world(), *engine::SceneData::Parse(text, "bad.json"));
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(mention), std::string::npos) << e.what();
    }
    // The world starts empty here, so even a partly built copy would show.
    EXPECT_EQ(engine.world().ObjectCount(), 0u);
  }
}

// The two cases fail differently: broken syntax is reported with its line, while a number too
// large for a double carries the JSON library's own range error after the file name.
TEST(ProjectSettings, BadTextIsADataErrorNamingTheFile) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"tags": [})", "settings.json:1:"},
      {R"({"tags": [], "gravity": 1e400})", "settings.json: [json.exception.out_of_range.406]"},
  };
  for (const auto& [text, mention] : cases) {
    SCOPED_TRACE(text);
    try {
      engine::ProjectSettings::Parse(text, "settings.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(mention), std::string::npos) << e.what();
    }
  }
}

TEST(SceneData, ChildrenJustWithinTheNestingLimitLoad) {
  engine::Engine engine(testing_support::TestConfig());
  // 200 levels below Top make 201 objects. With the case of 9000 among the bad files, this puts
  // the nesting limit somewhere between the two.
  auto roots = engine::Instantiate(engine.world(), *engine::SceneData::Parse(NestedChildren(200), "deep.json"));
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(engine.world().ObjectCount(), 201u);
}

// Probe copies its spawn template from OnCreate, so a template that spawns itself goes one level
// deeper with each copy until the nesting limit stops it.
TEST(SceneData, ATemplateThatCopiesItselfWhileCreatedIsADataErrorAndItsCopiesGo) {
  engine::Engine engine(testing_support::TestConfig());
  engine.world().CreateObject("Bystander");
  try {
    engine::TemplateRef::Load("Prefabs/SelfSpawner").Instantiate(engine.world());
    ADD_FAILURE() << "accepted";
  } catch (const engine::DataError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("SelfSpawner.json"), std::string::npos) << message;
    EXPECT_NE(message.find("nest too deep"), std::string::npos) << message;
    // If each level added its own text while the error passed up, the message would grow with the
    // depth.
    EXPECT_LT(message.size(), 400u) << "said once, not once per level";
  }
  // Objects may stay until the frame ends, so the count is taken after one step. Only the
  // bystander remains.
  engine.StepFrames(1);
  EXPECT_EQ(engine.world().ObjectCount(), 1u);
}

// Instantiating takes a nesting level and must return it even when something other than a
// DataError is thrown. Levels that were kept would pile up over the 300 rounds, and the ordinary
// template at the end would then be refused as too deep.
TEST(SceneData, AFailureThatIsNotADataErrorGivesItsNestingLevelBack) {
  engine::Engine engine(testing_support::TestConfig());
  // The type has to be known to the registry before data can make a component of it.
  engine::TypeRegistry::Global().Add<ThrowsWhenMade>();
  const auto throwing = engine::SceneData::Parse(R"({"objects": [{"id": 1, "template": "Prefabs/Throwing"}]})", "t.json");
  for (int i = 0; i < 300; ++i) EXPECT_THROW(engine::Instantiate(engine.world(), *throwing), std::runtime_error);
  EXPECT_EQ(engine.world().ObjectCount(), 0u);
  const auto pair = engine::SceneData::Parse(R"({"objects": [{"id": 1, "template": "Prefabs/Pair"}]})", "p.json");
  // Gives one root: Inner belongs to the copy and isn't listed beside it.
  EXPECT_EQ(engine::Instantiate(engine.world(), *pair).size(), 1u);
}
