// The title menu: three items, moved through with the arrows and chosen with Enter.
#pragma once
#include <cstdint>

enum : int16_t { MENU_NEW_GAME = 0, MENU_LOAD = 1, MENU_QUIT = 2 };

int16_t title_menu();
