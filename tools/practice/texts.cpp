/*
 * Turns colour markup into ANSI sequences and back into plain text, and lays out numbers, sector
 * lists, port reports and courses. The report lines get their columns from rjust, which counts
 * bytes, so text has to be padded before it is painted or the escape sequences would count as
 * width. Nothing here keeps state between calls.
 */
#include "texts.h"

#include <cctype>
#include <cstring>

namespace orv::practice {

std::string paint(std::string_view markup) {
  // The position of a letter is its ANSI colour digit: r is at 1, so "`r" becomes ESC[0;31m and
  // "`R" becomes ESC[1;31m.
  static constexpr std::string_view kColours = "krgybmcw";
  std::string out;
  out.reserve(markup.size() + markup.size() / 2);
  for (std::size_t i = 0; i < markup.size(); ++i) {
    const char c = markup[i];
    // A backtick at the very end has no code after it and is copied as it is, which also keeps the
    // next read inside the text.
    if (c != '`' || i + 1 == markup.size()) {
      out += c;
      continue;
    }
    const char code = markup[++i];
    const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(code)));
    const std::size_t colour = kColours.find(lower);
    if (code == '`') {
      out += '`';
    } else if (code == '0') {
      out += "\x1b[0m";
    } else if (colour != std::string_view::npos) {
      out += code == lower ? "\x1b[0;3" : "\x1b[1;3";
      out += static_cast<char>('0' + colour);
      out += 'm';
    } else {
      // Unknown codes come out unchanged, backtick included.
      out += '`';
      out += code;
    }
  }
  return out;
}

std::string strip_ansi(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_escape = false;
  for (char c : text) {
    if (in_escape) {
      if (std::isalpha(static_cast<unsigned char>(c))) in_escape = false;
    } else if (c == '\x1b') {
      in_escape = true;
    } else {
      out += c;
    }
  }
  return out;
}

std::string commas(long long value) {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -value : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6 left
    // and one with 3 left. The test for i keeps 123456 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string rjust(std::string_view text, std::size_t width) {
  std::string out;
  // Text that is already too long is not cut, so it pushes later columns to the right.
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out += text;
  return out;
}

std::string ljust(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string rjust(long long value, std::size_t width) { return rjust(std::to_string(value), width); }

std::string sector_listing_line(const Universe& u, int sector) {
  std::string line = rjust(sector, 4);
  for (int w : u.at(sector).warps) line += " " + rjust(w, 4);
  return line;
}

std::string port_report_line(const Port& port, int sector) {
  std::string line = rjust(sector, 4) + " ";
  for (int k = 0; k < 3; ++k) {
    // Class 9 ports get a blank for each product, since class_buys answers false for them.
    line += class_buys(port.port_class, k) ? "-" : " ";
    line += rjust(port.quantity[static_cast<std::size_t>(k)], 5);
    line += " " + rjust(port.percent(k), 3) + "% ";
  }
  return line;
}

std::vector<std::string> path_lines(const std::vector<int>& path,
                                    const std::function<bool(int)>& known, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const int s = path[i];
    const std::string item = known(s) ? std::to_string(s) : "(" + std::to_string(s) + ")";
    // The width test allows 3 for " > " and 2 for an arrow that may have to close the line. At
    // width 79, a four-digit sector still fits after 70 characters but not after 71.
    if (line.empty()) {
      line = item;
    } else if (line.size() + 3 + item.size() + 2 > width) {
      // Break here: the line ends with the arrow, the next one starts with
      // the next sector.
      lines.push_back(line + " >");
      line = item;
    } else {
      line += " > " + item;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace orv::practice
