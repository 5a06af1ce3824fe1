// Translation files in the gettext PO format, as translation tools read and write them: the
// template rpgkit writes, and the translations it reads back (UTF-8 only).
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

struct PoEntry {
  std::vector<std::string> notes;       // "#." comments for the translator
  std::vector<std::string> references;  // "#:" FILE:LINE
  std::string context;                  // msgctxt
  std::string id;                       // msgid: the text to translate
  std::string translation;              // msgstr: "" while untranslated
  bool fuzzy = false;                   // a guess a tool made, not yet a translation
  int translation_line = 0;             // where msgstr stands in its file
};

// A template: a title comment, the header entry naming the project, then the entries in order.
std::string po_template(const std::string& title, const std::string& project,
                        const std::vector<PoEntry>& entries);

using PoKey = std::pair<std::string, std::string>;  // context and text
using PoCatalogue = std::map<PoKey, PoEntry>;

// Reads a .po file; a syntax fault, a charset other than UTF-8 or a plural entry is a
// ToolFailure naming the file and line. Obsolete entries ("#~" comments) and the header are left
// out.
PoCatalogue read_po(const std::string& path);
