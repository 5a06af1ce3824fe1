// The runner of the rpgkit tests, built into this test program as well.
#include "../rpgkit/rpgkit_runner.cpp"
