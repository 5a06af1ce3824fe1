// The fuzz targets' feeding of inputs to the engine's readers, built into this test with g++.
#include "../../fuzz/harness.cpp"
