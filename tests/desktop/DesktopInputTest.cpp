/*
 * Feeds SDL events into DesktopInput and checks both places where they come out: the shared Input
 * state and the UI events handed over by TakeUiEvents. Key and finger events are built by hand and
 * passed to Handle, while pads and joysticks are SDL virtual devices whose events travel through
 * SDL's own queue in Pump. Input is static and outlives a test, so the fixture clears presses and
 * axes before and after each one. Presses stay set until Input::EndFrame, and taking the UI events
 * empties their list, so a check covers what came in since the last such call.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "core/Input.h"
#include "core/Managers.h"
#include "core/Services.h"
#include "platform/desktop/input/DesktopInput.h"

namespace vd {
namespace {

struct InputFixture : ::testing::Test {
    void SetUp() override {
        Services::Reset();
        Managers::ResetAll();
        Input::EndFrame();
        Input::SetAxes(0.0f, 0.0f);
    }
    void TearDown() override {
        Input::EndFrame();
        Input::SetAxes(0.0f, 0.0f);
        Managers::ResetAll();
    }
    // Delivers the events SDL has queued (device changes, pad buttons) to the input.
    void Pump(DesktopInput& input) {
        // Setting a virtual button or axis only stores a state; the update turns it into queued
        // events for the loop to drain. EndOfEvents comes once after the loop, when the whole
        // round is in.
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.Handle(e, {1.0f, 1.0f}, {1280, 720});
        input.EndOfEvents();
    }
    // The scancode is the key's place and the sym is what it prints. Both are parameters so that a
    // test can make them disagree.
    static SDL_Event Key(SDL_Scancode code, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = sym;
        return e;
    }
    // SDL gives finger positions as fractions of the window, so x 0.25 in a window 1280 wide is
    // pixel 320.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

// Keeps the events of one type in their order, so that a test can count them whatever other kinds
// lie between.
template <typename T>
std::vector<T> Only(const std::vector<UiInputEvent>& events) {
    std::vector<T> out;
    for (const auto& e : events) {
        if (const T* t = std::get_if<T>(&e)) out.push_back(*t);
    }
    return out;
}

TEST_F(InputFixture, KeysActByTheirPlaceOnTheKeyboardNotTheirLetter) {
    DesktopInput input;
    // On an AZERTY keyboard the key in Space's place still attacks, whatever letter it prints,
    // and the key printing "a" (in QWERTY's Q place) does nothing.
    input.Handle(Key(SDL_SCANCODE_SPACE, SDLK_z), {1, 1}, {1280, 720});
    EXPECT_TRUE(Input::ButtonDown(Input::Button::Attack));
    // Without this the attack press from Space would still be set in the check of all buttons
    // below.
    Input::EndFrame();
    input.Handle(Key(SDL_SCANCODE_Q, SDLK_a), {1, 1}, {1280, 720});
    for (int b = 0; b < Input::kButtonCount; ++b) EXPECT_FALSE(Input::ButtonDown(static_cast<Input::Button>(b)));
    input.Handle(Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), {1, 1}, {1280, 720});
    EXPECT_TRUE(Input::BackKeyDown());
    input.Handle(Key(SDL_SCANCODE_DOWN, SDLK_DOWN), {1, 1}, {1280, 720});
    input.Handle(Key(SDL_SCANCODE_RETURN, SDLK_RETURN), {1, 1}, {1280, 720});
    const auto nav = Only<UiNavigationEvent>(input.TakeUiEvents());
    // Space and the Q key gave no navigation, so the three events are Escape, Down and Return in
    // the order they were pressed.
    ASSERT_EQ(nav.size(), 3u);
    EXPECT_EQ(nav[0].action, UiNavigation::Back);
    EXPECT_EQ(nav[1].action, UiNavigation::Down);
    EXPECT_EQ(nav[2].action, UiNavigation::Submit);
    // every key that went down tells the UI that the player is on the keys (its focus ring shows)
    input.Handle(Key(SDL_SCANCODE_SPACE, SDLK_SPACE), {1, 1}, {1280, 720});
    EXPECT_EQ(Only<UiKeyPressEvent>(input.TakeUiEvents()).size(), 1u);
}

TEST_F(InputFixture, EveryFingerIsItsOwnPointerAndTouchMadeMouseEventsAreDropped) {
    DesktopInput input;
    input.Handle(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f), {1, 1}, {1280, 720});
    input.Handle(Finger(SDL_FINGERDOWN, 91, 0.75f, 0.5f), {1, 1}, {1280, 720});
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    // SDL puts this id on mouse events it makes up from touches. The finger is already a pointer
    // of its own, so letting them through would count one touch twice.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    synthetic.button.button = SDL_BUTTON_LEFT;
    input.Handle(synthetic, {1, 1}, {1280, 720});
    input.Handle(Finger(SDL_FINGERUP, 77, 0.25f, 0.5f), {1, 1}, {1280, 720});
    input.Handle(Finger(SDL_FINGERDOWN, 12, 0.5f, 0.1f), {1, 1}, {1280, 720});  // takes the freed id
    const auto pointers = Only<UiPointerEvent>(input.TakeUiEvents());
    ASSERT_EQ(pointers.size(), 4u);
    EXPECT_EQ(pointers[0].pointerId, kFirstFingerId);
    EXPECT_EQ(pointers[0].position, glm::vec2(320, 360));
    EXPECT_EQ(pointers[1].pointerId, kFirstFingerId + 1);
    EXPECT_EQ(pointers[2].phase, UiPointerPhase::Up);
    // SDL's id 77 maps to kFirstFingerId and 91 to the next one. Once 77 has lifted, its pointer
    // id is free and finger 12 gets it.
    EXPECT_EQ(pointers[2].pointerId, kFirstFingerId);
    EXPECT_EQ(pointers[3].pointerId, kFirstFingerId);
    EXPECT_FALSE(Input::ButtonDown(Input::Button::Attack));  // the made-up click did not swing
}

TEST_F(InputFixture, AGamepadPluggedInLaterMovesAttacksAndGoesBack) {
    DesktopInput input;
    // Attached after the input was built, so the pad has to be picked up from the device event
    // that Pump delivers.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    Pump(input);
    ASSERT_EQ(input.connectedPads(), 1);
    // This lookup finds only a joystick that is already open, so a null here means the input did
    // not open the pad.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    Pump(input);
    EXPECT_TRUE(Input::ButtonDown(Input::Button::Attack));
    // B casts the third ability and goes back in the menus, but is not the arena's back key;
    // Start is (it opens the in-match menu).
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
    Pump(input);
    EXPECT_TRUE(Input::ButtonDown(Input::Button::Ability3));
    EXPECT_TRUE(Input::CancelKeyDown());
    EXPECT_FALSE(Input::BackKeyDown());
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
    Pump(input);
    EXPECT_TRUE(Input::BackKeyDown());
    // The left stick pushed right past the dead zone moves right (and navigates once).
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    Pump(input);
    // 30000 is about 0.92 of the full 32767, so a bound of 0.8 leaves some room for how the dead
    // zone is applied.
    EXPECT_GT(Input::Horizontal(), 0.8f);
    EXPECT_FLOAT_EQ(Input::Vertical(), 0.0f);
    const auto nav = Only<UiNavigationEvent>(input.TakeUiEvents());
    // The UI events were not taken before this point, so the list holds one navigation for each
    // control in turn: A, B, Start and the stick.
    ASSERT_EQ(nav.size(), 4u);
    EXPECT_EQ(nav[0].action, UiNavigation::Submit);
    EXPECT_EQ(nav[1].action, UiNavigation::Cancel);
    EXPECT_EQ(nav[2].action, UiNavigation::Back);
    EXPECT_EQ(nav[3].action, UiNavigation::Right);
    // A little push stays inside the dead zone.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 4000);
    Pump(input);
    // 4000 is about 0.12 of full travel. It has to read as zero, not as a slow drift.
    EXPECT_FLOAT_EQ(Input::Horizontal(), 0.0f);

    SDL_JoystickDetachVirtual(device);
    Pump(input);
    EXPECT_EQ(input.connectedPads(), 0);
}

TEST_F(InputFixture, MappingsComeFromTheDataFoldersControllerDatabase) {
    const auto folder = std::filesystem::temp_directory_path() / "vd-pad-mappings";
    std::filesystem::create_directories(folder);
    // A made-up pad: its GUID is nobody's, so only this file can map it.
    const char* guid = "03000000de7a0000be7a000000000000";
    std::ofstream(folder / "gamecontrollerdb.txt")
        << "# test\n" << guid << ",Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,\n";
    DesktopInput input;
    // Shows first that SDL does not know this GUID by itself; otherwise the lookup after loading
    // would prove nothing.
    EXPECT_EQ(SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid)), nullptr);
    input.LoadControllerMappings(folder);
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Test Pad"), std::string::npos);
    // SDL returns an allocated copy that the caller has to free.
    SDL_free(mapping);
    input.LoadControllerMappings(folder / "missing");  // no file there: nothing happens
    std::filesystem::remove_all(folder);
}

TEST_F(InputFixture, AJoystickWithoutAMappingStillMovesAndAttacks) {
    DesktopInput input;
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
    ASSERT_GE(device, 0) << SDL_GetError();
    Pump(input);
    // The test is about reading raw axes, buttons and hats. If SDL treats the device as a
    // controller that path does not run, so the test is skipped, and the device is detached first
    // so that it does not stay around for later tests.
    if (SDL_IsGameController(device)) {
        SDL_JoystickDetachVirtual(device);
        GTEST_SKIP() << "SDL maps this virtual joystick itself";
    }
    ASSERT_EQ(input.connectedPads(), 1);
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);
    // SDL counts up as negative on this axis while Input::Vertical counts it as positive, so
    // -30000 has to come out above 0.8.
    SDL_JoystickSetVirtualAxis(stick, 1, -30000);  // pushed away: up
    SDL_JoystickSetVirtualButton(stick, 0, 1);
    Pump(input);
    EXPECT_GT(Input::Vertical(), 0.8f);
    EXPECT_TRUE(Input::ButtonDown(Input::Button::Attack));
    SDL_JoystickSetVirtualAxis(stick, 1, 0);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_LEFT);
    Pump(input);
    // A hat has no travel to measure, so left counts as a full -1.
    EXPECT_FLOAT_EQ(Input::Horizontal(), -1.0f);
    SDL_JoystickDetachVirtual(device);
    Pump(input);
    EXPECT_EQ(input.connectedPads(), 0);
}

}  // namespace
}  // namespace vd
