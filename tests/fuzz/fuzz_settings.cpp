// libFuzzer target: the settings reader on any bytes agrees with the reading rule and keeps every
// field in range.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/SettingsRule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Settings got = ParseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!rule::InRange(got)) __builtin_trap();
    if (!rule::Same(got, rule::SettingsByRule(data, size))) __builtin_trap();
    return 0;
}
