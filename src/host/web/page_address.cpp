/*
 * Turns a page address into command-line words in one pass: the query is cut at each '&', each
 * item at its first '=', and both halves are decoded. The name then picks a special case or an
 * entry of the option table, and a refused name or value throws, so no partial list is returned.
 */
#include "host/web/page_address.h"

#include <cctype>

#include "host/program/options.h"
#include "platform/report.h"

namespace {

bool is_hex_digit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// A part of an address as the browser sends it: %XX escapes, '+' for a space.
std::string decode_address_part(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape needs two hex digits after the '%'; otherwise the '%' stays as it is, so "100%"
    // comes through unchanged.
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && is_hex_digit(text[i + 1]) &&
               is_hex_digit(text[i + 2])) {
      out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A page switch: 1 or nothing turns it on, 0 leaves it off.
bool page_switch(const std::string& name, const std::string& value) {
  // Both "record" and "record=" arrive here with an empty value.
  if (value.empty() || value == "1") return true;
  if (value == "0") return false;
  throw UsageError{"page parameter " + name + ": " + quoted_value(value) + " is neither 1 nor 0"};
}

std::string page_parameter_list() {
  std::string list;
  for (const std::string& name : page_parameters()) list += (list.empty() ? "" : ", ") + name;
  return list;
}

}  // namespace

std::vector<std::string> page_parameters() {
  std::vector<std::string> names = page_option_names();
  names.insert(names.end(), {"record", "game"});
  return names;
}

std::vector<std::string> page_arguments(const std::string& query,
                                        const std::string& recording_path) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    // Cut before decoding, so an escaped %26 or %3D stays part of its value.
    std::string item = query.substr(start, end - start);
    start = end + 1;
    if (item.empty()) continue;
    size_t equals = item.find('=');
    std::string name = decode_address_part(item.substr(0, equals));
    std::string value =
        equals == std::string::npos ? "" : decode_address_part(item.substr(equals + 1));
    if (name == "game") continue;
    if (name == "record") {
      if (page_switch(name, value)) words.insert(words.end(), {"--record", recording_path});
      continue;
    }
    const std::string option = "--" + name;
    // An unknown name passes this test and gets its own message in the switch below.
    if (option_form(option) != OptionForm::UNKNOWN && !option_for_the_page(option)) {
      throw UsageError{"page parameter '" + name + "': not one the page takes (" +
                       page_parameter_list() + ")"};
    }
    switch (option_form(option)) {
      case OptionForm::UNKNOWN: throw UsageError{"unknown page parameter " + quoted_value(name)};
      case OptionForm::SWITCH:
        if (page_switch(name, value)) words.push_back(option);
        break;
      // One word, as "--seed=7", so an empty value or one that starts with a dash stays with its
      // option.
      case OptionForm::WITH_VALUE: words.push_back(option + "=" + value); break;
    }
  }
  return words;
}
