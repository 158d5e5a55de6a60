// Moving about: the sector display, warps, the autopilot with its stop
// questions, the TransWarp jump, Ether Probes, attacks and deployed fighters.
#include "session.h"

#include <algorithm>

#include "session_parts.h"
#include "texts.h"

namespace orv::practice {

// Builds the whole screen as one text and sends it with a single out(). Displaying a sector also
// marks it as known, so a probe's reports add to what the computer can list even though the ship
// never went there.
void Session::display_sector(int s) {
  const Sector& sec = u_.at(s);
  learn(s);
  std::string t;
  t += "`GSector  `Y: `C" + num(s) + " `gin `B" + u_.region(s) + "`g.\r\n";
  if (!sec.beacon.empty()) t += "`bBeacon  `Y: `R" + sec.beacon + "\r\n";
  if (sec.port) {
    const Port& p = *sec.port;
    // Classes 0 and 9 get a fixed word because only the trading classes between them have buy and
    // sell letters.
    const std::string kind = p.port_class == 0   ? "Special"
                             : p.port_class == 9 ? "StarDock"
                                                 : class_trade_letters(p.port_class);
    t += "`mPorts   `Y: `C" + p.name + "`y, `mClass `C" + num(p.port_class) + " `y(" + kind + ")\r\n";
  }
  for (std::size_t i = 0; i < sec.planets.size(); ++i) {
    const Planet& pl = sec.planets[i];
    // Only the first planet carries the heading; later ones are indented by the same ten columns
    // so that the names line up.
    t += std::string(i == 0 ? "`mPlanets `Y: " : "          ") + "`y(`Y" + pl.planet_class + "`y) `g" +
         pl.name + "\r\n";
  }
  // A flag is used and not the index, because aliens share this list and are skipped. If an alien
  // came first, an index test would leave the first human trader without the heading.
  bool first_trader = true;
  for (const Trader& tr : sec.traders) {
    if (tr.alien) continue;
    t += std::string(first_trader ? "`mTraders `Y: " : "          ") + "`y" + tr.name + "`g, w/ `y" +
         commas(tr.fighters) + " `gftrs,\r\n           `gin `c" + tr.ship_name + " `g(`y" + tr.ship_type +
         "`g)\r\n";
    first_trader = false;
  }
  for (const ParkedShip& ship : sec.ships) {
    t += "`mShips   `Y: `c" + ship.name + " `y[`gOwned by`y] `y" + ship.owner + "`g, w/ `y" +
         commas(ship.fighters) + " `gftrs,\r\n           `g(`y" + ship.ship_type + "`g)\r\n";
  }
  // Aliens come from the same list in a second pass, so they appear after the parked ships, and
  // each has its own heading.
  for (const Trader& al : sec.traders) {
    if (!al.alien) continue;
    t += std::string(al.ferrengi ? "`RFerrengi`Y: " : "`RAliens  `Y: ") + "`y" + al.name + "`g, w/ `y" +
         commas(al.fighters) + " `gftrs,\r\n           `gin `c" + al.ship_name + " `g(`y" + al.ship_type +
         "`g)\r\n";
  }
  if (sec.fighters.count > 0) {
    const std::string owner = sec.fighters.owner == Owner::kPlayer ? "yours"
                              : sec.fighters.owner == Owner::kCorp ? "belong to your Corp"
                                                                   : "belong to " + sec.fighters.enemy;
    t += "`mFighters`Y: `y" + commas(sec.fighters.count) + " `g(" + owner + ") `y[" +
         kFighterModes[sec.fighters.mode] + "]\r\n";
  }
  // Enemy mines first: the first mines line is the one a player's program
  // warns about.
  bool first_mine = true;
  std::vector<const Deployment*> mines{&sec.armid, &sec.limpet};
  // The order changes only when the Limpets are hostile and the Armids are not. If both are
  // hostile, or neither, Armid stays first.
  if (sec.limpet.owner == Owner::kEnemy && sec.armid.owner != Owner::kEnemy) std::swap(mines[0], mines[1]);
  for (const Deployment* d : mines) {
    if (d->count == 0) continue;
    // The kind is told by address, since after the swap the position in the list no longer says
    // which one it is.
    const bool armid = d == &sec.armid;
    t += std::string(first_mine ? "`mMines   `Y: " : "        `Y: ") + "`y" + num(d->count) + " `g(" +
         (armid ? "Type 1 Armid" : "Type 2 Limpet") + ") " +
         (d->owner == Owner::kEnemy ? "`R(NOT yours!)" : "`g(yours)") + "\r\n";
    first_mine = false;
  }
  t += "`GWarps to Sector(s) `Y:  ";
  for (std::size_t i = 0; i < sec.warps.size(); ++i) {
    if (i > 0) t += " `g- ";
    t += "`G" + sector_label(sec.warps[i]);
  }
  t += "\r\n\r\n";
  out(t);
}

// The one place where the ship changes sector in this file. Each arrival costs two turns, stopping
// at zero, and fifteen seconds. It displays nothing, so that callers can choose whether to show
// the sector.
void Session::arrive(int s) {
  sector_ = s;
  learn(s);
  turns_ = std::max(0, turns_ - 2);
  tick(15);
}

// Now and then the player's deployed fighters report a visitor.
void Session::after_move() {
  ++moves_;
  // Counted once per completed move, not per hop: a ten-hop autopilot run raises moves_ by one.
  // Every third move may bring a report.
  if (moves_ % 3 != 0) return;
  for (int s = 1; s <= u_.size; ++s) {
    // The first sector by number that holds the player's own fighters reports, and the search ends
    // there. Corporate fighters do not count, and without any of the player's own nothing is
    // written.
    if (u_.at(s).fighters.owner != Owner::kPlayer || u_.at(s).fighters.count == 0) continue;
    static const char* const kVisitors[] = {"Captain Zyrk", "Mara Voss", "Orrin Kade", "Juno Pike"};
    static const char* const kShips[] = {"Merchant Cruiser", "Scout Marauder", "Missile Frigate", "Havoc GunStar"};
    // Steps through the four visitors, and the same index picks the ship. Move 3 gives 3 / 3 = 1,
    // the second pair; move 12 gives 4 % 4 = 0, the first.
    const std::size_t v = static_cast<std::size_t>(moves_ / 3) % 4;
    out("`RReceived from Deployed Fighters at `y" + time_text() + "  `Ron `y" + date_text() + "\r\n");
    out("`gFighters report `y" + num(s) + "`g: `c" + kVisitors[v] + "`g's `y" + kShips[v] +
        " `gentered the sector.\r\n");
    return;
  }
}

// Target numbers come in unchecked from the prompt, so the cheap refusals are made first. A
// neighbouring sector is then entered at once without questions, and only a farther one leads to a
// route and the choice of drive.
void Session::move_to(int target) {
  // Zero means the player gave up the entry, as when read_sector has had all its digits rubbed
  // out. It must be tested before the range check, which would answer with an error.
  if (target == 0) {
    out("\r\n");
    return;
  }
  if (target < 1 || target > u_.size) {
    out("\r\n`RThat sector does not exist in this universe!\r\n");
    return;
  }
  if (target == sector_) {
    out("\r\n`YYou are already in that sector!\r\n");
    return;
  }
  if (u_.has_warp(sector_, target)) {
    out("\r\n`gWarping to Sector `Y" + num(target) + "\r\n\r\n");
    arrive(target);
    display_sector(target);
    after_move();
    return;
  }
  const std::vector<int> path = u_.course(sector_, target);
  if (path.empty()) {
    out("\r\n`R*** Error - No route within range from sector " + num(sector_) + " to sector " +
        num(target) + "\r\n");
    return;
  }
  const int hops = static_cast<int>(path.size()) - 1;
  // Two turns per hop, matching what arrive() takes: a path of five sectors is four hops and eight
  // turns.
  out("\r\n`gThe shortest path `y(`c" + num(hops) + " `ghops, `c" + num(2 * hops) + " `gturns`y) `gfrom sector `y" +
      num(sector_) + " `gto sector `y" + num(target) + " `gis:\r\n");
  for (const std::string& line : path_lines(path, [this](int s) { return knows(s); })) {
    out("`y" + line + "\r\n");
  }
  if (options_.transwarp) {
    out("\r\n`mDo you want to engage the TransWarp drive? ");
    // The two questions have different ways out. No to the first goes on to the autopilot, while
    // no to the second abandons the move altogether.
    if (yes_key()) {
      out("`gThis TransWarp jump will use `y" + num(hops) + " `gturns. Engage? ");
      if (yes_key()) {
        out("\r\n`YTransWarp Locked! `gJumping to sector `y" + num(target) + "`g.\r\n\r\n");
        arrive(target);
        display_sector(target);
        after_move();
      }
      return;
    }
  }
  out("\r\n`mEngage the Autopilot? `y(Y/N/Single step/Express) [Y] ");
  int mode;
  // Other keys are ignored without a new prompt. Enter becomes Y, the default shown in brackets,
  // so the echo below always has a real letter to print.
  for (;;) {
    mode = upper_key();
    if (mode == '\r') mode = 'Y';
    if (mode == 'Y' || mode == 'N' || mode == 'S' || mode == 'E') break;
  }
  out(std::string(1, static_cast<char>(mode)) + "\r\n");
  if (mode == 'N') return;
  // Not const, because the player can switch to express at a stop on the way.
  bool express = mode == 'E';
  const bool single = mode == 'S';
  out("\r\n`c<Auto Pilot Engaged>\r\n");
  // Starts at 1 because entry 0 is the sector the ship is already in. The route is the one worked
  // out before the questions and is not searched again on the way.
  for (std::size_t i = 1; i < path.size(); ++i) {
    const int s = path[i];
    arrive(s);
    out("\r\n`gAuto Warping to Sector `Y" + num(s) + "\r\n");
    if (!express) {
      out("\r\n");
      display_sector(s);
    }
    const Sector& sec = u_.at(s);
    if (sec.armid.owner == Owner::kEnemy || sec.limpet.owner == Owner::kEnemy) {
      out("`RMined Sector`y: `gDo you wish to Avoid this sector in the future? `y(Y/N) ");
      yes_key();
    }
    // The destination is left before the stop question, as there is nothing left to go on to.
    if (s == target) break;
    const bool interesting = sec.port.has_value() || !sec.traders.empty();
    // Single step asks in every sector on the way, the plain mode only where there is a port or a
    // trader, and express, when chosen at the start, nowhere.
    if (single || (!express && interesting)) {
      const int answer = stop_in_sector(s);
      if (answer == 1) {
        after_move();
        // The ship is already in this sector, so stopping needs only the end-of-move step before
        // returning. The arrival message below is skipped.
        return;
      }
      if (answer == 2) express = true;
    }
  }
  out("\r\n`gArrived at Destination. Autopilot disengaged.\r\n\r\n");
  // In express the loop leaves out the sector displays, so the destination is shown here. In the
  // other modes the loop has already shown it.
  if (express) display_sector(target);
  after_move();
}

// The autopilot's question in a sector on the way. 1: stop here, 2: go on
// without further stops, 0: go on.
int Session::stop_in_sector(int s) {
  // Only Y, N, Enter and E answer the question. The others show something and ask again, so the
  // player can look around or trade before deciding.
  for (;;) {
    out("`mStop in this sector `y(Y,N,E,I,R,S,D,P,?) (?=Help) [N] `m? ");
    const int k = upper_key();
    switch (k) {
      case 'Y':
        out("Y\r\n");
        return 1;
      case 'N':
      case '\r':
        out("N\r\n");
        return 0;
      case 'E':
        out("E\r\n");
        return 2;
      case 'D':
        out("D\r\n\r\n");
        display_sector(s);
        break;
      case 'P':
        out("P\r\n");
        // port_menu takes no sector; it can be used here because arrive() has already made this
        // sector the current one.
        port_menu();
        out("\r\n");
        break;
      case 'I':
        out("I\r\n");
        info();
        break;
      default:
        out("?\r\n" + std::string("`y<`WY`y> `gStop here   `y<`WN`y> `gGo on   `y<`WE`y> `gGo on without stopping\r\n"
                  "`y<`WD`y> `gDisplay sector   `y<`WP`y> `gPort here   `y<`WI`y> `gShip information\r\n"));
        break;
    }
  }
}

void Session::probe() {
  if (probes_ == 0) {
    out("\r\n`RYou do not have any Ether Probes.\r\n");
    return;
  }
  out("\r\n`mPlease enter a destination for this probe `y: ");
  const long long t = read_number(0);
  // A missing number, one outside the universe or the ship's own sector cancels the launch before
  // a probe is spent.
  if (t < 1 || t > u_.size || t == sector_) {
    out("\r\n`gThe probe stays in its tube.\r\n");
    return;
  }
  --probes_;
  const std::vector<int> path = u_.course(sector_, static_cast<int>(t));
  for (std::size_t i = 1; i < path.size(); ++i) {
    out("\r\n`yProbe entering sector `Y: `C" + num(path[i]) + "\r\n\r\n");
    // Every sector on the route is displayed and thereby learned. The display comes before the
    // fighter check, so the sector where the probe is lost is learned too.
    display_sector(path[i]);
    if (u_.at(path[i]).fighters.owner == Owner::kEnemy) {
      out("`RProbe Destroyed!\r\n");
      return;
    }
  }
  out("`gProbe Self Destructs\r\n");
}

void Session::attack() {
  Sector& sec = u_.at(sector_);
  if (sec.traders.empty() && sec.fighters.owner != Owner::kEnemy) {
    out("\r\n`RThere is nothing here to attack.\r\n");
    return;
  }
  // The target is remembered by name, not by place: other players go on
  // while this one answers, and may destroy it first.
  std::string what, ship;
  bool is_trader = false, chosen = false;
  // The size is read afresh in each round and the names are copied before asking, since the list
  // may change while yes_key() waits. The first yes ends the questions.
  for (std::size_t i = 0; i < sec.traders.size() && !chosen; ++i) {
    const std::string name = sec.traders[i].name, ship_name = sec.traders[i].ship_name;
    out("\r\n`mAttack `y" + name + " `min `c" + ship_name + " `y(Y/N) [N] `m? ");
    if (yes_key()) {
      what = name;
      ship = ship_name;
      is_trader = chosen = true;
    }
  }
  if (!chosen && sec.fighters.owner == Owner::kEnemy && sec.fighters.count > 0) {
    out("\r\n`mAttack the `y" + commas(sec.fighters.count) + " `mfighters of `y" + sec.fighters.enemy +
        " `y(Y/N) [N] `m? ");
    if (yes_key()) {
      what = "the fighters";
      chosen = true;
    }
  }
  if (!chosen) return;
  out("\r\n`mHow many fighters do you wish to use `y([" + num(fighters_) + "] max) `m? ");
  long long n = read_number(fighters_);
  // More than the ship carries is cut down to all of them, and zero or less calls the attack off.
  n = std::min<long long>(n, fighters_);
  if (n <= 0) return;
  // The target is looked up again only after the last key has been read. From here to the end
  // nothing waits for the player, so the iterator and the pointer taken from it stay valid until
  // the erase.
  auto trader = std::find_if(sec.traders.begin(), sec.traders.end(),
                             [&](const Trader& t) { return t.name == what && t.ship_name == ship; });
  // Points at the count to be reduced, so traders and deployed fighters share one calculation.
  // Null means that the chosen target no longer exists or the fighters are no longer hostile.
  int* enemy = is_trader ? (trader == sec.traders.end() ? nullptr : &trader->fighters)
                         : (sec.fighters.owner == Owner::kEnemy ? &sec.fighters.count : nullptr);
  if (!enemy) {
    out("\r\n`RYour target is gone.\r\n");
    return;
  }
  // Sending 10 against 50 destroys 10 * 2 / 3 + 1 = 7 and loses min(10, 50 / 3 + 1) = 10. Sending
  // 100 destroys all 50 and loses 17. The added 1 lets even a single fighter destroy one.
  const int killed = static_cast<int>(std::min<long long>(*enemy, n * 2 / 3 + 1));
  // The loss is at least one and at most the number sent. It depends on the enemy's strength
  // before the fight, so it must be worked out before the count is reduced.
  const int lost = static_cast<int>(std::max<long long>(1, std::min<long long>(n, *enemy / 3 + 1)));
  *enemy -= killed;
  fighters_ -= lost;
  out("\r\n`gYou destroyed `y" + num(killed) + " `genemy fighters.\r\n`RYou lost `y" + num(lost) +
      " `Rfighters.\r\n");
  if (*enemy <= 0) {
    out("`Y" + what + (is_trader ? " is destroyed!" : " are all destroyed!") + "\r\n");
    if (is_trader) {
      // After the erase neither the iterator nor the pointer to its count may be used again.
      sec.traders.erase(trader);
    } else {
      sec.fighters = {};
    }
  }
}

void Session::deploy_fighters() {
  Sector& sec = u_.at(sector_);
  if (sec.fighters.owner == Owner::kEnemy) {
    out("\r\n`RThese fighters belong to " + sec.fighters.enemy + ". Destroy them first.\r\n");
    return;
  }
  // Kept for the comparison after the questions, and used as the fallback so that the present
  // number is the default.
  const int there = sec.fighters.count;
  out("\r\n`gYou have `y" + commas(fighters_) + " `gfighters aboard and `y" + commas(there) + " `gin this sector.\r\n");
  out("`mHow many fighters do you want to leave here `y([" + num(fighters_ + there) + "] max) `m? ");
  const long long n = read_number(there);
  // The number is the total to be left in the sector, not an addition, so the limit is what is
  // aboard plus what is already there.
  if (n < 0 || n > fighters_ + there) return;
  int mode = 0;
  if (n > 0) {
    out("`mShould they be `y(D)`mefensive, `y(O)`mffensive or Charge a `y(T)`moll `m? ");
    const int k = upper_key();
    mode = k == 'O' ? 1 : k == 'T' ? 2 : 0;
    // The mode is also the index of its letter: 0 D, 1 O, 2 T. Any key other than O or T, Enter
    // included, means defensive.
    out(std::string(1, "DOT"[mode]) + "\r\n");
  }
  // The sector's fighters are taken back and set anew only as they were
  // counted: another player may have changed them while this one answered.
  if (sec.fighters.owner == Owner::kEnemy || sec.fighters.count != there) {
    out("`RThe fighters in this sector changed while you decided.\r\n");
    return;
  }
  // The old fighters are taken aboard and the new total set down in one step, so none are gained
  // or lost. With 1500 aboard and 200 in the sector, leaving 500 keeps 1500 + 200 - 500 = 1200 on
  // the ship.
  fighters_ = fighters_ + there - static_cast<int>(n);
  if (n == 0) {
    sec.fighters = {};
    return;
  }
  sec.fighters = {static_cast<int>(n), Owner::kPlayer, "", mode};
  out("`gYou now have `y" + commas(n) + " `gfighters deployed in sector `y" + num(sector_) + "`g.\r\n");
}

}  // namespace orv::practice
