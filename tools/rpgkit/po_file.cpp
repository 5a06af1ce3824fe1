/*
 * Writes gettext templates and reads translated files back into a map keyed by context and text.
 * Reading goes line by line: strings gather in the current entry, and an entry is stored only when
 * the next one starts or the file ends, because more strings may follow its msgstr. The flags for
 * the parts seen so far enforce the order msgctxt, msgid, msgstr, and are cleared along with the
 * entry. Escapes written into a template are undone on reading, so a text comes back equal to the
 * line it was taken from.
 */
#include "po_file.h"

#include <strings.h>

#include "cli.h"
#include "tool_files.h"

namespace {

// The result stays on one line whatever the text holds: say "hi" comes out as "say \"hi\"", and a
// line break as a backslash and n.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\t') {
      out += "\\t";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// A reader serves for one read() only, which uses up the position in the text and moves the
// catalogue out.
class PoReader {
 public:
  PoReader(const std::string& path) : path_(path), text_(read_text(path)) {}

  PoCatalogue read() {
    // A byte order mark left in place would become part of the first line, and its keyword or
    // comment sign would not be recognised.
    if (text_.rfind("\xEF\xBB\xBF", 0) == 0) text_.erase(0, 3);
    PoEntry entry;
    std::string* field = nullptr;  // what a string on a line of its own continues
    std::string line;
    while (next_line(line)) {
      const size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos) continue;
      line.erase(0, first);
      if (line[0] == '"') {
        if (!field) fail_at(path_, number_, "a string with no msgid, msgctxt or msgstr before it");
        *field += string_at(line);
        continue;
      }
      // Comments stand before the entry they describe, so a comment after a msgstr already belongs
      // to the next entry. Finishing here first puts a fuzzy mark on the new entry and not on the
      // one before it.
      if (line[0] == '#' || line.rfind("msgctxt", 0) == 0 || line.rfind("msgid", 0) == 0) {
        if (has_translation_) finish(entry);
      }
      field = nullptr;
      // Obsolete entries begin with "#~", so they are skipped here as comments.
      if (line[0] == '#') {
        if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) entry.fuzzy = true;
        continue;
      }
      const size_t blank = line.find_first_of(" \t");
      const std::string keyword = line.substr(0, blank);
      const size_t value =
          blank == std::string::npos ? blank : line.find_first_not_of(" \t", blank);
      // This refuses a keyword alone on its line as well as a value without quotes, so string_at
      // below can rely on an opening quote.
      if (value == std::string::npos || line[value] != '"')
        fail_at(path_, number_, keyword + " needs a string in quotes");
      // The context is optional, but may not follow the msgid. A repeated or misplaced keyword
      // fails the first three tests and reaches the message about order.
      if (keyword == "msgctxt" && !has_context_ && !has_id_) {
        field = &entry.context;
        has_context_ = true;
      } else if (keyword == "msgid" && !has_id_) {
        field = &entry.id;
        has_id_ = true;
      } else if (keyword == "msgstr" && has_id_ && !has_translation_) {
        field = &entry.translation;
        entry.translation_line = number_;
        has_translation_ = true;
      } else if (keyword == "msgid_plural" || keyword.rfind("msgstr[", 0) == 0) {
        fail_at(path_, number_, "plural forms: talk scripts have none");
      } else if (keyword == "msgctxt" || keyword == "msgid" || keyword == "msgstr") {
        fail_at(path_, number_, keyword + " out of place (an entry is msgctxt, msgid, msgstr)");
      } else {
        fail_at(path_, number_, "unknown keyword '" + keyword + "'");
      }
      *field = string_at(line.substr(value));
    }
    // No further line comes to finish the last entry, so both its completeness and its storing are
    // settled after the loop.
    if (has_id_ && !has_translation_) fail_at(path_, number_, "the last entry has no msgstr");
    if (has_translation_) finish(entry);
    return std::move(catalogue_);
  }

 private:
  bool next_line(std::string& line) {
    if (at_ >= text_.size()) return false;
    size_t end = text_.find('\n', at_);
    if (end == std::string::npos) end = text_.size();
    line = text_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // This steps past the line break, or past the end when the last line has none. A file ending
    // in a line break yields no extra empty line.
    at_ = end + 1;
    ++number_;
    return true;
  }

  // The string that opens the line, with its escapes undone; only blanks may follow it.
  std::string string_at(const std::string& line) {
    std::string out;
    size_t i = 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] != '\\') {
        out += line[i];
        continue;
      }
      // A backslash as the last character has nothing to escape; leaving the loop here makes it a
      // string without its closing quote.
      if (++i == line.size()) break;
      switch (line[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        default: fail_at(path_, number_, std::string("unknown escape \\") + line[i]);
      }
    }
    if (i >= line.size()) fail_at(path_, number_, "string without its closing quote");
    if (line.find_first_not_of(" \t", i + 1) != std::string::npos)
      fail_at(path_, number_, "text after the closing quote");
    return out;
  }

  void finish(PoEntry& entry) {
    // The header is the entry with neither text nor context. It is checked for its charset and not
    // stored, so no script line can match it.
    if (entry.id.empty() && entry.context.empty()) {
      check_header(entry.translation);
    } else if (!catalogue_.emplace(PoKey{entry.context, entry.id}, entry).second) {
      fail_at(path_, entry.translation_line, "a second entry for the same text and context");
    }
    entry = PoEntry();
    has_context_ = has_id_ = has_translation_ = false;
  }

  void check_header(const std::string& header) {
    const size_t charset = header.find("charset=");
    if (charset == std::string::npos) return;
    const size_t start = charset + 8;
    // The name runs to the next blank, semicolon or line break, or to the end when there is none:
    // "charset=UTF-8\n" gives UTF-8. CHARSET itself is the placeholder of a template not yet
    // filled in, and is let through.
    const std::string name = header.substr(start, header.find_first_of(" ;\n", start) - start);
    if (strcasecmp(name.c_str(), "UTF-8") != 0 && name != "CHARSET")
      fail(path_, "charset " + name + ": translations are read as UTF-8 (save the file as UTF-8)");
  }

  std::string path_;
  std::string text_;
  size_t at_ = 0;
  int number_ = 0;
  bool has_context_ = false, has_id_ = false, has_translation_ = false;
  PoCatalogue catalogue_;
};

}  // namespace

std::string po_template(const std::string& title, const std::string& project,
                        const std::vector<PoEntry>& entries) {
  // The header xgettext writes, which msginit and the other tools fill in.
  std::string out = "# " + title + "\n";
  out +=
      "#, fuzzy\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Project-Id-Version: " +
      project +
      "\\n\"\n"
      "\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"\n"
      "\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\"\n"
      "\"Language-Team: LANGUAGE <LL@li.org>\\n\"\n"
      "\"Language: \\n\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Content-Transfer-Encoding: 8bit\\n\"\n"
      "\"MIME-Version: 1.0\\n\"\n";
  for (const PoEntry& entry : entries) {
    out += "\n";
    for (const std::string& note : entry.notes) out += "#. " + note + "\n";
    for (const std::string& reference : entry.references) out += "#: " + reference + "\n";
    // The context goes before the text, the order the reader insists on. The empty msgstr reads
    // back as untranslated, so building from an untouched template changes no line.
    out += "msgctxt " + quoted(entry.context) + "\n";
    out += "msgid " + quoted(entry.id) + "\n";
    out += "msgstr \"\"\n";
  }
  return out;
}

PoCatalogue read_po(const std::string& path) { return PoReader(path).read(); }
