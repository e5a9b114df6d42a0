// Keyboard and gamepad focus: arrows and d-pad move between the reachable
// buttons, Enter / A clicks the focused one, Escape / B clicks the topmost
// reachable cancel button; a panel on top keeps the focus to itself.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/app/Engine.h"
#include "engine/input/EventPump.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputSources.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/DisplayLayer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiModule.h"

using namespace engine;

namespace {

// Feeds synthetic SDL key and controller events to a running engine and checks where the UI's
// focus goes and which buttons get clicked. The fixture adds the render module, then the UI
// module, and gives each test a fresh canvas; Button and Panel fill it, and each button counts its
// clicks through a listener. Key and Pad hand events straight to the event pump. A moved focus can
// be read at once after an arrow, while clicks by Enter, A, Escape or B are counted after a
// stepped frame. Positions are offsets from the canvas centre, with y upward.
struct FocusFixture : ::testing::Test {
  Engine engine{EngineConfig{.dataFolder = "/tmp/aw_focus_tests", .resourceFolder = AW_ASSET_DIR, .logToFile = false}};
  // Members are initialised in declaration order, so engine must stay above the two references its
  // AddModule calls return.
  RenderModule& render = engine.AddModule<RenderModule>(RenderSettings{.width = 1280, .height = 720});
  UiModule& ui = engine.AddModule<UiModule>();
  GameObject* canvas = nullptr;

  void SetUp() override { canvas = engine.world().CreateObject("Canvas"), canvas->AddComponent<DisplayLayer>(); }

  // The listener keeps the pointer, not a copy of the number, so the counter must outlive the last
  // click on the button. Two buttons may share one counter when a test only needs the sum.
  UiButton* Button(GameObject* parent, Vec2 position, int* clicks) {
    auto* o = engine.world().CreateObject("Button", parent);
    auto* b = o->AddComponent<UiButton>();
    b->anchoredPosition = position;
    b->sizeDelta = {120, 60};
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // A panel over everything, its backdrop catching the pointer like a menu's.
  GameObject* Panel(const char* name) {
    GameObject* panel = engine.world().CreateObject(name);
    panel->AddComponent<DisplayLayer>()->sortOrder = 10;
    // Made before the panel's buttons, and a later sibling lies on top, so the backdrop covers the
    // layers below without covering the panel's own buttons.
    auto* backdrop = engine.world().CreateObject("Backdrop", panel)->AddComponent<UiImage>();
    backdrop->sizeDelta = {1280, 720};
    backdrop->raycastTarget = true;
    return panel;
  }
  // Fills in the keycode alone and sends no key-up. A test that needs the input module to see a
  // physical key builds its own event with a scancode.
  void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    EventPump::Deliver(e);
  }
  void Pad(SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    EventPump::Deliver(e);
  }
};

TEST_F(FocusFixture, ArrowsMoveToTheNearestButtonThatWayAndEnterClicksIt) {
  int topLeft = 0, topRight = 0, bottomLeft = 0, bottomRight = 0, off = 0;
  // The four corners lie 400 apart across and 200 down, with the disabled button midway between
  // the top two. The walk a, b, d, c therefore has to skip it on the first step right.
  UiButton* a = Button(canvas, {-200, 100}, &topLeft);
  UiButton* b = Button(canvas, {200, 100}, &topRight);
  UiButton* c = Button(canvas, {-200, -100}, &bottomLeft);
  UiButton* d = Button(canvas, {200, -100}, &bottomRight);
  UiButton* disabled = Button(canvas, {0, 100}, &off);
  disabled->interactable = false;

  EXPECT_EQ(ui.focusedButton(), nullptr);
  Key(SDLK_DOWN);  // nothing focused yet: the top-left button
  EXPECT_EQ(ui.focusedButton(), a);
  Key(SDLK_RIGHT);  // past the unpressable one
  EXPECT_EQ(ui.focusedButton(), b);
  Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(ui.focusedButton(), d);
  Key(SDLK_LEFT);
  EXPECT_EQ(ui.focusedButton(), c);
  Key(SDLK_LEFT);  // nothing further that way: the focus stays
  EXPECT_EQ(ui.focusedButton(), c);

  Key(SDLK_RETURN);
  engine.StepFrames(1);
  EXPECT_EQ(bottomLeft, 1);
  Pad(SDL_CONTROLLER_BUTTON_A);
  engine.StepFrames(1);
  EXPECT_EQ(bottomLeft, 2);
  // Counters only go up, so a sum of zero proves that none of the four was clicked.
  EXPECT_EQ(topLeft + topRight + bottomRight + off, 0);

  // Pointer coordinates start at the canvas corner, so this press hits no button; it still clears
  // the focus.
  ui.PointerDown({0, 0});  // the pointer takes over
  ui.PointerUp({0, 0});
  EXPECT_EQ(ui.focusedButton(), nullptr);
}

TEST_F(FocusFixture, AnOpenPanelKeepsTheFocusAndEscapeOrBClicksItsCancelButton) {
  int behind = 0, behindCancel = 0, ok = 0, close = 0;
  UiButton* under = Button(canvas, {0, 200}, &behind);
  // Gives Escape two candidates, this one on the canvas and the panel's own; the first press may
  // click just the panel's.
  Button(canvas, {0, -200}, &behindCancel)->cancel = true;
  GameObject* panel = Panel("Panel");
  UiButton* confirm = Button(panel, {-100, 0}, &ok);
  UiButton* cancel = Button(panel, {100, 0}, &close);
  cancel->cancel = true;
  cancel->onClick.AddListener([panel] { panel->SetActive(false); });

  // Nothing has the focus yet. The canvas buttons were made earlier, but the press lands on the
  // panel's leftmost button, at x -100.
  Key(SDLK_UP);
  EXPECT_EQ(ui.focusedButton(), confirm);
  Key(SDLK_UP);  // the button behind the panel is out of reach
  EXPECT_EQ(ui.focusedButton(), confirm);
  Key(SDLK_RIGHT);
  EXPECT_EQ(ui.focusedButton(), cancel);

  Key(SDLK_ESCAPE);
  engine.StepFrames(1);
  EXPECT_EQ(close, 1);
  EXPECT_EQ(behindCancel, 0) << "one press closes one panel";
  EXPECT_EQ(ui.focusedButton(), under) << "the focus left the closed panel for the first reachable button";
  Key(SDLK_UP);
  EXPECT_EQ(ui.focusedButton(), under);
  // With the panel inactive, the canvas's cancel button is the topmost one in reach, so B raises
  // its count from 0 to 1.
  Pad(SDL_CONTROLLER_BUTTON_B);
  engine.StepFrames(1);
  EXPECT_EQ(behindCancel, 1);
  EXPECT_EQ(behind + ok, 0);
}

TEST_F(FocusFixture, AShortcutThatOpensAPanelIsNotUndoneByTheSameEscape) {
  // The device sources are off, so the Pause shortcut is driven by the scripted source alone,
  // while Key still reaches the UI through the event pump.
  auto& input = engine.AddModule<InputModule>(InputSettings{.keyboard = false, .gamepad = false, .touch = false});
  int opened = 0, closed = 0;
  GameObject* panel = engine.world().CreateObject("Panel");
  panel->AddComponent<DisplayLayer>()->sortOrder = 10;
  UiButton* resume = Button(panel, {0, 0}, &closed);
  resume->cancel = true;
  resume->onClick.AddListener([panel] { panel->SetActive(false); });
  panel->SetActive(false);
  UiButton* pause = Button(canvas, {500, 300}, &opened);
  pause->shortcut = "Pause";
  pause->onClick.AddListener([panel] { panel->SetActive(true); });

  // Escape is the pause key too: in one frame it reaches the shortcut and the cancel.
  input.scriptedSource()->Set({}, false, true);
  // Delivered before the step, so one frame handles both: the shortcut opens the panel, and this
  // Escape must not then click resume inside it.
  Key(SDLK_ESCAPE);
  engine.StepFrames(1);
  input.scriptedSource()->Set({}, false, false);
  engine.StepFrames(1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(panel->activeSelf());
  // Pause has been released and the panel was already open before this press, so now Escape does
  // click resume.
  Key(SDLK_ESCAPE);
  engine.StepFrames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace

TEST_F(FocusFixture, APanelOpenedByKeysTakesTheFocusSoTheNextPressLandsInIt) {
  int play = 0, close = 0;
  GameObject* panel = Panel("Popup");
  UiButton* confirm = Button(panel, {-100, 0}, &play);
  Button(panel, {100, 0}, &close)->onClick.AddListener([panel] { panel->SetActive(false); });
  // Hidden once its buttons are built, which leaves level as the one reachable button for the
  // first arrow.
  panel->SetActive(false);
  int opened = 0;
  UiButton* level = Button(canvas, {0, 200}, &opened);
  level->onClick.AddListener([panel] { panel->SetActive(true); });

  Key(SDLK_DOWN);
  ASSERT_EQ(ui.focusedButton(), level);
  Key(SDLK_RETURN);
  engine.StepFrames(1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(ui.focusedButton(), confirm) << "the open panel's first button has the focus";
  EXPECT_EQ(play, 0) << "the press that opened the panel does not also press in it";
  Key(SDLK_RETURN);
  engine.StepFrames(1);
  EXPECT_EQ(play, 1);

  // A pointer player gets no focus handed to them.
  panel->SetActive(false);
  ui.PointerDown({0, 0});
  ui.PointerUp({0, 0});
  // The corner press has just cleared the focus, so this click opens the panel with no focused
  // button, as a pointer's click would.
  level->Click();
  engine.StepFrames(1);
  EXPECT_EQ(ui.focusedButton(), nullptr);
}

TEST_F(FocusFixture, APanelOpenedByItsShortcutKeyShowsTheFocusOnItsFirstButton) {
  // Here the keyboard source is on, so P travels the whole way: event, input module, Pause
  // shortcut, click.
  engine.AddModule<InputModule>(InputSettings{.keyboard = true, .gamepad = false, .touch = false});
  int resumed = 0, quit = 0, paused = 0;
  GameObject* panel = Panel("Pause Menu");
  UiButton* resume = Button(panel, {0, 60}, &resumed);
  UiButton* leave = Button(panel, {0, -60}, &quit);
  panel->SetActive(false);
  UiButton* pause = Button(canvas, {500, 300}, &paused);
  pause->shortcut = "Pause";
  pause->onClick.AddListener([panel] { panel->SetActive(true); });

  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_P;
  e.key.keysym.sym = SDLK_p;
  EventPump::Deliver(e);
  engine.StepFrames(1);
  // The same event is reused with a new type, so press and release name the same key.
  e.type = SDL_KEYUP;
  EventPump::Deliver(e);
  engine.StepFrames(1);
  ASSERT_EQ(paused, 1);
  EXPECT_EQ(ui.focusedButton(), resume) << "the key that opened the menu shows where the focus is";
  // Had the opening set no focus, this arrow would merely have landed on resume, as a first arrow
  // does in the tests above.
  Key(SDLK_DOWN);
  EXPECT_EQ(ui.focusedButton(), leave) << "the first arrow already moves";
  EXPECT_EQ(resumed + quit, 0);
}

TEST_F(FocusFixture, ClosingAPopUpGivesTheFocusBackToTheButtonThatOpenedIt) {
  int clicks = 0;
  // Settings over the menu, credits over the settings: each close returns one step.
  GameObject* settings = Panel("Settings");
  UiButton* settingsFirst = Button(settings, {-200, 0}, &clicks);
  UiButton* credits = Button(settings, {200, 0}, &clicks);
  UiButton* closeSettings = Button(settings, {0, -200}, &clicks);
  closeSettings->cancel = true;
  closeSettings->onClick.AddListener([settings] { settings->SetActive(false); });
  GameObject* creditsPage = Panel("Credits");
  // Panel gives both pages order 10; raising this one to 20 puts its backdrop over the settings'
  // buttons.
  creditsPage->GetComponent<DisplayLayer>()->sortOrder = 20;
  UiButton* closeCredits = Button(creditsPage, {0, 0}, &clicks);
  closeCredits->cancel = true;
  closeCredits->onClick.AddListener([creditsPage] { creditsPage->SetActive(false); });
  creditsPage->SetActive(false);
  credits->onClick.AddListener([creditsPage] { creditsPage->SetActive(true); });
  settings->SetActive(false);
  // Two buttons stand left of the opener, so it is not the first reachable one. Falling back to
  // the first button would land at x -400 and fail the checks below.
  Button(canvas, {-400, 0}, &clicks);
  Button(canvas, {0, 0}, &clicks);
  UiButton* opener = Button(canvas, {400, 0}, &clicks);
  opener->onClick.AddListener([settings] { settings->SetActive(true); });

  // The first arrow lands at x -400, the next two go by way of 0 to the opener at 400.
  Key(SDLK_DOWN);
  Key(SDLK_RIGHT);
  Key(SDLK_RIGHT);
  ASSERT_EQ(ui.focusedButton(), opener);
  Key(SDLK_RETURN);
  engine.StepFrames(1);
  ASSERT_EQ(ui.focusedButton(), settingsFirst);
  Key(SDLK_RIGHT);
  ASSERT_EQ(ui.focusedButton(), credits);
  Key(SDLK_RETURN);
  engine.StepFrames(1);
  ASSERT_EQ(ui.focusedButton(), closeCredits);

  Key(SDLK_ESCAPE);
  engine.StepFrames(1);
  EXPECT_EQ(ui.focusedButton(), credits) << "back on the button that opened the credits";
  Key(SDLK_ESCAPE);
  engine.StepFrames(1);
  EXPECT_EQ(ui.focusedButton(), opener) << "back on the button that opened the settings";

  // Opened and closed again, the way back is the same.
  Key(SDLK_RETURN);
  engine.StepFrames(1);
  Key(SDLK_ESCAPE);
  engine.StepFrames(1);
  EXPECT_EQ(ui.focusedButton(), opener);
}

TEST_F(FocusFixture, ArrowsReachATextFieldWhereEnterStartsAndEndsTheTyping) {
  int sent = 0;
  auto* field = engine.world().CreateObject("Code", canvas)->AddComponent<UiInputField>();
  field->anchoredPosition = {-100, 100};
  field->sizeDelta = {240, 60};
  UiButton* send = Button(canvas, {150, 100}, &sent);
  // The field and send share the row at y 100, and this button lies straight under the field, so
  // each arrow below has one clear goal.
  UiButton* below = Button(canvas, {-100, -100}, &sent);

  Key(SDLK_DOWN);
  ASSERT_EQ(ui.focusedWidget(), field) << "a field is a stop of the arrows";
  // Three questions are kept apart here: focusedWidget is where the arrows stand, focusedButton is
  // null when that is not a button, and focused is the field being typed in.
  EXPECT_EQ(ui.focusedButton(), nullptr);
  EXPECT_EQ(ui.focused(), nullptr) << "passing over a field does not open the phone's keyboard";
  Key(SDLK_RETURN);
  engine.StepFrames(1);
  ASSERT_EQ(ui.focused(), field) << "Enter starts the typing";
  ui.TypeText("AB1");
  // Enter ends the typing at once, with no frame stepped before the check, whereas starting it is
  // checked after a frame.
  Key(SDLK_RETURN);
  EXPECT_EQ(ui.focused(), nullptr);
  EXPECT_EQ(field->text(), "AB1");
  EXPECT_EQ(ui.focusedWidget(), field) << "the focus stays to go on from";

  Key(SDLK_RETURN);
  engine.StepFrames(1);
  ASSERT_EQ(ui.focused(), field);
  Key(SDLK_RIGHT);  // an arrow leaves the field while typing
  EXPECT_EQ(ui.focused(), nullptr);
  EXPECT_EQ(ui.focusedButton(), send);
  Key(SDLK_LEFT);
  Key(SDLK_DOWN);
  EXPECT_EQ(ui.focusedButton(), below);
  // Both buttons share this counter, so zero shows that Enter acted on the field and never pressed
  // a button.
  EXPECT_EQ(sent, 0);
}
