// rpgkit po: the lines players read, as a gettext template for translators, and a scene's talk
// script for one language, built from its translation.
#include <algorithm>
#include <filesystem>
#include <set>

#include "cli.h"
#include "command.h"
#include "po_file.h"
#include "readable_lines.h"
#include "source_builds.h"
#include "story/choice.h"
#include "story/dialogue.h"
#include "story/script_syntax.h"
#include "story/talk.h"
#include "tool_files.h"

namespace {

const char* const DESCRIPTION =
    "extract: every dialogue line, caption and choice option of the UTF-8 talk scripts (a script, "
    "or every\n"
    "  .txt in a folder) as a gettext template (.pot), each with its file and line, and as its\n"
    "  context the scene, the section and the speaker. Translators make one .po per language\n"
    "  from it with any translation tool (msginit, Poedit, ...).\n"
    "build: the scene's talk script for the language of the .po: the same sections and\n"
    "  commands, each translated line replaced, untranslated and fuzzy ones kept as they are.\n"
    "  Refuses what the game cannot draw (it shows printable ASCII and Hangul) and warns about\n"
    "  what does not fit the panel or changes a speaker line. The game reads the result as\n"
    "  LANG/<language>/SCENE.TLK in its data folder.";

// The Johab bytes of one UTF-8 line, refused as the game's talk scripts refuse it.
std::string johab_of(const SourceLine& line) {
  // Callers take the size of the result as the room the text needs, so the copy is marked as not
  // ended to keep a line end out of the count.
  SourceLine alone = line;
  alone.ended = false;
  return johab_script({alone});
}

// The speaker whose portrait a line draws, or -1.
int portrait_speaker(const std::string& johab) {
  // The comparison is made on Johab bytes, straight after the bracket, and the first match in the
  // order of the speakers table wins. A bracketed name that is not in the table gives -1 too.
  if (johab.empty() || johab[0] != '[') return -1;
  for (int i = 0; i < SPEAKER_COUNT; ++i) {
    if (prefix_match(johab.c_str() + 1, speakers[i].name)) return i;
  }
  return -1;
}

// A path that is not a folder is returned as it is, whatever its extension; inside a folder only
// .txt files count, and subfolders are not entered.
std::vector<std::string> script_paths(const std::string& input) {
  if (!std::filesystem::is_directory(input)) return {input};
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(input)) {
    if (entry.is_regular_file() && extension_of(entry.path().string()) == ".txt")
      paths.push_back(entry.path().string());
  }
  // Directory iteration has no fixed order, so sorting keeps the template's entries in the same
  // order from one run to the next.
  std::sort(paths.begin(), paths.end());
  if (paths.empty()) fail(input, "no talk scripts (.txt) in this folder");
  return paths;
}

// The name of the folder the scripts come from, as the template's project.
std::string project_name(const std::string& input) {
  std::filesystem::path path = std::filesystem::absolute(input).lexically_normal();
  if (!std::filesystem::is_directory(path)) path = path.parent_path();
  // A trailing slash survives normalising and leaves an empty file name: "/games/talk/" becomes
  // "/games/talk" here, which gives "talk".
  if (path.filename().empty()) path = path.parent_path();
  return path.filename().string();
}

void extract(const ParsedArgs& args) {
  std::vector<PoEntry> entries;
  for (const std::string& path : script_paths(args.input)) {
    const std::vector<SourceLine> lines = read_source_lines(path);
    johab_script(lines);  // a script the game cannot read is refused here, with its place
    for (const ReadableLine& readable : readable_lines(scene_of(path), lines)) {
      const std::string reference = path + ":" + std::to_string(lines[readable.index].line);
      // A PO file may hold one entry for each context and text, and read_po refuses a second, so a
      // repeated line only adds its place to the entry already there. The same text under another
      // context stays separate, and can be translated differently.
      auto same = std::find_if(entries.begin(), entries.end(), [&](const PoEntry& e) {
        return e.context == readable.context && e.id == readable.text;
      });
      if (same != entries.end()) {
        same->references.push_back(reference);
        continue;
      }
      PoEntry entry;
      entry.context = readable.context;
      entry.id = readable.text;
      entry.references.push_back(reference);
      if (readable.kind == ReadableKind::CAPTION) {
        entry.notes.push_back("A caption: its box fits " + std::to_string(CAPTION_TEXT_BYTES) +
                              " bytes.");
      }
      if (readable.kind == ReadableKind::OPTION) {
        entry.notes.push_back("An option of a choice: its row fits " +
                              std::to_string(CHOICE_OPTION_BYTES) + " bytes after its marker.");
      }
      // The note is decided on the Johab form, the same test that check_translation makes later,
      // so translators are told beforehand what build would warn about.
      const int speaker = portrait_speaker(johab_of(lines[readable.index]));
      if (speaker >= 0) {
        entry.notes.push_back("Keep \"" + readable.text.substr(0, readable.text.find(']') + 1) +
                              "\" at the start: the game draws the speaker's portrait only then.");
      }
      entries.push_back(entry);
    }
  }
  write_text(args.output,
             po_template("The lines players read, from rpgkit po extract. A row of the panel "
                         "fits " +
                             std::to_string(PANEL_TEXT_BYTES) +
                             " bytes: a Latin character takes one, a Hangul syllable two.",
                         project_name(args.input), entries));
}

// Refuses a translation that would change what kind of line it is; warns where it changes
// how the line is shown.
void check_translation(const ReadableLine& readable, const SourceLine& source,
                       const SourceLine& translated) {
  const std::string& text = translated.text;
  const auto warn_here = [&](const std::string& what) {
    warn(translated.file, translated.line, what);
  };
  // An escaped \n in the .po has become a real line break by now, and would split one script line
  // in two. This is tested before the conversion to Johab, which takes a single line.
  if (text.find('\n') != std::string::npos)
    fail_at(translated.file, translated.line, "a translation is one line: no line breaks");
  const std::string johab = johab_of(translated);
  if (readable.kind == ReadableKind::CAPTION) {
    // The translated line carries the command's prefix again, so its length comes off before
    // comparing with the box. The prefix is measured in the script's UTF-8 and the line in Johab,
    // so this holds while the prefix is ASCII, one byte a character in both. Two Hangul syllables
    // and a space after the prefix count as 5 bytes.
    const size_t bytes = johab.size() - readable.prefix.size();
    if (bytes > size_t(CAPTION_TEXT_BYTES))
      warn_here("caption of " + std::to_string(bytes) + " bytes: its box fits " +
                std::to_string(CAPTION_TEXT_BYTES) + ", the rest runs past it");
    // The checks from here on concern dialogue lines, so captions and options leave before them.
    return;
  }
  if (readable.kind == ReadableKind::OPTION) {
    const size_t bytes = johab.size() - readable.prefix.size();
    if (bytes > size_t(CHOICE_OPTION_BYTES))
      warn_here("option of " + std::to_string(bytes) + " bytes: its row fits " +
                std::to_string(CHOICE_OPTION_BYTES) + " after its marker, the rest runs over");
    return;
  }
  // In a dialogue line the first character decides what the game takes the line for. Build skips
  // empty translations before calling this, so there is a first character to look at.
  if (text[0] == '#' || text[0] == '\'')
    fail_at(translated.file, translated.line,
            std::string("a translated line beginning with ") + (text[0] == '#' ? "#" : "'") +
                " would be a " + (text[0] == '#' ? "command" : "comment") +
                ", not a line of dialogue");
  // A dialogue line is measured whole, speaker name included, as nothing of it is a command
  // prefix.
  if (johab.size() > size_t(PANEL_TEXT_BYTES))
    warn_here("text of " + std::to_string(johab.size()) + " bytes: the panel fits " +
              std::to_string(PANEL_TEXT_BYTES) + ", the rest runs over its frame");
  const bool was_speaker = source.text[0] == '[';
  if (was_speaker != (text[0] == '['))
    warn_here(was_speaker ? "the line is no longer a speaker line (\"[\" at its start): it loses "
                            "the speaker colour and the new page"
                          : "the translation begins with \"[\", so the game reads a speaker line: "
                            "the speaker colour and a new page");
  // This warns only where the source line had a portrait, and also when the translation would draw
  // another speaker's. It can add to the warning above: a translation that drops the bracket
  // altogether gets both.
  const int speaker = portrait_speaker(johab_of(source));
  if (speaker >= 0 && portrait_speaker(johab) != speaker)
    warn_here("the portrait of " + source.text.substr(0, source.text.find(']') + 1) +
              " is drawn only for a line beginning with its name: keep it");
}

// Translations replace script lines one for one and in place, so the indices from readable_lines
// stay valid throughout the loop and commands and comments keep their positions. The text is
// converted to Johab as a whole at the end.
void build(const ParsedArgs& args) {
  std::vector<SourceLine> lines = read_source_lines(args.input);
  // The result is dropped: this run refuses a faulty script before the .po is read, while every
  // line still carries its place in the script.
  johab_script(lines);
  const std::string po_path = args.value("--po");
  if (po_path.empty()) usage_fail("missing --po FILE");
  const PoCatalogue catalogue = read_po(po_path);
  const std::string scene = scene_of(args.input);
  std::set<PoKey> used;
  for (const ReadableLine& readable : readable_lines(scene, lines)) {
    // The match is on exact context and text, so a line reworded in the script since the template
    // was made finds nothing here and keeps its original words.
    auto found = catalogue.find({readable.context, readable.text});
    if (found == catalogue.end()) continue;
    // The entry is marked before the test for empty and fuzzy ones. A fuzzy entry still belongs to
    // a line of the script, and would otherwise be reported below as having lost it.
    used.insert(found->first);
    const PoEntry& entry = found->second;
    if (entry.translation.empty() || entry.fuzzy) continue;
    SourceLine translated = lines[readable.index];
    translated.text = readable.prefix + entry.translation;
    // From here the line's place is that of its msgstr, so that messages about it, from
    // check_translation or the final conversion, lead to the .po and not to the script.
    translated.file = po_path;
    translated.line = entry.translation_line;
    translated.translated = true;
    // This must come before the replacement, as it compares the translation with the source line
    // still in the list.
    check_translation(readable, lines[readable.index], translated);
    lines[readable.index] = translated;
  }
  // A translation of a line the script has lost says the two have parted.
  for (const auto& [key, entry] : catalogue) {
    // One .po can cover many scenes, so entries of the others are passed over. The " ##" after the
    // name keeps scene TOWN from claiming the entries of TOWN2.
    if (key.first.rfind(scene + " ##", 0) != 0 || used.count(key) || entry.translation.empty())
      continue;
    warn(po_path, entry.translation_line,
         "no such line in " + args.input + " (\"" + key.second + "\"): translation not used");
  }
  write_text(args.output, johab_script(lines));
}

int run(int argc, char** argv) {
  return run_actions("po", DESCRIPTION,
                     {{"extract", "po extract SCRIPT.txt|DIR -o GAME.pot", {}, extract},
                      {"build",
                       "po build SCRIPT.txt --po LANGUAGE.po -o LANG/CODE/SCENE.TLK",
                       {"--po"},
                       build,
                       {"--po"}}},
                     argc, argv);
}

const RegisterCommand registered{
    {"po", "translations: a template of the lines players read, and scripts built from one", run}};

}  // namespace
