// The onboard computer: course plots, the game statistics, the planet,
// fighter, mine and fleet scans, disruptors and photons, and the
// machine-oriented interrogation mode that the player's program captures.
#include "session.h"

#include <cctype>

#include "session_parts.h"
#include "texts.h"

namespace orv::practice {

// Runs as a nested loop under the command prompt until Q. Each key read at this prompt costs three
// seconds of game time, half of what a key at the main prompt costs.
void Session::computer() {
  for (;;) {
    out("\r\n`mComputer command `y[`YTL=`y00:00:00`y]`m:`y[`Y" + num(sector_) + "`y] `m(`Y?=Help`m)`y? ");
    const int k = key();
    tick(3);
    if (k == 176) {
      // The interrogation mode is entered by six bytes, 176 to 181.
      bool ok = true;
      // The bytes must follow in exact order, and reading stops at the first wrong one. That wrong
      // byte is used up: 176, 177, Q returns to the prompt without leaving the computer, and the Q
      // has to be sent again.
      for (int expected = 177; expected <= 181 && ok; ++expected) ok = key() == expected;
      if (ok) interrogation();
      continue;
    }
    switch (std::toupper(k)) {
      case 'Q':
        out("Q\r\n");
        return;
      case 'F':
        out("F\r\n");
        course_plot();
        break;
      case 'V':
        out("V\r\n");
        game_stats();
        break;
      case 'Y':
        out("Y\r\n");
        planet_scan(false);
        break;
      case 'X':
        out("X\r\n");
        planet_scan(true);
        break;
      case 'G':
        out("G\r\n");
        fighter_scan();
        break;
      case 'K':
        out("K\r\n");
        mine_scan();
        break;
      case 'Z':
        out("Z\r\n");
        fleet_scan();
        break;
      case 'W':
        out("W\r\n");
        disruptor();
        break;
      case 'P':
        out("P\r\n");
        photon();
        break;
      case 'I':
        out("I\r\n");
        info();
        break;
      case '?':
        out("?\r\n\r\n`y<`MComputer`y>\r\n"
            "`y<`WF`y> `gPlot a course          `y<`WV`y> `gGame statistics\r\n"
            "`y<`WY`y> `gPersonal planets       `y<`WX`y> `gCorporate planets\r\n"
            "`y<`WG`y> `gDeployed fighters      `y<`WK`y> `gDeployed mines\r\n"
            "`y<`WZ`y> `gActive ship scan       `y<`WI`y> `gShip information\r\n"
            "`y<`WW`y> `gLaunch a Mine Disruptor `y<`WP`y> `gFire a Photon Missile\r\n"
            "`y<`WQ`y> `gLeave the computer\r\n");
        break;
      default:
        break;
    }
  }
}

// The machine-oriented mode: one-letter commands, plain listings, each
// answer ended by the ": " prompt. Nothing is echoed except the sector
// numbers typed at the course-plot prompts.
void Session::interrogation() {
  // Everything in this mode is written with send(), so the listings bypass the colour markup. This
  // first prompt shows that the mode is on. Every path through the loop except Q must end with the
  // same prompt, because it marks the end of an answer.
  send("\r\n: ");
  for (;;) {
    const int k = std::toupper(key());
    switch (k) {
      case 'I': {
        std::string t = "\r\n";
        for (int s = 1; s <= u_.size; ++s) {
          // The listing holds only sectors the player has learned by visiting or displaying them,
          // in rising order. With none known, the answer would be an empty line and the prompt.
          if (knows(s)) t += sector_listing_line(u_, s) + "\r\n";
        }
        send(t + ": ");
        break;
      }
      case 'R': {
        std::string t = "\r\n";
        for (int s = 1; s <= u_.size; ++s) {
          const Sector& sec = u_.at(s);
          // The port is optional, so its presence is tested before its class. Classes 0 and 9,
          // shown elsewhere as Special and StarDock, are not trading ports and have no line in the
          // report.
          if (knows(s) && sec.port && sec.port->port_class >= 1 && sec.port->port_class <= 8) {
            t += port_report_line(*sec.port, s) + "\r\n";
          }
        }
        send(t + ": ");
        break;
      }
      case 'F': {
        send("\r\nFM > ");
        // The start falls back to the ship's own sector. The destination falls back to 0, which
        // the range check below turns into an error answer, so a missing destination never reaches
        // the route search.
        const long long from = read_number(sector_);
        send("  TO > ");
        const long long to = read_number(0);
        // The check comes before the narrowing to int and before course(), which therefore sees
        // only sector numbers from 1 to the universe's size.
        if (from < 1 || from > u_.size || to < 1 || to > u_.size) {
          send("Error - sector out of range\r\n: ");
          break;
        }
        std::string t;
        const auto path = u_.course(static_cast<int>(from), static_cast<int>(to));
        // path_lines receives knows() as a callback, so the text of the route can depend on which
        // sectors this player has learned without the function needing access to the session.
        for (const std::string& line : path_lines(path, [this](int s) { return knows(s); })) t += line + "\r\n";
        send(t + ": ");
        break;
      }
      // Returns to the computer's loop, which then shows its own coloured prompt. No ": " is sent
      // here, as the mode is over.
      case 'Q':
        send("\r\n");
        return;
      default:
        send("\r\n: ");
        break;
    }
  }
}

// The readable twin of the interrogation mode's F command: the same fallbacks and range check, but
// with coloured text and a headline. It only looks the route up; the ship stays where it is and no
// turns are used.
void Session::course_plot() {
  out("\r\n`mWhat is the starting sector `y[" + num(sector_) + "] `m? ");
  const long long from = read_number(sector_);
  out("`mWhat is the destination sector `m? ");
  const long long to = read_number(0);
  if (from < 1 || from > u_.size || to < 1 || to > u_.size) {
    out("\r\n`RThat sector does not exist in this universe!\r\n");
    return;
  }
  const auto path = u_.course(static_cast<int>(from), static_cast<int>(to));
  // The path includes its starting sector, so the hops are one fewer than its entries: 1, 5, 9, 12
  // has four sectors and three hops.
  out("\r\n`gThe shortest path `y(`c" + num(static_cast<long long>(path.size()) - 1) + " `ghops`y) `gfrom sector `y" +
      num(from) + " `gto sector `y" + num(to) + " `gis:\r\n");
  for (const std::string& line : path_lines(path, [this](int s) { return knows(s); })) out("`y" + line + "\r\n");
}

// Sums over the whole universe, including sectors the player has never seen and deployments of
// every owner. In a shared game the figures therefore also reflect what other players have done.
void Session::game_stats() {
  long long cash = 0, fighters = 0, mines = 0;
  int planets = 0, citadels = 0;
  for (int s = 1; s <= u_.size; ++s) {
    const Sector& sec = u_.at(s);
    if (sec.port && sec.port->port_class >= 1 && sec.port->port_class <= 8) cash += sec.port->credits;
    fighters += sec.fighters.count;
    mines += sec.armid.count + sec.limpet.count;
    for (const Planet& p : sec.planets) {
      ++planets;
      if (p.citadel > 0) ++citadels;
    }
  }
  // Whole-number percentage, rounded down: 3 citadels on 7 planets give 300 / 7 = 42. The test for
  // zero keeps an empty universe from dividing by zero. Citadels still being built have a negative
  // level and are not counted.
  const int pct = planets == 0 ? 0 : citadels * 100 / planets;
  std::string t = "\r\n`W         Current Stats for this practice universe\r\n";
  t += "`y         =-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=\r\n";
  t += "`g   Cash in all open ports: a combined worth of `y" + commas(cash) + "`g.\r\n";
  t += "`y       " + num(planets) + " `gplanets, `y" + num(pct) + "% `gwith Citadels.\r\n";
  t += "`y       " + commas(fighters) + " `gFighters and `y" + commas(mines) +
       " `gMines are deployed in the Universe.\r\n";
  t += "\r\n";
  out(t);
}

// One routine serves both the personal and the corporate list; the flag picks the owner to look
// for and the wording. Rows are collected separately from the heading because whether a table is
// shown at all is known only after the search.
void Session::planet_scan(bool corporate) {
  const Owner owner = corporate ? Owner::kCorp : Owner::kPlayer;
  std::string t = "\r\n" + std::string(27, ' ') + (corporate ? "`WCorporate Planet Scan" : "`WPersonal Planet Scan") +
                  "\r\n\r\n";
  const std::string rule = "`m  ----  ------------------------  ------ ------ ------  --------  -------\r\n";
  std::string lines;
  int count = 0;
  long long fighters = 0;
  for (int s = 1; s <= u_.size; ++s) {
    for (const Planet& p : u_.at(s).planets) {
      if (p.owner != owner) continue;
      ++count;
      fighters += p.fighters;
      // The sign of the level carries the state: above zero is a finished citadel of that level,
      // below zero is one under construction, and zero is none.
      const std::string citadel = p.citadel > 0 ? "Level " + num(p.citadel) : p.citadel < 0 ? "Building" : "None";
      // The widths include the gaps between the columns. The ore column is 8 wide for two blanks
      // and the six dashes of the rule, and fighters take 10 for two blanks and eight dashes. A
      // changed width must be changed in the rule and the heading as well.
      lines += "`y  " + rjust(s, 4) + "  `c" + ljust("(" + std::string(1, p.planet_class) + ") " + p.name, 24) + "`y" +
               rjust(p.stock[0], 8) + rjust(p.stock[1], 7) + rjust(p.stock[2], 7) + rjust(p.fighters, 10) + "  `g" +
               citadel + "\r\n";
    }
  }
  // An owner without planets gets one sentence in place of an empty table with a zero total.
  if (count == 0) {
    t += corporate ? "`gNo Planets belong to your Corporation.\r\n\r\n" : "`gNo Planets in your name.\r\n\r\n";
    out(t);
    return;
  }
  t += "`M  Sect  Planet Name                  Ore    Org    Equ  Fighters  Citadel\r\n" + rule + lines + rule;
  t += "`y" + std::string(51, ' ') + "Total  " + num(count) + " planets, " + commas(fighters) + " fighters\r\n\r\n";
  out(t);
}

void Session::fighter_scan() {
  std::string t = "\r\n`W Deployed  Fighters  Scan\r\n\r\n";
  t += "`M  Sect   Fighters       Owner     Mode\r\n";
  t += "`m  ====  =========       ========  ==========\r\n";
  long long total = 0;
  int rows = 0;
  for (int s = 1; s <= u_.size; ++s) {
    const Deployment& f = u_.at(s).fighters;
    // Lists the player's and the corporation's fighters and passes over enemy ones, so the total
    // is the player's side only, unlike the figure in the game statistics.
    if (f.count == 0 || f.owner == Owner::kEnemy) continue;
    ++rows;
    total += f.count;
    t += "`y  " + rjust(s, 4) + rjust(f.count, 12) + std::string(7, ' ') +
         (f.owner == Owner::kCorp ? "`c  Corp  " : "`cPersonal") + "  `g" + kFighterModes[f.mode] + "\r\n";
  }
  if (rows == 0) {
    t += "`gNo fighters deployed in the universe.\r\n\r\n";
  } else {
    // The total lines up with the counts above it: 9 blanks and 9 digits end in column 18, as do
    // the 2 blanks, 4 digits of sector and 12 of count in a row.
    t += "`y" + std::string(9, ' ') + rjust(total, 9) + " Total\r\n\r\n";
  }
  out(t);
}

void Session::mine_scan() {
  std::string t;
  // The two kinds are scanned one after the other into one text, Armid first, each with its own
  // heading and total. Totals and row counts start afresh in each pass, so one kind can report
  // none while the other has a table.
  for (int kind = 0; kind < 2; ++kind) {
    t += kind == 0 ? "\r\n`W Deployed  Armid Mine  Scan\r\n\r\n" : "\r\n`W      Deployed  Limpet  Scan\r\n\r\n";
    t += "`M  Sect        Mines       Owner\r\n`m  ====  ===========       ========\r\n";
    long long total = 0;
    int rows = 0;
    for (int s = 1; s <= u_.size; ++s) {
      const Deployment& d = kind == 0 ? u_.at(s).armid : u_.at(s).limpet;
      if (d.count == 0 || d.owner == Owner::kEnemy) continue;
      ++rows;
      total += d.count;
      t += "`y  " + rjust(s, 4) + rjust(d.count, 12) + std::string(6, ' ') +
           (d.owner == Owner::kCorp ? "`cCorp     " : "`c Personal") + "\r\n";
    }
    if (rows == 0) {
      t += "`gNo mines of this kind are deployed.\r\n";
    } else {
      t += "`y      " + rjust(total, 12) + " Total\r\n";
    }
  }
  out(t + "\r\n");
}

void Session::fleet_scan() {
  struct Row {
    int sector;
    std::string name, type;
    int fighters, shields;
  };
  // The player's own ship is put in first and so always has number 1. It has to be added by hand
  // because its position and strength live in the session.
  std::vector<Row> rows{{sector_, "Wayfarer", "Merchant Cruiser", fighters_, shields_}};
  for (int s = 1; s <= u_.size; ++s) {
    for (const ParkedShip& p : u_.at(s).ships) {
      // Only ships flagged as belonging to a player count as active; other parked ships appear in
      // the sector display alone.
      if (p.player) rows.push_back({s, p.name, p.ship_type, p.fighters, p.shields});
    }
  }
  std::string t = "\r\n`M<Active Ship Scan>\r\n\r\n";
  t += "`M Num Sect Ship Name                  Ship Type          Fighters Shields Hops\r\n";
  t += "`m---- ---- -------------------------- ------------------ -------- ------- ----\r\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    // Hops are measured from the player's present sector, with a separate route search for each
    // row. As in the course plot, the start is part of the path and is taken off.
    const int hops = static_cast<int>(u_.course(sector_, r.sector).size()) - 1;
    t += "`y" + rjust(static_cast<long long>(i) + 1, 4) + " " + rjust(r.sector, 4) + " `c" + ljust(r.name, 26) +
         "`g" + ljust(r.type, 19) + "`y" + rjust(r.fighters, 8) + rjust(r.shields, 8) + rjust(hops, 4) + "\r\n";
  }
  out(t + "\r\n");
}

void Session::disruptor() {
  if (disruptors_ == 0) {
    out("\r\n`RYou do not have any Mine Disruptors.\r\n");
    return;
  }
  out("\r\n`gYou have `y" + num(disruptors_) + " `gMine Disruptors. Do you wish to launch one ? ");
  if (!yes_key()) return;
  out("`mTarget sector `y(Q=Quit) `m? ");
  const long long t = read_number(0);
  // Zero is also the fallback, so an entry without a number ends here with the disruptor still
  // aboard.
  if (t <= 0) return;
  // Adjacency limits the launch to a real neighbouring sector before the number is used to look
  // one up.
  if (!u_.has_warp(sector_, static_cast<int>(t))) {
    out("\r\n`RThat sector is not adjacent to this one.\r\n");
    return;
  }
  // The disruptor is spent only after the last question and check, and it is spent even when there
  // is nothing to destroy. No key is read from here on, so the universe stays locked and the mines
  // counted are the mines removed.
  --disruptors_;
  Sector& target = u_.at(static_cast<int>(t));
  // Only enemy Armid mines are affected. Limpets and the player's own or corporate mines stay in
  // place.
  const int mines = target.armid.owner == Owner::kEnemy ? target.armid.count : 0;
  out("\r\n`YDisruptor launched into sector " + num(t) + "`g.\r\n");
  if (mines > 0) {
    // The whole deployment is reset and not just its count, because other code looks at the owner
    // alone, such as the autopilot's question about mined sectors.
    target.armid = {};
    out("`gIt destroys `y" + num(mines) + " `genemy mines.\r\n");
  } else {
    out("`gIt finds no mines there.\r\n");
  }
}

void Session::photon() {
  if (photons_ == 0) {
    out("\r\n`RYou do not have any Photon Missiles.\r\n");
    return;
  }
  out("\r\n`gYou have `y" + num(photons_) + " `gPhoton Missiles. Do you want to fire one ? ");
  if (!yes_key()) return;
  out("`mFire into which sector? `y(Q to abort) ");
  const long long t = read_number(0);
  if (t <= 0) return;
  // The checks run in the same order as for the disruptor: confirmation, target, adjacency. Until
  // the last one has passed, the missile count is untouched.
  if (!u_.has_warp(sector_, static_cast<int>(t))) {
    out("\r\n`RThat sector is not adjacent to this one.\r\n");
    return;
  }
  --photons_;
  out("\r\n`RPhoton Missile launched into sector " + num(t) + "!\r\n`gEvery fighter there is disabled for a while.\r\n");
}

}  // namespace orv::practice
