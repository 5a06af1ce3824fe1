/*
 * Turns a game folder into zip entries and serialises them into one deflated archive held in
 * memory. The folder check and the file listing both read the language folders through the same
 * helper, so a badly named one stops either. While the archive grows, a second buffer collects the
 * central directory, which goes behind the last file and is followed by the closing record. Sorted
 * names and a fixed date keep the bytes independent of listing order and file times.
 */
#include "game_zip.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "check.h"
#include "cli.h"
#include "platform/data_files.h"
#include "shell/game_loop.h"
#include "tool_files.h"

namespace {

constexpr uint32_t LOCAL_HEADER = 0x04034b50;
constexpr uint32_t CENTRAL_HEADER = 0x02014b50;
constexpr uint32_t END_OF_DIRECTORY = 0x06054b50;
constexpr uint16_t VERSION_NEEDED = 20;  // deflate
constexpr uint16_t METHOD_DEFLATE = 8;
constexpr uint16_t DOS_DATE_1980_01_01 = 0x21;  // a fixed date, so the same folder packs alike
// The closing record stores the number of entries in 16 bits.
constexpr size_t MAX_ENTRIES = 0xFFFF;

// Needed whatever the first scene is; check_game_folder adds that scene's .MAP, .DAT and .TLK to
// the list.
const char* const START_UP_FILES[] = {"RPG.PAL", "ENGLISH.FNT", "HANGUL.FNT", "TILE.SPR",
                                      "SPRITE.SPR"};

std::vector<uint8_t> deflate_bytes(const std::string& file, const std::vector<uint8_t>& bytes) {
  z_stream stream{};
  // Negative window bits make zlib emit a raw deflate stream without its own header and checksum,
  // the form a zip entry holds.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    fail(file, "zlib cannot start");
  }
  // deflateBound gives the worst-case size, so one deflate call with Z_FINISH can take the whole
  // input; any result but Z_STREAM_END is a failure.
  std::vector<uint8_t> out(deflateBound(&stream, uLong(bytes.size())));
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = uInt(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  // Released before the result is tested, because fail does not come back here.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) fail(file, "does not compress");
  return out;
}

// Both header kinds share these fields in this order, and central adds the ones only the directory
// has. A local header has no offset field, so zip_of passes 0 there.
void append_header(std::vector<uint8_t>& out, uint32_t signature, bool central, uint32_t crc,
                   uint32_t packed, uint32_t size, const std::string& name, uint32_t offset) {
  append_u32(out, signature);
  if (central) append_u16(out, VERSION_NEEDED);  // made by
  append_u16(out, VERSION_NEEDED);
  // No flag announces sizes after the data, so the checksum and both sizes must be final when the
  // header is written; zip_of therefore compresses first.
  append_u16(out, 0);  // flags
  append_u16(out, METHOD_DEFLATE);
  append_u16(out, 0);  // time
  append_u16(out, DOS_DATE_1980_01_01);
  append_u32(out, crc);
  append_u32(out, packed);
  append_u32(out, size);
  append_u16(out, uint16_t(name.size()));
  append_u16(out, 0);  // extra field
  if (central) {
    append_u16(out, 0);  // comment
    append_u16(out, 0);  // disk
    append_u16(out, 0);  // internal attributes
    append_u32(out, 0);  // external attributes
    append_u32(out, offset);
  }
  out.insert(out.end(), name.begin(), name.end());
}

// The language folders of LANG/, each with its talk scripts, by name.
std::map<std::string, std::vector<std::string>> translations(const std::string& folder) {
  std::map<std::string, std::vector<std::string>> found;
  const std::filesystem::path languages = std::filesystem::path(folder) / LANGUAGES_FOLDER;
  if (!std::filesystem::is_directory(languages)) return found;
  for (const auto& language : std::filesystem::directory_iterator(languages)) {
    const std::string code = language.path().filename().string();
    // Loose files directly in the languages folder are skipped before the name test, so they cause
    // no failure.
    if (!language.is_directory()) continue;
    if (!language_code_allowed(code) || language_fallbacks(code).front() != code)
      fail(language.path().string(), "is not named by a language code (such as ko or en_GB)");
    // Creates the entry even when no script follows: such a language is still checked, but adds
    // nothing to the zip.
    std::vector<std::string>& scripts = found[code];
    for (const auto& entry : std::filesystem::directory_iterator(language.path())) {
      if (entry.is_regular_file() && extension_of(entry.path().string()) == ".tlk")
        scripts.push_back(entry.path().filename().string());
    }
    std::sort(scripts.begin(), scripts.end());
  }
  return found;
}

void check_translations(const std::string& folder,
                        const std::map<std::string, std::vector<std::string>>& languages) {
  for (const auto& [code, scripts] : languages) {
    set_data_folder(folder);
    set_language(code);
    const int warnings = check_scenes(folder, {FIRST_SCENE});
    // Reset before the result is judged, since fail would otherwise leave the language switched.
    set_language("");
    if (warnings != 0)
      fail(folder, "its scenes in " + std::string(LANGUAGES_FOLDER) + "/" + code +
                       " have warnings (above); nothing packed");
  }
}

}  // namespace

void check_game_folder(const std::string& folder) {
  if (!std::filesystem::is_directory(folder)) usage_fail("'" + folder + "' is not a folder");
  std::vector<std::string> needed(std::begin(START_UP_FILES), std::end(START_UP_FILES));
  for (const char* extension : {".MAP", ".DAT", ".TLK"})
    needed.push_back(std::string(FIRST_SCENE) + extension);
  for (const std::string& name : needed) {
    if (!std::filesystem::is_regular_file(std::filesystem::path(folder) / name)) {
      fail(folder, "has no " + name + ", which the game reads at start-up");
    }
  }
  if (check_scenes(folder, {FIRST_SCENE}) != 0)
    fail(folder, "its scenes have warnings (above); nothing packed");
  check_translations(folder, translations(folder));
}

std::vector<ZipEntry> game_files(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  for (const auto& [code, scripts] : translations(folder)) {
    for (const std::string& script : scripts)
      names.push_back(std::string(LANGUAGES_FOLDER) + "/" + code + "/" + script);
  }
  std::sort(names.begin(), names.end());
  std::vector<ZipEntry> entries;
  // Each name is relative to the folder, so it serves both to read the file and, behind the
  // prefix, as the path in the zip.
  for (const std::string& name : names) {
    entries.push_back({prefix + name, read_bytes((std::filesystem::path(folder) / name).string())});
  }
  return entries;
}

std::vector<uint8_t> zip_of(const std::vector<ZipEntry>& entries, const std::string& output) {
  if (entries.size() > MAX_ENTRIES) fail(output, "would list more files than a zip can");
  std::vector<uint8_t> zip;
  std::vector<uint8_t> directory;
  for (const ZipEntry& entry : entries) {
    std::vector<uint8_t> packed = deflate_bytes(entry.name, entry.bytes);
    // Taken over the unpacked bytes, as the zip format requires.
    uint32_t crc = uint32_t(crc32(0, entry.bytes.data(), uInt(entry.bytes.size())));
    if (zip.size() + packed.size() + 1024 > 0xFFFFFFFFull)
      fail(output, "would be too large for a zip");
    // Points at the local header, not the data. After a first entry with a 5-byte name and 100
    // packed bytes, the header takes 30 + 5 bytes and the second entry starts at 135.
    uint32_t offset = uint32_t(zip.size());
    append_header(zip, LOCAL_HEADER, false, crc, uint32_t(packed.size()),
                  uint32_t(entry.bytes.size()), entry.name, 0);
    zip.insert(zip.end(), packed.begin(), packed.end());
    append_header(directory, CENTRAL_HEADER, true, crc, uint32_t(packed.size()),
                  uint32_t(entry.bytes.size()), entry.name, offset);
  }
  uint32_t directory_offset = uint32_t(zip.size());
  zip.insert(zip.end(), directory.begin(), directory.end());
  append_u32(zip, END_OF_DIRECTORY);
  append_u16(zip, 0);  // this disk
  append_u16(zip, 0);  // the directory's disk
  // Entries on this disk, then entries in total: equal, as the archive is a single disk.
  append_u16(zip, uint16_t(entries.size()));
  append_u16(zip, uint16_t(entries.size()));
  append_u32(zip, uint32_t(directory.size()));
  append_u32(zip, directory_offset);
  append_u16(zip, 0);  // comment
  return zip;
}
