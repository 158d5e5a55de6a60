// The window's keyboard: SDL key events turned into the keys the program
// reads (see Key in platform.h).
//
// Printable characters come through SDL's text input, so that the player's
// keyboard layout decides what a key types; the key-down events give only
// what text input cannot: Enter, Backspace, Tab, Escape, the control
// characters, and the extended keys (character 0, then the PC scan code).
// Alt-letters and Alt-digits follow the key's position, as the PC's scan
// codes do; Ctrl-letters follow the letter the key types.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace orv::platform {

// The key one key-down event gives, or empty when the event gives none of
// its own (a printable character arrives by text input instead, or the
// combination means nothing on a PC keyboard).
Key key_for_sdl(SDL_Keycode keycode, SDL_Scancode scancode, std::uint16_t modifiers);

// True when the text input that follows a key-down with these modifiers is
// not typed text: with Ctrl or Alt held the key-down alone stands for the
// key. AltGr (SDL's KMOD_MODE) still types text.
bool text_input_blocked(std::uint16_t modifiers);

// The keys one text-input event types: each character as its byte of the PC
// character set (code page 437). Characters the PC set lacks are dropped.
std::vector<Key> keys_for_text(std::string_view utf8);

}  // namespace orv::platform
