// The program's entry.
#include "shell/game_main.h"

int main(int argc, char** argv) { return game_main(argc, argv); }
