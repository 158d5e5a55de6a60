#include "macros/macro_language.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "macros/number_text.h"
#include "screen/ega.h"

namespace orv::macros {

namespace {

constexpr int kOfferVariable = 17;
constexpr int kSectorVariable = 18;

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string_view drop_blanks(std::string_view text) {
  const std::size_t i = text.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string_view{} : text.substr(i);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A variable named in a send or wait part: "%" and digits, and a ";" at the
// end of the part asks for a carriage return.
struct VariableRef {
  int n = -1;  // -1: no such variable
  bool carriage_return = false;
  std::string written;  // "%" and the digits, for the error message
};

VariableRef variable_ref(std::string_view part) {
  VariableRef ref;
  ref.carriage_return = part.ends_with(';');
  std::size_t i = 1;
  int n = 0;
  while (i < part.size() && is_digit(part[i])) {
    if (n <= kMacroVariableCount) n = n * 10 + (part[i] - '0');
    ++i;
  }
  ref.written = std::string(part.substr(0, part.ends_with(';') ? part.size() - 1 : part.size()));
  if (i > 1 && n < kMacroVariableCount) ref.n = n;
  return ref;
}

// The command being executed, cut into its pieces.
struct Command {
  std::string word;      // upper case, e.g. "{SEND"
  std::string_view arg;  // text after the blank up to the "}"; empty when "}" ended the word
  bool has_arg = false;  // a blank ended the word
  std::size_t start = 0; // where the command begins in the full text
  std::size_t after = 0; // just after the command's "}"
  std::string written() const {
    return has_arg ? word + " " + std::string(arg) + "}" : word + "}";
  }
};

class Step {
 public:
  Step(std::string_view full, MacroVariables& vars, std::string_view line, MacroHost& host)
      : full_(full), vars_(vars), line_(line), host_(host) {
    result_.next = full.size();
  }

  MacroStep run(std::size_t position) {
    const std::size_t start = full_.find_first_not_of(' ', std::min(position, full_.size()));
    if (start == std::string_view::npos) return result_;  // nothing but blanks: done
    const std::string_view rest = full_.substr(start);
    const std::size_t end = rest.find_first_of(" }");
    if (end == std::string_view::npos) return fail(kCodedIncorrectly);
    cmd_.word = upper(rest.substr(0, end));
    cmd_.start = start;
    if (rest[end] == '}') {
      cmd_.after = start + end + 1;
    } else {
      // The word ended at a blank: its argument runs to the next "}", and a
      // command never closed is a macro written wrongly.
      const std::size_t close = full_.find('}', start + end + 1);
      if (close == std::string_view::npos) return fail(kCodedIncorrectly);
      cmd_.has_arg = true;
      cmd_.arg = full_.substr(start + end + 1, close - (start + end + 1));
      cmd_.after = close + 1;
    }
    const std::string& w = cmd_.word;
    if (w == "{SEND") return send();
    if (w == "{HAGGLE") return haggle();
    if (w == "{GOTO") return go_to();
    if (w.starts_with("{:")) return go_on();  // a label
    if (w == "{SET") return set();
    if (w == "{CHKBUST") return check_busted();
    if (w == "{BEEP") {
      host_.beep();
      return go_on();
    }
    if (w.size() > 2 && w.starts_with("{%") &&
        w.find_first_not_of("0123456789", 2) == std::string::npos)
      return change_variable();
    return fail(std::string(kIncorrectCommand) + w + "}");
  }

 private:
  MacroStep fail(std::string_view message) {
    MacroStep failed;
    failed.message = std::string(message);
    failed.next = full_.size();
    return failed;
  }
  MacroStep go_on(std::size_t next) {
    result_.next = std::min(next, full_.size());
    return result_;
  }
  MacroStep go_on() { return go_on(cmd_.after); }

  // A variable that is empty is asked for: the typed text is stored with a
  // ";" so that every later use of it ends in a carriage return.
  std::string ask(int n) {
    host_.beep();
    std::string typed = host_.ask_value(n) + ';';
    vars_.set(n, typed);
    return typed;
  }

  // The wait part: the next brace group after the command. nullopt when
  // there is none; fails (through `failed`) when it is never closed or names
  // no variable.
  std::optional<std::string> wait_part(bool ask_when_empty, std::size_t& next, bool& failed) {
    const std::size_t open = full_.find('{', cmd_.after);
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = full_.find('}', open + 1);
    if (close == std::string_view::npos) {
      failed = true;
      failure_ = kCodedIncorrectly;
      return std::nullopt;
    }
    next = close + 1;
    const std::string_view part = full_.substr(open + 1, close - open - 1);
    if (!part.starts_with('%')) return std::string(part);
    const VariableRef ref = variable_ref(part);
    if (ref.n < 0) {
      failed = true;
      failure_ = std::string(kNoSuchVariable) + ref.written;
      return std::nullopt;
    }
    std::string value = vars_.get(ref.n);
    if (value.empty() && ask_when_empty) return ask(ref.n);
    if (ref.carriage_return) value += '\r';
    return value;
  }

  MacroStep send() {
    const std::string_view part = cmd_.arg;
    std::string text;
    if (part.starts_with('%')) {
      const VariableRef ref = variable_ref(part);
      if (ref.n < 0) return fail(std::string(kNoSuchVariable) + ref.written);
      std::string value = vars_.get(ref.n);
      if (value.empty()) value = ask(ref.n);
      if (ref.n == kSectorVariable) value = std::string(drop_blanks(value));
      // The value's own ";" (left by asking) and the part's ";" both mean
      // "then Enter"; together they still send one carriage return.
      bool carriage_return = ref.carriage_return;
      if (value.ends_with(';')) {
        value.pop_back();
        carriage_return = true;
      }
      text = value + (carriage_return ? "\r" : "");
    } else {
      text = std::string(part);
      if (text.ends_with(';')) text.back() = '\r';
    }
    std::size_t next = cmd_.after;
    bool failed = false;
    std::optional<std::string> wait = wait_part(true, next, failed);
    if (failed) return fail(failure_);
    // Without a wait group the macro waits for the text as written, which
    // is usually the game's echo of it.
    result_.wait = wait ? std::move(*wait) : std::string(part);
    result_.send = std::move(text);
    return go_on(next);
  }

  MacroStep haggle() {
    const std::string_view sign_text = drop_blanks(cmd_.arg);
    if (sign_text.empty() || (sign_text[0] != '+' && sign_text[0] != '-'))
      return fail(std::string(kIncorrectCommand) + cmd_.written());
    const auto sign = static_cast<HaggleSign>(sign_text[0]);
    std::size_t next = cmd_.after;
    bool failed = false;
    std::optional<std::string> wait = wait_part(false, next, failed);
    if (failed) return fail(failure_);
    const float percent = sign == HaggleSign::sell ? kMacroSellPercent : kMacroBuyPercent;
    std::optional<std::string> offer = first_offer(sign, percent, line_);
    if (!offer) return fail(std::string(kNumberTooLarge) + cmd_.written());
    result_.send = *offer + '\r';
    vars_.set(kOfferVariable, std::move(*offer));
    result_.wait = wait.value_or("");
    result_.haggle = sign;
    return go_on(next);
  }

  // A plain text search for ":" and the name in the upper-cased full text;
  // the macro goes on after the character that follows it (the label's "}").
  MacroStep go_to() {
    if (cmd_.arg.empty()) return fail(kWrongLabelSyntax);
    const std::string target = ":" + upper(cmd_.arg);
    const std::size_t found = upper(full_).find(target);
    if (found == std::string::npos) return fail(kLabelNotFound);
    const std::size_t next = std::min(found + target.size() + 1, full_.size());
    // A label right before its own GOTO would repeat this step for ever
    // without sending, waiting or changing anything.
    const std::size_t lands = full_.find_first_not_of(' ', next);
    if (lands == cmd_.start) return fail(std::string(kEndlessLoop) + cmd_.written());
    return go_on(next);
  }

  // {SET %n} empties one variable; a bare {SET} resets the macros' range,
  // wherever it stands.
  MacroStep set() {
    const std::string_view arg = drop_blanks(cmd_.arg);
    if (arg.empty()) {
      reset_macro_variables(vars_);
      return go_on();
    }
    if (!arg.starts_with('%')) return fail(std::string(kIncorrectCommand) + cmd_.written());
    const VariableRef ref = variable_ref(arg.substr(0, arg.find(' ')));
    if (ref.n < 0) return fail(std::string(kNoSuchVariable) + ref.written);
    vars_.set(ref.n, "");
    return go_on();
  }

  MacroStep check_busted() {
    if (host_.port_busted(screen::parse_int(vars_.get(kSectorVariable)))) return result_;
    return go_on();
  }

  MacroStep change_variable() {
    int n = 0;
    for (std::size_t i = 2; i < cmd_.word.size() && n <= kMacroVariableCount; ++i)
      n = n * 10 + (cmd_.word[i] - '0');
    if (n >= kMacroVariableCount) return fail(std::string(kNoSuchVariable) + cmd_.word.substr(1));
    const char op = cmd_.arg.empty() ? '\0' : cmd_.arg[0];
    const std::string_view value = cmd_.arg.empty() ? std::string_view{} : drop_blanks(cmd_.arg.substr(1));
    switch (op) {
      case '=':
        vars_.set(n, std::string(value));
        return go_on();
      case '*':
      case '+':
      case '-': {
        // The operand is a single-precision number, the sum or product a
        // double, so "{%5 + 0.1}" on 12 gives 12.10000000149012.
        const double x = read_number(value);
        if (std::fabs(x) > std::numeric_limits<float>::max())
          return fail(std::string(kNumberTooLarge) + cmd_.written());
        const auto operand = static_cast<double>(static_cast<float>(x));
        const double current = read_number(vars_.get(n));
        const double r = op == '*' ? current * operand : op == '+' ? current + operand : current - operand;
        if (!std::isfinite(r)) return fail(std::string(kNumberTooLarge) + cmd_.written());
        vars_.set(n, number_text(r, kDoubleDigits));
        return go_on();
      }
      case '/': {
        // Both sides rounded to whole numbers, the quotient truncated toward
        // zero; exact in 64 bits wherever the numbers fit.
        const double a = std::round(read_number(vars_.get(n)));
        const double b = std::round(read_number(value));
        if (b == 0.0) return fail(std::string(kDivisionByZero) + cmd_.written());
        constexpr double kExact = 4611686018427387904.0;  // 2^62
        double q = 0.0;
        if (std::fabs(a) <= kExact && std::fabs(b) <= kExact)
          q = static_cast<double>(static_cast<std::int64_t>(a) / static_cast<std::int64_t>(b));
        else
          q = std::trunc(a / b);
        vars_.set(n, number_text(q, kDoubleDigits));
        return go_on();
      }
      default:
        return fail(std::string(kIncorrectCommand) + cmd_.word + " ? " + std::string(value) + "}");
    }
  }

  std::string_view full_;
  MacroVariables& vars_;
  std::string_view line_;
  MacroHost& host_;
  Command cmd_;
  MacroStep result_;
  std::string failure_;
};

}  // namespace

MacroStep macro_step(std::string_view full, std::size_t position, MacroVariables& vars,
                     std::string_view current_line, MacroHost& host) {
  return Step(full, vars, current_line, host).run(position);
}

}  // namespace orv::macros
