// The input of a fuzz target that reads a program of steps: a byte or an int at a time, zeros
// once it is used up.
#pragma once

#include <cstddef>
#include <cstdint>

class StepBytes {
 public:
  StepBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return static_cast<int>(v);
  }
  // Mostly small values (modulo of them, from -below), sometimes a byte times step, sometimes
  // any int.
  int Value(int modulo, int below, int step) {
    const uint8_t kind = Byte();
    if (kind < 200) return kind % modulo - below;
    if (kind < 240) return Byte() * step;
    return Int();
  }

 private:
  const uint8_t* data_;
  size_t size_, at_ = 0;
};
