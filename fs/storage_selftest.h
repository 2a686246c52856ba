#pragma once
// The image's storage self-tests, "sd" and "sdwrite".
namespace veskfs {

void register_storage_selftests();

}  // namespace veskfs
