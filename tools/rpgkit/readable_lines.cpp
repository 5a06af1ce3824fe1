/*
 * Walks a talk script's lines once, in order, and collects the ones a player reads, carrying the
 * current section label and speaker along as state. Section headers reset that state, while
 * commands and text rows add entries named from it. Lines before the first header add nothing, as
 * there is no section yet to name them by.
 */
#include "readable_lines.h"

#include <cctype>
#include <filesystem>

#include "story/script_lines.h"
#include "story/script_syntax.h"

const char* const CAPTION_KEYWORD = "#str ";

std::string scene_of(const std::string& source_path) {
  std::string scene = std::filesystem::path(source_path).stem().string();
  // A negative char, as in a UTF-8 name, is undefined for toupper, so the byte is made unsigned
  // first.
  for (char& c : scene) c = char(std::toupper(static_cast<unsigned char>(c)));
  return scene;
}

namespace {

// "[가나]" of "[가나] Hello": up to the closing bracket, else up to the first blank.
std::string speaker_of(const std::string& line) {
  size_t end = line.find(']');
  if (end != std::string::npos) return line.substr(0, end + 1);
  // With no blank either, find gives npos and the whole line is the speaker.
  return line.substr(0, line.find(' '));
}

}  // namespace

std::vector<ReadableLine> readable_lines(const std::string& scene,
                                         const std::vector<SourceLine>& lines) {
  std::vector<ReadableLine> found;
  bool in_section = false;
  std::string section, speaker;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& text = lines[i].text;
    switch (script_line_kind(text.c_str())) {
      case LINE_SECTION_END:
        in_section = true;
        section = scene + " ##" + std::to_string(script_number(text.c_str() + 2));
        // A speaker does not carry over into the next section.
        speaker.clear();
        break;
      case LINE_COMMAND: {
        if (!in_section) break;
        const char *flag = nullptr, *option = nullptr;
        if (prefix_match(text.c_str(), CAPTION_KEYWORD) &&
            text.size() > std::string(CAPTION_KEYWORD).size()) {
          found.push_back({i, ReadableKind::CAPTION,
                           text.substr(std::string(CAPTION_KEYWORD).size()), section + " caption",
                           CAPTION_KEYWORD});
        } else if (parse_choice(text.c_str(), &flag, &option) && *option) {
          // option points into text's own buffer, so the difference is an offset, and prefix plus
          // text give back the whole line.
          const size_t at = size_t(option - text.c_str());
          found.push_back(
              {i, ReadableKind::OPTION, text.substr(at), section + " choice", text.substr(0, at)});
        }
        break;
      }
      case LINE_TEXT:
        if (!in_section || text.empty()) break;
        // Set before the push, so the speaker's own row already carries the name.
        if (text[0] == '[') speaker = speaker_of(text);
        found.push_back({i, ReadableKind::DIALOGUE, text,
                         speaker.empty() ? section : section + " " + speaker, ""});
        break;
      case LINE_COMMENT: break;
    }
  }
  return found;
}
