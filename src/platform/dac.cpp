// A software model of the VGA colour registers: 256 entries of three 6-bit components, with
// separate read and write positions that advance by one component per data transfer, so every
// third transfer moves to the next entry and entry 255 wraps to entry 0.
#include "platform/platform.h"

namespace {

constexpr int DAC_COMPONENTS = 256 * 3;
constexpr uint8_t DAC_COMPONENT_MASK = 0x3F;

uint8_t dac[DAC_COMPONENTS];
int write_position = 0;
int read_position = 0;

}  // namespace

void dac_write_index(uint8_t index) { write_position = index * 3; }

void dac_read_index(uint8_t index) { read_position = index * 3; }

void dac_write_data(uint8_t value) {
  dac[write_position] = value & DAC_COMPONENT_MASK;
  write_position = (write_position + 1) % DAC_COMPONENTS;
}

uint8_t dac_read_data() {
  uint8_t value = dac[read_position];
  read_position = (read_position + 1) % DAC_COMPONENTS;
  return value;
}

const uint8_t* dac_registers() { return dac; }
