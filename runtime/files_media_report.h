#pragma once

namespace runtime {

// A fixed script over the file table, fonts and pictures whose transcript must be the
// same on the image and on the host ("selftest media", build/host/media_report).
void media_report();
// Adds it as "media" to the self-tests.
void register_media_selftests();

}  // namespace runtime
