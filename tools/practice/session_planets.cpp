// Planets: landing, Terra's colonists, the planet display and its menu for
// products, colonists and fighters, and the Citadel.
#include "session.h"

#include <algorithm>
#include <cctype>

#include "session_parts.h"
#include "texts.h"

namespace orv::practice {

namespace {

// Lets a captain pick a planet in the current sector and move cargo, colonists and fighters
// between it and the ship. land() chooses the planet, then hands over to terra(), which offers one
// load of colonists and leaves, or to planet_menu(), which loops on keys until Q. The menu passes
// the same Planet by reference to each transfer method, so a change lands in the sector's own
// record and shows in the next planet_display(). Transfers in that menu move an amount between the
// planet's counts and the session's cargo_, colonists_ or fighters_. The Citadel is a nested menu
// that returns to the planet menu.
const char* planet_kind(char c) {
  switch (c) {
    case 'M': return "Earth Type";
    case 'K': return "Desert Wasteland";
    case 'L': return "Mountainous";
    case 'O': return "Oceanic";
    case 'C': return "Glacial/Ice";
    case 'H': return "Volcanic";
    default: return "Gaseous";
  }
}

}  // namespace

// Ends without landing when the sector has no planets, the player aborts or the number matches
// nothing. The chosen pointer aims into the sector's planets vector and stays in use for the whole
// visit, so that vector must not grow, shrink or be reordered while a planet menu is open.
void Session::land() {
  std::vector<Planet>& planets = u_.at(sector_).planets;
  if (planets.empty()) {
    out("\r\n`RThere isn't a planet in this sector.\r\n");
    return;
  }
  Planet* target = &planets.front();
  // A lone planet is landed on without a question, unless the ship has a scanner, which asks even
  // then. The list of planets is printed for scanner owners; with several planets and no scanner
  // the player must already know the number.
  if (options_.scanner || planets.size() > 1) {
    out("\r\n`g<Preparing ship to land on planet surface>\r\n\r\n");
    if (options_.scanner) {
      out("`M  Registry# and Planet Name           Class\r\n`m  ----------------------------------------\r\n");
      for (const Planet& p : planets) {
        out("`y   <" + rjust(p.id, 4) + " > `c" + ljust(p.name, 27) + "`y(" + std::string(1, p.planet_class) + ")\r\n");
      }
    }
    out("\r\n`mLand on which planet `y<Q to abort> `m? ");
    const long long id = read_number(0);
    // Clearing the default matters: without it a number that matches nothing would still land on
    // the first planet.
    target = nullptr;
    for (Planet& p : planets) {
      if (p.id == id) target = &p;
    }
    if (!target) {
      // Zero or a negative number counts as an abort and leaves quietly; a positive number that
      // matches no planet gets the message.
      if (id > 0) out("\r\n`RThat planet is not in this sector.\r\n");
      return;
    }
  }
  if (target->terra) {
    terra();
  } else {
    out("\r\n`gLanding on the planet surface...\r\n\r\n");
    planet_menu(*target);
  }
}

// Does its one exchange and returns to land() without opening a planet menu. Any key other than T
// counts as leaving and is echoed as L.
void Session::terra() {
  out("\r\n`gLanding on Terra...\r\n\r\n`gThere are `y2,000,000 `gcolonists ready to leave Terra.\r\n"
      "`mDo you wish to take colonists? `y(Take/Leave) ");
  const int k = upper_key();
  if (k == 'T') {
    out("T\r\n");
    const int most = empty_holds();
    out("`mHow many groups of Colonists do you want to take `y([" + num(most) + "] empty holds) `m? ");
    const long long n = read_number(most);
    // A number above the empty holds is dropped, not trimmed: with 20 holds empty, an answer of 25
    // loads nobody. The transfers in the planet menu trim such an answer instead.
    if (n > 0 && n <= most) {
      colonists_ += static_cast<int>(n);
      out("\r\n`gThe colonists file aboard your ship.\r\n");
    }
  } else {
    out("L\r\n");
  }
  out("\r\n`gBlasting off from Terra.\r\n");
}

// Builds the whole screen in one string and sends it with a single out(). It changes nothing, and
// mixes the planet's figures with the ship's own cargo_ and fighters_, so it shows both sides of a
// transfer.
void Session::planet_display(const Planet& p) {
  std::string owner = p.owner == Owner::kPlayer ? "Captain Practice"
                      : p.owner == Owner::kCorp ? "Practice Corp"
                      : p.owner == Owner::kEnemy ? "Orrin Kade"
                                                 : "nobody";
  std::string t = "`gPlanet `y#" + num(p.id) + " `gin sector `y" + num(sector_) + "`g: `c" + p.name + "\r\n";
  t += "`gClass `y" + std::string(1, p.planet_class) + "`g, " + planet_kind(p.planet_class) + "\r\n";
  t += "`gCreated by: `y" + owner + "\r\n`gClaimed by: `y" + owner + "\r\n\r\n";
  t += "`MItem      Colonists Colonists     Daily      Planet      Ship     Planet\r\n";
  t += "`M            (1000s)   2 Build   Product      Amount    Amount    Maximum\r\n";
  t += "`m -------  --------- --------- --------- ----------- --------- -----------\r\n";
  // Indexed like kProductNames, colonists and stock: 0 is Fuel Ore, 1 Organics, 2 Equipment. A
  // change of order has to be made in all of them and in the prompts that number the products 1 to
  // 3.
  static constexpr std::array<int, 3> kMaximum = {100000, 200000, 100000};
  for (int k = 0; k < 3; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // The build ratio is shown for the first product and N/A for the others. Daily product is half
    // the colonists in integer division, so 7 groups show 3.
    t += "`c" + ljust(kProductNames[i], 10) + "`y" + rjust(p.colonists[i], 10) + rjust(k == 0 ? "2" : "N/A", 10) +
         rjust(p.colonists[i] / 2, 10) + rjust(commas(p.stock[i]), 12) + rjust(cargo_[i], 10) +
         rjust(commas(kMaximum[i]), 12) + "\r\n";
  }
  t += "`c" + ljust("Fighters", 10) + "`y" + rjust("N/A", 10) + rjust("N/A", 10) + rjust(0, 10) +
       rjust(commas(p.fighters), 12) + rjust(commas(fighters_), 10) + rjust(commas(1000000), 12) + "\r\n\r\n";
  // The sign of citadel carries the state: positive is the level, negative means under
  // construction and zero means none. citadel() relies on the same reading when it decides whom to
  // let in.
  if (p.citadel > 0) {
    t += "`gPlanet has a level " + num(p.citadel) + " Citadel, treasury contains `y0 `gcredits.\r\n";
  } else if (p.citadel < 0) {
    t += "`gPlanet has a Citadel under construction.\r\n";
  } else {
    t += "`gYou have not built a Citadel on this planet.\r\n";
  }
  out(t);
}

// Shows the planet once on arrival and afterwards on D or Enter; a transfer does not redraw it. Q
// is the way out of the loop, and each submenu comes back here when it returns.
void Session::planet_menu(Planet& planet) {
  planet_display(planet);
  for (;;) {
    out("\r\n`mPlanet command `y(?=help) [D] ");
    const int k = upper_key();
    // Runs for each key before it is handled, so an unknown key or a request for help counts as
    // much as a command.
    tick(3);
    switch (k) {
      case 'D':
      case '\r':
        out("D\r\n\r\n");
        planet_display(planet);
        break;
      case 'T':
        out("T\r\n");
        planet_products(planet);
        break;
      case 'S':
        out("S\r\n");
        planet_colonists(planet);
        break;
      case 'M':
        out("M\r\n");
        planet_fighters(planet);
        break;
      case 'C':
        out("C\r\n");
        citadel(planet);
        break;
      case 'Q':
        out("Q\r\n\r\n`gBlasting off from `c" + planet.name + "`g.\r\n");
        return;
      case '?':
        out("?\r\n\r\n`y<`WD`y> `gDisplay planet      `y<`WT`y> `gTake or leave products\r\n"
            "`y<`WS`y> `gTake or leave colonists  `y<`WM`y> `gTake or leave fighters\r\n"
            "`y<`WC`y> `gEnter the Citadel   `y<`WQ`y> `gLeave the planet\r\n");
        break;
      default:
        break;
    }
  }
}

// Asked first by all three transfer methods. True means the player said yes and was turned down,
// and the caller must then stop; false means the transfer goes on with this planet.
bool Session::other_planet_question() {
  out("`mDo you want to transfer to or from another planet? ");
  if (!yes_key()) return false;
  out("`RThere is no other planet of yours in range.\r\n");
  return true;
}

// Any key but L means take, so Enter picks the T shown in the prompt. Every early return comes
// before the first change to stock or cargo, which leaves both sides as they were.
void Session::planet_products(Planet& planet) {
  if (other_planet_question()) return;
  out("`m(L)eave or (T)ake Product? `y[T] ");
  int k = upper_key();
  if (k != 'L') k = 'T';
  out(std::string(1, static_cast<char>(k)) + "\r\n");
  out("\r\n`y1 `gFuel Ore  `y2 `gOrganics  `y3 `gEquipment\r\n`mWhich product do you want ? ");
  const int d = digit_key();
  if (d < '1' || d > '3') {
    out("\r\n");
    return;
  }
  send(std::string(1, static_cast<char>(d)) + "\r\n");
  // The digit's character becomes an index: '2' minus '1' is 1, Organics. The range check above
  // keeps it within the three products.
  const auto i = static_cast<std::size_t>(d - '1');
  const std::string name = kProductNames[i];
  if (k == 'T') {
    // The prompt names the empty holds, but the limit also counts the stock. With 30 holds empty
    // and 12 in stock the limit is 12, so an answer of 20 takes 12; if the stock has dropped to 5
    // by then, it takes 5.
    const int most = std::min(empty_holds(), planet.stock[i]);
    out("`mHow many holds of `c" + name + " `mdo you want to take `y([" + num(empty_holds()) + "] empty holds) `m? ");
    const long long asked = read_number(most);
    // Another player may have taken some while this one answered.
    const long long n = std::min<long long>({asked, most, planet.stock[i]});
    if (n <= 0) return;
    planet.stock[i] -= static_cast<int>(n);
    cargo_[i] += static_cast<int>(n);
    out("\r\n`gYou take `y" + num(n) + " `gholds of " + name + " from the planet.\r\n");
  } else {
    out("`mHow many holds of `c" + name + " `mdo you want to leave `y([" + num(cargo_[i]) + "] on board) `m? ");
    const long long n = std::min<long long>(read_number(cargo_[i]), cargo_[i]);
    if (n <= 0) return;
    planet.stock[i] += static_cast<int>(n);
    cargo_[i] -= static_cast<int>(n);
    out("\r\n`gYou leave `y" + num(n) + " `gholds of " + name + " on the planet.\r\n");
  }
}

// Works like planet_products() with the default turned round: any key but T means leave. The
// production chosen selects which of the planet's three groups of colonists grows or shrinks,
// while the ship keeps them in one shared count.
void Session::planet_colonists(Planet& planet) {
  if (other_planet_question()) return;
  out("`m(L)eave or (T)ake Colonists? `y[L] ");
  int k = upper_key();
  if (k != 'T') k = 'L';
  out(std::string(1, static_cast<char>(k)) + "\r\n");
  out("\r\n`y1 `gFuel Ore  `y2 `gOrganics  `y3 `gEquipment\r\n");
  out(k == 'L' ? "`mLeave them in which production? " : "`mTake them from which production? ");
  const long long which = read_number(0);
  if (which < 1 || which > 3) return;
  const auto i = static_cast<std::size_t>(which - 1);
  if (k == 'L') {
    out("`mHow many groups of Colonists do you want to leave `y([" + num(colonists_) + "] on board) `m? ");
    const long long n = std::min<long long>(read_number(colonists_), colonists_);
    if (n <= 0) return;
    colonists_ -= static_cast<int>(n);
    planet.colonists[i] += static_cast<int>(n);
    out("\r\n`gThe colonists settle in to work on " + std::string(kProductNames[i]) + ".\r\n");
  } else {
    // Colonists taken need empty holds, so the limit is the smaller of those and the group at
    // work. The group is read again after the answer, in case it shrank during the wait.
    const int most = std::min(empty_holds(), planet.colonists[i]);
    out("`mHow many groups of Colonists do you want to take `y([" + num(empty_holds()) + "] empty holds) `m? ");
    const long long asked = read_number(most);
    const long long n = std::min<long long>({asked, most, planet.colonists[i]});
    if (n <= 0) return;
    colonists_ += static_cast<int>(n);
    planet.colonists[i] -= static_cast<int>(n);
    out("\r\n`gThe colonists board your ship.\r\n");
  }
}

// Fighters are not limited by cargo holds here: taking is capped by the number on the planet,
// leaving by the number aboard.
void Session::planet_fighters(Planet& planet) {
  if (other_planet_question()) return;
  out("\r\n`gThere are `y" + commas(planet.fighters) + " `gfighters on the planet and `y" + commas(fighters_) +
      " `gon your ship.\r\n`mDo you want to `y(T)`make or `y(L)`meave fighters `y(Q to Exit) ");
  const std::string answer = read_line(3);
  // An empty line becomes Q. Q and any letter other than T or L match neither branch, so the
  // method ends without a change. The cast to unsigned char is needed because toupper is undefined
  // for negative char values.
  const int k = answer.empty() ? 'Q' : std::toupper(static_cast<unsigned char>(answer[0]));
  if (k == 'T') {
    out("`mHow many fighters do you want to take `y[" + num(planet.fighters) + "] `m? ");
    const long long asked = read_number(planet.fighters);
    const long long n = std::min<long long>(asked, planet.fighters);
    if (n <= 0) return;
    planet.fighters -= static_cast<int>(n);
    fighters_ += static_cast<int>(n);
    out("\r\n`gYou now have `y" + commas(fighters_) + " `gfighters aboard.\r\n");
  } else if (k == 'L') {
    out("`mHow many fighters do you want to leave `y[" + num(fighters_) + "] `m? ");
    const long long n = std::min<long long>(read_number(fighters_), fighters_);
    if (n <= 0) return;
    planet.fighters += static_cast<int>(n);
    fighters_ -= static_cast<int>(n);
    out("\r\n`gThe planet now has `y" + commas(planet.fighters) + " `gfighters.\r\n");
  }
}

// Opens for a positive level; zero and negative are both refused, so a Citadel under construction
// stays closed. Q returns to planet_menu(), not to space, and the planet itself is not changed
// here.
void Session::citadel(Planet& planet) {
  if (planet.citadel <= 0) {
    out("\r\n`RThis planet has no Citadel yet.\r\n");
    return;
  }
  out("\r\n`M<Enter Citadel>\r\n");
  for (;;) {
    out("\r\n`mCitadel command `y(?=help) ");
    const int k = upper_key();
    switch (k) {
      case 'Q':
        out("Q\r\n");
        return;
      case 'C':
        out("C\r\n");
        computer();
        break;
      case 'X':
        out("X\r\n");
        corporate();
        break;
      case 'T':
        out("T\r\n\r\n`gThe treasury holds `y0 `gcredits.\r\n");
        break;
      case '?':
        out("?\r\n\r\n`y<`WC`y> `gComputer   `y<`WX`y> `gCorporate menu   `y<`WT`y> `gTreasury   "
            "`y<`WQ`y> `gLeave the Citadel\r\n");
        break;
      default:
        break;
    }
  }
}

}  // namespace orv::practice
