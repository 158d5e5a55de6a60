// The StarDock: the Hardware Emporium, the Shipyards, the Galactic Bank,
// the Tavern with its grimy trader, and the Underground behind its password.
#include "session.h"

#include <algorithm>
#include <cctype>

#include "session_parts.h"
#include "texts.h"

namespace orv::practice {

namespace {

// Runs the StarDock as menus inside menus: stardock() reads a key and calls one place, which loops
// on its own keys until Q and then returns to the dock. The places share the session's credits_,
// so money banked or spent in one changes what the next can sell. The Tavern and the Underground
// are linked by password_ and paid_underground_: talk() spots the right word in a typed line,
// underground_pitch() takes the payment and sets both, and underground() checks them at the door.
bool contains_word(std::string text, std::string_view word) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find(word) != std::string::npos;
}

}  // namespace

// Entered from port_menu() for a class 9 port; leaving with Q ends that visit as well. tick(3)
// runs once for each key at this level, while the places inside have no tick of their own.
void Session::stardock() {
  out("\r\n`gDocking at the StarDock. Welcome aboard, Captain.\r\n");
  for (;;) {
    out("\r\n`M<StarDock> `gWhere to? `y(?=Help) `m? ");
    const int k = upper_key();
    tick(3);
    switch (k) {
      case 'H':
        out("H\r\n");
        hardware();
        break;
      case 'S':
        out("S\r\n");
        shipyards();
        break;
      case 'G':
        out("G\r\n");
        bank();
        break;
      case 'T':
        out("T\r\n");
        tavern();
        break;
      // Works like the other keys although the help text below does not list it.
      case 'U':
        out("U\r\n");
        underground();
        break;
      case 'Q':
        out("Q\r\n\r\n`gBlasting off from the StarDock.\r\n");
        return;
      case '?':
        out("?\r\n\r\n`y(`WH`y) `gHardware Emporium   `y(`WS`y) `gShipyards   `y(`WG`y) `gGalactic Bank\r\n"
            "`y(`WT`y) `gTavern   `y(`WQ`y) `gLeave the StarDock\r\n");
        break;
      default:
        break;
    }
  }
}

void Session::hardware() {
  // One row of the shop's stock. count points at the session member that holds the player's
  // supply, so a purchase can be written once for all items.
  struct Item {
    char key;
    const char* name;
    int price;
    int* count;
  };
  // Both the price list and the purchase loop read this table, so a new item needs just a row
  // here. Its key must differ from the other rows and from Q and ?, which are handled first.
  const Item items[] = {{'P', "Photon Missiles", 12000, &photons_},
                        {'D', "Mine Disruptors", 6000, &disruptors_},
                        {'E', "Ether Probes", 3000, &probes_},
                        {'A', "Armid Mines", 1000, &armid_},
                        {'L', "Limpet Mines", 1500, &limpet_}};
  out("\r\n`M<Hardware Emporium>\r\n`gThe shelves are full of things that go bang.\r\n");
  for (;;) {
    out("\r\n`M<Hardware Emporium> `gSo what are you looking for `y(?) `m? ");
    const int k = upper_key();
    if (k == 'Q') {
      out("Q\r\n");
      return;
    }
    if (k == '?') {
      std::string t = "?\r\n\r\n";
      for (const Item& it : items) {
        t += "`y(`W" + std::string(1, it.key) + "`y) `g" + ljust(it.name, 16) + "`y" + commas(it.price) +
             " `gcredits each\r\n";
      }
      out(t + "`y(`WQ`y) `gBack to the StarDock\r\n");
      continue;
    }
    for (const Item& it : items) {
      if (k != it.key) continue;
      out(std::string(1, it.key) + "\r\n");
      // Integer division gives the whole units the player can pay for: 20,000 credits buy one
      // Photon Missile at 12,000. Trimming the answer to this limit keeps credits_ from going
      // below zero.
      const long long most = credits_ / it.price;
      out("`mHow many " + std::string(it.name) + " do you want to buy `y([" + num(most) + "] max) `m? ");
      const long long n = std::min(read_number(0), most);
      // Zero and negative answers are passed over. Without this test a negative number would add
      // credits and take items away.
      if (n > 0) {
        credits_ -= n * it.price;
        *it.count += static_cast<int>(n);
        out("\r\n`gYou now have `y" + num(*it.count) + " `g" + it.name + ".\r\n");
      }
    }
  }
}

// Changes no session state: B gives the same reply each time, and unknown keys just bring the
// prompt back.
void Session::shipyards() {
  out("\r\n`M<Shipyards>\r\n`gThe yard foreman wipes his hands.\r\n");
  for (;;) {
    out("\r\n`M<Shipyards> `gYour option `y(?) `m? ");
    const int k = upper_key();
    if (k == 'Q') {
      out("Q\r\n");
      return;
    }
    if (k == 'B') {
      out("B\r\n\r\n`gSorry, there are no ships for sale today.\r\n");
    } else if (k == '?') {
      out("?\r\n\r\n`y(`WB`y) `gBuy a new ship   `y(`WQ`y) `gBack to the StarDock\r\n");
    }
  }
}

// Moves credits between the ship's credits_ and the bank_ balance; their sum stays the same.
void Session::bank() {
  out("\r\n`M<Galactic Bank>\r\n");
  for (;;) {
    out("\r\n`M<Galactic Bank> `gSo what can I do for you? `y(?) `m? ");
    const int k = upper_key();
    if (k == 'Q') {
      out("Q\r\n");
      return;
    }
    if (k == 'E') {
      out("E\r\n\r\n`gYour balance is `y" + commas(bank_) + " `gcredits.\r\n");
    } else if (k == 'D' || k == 'W') {
      // One branch serves both directions. The flag chooses the wording, the limit and the signs,
      // and these must agree: a deposit is capped by credits_, a withdrawal by bank_.
      const bool deposit = k == 'D';
      out(std::string(deposit ? "D" : "W") + "\r\n`mHow many credits do you want to " +
          (deposit ? "deposit" : "withdraw") + " `y([" + num(deposit ? credits_ : bank_) + "] max) `m? ");
      const long long n = std::min(read_number(0), deposit ? credits_ : bank_);
      if (n > 0) {
        // Opposite signs on the same n: depositing 300 takes 300 from credits_ and adds 300 to
        // bank_. The cap above keeps the side that pays from going below zero.
        credits_ += deposit ? -n : n;
        bank_ += deposit ? n : -n;
        out("\r\n`gYour balance is now `y" + commas(bank_) + " `gcredits.\r\n");
      }
    } else if (k == '?') {
      out("?\r\n\r\n`y(`WD`y) `gDeposit   `y(`WW`y) `gWithdraw   `y(`WE`y) `gExamine balance   "
          "`y(`WQ`y) `gBack to the StarDock\r\n");
    }
  }
}

void Session::tavern() {
  out("\r\n`M<Tavern>\r\n`gSmoke and music. A grimy trader nurses a drink in the corner.\r\n");
  for (;;) {
    out("\r\n`M<Tavern> `gWhat'll it be? `y(?) `m? ");
    const int k = upper_key();
    if (k == 'Q') {
      out("Q\r\n");
      return;
    }
    if (k == 'T') {
      out("T\r\n");
      talk();
    } else if (k == '?') {
      out("?\r\n\r\n`y(`WT`y) `gTalk to the grimy trader   `y(`WQ`y) `gBack to the StarDock\r\n");
    }
  }
}

// The player types lines for the grimy trader until an empty one. Rude
// words cost alignment; asking about the Underground starts a deal.
void Session::talk() {
  out("\r\n`gYou lean over to the grimy trader.\r\n`gWhat do you tell him? An empty line ends it.\r\n");
  int rude = 0;
  for (;;) {
    out("`y> ");
    const std::string line = read_line(60);
    if (line.empty()) break;
    // Counts lines, not words: two rude words in one line cost one point. The same line can also
    // start the deal below, as the two tests are independent.
    if (contains_word(line, "shit")) ++rude;
    if (contains_word(line, "underground")) underground_pitch();
  }
  // The penalty is applied once, after the empty line, so alignment_ stays unchanged during the
  // talk. Three rude lines lower it by 3.
  if (rude > 0) {
    alignment_ -= rude;
    out("`gThe bartender frowns at your language. Your alignment drops to `y" + num(alignment_) + "`g.\r\n");
  } else {
    out("`gThe grimy trader grunts and goes back to his drink.\r\n");
  }
}

// Asks three times, and any no ends the deal at no cost. Control returns to talk(), where the
// player can keep typing and bring the subject up again.
void Session::underground_pitch() {
  out("`gThe grimy trader leans closer. `y\"You want to know about it?\"");
  out(" ");
  if (!yes_key()) return;
  out("`y\"It will cost you 5,000 credits. You still in?\"");
  out(" ");
  if (!yes_key()) return;
  out("`y\"Then hand it over. So, will you pay?\"");
  out(" ");
  if (!yes_key()) return;
  // Exactly 5,000 credits is enough. The amount appears in the spoken text, in this test and in
  // the deduction, so a new price has to be changed in all three.
  if (credits_ < 5000) {
    out("`gHe laughs at your empty pockets.\r\n");
    return;
  }
  credits_ -= 5000;
  paid_underground_ = true;
  // An existing password is kept, so paying again reveals the same one. The number runs from 10 to
  // 99: a seed of 123 gives 123 % 90 = 33, plus 10 is 43.
  if (password_.empty()) password_ = "Kestrel" + num(static_cast<long long>(u_.seed % 90 + 10));
  out("`gHe whispers: the password today is \"" + password_ + "\"\r\n");
}

void Session::underground() {
  out("\r\n`gBehind the hardware store a small unmarked door. A voice hisses through the grating.\r\n`mReply `y: ");
  const std::string reply = read_line(40);
  // Works on lowercase copies, so case in the reply doesn't matter while password_ keeps its own
  // spelling for the trader to repeat. An empty password matches no reply, not even an empty one.
  std::string a = reply, b = password_;
  for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A paying customer of the grimy trader is let in whatever he says.
  if (!paid_underground_ && (b.empty() || a != b)) {
    out("`RWrong! The grating slams shut.\r\n");
    return;
  }
  // Offered on each successful entry, before the menu. The new password replaces the one that
  // underground_pitch() tells and this door checks.
  out("`gThe door creaks open.\r\n`mDo you want to set a new password? ");
  if (yes_key()) {
    out("`y\"What will the new password be?\" > ");
    const std::string pw = read_line(60);
    if (!pw.empty()) password_ = pw;
    out("`gThe password is changed.\r\n");
  }
  out("\r\n`M<Underground>\r\n`gSmugglers, forgers and worse look up as you come in.\r\n");
  // Q returns to the dock's menu. Coming back means passing the door again, since nothing here
  // remembers the visit.
  for (;;) {
    out("\r\n`M<Underground> `gYour choice `y(?) ");
    const int k = upper_key();
    if (k == 'Q') {
      out("Q\r\n");
      return;
    }
    if (k == '?') {
      out("?\r\n\r\n`y(`WB`y) `gBuy forged papers   `y(`WQ`y) `gBack to the StarDock\r\n");
    } else if (k == 'B') {
      out("B\r\n\r\n`gThe forger is out tonight.\r\n");
    }
  }
}

}  // namespace orv::practice
