// The game's text for the page's live region.
#pragma once

// Hands every row, caption and title menu the game shows to the page, from now on.
void start_page_text();
