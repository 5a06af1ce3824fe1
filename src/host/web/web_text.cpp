// The text tap for the page: each row as its typing starts, each caption and the title menu,
// handed to Module.page.text, which keeps the page shown now in the live region that screen
// readers announce.
#include "host/web/web_text.h"

#include <emscripten.h>

#include <string>

#include "story/text_tap.h"

namespace {

// The kinds Module.page.text tells apart (page.js has the same numbers).
enum PageTextKind { PAGE_ROW = 0, PAGE_CAPTION = 1, PAGE_MENU = 2 };

// clang-format off
EM_JS(void, page_text, (int kind, int row, const char* text), {
  if (typeof Module.page === 'object' && Module.page.text) Module.page.text(kind, row, UTF8ToString(text));
});
// clang-format on

class PageText : public TextListener {
 public:
  void row_typed(const TappedRow& row) override { page_text(PAGE_ROW, row.row, row.text.c_str()); }
  void caption_shown(const std::string& text) override {
    page_text(PAGE_CAPTION, -1, text.c_str());
  }
  // The items one a line, with the selected one's number.
  void menu_shown(const TappedMenu& menu) override {
    std::string items;
    for (const std::string& item : menu.items) items += (items.empty() ? "" : "\n") + item;
    page_text(PAGE_MENU, menu.selected, items.c_str());
  }
};

}  // namespace

void start_page_text() {
  static PageText listener;
  static bool listening = false;
  if (!listening) add_text_listener(&listener);
  listening = true;
}
