#include "platform/keymap_sdl.h"

#include <array>

#include "platform/cp437.h"

namespace orv::platform {

namespace {

// A key code of the tables: 0 no key, 1-255 that character, kExt + n the
// extended key with scan code n.
constexpr int kExt = 0x100;
constexpr int ext(int scan) { return kExt | scan; }

Key to_key(int code) {
  if (code == 0) return {};
  if (code & kExt) return extended_key(code & 0xFF);
  return Key(1, static_cast<char>(code));
}

// The keys that are not characters, with what the PC keyboard gives for
// them alone, with Shift, with Ctrl and with Alt. The keypad rows give
// their cursor keys only while Num Lock is off; with it on, text input
// types the digits.
struct SpecialKey {
  SDL_Keycode keycode;
  int plain, shift, ctrl, alt;
  bool keypad = false;
};

constexpr int kF1 = 59, kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;

constexpr SpecialKey kSpecialKeys[] = {
    {SDLK_RETURN, 13, 13, 10, ext(28)},
    {SDLK_KP_ENTER, 13, 13, 10, ext(166)},
    {SDLK_BACKSPACE, 8, 8, 127, ext(14)},
    {SDLK_TAB, 9, ext(15), ext(148), ext(165)},
    {SDLK_ESCAPE, 27, 27, 27, ext(1)},
    {SDLK_F1, ext(kF1 + 0), ext(kShiftF1 + 0), ext(kCtrlF1 + 0), ext(kAltF1 + 0)},
    {SDLK_F2, ext(kF1 + 1), ext(kShiftF1 + 1), ext(kCtrlF1 + 1), ext(kAltF1 + 1)},
    {SDLK_F3, ext(kF1 + 2), ext(kShiftF1 + 2), ext(kCtrlF1 + 2), ext(kAltF1 + 2)},
    {SDLK_F4, ext(kF1 + 3), ext(kShiftF1 + 3), ext(kCtrlF1 + 3), ext(kAltF1 + 3)},
    {SDLK_F5, ext(kF1 + 4), ext(kShiftF1 + 4), ext(kCtrlF1 + 4), ext(kAltF1 + 4)},
    {SDLK_F6, ext(kF1 + 5), ext(kShiftF1 + 5), ext(kCtrlF1 + 5), ext(kAltF1 + 5)},
    {SDLK_F7, ext(kF1 + 6), ext(kShiftF1 + 6), ext(kCtrlF1 + 6), ext(kAltF1 + 6)},
    {SDLK_F8, ext(kF1 + 7), ext(kShiftF1 + 7), ext(kCtrlF1 + 7), ext(kAltF1 + 7)},
    {SDLK_F9, ext(kF1 + 8), ext(kShiftF1 + 8), ext(kCtrlF1 + 8), ext(kAltF1 + 8)},
    {SDLK_F10, ext(kF1 + 9), ext(kShiftF1 + 9), ext(kCtrlF1 + 9), ext(kAltF1 + 9)},
    {SDLK_F11, ext(133), ext(135), ext(137), ext(139)},
    {SDLK_F12, ext(134), ext(136), ext(138), ext(140)},
    {SDLK_UP, ext(72), ext(72), ext(141), ext(152)},
    {SDLK_DOWN, ext(80), ext(80), ext(145), ext(160)},
    {SDLK_LEFT, ext(75), ext(75), ext(115), ext(155)},
    {SDLK_RIGHT, ext(77), ext(77), ext(116), ext(157)},
    {SDLK_HOME, ext(71), ext(71), ext(119), ext(151)},
    {SDLK_END, ext(79), ext(79), ext(117), ext(159)},
    {SDLK_PAGEUP, ext(73), ext(73), ext(132), ext(153)},
    {SDLK_PAGEDOWN, ext(81), ext(81), ext(118), ext(161)},
    {SDLK_INSERT, ext(82), ext(82), ext(146), ext(162)},
    {SDLK_DELETE, ext(83), ext(83), ext(147), ext(163)},
    {SDLK_KP_8, ext(72), ext(72), ext(141), 0, true},
    {SDLK_KP_2, ext(80), ext(80), ext(145), 0, true},
    {SDLK_KP_4, ext(75), ext(75), ext(115), 0, true},
    {SDLK_KP_6, ext(77), ext(77), ext(116), 0, true},
    {SDLK_KP_7, ext(71), ext(71), ext(119), 0, true},
    {SDLK_KP_1, ext(79), ext(79), ext(117), 0, true},
    {SDLK_KP_9, ext(73), ext(73), ext(132), 0, true},
    {SDLK_KP_3, ext(81), ext(81), ext(118), 0, true},
    {SDLK_KP_0, ext(82), ext(82), ext(146), 0, true},
    {SDLK_KP_PERIOD, ext(83), ext(83), ext(147), 0, true},
    {SDLK_KP_5, 0, 0, ext(143), 0, true},
};

// The control characters a PC types with Ctrl and a punctuation key (by
// the character the key types). Space stays a space with Ctrl or Alt.
struct CtrlKey {
  SDL_Keycode keycode;
  int ctrl;
};
constexpr CtrlKey kCtrlKeys[] = {
    {SDLK_SPACE, ' '}, {SDLK_LEFTBRACKET, 27}, {SDLK_BACKSLASH, 28}, {SDLK_RIGHTBRACKET, 29},
    {SDLK_6, 30},      {SDLK_MINUS, 31},       {SDLK_2, ext(3)},
};

// PC scan codes of the letter keys A to Z, by position (SDL's scancodes
// name the key at the US position, as the PC's do).
constexpr std::array<int, 26> kLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// Alt with the digit row: Alt-1..Alt-9 are 120..128, Alt-0 129; then the
// minus and equals keys, 130 and 131.
constexpr int kAltDigit1 = 120;
constexpr int kAltMinus = 130, kAltEquals = 131;

}  // namespace

bool text_input_blocked(std::uint16_t modifiers) { return (modifiers & (KMOD_CTRL | KMOD_ALT)) != 0; }

Key key_for_sdl(SDL_Keycode keycode, SDL_Scancode scancode, std::uint16_t modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  for (const SpecialKey& k : kSpecialKeys) {
    if (k.keycode != keycode) continue;
    if (k.keypad && (modifiers & KMOD_NUM) && !alt && !ctrl) return {};
    return to_key(alt ? k.alt : ctrl ? k.ctrl : shift ? k.shift : k.plain);
  }
  if (alt) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
      return extended_key(kLetterScan[static_cast<std::size_t>(scancode - SDL_SCANCODE_A)]);
    // SDL's digit row runs 1..9, then 0, as Alt-1..Alt-9, Alt-0 do.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
      return extended_key(kAltDigit1 + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_MINUS) return extended_key(kAltMinus);
    if (scancode == SDL_SCANCODE_EQUALS) return extended_key(kAltEquals);
    if (scancode == SDL_SCANCODE_SPACE) return Key(1, ' ');
    return {};
  }
  if (!ctrl) return {};
  if (keycode >= SDLK_a && keycode <= SDLK_z) return Key(1, static_cast<char>(keycode - SDLK_a + 1));
  for (const CtrlKey& k : kCtrlKeys)
    if (k.keycode == keycode) return to_key(k.ctrl);
  return {};
}

std::vector<Key> keys_for_text(std::string_view utf8) {
  std::vector<Key> keys;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1Fu;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0Fu;
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07u;
      extra = 3;
    } else {
      ++i;  // a stray continuation byte
      continue;
    }
    ++i;
    bool whole = true;
    for (int n = 0; n < extra; ++n, ++i) {
      if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
        whole = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
    }
    if (!whole) continue;
    if (const int c = cp437_from_unicode(cp); c >= 0) keys.emplace_back(1, static_cast<char>(c));
  }
  return keys;
}

}  // namespace orv::platform
