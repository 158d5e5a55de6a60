// The command prompt: the banner a player is greeted with, the main menu and
// its key commands, ship information, the corporate menu and quitting.
#include "session.h"

#include <cctype>
#include <cstdlib>

#include "session_parts.h"
#include "texts.h"

namespace orv::practice {

// Text with colour codes goes through out(), while the malformed sequences and the filler go
// through send(), which appends its bytes to pending_ unchanged. Nothing here reads a key, so the
// whole greeting is still waiting in pending_ when the first command prompt is added behind it.
void Session::banner() {
  out("\x1b[2J\x1b[H");
  out("`W          Welcome to the practice universe!\r\n\r\n");
  out("`gSeed `y" + num(static_cast<long long>(u_.seed)) + "`g, `y" + num(u_.size) +
      " `gsectors. Nothing you do here reaches a real game.\r\n");
  out("`gYour ship `cWayfarer`g is docked in sector `y1`g, Sol.\r\n\r\n");
  if (options_.broken_escapes) {
    // Sequences a sloppy board might send: cut short by a blank, too long,
    // unknown final letters, out-of-range positions, a lone ESC at a line end.
    send("\x1b[1;3 \r\n");
    send("\x1b[" + std::string(70, '1') + "m\r\n");
    send("\x1b[Z\x1b[?7h\x1b[99;999H\x1b[5B\x1b[M\r\n");
    // Both sends append to pending_, so this ESC and the "[0m" of the next call stand side by side
    // there and form one complete reset sequence. The lone ESC is the second one, just before the
    // line end.
    send("\x1b");
    send("[0m\x1b\r\n");
  }
  // The filler grows by whole lines of 59 bytes and is then cut to the exact size. A burst of 100
  // takes two lines, 118 bytes, and keeps the first 100. The cut can fall inside a line, so a line
  // end is sent after it to keep the first prompt off the filler's last line.
  if (options_.burst > 0) {
    std::string filler;
    static constexpr std::string_view kLine = "  .   .  subspace static on the long-range scanner  .   .\r\n";
    while (filler.size() < options_.burst) filler += kLine;
    filler.resize(options_.burst);
    send(filler);
    send("\r\n");
  }
}

void Session::command_prompt() {
  out("\r\n`mCommand `y[`YTL=`y00:00:00`y]`m:`y[`Y" + num(sector_) + "`y] `m(`Y?=Help`m)`y : ");
}

// Each round prompts, takes one key, moves the game clock on by six seconds and runs the command
// to its end before prompting again. The session's other menus are entered from here and come back
// here by returning.
void Session::command_loop() {
  while (!quit_) {
    command_prompt();
    const int k = key();
    tick(6);
    // A digit is already the start of a sector number, so it is handed on to read_sector and not
    // lost. Zero cannot start one and falls through to the default case, which only prompts again.
    if (k >= '1' && k <= '9') {
      move_to(read_sector(k));
      continue;
    }
    // Letters work in either case. Each case writes the letter itself as the echo, so a new
    // command needs its own out() line before it acts.
    switch (std::toupper(k)) {
      case '\r':
        out("\r\n");
        break;
      case 'D':
        out("D\r\n`M<Re-Display>\r\n\r\n");
        display_sector(sector_);
        break;
      case 'M': {
        // The current sector is passed as the fallback. If it comes back, move_to reports that the
        // ship is already there and no turns are spent.
        out("M\r\n`M<Move>\r\n`mTo which sector `y[" + num(sector_) + "] `m? ");
        const long long t = read_number(sector_);
        move_to(static_cast<int>(t));
        break;
      }
      case 'P':
        out("P\r\n");
        port_menu();
        break;
      case 'C':
        out("C\r\n");
        computer();
        break;
      case 'I':
        out("I\r\n");
        info();
        break;
      case 'L':
        out("L\r\n");
        land();
        break;
      case 'E':
        out("E\r\n");
        probe();
        break;
      case 'A':
        out("A\r\n");
        attack();
        break;
      case 'F':
        out("F\r\n");
        deploy_fighters();
        break;
      case 'T':
        out("T\r\n");
        corporate();
        break;
      case 'Q':
        out("Q\r\n");
        if (quit()) return;
        break;
      case '?':
        out("?\r\n");
        main_help();
        break;
      default:
        break;
    }
  }
}

// A sector number typed at the command prompt, its first digit already
// read. Enter ends it; so does a number from 600 on or a fourth digit, which
// no further digit could turn into a sector of this universe, so that
// players and their macros send those without Enter.
int Session::read_sector(int first) {
  std::string text(1, static_cast<char>(first));
  send(text);
  // With 59 typed the loop still waits, since 590 to 599 may follow. With 600 it stops after the
  // third digit, and 1234 stops after the fourth because 123 was still below 600.
  while (std::atoi(text.c_str()) < 600 && text.size() < 4) {
    const int k = key();
    if (k == '\r') break;
    if (k >= '0' && k <= '9') {
      text += static_cast<char>(k);
      send(std::string(1, static_cast<char>(k)));
    } else if ((k == 8 || k == 127) && !text.empty()) {
      text.pop_back();
      send("\b \b");
      // Rubbing out the last digit gives up the entry. move_to takes the 0 as a silent cancel and
      // writes only a line end.
      if (text.empty()) return 0;
    }
  }
  return std::atoi(text.c_str());
}

void Session::main_help() {
  out("\r\n`y<`MMain Menu`y>\r\n\r\n"
      "`y<`WD`y> `gRe-display sector       `y<`WP`y> `gPort and trade\r\n"
      "`y<`WM`y> `gMove to a sector        `y<`WL`y> `gLand on a planet\r\n"
      "`y<`WC`y> `gOnboard computer        `y<`WI`y> `gShip information\r\n"
      "`y<`WE`y> `gLaunch an Ether Probe   `y<`WA`y> `gAttack\r\n"
      "`y<`WF`y> `gDeploy fighters         `y<`WT`y> `gCorporate menu\r\n"
      "`y<`WQ`y> `gQuit the game\r\n"
      "`gA sector number followed by Enter moves there.\r\n");
}

// Shared by the command prompt, the computer and the autopilot's stop question, so it only reads
// the session's state and never waits for a key.
void Session::info() {
  std::string holds = num(holds_) + " -";
  for (int k = 0; k < 3; ++k) {
    // Goods that are not aboard are left out of the line. A new session's cargo of 10, 0, 0 in 50
    // holds starts it with "50 - Fuel Ore=10".
    if (cargo_[static_cast<std::size_t>(k)] > 0) {
      holds += std::string(" ") + (k == 0 ? "Fuel Ore" : k == 1 ? "Organics" : "Equipment") + "=" +
               num(cargo_[static_cast<std::size_t>(k)]);
    }
  }
  if (colonists_ > 0) holds += " Colonists=" + num(colonists_);
  holds += " Empty=" + num(empty_holds());
  // Fifteen columns fit the longest labels, such as "TransWarp Drive", and keep the colons in one
  // line.
  auto row = [](std::string_view label, const std::string& value) {
    return "`g" + ljust(label, 15) + "`y: `c" + value + "\r\n";
  };
  std::string t = "\r\n`M<Info>\r\n\r\n";
  t += row("Trader Name", "Captain Practice");
  t += row("Rank and Exp", num(experience_) + " points, Alignment=" + num(alignment_) + " Civilian");
  t += row("Corp", "# 7, Practice Corp");
  t += row("Ship Name", "Wayfarer");
  t += row("Ship Info", "Merchant Cruiser");
  t += row("Date Built", date_text());
  t += row("Current Sector", num(sector_));
  t += row("Turns left", num(turns_));
  t += row("Total Holds", holds);
  t += row("Fighters", commas(fighters_));
  t += row("Shield points", commas(shields_));
  t += row("Armid Mines", num(armid_));
  t += row("Limpet Mines", num(limpet_));
  t += row("Photon Missiles", num(photons_));
  t += row("Mine Disruptors", num(disruptors_));
  t += row("Ether Probes", num(probes_));
  t += row("Planet Scanner", options_.scanner ? "Yes" : "No");
  t += row("TransWarp Drive", options_.transwarp ? "Yes" : "No");
  t += row("Credits", commas(credits_));
  t += "\r\n";
  out(t);
}

bool Session::quit() {
  out("\r\n`mAre you sure you want to quit? `y(Y/N) ");
  if (!yes_key()) return false;
  out("\r\n`gGoodbye, Captain. Come back soon!\r\n");
  // command_loop leaves on the true result, and the flag also makes its loop condition false.
  quit_ = true;
  return true;
}

// Only Q leaves this menu. Any key without a meaning here, Enter included, just brings the prompt
// up again.
void Session::corporate() {
  for (;;) {
    out("\r\n`mCorporate command `y[`YTL=`y00:00:00`y]`m:`y[`Y" + num(sector_) + "`y] `m(`Y?=Help`m)`y? ");
    const int k = upper_key();
    if (k == 'Q') {
      out("Q\r\n");
      return;
    }
    if (k == 'L') {
      out("L\r\n\r\n`gCorp # 7, `cPractice Corp\r\n`g  Captain Practice (CEO)\r\n`g  Selka Marr\r\n");
    } else if (k == '?') {
      out("?\r\n\r\n`y<`WL`y> `gList the members   `y<`WQ`y> `gLeave the corporate menu\r\n");
    }
  }
}

}  // namespace orv::practice
