// UI widgets: slider notifications, button listeners and scene-bound operations,
// hit testing through overlapping widgets and display layers, input field typing
// (and its keys kept from the game), image fades, and text that is rasterised only
// when it changes.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/time/Time.h"
#include "engine/input/EventPump.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputSources.h"
#include "engine/ui/DisplayLayer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/NineSlice.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

using namespace engine;

namespace {

// Exercises the widgets inside a real engine: pointer, text and key input comes from direct calls,
// SDL events or a scripted source, and results are read from listeners, hit tests and laid-out
// rectangles. Config supplies the engine settings for UiFixture, which starts each test with one
// canvas, and AddWidget hangs widgets on it. The canvas is 1280 by 720, so a widget at offset (0,
// 0) is centred on pointer position (640, 360). Offsets grow upward, pointer positions downward.
// Fades, shortcuts and text rasters are checked after stepped frames; the nine-slice test needs no
// engine.
EngineConfig Config() {
  EngineConfig c;
  c.logToFile = false;
  c.dataFolder = "/tmp/aw_ui_tests";
  c.resourceFolder = AW_ASSET_DIR;
  return c;
}

// Records its operation calls (scene-bound button actions reach it by name).
class Probe : public Component {
 public:
  static constexpr const char* TypeName = "UiTestProbe";
  // Ties the string "Hello" to the method, which is how a button's clickOperations can name it.
  static void Reflect(TypeBuilder& t) { t.Operation("Hello", &Probe::Hello); }
  void Hello() { ++calls; }
  int calls = 0;
};

// W needs anchoredPosition and sizeDelta, as UiRect and the widgets have. The object becomes the
// parent's last child, so among siblings it lies on top of those made before it.
template <class W>
W* AddWidget(GameObject* parent, Vec2 position, Vec2 size) {
  auto* o = parent->world().CreateObject("Widget", parent);
  auto* w = o->AddComponent<W>();
  w->anchoredPosition = position;
  w->sizeDelta = size;
  return w;
}

// The references come from calls on engine, so engine must stay declared above them; C++
// initialises members in that order.
struct UiFixture : ::testing::Test {
  Engine engine{Config()};
  RenderModule& render = engine.AddModule<RenderModule>(RenderSettings{.width = 1280, .height = 720});
  UiModule& ui = engine.AddModule<UiModule>();
  GameObject* canvas = nullptr;
  void SetUp() override { canvas = engine.world().CreateObject("Canvas"), canvas->AddComponent<DisplayLayer>(); }
};

}  // namespace

TEST_F(UiFixture, SliderNotifiesOnlyWhenTheValueChanges) {
  auto* slider = AddWidget<UiSlider>(canvas, {0, 0}, {400, 40});
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  // Rounds to 3, the first value heard. Each later call is compared after rounding and clamping,
  // so 12 is heard as 10 and the 10 after it is silent.
  slider->SetValue(3.4f);
  slider->SetValue(3.0f);   // same after rounding: silent
  slider->SetValue(12);     // clamped to 10
  slider->SetValue(10);
  EXPECT_EQ(heard, (std::vector<float>{3, 10}));
  // Dragging to the middle of the track (the slider is centred on the canvas).
  ui.PointerDown({640, 360});
  // The track is 400 wide and spans x 440 to 840. 640 is half way along, which on the range 0 to
  // 10 gives 5.
  ui.PointerUp({640, 360});
  EXPECT_EQ(slider->value(), 5);
  slider->interactable = false;
  // This is the left end of the track and would give 0; the value stays 5 because the slider is
  // not interactable.
  ui.PointerDown({440, 360});
  EXPECT_EQ(slider->value(), 5);
}

TEST_F(UiFixture, ButtonListenersCanBeRemovedAndSceneOperationsRun) {
  // Makes Probe and its operation known by name before a click has to look up "Hello".
  TypeRegistry::Global().Add<Probe>();
  auto* button = AddWidget<UiButton>(canvas, {0, 0}, {200, 60});
  auto* target = engine.world().CreateObject("Target");
  auto* probe = target->AddComponent<Probe>();
  // The scene-bound half of a click: Hello is called on the target object's Probe, in addition to
  // the listeners of onClick.
  button->clickTargets = {Ref<GameObject>(target)};
  button->clickOperations = {"Hello"};
  int a = 0, b = 0;
  const int idA = button->onClick.AddListener([&] { ++a; });
  button->onClick.AddListener([&] { ++b; });
  ui.PointerDown({640, 360});
  ui.PointerUp({640, 360});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(probe->calls, 1);
  // The id picks out one listener, so the next click raises b to 2 and leaves a at 1.
  button->onClick.RemoveListener(idA);
  button->Click();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  button->onClick.RemoveAllListeners();
  button->Click();
  EXPECT_EQ(b, 2);
  // RemoveAllListeners empties onClick but leaves the scene operations in place: one pointer click
  // and two Click calls make 3.
  EXPECT_EQ(probe->calls, 3);
  // Released elsewhere: no click. Not pressable: no click.
  ui.PointerDown({640, 360});
  // The button covers x 540 to 740 and y 330 to 390, so this release is well outside it.
  ui.PointerUp({10, 10});
  button->interactable = false;
  ui.PointerDown({640, 360});
  ui.PointerUp({640, 360});
  EXPECT_EQ(probe->calls, 3);
}

TEST_F(UiFixture, TopmostWidgetWinsThroughOverlapsAndLayers) {
  // This one covers x 490 to 790 and the next 540 to 840. Both hold x 640, and only this one holds
  // 500.
  auto* lower = AddWidget<UiButton>(canvas, {0, 0}, {300, 300});
  auto* upper = AddWidget<UiButton>(canvas, {50, 0}, {300, 300});  // later sibling: on top
  auto* image = AddWidget<UiImage>(canvas, {0, 0}, {1280, 720});   // not a raycast target
  (void)image;
  EXPECT_EQ(ui.HitTest({640, 360}), upper);
  EXPECT_EQ(ui.HitTest({500, 360}), lower);  // only the lower one reaches there
  // The image spans the whole canvas as its last child, so a null here shows that hit tests pass
  // through a widget that is not a raycast target.
  EXPECT_EQ(ui.HitTest({5, 5}), nullptr);
  // A higher display layer covers both, even though it was made first... made last here.
  auto* popup = engine.world().CreateObject("Popup");
  popup->AddComponent<DisplayLayer>()->sortOrder = 10;
  auto* cover = AddWidget<UiButton>(popup, {0, 0}, {100, 100});
  // The canvas at 20 beats the popup at 10 and loses to it again at 0, so the sort order decides
  // between layers, not the order of creation.
  canvas->GetComponent<DisplayLayer>()->sortOrder = 20;
  EXPECT_EQ(ui.HitTest({640, 360}), upper);
  canvas->GetComponent<DisplayLayer>()->sortOrder = 0;
  EXPECT_EQ(ui.HitTest({640, 360}), cover);
  // A hidden layer takes no hits, so the same point reaches the canvas again.
  popup->SetActive(false);
  EXPECT_EQ(ui.HitTest({640, 360}), upper);
}

TEST_F(UiFixture, AnchorsPivotAndSizeLayOutInTheParent) {
  auto* panel = AddWidget<UiRect>(canvas, {0, 0}, {400, 200});
  auto* corner = AddWidget<UiRect>(panel->gameObject().parent() ? &panel->gameObject() : canvas, {10, 10}, {50, 20});
  // Both anchors and the pivot are at (0, 0), the bottom left, so the offset (10, 10) runs from
  // the panel's bottom-left corner to this widget's own.
  corner->anchorMin = corner->anchorMax = {0, 0};
  corner->pivot = {0, 0};
  // The panel is centred: x is (1280 - 400) / 2 = 440 and y is (720 - 200) / 2 = 260.
  const CanvasRect p = panel->Rect(), c = corner->Rect();
  EXPECT_FLOAT_EQ(p.x, 440);
  EXPECT_FLOAT_EQ(p.y, 260);
  EXPECT_FLOAT_EQ(c.x, 450);
  // Rect measures y downward from the top, although offsets go up. The panel's bottom is at 460;
  // less the offset 10 and the height 20, the top edge is at 430.
  EXPECT_FLOAT_EQ(c.y, 260 + 200 - 10 - 20);
  // With anchors in opposite corners, sizeDelta is added to the parent's size instead of being the
  // size itself: 400 - 20 = 380.
  auto* stretch = AddWidget<UiRect>(&panel->gameObject(), {0, 0}, {-20, -20});
  stretch->anchorMin = {0, 0};
  stretch->anchorMax = {1, 1};
  EXPECT_FLOAT_EQ(stretch->Rect().w, 380);
}

TEST_F(UiFixture, InputFieldTypesUtf8AndNotifiesChanges) {
  auto* field = AddWidget<UiInputField>(canvas, {0, 0}, {300, 50});
  // The limit counts characters, not bytes: "Grüße" fills it with 5 characters, though it takes 7
  // bytes in UTF-8.
  field->characterLimit = 5;
  std::vector<std::string> heard;
  field->onValueChanged.AddListener([&](const std::string& s) { heard.push_back(s); });
  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
  ui.TypeText("x");  // not focused yet
  ui.PointerDown({640, 360});
  ui.PointerUp({640, 360});
  EXPECT_TRUE(field->focused());
  ui.TypeText("Grü");
  // Three characters are in already, so ß and e still fit and XY is dropped. The call is heard
  // once, with the whole new text.
  ui.TypeText("ßeXY");
  EXPECT_EQ(field->text(), "Grüße");
  field->Backspace();
  EXPECT_EQ(field->text(), "Grüß");
  field->SetText("Grüß");  // same: silent
  // The press alone ends the editing, without a release, and onEndEdit receives the final text.
  ui.PointerDown({5, 5});  // elsewhere ends editing
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(ended, "Grüß");
  EXPECT_EQ(heard, (std::vector<std::string>{"Grü", "Grüße", "Grüß"}));
  field->interactable = false;
  ui.PointerDown({640, 360});
  EXPECT_FALSE(field->focused());
}

// Keys while a field has the keyboard: text for the field, never the game's
// buttons or movement; Escape still ends the typing and closes the panel.
TEST_F(UiFixture, AFieldTakesTheKeyboardWhenItsPanelOpensAndKeepsItsKeysFromTheGame) {
  // The keyboard source is left at its default, and the last check relies on it to carry P to the
  // player. The scripted source is off so that the buttons read below come from keys.
  engine.AddModule<InputModule>(InputSettings{.gamepad = false, .touch = false, .scripted = false});
  const InputPlayer& player = Input::Player(0);
  auto* panel = engine.world().CreateObject("Panel", canvas);
  auto* field = AddWidget<UiInputField>(panel, {0, 0}, {300, 50});
  field->focusWhenShown = true;
  auto* close = AddWidget<UiButton>(panel, {0, -100}, {200, 60});
  close->cancel = true;
  close->onClick.AddListener([panel] { panel->SetActive(false); });
  // Hidden after the field asked for focusWhenShown, so the check after the frame shows that a
  // hidden field does not take the keyboard.
  panel->SetActive(false);
  engine.StepFrames(1);
  EXPECT_FALSE(field->focused());

  panel->SetActive(true);
  // Checked without stepping a frame: activating the panel is enough to hand over the keyboard.
  EXPECT_TRUE(field->focused()) << "the field has the keyboard as its panel opens";
  const auto key = [](SDL_Scancode code, SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    EventPump::Deliver(e);
  };
  // Typing on a real keyboard gives a key-down and then a text event, so both are sent. No key-up
  // follows, which leaves the key held for the coming frame.
  const auto type = [&](SDL_Scancode code, SDL_Keycode sym, const char* text) {
    key(code, sym, true);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    EventPump::Deliver(e);
  };
  type(SDL_SCANCODE_P, SDLK_p, "P");  // the pause key
  type(SDL_SCANCODE_SPACE, SDLK_SPACE, " ");  // fire
  type(SDL_SCANCODE_D, SDLK_d, "d");  // held: moves right
  engine.StepFrames(1);
  EXPECT_EQ(field->text(), "P d");
  // P, Space and D are still held in this frame. Without the field in the way they would press
  // Pause and Fire and move the player.
  EXPECT_FALSE(player.GetButton("Pause"));
  EXPECT_FALSE(player.GetButton("Fire"));
  EXPECT_EQ(player.GetAxisPair("MoveHorizontal", "MoveVertical"), (Vec2{0, 0}));
  for (auto [code, sym] : {std::pair{SDL_SCANCODE_P, SDLK_p}, {SDL_SCANCODE_SPACE, SDLK_SPACE},
                           {SDL_SCANCODE_D, SDLK_d}})
    key(code, sym, false);

  // One press has three effects by the end of the frame: the typing ends, the cancel button closes
  // the panel, and the player sees Pause go down.
  key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
  engine.StepFrames(1);
  EXPECT_FALSE(field->focused());
  EXPECT_FALSE(panel->activeSelf()) << "Escape closes the panel in one press";
  EXPECT_TRUE(player.GetButtonDown("Pause")) << "Escape is the close key, also for shortcut buttons";
  // Escape drives Pause as well, so it is released and given a frame; the P below then counts as a
  // new press.
  key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false);
  engine.StepFrames(1);

  key(SDL_SCANCODE_P, SDLK_p, true);  // no field has the keyboard: the game's key again
  engine.StepFrames(1);
  EXPECT_TRUE(player.GetButtonDown("Pause"));
  key(SDL_SCANCODE_P, SDLK_p, false);
}

TEST_F(UiFixture, ImageFadesOverGameTime) {
  auto* image = AddWidget<UiImage>(canvas, {0, 0}, {100, 100});
  image->FadeTo(0, 1.0f);
  engine.StepFrames(15);  // half a second at 30 frames per second
  // The tolerance is a little more than one frame of the fade, 1/30 or about 0.033.
  EXPECT_NEAR(image->color.a, 0.5f, 0.04f);
  // Frames go on but game time stands still, so another 15 of them must leave the alpha where it
  // was.
  Time::SetTimeScale(0);
  engine.StepFrames(15);
  EXPECT_NEAR(image->color.a, 0.5f, 0.04f);
  Time::SetTimeScale(1);
  engine.StepFrames(20);
  // 15 + 20 running frames are more than the 30 the fade needs, so this also shows that it stops
  // exactly at its target.
  EXPECT_FLOAT_EQ(image->color.a, 0);
}

TEST_F(UiFixture, UnchangedTextIsNotRasterisedAgain) {
  auto* text = AddWidget<UiText>(canvas, {0, 0}, {400, 60});
  text->text = "Größe: 10 Münzen";
  engine.StepFrames(5);
  // The count adds up over the texture's life: five frames with the same text cost one raster, and
  // the later 2 means exactly one more.
  EXPECT_EQ(text->texture().renderCount(), 1);
  EXPECT_GT(text->texture().width(), 100);
  text->color = {1, 0, 0, 1};  // colour alone: no new raster
  engine.StepFrames(1);
  EXPECT_EQ(text->texture().renderCount(), 1);
  text->text = "Größe: 11 Münzen";
  engine.StepFrames(2);
  EXPECT_EQ(text->texture().renderCount(), 2);
}

TEST_F(UiFixture, TextBreaksAtNewlinesAndWrapsToItsWidthWhenAsked) {
  auto* text = AddWidget<UiText>(canvas, {0, 0}, {300, 200});
  text->text = "Halte so lange durch, wie du kannst: Die Kreaturen werden mit jedem Abschuss zäher.";
  engine.StepFrames(1);
  // Held by reference, so the checks after each change read the current raster.
  const TextTexture& texture = text->texture();
  ASSERT_EQ(texture.lines().size(), 1u) << "no wrapping unless asked";
  const int oneLine = texture.height();
  EXPECT_GT(texture.width(), 300);

  // Changing the wrapping is enough to raster again with the same text, which brings the count to
  // 2.
  text->wordWrap = true;
  engine.StepFrames(1);
  EXPECT_GE(texture.lines().size(), 3u);
  EXPECT_LE(texture.width(), 300);
  // Lines may sit up to a tenth closer than a single line's height: three lines of 20 pixels need
  // at least 54. Multiplying before dividing keeps the integer arithmetic from rounding early.
  EXPECT_GE(texture.height(), oneLine * static_cast<int>(texture.lines().size()) * 9 / 10);
  EXPECT_EQ(texture.renderCount(), 2);

  text->wordWrap = false;
  text->text = "Zeile eins\nZeile zwei";
  engine.StepFrames(1);
  EXPECT_EQ(texture.lines(), (std::vector<std::string>{"Zeile eins", "Zeile zwei"}));
}

TEST_F(UiFixture, ALayerThatFollowsAWorldPositionPlacesItsRectWhereTheCameraSeesIt) {
  auto* eye = engine.world().CreateObject("Camera");
  // The size is half the height of the view, so 22.5 units fill 720 pixels, which makes the 32 per
  // unit.
  eye->AddComponent<Camera>()->orthographicSize = 11.25f;  // 32 canvas pixels per unit
  eye->transform().SetPosition(Vec2{10, 5});
  auto* label = engine.world().CreateObject("Label");
  label->AddComponent<DisplayLayer>()->followsWorldPosition = true;
  auto* text = label->AddComponent<UiText>();
  text->sizeDelta = {100, 20};
  label->transform().SetPosition(Vec2{12, 4});
  engine.StepFrames(1);
  const CanvasRect r = text->Rect();
  // The label is 2 units right of the camera, so its centre belongs at 640 + 64 = 704.
  EXPECT_FLOAT_EQ(r.x + r.w / 2, 640 + 2 * 32);
  EXPECT_FLOAT_EQ(r.y + r.h / 2, 360 + 1 * 32) << "one unit below the camera is 32 pixels down the canvas";
  EXPECT_FLOAT_EQ(r.w, 100);

  // No frame is stepped after the move, so Rect has to work from the object's present position and
  // not from a stored layout.
  label->transform().SetPosition(Vec2{13, 4});
  EXPECT_FLOAT_EQ(text->Rect().x + text->Rect().w / 2, 640 + 3 * 32) << "it follows the object";
}

TEST_F(UiFixture, AShortcutClicksTheTopmostUncoveredButtonOncePerPress) {
  auto& input = engine.AddModule<InputModule>(InputSettings{.keyboard = false, .gamepad = false, .touch = false});
  auto* covered = AddWidget<UiButton>(canvas, {-400, 0}, {100, 60});
  // Made after the covered button and centred on the same spot, so it lies over the point that the
  // shortcut tests.
  auto* cover = AddWidget<UiImage>(canvas, {-400, 0}, {200, 200});
  cover->raycastTarget = true;
  auto* lower = AddWidget<UiButton>(canvas, {200, 0}, {100, 60});
  auto* modal = engine.world().CreateObject("Modal");
  modal->AddComponent<DisplayLayer>()->sortOrder = 10;
  auto* upper = AddWidget<UiButton>(modal, {400, 0}, {100, 60});
  auto* otherKey = AddWidget<UiButton>(modal, {0, 200}, {100, 60});
  int coveredClicks = 0, lowerClicks = 0, upperClicks = 0, otherClicks = 0;
  for (auto [button, count] : {std::pair{covered, &coveredClicks}, {lower, &lowerClicks}, {upper, &upperClicks},
                               {otherKey, &otherClicks}}) {
    button->shortcut = "Pause";
    // Copies the pointer out of the loop's binding, so the listener does not refer to a variable
    // that ends with the loop.
    button->onClick.AddListener([count = count] { ++*count; });
  }
  // Replaces the Pause set in the loop. It is on the top layer too, so its count of 0 shows that
  // the shortcut's name has to match.
  otherKey->shortcut = "Fire";

  input.scriptedSource()->Set({}, false, true);
  engine.StepFrames(3);  // held: one click, on the top layer
  input.scriptedSource()->Set({}, false, false);
  engine.StepFrames(1);
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 0);
  EXPECT_EQ(otherClicks, 0);

  // Holds Pause for two frames and releases it for two, so each call is a new press; without the
  // release the next call would merely go on holding it.
  auto press = [&] {
    input.scriptedSource()->Set({}, false, true);
    engine.StepFrames(2);
    input.scriptedSource()->Set({}, false, false);
    engine.StepFrames(2);
  };
  modal->SetActive(false);
  press();
  EXPECT_EQ(lowerClicks, 1);

  lower->gameObject().SetActive(false);
  press();
  EXPECT_EQ(coveredClicks, 0) << "a raycast target over its centre blocks the key";
  // With the image gone nothing lies over the button's centre, and the next press counts. The
  // modal and the lower button are still hidden, so it is the last candidate.
  cover->gameObject().SetActive(false);
  press();
  EXPECT_EQ(coveredClicks, 1);
}

// Nine-slice: corners keep their picture size, edges and the middle stretch, the
// parts meet without gaps, and a rectangle smaller than the borders shrinks them evenly.
TEST(NineSliceTest, CornersKeepTheirSizeAndThePartsTileTheRectangle) {
  Sprite sprite;
  sprite.rect = {0, 0, 64, 48};
  sprite.border = {18, 10, 20, 12};  // left, bottom, right, top
  // In the second case the borders need 18 + 20 = 38 across and 12 + 10 = 22 down, but the room is
  // 19 by 11. Both come to half, which gives corners of 9, 10, 6 and 5.
  struct Case {
    CanvasRect rect;
    // Not the order of sprite.border, which goes left, bottom, right, top: its 18, 10, 20, 12 is
    // written here as 18, 20, 12, 10.
    float left, right, top, bottom;  // expected corner sizes
  } cases[] = {
      {{10.4f, 20.2f, 300, 90}, 18, 20, 12, 10},
      {{0, 0, 19, 11}, 9, 10, 6, 5},  // half the room: borders at half size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rect.w);
    const SliceLayout layout = LayOutSlices(sprite, c.rect);
    // The nine parts go row by row from the top left, at row * 3 + column: 0 is the first corner,
    // 4 the middle and 8 the last.
    const CanvasRect &topLeft = layout.parts[0], &middle = layout.parts[4], &bottomRight = layout.parts[8];
    EXPECT_NEAR(topLeft.w, c.left, 1);
    EXPECT_NEAR(topLeft.h, c.top, 1);
    EXPECT_NEAR(bottomRight.w, c.right, 1);
    EXPECT_NEAR(bottomRight.h, c.bottom, 1);
    for (int row = 0; row < 3; ++row) {
      float width = 0;
      for (int column = 0; column < 3; ++column) {
        const CanvasRect& part = layout.parts[row * 3 + column];
        if (column > 0) {
          const CanvasRect& before = layout.parts[row * 3 + column - 1];
          // Sizes may be off by a pixel, but neighbours must meet exactly, since any difference
          // here would show as a gap or an overlap.
          EXPECT_FLOAT_EQ(part.x, before.x + before.w);
        }
        width += part.w;
      }
      EXPECT_NEAR(width, c.rect.w, 1);
    }
    EXPECT_FLOAT_EQ(middle.y, topLeft.y + topLeft.h);
    EXPECT_FLOAT_EQ(bottomRight.y, middle.y + middle.h);
    EXPECT_NEAR(topLeft.h + middle.h + bottomRight.h, c.rect.h, 1);
  }
}

// Each state of a themed button draws its own picture from the theme sheet; a
// button whose sheet has no looks falls back to its picture tinted per state.
TEST_F(UiFixture, ButtonLooksAreDistinctForEveryState) {
  auto* themed = AddWidget<UiButton>(canvas, {-200, 0}, {200, 80});
  themed->sprite.path = "Sprites/UI#button";
  themed->sprite.asset = Assets::Load<Sprite>(themed->sprite.path);
  auto* plain = AddWidget<UiButton>(canvas, {200, 0}, {200, 80});
  plain->sprite.path = "Sprites/SettingsIcons#music_on";
  plain->sprite.asset = Assets::Load<Sprite>(plain->sprite.path);
  const Vec2 themedCentre{440, 360};

  std::vector<const Sprite*> pictures;
  std::vector<Color> tints;
  // Takes two samples per state: the picture of the themed button in its current look, and the
  // tint that the plain one would use for the same look.
  auto record = [&](ButtonLook expected) {
    EXPECT_EQ(themed->look(), expected);
    pictures.push_back(themed->LookSprite(themed->look()));
    Color tint;
    plain->LookSprite(expected, &tint);
    tints.push_back(tint);
  };
  record(ButtonLook::Normal);
  ui.Hover(themedCentre);
  record(ButtonLook::Hover);
  // The pointer still rests on the button, so reading Focused here shows that focus outranks
  // hover. With nothing focused before, the move lands on the leftmost button.
  ui.MoveFocus({1, 0});
  ASSERT_EQ(ui.focusedButton(), themed);
  record(ButtonLook::Focused);
  ui.PointerDown(themedCentre);
  record(ButtonLook::Pressed);
  // Released away from the button, which ends the press without a click before the button is
  // disabled.
  ui.PointerUp({0, 0});
  themed->interactable = false;
  record(ButtonLook::Disabled);

  for (size_t i = 0; i < pictures.size(); ++i) {
    ASSERT_NE(pictures[i], nullptr) << i;
    // Starting at i + 1 compares each pair once: five looks make ten pairs.
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      EXPECT_NE(pictures[i], pictures[j]) << i << " and " << j << " look the same";
      EXPECT_FALSE(tints[i] == tints[j]) << i << " and " << j << " are tinted the same";
    }
  }
  EXPECT_EQ(plain->LookSprite(ButtonLook::Hover), plain->sprite.get());
}
