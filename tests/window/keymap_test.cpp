// The window's key table: SDL key events to the keys the program reads.
// Named keys are checked against the script's key names, so that a key
// typed in the window and the same key in a script are one key.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "platform/keymap_sdl.h"
#include "platform/script.h"

namespace orv::platform {
namespace {

// The key a script name stands for.
Key named(const char* name) {
  const auto k = key_from_name(name);
  EXPECT_TRUE(k.has_value()) << name;
  return k.value_or(Key{});
}

std::string show(const Key& k) {
  std::string out;
  for (unsigned char c : k) out += std::to_string(c) + " ";
  return out.empty() ? "(none)" : out;
}

TEST(KeyTable, KeyDownEventsGiveThePcKeys) {
  const struct {
    SDL_Keycode sym;
    SDL_Scancode scan;
    std::uint16_t mod;
    Key want;
    const char* what;
  } cases[] = {
      {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, named("Enter"), "Enter"},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, named("Enter"), "keypad Enter"},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, named("Backspace"), "Backspace"},
      {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, named("Tab"), "Tab"},
      {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, extended_key(15), "Shift-Tab"},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, named("Esc"), "Escape"},
      {SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, named("F1"), "F1"},
      {SDLK_F5, SDL_SCANCODE_F5, KMOD_NONE, named("F5"), "F5"},
      {SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, named("F10"), "F10"},
      {SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, named("F11"), "F11"},
      {SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, named("F12"), "F12"},
      {SDLK_F1, SDL_SCANCODE_F1, KMOD_RSHIFT, extended_key(84), "Shift-F1"},
      {SDLK_F10, SDL_SCANCODE_F10, KMOD_LCTRL, extended_key(103), "Ctrl-F10"},
      {SDLK_F12, SDL_SCANCODE_F12, KMOD_LALT, extended_key(140), "Alt-F12"},
      {SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, named("Up"), "Up"},
      {SDLK_UP, SDL_SCANCODE_UP, KMOD_LSHIFT, named("Up"), "Shift-Up"},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, named("Down"), "Down"},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, named("Left"), "Left"},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, named("Right"), "Right"},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, extended_key(115), "Ctrl-Left"},
      {SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, named("Home"), "Home"},
      {SDLK_END, SDL_SCANCODE_END, KMOD_NONE, named("End"), "End"},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, named("PgUp"), "PgUp"},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, named("PgDn"), "PgDn"},
      {SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, named("Ins"), "Ins"},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, named("Del"), "Del"},
      // The keypad is a cursor pad with Num Lock off and types digits
      // (by text input) with it on.
      {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, named("Up"), "keypad 8, Num Lock off"},
      {SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NONE, named("PgDn"), "keypad 3, Num Lock off"},
      {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, named("Del"), "keypad ., Num Lock off"},
      {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, {}, "keypad 8, Num Lock on"},
      // Printable keys type through text input, whatever the layout.
      {SDLK_a, SDL_SCANCODE_A, KMOD_NONE, {}, "a"},
      {SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_CAPS, {}, "Shift-a"},
      {SDLK_1, SDL_SCANCODE_1, KMOD_NONE, {}, "1"},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, {}, "Space"},
      // Ctrl-letters follow the letter the key types.
      {SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, named("Ctrl-A"), "Ctrl-A"},
      {SDLK_x, SDL_SCANCODE_X, KMOD_RCTRL, named("Ctrl-X"), "Ctrl-X"},
      {SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT, named("Ctrl-Z"), "Ctrl-Shift-Z"},
      {SDLK_a, SDL_SCANCODE_Q, KMOD_LCTRL, named("Ctrl-A"), "Ctrl-A on AZERTY (key at Q)"},
      {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL, named("Esc"), "Ctrl-["},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LCTRL, named("Space"), "Ctrl-Space"},
      {SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL, {}, "Ctrl-1 (nothing on a PC)"},
      // Alt-letters follow the key's position, like the PC's scan codes.
      {SDLK_a, SDL_SCANCODE_Q, KMOD_LALT, named("Alt-Q"), "Alt on AZERTY key at Q"},
      {SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, named("Alt-Q"), "right Alt-Q"},
      {SDLK_m, SDL_SCANCODE_M, KMOD_LALT | KMOD_LSHIFT, named("Alt-M"), "Alt-Shift-M"},
      {SDLK_x, SDL_SCANCODE_X, KMOD_LALT | KMOD_LCTRL, named("Alt-X"), "Ctrl-Alt-X"},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LALT, extended_key(130), "Alt-minus"},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LALT, named("Space"), "Alt-Space"},
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_LALT, {}, "Alt-; (nothing)"},
      // AltGr is not Alt: it types the layout's third character (text).
      {SDLK_q, SDL_SCANCODE_Q, KMOD_MODE, {}, "AltGr-Q"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(show(key_for_sdl(c.sym, c.scan, c.mod)), show(c.want)) << c.what;
}

TEST(KeyTable, EveryAltLetterAndDigitMatchesItsScriptName) {
  for (int i = 0; i < 26; ++i) {
    const std::string name = std::string("Alt-") + static_cast<char>('A' + i);
    const auto scan = static_cast<SDL_Scancode>(SDL_SCANCODE_A + i);
    EXPECT_EQ(show(key_for_sdl(SDLK_a + i, scan, KMOD_LALT)), show(named(name.c_str()))) << name;
  }
  // SDL's digit row runs 1..9, 0.
  for (int i = 0; i < 10; ++i) {
    const char digit = static_cast<char>(i == 9 ? '0' : '1' + i);
    const std::string name = std::string("Alt-") + digit;
    const auto scan = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i);
    EXPECT_EQ(show(key_for_sdl(digit, scan, KMOD_LALT)), show(named(name.c_str()))) << name;
  }
}

TEST(KeyTable, TextInputTypesPcCharacters) {
  const struct {
    const char* utf8;
    std::vector<Key> want;
  } cases[] = {
      {"a", {"a"}},
      {"Q~", {"Q", "~"}},
      {"\xC3\xA9", {"\x82"}},                  // é
      {"\xC2\xA3" "1", {"\x9C", "1"}},         // £ then 1
      {"\xE2\x96\x91", {"\xB0"}},              // light shade
      {"\xE2\x82\xAC", {}},                    // € is not in the PC set
      {"\xF0\x9F\x98\x80" "x", {"x"}},         // an emoji is dropped, x kept
      {"\xC3", {}},                            // cut short
      {"\xA9z", {"z"}},                        // stray continuation byte
      {"\x7F", {}},                            // DEL is no typed character
  };
  for (const auto& c : cases) {
    const std::vector<Key> got = keys_for_text(c.utf8);
    std::string g, w;
    for (const Key& k : got) g += show(k) + "| ";
    for (const Key& k : c.want) w += show(k) + "| ";
    EXPECT_EQ(g, w) << c.utf8;
  }
}

// The font shows code c as kCp437[c]; typing that character must give c
// back, for every printable code, or the player types one character and
// the game gets another. The control codes' glyph forms type nothing.
TEST(KeyTable, EveryPrintablePcCharacterTypesItsOwnCode) {
  for (int c = 0; c < 256; ++c) {
    const char32_t shown = kCp437[static_cast<std::size_t>(c)];
    const bool printable = (c >= 32 && c < 127) || c >= 128;
    EXPECT_EQ(cp437_from_unicode(shown), printable ? c : (shown == U' ' ? 32 : -1)) << "code " << c;
  }
}

TEST(KeyTable, CtrlAndAltBlockTheTextOfTheirKeyButAltGrDoesNot) {
  EXPECT_TRUE(text_input_blocked(KMOD_LCTRL));
  EXPECT_TRUE(text_input_blocked(KMOD_RALT));
  EXPECT_TRUE(text_input_blocked(KMOD_LALT | KMOD_NUM));
  EXPECT_FALSE(text_input_blocked(KMOD_MODE));
  EXPECT_FALSE(text_input_blocked(KMOD_LSHIFT | KMOD_CAPS | KMOD_NUM));
}

}  // namespace
}  // namespace orv::platform
